/*
 * Builds one path per slot on first request and remembers it, so that static destruction at exit
 * can delete the files.
 */
#include "FuzzInput.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

struct TempFiles {
    std::map<int, std::string> paths;
    ~TempFiles() {
        for (const auto& entry : paths) std::remove(entry.second.c_str());
    }
};

TempFiles& tempFiles() {
    static TempFiles files;
    return files;
}

}  // namespace

const std::string& FuzzInput::path(int slot) {
    // References into a map stay valid while other slots are added.
    std::string& found = tempFiles().paths[slot];
    if (found.empty()) {
        const char* dir = std::getenv("TMPDIR");
        // Slot 1 in process 42 with TMPDIR unset or empty gives /tmp/quorlin-fuzz-42-1.obj.
        found = std::string(dir && *dir ? dir : "/tmp") + "/quorlin-fuzz-" +
                std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(slot) + ".obj";
    }
    return found;
}

bool FuzzInput::write(const std::string& filePath, const uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(filePath.c_str(), "wb");
    if (!out) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    // Closing comes first, so a short write still releases the file.
    return std::fclose(out) == 0 && written;
}
