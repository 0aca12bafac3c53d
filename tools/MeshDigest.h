#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Fingerprints of what the OBJ reader makes of a file, so that builds for different systems
// can be compared bit for bit. Changing any byte of any of the six arrays, the vertex count or
// the reader's answer changes the line; so does changing an array's length.
namespace meshdigest {

// The reader's results for one file, as ObjReader::getMeshData hands them out.
struct ReadResult {
    int answer = 0;  // 1 when the reader read the file, 0 when it did not
    int32_t vertexCount = 0;
    std::vector<int32_t> indices;
    std::vector<float> positions, normals, tangents, binormals, texCoords;
};

// Reads fileName with a new ObjReader.
ReadResult read(const char* fileName);

// One line without its end: the file's name without its folder ('/' or '\\'), the reader's
// answer, the vertex count, and for the triangle indices, positions, normals, tangents,
// binormals and texture coordinates in turn " count:hash", the hash a 64-bit FNV-1a of the
// array's bytes as 16 lowercase hex digits.
std::string line(const std::string& fileName, const ReadResult& result);

}  // namespace meshdigest
