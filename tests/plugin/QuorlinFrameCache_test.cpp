#include "QuorlinFrameCache.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "RecordFixtures.h"

namespace {

constexpr int32_t kMinFrame = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxFrame = std::numeric_limits<int32_t>::max();

// Lists frame numbers by position rather than by value, so a duplicate frame appears once for each
// of its data sets.
std::vector<int32_t> storedFrames(const QuorlinFrameCache& cache) {
    std::vector<int32_t> frames;
    for (const zeb_cacheDataSet& set : cache.getDataSets()) frames.push_back(set.getFrame());
    return frames;
}

}  // namespace

TEST(QuorlinFrameCache, EmptyCacheHasNoFrame) {
    const QuorlinFrameCache cache;
    EXPECT_EQ(cache.getLimit(), 10);
    EXPECT_TRUE(cache.getDataSets().empty());
    EXPECT_TRUE(cache.getFrameIndex().empty());
    for (int32_t f : {0, 1, 2, 1000, kMaxFrame, -1, -100, kMinFrame}) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(cache.has(f));
        EXPECT_EQ(cache.get(f), nullptr);
    }
}

TEST(QuorlinFrameCache, AddingFrameFiveSizesTheIndexToSevenEntries) {
    QuorlinFrameCache cache = cacheOf({5});
    EXPECT_EQ(storedFrames(cache), std::vector<int32_t>({5}));
    // Frame 5 needs slots 0 to 5 plus one trailing -1, so 5 + 2 = 7 entries; slot 5 holds 0, the
    // position of the only data set.
    EXPECT_EQ(cache.getFrameIndex(), std::vector<int32_t>({-1, -1, -1, -1, -1, 0, -1}));
    EXPECT_TRUE(cache.has(5));
    ASSERT_NE(cache.get(5), nullptr);
    EXPECT_SAME_RECORD(*cache.get(5), makeRecord(5));
    for (int32_t f : {0, 4, 6, 7, 100}) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(cache.has(f));
        EXPECT_EQ(cache.get(f), nullptr);
    }
}

TEST(QuorlinFrameCache, FramesArePositionedInTheOrderTheyWereAdded) {
    QuorlinFrameCache cache = cacheOf({2, 0});
    EXPECT_EQ(storedFrames(cache), std::vector<int32_t>({2, 0}));
    // Frame 2 comes first, takes position 0 and sizes the index to 4; frame 0 then takes position
    // 1. Slot 0 therefore holds 1 and slot 2 holds 0.
    EXPECT_EQ(cache.getFrameIndex(), std::vector<int32_t>({1, -1, 0, -1}));
    EXPECT_FALSE(cache.has(1));
    for (int32_t f : {0, 2}) {
        SCOPED_TRACE(f);
        ASSERT_NE(cache.get(f), nullptr);
        EXPECT_SAME_RECORD(*cache.get(f), makeRecord(f));
    }
    // The const and non-const get must hand out the same stored record, hence the comparison of
    // addresses.
    const QuorlinFrameCache& view = cache;
    EXPECT_EQ(view.get(0), cache.get(0));
}

TEST(QuorlinFrameCache, NegativeFramesAreAbsentInEveryCache) {
    const std::vector<std::vector<int32_t>> caches = {{}, {0}, {5}, {0, 1, 2, 3}, {2, 0, 7}};
    for (const std::vector<int32_t>& frames : caches) {
        const QuorlinFrameCache cache = cacheOf(frames);
        for (int32_t f : {-1, -2, -100, kMinFrame + 1, kMinFrame}) {
            SCOPED_TRACE(::testing::Message() << "cache of " << frames.size() << ", frame " << f);
            EXPECT_FALSE(cache.has(f));
            EXPECT_EQ(cache.get(f), nullptr);
        }
    }
}

