// quorlin-meshdigest: what the OBJ reader makes of each file, as one line of fingerprints, so
// that builds for different systems can be compared bit for bit.
//
//   quorlin-meshdigest FILE...
//
// Each line: the file's name (without its folder), 1 or 0 as the reader answered, the vertex
// count, and for the triangle indices, positions, normals, tangents, binormals and texture
// coordinates in turn their element count and a 64-bit FNV-1a hash of their bytes.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ObjReader.h"

namespace {

template <typename T>
std::string fingerprint(const std::vector<T>& values) {
    uint64_t hash = 14695981039346656037ull;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (size_t i = 0; i < values.size() * sizeof(T); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    char text[48];
    std::snprintf(text, sizeof text, " %zu:%016" PRIx64, values.size(), hash);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: quorlin-meshdigest FILE...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        ObjReader reader;
        int32_t vertexCount = 0;
        std::vector<int32_t> indices;
        std::vector<float> positions, normals, tangents, binormals, texCoords;
        const int read = reader.getMeshData(argv[i], vertexCount, indices, positions, normals,
                                            tangents, binormals, texCoords);
        std::string name = argv[i];
        name = name.substr(name.find_last_of("/\\") + 1);
        std::printf("%s %d %" PRId32 "%s%s%s%s%s%s\n", name.c_str(), read, vertexCount,
                    fingerprint(indices).c_str(), fingerprint(positions).c_str(),
                    fingerprint(normals).c_str(), fingerprint(tangents).c_str(),
                    fingerprint(binormals).c_str(), fingerprint(texCoords).c_str());
    }
    return 0;
}
