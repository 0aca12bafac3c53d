#pragma once

#include <string>

// Host-free part of loading one frame's file.
namespace ObjFileLoad {

// True when the file can be opened and holds at least one whitespace-separated word. A file that
// cannot be opened, is empty, or holds only blanks and line ends gives false. Words of any length
// count; nothing past the first word is read.
bool fileHoldsWord(const std::string& path);

}  // namespace ObjFileLoad
