/*
 * Runs command text against the mayaapi scene and plug-in registry. Text enters through execute,
 * either directly, from a script file by way of source, or from a plug-in by way of commandEngine;
 * it is parsed as a whole, then runStatement checks the flags of a statement and calls the public
 * method behind the command. The stacks files_ and lines_, which execute pushes and pops together,
 * tell fail where an error happened and tell resolve and renameScene which folder a relative path
 * starts from. While a plug-in's entry point runs, inEntryPoint_ keeps commands that come back in
 * from loading, unloading or opening a scene.
 */
#include "Host.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MPxData.h>
#include <mayaapi/CommandEngine.h>
#include <mayaapi/PluginRegistry.h>
#include <mayaapi/Scene.h>
#include <mayaapi/SceneFile.h>
#include <mayaapi/ValueText.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <system_error>

#include "MeshBounds.h"

namespace quorlin {

namespace {

// The API version of this host; plug-ins built for a newer one are refused.
const char* const kHostApiVersion = "200900";
// Scripts that source scripts (or plug-ins that run commands) nest this deep at most.
constexpr int kMaxDepth = 64;

// What ends a folder name in a path; Windows takes both slashes.
#ifdef _WIN32
const char* const kSeparators = "/\\";
#else
const char* const kSeparators = "/";
#endif

// Cuts at the first dot, not the last: "plugins/wave.1.so" gives "wave". A name that starts with a
// dot is kept whole, as cutting there would leave nothing. loadPlugin and unloadPlugin both use
// it, so a file is known by the same name in both.
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of(kSeparators);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool isAbsolute(const std::string& path) {
    // The test for empty must come first: strchr also finds the terminating zero, so the '\0' read
    // from an empty path would count as a separator.
    if (!path.empty() && std::strchr(kSeparators, path[0])) return true;
#ifdef _WIN32
    if (path.size() > 1 && path[1] == ':') return true;  // a drive letter
#endif
    return false;
}

// Opens the file for reading, so one that exists but may not be read counts as absent, and resolve
// then falls back to the path as given.
bool fileExists(const std::string& path) {
    std::ifstream in(path);
    return in.good();
}

using mayaapi::numberText;
using mayaapi::parseBool;
using mayaapi::parseInt;
using mayaapi::parseNumber;

// The text that getAttr prints for mesh data. Data that MFnMesh does not accept gives "mesh:
// empty", and a mesh for which meshBounds finds no box still gets its counts.
std::string meshSummary(const MObject& data) {
    MStatus status;
    MFnMesh mesh(data, &status);
    if (!status) return "mesh: empty";
    MIntArray counts, connects;
    mesh.getVertices(counts, connects);
    long long triangles = 0;
    // A polygon of n corners splits into n - 2 triangles, so a cube of 6 quads counts 6 * 2 = 12.
    for (unsigned int i = 0; i < counts.length(); ++i) triangles += counts[i] - 2;
    std::string text = "mesh: " + std::to_string(mesh.numVertices()) + " vertices, " +
                       std::to_string(triangles) + " triangles, " + std::to_string(mesh.numUVs()) +
                       " UVs";
    float lo[3], hi[3];
    if (!meshBounds(mesh, lo, hi)) return text + ", no bounding box";
    return text + ", bounding box (" + numberText(lo[0]) + ", " + numberText(lo[1]) + ", " +
           numberText(lo[2]) + ") to (" + numberText(hi[0]) + ", " + numberText(hi[1]) + ", " +
           numberText(hi[2]) + ")";
}

}  // namespace

// One entry of plugins_. The name is unique there, since loadPlugin turns away a second plug-in of
// the same name; path is the resolved one, which unloadPlugin also accepts. Entries are held by
// pointer, so a reference to one stays good when the vector grows.
struct Host::Loaded {
    std::string name, path;
    MObject plugin;
    PluginLibrary library;
};

Host::Host(std::ostream& out) : out_(out) {
    // The lambda holds this, so the engine must be taken away again before the host is gone; the
    // destructor does that last, which lets commands run by plug-ins still work while they are
    // being unloaded.
    mayaapi::setCommandEngine([this](const MString& text) { return commandEngine(text.asChar()); });
}

Host::~Host() {
    // Nodes go before plug-ins because their types belong to the plug-ins: unload would otherwise
    // find them in use. The loop then takes the plug-in loaded last first and ends at the first
    // one that refuses, as trying the same index again would not get further.
    mayaapi::Scene::deleteAllNodes();
    // A plug-in that cannot be unloaded stays loaded; the host must still end.
    while (!plugins_.empty() && unload(plugins_.size() - 1, true)) {
    }
    mayaapi::setCommandEngine(nullptr);
}

// Shows the message and answers kFailure, so that a caller can refuse with a single return. Text
// with no script name, such as a plug-in's command, gets no "file: ... line ..." prefix, even when
// a script further out started it.
MStatus Host::fail(const std::string& message) {
    std::string where;
    if (!files_.empty() && !files_.back().empty())
        where = "file: " + files_.back() + " line " + std::to_string(lines_.back()) + ": ";
    MGlobal::displayError((where + message).c_str());
    return MS::kFailure;
}

// Looks from the innermost text outwards and passes over those without a name, so a command that a
// plug-in runs takes the folder of the script around it: with files_ holding "rigs/a.mel" and "",
// the answer is "rigs/". The search ends at the first named script; if its path has no separator
// it lies in the working directory, and the folder is "".
std::string Host::scriptFolder() const {
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
        if (it->empty()) continue;
        size_t slash = it->find_last_of(kSeparators);
        if (slash == std::string::npos) break;
        return it->substr(0, slash + 1);
    }
    return std::string();
}

