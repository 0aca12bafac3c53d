// File bytes -> ObjReader::getMeshData, checking the record it promises: arrays of the right
// lengths, every index below the vertex count, normals, tangents and binormals of unit length
// or (0, 0, 1); on failure no destination touched; a second read of the file the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ObjReader.h"

namespace {

// Collects the outputs of one read, each starting at -7 so that a destination the reader touched
// can be told from one it left alone, even if it was only cleared. The markers also serve
// successful reads: a reader that appended instead of replacing would return 13 position floats
// for 4 vertices, and checkRecord expects 12.
struct Record {
    int32_t vertexCount = -7;
    std::vector<int32_t> triangleIndices{-7};
    std::vector<float> positions{-7.0f};
    std::vector<float> normals{-7.0f};
    std::vector<float> tangents{-7.0f};
    std::vector<float> binormals{-7.0f};
    std::vector<float> texCoords{-7.0f};
};

// Compares with a newly made Record, so the marker values are stated only in the struct.
bool untouched(const Record& r) {
    const Record fresh;
    return r.vertexCount == fresh.vertexCount && r.triangleIndices == fresh.triangleIndices &&
           r.positions == fresh.positions && r.normals == fresh.normals &&
           r.tangents == fresh.tangents && r.binormals == fresh.binormals &&
           r.texCoords == fresh.texCoords;
}

// Compares bits, so a NaN equals the same NaN, while 0 and -0 differ.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

void checkDirections(const std::vector<float>& v) {
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const float x = v[i], y = v[i + 1], z = v[i + 2];
        const bool fallback = x == 0.0f && y == 0.0f && z == 1.0f;
        // Widening to double before multiplying keeps the square of a large float from overflowing
        // to infinity.
        const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
        // Written as a negated "less than" so that a NaN length, for which every comparison is
        // false, is reported too. (0.6, 0.8, 0) passes; (0, 0, 2) does not.
        if (!fallback && !(std::fabs(length - 1.0) < 1e-3)) {
            std::fprintf(stderr, "vector %zu is (%g, %g, %g), length %g\n", i / 3, x, y, z, length);
            // Always fails when reached, as its condition was just found false; it comes after the
            // print so that the vector is shown first.
            FUZZ_CHECK(fallback || std::fabs(length - 1.0) < 1e-3);
        }
    }
}

// The order matters: the count must be positive before it is cast to size_t, and the array lengths
// must be right before checkDirections, which would skip an incomplete last triple.
void checkRecord(const Record& r) {
    FUZZ_CHECK(r.vertexCount > 0);
    const size_t n = static_cast<size_t>(r.vertexCount);
    FUZZ_CHECK(r.positions.size() == 3 * n);
    FUZZ_CHECK(r.normals.size() == 3 * n);
    FUZZ_CHECK(r.tangents.size() == 3 * n);
    FUZZ_CHECK(r.binormals.size() == 3 * n);
    FUZZ_CHECK(r.texCoords.size() == 2 * n);
    FUZZ_CHECK(!r.triangleIndices.empty() && r.triangleIndices.size() % 3 == 0);
    for (int32_t index : r.triangleIndices)
        FUZZ_CHECK(index >= 0 && static_cast<size_t>(index) < n);
    checkDirections(r.normals);
    checkDirections(r.tangents);
    checkDirections(r.binormals);
}

int read(ObjReader& reader, const std::string& file, Record& r) {
    return reader.getMeshData(file.c_str(), r.vertexCount, r.triangleIndices, r.positions,
                              r.normals, r.tangents, r.binormals, r.texCoords);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& file = FuzzInput::path();
    if (!FuzzInput::write(file, data, size)) return 0;

    ObjReader reader;
    Record first;
    const int result = read(reader, file, first);
    FUZZ_CHECK(result == 0 || result == 1);
    // A refused file is an ordinary outcome for arbitrary bytes, so it ends the run normally once
    // the markers and the message are checked.
    if (result == 0) {
        FUZZ_CHECK(untouched(first));
        FUZZ_CHECK(!reader.getMessage().empty());
        return 0;
    }
    FUZZ_CHECK(reader.getMessage().empty());
    checkRecord(first);
    // Only vertices that some triangle uses are handed on.
    std::vector<bool> used(static_cast<size_t>(first.vertexCount), false);
    // Indexing is in range because checkRecord has already tested each index. With 4 vertices and
    // the one triangle 0, 1, 2, used[3] would stay false and fail the next loop.
    for (int32_t v : first.triangleIndices) used[static_cast<size_t>(v)] = true;
    for (bool u : used) FUZZ_CHECK(u);

    // A reader may read again; nothing of the first read may leak into the second.
    Record second;
    // The same reader object is used on purpose, with a Record that holds the markers again, so
    // state kept from the first read would show up as a difference below.
    FUZZ_CHECK(read(reader, file, second) == 1);
    FUZZ_CHECK(first.vertexCount == second.vertexCount);
    FUZZ_CHECK(first.triangleIndices == second.triangleIndices);
    FUZZ_CHECK(sameBits(first.positions, second.positions));
    FUZZ_CHECK(sameBits(first.normals, second.normals));
    FUZZ_CHECK(sameBits(first.tangents, second.tangents));
    FUZZ_CHECK(sameBits(first.binormals, second.binormals));
    FUZZ_CHECK(sameBits(first.texCoords, second.texCoords));
    return 0;
}
