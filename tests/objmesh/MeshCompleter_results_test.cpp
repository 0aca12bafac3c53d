// The completer's whole output, bit for bit, for meshes that exercise every step: wrap-seam
// and crease splits, merges of linked sums, degenerate texture triangles, caller-named
// attributes of other names, duplicate names and a texture matrix. The digests were taken from
// the completer as it stood before its loops were tuned; any change to any output bit shows.

#include <cstring>
#include <string>

#include "MeshCompleter_support.h"

namespace {

// A bumpy grid of quads, each split into two triangles, with texture coordinates that wrap
// every nine columns (s runs 0 to 1 and starts again), stretch in t, and stand still on one
// column (degenerate texture triangles). Every coordinate is exact in float.
struct Grid {
    std::vector<float> positions, tex, normals;
    std::vector<int32_t> indices;
};

Grid makeGrid(int columns, int rows) {
    Grid g;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            g.positions.insert(g.positions.end(),
                               {0.25f * i, 0.25f * j, static_cast<float>((i * 7 + j * 13) % 11) / 16.0f});
            const float s = i % 5 == 3 ? 0.5f : static_cast<float>(i % 9) / 8.0f;
            g.tex.insert(g.tex.end(), {s, static_cast<float>(j) / 16.0f, 1.0f});
            g.normals.insert(g.normals.end(),
                             {static_cast<float>(i % 3) - 1.0f, 0.5f, static_cast<float>(j % 4)});
        }
    }
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const int32_t a = j * (columns + 1) + i, b = a + 1, c = a + columns + 2, d = a + columns + 1;
            if ((i + j) % 2 == 0) {
                g.indices.insert(g.indices.end(), {a, b, c, a, c, d});
            } else {
                g.indices.insert(g.indices.end(), {a, b, d, b, c, d});
            }
        }
    }
    return g;
}

// FNV-1a over the list: every entry's name, integers and float bits, in order.
uint64_t digest(const AttrList& list) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](const void* data, size_t size) {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
    };
    for (const Attr& a : list) {
        add(a.name.data(), a.name.size());
        const uint64_t sizes[2] = {a.intValues.size(), a.floatValues.size()};
        add(sizes, sizeof sizes);
        if (!a.intValues.empty()) add(a.intValues.data(), 4 * a.intValues.size());
        if (!a.floatValues.empty()) add(a.floatValues.data(), 4 * a.floatValues.size());
    }
    return h;
}

}  // namespace

TEST(MeshCompleterResults, EveryOutputBitStaysAsItWas) {
    const Grid g = makeGrid(36, 24);
    const float matrix[16] = {2, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.125f, -0.25f, 0, 1};
    const struct {
        const char* label;
        bool inputNormals;
        std::vector<std::string> outputs;
        const float* textureMatrix;
        int32_t creaseMode, wrapMode, weightMode;
        uint64_t expected;
    } cases[] = {
        {"the reader's settings", false,
         {"position", "indices", "normal", "tex0", "tangent", "binormal"}, nullptr, 0, 2, 4,
         0xc38478d70aee7fd6ull},
        {"input normals, unit face normals, texture matrix, other and repeated names", true,
         {"tex0", "color", "indices", "position", "binormal", "indices", "color"}, matrix, 0, 2,
         5, 0x9dc29761e79822eaull},
        {"no crease or seam splits", false, {"position", "indices", "tangent"}, nullptr, 1, 0, 4,
         0xd7840c64430a22f1ull},
        {"creases only", true, {"indices", "position", "tangent", "binormal"}, nullptr, 0, 1, 4,
         0x16a78b2814f4cdf4ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AttrList input = {floatAttr("position", g.positions), indexAttr(g.indices),
                          floatAttr("tex0", g.tex)};
        if (c.inputNormals) input.push_back(floatAttr("normal", g.normals));
        AttrList output = names(c.outputs);
        MeshCompleter completer;
        ASSERT_TRUE(completer.completeMesh(input, output, kCreaseAngle, c.textureMatrix,
                                           c.creaseMode, c.wrapMode, c.weightMode));
        // The mesh really is split, so the loops that copy vertices run.
        if (c.creaseMode == 0 || c.wrapMode == 2) {
            EXPECT_GT(find(output, "position")->floatValues.size(), g.positions.size());
        }
        EXPECT_EQ(digest(output), c.expected) << std::hex << "0x" << digest(output) << "ull";
    }
}
