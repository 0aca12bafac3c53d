/*
 * Runs the OBJ reader on a file and boils its output down to one comparable text line. The caller
 * passes the filled result from read to line, which hashes the arrays in a fixed order. No state
 * outlives a call.
 */
#include "MeshDigest.h"

#include <cinttypes>
#include <cstdio>

#include "ObjReader.h"

namespace meshdigest {

namespace {

// Hashes raw bytes, not values, so 0.0f and -0.0f differ; an empty array keeps the starting hash.
template <typename T>
std::string fingerprint(const std::vector<T>& values) {
    uint64_t hash = 14695981039346656037ull;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (size_t i = 0; i < values.size() * sizeof(T); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    // At most 39 bytes: space, 20 digits, colon, 16 hex digits, terminator.
    char text[48];
    std::snprintf(text, sizeof text, " %zu:%016" PRIx64, values.size(), hash);
    return text;
}

}  // namespace

ReadResult read(const char* fileName) {
    ReadResult result;
    ObjReader reader;
    result.answer =
        reader.getMeshData(fileName, result.vertexCount, result.indices, result.positions,
                           result.normals, result.tangents, result.binormals, result.texCoords);
    return result;
}

std::string line(const std::string& fileName, const ReadResult& result) {
    // Without a separator, npos + 1 wraps to 0 and the whole name stays.
    const std::string name = fileName.substr(fileName.find_last_of("/\\") + 1);
    char counts[32];
    std::snprintf(counts, sizeof counts, " %d %" PRId32, result.answer, result.vertexCount);
    return name + counts + fingerprint(result.indices) + fingerprint(result.positions) +
           fingerprint(result.normals) + fingerprint(result.tangents) +
           fingerprint(result.binormals) + fingerprint(result.texCoords);
}

}  // namespace meshdigest
