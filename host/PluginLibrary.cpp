#include "PluginLibrary.h"

#include <dlfcn.h>

#include <cctype>
#include <cstring>

namespace quorlin {

namespace {

// Longest API version text read; the text is a short number such as "200900".
constexpr size_t kMaxVersionLength = 15;

}  // namespace

bool PluginLibrary::open(const std::string& path, std::string& error) {
    close();
    // A name without a slash would make dlopen search the library path.
    std::string target = path.find('/') == std::string::npos ? "./" + path : path;
    handle_ = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error = std::string("Unable to load \"") + path + "\": " + (why ? why : "unknown reason");
        return false;
    }
    dlerror();
    const char* version = static_cast<const char*>(dlsym(handle_, "MApiVersion"));
    initialize_ = reinterpret_cast<EntryPoint>(dlsym(handle_, "initializePlugin"));
    uninitialize_ = reinterpret_cast<EntryPoint>(dlsym(handle_, "uninitializePlugin"));
    if (!version || !initialize_ || !uninitialize_) {
        error = std::string("\"") + path + "\" is not a plug-in: it lacks " +
                (!version       ? "MApiVersion"
                 : !initialize_ ? "initializePlugin"
                                : "uninitializePlugin");
        close();
        return false;
    }
    size_t length = strnlen(version, kMaxVersionLength + 1);
    bool digits = length > 0 && length <= kMaxVersionLength;
    for (size_t i = 0; digits && i < length; ++i)
        digits = std::isdigit(static_cast<unsigned char>(version[i])) != 0;
    if (!digits) {
        error = std::string("\"") + path + "\" has an unreadable MApiVersion";
        close();
        return false;
    }
    apiVersion_.assign(version, length);
    return true;
}

void PluginLibrary::close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
    apiVersion_.clear();
    initialize_ = nullptr;
    uninitialize_ = nullptr;
}

}  // namespace quorlin
