#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "QuorlinMeshData.h"
#include "zeb_cacheDataSet.h"

// The meshes of the frames already read, kept in the order they were added and found through a
// dense index from frame number to position. A plain value: a copy is independent of its source
// (adding or erasing frames in one leaves the other as it was), yet cheap. A stored frame never
// changes once added, so copies share it instead of copying its arrays: copying a cache of n
// frames copies n handles and the index, not n meshes, and a frame's arrays exist once however
// many caches hold it.
//
// Only frames of 0 or more are kept; a negative frame is never cached and never found. The index
// grows to the largest frame added plus 2 entries, however few frames are cached, and nothing is
// ever evicted: the cache grows until it is reset.
class QuorlinFrameCache {
    using Handles = std::vector<std::shared_ptr<const zeb_cacheDataSet>>;

  public:
    // Read-only view of the stored data sets, in storage order. Valid until the cache changes.
    class DataSets {
      public:
        class const_iterator {
          public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = zeb_cacheDataSet;
            using difference_type = std::ptrdiff_t;
            using pointer = const zeb_cacheDataSet*;
            using reference = const zeb_cacheDataSet&;

            explicit const_iterator(Handles::const_iterator at) : at(at) {}
            reference operator*() const { return **at; }
            pointer operator->() const { return at->get(); }
            const_iterator& operator++() {
                ++at;
                return *this;
            }
            const_iterator operator++(int) {
                const const_iterator was = *this;
                ++at;
                return was;
            }
            bool operator==(const const_iterator& other) const { return at == other.at; }
            bool operator!=(const const_iterator& other) const { return at != other.at; }

          private:
            Handles::const_iterator at;
        };

        explicit DataSets(const Handles& sets) : sets(&sets) {}
        size_t size() const { return sets->size(); }
        bool empty() const { return sets->empty(); }
        // The data set at `position`, which must be below size().
        const zeb_cacheDataSet& operator[](size_t position) const { return *(*sets)[position]; }
        const_iterator begin() const { return const_iterator(sets->begin()); }
        const_iterator end() const { return const_iterator(sets->end()); }

      private:
        const Handles* sets;
    };

    // The index never grows beyond this many entries (16 MiB): frames from kMaxIndexEntries - 1 up
    // are not cached, and the node reads them from their files every time.
    static constexpr int32_t kMaxIndexEntries = 1 << 22;

    // Whether a frame can be cached at all: 0 or more, and within what the index can hold
    // (below kMaxIndexEntries - 1, and within what a vector can address). add changes nothing
    // for any other frame.
    static bool canCache(int32_t frame);

    QuorlinFrameCache();
    // Shares the source's frames; copies its index and limit.
    QuorlinFrameCache(const QuorlinFrameCache&) = default;
    QuorlinFrameCache(QuorlinFrameCache&&) noexcept = default;
    // Assigns the frames (shared, as in a copy), the index and the limit, in that order.
    QuorlinFrameCache& operator=(const QuorlinFrameCache&) = default;
    QuorlinFrameCache& operator=(QuorlinFrameCache&&) noexcept = default;
    ~QuorlinFrameCache();

    // Empties the cache; the limit goes back to 10.
    void reset();

    // Stores the data set, from now on unchangeable, and points the index of its frame at it. A
    // frame already cached is not looked for: the new data set shadows the old one, which stays
    // stored without an index entry. A frame the index cannot hold (negative, or too large for
    // kMaxIndexEntries or for what a vector can address) changes nothing.
    void add(zeb_cacheDataSet dataSet);
    // The same for a record and its frame: the record's arrays are stored as they are, without
    // a copy being made.
    void add(QuorlinMeshData record, int32_t frame);

    // Makes `position` the index entry of `frame`, growing the index with -1 entries to at least
    // frame + 2 entries. A position of -1 marks the frame absent. A negative frame, or one the
    // index cannot hold (see add), changes nothing.
    void setIndex(int32_t frame, int32_t position);

    // True when the frame has an index entry that names a stored data set.
    bool has(int32_t frame) const;

    // The cached record of the frame, or null when has(frame) is false. Read-only: other caches
    // may share the record. The pointer is valid only until the cache next changes: copy the
    // record out at once.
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
    DataSets getDataSets() const { return DataSets(dataSets); }
    const std::vector<int32_t>& getFrameIndex() const { return frameIndex; }
    // Kept and copied with the cache, but nothing trims the cache to it.
    int32_t getLimit() const { return limit; }

  private:
    // The stored position of the frame, or -1 when the frame is not cached.
    int32_t lookup(int32_t frame) const;
    // What both adds do: the record's arrays move into a new stored data set of the frame.
    void store(int32_t frame, QuorlinMeshData&& record);

    Handles dataSets;                 // never null
    std::vector<int32_t> frameIndex;  // frame -> position in dataSets, -1 when absent
    int32_t limit;
};
