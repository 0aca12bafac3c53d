/*
 * Prints messages and runs commands. Messages go to stderr and to the message log; commands go to
 * an installed engine, or fail with an error message when there is none.
 */
#include <maya/MGlobal.h>
#include <mayaapi/CommandEngine.h>
#include <mayaapi/MessageLog.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// Being local, the static is built on first use, so it is ready even for callers that run during
// static initialization.
mayaapi::CommandEngine& engine() {
    static mayaapi::CommandEngine current;
    return current;
}

void show(const char* kind, const MString& text) {
    std::string line = std::string("// ") + kind + ": " + text.asChar() + " //";
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    mayaapi::MessageLog::append(line);
}

}  // namespace

namespace mayaapi {
void setCommandEngine(CommandEngine next) {
    engine() = std::move(next);
}
}  // namespace mayaapi

void MGlobal::displayError(const MString& text) {
    show("Error", text);
}

void MGlobal::displayWarning(const MString& text) {
    show("Warning", text);
}

MStatus MGlobal::executeCommand(const MString& command, bool, bool) {
    if (engine()) {
        // A copy, so that an engine replaced while it runs stays alive until it returns.
        mayaapi::CommandEngine current = engine();
        return current(command);
    }
    // Picks out the first word for the message: "  foo -a;" reports foo. An empty command gives an
    // empty name.
    std::string text = command.asChar();
    std::string::size_type begin = 0;
    while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    std::string::size_type end = begin;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
           text[end] != ';')
        ++end;
    displayError(MString("Cannot find procedure \"") + text.substr(begin, end - begin).c_str() +
                 "\".");
    return MS::kFailure;
}