TEST(QuorlinFrameCache, NegativeFramesAreNeitherAddedNorIndexed) {
    const QuorlinFrameCache before = cacheOf({0, 3});
    for (int32_t f : {-1, -2, -100, kMinFrame}) {
        SCOPED_TRACE(f);
        QuorlinFrameCache cache = before;
        cache.add(zeb_cacheDataSet(makeRecord(f), f));
        expectSameCache(cache, before);
        // A negative frame has no slot, so even a valid position such as 0 must leave the index as
        // it was.
        cache.setIndex(f, 0);
        expectSameCache(cache, before);
        cache.add(zeb_cacheDataSet());  // a data set without a frame
        expectSameCache(cache, before);
    }
}

TEST(QuorlinFrameCache, SetIndexGrowsTheIndexToFramePlusTwoAndNeverShrinksIt) {
    struct Case {
        std::vector<int32_t> before;
        int32_t frame;
        size_t length;
    };
    // Each case gives the cached frames, the frame to index and the expected length. Frame 9
    // already makes 11 entries, so frame 2, which needs only 4, leaves 11, while frame 10 needs
    // 12.
    const Case cases[] = {
        {{}, 0, 2}, {{}, 3, 5}, {{0}, 1, 3}, {{9}, 2, 11}, {{9}, 9, 11}, {{9}, 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frame);
        QuorlinFrameCache cache = cacheOf(c.before);
        // setIndex writes the position without asking for a data set there: the cases starting
        // from an empty cache still read back 0.
        cache.setIndex(c.frame, 0);
        EXPECT_EQ(cache.getFrameIndex().size(), c.length);
        EXPECT_EQ(cache.getFrameIndex()[static_cast<size_t>(c.frame)], 0);
        EXPECT_EQ(cache.getFrameIndex().back(), -1);
    }
}

TEST(QuorlinFrameCache, ReAddingAFrameShadowsTheEarlierDataSet) {
    QuorlinFrameCache cache = cacheOf({3});
    cache.add(zeb_cacheDataSet(makeRecord(30), 3));
    // The earlier data set stays stored at position 0; only slot 3 moves on to position 1, so get
    // returns the record made from 30.
    EXPECT_EQ(storedFrames(cache), std::vector<int32_t>({3, 3}));
    EXPECT_EQ(cache.getFrameIndex()[3], 1);
    ASSERT_NE(cache.get(3), nullptr);
    EXPECT_SAME_RECORD(*cache.get(3), makeRecord(30));
}

TEST(QuorlinFrameCache, EraseMovesTheRemainingFramesUpAndUnindexesTheFrame) {
    QuorlinFrameCache cache = cacheOf({1, 3, 5});
    cache.erase(3);
    EXPECT_EQ(storedFrames(cache), std::vector<int32_t>({1, 5}));
    // Frame 5 moves from position 2 to 1 and slot 3 turns to -1. The index keeps its 7 entries,
    // because erasing does not shorten it.
    EXPECT_EQ(cache.getFrameIndex(), std::vector<int32_t>({-1, 0, -1, -1, -1, 1, -1}));
    EXPECT_FALSE(cache.has(3));
    for (int32_t f : {1, 5}) {
        SCOPED_TRACE(f);
        ASSERT_NE(cache.get(f), nullptr);
        EXPECT_SAME_RECORD(*cache.get(f), makeRecord(f));
    }
}

// Frame 3 sits at positions 0 and 2 but its slot names only the later one, so erase has to go by
// the stored frames rather than the index. Frame 4 then moves from position 1 to 0.
TEST(QuorlinFrameCache, EraseDropsEveryDataSetOfTheFrame) {
    QuorlinFrameCache cache = cacheOf({3, 4, 3});
    cache.erase(3);
    EXPECT_EQ(storedFrames(cache), std::vector<int32_t>({4}));
    EXPECT_EQ(cache.getFrameIndex()[4], 0);
    EXPECT_FALSE(cache.has(3));
}