// A relative path that is not found beside the script is returned unchanged, which makes the later
// open look in the working directory. The file need not exist there; the caller's own open reports
// that.
std::string Host::resolve(const std::string& path) const {
    if (path.empty() || isAbsolute(path)) return path;
    const std::string folder = scriptFolder();
    if (!folder.empty() && fileExists(folder + path)) return folder + path;
    return path;
}

bool Host::isPluginLoaded(const std::string& name) const {
    for (const auto& loaded : plugins_)
        if (loaded->name == name) return true;
    return false;
}

MStatus Host::loadPlugin(const std::string& givenPath) {
    // A plug-in can run commands from its entry points or while a node computes, and these arrive
    // here through commandEngine. Changing plugins_ at that point would pull the list, or code
    // still running, from under the outer call.
    if (inEntryPoint_ || mayaapi::Scene::isBusy())
        return fail(
            "loadPlugin: cannot run while a plug-in is being loaded or unloaded or a node "
            "is being evaluated");
    std::string path = resolve(givenPath);
    std::string name = baseName(path);
    // Only the base name is compared, so a file of the same name in another folder also counts as
    // loaded and is not opened.
    if (isPluginLoaded(name)) {
        MGlobal::displayWarning(("Plug-in \"" + name + "\" is already loaded").c_str());
        return MS::kSuccess;
    }
    auto loaded = std::make_unique<Loaded>();
    loaded->name = name;
    loaded->path = path;
    std::string error;
    if (!loaded->library.open(path, error)) return fail("loadPlugin: " + error);
    // Compared as numbers, since as text "1000000" would sort before "200900". An equal version is
    // accepted. The test comes before the registry is touched, so a refusal only has to drop the
    // local Loaded.
    if (std::strtoll(loaded->library.apiVersion().c_str(), nullptr, 10) >
        std::strtoll(kHostApiVersion, nullptr, 10))
        return fail("loadPlugin: \"" + name + "\" is built for API version " +
                    loaded->library.apiVersion() + ", newer than this host's " + kHostApiVersion);
    MStatus status;
    loaded->plugin = mayaapi::PluginRegistry::open(name.c_str(), path.c_str(), &status);
    if (!status) return fail("loadPlugin: a plug-in named \"" + name + "\" is already open");
    inEntryPoint_ = true;
    MStatus initialized = loaded->library.initialize()(loaded->plugin);
    inEntryPoint_ = false;
    mayaapi::PluginRegistry::markLoaded(loaded->plugin);
    // Stored before the result of initializePlugin is looked at, because unload works on an index
    // into plugins_. A failed start is thus undone by the ordinary way out, with force, so that
    // nodes made before the failure do not hold it back.
    plugins_.push_back(std::move(loaded));
    if (!initialized) {
        fail("loadPlugin: initializePlugin of \"" + name + "\" failed " +
             initialized.errorString().asChar());
        unload(plugins_.size() - 1, true);
        return MS::kFailure;
    }
    return MS::kSuccess;
}

