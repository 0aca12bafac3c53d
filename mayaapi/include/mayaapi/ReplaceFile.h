#pragma once

#include <mayaapi/Export.h>

#include <cstddef>
#include <string>

// Host side of saving: a file replaced whole or not at all. Plug-ins never call this.
namespace mayaapi {

// Writes up to size bytes of data to the file open as the C runtime's descriptor; answers how many
// it wrote (at least 1), or -1 with errno set. replaceFile writes through one of these.
using WriteBytes = long long (*)(int descriptor, const char* data, std::size_t size);

// The C runtime's own write.
MAYAAPI_OPENMAYA long long systemWrite(int descriptor, const char* data, std::size_t size);

// Makes the file at path hold exactly text, so that path holds either all its old bytes or all the
// new ones, whatever fails or stops the program on the way. The text goes to a new file in path's
// folder, is flushed to the disk, and only then is renamed over path. A link at path is followed:
// the file it names is replaced. A file that was there keeps its permission bits (POSIX).
//
// false when any step fails (the new file cannot be made, a write or the flush fails, the rename
// is refused, as for a folder at path): error is then "cannot write "PATH": REASON" with the
// system's reason, the new file is removed, and whatever was at path is left byte for byte.
MAYAAPI_OPENMAYA bool replaceFile(const std::string& path, const std::string& text,
                                  std::string& error, WriteBytes write = systemWrite);

}  // namespace mayaapi