TEST(QuorlinFrameCache, RemoveOfACachedFrameErasesIt) {
    QuorlinFrameCache removed = cacheOf({1, 3, 5});
    QuorlinFrameCache erased = removed;
    removed.remove(1);
    erased.erase(1);
    expectSameCache(removed, erased);
    EXPECT_EQ(storedFrames(removed), std::vector<int32_t>({3, 5}));
}

TEST(QuorlinFrameCache, RemovingOrErasingAnAbsentFrameChangesNothing) {
    const QuorlinFrameCache before = cacheOf({1, 3, 5});
    // The index here has 7 entries: 0, 2, 4 and 6 hit slots holding -1, 7 is the first frame past
    // the end, and negative frames have no slot at all.
    for (int32_t f : {0, 2, 4, 6, 7, 1000, kMaxFrame, -1, kMinFrame}) {
        SCOPED_TRACE(f);
        QuorlinFrameCache removed = before;
        removed.remove(f);
        expectSameCache(removed, before);
        QuorlinFrameCache erased = before;
        erased.erase(f);
        expectSameCache(erased, before);
    }
}

TEST(QuorlinFrameCache, RebuildIndexRestoresEntriesOfStoredFrames) {
    QuorlinFrameCache cache = cacheOf({4, 1});
    // Writing -1 hides a frame while its data set stays stored, which leaves rebuildIndex
    // something to recover: frame 4 at position 0 and frame 1 at position 1.
    cache.setIndex(4, -1);
    cache.setIndex(1, -1);
    EXPECT_FALSE(cache.has(4));
    cache.rebuildIndex();
    EXPECT_EQ(cache.getFrameIndex(), std::vector<int32_t>({-1, 1, -1, -1, 0, -1}));
}

TEST(QuorlinFrameCache, AnIndexEntryBeyondTheStoredFramesIsAbsent) {
    QuorlinFrameCache cache = cacheOf({0});
    // With one data set only position 0 is valid. 1 is the first position past the end, and -2 and
    // the minimum show that negative values other than -1 also count as absent.
    for (int32_t position : {1, 2, 1000, kMaxFrame, -2, kMinFrame}) {
        SCOPED_TRACE(position);
        cache.setIndex(2, position);
        EXPECT_FALSE(cache.has(2));
        EXPECT_EQ(cache.get(2), nullptr);
    }
}

TEST(QuorlinFrameCache, CopiesAreIndependentOfTheirSource) {
    const QuorlinFrameCache source = cacheOf({3, 8});
    QuorlinFrameCache constructed(source);
    QuorlinFrameCache assigned = cacheOf({1});
    assigned = source;
    for (QuorlinFrameCache* copy : {&constructed, &assigned}) {
        expectSameCache(*copy, source);
        copy->add(zeb_cacheDataSet(makeRecord(12), 12));
        copy->add(zeb_cacheDataSet(makeRecord(30), 3));
        copy->erase(8);
    }
    expectSameCache(source, cacheOf({3, 8}));
    EXPECT_FALSE(source.has(12));
}

TEST(QuorlinFrameCache, CopiesShareTheStoredRecordsAndKeepThemAfterTheSourceGoes) {
    auto source = std::make_unique<QuorlinFrameCache>(cacheOf({3, 8}));
    const QuorlinMeshData* const three = source->get(3);
    QuorlinFrameCache constructed(*source);
    QuorlinFrameCache assigned = cacheOf({1});
    assigned = *source;
    QuorlinFrameCache moved{QuorlinFrameCache(*source)};
    source.reset();
    for (const QuorlinFrameCache* copy : {&constructed, &assigned, &moved}) {
        // One record for all of them: a copy copies handles, not arrays.
        EXPECT_EQ(copy->get(3), three);
        expectSameCache(*copy, cacheOf({3, 8}));
    }
}

