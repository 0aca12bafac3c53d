#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One named group of triangles handed to MeshPreprocessor::setGroupInput. The record owns
// copies of its lists. A new record has an empty name, empty lists and no corners.
struct PreprocessorGroup {
    std::string m_name;
    // Number of position indices given, i.e. the size of m_triIndices when stored.
    uint32_t m_numCorners = 0;
    // Position index of each corner, three per triangle. The group-driven processing
    // rewrites entries to output vertex indices.
    std::vector<int32_t> m_triIndices;
    // Normal or texture-coordinate index of each corner, or empty when the group has none.
    std::vector<int32_t> m_dataIndices;
    // Triangle number of each of the group's triangles.
    std::vector<int32_t> m_indexedTriangles;
};
