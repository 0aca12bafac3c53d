#pragma once

#include <cstdint>

// One triangle of a parsed OBJ file. Indices are zero-based; -1 marks a corner without
// that kind of data. A plain record on purpose: it is copied in bulk between stages and
// every field is written before a record is stored.
struct TriInfo {
    int32_t triangleId;        // position in the parser's triangle list
    int32_t positionGroup;     // always 0
    int32_t positionIndex[3];
    int32_t smoothingGroup;    // index of the smoothing group current when read
    int32_t normalIndex[3];
    int32_t texCoordGroup;     // index of the texture-coordinate group after the third corner
    int32_t texCoordIndex[3];
};
