/*
 * Builds one frame cache entry, filled or empty.
 */
#include "zeb_cacheDataSet.h"

zeb_cacheDataSet::zeb_cacheDataSet(QuorlinMeshData record, int32_t frame) : frame(frame) {
    // Assigns over the already default-constructed member.
    meshData = record;
}

zeb_cacheDataSet::zeb_cacheDataSet() : frame(-1) {}
