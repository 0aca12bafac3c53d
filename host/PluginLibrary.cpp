#include "PluginLibrary.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cctype>
#include <cstring>
#include <cwchar>
#include <string>

namespace quorlin {

namespace {

// Longest API version text read; the text is a short number such as "200900".
constexpr size_t kMaxVersionLength = 15;

#ifdef _WIN32
// Names and paths are UTF-8 in this program and UTF-16 for the system.
bool widen(const std::string& text, std::wstring& wide) {
    wide.clear();
    if (text.empty()) return true;
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                     static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<size_t>(length));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                               static_cast<int>(text.size()), &wide[0], length) == length;
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty()) return "";
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                     nullptr, 0, nullptr, nullptr);
    if (length <= 0) return "";
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], length,
                        nullptr, nullptr);
    return text;
}

// The system's text for an error code, on one line.
std::string systemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!text.empty() && std::wcschr(L"\r\n .", text.back())) text.pop_back();
    for (wchar_t& c : text)
        if (c == L'\r' || c == L'\n') c = L' ';
    return text.empty() ? "error " + std::to_string(code) : narrow(text);
}

void* openLibrary(const std::string& path, std::string& why) {
    std::wstring wide;
    if (!widen(path, wide)) {
        why = "the name is not valid UTF-8";
        return nullptr;
    }
    // A name without a folder would make LoadLibrary search the library path, and a relative
    // path is searched for too: the library is always opened by its full path.
    if (wide.find_first_of(L"/\\:") == std::wstring::npos) wide = L".\\" + wide;
    DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(needed, L'\0');
    DWORD written = needed ? GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr) : 0;
    if (written == 0 || written >= needed) {
        why = systemMessage(GetLastError());
        return nullptr;
    }
    full.resize(written);
    // LoadLibrary adds ".dll" to a file name without an extension; a final dot stops that.
    size_t nameStart = full.find_last_of(L"/\\") + 1;
    if (full.find(L'.', nameStart) == std::wstring::npos) full += L'.';
    // A missing or broken library is reported here, not in a dialog box.
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    HMODULE module = LoadLibraryW(full.c_str());
    DWORD error = GetLastError();
    SetThreadErrorMode(oldMode, nullptr);
    if (!module) why = systemMessage(error);
    return module;
}

void* findSymbol(void* handle, const char* name) {
    // Through a plain function pointer type, which converts to any other without a warning.
    return reinterpret_cast<void*>(
        reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(handle), name)));
}

void closeLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
void* openLibrary(const std::string& path, std::string& why) {
    // A name without a slash would make dlopen search the library path.
    std::string target = path.find('/') == std::string::npos ? "./" + path : path;
    void* handle = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        why = text ? text : "unknown reason";
    }
    return handle;
}

void* findSymbol(void* handle, const char* name) { return dlsym(handle, name); }

void closeLibrary(void* handle) { dlclose(handle); }
#endif

template <typename Function>
Function asFunction(void* address) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

}  // namespace

bool PluginLibrary::open(const std::string& path, std::string& error) {
    close();
    std::string why;
    handle_ = openLibrary(path, why);
    if (!handle_) {
        error = std::string("Unable to load \"") + path + "\": " + why;
        return false;
    }
    const char* version = static_cast<const char*>(findSymbol(handle_, "MApiVersion"));
    initialize_ = asFunction<EntryPoint>(findSymbol(handle_, "initializePlugin"));
    uninitialize_ = asFunction<EntryPoint>(findSymbol(handle_, "uninitializePlugin"));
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
    if (handle_) closeLibrary(handle_);
    handle_ = nullptr;
    apiVersion_.clear();
    initialize_ = nullptr;
    uninitialize_ = nullptr;
}

}  // namespace quorlin