// The steps have a fixed order: nodes first, then uninitializePlugin, then the registry entry, and
// the library last, since each earlier step may still need the plug-in's code. The index must be
// valid; unloadPlugin, loadPlugin and the destructor see to that.
MStatus Host::unload(size_t index, bool force) {
    Loaded& loaded = *plugins_[index];
    if (mayaapi::PluginRegistry::inUse(loaded.plugin)) {
        if (!force)
            return fail("unloadPlugin: plug-in \"" + loaded.name +
                        "\" is in use: delete its nodes, or unload it with -force");
        if (!mayaapi::Scene::deleteNodesOf(loaded.plugin))
            return fail("unloadPlugin: the nodes of \"" + loaded.name + "\" are busy");
    }
    // While the flag is set, a command run by uninitializePlugin cannot load or unload, so index
    // and the reference to the entry stay valid across the call.
    inEntryPoint_ = true;
    MStatus status = loaded.library.uninitialize()(loaded.plugin);
    inEntryPoint_ = false;
    if (!status)
        MGlobal::displayWarning(("uninitializePlugin of \"" + loaded.name + "\" failed " +
                                 status.errorString().asChar() + "; unloading it all the same")
                                    .c_str());
    if (!mayaapi::PluginRegistry::close(loaded.plugin)) {
        // Objects of its types are still alive; their code must stay loaded.
        return fail("unloadPlugin: objects of \"" + loaded.name +
                    "\" are still alive; the library stays loaded");
    }
    // Destroys the entry together with its library, so the reference above must not be used after
    // this. Plug-ins behind it move down by one index.
    plugins_.erase(plugins_.begin() + static_cast<std::ptrdiff_t>(index));
    return MS::kSuccess;
}

// Takes the name, the exact path it was loaded from, or any path with the same base name:
// "old/wave.so" unloads "wave" wherever that came from. The loop may return right after unload
// because names are unique, and it must, as the erase shifts the list.
MStatus Host::unloadPlugin(const std::string& nameOrPath, bool force) {
    if (inEntryPoint_ || mayaapi::Scene::isBusy())
        return fail(
            "unloadPlugin: cannot run while a plug-in is being loaded or unloaded or a "
            "node is being evaluated");
    for (size_t i = 0; i < plugins_.size(); ++i)
        if (plugins_[i]->name == nameOrPath || plugins_[i]->path == nameOrPath ||
            plugins_[i]->name == baseName(nameOrPath))
            return unload(i, force);
    return fail("unloadPlugin: plug-in \"" + nameOrPath + "\" is not loaded");
}

MStatus Host::createNode(const std::string& type, const std::string& name,
                         std::string* createdName) {
    MStatus status;
    MObject node = mayaapi::Scene::createNode(type.c_str(), name.c_str(), &status);
    if (status == MS::kNotFound) return fail("createNode: Unknown object type: " + type);
    if (status == MS::kInvalidParameter)
        return fail("createNode: invalid node name \"" + name + "\"");
    if (!status) return fail("createNode: the creator of \"" + type + "\" made no node");
    // Read back from the node rather than copied from the argument, which may be empty.
    if (createdName) *createdName = MFnDependencyNode(node).name().asChar();
    return MS::kSuccess;
}

