/*
 * Builds textured, normalled grid or torus meshes from a specification and writes them as OBJ
 * text. generateMesh() first turns the wanted triangle count into columns and rows of cells, then
 * samples a parametric surface at the cell corners, and last joins the samples into faces by
 * index. The index arithmetic depends on the samples being stored row by row with the column
 * running fastest. Writing is a separate pass over the finished mesh, which it leaves unchanged;
 * zero-based indices become one-based only there.
 */
#include "MeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>

namespace meshgen {

namespace {

const double kPi = 3.14159265358979323846;
const double kTwoPi = 2.0 * kPi;

struct Point {
    double x, y, z;
};

Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The order of the operands sets the direction: x cross y gives +z, and swapping them would turn
// the normals inward.
Point cross(Point a, Point b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The surface of each shape over (u, v) in [0, 1] x [0, 1]; u runs across the cells' columns,
// v across their rows, and u x v points out of the visible side.
class Surface {
  public:
    // With aspect as rows / columns the flat grid has square cells: each is 2 / columns wide and 2
    // * aspect / rows = 2 / columns high.
    Surface(const MeshSpec& spec, uint32_t columns, uint32_t rows)
        : shape(spec.shape), phase(spec.phase), aspect(static_cast<double>(rows) / columns) {}

    Point at(double u, double v) const {
        if (shape == Shape::Grid) {
            const double height =
                0.08 * std::sin(kTwoPi * (2.0 * u + phase)) * std::cos(kTwoPi * 1.5 * v);
            return {2.0 * u, 2.0 * aspect * v, height};
        }
        const double theta = kTwoPi * u;
        const double phi = kTwoPi * v;
        // The tube radius swings between 0.2975 and 0.4025, so the ring radius below stays above
        // zero and the surface never reaches the axis. The whole factor 3 on theta makes the
        // wobble close on itself after one turn.
        const double tube = 0.35 * (1.0 + 0.15 * std::sin(3.0 * theta + kTwoPi * phase));
        const double ring = 1.0 + tube * std::cos(phi);
        return {ring * std::cos(theta), ring * std::sin(theta), tube * std::sin(phi)};
    }

    // The unit normal of the smooth surface, from central differences.
    Point normal(double u, double v) const {
        const double h = 1e-5;
        // At the edges this samples slightly outside [0, 1], which works because at() is defined
        // for any u and v. The differences are not divided by 2h, since only the direction counts
        // once the result is normalised.
        const Point du = minus(at(u + h, v), at(u - h, v));
        const Point dv = minus(at(u, v + h), at(u, v - h));
        const Point n = cross(du, dv);
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Without a direction to normalise, +z stands in and the division by zero is avoided.
        if (length == 0.0) return {0.0, 0.0, 1.0};
        return {n.x / length, n.y / length, n.z / length};
    }

  private:
    Shape shape;
    double phase;
    double aspect;
};

void append(std::vector<float>& values, Point p) {
    values.push_back(static_cast<float>(p.x));
    values.push_back(static_cast<float>(p.y));
    values.push_back(static_cast<float>(p.z));
}

// Cells of the mesh: columns across u, rows across v.
struct Layout {
    uint32_t columns;
    uint32_t rows;
};

Layout layoutFor(const MeshSpec& spec) {
    // A target of 0 is raised to 1 and a huge one is cut to the limit before any arithmetic, which
    // keeps the later casts to 32 bits within range.
    const uint64_t target = std::min(std::max<uint64_t>(spec.targetTriangles, 1), kMaxTriangles);
    // Two triangles to a cell, rounded up: 10000 triangles need 5000 cells, and 1 triangle still
    // needs a whole cell.
    const uint64_t cells = (target + 1) / 2;
    if (spec.shape == Shape::Grid) {
        const uint64_t columns =
            std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(std::sqrt(double(cells)))));
        // Rounding up keeps columns * rows from falling below the cells asked for. 5000 cells give
        // 71 columns and 71 rows, so 5041 cells.
        const uint64_t rows = std::max<uint64_t>(1, (cells + columns - 1) / columns);
        return {static_cast<uint32_t>(columns), static_cast<uint32_t>(rows)};
    }
    // A torus twice as long around as around its tube; at least three cells each way so that
    // no face spans half a turn.
    const uint64_t rows =
        std::max<uint64_t>(3, static_cast<uint64_t>(std::llround(std::sqrt(cells / 2.0))));
    // For 5000 cells rows is sqrt(2500) = 50 and columns is 100, exactly 10000 triangles. The
    // smallest torus is 3 by 3 cells, or 18 triangles.
    const uint64_t columns = std::max<uint64_t>(3, (cells + rows - 1) / rows);
    return {static_cast<uint32_t>(columns), static_cast<uint32_t>(rows)};
}

}  // namespace

