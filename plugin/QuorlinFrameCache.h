#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "QuorlinMeshData.h"
#include "zeb_cacheDataSet.h"

// The meshes of the frames already read, kept in the order they were added and found through a
// dense index from frame number to position. A plain value: copies are deep and independent.
//
// Only frames of 0 or more are kept; a negative frame is never cached and never found. The index
// grows to the largest frame added plus 2 entries, however few frames are cached, and nothing is
// ever evicted: the cache grows until it is reset.
class QuorlinFrameCache {
  public:
    // The index never grows beyond this many entries (16 MiB): frames from kMaxIndexEntries - 1 up
    // are not cached, and the node reads them from their files every time.
    static constexpr int32_t kMaxIndexEntries = 1 << 22;

    // Whether a frame can be cached at all: 0 or more, and within what the index can hold
    // (below kMaxIndexEntries - 1, and within what a vector can address). add changes nothing
    // for any other frame.
    static bool canCache(int32_t frame);

    QuorlinFrameCache();
    QuorlinFrameCache(const QuorlinFrameCache&) = default;
    // Assigns the frames, the index and the limit, in that order.
    QuorlinFrameCache& operator=(const QuorlinFrameCache&) = default;
    ~QuorlinFrameCache();

    // Empties the cache; the limit goes back to 10.
    void reset();

    // Appends the data set and points the index of its frame at it. A frame already cached is not
    // looked for: the new data set shadows the old one, which stays stored without an index entry.
    // A frame the index cannot hold (negative, or too large for kMaxIndexEntries or for what a
    // vector can address) changes nothing.
    void add(zeb_cacheDataSet dataSet);

    // Makes `position` the index entry of `frame`, growing the index with -1 entries to at least
    // frame + 2 entries. A position of -1 marks the frame absent. A negative frame, or one the
    // index cannot hold (see add), changes nothing.
    void setIndex(int32_t frame, int32_t position);

    // True when the frame has an index entry that names a stored data set.
    bool has(int32_t frame) const;

    // The cached record of the frame, or null when has(frame) is false. The pointer aims into the
    // cache and is valid only until the cache next changes: copy the record out at once.
    QuorlinMeshData* get(int32_t frame);
    const QuorlinMeshData* get(int32_t frame) const;

    // Points the index entry of every stored frame at its position, in storage order. Entries of
    // frames that are no longer stored are left as they are.
    void rebuildIndex();

    // erase(frame) when the frame is cached; otherwise nothing.
    void remove(int32_t frame);

    // Drops every data set of the frame; the others keep their order and their index entries
    // follow them to their new positions. The frame's entry becomes -1.
    void erase(int32_t frame);

    // Read access for callers that inspect the cache as a whole.
    const std::vector<zeb_cacheDataSet>& getDataSets() const { return dataSets; }
    const std::vector<int32_t>& getFrameIndex() const { return frameIndex; }
    // Kept and copied with the cache, but nothing trims the cache to it.
    int32_t getLimit() const { return limit; }

  private:
    // The stored position of the frame, or -1 when the frame is not cached.
    int32_t lookup(int32_t frame) const;

    std::vector<zeb_cacheDataSet> dataSets;
    std::vector<int32_t> frameIndex;  // frame -> position in dataSets, -1 when absent
    int32_t limit;
};