MStatus Host::deleteNode(const std::string& name) {
    MObject node = mayaapi::Scene::findNode(name.c_str());
    if (node.isNull()) return fail("delete: No object matches name: " + name);
    if (!mayaapi::Scene::deleteNode(node))
        return fail("delete: \"" + name + "\" is being evaluated and cannot be deleted");
    return MS::kSuccess;
}

// Splits at the first dot: "ball1.radius" looks for the node "ball1" and its attribute "radius". A
// name without a dot leaves the node null and ends in the same error as an unknown node or
// attribute. The message has been shown by the time it returns, so callers pass the status on
// without calling fail again.
MPlug Host::findPlug(const std::string& plugName, MStatus* status) {
    size_t dot = plugName.find('.');
    MObject node = dot == std::string::npos
                       ? MObject()
                       : mayaapi::Scene::findNode(plugName.substr(0, dot).c_str());
    MPlug plug;
    if (!node.isNull()) plug = MFnDependencyNode(node).findPlug(plugName.substr(dot + 1).c_str());
    if (plug.isNull()) {
        fail("No object matches name: " + plugName);
        if (status) *status = MS::kInvalidParameter;
        return plug;
    }
    if (status) *status = MS::kSuccess;
    return plug;
}

namespace {

// The message for a setter's refusal.
std::string refusal(const MPlug& plug, MStatus status) {
    std::string name = plug.name().asChar();
    if (status == MS::kFailure)
        return "setAttr: The attribute '" + name + "' is not writable or is connected";
    return "setAttr: The attribute '" + name + "' does not take a value of this kind";
}

}  // namespace

MStatus Host::setAttr(const std::string& plugName, int value) {
    MStatus status;
    MPlug plug = findPlug(plugName, &status);
    if (!status) return status;
    status = plug.setInt(value);
    return status ? status : fail(refusal(plug, status));
}

MStatus Host::setAttr(const std::string& plugName, bool value) {
    MStatus status;
    MPlug plug = findPlug(plugName, &status);
    if (!status) return status;
    status = plug.setBool(value);
    return status ? status : fail(refusal(plug, status));
}

MStatus Host::setAttrString(const std::string& plugName, const std::string& value) {
    MStatus status;
    MPlug plug = findPlug(plugName, &status);
    if (!status) return status;
    status = plug.setString(value.c_str());
    return status ? status : fail(refusal(plug, status));
}

MStatus Host::setAttrTime(const std::string& plugName, double value) {
    MStatus status;
    MPlug plug = findPlug(plugName, &status);
    if (!status) return status;
    // Tested before an MTime is made, so that infinities and NaN get their own message and never
    // reach the conversion between units.
    if (!std::isfinite(value)) return fail("setAttr: a time must be a finite number");
    const MTime time(value, MTime::uiUnit());
    // Every unit must hold it, or a later change of unit would make it one a scene cannot keep.
    if (!mayaapi::fitsEveryUnit(time))
        return fail("setAttr: the time " + numberText(value) + " is too large for the time units");
    status = plug.setMTime(time);
    return status ? status : fail(refusal(plug, status));
}

// Chooses how to read the plug by the type of its attribute. Booleans print as 1 or 0, and times
// are converted to the current UI unit, so the same held time prints differently after
// currentUnit.
MStatus Host::getAttr(const std::string& plugName, std::string* text) {
    MStatus status;
    MPlug plug = findPlug(plugName, &status);
    if (!status) return status;
    MObject attribute = plug.attribute();
    std::string value;
    MStatus computed;
    switch (attribute.apiType()) {
        case MFn::kNumericAttribute:
            if (MFnNumericAttribute(attribute).unitType() == MFnNumericData::kBoolean)
                value = plug.asBool(MDGContext::fsNormal, &computed) ? "1" : "0";
            else
                value = std::to_string(plug.asInt(MDGContext::fsNormal, &computed));
            break;
        case MFn::kUnitAttribute:
            value = numberText(plug.asMTime(MDGContext::fsNormal, &computed).as(MTime::uiUnit()));
            break;
        case MFn::kTypedAttribute: {
            MFnData::Type kind = MFnTypedAttribute(attribute).attrType();
            if (kind == MFnData::kString) {
                value = plug.asString(MDGContext::fsNormal, &computed).asChar();
                break;
            }
            MObject data = plug.asMObject(MDGContext::fsNormal, &computed);
            if (data.isNull()) {
                value = "(no data)";
            } else if (kind == MFnData::kMesh) {
                value = meshSummary(data);
            } else {
                // Data that is neither text nor a mesh is shown by the name of its data type only,
                // as its contents are known to the plug-in alone.
                const MPxData* px = MFnPluginData(data).constData();
                value = px ? px->name().asChar() : "(no data)";
            }
            break;
        }
        default:
            return fail("getAttr: unsupported attribute " + plugName);
    }
    // A failed compute leaves the value the node holds, which is what the package shows too.
    if (text) *text = value;
    return MS::kSuccess;
}

