// Attribute lists (what is copied, what is appended and in which order) and vertex normals.

#include <cstdlib>

#include "MeshCompleter_support.h"

namespace {

// The optional modes come in the order weight, wrap, crease, the reverse of completeMesh, so
// positional arguments must not be copied from one to the other.
bool complete(const AttrList& input, AttrList& output, int32_t weightMode = 4, int32_t wrapMode = 2,
              int32_t creaseMode = 0) {
    MeshCompleter completer;
    const bool ok = completer.completeMesh(input, output, kCreaseAngle, nullptr, creaseMode,
                                           wrapMode, weightMode);
    // Any message fails the test, so this helper suits only calls that are expected to succeed.
    EXPECT_TRUE(completer.messages.empty());
    return ok;
}

std::vector<std::string> nameList(const AttrList& list) {
    std::vector<std::string> out;
    for (const Attr& a : list) out.push_back(a.name);
    return out;
}

TEST(MeshCompleterAttributes, OnlyTangentWantedAppendsNormalTex0AndBinormalInOrder) {
    const AttrList input = {floatAttr("position", {0, 0, 0, 1, 0, 0, 0, 1, 0}),
                            indexAttr({0, 1, 2})};
    AttrList output = names({"position", "indices", "tangent"});
    ASSERT_TRUE(complete(input, output));
    EXPECT_EQ(nameList(output), std::vector<std::string>({"position", "indices", "tangent",
                                                          "normal", "tex0", "binormal"}));
    // The generated coordinates wrap, so copies follow the three input vertices.
    const std::vector<float> normals = values(output, "normal");
    // The normal array must grow together with the positions when wrap copies are added, although
    // the caller did not ask for normals.
    ASSERT_EQ(normals.size(), output[0].floatValues.size());
    for (size_t v = 0; v < normals.size() / 3; ++v) {
        // The edges (1,0,0) and (0,1,0) have the cross product (0,0,1), and each copy keeps that
        // normal.
        EXPECT_TRUE(near3(vertex(normals, v), 0, 0, 1)) << v;
    }
    for (const Attr& a : output) {
        if (a.name != "indices") {
            EXPECT_EQ(a.floatValues.size() % 3, 0u) << a.name;
        }
    }
}

TEST(MeshCompleterAttributes, CallerOrderIsKeptAndNothingIsAppendedWhenAllAreNamed) {
    const AttrList input = {floatAttr("position", {0, 0, 0, 1, 0, 0, 0, 1, 0}),
                            indexAttr({0, 1, 2})};
    AttrList output = names({"binormal", "tex0", "indices", "tangent", "position", "normal"});
    // Wrap mode 1 adds no copies here, so indices and positions can be compared with the input
    // directly; the default mode 2 would split the generated coordinates.
    ASSERT_TRUE(complete(input, output, 4, 1));
    EXPECT_EQ(nameList(output), std::vector<std::string>({"binormal", "tex0", "indices", "tangent",
                                                          "position", "normal"}));
    EXPECT_EQ(output[2].intValues, std::vector<int32_t>({0, 1, 2}));
    EXPECT_EQ(output[4].floatValues, input[0].floatValues);
}

TEST(MeshCompleterAttributes, OnlyNormalWantedAddsNothingElse) {
    const AttrList input = {floatAttr("position", {0, 0, 0, 1, 0, 0, 0, 1, 0}),
                            indexAttr({0, 1, 2})};
    AttrList output = names({"position", "indices", "normal"});
    MeshCompleter completer;
    // The matrix has 0.5 in its last row. Passing one must not cause texture coordinates to be
    // appended when only normals are requested. The complete helper always passes null, hence the
    // direct call.
    const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
    ASSERT_TRUE(completer.completeMesh(input, output, kCreaseAngle, shift, 0, 2, 4));
    EXPECT_EQ(nameList(output), std::vector<std::string>({"position", "indices", "normal"}));
}

TEST(MeshCompleterAttributes, InputNormalsPassThroughUnchangedEvenWhenTangentsAreWanted) {
    // The lengths are 3, about 1.41 and 0, so any normalizing of supplied normals would show.
    const std::vector<float> odd = {0, 0, 3, 1, 1, 0, 0, 0, 0};
    const AttrList input = {floatAttr("position", {0, 0, 0, 1, 0, 0, 0, 1, 0}),
                            indexAttr({0, 1, 2}), floatAttr("normal", odd)};
    AttrList output = readerOutput();
    // Wrap mode 1 avoids seam copies, which would make the normal array longer than the three
    // supplied vectors.
    ASSERT_TRUE(complete(input, output, 4, 1, 1));
    EXPECT_EQ(output[2].floatValues, odd);

    AttrList tangentOnly = names({"position", "indices", "tangent"});
    ASSERT_TRUE(complete(input, tangentOnly));
    EXPECT_EQ(find(tangentOnly, "normal"), nullptr) << "supplied normals need no output entry";
}

TEST(MeshCompleterAttributes, LaterInputOfTheSameNameWins) {
    const AttrList input = {floatAttr("position", {0, 0, 0, 1, 0, 0, 0, 1, 0}),
                            indexAttr({0, 1, 2}),
                            floatAttr("tex0", {0, 0, 1, 0.1f, 0, 1, 0, 0.1f, 1}),
                            floatAttr("tex0", {0.2f, 0.2f, 1, 0.4f, 0.2f, 1, 0.2f, 0.4f, 1})};
    AttrList output = readerOutput();
    ASSERT_TRUE(complete(input, output));
    // Both candidates have the right length and differ in value, so equality identifies the
    // second. Its s values run from 0.2 to 0.4 and do not cross the seam, so no copies lengthen
    // the array.
    EXPECT_EQ(output[3].floatValues, input[3].floatValues);
}

TEST(MeshCompleterAttributes, OtherAttributesFollowPositionsThroughEverySplit) {
    // One triangle straddles the s seam (wrap copy), a second is folded against the first
    // (crease copies).
    const std::vector<float> positions = {0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 1, 1};
    const std::vector<float> tex = {0.9f, 0.4f, 1, 0.9f, 0.0f, 1, 0.05f, 0.45f, 1, 0.9f, 0.0f, 1};
    const std::vector<float> color = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1};
    // The first triangle has s values 0.9, 0.9 and 0.05 and the normal +z. The second has 0.9 at
    // all corners and the normal -x, at a right angle to the first across the shared edge.
    const AttrList input = {floatAttr("position", positions), indexAttr({0, 1, 2, 1, 0, 3}),
                            floatAttr("tex0", tex), floatAttr("color", color)};
    AttrList output = readerOutput();
    output.push_back(Attr("color"));   // supplied by the input
    output.push_back(Attr("weight"));  // not supplied: follows the positions
    ASSERT_TRUE(complete(input, output));

