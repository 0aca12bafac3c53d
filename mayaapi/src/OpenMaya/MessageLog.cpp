/*
 * Keeps message lines in one function-local list; lines() returns a copy, which later appends do
 * not change.
 */
#include <mayaapi/MessageLog.h>

namespace mayaapi {

namespace {
std::vector<std::string>& store() {
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace

std::vector<std::string> MessageLog::lines() {
    return store();
}

void MessageLog::clear() {
    store().clear();
}

void MessageLog::append(const std::string& line) {
    store().push_back(line);
}

}  // namespace mayaapi
