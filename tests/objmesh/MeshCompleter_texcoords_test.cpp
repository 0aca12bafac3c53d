// Texture coordinates: cylindrical generation, the wrap-seam fix and the texture matrix.

#include "MeshCompleter_support.h"

namespace {

const double kPi = 3.14159265358979323846;

AttrList texOutput() {
    return names({"position", "indices", "tex0"});
}

bool complete(const AttrList& input, AttrList& output, int32_t wrapMode,
              const float* matrix = nullptr) {
    MeshCompleter completer;
    return completer.completeMesh(input, output, kCreaseAngle, matrix, 0, wrapMode, 4);
}

TEST(MeshCompleterCylindrical, CoincidentPositionsGiveQuarterOneOne) {
    const AttrList input = {floatAttr("position", {2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4}),
                            indexAttr({0, 1, 2, 1, 3, 2})};
    AttrList output = texOutput();
    ASSERT_TRUE(complete(input, output, 2));
    const std::vector<float> tex = output[2].floatValues;
    ASSERT_EQ(tex.size(), 12u);
    for (size_t v = 0; v < 4; ++v) EXPECT_TRUE(near3(vertex(tex, v), 0.25f, 1, 1, 0)) << v;
}

TEST(MeshCompleterCylindrical, FlatInZWiderInXSplitsSAtTheCentresY) {
    // Major axis x, minor axis z: every s is 0.25 or 0.75; t runs along x.
    const AttrList input = {
        floatAttr("position", {0, 0, 5, 2, 0, 5, 4, 0, 5, 0, 1, 5, 2, 1, 5, 4, 1, 5, 2, 0.5f, 5}),
        indexAttr({0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 6, 0, 2})};
    AttrList output = texOutput();
    ASSERT_TRUE(complete(input, output, 1));
    const std::vector<float> tex = output[2].floatValues;
    ASSERT_EQ(tex.size(), 21u);
    const float expectedS[] = {0.25f, 0.25f, 0.25f, 0.75f, 0.75f, 0.75f, 0.25f};
    const float expectedT[] = {0, 0.5f, 1, 0, 0.5f, 1, 0.5f};
    for (size_t v = 0; v < 7; ++v) {
        EXPECT_TRUE(near3(vertex(tex, v), expectedS[v], expectedT[v], 1, 0)) << v;
    }
}

TEST(MeshCompleterCylindrical, MajorAndMinorAxesFollowTheExtentsWithTheirTieRules) {
    struct Case {
        float ex, ey, ez;
        int major, minor;
    };
    const Case cases[] = {
        {2, 2, 2, 0, 1},  // equal extents: x major, y minor
        {2, 1, 1, 0, 1}, {2, 2, 1, 0, 2}, {2, 1, 2, 0, 1}, {3, 1, 2, 0, 1},
        {3, 2, 1, 0, 2}, {1, 2, 2, 2, 0}, {1, 2, 1, 1, 0}, {1, 3, 2, 1, 0},
        {2, 3, 1, 1, 2}, {2, 1, 3, 2, 1}, {1, 2, 3, 2, 0},
        {1, 1, 2, 2, 1},  // z major, x and y equal: y minor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ex << " x " << c.ey << " x " << c.ez);
        const float e[3] = {c.ex, c.ey, c.ez};
        std::vector<float> pos;
        for (int corner = 0; corner < 8; ++corner) {
            for (int axis = 0; axis < 3; ++axis) pos.push_back((corner >> axis) & 1 ? e[axis] : 0);
        }
        const AttrList input = {floatAttr("position", pos), indexAttr({0, 1, 2, 3, 4, 5, 6, 7, 0})};
        AttrList output = texOutput();
        ASSERT_TRUE(complete(input, output, 1));
        const std::vector<float> tex = output[2].floatValues;
        ASSERT_EQ(tex.size(), 24u);
        const int third = 3 - c.major - c.minor;
        for (size_t v = 0; v < 8; ++v) {
            const double d[3] = {e[0] / 2.0 - pos[3 * v], e[1] / 2.0 - pos[3 * v + 1],
                                 e[2] / 2.0 - pos[3 * v + 2]};
            double s = std::atan2(d[c.minor], d[third]) / (2 * kPi) + 0.25;
            if (s < 0) s += 1;
            const double t = pos[3 * v + c.major] / e[c.major];
            EXPECT_TRUE(near3(vertex(tex, v), static_cast<float>(s), static_cast<float>(t), 1))
                << "vertex " << v;
        }
    }
}

TEST(MeshCompleterCylindrical, ThirdAxisOffsetsBelowOneTenThousandthAreRaisedToIt) {
    // Box 10 x 1 x 2: major x, minor y, third z, centre (5, 0.5, 1). Vertex 8 sits 5e-5 off
    // the centre on the minor and third axes: the third is raised to 1e-4 before atan2, so
    // s is atan2(-5e-5, 1e-4) / 2 pi + 0.25 (about 0.176), not the 0.125 of 45 degrees.
    std::vector<float> pos;
    for (int corner = 0; corner < 8; ++corner) {
        pos.insert(pos.end(),
                   {corner & 1 ? 10.0f : 0.0f, corner & 2 ? 1.0f : 0.0f, corner & 4 ? 2.0f : 0.0f});
    }
    pos.insert(pos.end(), {5, 0.50005f, 0.99995f});
    const AttrList input = {floatAttr("position", pos), indexAttr({0, 1, 2, 3, 4, 5, 6, 7, 8})};
    AttrList output = texOutput();
    ASSERT_TRUE(complete(input, output, 1));
    const double expected = std::atan2(-5e-5, 1e-4) / (2 * kPi) + 0.25;
    EXPECT_NEAR(output[2].floatValues.at(24), expected, 2e-3);
    EXPECT_NEAR(output[2].floatValues.at(25), 0.5f, 1e-6);
}

// The stored s of one vertex from the two values that enter atan2, in the order of its
// generation: the angle in single precision, divided in double precision (by the ten-digit pi
// unless told otherwise) and rounded to single, then halved, shifted, clamped and turned a
// quarter.
float cylindricalS(float minor, float h, double pi = 3.141592654) {
    const float angle = std::atan2(minor, h);
    const float a = static_cast<float>(static_cast<double>(angle) / pi);
    float s = 0.5f * a + 0.5f;
    s = s > 0.0f ? s : 0.0f;
    s = 1.0f > s ? s : 1.0f;
    float stored = s - 0.25f;
    if (stored < 0.0f) stored += 1.0f;
    return stored;
}

TEST(MeshCompleterCylindrical, SIsTheAngleOverTenDigitPiBitForBit) {
    // A box 8 x 2 x 3 centred on the origin: major x, minor y, third z, so every probe vertex
    // (at x = 0) enters atan2 with Minor = -y and h = -z exactly, and gets t = 0.5.
    std::vector<float> pos;
    for (int corner = 0; corner < 8; ++corner) {
        pos.insert(pos.end(), {corner & 1 ? 4.0f : -4.0f, corner & 2 ? 1.0f : -1.0f,
                               corner & 4 ? 1.5f : -1.5f});
    }
    const struct {
        const char* label;
        float y, z;
        float minor, h;  // what atan2 is given
    } probes[] = {
        {"third axis -0.00005 is lowered to -0.0001", -0.00005f, 0.00005f, 0.00005f, -0.0001f},
        {"third axis 0.00005 is raised to 0.0001", -0.00005f, -0.00005f, 0.00005f, 0.0001f},
        // Angles for which the ten-digit pi and the full pi give s values one bit apart. Each
        // lies within about a thousandth of a unit in the last place of its float, so any
        // atan2 accurate to half a unit gives that float.
        {"angle near 2.6588", -0.524212837f, 1, 0.524212837f, -1},
        {"angle near 2.6372", -0.551985502f, 1, 0.551985502f, -1},
    };
    for (const auto& p : probes) pos.insert(pos.end(), {0, p.y, p.z});
    const AttrList input = {floatAttr("position", pos), indexAttr({0, 1, 2})};
    AttrList output = texOutput();
    ASSERT_TRUE(complete(input, output, 1));
    const std::vector<float>& tex = output[2].floatValues;
    ASSERT_EQ(tex.size(), pos.size());
    size_t separatingPi = 0;
    for (size_t k = 0; k < sizeof probes / sizeof probes[0]; ++k) {
        SCOPED_TRACE(probes[k].label);
        const V3 got = vertex(tex, 8 + k);
        const float expected = cylindricalS(probes[k].minor, probes[k].h);
        EXPECT_EQ(got.x, expected) << std::hexfloat << got.x << " != " << expected;
        EXPECT_EQ(got.y, 0.5f);
        EXPECT_EQ(got.z, 1.0f);
        if (expected != cylindricalS(probes[k].minor, probes[k].h, kPi)) ++separatingPi;
    }
    EXPECT_GE(separatingPi, 1u) << "no probe tells the ten-digit pi from pi on this runtime";
}

TEST(MeshCompleterCylindrical, GeneratedCoordinatesGoThroughTheSeamFix) {
    // s is 0.25 for the first two vertices and 0.75 for the third: a seam edge.
    const AttrList input = {floatAttr("position", {0, 0, 5, 4, 0, 5, 2, 1, 5}),
                            indexAttr({0, 1, 2})};
    AttrList plain = texOutput();
    ASSERT_TRUE(complete(input, plain, 1));
    EXPECT_EQ(plain[2].floatValues.size(), 9u);
    AttrList fixed = texOutput();
    ASSERT_TRUE(complete(input, fixed, 2));
    EXPECT_GT(fixed[2].floatValues.size(), 9u);
    EXPECT_EQ(fixed[0].floatValues.size(), fixed[2].floatValues.size());
}

struct NewVertex {
    size_t source;
    float s, t;
};

struct SeamCase {
    const char* label;
    std::vector<float> s, t;
    std::vector<int32_t> indices;
    std::vector<int32_t> expectedIndices;
    std::vector<NewVertex> added;
};

TEST(MeshCompleterWrapSeams, SmallerCornerGetsACopyOneUnitHigher) {
    const SeamCase cases[] = {
        {"0.9, 0.05, 0.95",
         {0.9f, 0.05f, 0.95f},
         {0.1f, 0.2f, 0.3f},
         {0, 1, 2},
         {0, 3, 2},
         {{1, 0.05f + 1.0f, 0.2f}}},
        {"0.1, 0.2, 0.8 splits twice",
         {0.1f, 0.2f, 0.8f},
         {0, 0, 0},
         {0, 1, 2},
         {4, 3, 2},
         {{1, 0.2f + 1.0f, 0}, {0, 0.1f + 1.0f, 0}}},
        {"tiling 0 to 4",
         {0, 2, 4},
         {0, 0, 0},
         {0, 1, 2},
         {5, 4, 2},
         {{0, 1, 0}, {1, 3, 0}, {3, 2, 0}}},
        {"t pass",
         {0.1f, 0.1f, 0.1f},
         {0.9f, 0.05f, 0.95f},
         {0, 1, 2},
         {0, 3, 2},
         {{1, 0.1f, 0.05f + 1.0f}}},
        {"s then t: a copy of the copy",
         {0.05f, 0.95f, 0.9f},
         {0.05f, 0.95f, 0.6f},
         {0, 1, 2},
         {4, 1, 2},
         {{0, 0.05f + 1.0f, 0.05f}, {3, 0.05f + 1.0f, 0.05f + 1.0f}}},
        {"copies are never shared",
         {0.05f, 0.9f, 0.95f, 0.85f},
         {0, 0, 0, 0},
         {0, 1, 2, 0, 2, 3},
         {4, 1, 2, 5, 2, 3},
         {{0, 0.05f + 1.0f, 0}, {0, 0.05f + 1.0f, 0}}},
    };
    for (const SeamCase& c : cases) {
        SCOPED_TRACE(c.label);
        const size_t n = c.s.size();
        std::vector<float> tex, pos, color;
        for (size_t v = 0; v < n; ++v) {
            tex.insert(tex.end(), {c.s[v], c.t[v], 10.0f + static_cast<float>(v)});
            pos.insert(pos.end(), {static_cast<float>(v), static_cast<float>(v * v), 1});
            color.insert(color.end(), {0.5f, static_cast<float>(v), 2});
        }
        const AttrList input = {floatAttr("position", pos), indexAttr(c.indices),
                                floatAttr("tex0", tex), floatAttr("color", color)};
        AttrList output = names({"color", "position", "indices", "tex0"});
        ASSERT_TRUE(complete(input, output, 2));
        EXPECT_EQ(output[2].intValues, c.expectedIndices);
        const std::vector<float>& outTex = output[3].floatValues;
        ASSERT_EQ(outTex.size(), 3 * (n + c.added.size()));
        EXPECT_EQ(std::vector<float>(outTex.begin(), outTex.begin() + 3 * n), tex);
        for (size_t k = 0; k < c.added.size(); ++k) {
            SCOPED_TRACE(k);
            const NewVertex& a = c.added[k];
            const size_t v = n + k;
            // r and every other attribute come from the vertex copied, which for a copy of
            // a copy is the first copy.
            size_t original = a.source;
            while (original >= n) original = c.added[original - n].source;
            EXPECT_TRUE(
                near3(vertex(outTex, v), a.s, a.t, 10.0f + static_cast<float>(original), 0));
            EXPECT_TRUE(near3(vertex(output[1].floatValues, v), pos[3 * original],
                              pos[3 * original + 1], pos[3 * original + 2], 0));
            EXPECT_TRUE(near3(vertex(output[0].floatValues, v), color[3 * original],
                              color[3 * original + 1], color[3 * original + 2], 0));
        }
    }
}

TEST(MeshCompleterWrapSeams, GeneratedCoordinatesSplitInSFromExactlyHalfAndNeverInT) {
    // Flat in z and wider in x: s is 0.25 up to the centre's y and 0.75 above it, and t runs
    // with x. Vertex 3 only sets the extents. Corners 0 and 1 are the gap apart.
    const struct {
        const char* label;
        std::vector<float> positions;
        size_t component;
        float gap;
        std::vector<int32_t> expectedIndices;
        std::vector<size_t> copied;  // the vertex each new one copies, in order
    } cases[] = {
        {"s 0.25 and 0.75", {0, 0, 0, 0.25f, 1, 0, 0.5f, 0, 0, 2, 0, 0}, 0, 0.5f, {4, 1, 5},
         {0, 2}},
        // A generated t is a height along the major axis and never wraps: no t pass.
        {"t 0 and 0.5", {0, 0, 0, 0.5f, 0, 0, 0, 0.25f, 0, 1, 0.5f, 0}, 1, 0.5f, {0, 1, 2}, {}},
        {"t 0 and 1", {0, 0, 0, 1, 0, 0, 0, 0.25f, 0, 1, 0.5f, 0}, 1, 1.0f, {0, 1, 2}, {}},
        {"t 0 and just below 0.5", {0, 0, 0, 0.5f - 0x1p-24f, 0, 0, 0, 0.25f, 0, 1, 0.5f, 0}, 1,
         0.5f - 0x1p-24f, {0, 1, 2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const AttrList input = {floatAttr("position", c.positions), indexAttr({0, 1, 2})};
        AttrList output = texOutput();
        ASSERT_TRUE(complete(input, output, 2));
        const std::vector<float>& tex = output[2].floatValues;
        ASSERT_EQ(tex.size(), 3 * (4 + c.copied.size()));
        EXPECT_EQ(tex[3 + c.component] - tex[c.component], c.gap);
        EXPECT_EQ(output[1].intValues, c.expectedIndices);
        for (size_t k = 0; k < c.copied.size(); ++k) {
            SCOPED_TRACE(k);
            const V3 old = vertex(tex, c.copied[k]);
            EXPECT_TRUE(near3(vertex(tex, 4 + k), old.x + (c.component == 0 ? 1.0f : 0.0f),
                              old.y + (c.component == 1 ? 1.0f : 0.0f), old.z, 0));
        }
    }
}

TEST(MeshCompleterWrapSeams, OtherWrapModesNeverSplit) {
    const std::vector<float> tex = {0.9f, 0.9f, 1, 0.05f, 0.05f, 1, 0.95f, 0.1f, 1};
    const AttrList input = {floatAttr("position", {0, 0, 0, 1, 0, 0, 0, 1, 0}),
                            indexAttr({0, 1, 2}), floatAttr("tex0", tex)};
    for (int32_t mode : {0, 1, 3, -2, 5}) {
        SCOPED_TRACE(mode);
        AttrList output = readerOutput();
        ASSERT_TRUE(complete(input, output, mode));
        EXPECT_EQ(output[1].intValues, std::vector<int32_t>({0, 1, 2}));
        EXPECT_EQ(output[3].floatValues, tex);
        for (const Attr& a : output) {
            if (a.name != "indices") {
                EXPECT_EQ(a.floatValues.size(), 9u) << a.name;
            }
        }
    }
}

TEST(MeshCompleterTextureMatrix, AppliedColumnMajorAfterTheSeamFixWithoutDivision) {
    // After the fix the single triangle holds s = 0.9, 1.05, 0.95 (vertex 3 is the copy).
    const std::vector<float> fixedS = {0.9f, 0.05f, 0.95f, 0.05f + 1.0f};
    const std::vector<float> t = {0.1f, 0.2f, 0.3f, 0.2f};
    const std::vector<float> r = {1, 2, 3, 2};
    struct Case {
        const char* label;
        float m[16];
    };
    const Case cases[] = {
        {"identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"s shifted by 0.5", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1}},
        // Shrinking s before the fix would have hidden the seam.
        {"s scaled by 0.25", {0.25f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"general, bottom row not 0 0 0 1",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const AttrList input = {floatAttr("position", {0, 0, 0, 1, 0, 0, 0, 1, 0}),
                                indexAttr({0, 1, 2}),
                                floatAttr("tex0", {0.9f, 0.1f, 1, 0.05f, 0.2f, 2, 0.95f, 0.3f, 3})};
        AttrList output = texOutput();
        ASSERT_TRUE(complete(input, output, 2, c.m));
        EXPECT_EQ(output[1].intValues, std::vector<int32_t>({0, 3, 2}));
        const std::vector<float> tex = output[2].floatValues;
        ASSERT_EQ(tex.size(), 12u);
        for (size_t v = 0; v < 4; ++v) {
            const float* m = c.m;
            const float s0 = fixedS[v], t0 = t[v], r0 = r[v];
            EXPECT_TRUE(near3(vertex(tex, v), m[0] * s0 + m[4] * t0 + m[8] * r0 + m[12],
                              m[1] * s0 + m[5] * t0 + m[9] * r0 + m[13],
                              m[2] * s0 + m[6] * t0 + m[10] * r0 + m[14], 0))
                << v;
        }
    }
}

}  // namespace