    const std::vector<float> pos = values(output, "position");
    // The reader's list has six entries, so the two added above are at positions 6 and 7.
    const std::vector<float> col = output[6].floatValues;
    const std::vector<float> weight = output[7].floatValues;
    const size_t count = pos.size() / 3;
    ASSERT_GT(count, 4u) << "the mesh must have been split";
    EXPECT_EQ(weight, pos);
    ASSERT_EQ(col.size(), pos.size());
    // The four original vertices keep their places at the front; copies come only after them.
    EXPECT_EQ(std::vector<float>(col.begin(), col.begin() + 12), color);
    // Every copy carries the colour of the original vertex at the same position.
    for (size_t v = 4; v < count; ++v) {
        SCOPED_TRACE(v);
        bool matched = false;
        for (size_t o = 0; o < 4; ++o) {
            const V3 p = vertex(pos, v), q = vertex(positions, o);
            // Exact comparison, since a copy repeats the stored floats. The four original
            // positions all differ, so at most one can match.
            if (p.x == q.x && p.y == q.y && p.z == q.z) {
                EXPECT_TRUE(
                    near3(vertex(col, v), color[3 * o], color[3 * o + 1], color[3 * o + 2], 0));
                matched = true;
            }
        }
        EXPECT_TRUE(matched);
    }
}

