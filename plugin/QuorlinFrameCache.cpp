#include "QuorlinFrameCache.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace {

// Whether the dense index can hold an entry for the frame: frame + 2 entries must fit in a
// vector (which matters on 32-bit builds) and within kMaxIndexEntries, or a frame number in the
// billions would need gigabytes of index, copied again with every cache the node publishes.
bool indexable(int32_t frame, const std::vector<int32_t>& index) {
    if (frame < 0) return false;
    const uint64_t wanted = static_cast<uint64_t>(frame) + 2;
    return wanted <= static_cast<uint64_t>(QuorlinFrameCache::kMaxIndexEntries) &&
           wanted <= static_cast<uint64_t>(index.max_size());
}

}  // namespace

bool QuorlinFrameCache::canCache(int32_t frame) {
    return indexable(frame, std::vector<int32_t>());
}

QuorlinFrameCache::QuorlinFrameCache() {
    reset();
}

QuorlinFrameCache::~QuorlinFrameCache() {
    reset();
}

void QuorlinFrameCache::reset() {
    limit = 10;
    dataSets.clear();
    frameIndex.clear();
}

void QuorlinFrameCache::add(zeb_cacheDataSet dataSet) {
    // The data set is this call's own copy: its arrays can be handed on rather than copied again.
    store(dataSet.getFrame(), std::move(*dataSet.getData()));
}

void QuorlinFrameCache::add(QuorlinMeshData record, int32_t frame) {
    store(frame, std::move(record));
}

void QuorlinFrameCache::store(int32_t frame, QuorlinMeshData&& record) {
    if (!indexable(frame, frameIndex)) return;
    std::shared_ptr<zeb_cacheDataSet> stored =
        std::make_shared<zeb_cacheDataSet>(QuorlinMeshData(), frame);
    *stored->getData() = std::move(record);
    dataSets.push_back(std::move(stored));
    setIndex(frame, static_cast<int32_t>(dataSets.size() - 1));
}

void QuorlinFrameCache::setIndex(int32_t frame, int32_t position) {
    if (!indexable(frame, frameIndex)) return;
    // Computed in 64 bits: frame + 1 overflows a 32-bit int for the largest frame number.
    const uint64_t wanted = static_cast<uint64_t>(frame) + 2;
    if (frameIndex.size() < wanted) frameIndex.resize(static_cast<size_t>(wanted), -1);
    frameIndex[static_cast<size_t>(frame)] = position;
}

int32_t QuorlinFrameCache::lookup(int32_t frame) const {
    // As an unsigned 64-bit value a negative frame is huge, so it is always out of range.
    const uint64_t f = static_cast<uint64_t>(static_cast<int64_t>(frame));
    if (f >= static_cast<uint64_t>(frameIndex.size())) return -1;
    const int32_t position = frameIndex[static_cast<size_t>(f)];
    // setIndex is public and takes any position; never let a stray entry read past the frames.
    if (position < 0 || static_cast<uint64_t>(position) >= static_cast<uint64_t>(dataSets.size()))
        return -1;
    return position;
}

bool QuorlinFrameCache::has(int32_t frame) const {
    return lookup(frame) >= 0;
}

const QuorlinMeshData* QuorlinFrameCache::get(int32_t frame) const {
    const int32_t position = lookup(frame);
    if (position < 0) return nullptr;
    return dataSets[static_cast<size_t>(position)]->getData();
}

void QuorlinFrameCache::rebuildIndex() {
    for (size_t i = 0; i < dataSets.size(); ++i)
        setIndex(dataSets[i]->getFrame(), static_cast<int32_t>(i));
}

void QuorlinFrameCache::remove(int32_t frame) {
    if (has(frame)) erase(frame);
}

void QuorlinFrameCache::erase(int32_t frame) {
    // Moved rather than copied: the old list is only read from here on.
    Handles oldData = std::move(dataSets);
    dataSets.clear();
    for (std::shared_ptr<const zeb_cacheDataSet>& dataSet : oldData) {
        const int32_t stored = dataSet->getFrame();
        if (stored == frame) continue;
        dataSets.push_back(std::move(dataSet));
        setIndex(stored, static_cast<int32_t>(dataSets.size() - 1));
    }
    const uint64_t f = static_cast<uint64_t>(static_cast<int64_t>(frame));
    if (f < static_cast<uint64_t>(frameIndex.size())) frameIndex[static_cast<size_t>(f)] = -1;
}
