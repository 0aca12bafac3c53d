#pragma once

// The few operating-system services the tests need, in one form for Linux and one for Windows:
// the process id, fresh folders, whole files, looking into a library the process has loaded, and
// running a program with its output in files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// The whole content of a file, byte for byte; "" when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes text as the whole content of the file, byte for byte.
inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One argument quoted so that the started program gets it back as it stands: by the Microsoft C
// runtime's rules on Windows (the program splits its own command line), by the shell's elsewhere.
inline std::string quoted(const std::string& arg) {
#ifdef _WIN32
    // Backslashes are literal unless they precede a quotation mark.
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

#ifdef _WIN32
// A path in the system's own form: absolute, with backslashes, in UTF-16; "" when it has none.
inline std::wstring windowsPath(const std::string& path) {
    const int size = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (size <= 0) return L"";
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], size);
    const DWORD fullSize = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (fullSize == 0) return L"";
    std::wstring full(fullSize, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), fullSize, &full[0], nullptr);
    if (written == 0 || written >= fullSize) return L"";
    full.resize(written);
    return full;
}

// Owns one handle of the system.
class OwnedHandle {
  public:
    explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~OwnedHandle() {
        if (ok()) CloseHandle(handle_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    bool ok() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

// A file the started program inherits as one of its standard streams.
inline HANDLE inheritedFile(const std::wstring& path, bool write) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

// Runs program with args (in the working directory cwd unless it is empty), standard output and
// standard error going to the two files, standard input empty; answers its exit status, or -1
// when it could not be started (on Windows the error file then says why) or did not end
// normally. The program is started directly, never
// through a command interpreter, so no character of an argument means anything to a shell.
inline int runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& outFile, const std::string& errFile,
                      const std::string& cwd = "") {
#ifdef _WIN32
    const std::wstring application = windowsPath(program);
    const std::wstring directory = cwd.empty() ? std::wstring() : windowsPath(cwd);
    const std::wstring outPath = windowsPath(outFile), errPath = windowsPath(errFile);
    if (application.empty() || outPath.empty() || errPath.empty() ||
        (!cwd.empty() && directory.empty()))
        return -1;
    // The program's name as its first argument, as a program started by a shell gets it.
    std::string line = quoted(program);
    for (const std::string& arg : args) line += " " + quoted(arg);
    const int size = MultiByteToWideChar(CP_ACP, 0, line.c_str(), -1, nullptr, 0);
    if (size <= 0) return -1;
    std::vector<wchar_t> commandLine(static_cast<size_t>(size));
    MultiByteToWideChar(CP_ACP, 0, line.c_str(), -1, commandLine.data(), size);

    OwnedHandle in(inheritedFile(L"NUL", false));
    OwnedHandle out(inheritedFile(outPath, true));
    OwnedHandle err(inheritedFile(errPath, true));
    if (!in.ok() || !out.ok() || !err.ok()) return -1;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                        nullptr, directory.empty() ? nullptr : directory.c_str(), &startup,
                        &started)) {
        const std::string why = "cannot start " + program + (cwd.empty() ? "" : " in " + cwd) +
                                ": error " + std::to_string(GetLastError()) + "\n";
        DWORD written = 0;
        WriteFile(err.get(), why.data(), static_cast<DWORD>(why.size()), &written, nullptr);
        return -1;
    }
    OwnedHandle process(started.hProcess);
    OwnedHandle thread(started.hThread);
    DWORD status = 0;
    if (WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.get(), &status))
        return -1;
    return static_cast<int>(status);
#else
    std::string command;
    if (!cwd.empty()) command = "cd " + quoted(cwd) + " && ";
    command += quoted(program);
    for (const std::string& arg : args) command += " " + quoted(arg);
    command += " >" + quoted(outFile) + " 2>" + quoted(errFile) + " </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace testplatform