TEST(QuorlinFrameCache, AddingARecordStoresItsArraysWithoutCopyingThem) {
    QuorlinFrameCache cache = cacheOf({1});
    QuorlinMeshData record = makeRecord(4);
    const float* const positions = record.positions.data();
    const int32_t* const indices = record.triangleIndices.data();
    cache.add(std::move(record), 4);
    ASSERT_TRUE(cache.has(4));
    EXPECT_SAME_RECORD(*cache.get(4), makeRecord(4));
    EXPECT_EQ(cache.get(4)->positions.data(), positions);
    EXPECT_EQ(cache.get(4)->triangleIndices.data(), indices);
    EXPECT_EQ(cache.getFrameIndex(), std::vector<int32_t>({-1, 0, -1, -1, 1, -1}));

    // Frames the index cannot hold are refused by this add as well.
    const QuorlinFrameCache before = cache;
    for (int32_t frame : {-1, kMinFrame, QuorlinFrameCache::kMaxIndexEntries - 1, kMaxFrame}) {
        SCOPED_TRACE(frame);
        cache.add(makeRecord(2), frame);
        expectSameCache(cache, before);
    }
}

TEST(QuorlinFrameCache, SelfAssignmentKeepsTheCache) {
    QuorlinFrameCache cache = cacheOf({2, 6});
    QuorlinFrameCache& alias = cache;
    cache = alias;
    expectSameCache(cache, cacheOf({2, 6}));
}

TEST(QuorlinFrameCache, ResetEmptiesTheCache) {
    QuorlinFrameCache cache = cacheOf({0, 4, 9});
    cache.reset();
    EXPECT_EQ(cache.getLimit(), 10);
    EXPECT_TRUE(cache.getDataSets().empty());
    EXPECT_TRUE(cache.getFrameIndex().empty());
    for (int32_t f : {0, 4, 9}) EXPECT_FALSE(cache.has(f));
}

TEST(QuorlinFrameCache, TheLargestFrameNumberIsHandledWithoutOverflow) {
    QuorlinFrameCache cache = cacheOf({1});
    EXPECT_FALSE(cache.has(kMaxFrame));
    // The index would need gigabytes (or more entries than a vector can hold): not cached.
    const QuorlinFrameCache before = cache;
    // For the maximum, frame + 2 does not fit in 32 bits; for 2100000000 it does, so that frame
    // has to be turned away for its size alone.
    for (int32_t frame : {kMaxFrame, 2100000000}) {
        SCOPED_TRACE(frame);
        cache.add(zeb_cacheDataSet(makeRecord(2), frame));
        cache.setIndex(frame, 0);
        expectSameCache(cache, before);
        EXPECT_FALSE(cache.has(frame));
    }
}

TEST(QuorlinFrameCache, FramesBeyondTheIndexLimitAreNotCached) {
    // A frame needs frame + 2 index entries, so this is the largest frame whose index still fits,
    // filling it to exactly kMaxIndexEntries.
    const int32_t lastCached = QuorlinFrameCache::kMaxIndexEntries - 2;
    QuorlinFrameCache cache = cacheOf({1});
    cache.add(zeb_cacheDataSet(makeRecord(2), lastCached));
    EXPECT_TRUE(cache.has(lastCached));
    EXPECT_EQ(cache.getFrameIndex().size(),
              static_cast<size_t>(QuorlinFrameCache::kMaxIndexEntries));
    const QuorlinFrameCache before = cache;
    cache.add(zeb_cacheDataSet(makeRecord(3), lastCached + 1));
    expectSameCache(cache, before);
    EXPECT_FALSE(cache.has(lastCached + 1));
    // canCache tells beforehand which frames add takes.
    for (int32_t frame : {0, 1, lastCached}) EXPECT_TRUE(QuorlinFrameCache::canCache(frame)) << frame;
    for (int32_t frame : {-1, INT32_MIN, lastCached + 1, INT32_MAX})
        EXPECT_FALSE(QuorlinFrameCache::canCache(frame)) << frame;
}
