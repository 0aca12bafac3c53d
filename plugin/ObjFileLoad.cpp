#include "ObjFileLoad.h"

#include <cstdio>

namespace ObjFileLoad {

bool fileHoldsWord(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return false;
    // A word longer than the buffer is read in parts; only whether one was read matters.
    char buf[128];
    const bool found = std::fscanf(file, "%127s", buf) == 1;
    std::fclose(file);
    return found;
}

}  // namespace ObjFileLoad
