#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Deterministic test meshes for the importer: textured, normalled grids and tori of a
// requested size, written as OBJ text. The same spec always gives the same text.
//
// Every face is a quad or, in about a third of the cells, a pair of triangles, so a mesh of n
// cells has 2n triangles after fan triangulation. Faces are spread over a few smoothing
// groups in bands. Texture coordinates run from 0 to 1 (times the repeat) over the surface; a torus
// repeats its seam positions with texture coordinates of the far edge, as modelling tools do.
// Normals are those of the smooth surface.
namespace meshgen {

enum class Shape { Grid, Torus };

struct MeshSpec {
    Shape shape = Shape::Torus;
    // About this many triangles; the mesh has the nearest whole number of cells, and at
    // least a small minimum.
    uint64_t targetTriangles = 10000;
    // Bands of faces, one smoothing group each ("s 1", "s 2", ...); at least 1.
    uint32_t smoothingGroups = 4;
    // Deformation of the surface, in turns (0 to 1 is one full cycle): a wave across the
    // grid, a wobble of the torus's tube. Stepping it from frame to frame animates the shape
    // without changing the mesh's connectivity.
    double phase = 0.0;
    // How many times the texture repeats across the surface in each direction (texture
    // coordinates run from 0 to this value). Any size of mesh keeps its tangent directions
    // with the default single mapping, however small the texture area of its triangles.
    double textureRepeat = 1.0;
};

// An OBJ mesh as the file will hold it; all indices zero-based.
struct ObjMesh {
    struct Corner {
        uint32_t position;
        uint32_t texCoord;
        uint32_t normal;
    };
    struct Face {
        uint32_t firstCorner;  // into corners
        uint32_t cornerCount;  // 3 or 4
        uint32_t smoothingGroup;
    };
    std::vector<float> positions;  // x, y, z
    std::vector<float> texCoords;  // s, t
    std::vector<float> normals;    // x, y, z, unit length
    std::vector<Corner> corners;
    std::vector<Face> faces;

    // Triangles after fan triangulation.
    uint64_t triangleCount() const;
};

// Largest accepted targetTriangles: keeps a mistyped size from exhausting memory.
constexpr uint64_t kMaxTriangles = 50000000;

// Builds the mesh that `spec` describes. A targetTriangles above kMaxTriangles is taken as that.
ObjMesh generateMesh(const MeshSpec& spec);

// Writes the mesh as OBJ text; `comment`, when not empty, becomes the first line (after "# ").
// Returns false when the stream reports a failure.
bool writeObj(const ObjMesh& mesh, std::ostream& out, const std::string& comment);

// Writes the mesh to the named file, replacing it. False when it cannot be written.
bool writeObjFile(const ObjMesh& mesh, const std::string& path, const std::string& comment);

// "grid" or "torus"; false for any other text.
bool parseShape(const std::string& text, Shape& shape);
const char* shapeName(Shape shape);

}  // namespace meshgen
