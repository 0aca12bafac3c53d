// Inputs that the fuzz targets once found faulty, kept under fixtures/regressions/: each must now
// give its defined outcome and a result that keeps the promises of the unit that read it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ObjIO.h"
#include "ObjReader.h"

namespace {

enum class Outcome { Accepted, Rejected };

struct Reproducer {
    const char* file;  // below fixtures/regressions/
    const char* what;
    Outcome outcome;
};

// objio/: files read with ObjIO::load; objreader/: files read with ObjReader::getMeshData.
const Reproducer kReproducers[] = {
    {"objreader/coordinates_near_float_limit.obj",
     "differences of coordinates overflow: normals and tangents came out not a number",
     Outcome::Accepted},
};

// QUORLIN_FIXTURES must expand to a string literal or another value that std::string accepts; file
// is relative to the regressions folder.
std::string regressionPath(const std::string& file) {
    return std::string(QUORLIN_FIXTURES) + "/regressions/" + file;
}

// A text shorter than the prefix compares unequal instead of throwing, because compare clips the
// length at the end of the text.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Expects three floats per vertex. A component that is not a number makes the length not a number
// as well, and EXPECT_NEAR then fails, so this also catches the overflow case in the table.
void expectUnitOrNoDirection(const std::vector<float>& v, const char* name) {
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const float x = v[i], y = v[i + 1], z = v[i + 2];
        if (x == 0.0f && y == 0.0f && z == 1.0f) continue;
        // Squaring in double keeps huge float components from overflowing before the root is
        // taken.
        const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
        EXPECT_NEAR(length, 1.0, 1e-4)
            << name << " of vertex " << i / 3 << ": (" << x << ", " << y << ", " << z << ")";
    }
}

void checkReaderFile(const Reproducer& r) {
    int32_t vertexCount = -7;
    // Each output starts with the marker -7, so a rejected file can be shown to have left the
    // checked ones untouched.
    std::vector<int32_t> indices{-7};
    std::vector<float> positions{-7}, normals{-7}, tangents{-7}, binormals{-7}, texCoords{-7};
    ObjReader reader;
    testing::internal::CaptureStderr();
    const int status = reader.getMeshData(regressionPath(r.file).c_str(), vertexCount, indices,
                                          positions, normals, tangents, binormals, texCoords);
    testing::internal::GetCapturedStderr();
    if (r.outcome == Outcome::Rejected) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(vertexCount, -7);
        EXPECT_EQ(indices, std::vector<int32_t>{-7});
        EXPECT_EQ(positions, std::vector<float>{-7});
        return;
    }
    ASSERT_EQ(status, 1);
    // Must hold before the cast below: a negative count such as the marker would turn into a huge
    // size_t.
    ASSERT_GT(vertexCount, 0);
    const size_t n = static_cast<size_t>(vertexCount);
    EXPECT_EQ(positions.size(), 3 * n);
    EXPECT_EQ(normals.size(), 3 * n);
    EXPECT_EQ(tangents.size(), 3 * n);
    EXPECT_EQ(binormals.size(), 3 * n);
    // Texture coordinates have two floats per vertex where the other arrays have three: 4 vertices
    // give 8 values here and 12 there.
    EXPECT_EQ(texCoords.size(), 2 * n);
    ASSERT_FALSE(indices.empty());
    EXPECT_EQ(indices.size() % 3, 0u);
    for (int32_t index : indices) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, vertexCount);
    }
    expectUnitOrNoDirection(normals, "normal");
    expectUnitOrNoDirection(tangents, "tangent");
    expectUnitOrNoDirection(binormals, "binormal");
}

void checkParserFile(const Reproducer& r) {
    ObjIO io;
    const bool loaded = io.load(regressionPath(r.file).c_str());
    // Fatal on a mismatch, so the data is inspected only when loading gave the expected result.
    ASSERT_EQ(loaded, r.outcome == Outcome::Accepted);
    if (!loaded) return;
    std::vector<const char*> names;
    std::vector<std::vector<float>> values;
    std::vector<uint64_t> strides, counts;
    // Stays 0 when there are no attributes, and then any position index fails the range check
    // below.
    uint64_t positionCount = 0;
    if (io.getAttributes(names, values, strides, counts)) {
        for (size_t i = 0; i < names.size(); ++i) {
            // Strides are in bytes and a float takes 4, so 5 elements with a stride of 12 need 5 *
            // 12 / 4 = 15 floats.
            EXPECT_EQ(values[i].size(), counts[i] * strides[i] / 4) << names[i];
        }
        // Relies on positions being the first attribute returned.
        positionCount = counts[0];
    }
    std::vector<int32_t> positionIndices;
    io.getPositionIndices(positionIndices);
    EXPECT_EQ(positionIndices.size(), 3ull * io.getTriangleCount());
    for (int32_t index : positionIndices) {
        EXPECT_GE(index, 0);
        EXPECT_LT(static_cast<uint64_t>(index), positionCount);
    }
}

TEST(FuzzRegression, EachReproducerGivesItsDefinedOutcome) {
    for (const Reproducer& r : kReproducers) {
        SCOPED_TRACE(std::string(r.file) + ": " + r.what);
        // The folder in the table entry selects the unit under test; whatever is not below
        // objreader/ goes to ObjIO.
        if (startsWith(r.file, "objreader/")) {
            checkReaderFile(r);
        } else {
            checkParserFile(r);
        }
    }
}

// A reproducer that is added to the folder but not to the table would never run.
TEST(FuzzRegression, EveryReproducerIsListed) {
    std::set<std::string> listed;
    for (const Reproducer& r : kReproducers) listed.insert(r.file);
    for (const char* dir : {"objio", "objreader"}) {
        const std::filesystem::path folder = regressionPath(dir);
        // A missing folder counts as empty; iterating over it would throw.
        if (!std::filesystem::exists(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            // Builds the same form as the table, folder, slash and file name, since the lookup
            // compares whole strings.
            const std::string file = std::string(dir) + "/" + entry.path().filename().string();
            EXPECT_TRUE(listed.count(file)) << file << " is not in the table";
        }
    }
}

}  // namespace
