#include <mayaapi/ReplaceFile.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace mayaapi {

namespace {

// One write call at most this long: Windows' _write counts in an unsigned int.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

long processId() {
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

// A descriptor of a file that did not exist before, or -1 with errno set.
int createNew(const std::string& path) {
#ifdef _WIN32
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
}

bool flushToDisk(int descriptor) {
#ifdef _WIN32
    return _commit(descriptor) == 0;
#else
    return fsync(descriptor) == 0;
#endif
}

bool closeFile(int descriptor) {
#ifdef _WIN32
    return _close(descriptor) == 0;
#else
    return ::close(descriptor) == 0;
#endif
}

// The file a link at path names (links followed to the end); path itself otherwise.
std::string finalTarget(const std::string& path) {
#ifdef _WIN32
    return path;
#else
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
#endif
}

#ifndef _WIN32
// The folder part of path, "." for a bare file name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}
#endif

// Gives the new file the permission bits of the file it replaces.
void keepPermissions(int descriptor, const std::string& target) {
#ifndef _WIN32
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        fchmod(descriptor, info.st_mode & 07777);
#else
    (void)descriptor;
    (void)target;
#endif
}

// Renames from over to; false with reason when the system refuses.
bool renameOver(const std::string& from, const std::string& to, std::string& reason) {
#ifdef _WIN32
    // rename() will not replace an existing file on Windows.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    reason = length > 0 && text ? std::string(text, length) : "error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!reason.empty() && std::strchr("\r\n .", reason.back())) reason.pop_back();
    return false;
#else
    if (std::rename(from.c_str(), to.c_str()) == 0) {
        // The rename itself reaches the disk with the folder's entry.
        const int folder = ::open(folderOf(to).c_str(), O_RDONLY | O_CLOEXEC);
        if (folder >= 0) {
            fsync(folder);
            ::close(folder);
        }
        return true;
    }
    reason = std::strerror(errno);
    return false;
#endif
}

}  // namespace

long long systemWrite(int descriptor, const char* data, std::size_t size) {
#ifdef _WIN32
    return _write(descriptor, data, static_cast<unsigned int>(size));
#else
    return ::write(descriptor, data, size);
#endif
}

bool replaceFile(const std::string& path, const std::string& text, std::string& error,
                 WriteBytes write) {
    auto refuse = [&](const std::string& reason) {
        error = "cannot write \"" + path + "\": " + reason;
        return false;
    };
    const std::string target = finalTarget(path);
    // A new name beside the target, so that the rename stays on one file system.
    static unsigned long counter = 0;
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary = target + "." + std::to_string(processId()) + "-" + std::to_string(counter++) +
                    ".saving";
        descriptor = createNew(temporary);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) return refuse(std::strerror(errno));
    keepPermissions(descriptor, target);

    std::string reason;
    size_t done = 0;
    while (reason.empty() && done < text.size()) {
        errno = 0;
        const size_t chunk = text.size() - done < kMaxChunk ? text.size() - done : kMaxChunk;
        const long long written = write(descriptor, text.data() + done, chunk);
        if (written > 0 && static_cast<unsigned long long>(written) <= chunk) {
            done += static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            reason = errno != 0 ? std::strerror(errno) : "the system wrote nothing";
        }
    }
    if (reason.empty() && !flushToDisk(descriptor)) reason = std::strerror(errno);
    if (!closeFile(descriptor) && reason.empty()) reason = std::strerror(errno);
    if (reason.empty() && renameOver(temporary, target, reason)) return true;
    std::remove(temporary.c_str());
    return refuse(reason);
}

}  // namespace mayaapi