MStatus Host::connectTime(const std::string& destination) {
    MStatus status;
    MPlug plug = findPlug(destination, &status);
    if (!status) return status;
    // Asked separately only to give a clearer message; without it an existing connection would be
    // reported like any other that connectTime refuses.
    if (mayaapi::Scene::isTimeConnected(plug))
        return fail("connectAttr: 'time1.outTime' is already connected to '" + destination + "'");
    if (!mayaapi::Scene::connectTime(plug))
        return fail("connectAttr: '" + destination + "' is not a time input that can be connected");
    return MS::kSuccess;
}

MStatus Host::setCurrentTime(double value) {
    if (!std::isfinite(value)) return fail("currentTime: a time must be a finite number");
    const MTime time(value, MTime::uiUnit());
    if (!mayaapi::fitsEveryUnit(time))
        return fail("currentTime: the time " + numberText(value) + " is too large for the time units");
    return mayaapi::Scene::setCurrentTime(time);
}

double Host::currentTime() const {
    return mayaapi::Scene::currentTime().as(MTime::uiUnit());
}

MStatus Host::setTimeUnit(const std::string& unit) {
    MTime::Unit named = MTime::kInvalid;
    if (mayaapi::parseTimeUnit(unit, named)) return mayaapi::Scene::setTimeUnit(named);
    return fail("currentUnit: unsupported time unit \"" + unit + "\" (film, pal, ntsc or sec)");
}

std::string Host::timeUnit() const {
    return mayaapi::timeUnitName(MTime::uiUnit());
}

MStatus Host::source(const std::string& givenPath) {
    std::string path = resolve(givenPath);
    // Binary mode hands the bytes to the parser as they are in the file, without the line end
    // translation of Windows. An empty file gives empty text.
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("Cannot find file \"" + givenPath + "\" for source statement.");
    std::ostringstream text;
    text << in.rdbuf();
    // Passes the resolved path, not the given one, so that scripts sourced from this one are
    // looked for in the folder where it was really found. The error above shows the path as the
    // script wrote it.
    return execute(text.str(), path);
}

MStatus Host::renameScene(const std::string& path) {
    if (path.empty()) return fail("file: a scene file name is required");
    // A name to save to need not exist yet: a relative one goes beside the script that gives it,
    // and is kept whole so that the result line says where the save will go.
    std::string named = isAbsolute(path) ? path : scriptFolder() + path;
    if (!isAbsolute(named)) {
        std::error_code error;
        const std::string here = std::filesystem::current_path(error).string();
        if (error) return fail("file: cannot tell the working directory: " + error.message());
        // A working directory that already ends in a separator, such as "/", gets no second one.
        named = here + (std::strchr(kSeparators, here.back()) ? "" : "/") + named;
    }
    sceneName_ = named;
    return MS::kSuccess;
}

MStatus Host::saveScene() {
    if (sceneName_.empty())
        return fail("file: the scene has no name yet: give it one with file -rename PATH");
    MString error;
    if (!mayaapi::SceneFile::save(sceneName_.c_str(), error))
        return fail(std::string("file: ") + error.asChar());
    return MS::kSuccess;
}

