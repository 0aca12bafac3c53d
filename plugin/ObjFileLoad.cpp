#include "ObjFileLoad.h"

#include <cstdio>

#include "ObjReader.h"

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

bool loadRecord(const std::string& path, QuorlinMeshData& record) {
    // The word test spares the reader an empty or blank file; the reader opens the file again.
    if (!fileHoldsWord(path)) return false;
    ObjReader obj;
    return obj.getMeshData(path.c_str(), record.vertexCount, record.triangleIndices,
                           record.positions, record.normals, record.tangents, record.binormals,
                           record.texCoords) != 0;
}

}  // namespace ObjFileLoad
