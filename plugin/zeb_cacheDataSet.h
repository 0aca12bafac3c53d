#pragma once

#include <cstdint>

#include "QuorlinMeshData.h"

// One cached frame: a sequence frame number and its own copy of that frame's mesh record.
// The element type of the frame cache; a plain value, copied whole.
class zeb_cacheDataSet {
  public:
    // Holds a copy of `record` under `frame`. The frame cache only keeps frames of 0 or more.
    zeb_cacheDataSet(QuorlinMeshData record, int32_t frame);
    // An empty record under frame -1, a number the cache never keeps. Exists for containers;
    // the plug-in itself always names the frame.
    zeb_cacheDataSet();
    zeb_cacheDataSet(const zeb_cacheDataSet&) = default;
    zeb_cacheDataSet& operator=(const zeb_cacheDataSet&) = default;
    ~zeb_cacheDataSet() = default;

    int32_t getFrame() const { return frame; }

    // The record itself, not a copy. Never null. Valid only while this data set is neither moved
    // nor destroyed: inside a frame cache, any change to the cache invalidates it, so copy the
    // record out at once.
    QuorlinMeshData* getData() { return &meshData; }
    const QuorlinMeshData* getData() const { return &meshData; }

  private:
    int32_t frame;
    QuorlinMeshData meshData;
};
