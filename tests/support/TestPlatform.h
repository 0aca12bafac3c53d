#pragma once

// The few operating-system services the tests need, in one form for Linux and one for Windows:
// the process id, fresh folders, looking into a library the process has loaded, and running a
// program with its output in files.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace testplatform {

inline long processId() {
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

// Creates a new, empty folder whose name starts with base + prefix; answers its path without a
// final separator, or "" when none could be made. On Windows the path has forward slashes only:
// scripts take a backslash in a text as an escape, and Windows takes either slash.
inline std::string makeFolder(std::string base, const std::string& prefix) {
#ifdef _WIN32
    for (char& c : base)
        if (c == '\\') c = '/';
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // No underscore: tests cut file names at it.
        std::string path = base + prefix + std::to_string(processId()) + "-" +
                           std::to_string(GetTickCount() % 100000) + "-" +
                           std::to_string(counter++);
        std::error_code error;
        if (std::filesystem::create_directory(path, error)) return path;
    }
    return "";
#else
    std::string pattern = base + prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string();
#endif
}

// A library that this process has already loaded, held open while the object lives; loaded() is
// false when the library is not in the process (it is never loaded by this class).
class LoadedLibrary {
  public:
    explicit LoadedLibrary(const char* path) {
#ifdef _WIN32
        wchar_t full[MAX_PATH];
        std::wstring wide(path, path + std::char_traits<char>::length(path));
        if (GetFullPathNameW(wide.c_str(), MAX_PATH, full, nullptr) == 0) return;
        HMODULE module = nullptr;
        if (GetModuleHandleExW(0, full, &module)) handle_ = module;
#else
        handle_ = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
#endif
    }
    ~LoadedLibrary() {
#ifdef _WIN32
        if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
#else
        if (handle_) dlclose(handle_);
#endif
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    void* handle() const { return handle_; }
    // The exported function or data of that name, or null.
    template <typename T>
    T symbol(const char* name) const {
        if (!handle_) return nullptr;
#ifdef _WIN32
        // Through a plain function pointer type, which converts to any other without a warning.
        auto found = reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(handle_), name));
        return reinterpret_cast<T>(found);
#else
        return reinterpret_cast<T>(dlsym(handle_, name));
#endif
    }

  private:
    void* handle_ = nullptr;
};

// One argument as the command interpreter of the system takes it literally.
inline std::string quoted(const std::string& arg) {
#ifdef _WIN32
    // The C runtime's rules: backslashes are literal unless they precede a quotation mark.
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    return out + "\"";
#else
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
#endif
}

// Runs program with args (in the working directory cwd unless it is empty), standard output and
// standard error going to the two files; answers its exit status, or -1 when it did not end
// normally.
inline int runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& outFile, const std::string& errFile,
                      const std::string& cwd = "") {
    std::string command;
#ifdef _WIN32
    if (!cwd.empty()) command = "cd /d " + quoted(cwd) + " && ";
#else
    if (!cwd.empty()) command = "cd " + quoted(cwd) + " && ";
#endif
    command += quoted(program);
    for (const std::string& arg : args) command += " " + quoted(arg);
    command += " >" + quoted(outFile) + " 2>" + quoted(errFile);
#ifdef _WIN32
    // cmd.exe drops the outermost pair of quotation marks of its command.
    return std::system(("\"" + command + "\"").c_str());
#else
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace testplatform