TEST(MeshCompleterNormals, FirstCornerSineWeightingAgainstUnitWeighting) {
    // Vertex 0 is the first corner of a 30-degree triangle in the z = 0 plane and of a
    // right-angled triangle in the x = 0 plane; the edge lengths differ to show that area
    // plays no part.
    const float c30 = std::sqrt(3.0f) / 2.0f;
    const AttrList input = {
        floatAttr("position", {0, 0, 0, 2, 0, 0, 3 * c30, 1.5f, 0, 0, 0, -1, 0, 5, 0}),
        indexAttr({0, 1, 2, 0, 3, 4})};
    struct Case {
        int32_t weightMode;
        float x, z;
    };
    // The sines of 30 and 90 degrees weight +z by 0.5 and +x by 1. The sum (1, 0, 0.5) has length
    // sqrt(1.25), about 1.118, which gives x = 0.894 and z = 0.447.
    const float s = 1.0f / std::sqrt(1.25f);
    // Mode 0 must give the same result as mode 4. Mode 5 adds the two unit normals equally, giving
    // about 0.707 for both x and z.
    const Case cases[] = {
        {4, s, 0.5f * s}, {0, s, 0.5f * s}, {5, std::sqrt(0.5f), std::sqrt(0.5f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weightMode);
        AttrList output = names({"position", "indices", "normal"});
        ASSERT_TRUE(complete(input, output, c.weightMode));
        const std::vector<float> n = output[2].floatValues;
        EXPECT_TRUE(near3(vertex(n, 0), c.x, 0, c.z));
        // Vertices 1 and 3 each belong to a single triangle, so weighting cannot change their
        // direction.
        EXPECT_TRUE(near3(vertex(n, 1), 0, 0, 1));
        EXPECT_TRUE(near3(vertex(n, 3), 1, 0, 0));
    }
}

TEST(MeshCompleterNormals, OtherCornersAnglesPlayNoPart) {
    // Vertex 2 is a later corner of both triangles. Triangle 0 has 30 degrees at its first
    // corner (normal +z), triangle 1 has 45 degrees at its first corner (normal +x); the
    // angles at vertex 2 itself are neither.
    const float c30 = std::sqrt(3.0f) / 2.0f;
    const AttrList input = {
        floatAttr("position", {0, 0, 0, c30, 0.5f, 0, 1, 0, 0, 1, 0, -1, 1, 1, 0}),
        indexAttr({0, 2, 1, 3, 4, 2})};
    AttrList output = names({"position", "indices", "normal"});
    ASSERT_TRUE(complete(input, output, 4));
    // The sine of 45 degrees, about 0.707, weights +x, and 0.5 weights +z. The length is sqrt(0.25
    // + 0.5) = 0.866, so the normal is about (0.816, 0, 0.577). Using the angles at vertex 2,
    // about 75 and 90 degrees, would give nearly equal parts instead.
    const float w1 = std::sqrt(0.5f);
    const float len = std::sqrt(0.25f + w1 * w1);
    EXPECT_TRUE(near3(vertex(output[2].floatValues, 2), w1 / len, 0, 0.5f / len));
}

TEST(MeshCompleterNormals, FlatFanGivesThePlaneNormalWithEitherWeighting) {
    // Six triangles around vertex 0, the centre at varying corner positions.
    std::vector<float> positions = {0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        // Steps of 60 degrees, with every second point turned on by 0.3 radians, so the angles at
        // the centre alternate between about 1.35 and 0.75. The radii grow from 1 to 6. Weights
        // therefore differ between triangles, but all stay below a half turn and keep the same
        // winding.
        const float a = static_cast<float>(i) * 1.0471976f + 0.3f * static_cast<float>(i % 2);
        positions.push_back((1.0f + static_cast<float>(i)) * std::cos(a));
        positions.push_back((1.0f + static_cast<float>(i)) * std::sin(a));
        positions.push_back(0);
    }
    // The centre is first, second and last corner in turn, but each triangle still runs
    // counter-clockwise, so every contribution points along +z.
    const AttrList input = {floatAttr("position", positions),
                            indexAttr({0, 1, 2, 3, 0, 2, 3, 4, 0, 0, 4, 5, 6, 0, 5, 1, 0, 6})};
    for (int32_t mode : {4, 5}) {
        SCOPED_TRACE(mode);
        AttrList output = names({"position", "indices", "normal"});
        ASSERT_TRUE(complete(input, output, mode));
        EXPECT_TRUE(near3(vertex(output[2].floatValues, 0), 0, 0, 1));
    }
}

TEST(MeshCompleterNormals, UnusedCancellingAndDegenerateContributionsGiveZero) {
    // Vertex 3: used by no triangle. Vertices 0-2: two triangles of opposite winding cancel.
    // Vertices 4-6: only in a triangle whose first two corners coincide.
    const AttrList input = {
        floatAttr("position", {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5, 2, 2, 0, 2, 2, 0, 3, 2, 0}),
        indexAttr({0, 1, 2, 0, 2, 1, 4, 5, 6})};
    for (int32_t mode : {4, 5}) {
        SCOPED_TRACE(mode);
        AttrList output = names({"position", "indices", "normal"});
        ASSERT_TRUE(complete(input, output, mode));
        const std::vector<float> n = output[2].floatValues;
        // Seven vertices and no copies: zero normals must not be taken for a crease that needs
        // splitting.
        ASSERT_EQ(n.size(), 21u);
        // The tolerance is 0, so the result must be exactly zero. A zero sum has to be left alone,
        // because dividing it by its length would give values that are not numbers.
        for (size_t v : {0, 1, 2, 3, 4, 5, 6}) EXPECT_TRUE(near3(vertex(n, v), 0, 0, 0, 0)) << v;
    }
}

TEST(MeshCompleterNormals, DegenerateTriangleAddsNothingToAGoodNeighbour) {
    // Triangle 1's first two corners are different vertices at the same position.
    const AttrList input = {floatAttr("position", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}),
                            indexAttr({0, 1, 2, 3, 0, 2})};
    AttrList output = names({"position", "indices", "normal"});
    ASSERT_TRUE(complete(input, output, 4));
    const std::vector<float> n = output[2].floatValues;
    // The good triangle alone decides this normal; a contribution from the zero-length edge could
    // have spoiled the sum.
    EXPECT_TRUE(near3(vertex(n, 2), 0, 0, 1));
    EXPECT_TRUE(near3(vertex(n, 3), 0, 0, 0, 0));
}

