#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// One frame's finished triangle mesh, as the OBJ reader delivers it and the frame cache keeps it.
// A plain value: it owns its arrays, copies are deep, and no two records share storage.
//
// A filled record holds 3 * vertexCount floats in positions, normals, binormals and tangents,
// 2 * vertexCount floats in texCoords, and a multiple of three indices in triangleIndices, each in
// [0, vertexCount). The record does not check this itself; whoever consumes it must not trust it
// blindly. An empty record (vertexCount 0, all arrays empty) is a mesh without vertices.
//
// The member order is part of the record's layout: binormals come before tangents, although the
// reader takes its destinations in the other order; callers always pass members by name.
struct QuorlinMeshData {
    int32_t vertexCount;
    std::vector<int32_t> triangleIndices;  // three vertex numbers per triangle
    std::vector<float> positions;          // x, y, z per vertex
    std::vector<float> normals;            // unit x, y, z per vertex
    std::vector<float> binormals;          // unit x, y, z per vertex
    std::vector<float> tangents;           // unit x, y, z per vertex
    std::vector<float> texCoords;          // u, v per vertex

    QuorlinMeshData() { reset(); }
    QuorlinMeshData(const QuorlinMeshData&) = default;
    QuorlinMeshData& operator=(const QuorlinMeshData&) = default;
    // Moving hands the arrays over without copying them; the record moved from is left empty.
    QuorlinMeshData(QuorlinMeshData&& other) noexcept
        : vertexCount(other.vertexCount),
          triangleIndices(std::move(other.triangleIndices)),
          positions(std::move(other.positions)),
          normals(std::move(other.normals)),
          binormals(std::move(other.binormals)),
          tangents(std::move(other.tangents)),
          texCoords(std::move(other.texCoords)) {
        other.reset();
    }
    QuorlinMeshData& operator=(QuorlinMeshData&& other) noexcept {
        if (this == &other) return *this;
        vertexCount = other.vertexCount;
        triangleIndices = std::move(other.triangleIndices);
        positions = std::move(other.positions);
        normals = std::move(other.normals);
        binormals = std::move(other.binormals);
        tangents = std::move(other.tangents);
        texCoords = std::move(other.texCoords);
        other.reset();
        return *this;
    }
    ~QuorlinMeshData() = default;

    // Back to the empty record. Capacity may be kept; contents are gone.
    void reset() {
        vertexCount = 0;
        triangleIndices.clear();
        positions.clear();
        normals.clear();
        binormals.clear();
        tangents.clear();
        texCoords.clear();
    }
};
