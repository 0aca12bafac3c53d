#pragma once

#include <string>

#include "QuorlinMeshData.h"

// Host-free part of loading one frame's file.
namespace ObjFileLoad {

// True when the file can be opened and holds at least one whitespace-separated word. A file that
// cannot be opened, is empty, or holds only blanks and line ends gives false. Words of any length
// count; nothing past the first word is read.
bool fileHoldsWord(const std::string& path);

// Reads one OBJ file into `record` (which should be empty) through the OBJ reader, once the file
// has passed fileHoldsWord. False, with the record unchanged, when the file holds no word or the
// reader fails on it, and also when memory runs out during the read. The reader's tangents and
// binormals go to the members of those names.
bool loadRecord(const std::string& path, QuorlinMeshData& record);

}  // namespace ObjFileLoad
