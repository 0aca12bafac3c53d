#include "ObjFileLoad.h"

#include <cstdio>
#include <new>
#include <stdexcept>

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
    std::string reason;
    return loadRecord(path, record, reason);
}

bool loadRecord(const std::string& path, QuorlinMeshData& record, std::string& reason) {
    reason.clear();
    // The word test spares the reader an empty or blank file; the reader opens the file again.
    if (!fileHoldsWord(path)) return false;
    // A file too large for the memory left (a 32-bit host runs out long before a 64-bit one) is
    // a file that cannot be read, not a reason to take the host down. The reader fills the record
    // only once it has finished, so a read cut short leaves it as it was.
    try {
        ObjReader obj;
        const bool read = obj.getMeshData(path.c_str(), record.vertexCount, record.triangleIndices,
                                          record.positions, record.normals, record.tangents,
                                          record.binormals, record.texCoords) != 0;
        if (!read) reason = obj.getMessage();
        return read;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Saying so takes memory too; without it the reason stays empty.
    try {
        reason = "not enough memory to read the file";
    } catch (const std::bad_alloc&) {
    }
    return false;
}

}  // namespace ObjFileLoad
