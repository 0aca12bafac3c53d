#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The units under test read files by name, so each input is written to a file of this
// process's own (in $TMPDIR, else /tmp) before it is read. The file is removed at exit.
class FuzzInput {
  public:
    // A file path unique to this process; `slot` tells several files of one input apart.
    static const std::string& path(int slot = 0);
    // Replaces the file's content with the bytes; false when it cannot be written.
    static bool write(const std::string& filePath, const uint8_t* data, size_t size);
};
