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

// The same; on false, `reason` says why the reader could not read the file ("line 12: a face
// needs three corners", or that memory ran out), and is left empty when the file holds no word
// (the reader is then not called). Emptied on true.
bool loadRecord(const std::string& path, QuorlinMeshData& record, std::string& reason);

}  // namespace ObjFileLoad