// Invariants over many random meshes with the reader's parameters: every normal, tangent
// and binormal is unit length or zero, all per-vertex arrays line up, every index is in
// range, and every split vertex repeats the position of an input vertex.
TEST(MeshCompleterInvariants, RandomMeshesKeepArraysAlignedAndFramesUnitOrZero) {
    // A fixed seed repeats the same meshes on a given C library, so a trial number in a failure
    // report can be run again.
    std::srand(12345);
    auto rnd = [] { return static_cast<float>(std::rand() % 2001 - 1000) / 1000.0f; };
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        const int vertexCount = 3 + std::rand() % 12;
        const int triangleCount = 1 + std::rand() % 20;
        std::vector<float> pos, tex;
        for (int v = 0; v < vertexCount; ++v) {
            // One coordinate in four is forced to 0, which makes flat and degenerate triangles far
            // more likely than random values alone would.
            for (int k = 0; k < 3; ++k) pos.push_back(std::rand() % 4 == 0 ? 0.0f : rnd());
            // Values run from -0.5 to 1.5, so coordinates outside the unit range are covered too.
            tex.push_back(0.5f + rnd());
            tex.push_back(0.5f + rnd());
            tex.push_back(1);
        }
        std::vector<int32_t> idx;
        // Corners are drawn independently, so a triangle may name the same vertex twice and some
        // vertices may stay unused.
        for (int i = 0; i < 3 * triangleCount; ++i) idx.push_back(std::rand() % vertexCount);
        AttrList input = {floatAttr("position", pos), indexAttr(idx)};
        if (trial % 2) input.push_back(floatAttr("tex0", tex));
        AttrList output = readerOutput();
        MeshCompleter completer;
        // The crease flag converts to 0 or 1. The divisors 2, 3, 5 and 7 share no factor, so the
        // settings mix: trial 105 supplies tex0 and uses crease mode 1, wrap mode 1 and weighting
        // mode 5 at once.
        ASSERT_TRUE(completer.completeMesh(input, output, kCreaseAngle, nullptr, trial % 3 == 0,
                                           trial % 5 == 0 ? 1 : 2, trial % 7 == 0 ? 5 : 4));
        ASSERT_EQ(output.size(), 6u);
        const size_t count = output[0].floatValues.size() / 3;
        ASSERT_GE(count, static_cast<size_t>(vertexCount));
        // Splitting redirects corners to new vertices; it does not add or drop triangles.
        ASSERT_EQ(output[1].intValues.size(), idx.size());
        for (int32_t i : output[1].intValues) {
            ASSERT_GE(i, 0);
            ASSERT_LT(static_cast<size_t>(i), count);
        }
        // Entry 1 is left out because it holds the indices, whose values are integers.
        for (size_t k : {0, 2, 3, 4, 5}) ASSERT_EQ(output[k].floatValues.size(), 3 * count);
        for (size_t k : {2, 4, 5}) {
            for (size_t v = 0; v < count; ++v) {
                const float len = length(vertex(output[k].floatValues, v));
                // Only an exact zero or a length within 1e-5 of 1 passes; a length that is not a
                // number fails both comparisons.
                EXPECT_TRUE(len == 0.0f || std::fabs(len - 1.0f) < 1e-5f)
                    << output[k].name << " " << v << " length " << len;
            }
        }
        // Copies are expected only behind the input vertices, so checking starts at the input
        // count.
        for (size_t v = static_cast<size_t>(vertexCount); v < count; ++v) {
            const V3 p = vertex(output[0].floatValues, v);
            bool found = false;
            for (int o = 0; o < vertexCount && !found; ++o) {
                const V3 q = vertex(pos, static_cast<size_t>(o));
                // Exact equality again: a split may change the frame or the texture coordinates of
                // a vertex, but not its position by even a rounding step.
                found = p.x == q.x && p.y == q.y && p.z == q.z;
            }
            EXPECT_TRUE(found) << "split vertex " << v;
        }
    }
}

}  // namespace
