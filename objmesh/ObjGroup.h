#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One named group of a parsed OBJ file: a smoothing group or a texture-coordinate group.
// Groups are created and owned by ObjIO (one map per kind); nothing else creates them.
class ObjGroup {
  public:
    // index: the number of groups of the same kind that existed before this one, so
    // "default" is 0 and later groups follow in order of creation.
    ObjGroup(const std::string& name, uint32_t index);

    std::string name;
    uint32_t index;
    // Triangles the counting pass counted while this was the current smoothing group.
    uint32_t countedTriangles;
    // Position index of every corner recorded while the group was current.
    std::vector<int32_t> positionIndices;
    // Normal index (smoothing group) or texture-coordinate index (texture-coordinate group)
    // of every recorded corner that has one; shorter than positionIndices when some lack it.
    std::vector<int32_t> attributeIndices;
    // triangleId of every triangle completed while the group was current.
    std::vector<int32_t> triangleIds;
};
