// quorlin-meshdigest: what the OBJ reader makes of each file, as one line of fingerprints, so
// that builds for different systems can be compared bit for bit.
//
//   quorlin-meshdigest FILE...
//
// Each line: the file's name (without its folder), 1 or 0 as the reader answered, the vertex
// count, and for the triangle indices, positions, normals, tangents, binormals and texture
// coordinates in turn their element count and a 64-bit FNV-1a hash of their bytes.

#include "MeshDigest.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: quorlin-meshdigest FILE...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string text = meshdigest::line(argv[i], meshdigest::read(argv[i]));
        std::printf("%s\n", text.c_str());
    }
    return 0;
}
