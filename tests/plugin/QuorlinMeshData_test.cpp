/*
 * Checks the value semantics of a mesh record and of the data set that pairs a record with a frame
 * number: empty by default, independent after copying, emptied when moved from. Records come from
 * makeRecord, whose positions and texture coordinates depend on the seed, and are compared with a
 * freshly built record of the same seed, so stale contents show as a difference.
 */
#include "QuorlinMeshData.h"

#include <gtest/gtest.h>

#include <utility>

#include "RecordFixtures.h"
#include "zeb_cacheDataSet.h"

namespace {

void expectEmpty(const QuorlinMeshData& r) {
    EXPECT_EQ(r.vertexCount, 0);
    EXPECT_TRUE(r.triangleIndices.empty());
    EXPECT_TRUE(r.positions.empty());
    EXPECT_TRUE(r.normals.empty());
    EXPECT_TRUE(r.binormals.empty());
    EXPECT_TRUE(r.tangents.empty());
    EXPECT_TRUE(r.texCoords.empty());
}

}  // namespace

TEST(QuorlinMeshData, StartsEmptyAndResetEmptiesEveryMember) {
    expectEmpty(QuorlinMeshData());
    QuorlinMeshData r = makeRecord(4);
    r.reset();
    expectEmpty(r);
}

TEST(QuorlinMeshData, CopiesAreIndependentOfTheirSource) {
    const QuorlinMeshData source = makeRecord(1);
    QuorlinMeshData constructed(source);
    QuorlinMeshData assigned;
    assigned = source;
    // Members are changed in different ways, by writing, growing, clearing and shrinking, so an
    // array shared with the source would alter it too.
    for (QuorlinMeshData* copy : {&constructed, &assigned}) {
        EXPECT_SAME_RECORD(*copy, source);
        copy->vertexCount = 99;
        copy->triangleIndices[0] = 7;
        copy->positions.push_back(5);
        copy->normals[2] = -1;
        copy->binormals.clear();
        copy->tangents[0] = 0;
        copy->texCoords.resize(1);
    }
    EXPECT_SAME_RECORD(source, makeRecord(1));
}

TEST(QuorlinMeshData, MovingHandsTheArraysOverAndLeavesTheSourceEmpty) {
    QuorlinMeshData source = makeRecord(6);
    // The buffer address is noted before the move; finding it again in the target proves the array
    // was handed over, as a copy would have its own allocation.
    const float* const positions = source.positions.data();
    QuorlinMeshData constructed(std::move(source));
    EXPECT_SAME_RECORD(constructed, makeRecord(6));
    EXPECT_EQ(constructed.positions.data(), positions);
    // This covers vertexCount too: moving a plain integer leaves the 3 behind, so the move has to
    // zero it explicitly.
    expectEmpty(source);

    QuorlinMeshData assigned = makeRecord(8);
    assigned = std::move(constructed);
    EXPECT_SAME_RECORD(assigned, makeRecord(6));
    EXPECT_EQ(assigned.positions.data(), positions);
    expectEmpty(constructed);

    QuorlinMeshData& alias = assigned;
    // Moving a record onto itself has to keep it; emptying the source after the transfer without
    // regard to this case would lose everything.
    assigned = std::move(alias);
    EXPECT_SAME_RECORD(assigned, makeRecord(6));
}

TEST(QuorlinMeshData, SelfAssignmentKeepsTheRecord) {
    QuorlinMeshData r = makeRecord(2);
    QuorlinMeshData& alias = r;
    r = alias;
    EXPECT_SAME_RECORD(r, makeRecord(2));
}

TEST(ZebCacheDataSet, HoldsItsFrameAndACopyOfTheRecord) {
    QuorlinMeshData record = makeRecord(7);
    zeb_cacheDataSet set(record, 7);
    EXPECT_EQ(set.getFrame(), 7);
    ASSERT_NE(set.getData(), nullptr);
    EXPECT_SAME_RECORD(*set.getData(), record);

    // The data set owns its copy: changing the caller's record leaves it alone.
    record.positions[0] = 123;
    EXPECT_SAME_RECORD(*set.getData(), makeRecord(7));
}

TEST(ZebCacheDataSet, GetDataIsTheStoredRecordNotACopy) {
    zeb_cacheDataSet set(makeRecord(3), 3);
    set.getData()->vertexCount = 42;
    EXPECT_EQ(set.getData()->vertexCount, 42);
    const zeb_cacheDataSet& view = set;
    EXPECT_EQ(view.getData(), set.getData());
}

TEST(ZebCacheDataSet, CopiesAreIndependentOfTheirSource) {
    zeb_cacheDataSet source(makeRecord(5), 5);
    zeb_cacheDataSet constructed(source);
    // The target starts with frame 9 and another record, so assignment must replace both.
    zeb_cacheDataSet assigned(makeRecord(9), 9);
    assigned = source;
    for (zeb_cacheDataSet* copy : {&constructed, &assigned}) {
        EXPECT_EQ(copy->getFrame(), 5);
        EXPECT_SAME_RECORD(*copy->getData(), makeRecord(5));
        EXPECT_NE(copy->getData(), source.getData());
        copy->getData()->texCoords.clear();
    }
    EXPECT_SAME_RECORD(*source.getData(), makeRecord(5));
}

TEST(ZebCacheDataSet, DefaultHasAnEmptyRecordAndNoCacheableFrame) {
    zeb_cacheDataSet set;
    expectEmpty(*set.getData());
    EXPECT_LT(set.getFrame(), 0);
}
