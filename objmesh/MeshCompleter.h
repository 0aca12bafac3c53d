#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Completes an indexed triangle mesh handed over as a list of named vertex attributes:
// makes vertex normals, cylindrical texture coordinates, tangents and binormals where the
// caller wants them and the input lacks them, and gives vertices extra copies at texture
// wrap seams and at creases between neighbouring tangent frames.
//
// A completer holds nothing but its message list; every other datum lives within one call.
// Completers are not copied.
class MeshCompleter {
  public:
    // One named vertex attribute.
    //   "indices":           intValues, three vertex numbers per triangle.
    //   every other name:    floatValues, three floats per vertex (vertex v at 3v..3v+2).
    // Known names: "position", "indices", "normal", "tex0" (s, t, r), "tangent", "binormal".
    struct VertexAttribute {
        std::string name;
        std::vector<int32_t> intValues;
        std::vector<float> floatValues;

        explicit VertexAttribute(const std::string& attributeName = std::string())
            : name(attributeName) {}
    };

    // One triangle edge as the crease test records it. Ordered by the vertex pair only, so
    // two edges with the same pair are the same key whatever triangle recorded them.
    struct Edge {
        uint32_t lowVertex;
        uint32_t highVertex;
        uint32_t triangle;

        bool operator<(const Edge& other) const {
            if (lowVertex != other.lowVertex) return lowVertex < other.lowVertex;
            return highVertex < other.highVertex;
        }
    };

    MeshCompleter() = default;
    MeshCompleter(const MeshCompleter&) = delete;
    MeshCompleter& operator=(const MeshCompleter&) = delete;

    // One entry per failed call of completeMesh, oldest first. Never cleared by the class.
    std::vector<std::string> messages;

    void addMessage(const std::string& message);

    // Completes the mesh in `input` into `output`.
    //
    // input:        must hold "position" and "indices"; may hold "normal", "tex0" and
    //               attributes of other names. When two share a name, the later one counts.
    //               Every per-vertex attribute that is used ("normal", "tex0", and any the
    //               output names) must hold as many floats as "position".
    // output:       the names say what is wanted ("position" and "indices" required). The
    //               arrays put in are ignored and refilled. Entries keep their order; the
    //               routine appends "normal", "tex0", "tangent", "binormal" (in that order)
    //               when a step needs one the caller did not name. Attributes of other names
    //               without input of that name end as copies of the positions. Every split
    //               appends one vertex to every entry other than "indices", so all
    //               per-vertex outputs end with three floats per final vertex.
    // creaseAngle:  radians; tangent frames whose directions differ by more split the edge.
    //               A triangle whose texture coordinates coincide or lie on one line has no
    //               tangent directions; one that is merely small in texture space keeps them.
    //               Nor does one whose directions overflow (positions too far apart for its
    //               texture edges): both are zero rather than infinite or NaN.
    // textureMatrix: 16 floats, column-major, applied to (s, t, r, 1) after the seam fix;
    //               null for none.
    // creaseMode:   0 splits vertices at creases; any other value does not.
    // wrapMode:     2 splits vertices at texture wrap seams and merges the tangent sums of
    //               the copies; any other value does neither. Coordinates from the input are
    //               split where s or t wraps, generated ones where s wraps (their t is the
    //               height along the mesh's longest axis and never wraps).
    // weightMode:   5 adds unit face normals; any other value adds the cross product of the
    //               unit edges at the first corner (weighted by the sine of that angle).
    //
    // Returns true when the mesh was completed. Returns false, with one new entry in
    // `messages`, when a required attribute is missing or the input is malformed (empty or
    // ragged arrays, an index outside the vertex range, lengths that differ from the
    // positions', coordinates that are not finite); `output` then holds its emptied entries,
    // except those copied from inputs of the same name, and is not extended.
    // `input` and `output` may be the same list.
    bool completeMesh(const std::vector<VertexAttribute>& input,
                      std::vector<VertexAttribute>& output, float creaseAngle,
                      const float* textureMatrix, int32_t creaseMode, int32_t wrapMode,
                      int32_t weightMode);
};
