#pragma once

#include <cstdint>

#include "QuorlinMeshData.h"

// A one-triangle record whose every array holds different values derived from `seed`, so that a
// swapped, shared or stale member shows up as a mismatch.
inline QuorlinMeshData makeRecord(int32_t seed) {
    const float s = static_cast<float>(seed);
    QuorlinMeshData r;
    r.vertexCount = 3;
    r.triangleIndices = {0, 1, 2};
    r.positions = {s, 0, 0, s + 1, 0, 0, s, 1, 0};
    r.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    r.binormals = {0, 1, 0, 0, 1, 0, 0, 1, 0};
    r.tangents = {1, 0, 0, 1, 0, 0, 1, 0, 0};
    r.texCoords = {s / 100, 0, s / 100 + 0.5f, 0, s / 100, 0.5f};
    return r;
}

// Member-by-member equality, one expectation per member so every differing member is reported.
#define EXPECT_SAME_RECORD(a, b)                             \
    do {                                                     \
        EXPECT_EQ((a).vertexCount, (b).vertexCount);         \
        EXPECT_EQ((a).triangleIndices, (b).triangleIndices); \
        EXPECT_EQ((a).positions, (b).positions);             \
        EXPECT_EQ((a).normals, (b).normals);                 \
        EXPECT_EQ((a).binormals, (b).binormals);             \
        EXPECT_EQ((a).tangents, (b).tangents);               \
        EXPECT_EQ((a).texCoords, (b).texCoords);             \
    } while (0)
