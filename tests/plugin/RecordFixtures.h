#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "QuorlinFrameCache.h"
#include "QuorlinMeshData.h"
#include "zeb_cacheDataSet.h"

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

// A cache holding the given frames, added in order, each with the record makeRecord(frame).
inline QuorlinFrameCache cacheOf(const std::vector<int32_t>& frames) {
    QuorlinFrameCache cache;
    for (int32_t f : frames) cache.add(zeb_cacheDataSet(makeRecord(f), f));
    return cache;
}

// Everything observable about a cache, for "changes nothing" checks.
inline void expectSameCache(const QuorlinFrameCache& a, const QuorlinFrameCache& b) {
    std::vector<int32_t> framesA, framesB;
    for (const zeb_cacheDataSet& set : a.getDataSets()) framesA.push_back(set.getFrame());
    for (const zeb_cacheDataSet& set : b.getDataSets()) framesB.push_back(set.getFrame());
    EXPECT_EQ(framesA, framesB);
    EXPECT_EQ(a.getFrameIndex(), b.getFrameIndex());
    EXPECT_EQ(a.getLimit(), b.getLimit());
    ASSERT_EQ(a.getDataSets().size(), b.getDataSets().size());
    for (size_t i = 0; i < a.getDataSets().size(); ++i)
        EXPECT_SAME_RECORD(*a.getDataSets()[i].getData(), *b.getDataSets()[i].getData());
}