uint64_t ObjMesh::triangleCount() const {
    uint64_t triangles = 0;
    // A fan over n corners has n - 2 triangles. The subtraction is unsigned, so a face needs at
    // least 2 corners or it wraps round.
    for (const Face& face : faces) triangles += face.cornerCount - 2;
    return triangles;
}

ObjMesh generateMesh(const MeshSpec& spec) {
    const Layout layout = layoutFor(spec);
    const uint32_t columns = layout.columns;
    const uint32_t rows = layout.rows;
    // No more groups than rows, so that each group number gets at least one row of faces.
    const uint32_t groups = std::max<uint32_t>(1, std::min(spec.smoothingGroups, rows));
    const bool torus = spec.shape == Shape::Torus;
    const Surface surface(spec, columns, rows);

    // A torus wraps: its last column and row of positions are its first ones again.
    const uint32_t positionColumns = torus ? columns : columns + 1;
    const uint32_t positionRows = torus ? rows : rows + 1;
    // Texture coordinates keep the extra column and row even on a torus, because a seam position
    // needs both 0 and the full repeat value.
    const uint32_t texCoordColumns = columns + 1;

    ObjMesh mesh;
    mesh.positions.reserve(3 * size_t(positionColumns) * positionRows);
    mesh.normals.reserve(mesh.positions.capacity());
    for (uint32_t j = 0; j < positionRows; ++j) {
        for (uint32_t i = 0; i < positionColumns; ++i) {
            const double u = double(i) / columns;
            const double v = double(j) / rows;
            append(mesh.positions, surface.at(u, v));
            append(mesh.normals, surface.normal(u, v));
        }
    }
    // Zero, negative and NaN repeats all fail this comparison and fall back to 1.
    const double repeat = spec.textureRepeat > 0.0 ? spec.textureRepeat : 1.0;
    mesh.texCoords.reserve(2 * size_t(texCoordColumns) * (rows + 1));
    for (uint32_t j = 0; j <= rows; ++j) {
        for (uint32_t i = 0; i <= columns; ++i) {
            mesh.texCoords.push_back(static_cast<float>(repeat * i / columns));
            mesh.texCoords.push_back(static_cast<float>(repeat * j / rows));
        }
    }

    // The remainders fold the far edge of a torus onto its first column or row and change nothing
    // on a grid. With 100 by 50 cells, corner(100, 49) uses position 4900 but texture coordinate
    // 49 * 101 + 100 = 5049. Normals share the position index because both are stored in the same
    // loop.
    auto corner = [&](uint32_t i, uint32_t j) {
        const uint32_t position = (j % positionRows) * positionColumns + (i % positionColumns);
        return ObjMesh::Corner{position, j * texCoordColumns + i, position};
    };
    auto addFace = [&](std::initializer_list<ObjMesh::Corner> corners, uint32_t group) {
        // The face must be recorded before its corners are inserted, as the current size of the
        // corner list is its first corner.
        mesh.faces.push_back({static_cast<uint32_t>(mesh.corners.size()),
                              static_cast<uint32_t>(corners.size()), group});
        mesh.corners.insert(mesh.corners.end(), corners);
    };

    mesh.faces.reserve(size_t(columns) * rows * 4 / 3 + 1);
    mesh.corners.reserve(size_t(columns) * rows * 4);
    for (uint32_t j = 0; j < rows; ++j) {
        // With 50 rows and 4 groups, rows 0 to 12 get group 1 and row 13 starts group 2 (52 / 50 =
        // 1). The 64-bit product can't overflow.
        const uint32_t group = 1 + static_cast<uint32_t>(uint64_t(j) * groups / rows);
        for (uint32_t i = 0; i < columns; ++i) {
            // a, b, c, d run round the cell counterclockwise as seen from the visible side, which
            // both kinds of face keep.
            const ObjMesh::Corner a = corner(i, j);
            const ObjMesh::Corner b = corner(i + 1, j);
            const ObjMesh::Corner c = corner(i + 1, j + 1);
            const ObjMesh::Corner d = corner(i, j + 1);
            // Splits columns 0, 3, 6 in row 0 and columns 1, 4, 7 in row 1, so the triangles lie
            // on diagonals. Only the indices decide, so the phase never alters the connectivity.
            if ((i + 2 * uint64_t(j)) % 3 == 0) {
                addFace({a, b, c}, group);
                addFace({a, c, d}, group);
            } else {
                addFace({a, b, c, d}, group);
            }
        }
    }
    return mesh;
}