MStatus Host::openScene(const std::string& givenPath) {
    if (inEntryPoint_ || mayaapi::Scene::isBusy())
        return fail(
            "file: cannot open a scene while a plug-in is being loaded or unloaded or a node is "
            "being evaluated");
    const std::string path = resolve(givenPath);
    MString error;
    if (!mayaapi::SceneFile::open(path.c_str(), error))
        return fail(std::string("file: ") + error.asChar());
    // Set only after the open has succeeded, so that after a refused file a later save still goes
    // to the scene's former name.
    sceneName_ = path;
    return MS::kSuccess;
}

MStatus Host::commandEngine(const std::string& text) {
    // Commands that a plug-in runs report their own errors; they do not count as the script's.
    unsigned int before = failures_;
    // Runs without a file name, one level deeper than the command that led here, if there is one.
    // The plug-in still gets the failing status; only the count is put back.
    MStatus status = execute(text);
    failures_ = before;
    return status;
}

MStatus Host::execute(const std::string& text, const std::string& file) {
    // Comes before anything is pushed, so a refusal leaves nothing to undo. Depths 0 to 63 pass,
    // which allows 64 levels and turns a script that sources itself into an error instead of a
    // stack overflow.
    if (depth_ >= kMaxDepth) return fail("Script nesting is too deep");
    std::vector<Statement> statements;
    std::string error;
    files_.push_back(file);
    lines_.push_back(1);
    ++depth_;
    MStatus result = MS::kSuccess;
    // The whole text is parsed before its first command runs, so a syntax error near the end means
    // that none of it is carried out.
    if (!parseScript(text, statements, error)) {
        fail(error);
        ++failures_;
        result = MS::kFailure;
    } else {
        for (const Statement& statement : statements) {
            // Must be set before the statement runs, since fail reads it for the line number.
            lines_.back() = statement.line;
            if (runStatement(statement)) continue;
            result = MS::kFailure;
            // Failures in nested scripts are not counted one by one: they make the source command
            // that ran them fail, and that counts once at the top level.
            if (depth_ == 1) ++failures_;
            if (stopOnError_) break;
        }
    }
    --depth_;
    files_.pop_back();
    lines_.pop_back();
    return result;
}

