#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PreprocessorGroup.h"
#include "TriInfo.h"
#include "TriInt.h"

// Turns the separately indexed arrays of a parsed OBJ file (positions, normals and texture
// coordinates, each with its own indices per corner) into one vertex list with one index
// list. A position becomes several vertices where corners use it with different
// texture-coordinate indices, and where triangles of different groups use it.
//
// Use: construct, setInput for each array, setTriInfos, then ask for outputs. The first of
// getTriangleCount, getAttribute or getCount runs the processing, once for the object's
// life; later inputs do not change the outputs. getIndices never starts it.
//
// Ownership: input arrays are borrowed, not copied. Each must stay alive and unchanged
// from its setInput call until the processing has run, and must hold at least
// count × (components, or 3 for positions and normals) elements. Triangle records are
// copied. Outputs are handed out as copies. Group records are owned by the object.
//
// Names are compared by text, so any copy of the attribute-name constants will do; a null
// name matches nothing. Nothing is printed and nothing is thrown on bad input.
class MeshPreprocessor {
  public:
    // A normal (x, y, z) or a texture coordinate (s, t, r).
    struct TriFloat {
        float v[3];
    };

    MeshPreprocessor();
    ~MeshPreprocessor();
    MeshPreprocessor(const MeshPreprocessor&) = delete;
    MeshPreprocessor& operator=(const MeshPreprocessor&) = delete;

    // Stores one borrowed input under its name, replacing an earlier one of the same name:
    //   VERTEX_POSITION  - floats, three per position (components ignored)
    //   VERTEX_NORMAL    - floats, three per normal (components ignored)
    //   TEX_COORD0       - floats, `components` per texture coordinate
    //   TRIANGLE_INDICES - stored only; the processing takes its indices from the records
    // Returns false and stores nothing for any other name, or when data is null while
    // count is not 0 (a null array with a count of 0 is an empty input).
    // Texture coordinates of 0 components carry no value: every vertex that would take one
    // lacks it, so the texture-coordinate output is withheld. Above 3 components, the first
    // three of each element are used.
    bool setInput(const char* name, const void* data, const uint64_t& components,
                  const uint64_t& count);

    // The triangle records to re-index; the object keeps its own copy.
    void setTriInfos(const std::vector<TriInfo>& triInfos);

    // Processes once; the number of output triangles.
    uint64_t getTriangleCount();

    // `out` becomes a copy of the output index list (three output vertex indices per
    // triangle). Does not process, so before the first processing request it is empty.
    void getIndices(std::vector<int32_t>& out) const;

    // Processes once, then copies one per-vertex output into `out`:
    //   VERTEX_POSITION - three floats per output vertex; true
    //   VERTEX_NORMAL   - three floats per output vertex; true. When some vertex could not
    //                     get a normal from its creating corner, `out` is left as it was.
    //   TEX_COORD0      - three floats (s, t, r) per output vertex; true. A vertex whose
    //                     creating corner has no usable texture coordinate gets (0, 0, 0);
    //                     `out` is left as it was only when no vertex got one.
    // Any other name, TRIANGLE_INDICES included: false, `out` unchanged.
    bool getAttribute(const char* name, std::vector<float>& out);

    // Processes once; the output vertex count for VERTEX_POSITION, VERTEX_NORMAL and
    // TEX_COORD0 (also when that output is withheld), the triangle count for
    // TRIANGLE_INDICES, 0 for any other name.
    uint64_t getCount(const char* name);

    // --- Group-driven path: an alternative processing over named smoothing groups. ---

    // Stores a copy of one group under `name` in the groups of `kind` (SMOOTHING_GROUP or
    // TEXCOORD_GROUP), replacing a group of that name. `triIndices` holds a position index
    // per corner, `dataIndices` a normal or texture-coordinate index per corner (or is
    // empty), `indexedTriangles` a triangle number per triangle. Stores nothing for another
    // or null kind, a null name, when no positions are set, when `triIndices` is empty, or
    // when `dataIndices` is neither empty nor of the size of `triIndices`.
    void setGroupInput(const char* kind, const char* name, const std::vector<int32_t>& triIndices,
                       const std::vector<int32_t>& dataIndices,
                       const std::vector<int32_t>& indexedTriangles);

    // Re-indexes from the stored smoothing groups instead of the records: each position
    // stays with the first group (by name) that uses it, every other group using it gets
    // one vertex of its own, and the groups' triangles become the output index list.
    // Rewrites the stored groups' position indices to output vertices. A group whose
    // triangle numbers do not match its corners (three per triangle) or that names a
    // position outside the input is refused: it adds no vertex and no triangle. A corner
    // without a usable normal index leaves its vertex without a normal (0, 0, 0). Leaves
    // texture coordinates, the records, the validity flags and the process-once state alone.
    void processSmoothingGroups();

    // Sets `key` to the record's group key, adds it to the set of `vertex` in
    // `vertexGroups` and appends `record` to the list of (vertex, key) in
    // `vertexGroupTriangles`, creating missing entries. A null record changes nothing.
    static void updateGroupMaps(
        int32_t vertex, const TriInfo* record,
        std::map<int32_t, std::set<TriInt, TriIntCompare>>& vertexGroups,
        std::map<int32_t, std::map<TriInt, std::vector<const TriInfo*>, TriIntCompare>>&
            vertexGroupTriangles,
        TriInt& key);

    // Notes in `replacements` that the first corner of `record` at position `oldIndex`
    // becomes `newIndex`: a new entry starts from the record's three position indices; an
    // existing entry is updated in that place. The record is not changed. A null record, or
    // one with no corner at `oldIndex`, changes nothing.
    static void replaceTriangleCorner(int32_t oldIndex, int32_t newIndex, const TriInfo* record,
                                      std::map<const TriInfo*, TriInt>& replacements);

  private:
    friend struct MeshPreprocessorInspector;  // lets the tests see the group-driven results

    void processOnce();
    void process();
    void splitTexCoordSeams();
    static void getGroupKey(const TriInfo& record, TriInt& key);
    void recordNormal(int corner, int32_t vertex, const TriInfo& record);
    void recordTexCoord(int corner, int32_t vertex, const TriInfo& record);
    bool hasUsablePositions(const TriInfo& record) const;

    bool m_processed;
    uint64_t m_numPositions;
    const float* m_positions;
    uint64_t m_numNormals;
    const float* m_normals;
    uint64_t m_numTexCoords;
    const float* m_texCoords;
    uint64_t m_texCoordComponents;
    uint64_t m_numIndices;
    const int32_t* m_indices;
    std::vector<TriInfo> m_triInfos;
    uint64_t m_numOutVertices;
    std::vector<float> m_outPositions;
    std::vector<float> m_outNormals;
    std::vector<int32_t> m_outIndices;
    std::vector<float> m_outTexCoords;
    bool m_normalsValid;
    bool m_texCoordsValid;
    std::map<int32_t, TriFloat> m_vertexNormals;
    std::map<int32_t, TriFloat> m_vertexTexCoords;
    std::map<std::string, std::unique_ptr<PreprocessorGroup>> m_smoothingGroups;
    std::map<std::string, std::unique_ptr<PreprocessorGroup>> m_texCoordGroups;
};
