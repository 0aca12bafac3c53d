#pragma once

// What ObjReader::getMeshData makes of one file, for the tests that read files end to end.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ObjReader.h"

namespace reader_test {

// The reader's answer and its seven destinations; vertexCount starts at a value no read gives.
struct Mesh {
    int status = -1;
    int32_t vertexCount = -7;
    std::vector<int32_t> indices;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> tangents;
    std::vector<float> binormals;
    std::vector<float> texCoords;
    std::string stderrText;  // what the read wrote to standard error
};

inline Mesh readWith(ObjReader& reader, const std::string& path) {
    Mesh mesh;
    testing::internal::CaptureStderr();
    mesh.status = reader.getMeshData(path.c_str(), mesh.vertexCount, mesh.indices, mesh.positions,
                                     mesh.normals, mesh.tangents, mesh.binormals, mesh.texCoords);
    mesh.stderrText = testing::internal::GetCapturedStderr();
    return mesh;
}

// Read by a reader of its own.
inline Mesh read(const std::string& path) {
    ObjReader reader;
    return readWith(reader, path);
}

}  // namespace reader_test