// Expects at least one word, the command. An unknown flag is refused rather than skipped, and the
// called method has already shown its own error, so its status is only passed on.
MStatus Host::runStatement(const Statement& statement) {
    const std::vector<Word>& w = statement.words;
    const std::string& command = w[0].text;
    // Flags and plain arguments, with the flag values that a command takes.
    auto isFlag = [](const Word& word) {
        // Negative numbers are values, not flags: "-3" and "-.5" pass as plain words, as does a
        // lone "-". Quoting makes any word plain, so a text value of "-force" can still be given.
        return !word.quoted && word.text.size() > 1 && word.text[0] == '-' &&
               !std::isdigit(static_cast<unsigned char>(word.text[1])) && word.text[1] != '.';
    };
    auto result = [this](const std::string& text) {
        out_ << "// Result: " << text << " //\n";
        out_.flush();
    };

    if (command == "loadPlugin" || command == "source" || command == "delete") {
        if (w.size() < 2) return fail(command + ": a name is required");
        MStatus status;
        for (size_t i = 1; i < w.size(); ++i) {
            if (isFlag(w[i])) return fail(command + ": Invalid flag '" + w[i].text + "'");
            MStatus one = command == "loadPlugin" ? loadPlugin(w[i].text)
                          : command == "source"   ? source(w[i].text)
                                                  : deleteNode(w[i].text);
            // A failing name does not stop the rest: "delete a b c" with no b still deletes a and
            // c, and answers failure. An invalid flag does stop the loop, after the names before
            // it have been dealt with.
            if (!one) status = one;
        }
        return status;
    }
    if (command == "unloadPlugin") {
        bool force = false;
        std::vector<std::string> names;
        // Flags and names are gathered before anything is unloaded, so -force applies to all the
        // names, even those written before it.
        for (size_t i = 1; i < w.size(); ++i) {
            if (isFlag(w[i]) && (w[i].text == "-f" || w[i].text == "-force"))
                force = true;
            else if (isFlag(w[i]))
                return fail("unloadPlugin: Invalid flag '" + w[i].text + "'");
            else
                names.push_back(w[i].text);
        }
        if (names.empty()) return fail("unloadPlugin: a plug-in name is required");
        MStatus status;
        for (const std::string& name : names)
            if (!unloadPlugin(name, force)) status = MS::kFailure;
        return status;
    }
    if (command == "createNode") {
        std::string type, name;
        for (size_t i = 1; i < w.size(); ++i) {
            if (isFlag(w[i]) && (w[i].text == "-n" || w[i].text == "-name")) {
                if (i + 1 >= w.size())
                    return fail("createNode: flag '" + w[i].text + "' needs a name");
                name = w[++i].text;
            } else if (isFlag(w[i])) {
                return fail("createNode: Invalid flag '" + w[i].text + "'");
            } else if (type.empty()) {
                type = w[i].text;
            } else {
                return fail("createNode: too many arguments");
            }
        }
        if (type.empty()) return fail("createNode: a node type is required");
        std::string created;
        MStatus status = createNode(type, name, &created);
        if (status) result(created);
        return status;
    }
    if (command == "setAttr") {
        std::string type, target;
        std::vector<Word> values;
        for (size_t i = 1; i < w.size(); ++i) {
            if (isFlag(w[i]) && w[i].text == "-type") {
                if (i + 1 >= w.size()) return fail("setAttr: flag '-type' needs a data type");
                type = w[++i].text;
            } else if (isFlag(w[i])) {
                return fail("setAttr: Invalid flag '" + w[i].text + "'");
            } else if (target.empty()) {
                target = w[i].text;
            } else {
                values.push_back(w[i]);
            }
        }
        if (target.empty()) return fail("setAttr: an attribute is required");
        if (values.size() != 1) return fail("setAttr: one value is required for " + target);
        MStatus status;
        // Looked up here only to learn the attribute's type, which decides how the text of the
        // value is read; the setter finds the plug again by name.
        MPlug plug = findPlug(target, &status);
        if (!status) return status;
        MObject attribute = plug.attribute();
        const std::string& value = values[0].text;
        if (!type.empty() && type != "string")
            return fail("setAttr: unsupported data type \"" + type + "\"");
        if (attribute.apiType() == MFn::kTypedAttribute &&
            MFnTypedAttribute(attribute).attrType() == MFnData::kString) {
            if (type != "string")
                return fail("setAttr: '" + target + "' is a text attribute: use -type \"string\"");
            return setAttrString(target, value);
        }
        if (!type.empty()) return fail("setAttr: '" + target + "' is not a text attribute");
        if (attribute.apiType() == MFn::kNumericAttribute) {
            if (MFnNumericAttribute(attribute).unitType() == MFnNumericData::kBoolean) {
                bool b;
                int i;
                if (parseBool(value, b)) return setAttr(target, b);
                // An integer that parseBool does not take still counts, with 0 as false and
                // anything else as true. Comparing with 0 also selects the bool overload of
                // setAttr.
                if (parseInt(value, i)) return setAttr(target, i != 0);
                return fail("setAttr: \"" + value + "\" is not a boolean (true, false, 1 or 0)");
            }
            int i;
            if (!parseInt(value, i)) return fail("setAttr: \"" + value + "\" is not an integer");
            return setAttr(target, i);
        }
        if (attribute.apiType() == MFn::kUnitAttribute) {
            double t;
            if (!parseNumber(value, t)) return fail("setAttr: \"" + value + "\" is not a time");
            return setAttrTime(target, t);
        }
        return fail("setAttr: the data of '" + target + "' cannot be set from a script");
    }
    if (command == "getAttr") {
        if (w.size() != 2 || isFlag(w[1])) return fail("getAttr: one attribute is required");
        std::string text;
        MStatus status = getAttr(w[1].text, &text);
        if (status) result(text);
        return status;
    }
    if (command == "connectAttr") {
        if (w.size() != 3) return fail("connectAttr: a source and a destination are required");
        if (w[1].text != "time1.outTime" && w[1].text != "time1.o")
            return fail("connectAttr: only time1.outTime can be connected here, not '" + w[1].text +
                        "'");
        return connectTime(w[2].text);
    }
    if (command == "currentTime") {
        bool query = false;
        std::vector<std::string> values;
        for (size_t i = 1; i < w.size(); ++i) {
            if (isFlag(w[i]) && (w[i].text == "-q" || w[i].text == "-query"))
                query = true;
            else if (isFlag(w[i]))
                return fail("currentTime: Invalid flag '" + w[i].text + "'");
            else
                values.push_back(w[i].text);
        }
        // Exactly one of the two must be present. The first test catches both wrong cases: -query
        // with a value (true == true) and neither of them (false == false).
        if (query == !values.empty() || values.size() > 1)
            return fail("currentTime: give a time, or -query");
        if (!query) {
            double t;
            if (!parseNumber(values[0], t))
                return fail("currentTime: \"" + values[0] + "\" is not a time");
            MStatus status = setCurrentTime(t);
            if (!status) return status;
        }
        // Read back from the scene, so setting and querying print the same kind of result in the
        // current unit.
        result(numberText(currentTime()));
        return MS::kSuccess;
    }
    if (command == "currentUnit") {
        bool query = false, time = false;
        std::string unit;
        for (size_t i = 1; i < w.size(); ++i) {
            if (isFlag(w[i]) && (w[i].text == "-q" || w[i].text == "-query")) {
                query = true;
            } else if (isFlag(w[i]) && (w[i].text == "-t" || w[i].text == "-time")) {
                time = true;
                // The unit is optional at this point, because "-time -query" is valid too; a
                // following flag is left for the next round. Whether a unit was needed is settled
                // after the loop, when -query has been seen or not.
                if (i + 1 < w.size() && !isFlag(w[i + 1])) unit = w[++i].text;
            } else {
                return fail("currentUnit: Invalid flag or argument '" + w[i].text + "'");
            }
        }
        if (!time || query == !unit.empty())
            return fail("currentUnit: give -time UNIT, or -query -time");
        if (!query) {
            MStatus status = setTimeUnit(unit);
            if (!status) return status;
        }
        result(timeUnit());
        return MS::kSuccess;
    }
    if (command == "file") {
        bool force = false;
        std::string action, path;
        for (size_t i = 1; i < w.size(); ++i) {
            const std::string& flag = w[i].text;
            if (!isFlag(w[i])) return fail("file: unexpected argument '" + flag + "'");
            if (flag == "-f" || flag == "-force") {
                force = true;
                continue;
            }
            if (flag != "-rename" && flag != "-save" && flag != "-open")
                return fail("file: Invalid flag '" + flag + "'");
            if (!action.empty()) return fail("file: give only one of -rename, -save and -open");
            action = flag;
            if (flag == "-save") continue;
            if (i + 1 >= w.size() || isFlag(w[i + 1]))
                return fail("file: flag '" + flag + "' needs a file name");
            // Skips past the file name so that the loop does not take it for an unexpected
            // argument. -save takes none and has gone on to the next word above.
            path = w[++i].text;
        }
        if (action.empty()) return fail("file: give -rename PATH, -save or -open PATH");
        if (force && action != "-open") return fail("file: -force goes with -open");
        MStatus status = action == "-rename" ? renameScene(path)
                         : action == "-save" ? saveScene()
                                             : openScene(path);
        if (status) result(sceneName_);
        return status;
    }
    // A call written as "foo(1)" is reported as "foo"; without a parenthesis find answers npos and
    // the whole word is kept.
    std::string name = command.substr(0, command.find('('));
    return fail("Cannot find procedure \"" + name + "\".");
}

}  // namespace quorlin
