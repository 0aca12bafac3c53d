// File bytes -> ObjIO::load, then every query, checking what the queries promise after a
// successful load and that a second load of the same file gives the same results.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AttributeNames.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ObjIO.h"
#include "TriInfo.h"

namespace {

// Holds what one pass of queries returned, so that the results of two loads on one ObjIO can be
// compared. The entry point fills it through query(), which checks each answer as it collects it.
// The name lists hold pointers, not copies of the text, and after the second load only the length
// of the first list is read.
struct Snapshot {
    std::vector<const char*> attributeNames;
    uint32_t triangleCount = 0;
    std::vector<int32_t> positionIndices;
    std::vector<TriInfo> triangles;
    std::vector<const char*> names;
    std::vector<std::vector<float>> values;
    std::vector<uint64_t> strides;
    std::vector<uint64_t> counts;
};

// Compares characters, not addresses, so a name from ObjIO matches a constant stored elsewhere.
// Neither pointer may be null.
bool sameText(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

bool sameFloats(const std::vector<float>& a, const std::vector<float>& b) {
    // Bitwise, so that NaNs read from the file compare equal to themselves.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// Compares raw bytes, so a member added to TriInfo is covered without a change here. This works
// only while equal triangles have equal bytes: padding or a pointer member would call for a
// comparison member by member.
bool sameTriangles(const std::vector<TriInfo>& a, const std::vector<TriInfo>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TriInfo)) == 0);
}

// Walks kind, then group, then triangle id, and gathers the ids of all groups of one kind before
// looking for repeats. Kinds are judged separately, since the same triangle may appear once under
// each. The calls at the end ask for a kind and a group that do not exist.
void checkGroups(const ObjIO& io, uint32_t triangleCount) {
    std::vector<const char*> kinds;
    io.getGroupKinds(kinds);
    for (const char* kind : kinds) {
        std::vector<const char*> groupNames;
        FUZZ_CHECK(io.getGroupNames(kind, groupNames));
        std::vector<int32_t> allIds;
        for (const char* name : groupNames) {
            std::vector<int32_t> positions, attributes, ids;
            bool present = false;
            FUZZ_CHECK(io.getGroup(kind, name, positions, present, attributes, ids));
            FUZZ_CHECK(!present || attributes.size() <= positions.size());
            for (int32_t id : ids) {
                // Besides checking the answer, this range test is what keeps the later indexing of
                // seen within bounds.
                FUZZ_CHECK(id >= 0 && static_cast<uint32_t>(id) < triangleCount);
                allIds.push_back(id);
            }
        }
        // Every triangle is completed in exactly one group of each kind.
        std::vector<bool> seen(triangleCount, false);
        for (int32_t id : allIds) {
            // If two groups of one kind both list triangle 2, the second one finds seen[2] already
            // set and fails here.
            FUZZ_CHECK(!seen[id]);
            seen[id] = true;
        }
    }
    std::vector<const char*> names;
    // The 7 and the true are markers: a refused call that cleared or filled its outputs would
    // change them, which the last check of this function would notice.
    std::vector<int32_t> positions, attributes{7}, ids;
    bool present = true;
    FUZZ_CHECK(!io.getGroupNames("NO_SUCH_KIND", names) && names.empty());
    FUZZ_CHECK(!io.getGroup("NO_SUCH_KIND", "default", positions, present, attributes, ids));
    // A group name is one word, so this names none.
    FUZZ_CHECK(!io.getGroup(SMOOTHING_GROUP, "no such group", positions, present, attributes, ids));
    FUZZ_CHECK(present && positions.empty() && attributes.size() == 1 && ids.empty());
}

