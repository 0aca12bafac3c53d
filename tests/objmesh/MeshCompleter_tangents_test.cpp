// Tangent frames, crease splits and the merge of the sums of wrap-seam copies.

#include <cstring>
#include <string>

#include "MeshCompleter_support.h"

namespace {

struct Mesh {
    std::vector<float> positions;
    std::vector<float> tex;  // s, t per vertex; r is set to 1
    std::vector<int32_t> indices;
};

AttrList inputOf(const Mesh& m) {
    std::vector<float> tex;
    for (size_t v = 0; v < m.tex.size() / 2; ++v) {
        tex.insert(tex.end(), {m.tex[2 * v], m.tex[2 * v + 1], 1});
    }
    return {floatAttr("position", m.positions), indexAttr(m.indices), floatAttr("tex0", tex)};
}

AttrList completeReaderStyle(const Mesh& m, int32_t creaseMode = 0, int32_t wrapMode = 2) {
    AttrList output = readerOutput();
    MeshCompleter completer;
    EXPECT_TRUE(completer.completeMesh(inputOf(m), output, kCreaseAngle, nullptr, creaseMode,
                                       wrapMode, 4));
    return output;
}

size_t vertexCount(const AttrList& out) {
    return out[0].floatValues.size() / 3;
}

// Flat triangle A in z = 0 with s = 0.4 y and t = 0.4 (x + 1); the shared edge is 0-1.
const std::vector<float> kFlatPositions = {0, 0, 0, 0, 1, 0, -1, 0, 0};
const std::vector<float> kFlatTex = {0, 0.4f, 0.4f, 0.4f, 0, 0};

Mesh foldedQuad() {
    // Triangle B rises in the x = 0 plane: s still along y, t continues up z.
    Mesh m{kFlatPositions, kFlatTex, {2, 0, 1, 1, 0, 3}};
    m.positions.insert(m.positions.end(), {0, 1, 1});
    m.tex.insert(m.tex.end(), {0.4f, 0.8f});
    return m;
}

TEST(MeshCompleterCreases, CoplanarLinearMappingDoesNotSplit) {
    const Mesh quad{{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                    {0, 0, 0.4f, 0, 0.4f, 0.4f, 0, 0.4f},
                    {0, 1, 2, 0, 2, 3}};
    const AttrList out = completeReaderStyle(quad);
    ASSERT_EQ(vertexCount(out), 4u);
    EXPECT_EQ(out[1].intValues, quad.indices);
    for (size_t v = 0; v < 4; ++v) {
        EXPECT_TRUE(near3(vertex(out[4].floatValues, v), 1, 0, 0)) << v;
        EXPECT_TRUE(near3(vertex(out[5].floatValues, v), 0, 1, 0)) << v;
    }
}

TEST(MeshCompleterCreases, MirroredTextureAcrossTheEdgeDoesNotSplit) {
    // s = -0.4 x on the left triangle and 0.4 x on the right one: dS = -1, dT = 1, dN = -1.
    const Mesh quad{{0, 0, 0, 0, 1, 0, -1, 0, 0, 1, 1, 0},
                    {0, 0, 0, 0.4f, 0.4f, 0, 0.4f, 0.4f},
                    {0, 1, 2, 0, 3, 1}};
    const AttrList out = completeReaderStyle(quad);
    ASSERT_EQ(vertexCount(out), 4u);
    EXPECT_EQ(out[1].intValues, quad.indices);
    // On the shared edge the opposite s directions cancel: a zero sum gives a zero tangent.
    EXPECT_TRUE(near3(vertex(out[4].floatValues, 0), 0, 0, 0, 0));
    EXPECT_TRUE(near3(vertex(out[5].floatValues, 0), 0, 1, 0));
    EXPECT_TRUE(near3(vertex(out[4].floatValues, 2), -1, 0, 0));
    EXPECT_TRUE(near3(vertex(out[4].floatValues, 3), 1, 0, 0));
}

TEST(MeshCompleterCreases, NinetyDegreeFoldSplitsTheSecondTrianglesEdgeCorners) {
    const Mesh m = foldedQuad();
    const AttrList out = completeReaderStyle(m);
    ASSERT_EQ(vertexCount(out), 6u);
    // Corner a of the shared edge (vertex 1) is copied first, then corner b (vertex 0).
    EXPECT_EQ(out[1].intValues, std::vector<int32_t>({2, 0, 1, 4, 5, 3}));
    for (size_t k : {0, 2, 3}) {
        SCOPED_TRACE(out[k].name);
        const std::vector<float>& a = out[k].floatValues;
        EXPECT_TRUE(near3(vertex(a, 4), a[3], a[4], a[5], 0));
        EXPECT_TRUE(near3(vertex(a, 5), a[0], a[1], a[2], 0));
    }
    // Each side now has its own frame: s along y everywhere, t along x or up z.
    for (size_t v : {0, 1, 2}) {
        EXPECT_TRUE(near3(vertex(out[4].floatValues, v), 0, 1, 0)) << v;
        EXPECT_TRUE(near3(vertex(out[5].floatValues, v), 1, 0, 0)) << v;
    }
    for (size_t v : {3, 4, 5}) {
        EXPECT_TRUE(near3(vertex(out[4].floatValues, v), 0, 1, 0)) << v;
        EXPECT_TRUE(near3(vertex(out[5].floatValues, v), 0, 0, 1)) << v;
    }
}

TEST(MeshCompleterCreases, OtherCreaseModesOrWideAnglesNeverSplit) {
    const Mesh m = foldedQuad();
    struct Case {
        int32_t creaseMode;
        float creaseAngle;
    };
    const Case cases[] = {{1, kCreaseAngle},
                          {-1, kCreaseAngle},
                          {2, 0.0f},
                          {0, 1.5707964f},  // 90 degrees: the cosine is not above 0
                          {0, 3.1415927f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.creaseMode << " " << c.creaseAngle);
        AttrList out = readerOutput();
        MeshCompleter completer;
        ASSERT_TRUE(
            completer.completeMesh(inputOf(m), out, c.creaseAngle, nullptr, c.creaseMode, 2, 4));
        ASSERT_EQ(vertexCount(out), 4u);
        EXPECT_EQ(out[1].intValues, m.indices);
        const float h = std::sqrt(0.5f);
        EXPECT_TRUE(near3(vertex(out[5].floatValues, 0), h, 0, h));
        EXPECT_TRUE(near3(vertex(out[4].floatValues, 0), 0, 1, 0));
    }
}

TEST(MeshCompleterCreases, EachFrameDirectionSplitsAloneAndEqualFramesNeverDo) {
    // Triangle A maps s to x and t to y, a quarter texture unit per unit. Triangle B shares an
    // edge of A as its edge 0 and adds vertex 3. B's frame differs from A's in one part only:
    // its s direction is (1, 2, 0), 63 degrees from A's, with t and s x t as A's; or its t
    // direction is (2, 1, 0); or its s and t directions, (1, 0, 1.5) and (0, 1, 1.5), stay 56
    // degrees from A's while its s x t, along (-1.5, -1.5, 1), is 65 degrees from A's. More
    // than the 60 degrees apart splits the edge.
    const std::vector<float> a = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<float> aTex = {0, 0, 0.25f, 0, 0, 0.25f};
    const struct {
        const char* label;
        float creaseAngle;
        std::vector<int32_t> b;
        std::vector<float> vertex3, tex3;
        bool splits;
    } cases[] = {
        // The dot products are exactly 1, as is the cosine of 0: not below it.
        {"equal frames, crease angle 0", 0.0f, {1, 2, 3}, {1, 1, 0}, {0.25f, 0.25f}, false},
        {"s directions apart", kCreaseAngle, {2, 0, 3}, {-1, -2, 0}, {-0.25f, 0}, true},
        {"t directions apart", kCreaseAngle, {0, 1, 3}, {-2, -1, 0}, {0, -0.25f}, true},
        {"s x t apart", kCreaseAngle, {2, 1, 3}, {1, 1, 1.5f}, {0.25f, 0.25f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Mesh m{a, aTex, {0, 1, 2}};
        m.positions.insert(m.positions.end(), c.vertex3.begin(), c.vertex3.end());
        m.tex.insert(m.tex.end(), c.tex3.begin(), c.tex3.end());
        m.indices.insert(m.indices.end(), c.b.begin(), c.b.end());
        AttrList out = readerOutput();
        MeshCompleter completer;
        ASSERT_TRUE(completer.completeMesh(inputOf(m), out, c.creaseAngle, nullptr, 0, 2, 4));
        // A split copies B's two corners on the edge, first then second.
        const std::vector<int32_t> expected =
            c.splits ? std::vector<int32_t>{0, 1, 2, 4, 5, 3} : m.indices;
        EXPECT_EQ(out[1].intValues, expected);
        EXPECT_EQ(vertexCount(out), c.splits ? 6u : 4u);
    }
}

TEST(MeshCompleterCreases, DegenerateMappingSplitsTheFirstSharedEdge) {
    struct Case {
        const char* label;
        std::vector<float> tex;
    };
    const Case cases[] = {
        // Triangle B's coordinates lie on one line.
        {"collinear", {0, 0, 0.4f, 0, 0, 0.4f, 0.2f, 0.2f}},
        // All of B's coordinates coincide (A is degenerate too).
        {"coincident", {0, 0, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Mesh m{{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, c.tex, {0, 1, 2, 2, 1, 3}};
        const AttrList out = completeReaderStyle(m);
        ASSERT_EQ(vertexCount(out), 6u);
        EXPECT_EQ(out[1].intValues, std::vector<int32_t>({0, 1, 2, 4, 5, 3}));
        // Vertex 3 lies only in the degenerate triangle: no direction at all.
        EXPECT_TRUE(near3(vertex(out[4].floatValues, 3), 0, 0, 0, 0));
        EXPECT_TRUE(near3(vertex(out[5].floatValues, 3), 0, 0, 0, 0));
    }
}

uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(MeshCompleterFrames, TextureAreaIsJudgedAgainstTheTrianglesOwnTextureEdges) {
    // One triangle alone, so every vertex gets the triangle's own directions.
    const std::vector<float> positions = {0, 0, 0, 1, 0.2f, 0.1f, 0.3f, 1, -0.2f};
    struct Case {
        const char* label;
        std::vector<float> tex;
        enum { Pinned, Unit, Zero } expect;
        // Pinned: the first vertex's bits under the fixed bound alone
        uint32_t tangent[3], binormal[3];
        int32_t wrapMode = 2;
    };
    // Texture edges on a grid of 2^-15 from (0.25, 0.25): every product and sum in the test is
    // exact, and only 0.00001 times the edge products rounds.
    const float g = 0x1p-15f;
    const Case cases[] = {
        {"doubled area 0.16", {0, 0, 0.4f, 0, 0, 0.4f}, Case::Pinned,
         {0x3f79d498, 0x3e47dd48, 0x3dc7dd48}, {0x3e907ea7, 0x3f70d315, 0xbe40a8df}},
        {"doubled area just above 0.00001", {0.5f, 0.25f, 0.51f, 0.2502f, 0.4999f, 0.252f},
         Case::Pinned, {0x3f7cbe6d, 0x3dd0720e, 0x3dfa2395}, {0x3e94ac71, 0x3f7046d4, 0xbe3ee0f0}},
        {"wide triangle across the wrap", {0.1f, 0.9f, 0.7f, 0.35f, 0.2f, 0.1f}, Case::Pinned,
         {0xbe1afd6f, 0x3f74683d, 0xbe832534}, {0x3eeb0623, 0x3f605750, 0xbe158f8a}},
        {"small, well shaped: doubled area 1e-6", {0, 0, 0.001f, 0, 0, 0.001f}, Case::Unit, {}, {}},
        {"small, well shaped, far from the origin", {0.5f, 0.5f, 0.5002f, 0.5f, 0.5f, 0.5002f},
         Case::Unit, {}, {}},
        {"small sliver, 1/1000 wide", {0, 0, 0.001f, 0, 0.001f, 0.000001f}, Case::Unit, {}, {}},
        {"coincident", {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, Case::Zero, {}, {}},
        {"coincident, tiny offsets", {0.3f, 0.3f, 0.3f, 0.3f, 0.30000001f, 0.3f}, Case::Zero, {}, {}},
        {"collinear, exactly", {0, 0, 0.001f, 0.001f, 0.002f, 0.002f}, Case::Zero, {}, {}},
        {"collinear, up to rounding", {0.1f, 0.7f, 0.3f, 1.3f, 0.9f, 3.1f}, Case::Zero, {}, {}},
        // Steps of 1/4096 from (0.25, 0.25): exact in float, so exactly on one line.
        {"collinear and small",
         {0.25f, 0.25f, 0.25f + 1 / 4096.0f, 0.25f + 3 / 4096.0f, 0.25f + 2 / 4096.0f,
          0.25f + 6 / 4096.0f},
         Case::Zero, {}, {}},
        // Edges (11, 271) and (369, 9091) in grid steps: doubled area 2 and edge products
        // 200000 (in squared steps), and 0.00001 times 200000 rounds to exactly 2: at the
        // bound, which keeps nothing.
        {"sliver at the relative bound",
         {0.25f, 0.25f, 0.25f + 11 * g, 0.25f + 271 * g, 0.25f + 369 * g, 0.25f + 9091 * g},
         Case::Zero, {}, {}},
        // The same mirrored in s: both edge products negative, so only their sizes count.
        {"mirrored sliver at the relative bound",
         {0.75f, 0.25f, 0.75f - 11 * g, 0.25f + 271 * g, 0.75f - 369 * g, 0.25f + 9091 * g},
         Case::Zero, {}, {}},
        // Edges (53, 83) and (3012, 4717): doubled area 5 against a bound of 4.99997 (0.00001
        // times 499997).
        {"sliver just above the relative bound",
         {0.25f, 0.25f, 0.25f + 53 * g, 0.25f + 83 * g, 0.25f + 3012 * g, 0.25f + 4717 * g},
         Case::Unit, {}, {}},
        // Edge products about 1 each, so the relative bound (about 0.00002) keeps none of these
        // and the fixed one decides: doubled area 84 and 83 steps of 2^-23, either side of
        // 0.00001. (Wrap mode 0: the edges span a whole unit.)
        {"sliver just above the fixed bound", {0, 0, 1 + 84 * 0x1p-23f, 1, 1, 1}, Case::Unit, {},
         {}, 0},
        {"sliver just below the fixed bound", {0, 0, 1 + 83 * 0x1p-23f, 1, 1, 1}, Case::Zero, {},
         {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const AttrList out = completeReaderStyle(Mesh{positions, c.tex, {0, 1, 2}}, 0, c.wrapMode);
        const std::vector<float>& tangents = out[4].floatValues;
        const std::vector<float>& binormals = out[5].floatValues;
        for (size_t v = 0; v < 3; ++v) {
            SCOPED_TRACE("vertex " + std::to_string(v));
            const V3 t = vertex(tangents, v), b = vertex(binormals, v);
            switch (c.expect) {
                case Case::Pinned:
                    if (v != 0) break;
                    EXPECT_EQ(bitsOf(t.x), c.tangent[0]);
                    EXPECT_EQ(bitsOf(t.y), c.tangent[1]);
                    EXPECT_EQ(bitsOf(t.z), c.tangent[2]);
                    EXPECT_EQ(bitsOf(b.x), c.binormal[0]);
                    EXPECT_EQ(bitsOf(b.y), c.binormal[1]);
                    EXPECT_EQ(bitsOf(b.z), c.binormal[2]);
                    break;
                case Case::Unit:
                    EXPECT_NEAR(length(t), 1.0f, 1e-5f);
                    EXPECT_NEAR(length(b), 1.0f, 1e-5f);
                    break;
                case Case::Zero:
                    EXPECT_TRUE(near3(t, 0, 0, 0, 0));
                    EXPECT_TRUE(near3(b, 0, 0, 0, 0));
                    break;
            }
        }
    }
}

TEST(MeshCompleterFrames, LongSliverAboveTheFixedBoundKeepsItsDirections) {
    // Doubled area about 0.001 but a hundred-thousandth of its edge products: the fixed bound
    // alone keeps it, and so it stays, bit for bit. (Wrap mode 0: its edges span several units.)
    const Mesh m{{0, 0, 0, 1, 0.2f, 0.1f, 0.3f, 1, -0.2f}, {0, 0, 10, 10, 20, 20.0001f}, {0, 1, 2}};
    AttrList out = readerOutput();
    MeshCompleter completer;
    ASSERT_TRUE(completer.completeMesh(inputOf(m), out, kCreaseAngle, nullptr, 0, 0, 4));
    const uint32_t tangent[3] = {0x3f6bac9f, 0xbea65b57, 0x3e5dcf74};
    const uint32_t binormal[3] = {0xbf6bac8d, 0x3ea65bae, 0xbe5dcf93};
    for (size_t v = 0; v < 3; ++v) {
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(bitsOf(out[4].floatValues[3 * v + i]), tangent[i]) << v << " " << i;
            EXPECT_EQ(bitsOf(out[5].floatValues[3 * v + i]), binormal[i]) << v << " " << i;
        }
    }
}

TEST(MeshCompleterFrames, SmallTextureTrianglesPointWhereTheirLargeCopiesPoint) {
    // The same mapping at 1/1000 of the texture size gives the same directions (up to
    // rounding): only the triangle's shape in texture space counts.
    const std::vector<float> positions = {0, 0, 0, 1, 0.2f, 0.1f, 0.3f, 1, -0.2f};
    const std::vector<float> large = {0.1f, 0.2f, 0.5f, 0.3f, 0.2f, 0.6f};
    std::vector<float> small;
    for (float u : large) small.push_back(0.001f * u);
    const AttrList a = completeReaderStyle(Mesh{positions, large, {0, 1, 2}});
    const AttrList b = completeReaderStyle(Mesh{positions, small, {0, 1, 2}});
    for (size_t k : {4, 5}) {
        const V3 expected = vertex(a[k].floatValues, 0);
        EXPECT_TRUE(near3(vertex(b[k].floatValues, 0), expected.x, expected.y, expected.z, 1e-3f))
            << a[k].name;
    }
}

TEST(MeshCompleterCreases, LaterTrianglesOnAnEdgeAreComparedWithTheFirstOnly) {
    // A flat, B folded (split), C flat again: C matches A and keeps its corners, although
    // it differs from B as much as A does.
    Mesh m = foldedQuad();
    m.positions.insert(m.positions.end(), {1, 0, 0});
    m.tex.insert(m.tex.end(), {0, 0.8f});
    m.indices = {2, 0, 1, 1, 0, 3, 0, 4, 1};
    const AttrList out = completeReaderStyle(m);
    ASSERT_EQ(vertexCount(out), 7u);
    EXPECT_EQ(out[1].intValues, std::vector<int32_t>({2, 0, 1, 5, 6, 3, 0, 4, 1}));
}

TEST(MeshCompleterCreases, InputTangentsAndBinormalsAreReplaced) {
    AttrList input = inputOf(foldedQuad());
    input.push_back(floatAttr("tangent", std::vector<float>(12, 7.0f)));
    input.push_back(floatAttr("binormal", std::vector<float>(12, -7.0f)));
    AttrList out = readerOutput();
    MeshCompleter completer;
    ASSERT_TRUE(completer.completeMesh(input, out, kCreaseAngle, nullptr, 0, 2, 4));
    ASSERT_EQ(vertexCount(out), 6u);
    EXPECT_TRUE(near3(vertex(out[4].floatValues, 2), 0, 1, 0));
    EXPECT_TRUE(near3(vertex(out[5].floatValues, 2), 1, 0, 0));
}

TEST(MeshCompleterMerge, SeamCopyAndItsOriginalMergeInPlace) {
    // Vertex 5: s along x in triangle (5, 6, 7). Triangle (5, 8, 4) straddles the seam, so
    // corner 5 becomes copy 9, on which s runs along z. Vertices 0-3 are unused.
    Mesh m;
    m.positions = {9,     9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 1,
                   -1.5f, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1};
    m.tex = {0, 0, 0, 0, 0, 0, 0, 0, 0.9f, 0.1f, 0.05f, 0, 0.15f, 0, 0.05f, 0.1f, 0.95f, 0};
    m.indices = {5, 6, 7, 5, 8, 4};
    for (int32_t creaseMode : {0, 1}) {
        SCOPED_TRACE(creaseMode);
        const AttrList out = completeReaderStyle(m, creaseMode);
        ASSERT_EQ(vertexCount(out), 10u);
        EXPECT_EQ(out[1].intValues, std::vector<int32_t>({5, 6, 7, 9, 8, 4}));
        const std::vector<float>& tangents = out[4].floatValues;
        const std::vector<float>& binormals = out[5].floatValues;
        // 5: a5 + a9 = x + z. 9: a9 + (a5 + a9) = x + 2z.
        EXPECT_TRUE(near3(vertex(tangents, 5), std::sqrt(0.5f), 0, std::sqrt(0.5f)));
        EXPECT_TRUE(near3(vertex(tangents, 9), 1 / std::sqrt(5.0f), 0, 2 / std::sqrt(5.0f)));
        EXPECT_TRUE(near3(vertex(binormals, 5), 0, 1, 0));
        EXPECT_TRUE(near3(vertex(binormals, 9), 0, 1, 0));
        EXPECT_TRUE(near3(vertex(tangents, 6), 1, 0, 0));
        EXPECT_TRUE(near3(vertex(tangents, 8), 0, 0, 1));
        for (size_t v : {0, 1, 2, 3}) {
            EXPECT_TRUE(near3(vertex(tangents, v), 0, 0, 0, 0)) << v;
            EXPECT_TRUE(near3(vertex(binormals, v), 0, 0, 0, 0)) << v;
        }
    }
}

TEST(MeshCompleterMerge, ChainOfCopiesPassesMergedSumsOn) {
    // Corner 3 of triangle (3, 4, 5) wraps in s (copy 7) and then in t (copy 8 of 7).
    // Triangle (3, 0, 1) gives vertex 3 s along x; on the wrapped triangle s runs along z.
    Mesh m;
    m.positions = {1, 0, 0, 0, 1, 0, 3, 3, 3, 0, 0, 0, 0, -0.1f, -0.1f, 0, -0.45f, -0.15f, 3, 3, 3};
    m.tex = {0.15f, 0.05f, 0.05f, 0.15f, 0, 0, 0.05f, 0.05f, 0.95f, 0.95f, 0.9f, 0.6f, 0, 0};
    m.indices = {3, 0, 1, 3, 4, 5};
    const AttrList out = completeReaderStyle(m);
    ASSERT_EQ(vertexCount(out), 9u);
    EXPECT_EQ(out[1].intValues, std::vector<int32_t>({3, 0, 1, 8, 4, 5}));
    const std::vector<float>& tex = out[3].floatValues;
    EXPECT_TRUE(near3(vertex(tex, 7), 0.05f + 1.0f, 0.05f, 1, 0));
    EXPECT_TRUE(near3(vertex(tex, 8), 0.05f + 1.0f, 0.05f + 1.0f, 1, 0));
    const std::vector<float>& tangents = out[4].floatValues;
    // 3: a3 + a7 (a7 is zero: no triangle keeps copy 7). 7: a7 + (a3 + a7) + a8.
    // 8: a8 + the merged 7, i.e. x + 2z.
    EXPECT_TRUE(near3(vertex(tangents, 3), 1, 0, 0));
    EXPECT_TRUE(near3(vertex(tangents, 7), std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    EXPECT_TRUE(near3(vertex(tangents, 8), 1 / std::sqrt(5.0f), 0, 2 / std::sqrt(5.0f)));
    for (size_t v : {3, 7, 8}) EXPECT_TRUE(near3(vertex(out[5].floatValues, v), 0, 1, 0)) << v;
    for (size_t v : {2, 6}) {
        EXPECT_TRUE(near3(vertex(tangents, v), 0, 0, 0, 0)) << v;
        EXPECT_TRUE(near3(vertex(out[5].floatValues, v), 0, 0, 0, 0)) << v;
    }
}

}  // namespace

TEST(MeshCompleterFrames, DirectionsThatOverflowFallBackToZeroForBothDirections) {
    // One triangle, so its directions are every vertex's. A corner far out along s, along t or
    // both makes a direction overflow (its slope is a position difference over a small texture
    // edge): the triangle then has no directions at all, never infinities or NaN that would
    // spoil the sums of every vertex it touches.
    struct Case {
        const char* label;
        std::vector<float> positions;
        std::vector<float> tex;
    };
    // Small but well shaped in texture space: doubled area 1e-6, below the fixed bound.
    const std::vector<float> small = {0, 0, 0.001f, 0, 0, 0.001f};
    // Large: doubled area 2e-5, so the fixed bound keeps it.
    const std::vector<float> large = {0, 0, 0.005f, 0, 0, 0.004f};
    const Case cases[] = {
        {"small, s direction overflows", {0, 0, 0, 1e36f, 0, 0, 0, 1, 0}, small},
        {"small, t direction overflows", {0, 0, 0, 1, 0, 0, 0, 1e36f, 0}, small},
        {"small, both overflow", {0, 0, 0, 1e36f, 0, 0, 0, 1e36f, 0}, small},
        {"large, s direction overflows", {0, 0, 0, 1e37f, 0, 0, 0, 1, 0}, large},
        {"large, t direction overflows", {0, 0, 0, 1, 0, 0, 0, 1e37f, 0}, large},
        {"large, both overflow", {0, 0, 0, 1e37f, 0, 0, 0, 1e37f, 0}, large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const AttrList out = completeReaderStyle(Mesh{c.positions, c.tex, {0, 1, 2}});
        ASSERT_EQ(vertexCount(out), 3u);
        for (size_t v = 0; v < 3; ++v) {
            SCOPED_TRACE("vertex " + std::to_string(v));
            for (size_t i = 0; i < 3; ++i) {
                // Bit for bit: a NaN compares unequal, and -0 would show a NaN scaled away.
                EXPECT_EQ(bitsOf(out[4].floatValues[3 * v + i]), 0u) << "tangent " << i;
                EXPECT_EQ(bitsOf(out[5].floatValues[3 * v + i]), 0u) << "binormal " << i;
            }
        }
    }
}