bool writeObj(const ObjMesh& mesh, std::ostream& out, const std::string& comment) {
    // Lines are formatted into one buffer and written in large pieces: a million-triangle
    // mesh is tens of megabytes of text.
    std::string text;
    text.reserve(1 << 20);
    char line[160];
    auto flush = [&]() {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    };
    auto put = [&](int length) {
        // snprintf answers a negative number on failure, which counts as no text. It answers the
        // full length even when it cuts the text short, so a longer format would need a larger
        // line buffer.
        text.append(line, static_cast<size_t>(std::max(length, 0)));
        if (text.size() > (1u << 20) - sizeof(line)) flush();
    };

    if (!comment.empty()) {
        text += "# ";
        text += comment;
        text += '\n';
    }
    // Written as k + 2 < size() because size() - 2 would wrap round on an empty list.
    for (size_t k = 0; k + 2 < mesh.positions.size(); k += 3) {
        put(std::snprintf(line, sizeof(line), "v %.7g %.7g %.7g\n", mesh.positions[k],
                          mesh.positions[k + 1], mesh.positions[k + 2]));
    }
    for (size_t k = 0; k + 1 < mesh.texCoords.size(); k += 2) {
        put(std::snprintf(line, sizeof(line), "vt %.7g %.7g\n", mesh.texCoords[k],
                          mesh.texCoords[k + 1]));
    }
    for (size_t k = 0; k + 2 < mesh.normals.size(); k += 3) {
        put(std::snprintf(line, sizeof(line), "vn %.7g %.7g %.7g\n", mesh.normals[k],
                          mesh.normals[k + 1], mesh.normals[k + 2]));
    }
    uint32_t currentGroup = 0;  // "s off" until the first face says otherwise
    for (const ObjMesh::Face& face : mesh.faces) {
        if (face.smoothingGroup != currentGroup) {
            currentGroup = face.smoothingGroup;
            if (currentGroup == 0) {
                put(std::snprintf(line, sizeof(line), "s off\n"));
            } else {
                put(std::snprintf(line, sizeof(line), "s %u\n", currentGroup));
            }
        }
        // Added without put(), so a flush can fall in the middle of a face; the stream joins the
        // pieces again.
        text += 'f';
        for (uint32_t k = 0; k < face.cornerCount; ++k) {
            const ObjMesh::Corner& c = mesh.corners[face.firstCorner + k];
            put(std::snprintf(line, sizeof(line), " %u/%u/%u", c.position + 1, c.texCoord + 1,
                              c.normal + 1));
        }
        text += '\n';
    }
    flush();
    // Pushes the stream's own buffer out, so that a late write error is part of the answer.
    out.flush();
    return static_cast<bool>(out);
}

bool writeObjFile(const ObjMesh& mesh, const std::string& path, const std::string& comment) {
    // Binary mode keeps line ends as a single '\n' on Windows too, so the bytes are the same on
    // each system.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (!writeObj(mesh, out, comment)) return false;
    // Closing can still fail while writing the last bytes, so the state is tested after it and not
    // left to the destructor.
    out.close();
    return static_cast<bool>(out);
}

// The match is exact and case-sensitive; on a mismatch shape keeps its old value.
bool parseShape(const std::string& text, Shape& shape) {
    if (text == "grid") {
        shape = Shape::Grid;
        return true;
    }
    if (text == "torus") {
        shape = Shape::Torus;
        return true;
    }
    return false;
}

const char* shapeName(Shape shape) {
    return shape == Shape::Grid ? "grid" : "torus";
}

}  // namespace meshgen
