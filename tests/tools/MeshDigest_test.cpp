// The fingerprint lines by which the Linux and the Windows trees' readers are compared: a
// change anywhere in the results must show in the line.

#include "MeshDigest.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using meshdigest::ReadResult;

std::vector<std::string> fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Two triangles, every array of its own length and every value distinct.
ReadResult twoTriangles() {
    ReadResult r;
    r.answer = 1;
    r.vertexCount = 4;
    r.indices = {0, 1, 2, 2, 1, 3};
    r.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0.5f};
    r.normals = {0, 0, 1, 0.1f, 0, 0.99f, 0, 0.1f, 0.99f, 0.1f, 0.1f, 0.98f};
    r.tangents = {1, 0, 0, 0.99f, 0.1f, 0, 0.98f, 0, 0.2f, 0.97f, 0.2f, 0.1f};
    r.binormals = {0, 1, 0, 0.1f, 0.99f, 0, 0, 0.98f, 0.2f, 0.2f, 0.97f, 0.1f};
    r.texCoords = {0, 0, 1, 0, 0, 1, 1, 1};
    return r;
}

// Calls visit(field, bytes, size) for each of the six arrays, field being its place on the line.
template <typename Visit>
void forEachArray(ReadResult& r, Visit visit) {
    visit(3, reinterpret_cast<unsigned char*>(r.indices.data()),
          r.indices.size() * sizeof(int32_t));
    std::vector<float>* floats[] = {&r.positions, &r.normals, &r.tangents, &r.binormals,
                                    &r.texCoords};
    for (size_t k = 0; k < 5; ++k) {
        visit(4 + k, reinterpret_cast<unsigned char*>(floats[k]->data()),
              floats[k]->size() * sizeof(float));
    }
}

TEST(MeshDigest, EveryBitOfEveryArrayChangesThatArraysFingerprintAlone) {
    ReadResult r = twoTriangles();
    const std::vector<std::string> base = fields(meshdigest::line("two.obj", r));
    ASSERT_EQ(base.size(), 9u);
    forEachArray(r, [&](size_t field, unsigned char* bytes, size_t size) {
        ASSERT_GT(size, 0u);
        for (size_t i = 0; i < size; ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                bytes[i] ^= static_cast<unsigned char>(1u << bit);
                const std::vector<std::string> changed = fields(meshdigest::line("two.obj", r));
                bytes[i] ^= static_cast<unsigned char>(1u << bit);
                ASSERT_EQ(changed.size(), base.size());
                for (size_t f = 0; f < base.size(); ++f) {
                    if (f == field)
                        EXPECT_NE(changed[f], base[f])
                            << "field " << f << " byte " << i << " bit " << bit;
                    else
                        EXPECT_EQ(changed[f], base[f]) << "field " << f << " byte " << i << " bit "
                                                       << bit << " of field " << field;
                }
            }
        }
    });
}

TEST(MeshDigest, AnswerVertexCountAndLengthsShowInTheLine) {
    const std::string base = meshdigest::line("two.obj", twoTriangles());
    struct Case {
        const char* label;
        void (*change)(ReadResult&);
    };
    const Case cases[] = {
        {"answer", [](ReadResult& r) { r.answer = 0; }},
        {"vertex count", [](ReadResult& r) { r.vertexCount = 5; }},
        // A zero appended adds a zero byte to the hash as well as one to the count.
        {"one more index", [](ReadResult& r) { r.indices.push_back(0); }},
        {"one texture coordinate fewer", [](ReadResult& r) { r.texCoords.pop_back(); }},
        // The same bytes under other names: each array keeps its place on the line.
        {"tangents and binormals exchanged", [](ReadResult& r) { r.tangents.swap(r.binormals); }},
    };
    for (const Case& c : cases) {
        ReadResult r = twoTriangles();
        c.change(r);
        EXPECT_NE(meshdigest::line("two.obj", r), base) << c.label;
    }
}

TEST(MeshDigest, LineNamesTheFileWithoutItsFolder) {
    const std::string empty =
        " 0 0 0:cbf29ce484222325 0:cbf29ce484222325 0:cbf29ce484222325 0:cbf29ce484222325"
        " 0:cbf29ce484222325 0:cbf29ce484222325";
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"walk_0001.obj", "walk_0001.obj"},
        {"tests/fixtures/walk_0001.obj", "walk_0001.obj"},
        {"C:\\seq\\walk_0001.obj", "walk_0001.obj"},
        {"/abs/mixed\\walk_0001.obj", "walk_0001.obj"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(meshdigest::line(c.path, ReadResult()), c.name + empty) << c.path;
    }
}

}  // namespace