// Needs a successful load before it. The triangle count is read early because the sizes of the
// index and triangle lists, and later the group ids, are checked against it.
Snapshot query(const ObjIO& io) {
    Snapshot s;
    FUZZ_CHECK(io.getAttributeNames(s.attributeNames));
    FUZZ_CHECK(io.hasAttributes(s.attributeNames));
    s.triangleCount = io.getTriangleCount();
    io.getPositionIndices(s.positionIndices);
    FUZZ_CHECK(io.getTriangles(s.triangles));
    // The 3ull makes the product 64 bits wide; in 32 bits it would wrap for counts above
    // 1431655765.
    FUZZ_CHECK(s.positionIndices.size() == 3ull * s.triangleCount);
    FUZZ_CHECK(s.triangles.size() == s.triangleCount);

    const bool hasAttributes = io.getAttributes(s.names, s.values, s.strides, s.counts);
    FUZZ_CHECK(s.names.size() == s.values.size() && s.values.size() == s.strides.size() &&
               s.strides.size() == s.counts.size());
    FUZZ_CHECK(hasAttributes == !s.names.empty());
    uint64_t positionCount = 0;
    for (size_t i = 0; i < s.names.size(); ++i) {
        const bool isTexCoord = sameText(s.names[i], TEX_COORD0);
        FUZZ_CHECK(sameText(s.names[i], VERTEX_POSITION) || sameText(s.names[i], VERTEX_NORMAL) ||
                   isTexCoord);
        // Strides are in bytes: 12 is three floats, 8 is two, which only texture coordinates may
        // have. Four entries of stride 12 must therefore come with 4 * 12 / 4 = 12 floats.
        FUZZ_CHECK(s.strides[i] == 12 || (isTexCoord && s.strides[i] == 8));
        FUZZ_CHECK(s.values[i].size() == s.counts[i] * s.strides[i] / 4);
        std::vector<float> single;
        FUZZ_CHECK(io.getAttribute(s.names[i], single) && sameFloats(single, s.values[i]));
        if (sameText(s.names[i], VERTEX_POSITION)) positionCount = s.counts[i];
    }
    // Without attributes there is no names[0] to read, and positionCount would still be 0, so that
    // every index would fail.
    if (hasAttributes) {
        FUZZ_CHECK(sameText(s.names[0], VERTEX_POSITION));
        for (size_t t = 0; t < s.triangles.size(); ++t) {
            const TriInfo& tri = s.triangles[t];
            FUZZ_CHECK(tri.triangleId == static_cast<int32_t>(t));
            FUZZ_CHECK(tri.positionGroup == 0);
            for (int c = 0; c < 3; ++c) {
                // Both views of the triangles must agree on order: the corners of triangle 2 are
                // entries 6, 7 and 8 of the flat list.
                FUZZ_CHECK(tri.positionIndex[c] == s.positionIndices[3 * t + c]);
                // A successful load references only positions that the file defines.
                FUZZ_CHECK(tri.positionIndex[c] >= 0 &&
                           static_cast<uint64_t>(tri.positionIndex[c]) < positionCount);
            }
        }
    }
    // The single element shows that a refused name neither empties nor extends the caller's
    // vector.
    std::vector<float> untouched{1.0f};
    FUZZ_CHECK(!io.getAttribute(TRIANGLE_INDICES, untouched) && untouched.size() == 1);
    FUZZ_CHECK(!io.getAttribute("NO_SUCH_ATTRIBUTE", untouched) && untouched.size() == 1);

    const std::vector<const char*>* extensions = io.getExtensions();
    FUZZ_CHECK(extensions && extensions->size() == 2);
    checkGroups(io, s.triangleCount);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& file = FuzzInput::path();
    if (!FuzzInput::write(file, data, size)) return 0;

    ObjIO io;
    if (!io.load(file.c_str())) {
        // Every refusal says why; a broken statement names its line.
        FUZZ_CHECK(!io.getMessage().empty());
        std::vector<const char*> names;
        FUZZ_CHECK(!io.getAttributeNames(names) && names.empty());
        // The queries still answer, whatever the failed load left.
        std::vector<int32_t> indices;
        // These results are not checked, because a failed load promises nothing about them; the
        // calls only have to return.
        io.getPositionIndices(indices);
        std::vector<TriInfo> triangles;
        io.getTriangles(triangles);
        std::vector<const char*> kinds;
        io.getGroupKinds(kinds);
        return 0;
    }
    FUZZ_CHECK(io.getMessage().empty());
    const Snapshot first = query(io);

    // Every load starts from nothing: the same file again gives the same results.
    FUZZ_CHECK(io.load(file.c_str()));
    const Snapshot second = query(io);
    FUZZ_CHECK(first.attributeNames.size() == second.attributeNames.size());
    FUZZ_CHECK(first.triangleCount == second.triangleCount);
    FUZZ_CHECK(first.positionIndices == second.positionIndices);
    FUZZ_CHECK(sameTriangles(first.triangles, second.triangles));
    FUZZ_CHECK(first.counts == second.counts && first.strides == second.strides);
    // Equal counts, together with the size checks in query(), mean both value lists have the same
    // length, so indexing the second by the first is in range.
    for (size_t i = 0; i < first.values.size(); ++i)
        FUZZ_CHECK(sameFloats(first.values[i], second.values[i]));
    return 0;
}
