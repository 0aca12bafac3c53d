#include "MeshCompleter.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <map>

#include "algebra.h"

namespace {

typedef std::map<std::string, size_t> NameMap;
typedef MeshCompleter::VertexAttribute VertexAttribute;

const char* const INDICES = "indices";
const char* const POSITION = "position";
const char* const NORMAL = "normal";
const char* const TEX0 = "tex0";
const char* const TANGENT = "tangent";
const char* const BINORMAL = "binormal";

bool has(const NameMap& map, const char* name) {
    return map.find(name) != map.end();
}

// Position of `name` in the output list; appends an empty entry of that name when the
// caller did not ask for it.
size_t outputEntry(std::vector<VertexAttribute>& output, NameMap& outmap, const char* name) {
    NameMap::const_iterator it = outmap.find(name);
    if (it != outmap.end()) return it->second;
    output.push_back(VertexAttribute(name));
    outmap[name] = output.size() - 1;
    return output.size() - 1;
}

bool allFinite(const std::vector<float>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// The points of the call contract that the rest of the routine relies on to stay inside its
// arrays. Returns an empty text when the input is sound, otherwise the reason.
std::string contractViolation(const std::vector<VertexAttribute>& input, const NameMap& inmap,
                              const std::vector<VertexAttribute>& output) {
    const std::vector<float>& positions = input[inmap.find(POSITION)->second].floatValues;
    const std::vector<int32_t>& indices = input[inmap.find(INDICES)->second].intValues;
    if (positions.empty()) return "Empty position in input";
    if (positions.size() % 3 != 0) return "Length of position in input is not a multiple of 3";
    if (indices.empty()) return "Empty indices in input";
    if (indices.size() % 3 != 0) return "Length of indices in input is not a multiple of 3";

    // Every triangle can add at most six wrap-seam and six crease copies; vertex numbers
    // must stay representable in the signed 32-bit index array.
    const uint64_t vertexCount = positions.size() / 3;
    const uint64_t triangleCount = indices.size() / 3;
    if (vertexCount + 12u * triangleCount > static_cast<uint64_t>(INT32_MAX)) {
        return "Too many vertices for 32-bit indices in input";
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<uint64_t>(indices[i]) >= vertexCount) {
            return "Index out of range in input";
        }
    }

    // Per-vertex inputs that are read or copied into the output must line up with the
    // positions, or splits would read past their ends.
    std::set<std::string> used;
    used.insert(NORMAL);
    used.insert(TEX0);
    for (size_t i = 0; i < output.size(); ++i) used.insert(output[i].name);
    used.erase(INDICES);
    used.erase(POSITION);
    for (std::set<std::string>::const_iterator it = used.begin(); it != used.end(); ++it) {
        NameMap::const_iterator in = inmap.find(*it);
        if (in == inmap.end()) continue;
        if (input[in->second].floatValues.size() != positions.size()) {
            return "Length of " + *it + " in input differs from position";
        }
    }

    const char* const coordinates[] = {POSITION, NORMAL, TEX0};
    for (size_t c = 0; c < 3; ++c) {
        NameMap::const_iterator in = inmap.find(coordinates[c]);
        if (in != inmap.end() && !allFinite(input[in->second].floatValues)) {
            return std::string("Coordinate that is not finite in ") + coordinates[c] + " of input";
        }
    }
    return std::string();
}

vec3 vertexAt(const std::vector<float>& values, int32_t v) {
    const size_t i = 3 * static_cast<size_t>(v);
    return vec3(values[i], values[i + 1], values[i + 2]);
}

void storeVertex(std::vector<float>& values, size_t v, const vec3& value) {
    values[3 * v] = value.x;
    values[3 * v + 1] = value.y;
    values[3 * v + 2] = value.z;
}

void appendVertexCopy(std::vector<float>& values, int32_t v) {
    // Read first: push_back may move the array.
    const size_t i = 3 * static_cast<size_t>(v);
    const float a = values[i], b = values[i + 1], c = values[i + 2];
    values.push_back(a);
    values.push_back(b);
    values.push_back(c);
}

// How a triangle's texture coordinates span its surface, from the texture-space edges
// (ds1, dt1) and (ds2, dt2) of its first corner. Twice the signed texture-space area,
// ds1 dt2 - dt1 ds2, is the n.x of the tangent computation (the same for every axis).
//   Large:          above 0.00001, the fixed bound.
//   SmallButShaped: at most 0.00001 but above 0.00001 times |ds1 dt2| + |dt1 ds2|, the size of
//                   the two products it is the difference of. A fixed bound alone would take
//                   every triangle of a dense mesh for a degenerate one; measured against its
//                   own edges a small triangle keeps its directions unless its texture corners
//                   are collinear up to rounding: the bound is about 170 times the rounding
//                   error of the difference (2^-24 of the products).
//   Degenerate:     coincident or collinear texture coordinates: no direction.
enum class TextureArea { Large, SmallButShaped, Degenerate };

TextureArea textureArea(float ds1, float dt1, float ds2, float dt2) {
    const float doubleArea = std::fabs(ds1 * dt2 - dt1 * ds2);
    if (doubleArea > 0.00001f) return TextureArea::Large;
    const float size = std::fabs(ds1 * dt2) + std::fabs(dt1 * ds2);
    if (doubleArea > 0.00001f * size) return TextureArea::SmallButShaped;
    return TextureArea::Degenerate;
}

bool allFinite(const float (&a)[3], const float (&b)[3]) {
    for (size_t i = 0; i < 3; ++i) {
        if (!std::isfinite(a[i]) || !std::isfinite(b[i])) return false;
    }
    return true;
}

// The working data of one call.
class Completion {
  public:
    // Needs "position" and "indices" in outmap (the checks have passed).
    Completion(const std::vector<VertexAttribute>& input, std::vector<VertexAttribute>& output,
               NameMap& inmap, NameMap& outmap)
        : input_(input),
          output_(output),
          inmap_(inmap),
          outmap_(outmap),
          positionSlot_(outmap.find(POSITION)->second),
          indicesSlot_(outmap.find(INDICES)->second) {
        for (size_t i = 0; i < output_.size(); ++i) {
            if (output_[i].name != INDICES) vertexSlots_.push_back(i);
        }
    }

    void run(float creaseAngle, const float* textureMatrix, int32_t creaseMode, int32_t wrapMode,
             int32_t weightMode) {
        prepareVertices();

        const bool normalsWanted = has(outmap_, NORMAL);
        const bool texCoordsWanted = has(outmap_, TEX0);
        const bool tangentsWanted = has(outmap_, BINORMAL) || has(outmap_, TANGENT);
        const bool inputHasNormals = has(inmap_, NORMAL);

        if ((normalsWanted || tangentsWanted) && !inputHasNormals) computeNormals(weightMode);
        if (texCoordsWanted || tangentsWanted) {
            completeTexCoords(wrapMode == 2);
            if (textureMatrix != nullptr) applyTextureMatrix(textureMatrix);
        }
        if (tangentsWanted) computeTangentFrames(creaseAngle, creaseMode == 0, wrapMode == 2);
    }

  private:
    std::vector<float>& positions() { return output_[positionSlot_].floatValues; }
    std::vector<int32_t>& indices() { return output_[indicesSlot_].intValues; }
    size_t vertexCount() { return positions().size() / 3; }

    // The output entry of `name`, appended when the caller did not name it; an appended
    // entry carries per-vertex floats like every entry not named "indices".
    size_t outputSlot(const char* name) {
        const size_t before = output_.size();
        const size_t slot = outputEntry(output_, outmap_, name);
        if (output_.size() != before) vertexSlots_.push_back(slot);
        return slot;
    }

    void prepareVertices() {
        identicalVertices_.assign(vertexCount(), std::set<uint32_t>());
        const std::vector<float>& source = positions();
        for (size_t slot : vertexSlots_) {
            if (output_[slot].floatValues.empty()) output_[slot].floatValues = source;
        }
    }

    void computeNormals(int32_t weightMode) {
        const size_t normalOut = outputSlot(NORMAL);
        std::vector<float>& normals = output_[normalOut].floatValues;
        const std::vector<float>& points = positions();
        const std::vector<int32_t>& tri = indices();
        normals.assign(points.size(), 0.0f);

        for (size_t k = 0; k + 2 < tri.size(); k += 3) {
            const vec3 p0 = vertexAt(points, tri[k]);
            vec3 edge0 = vertexAt(points, tri[k + 1]) - p0;
            vec3 edge1 = vertexAt(points, tri[k + 2]) - p0;
            // Unit edges: the face normal's length is the sine of the first corner's angle.
            edge0.normalize();
            edge1.normalize();
            vec3 faceNormal = cross(edge0, edge1);
            if (weightMode == 5) faceNormal.normalize();
            for (size_t c = 0; c < 3; ++c) {
                const size_t v = 3 * static_cast<size_t>(tri[k + c]);
                normals[v] += faceNormal.x;
                normals[v + 1] += faceNormal.y;
                normals[v + 2] += faceNormal.z;
            }
        }
        for (size_t v = 0; v < normals.size() / 3; ++v) {
            vec3 n = vertexAt(normals, static_cast<int32_t>(v));
            n.normalize();
            storeVertex(normals, v, n);
        }
    }

    void completeTexCoords(bool fixWrapSeams) {
        texOut_ = outputSlot(TEX0);
        NameMap::const_iterator in = inmap_.find(TEX0);
        const bool generated = in == inmap_.end();
        if (!generated) {
            output_[texOut_].floatValues = input_[in->second].floatValues;
        } else {
            generateCylindricalTexCoords();
        }
        // A generated t is the height along the major axis: it never wraps, so only s is
        // fixed there. Splitting at t would give triangles that span the height copies at
        // t + 1, with no extent in t and no tangent direction.
        if (fixWrapSeams) fixSeams(generated ? 1 : 2);
    }

    void generateCylindricalTexCoords() {
        std::vector<float>& tex = output_[texOut_].floatValues;
        const std::vector<float>& points = positions();
        tex = points;

        const float m = std::numeric_limits<float>::max();
        vec3 maxPosition(-m, -m, -m);
        vec3 minPosition(m, m, m);
        for (size_t v = 0; v < points.size() / 3; ++v) {
            const vec3 p = vertexAt(points, static_cast<int32_t>(v));
            maxPosition.x = maxFloat(maxPosition.x, p.x);
            maxPosition.y = maxFloat(maxPosition.y, p.y);
            maxPosition.z = maxFloat(maxPosition.z, p.z);
            minPosition.x = minFloat(minPosition.x, p.x);
            minPosition.y = minFloat(minPosition.y, p.y);
            minPosition.z = minFloat(minPosition.z, p.z);
        }
        const vec3 extent = maxPosition - minPosition;
        const float dx = std::fabs(extent.x);
        const float dy = std::fabs(extent.y);
        const float dz = std::fabs(extent.z);

        // Ties go to x before z before y.
        int majorAxis, minorAxis;
        if (dx >= dy && dx >= dz) {
            majorAxis = 0;
            minorAxis = dy <= dz ? 1 : 2;
        } else if (dz >= dy && dz >= dx) {
            majorAxis = 2;
            minorAxis = dy <= dx ? 1 : 0;
        } else {
            majorAxis = 1;
            minorAxis = dx <= dz ? 0 : 2;
        }
        const int thirdAxis = 3 - majorAxis - minorAxis;
        const float deltaMajor = majorAxis == 0 ? dx : (majorAxis == 1 ? dy : dz);
        const vec3 centre = (maxPosition + minPosition) / 2.0f;

        for (size_t v = 0; v < points.size() / 3; ++v) {
            const vec3 d = centre - vertexAt(points, static_cast<int32_t>(v));
            const float Major = d[majorAxis];
            const float Minor = d[minorAxis];
            float h = d[thirdAxis];
            // Keeps atan2 away from its undefined origin on the axis itself.
            if (std::fabs(h) < 0.0001f) h = h >= 0.0f ? 0.0001f : -0.0001f;
            float a = std::atan2(Minor, h);
            a = static_cast<float>(static_cast<double>(a) / 3.141592654);
            float s = 0.5f * a + 0.5f;
            float t = Major / deltaMajor + 0.5f;
            // A flat major axis gives t = 0/0; the clamps turn it into 0.
            s = maxFloat(s, 0.0f);
            t = maxFloat(t, 0.0f);
            s = minFloat(s, 1.0f);
            t = minFloat(t, 1.0f);
            float storedS = s - 0.25f;
            if (storedS < 0.0f) storedS += 1.0f;
            tex[3 * v] = storedS;
            tex[3 * v + 1] = 1.0f - t;
            tex[3 * v + 2] = 1.0f;
        }
    }

    // Gives the smaller corner of every edge that spans half the texture or more a copy one
    // unit higher, so the triangle runs past the wrap instead of back across the texture.
    // `components` 2 runs the s pass and then the t pass of each triangle, 1 the s pass only.
    void fixSeams(size_t components) {
        const size_t indexCount = indices().size();
        for (size_t i = 0; i + 2 < indexCount; i += 3) {
            for (size_t component = 0; component < components; ++component) {
                for (size_t j = 0; j < 3; ++j) {
                    const size_t a = i + j;
                    const size_t b = j == 2 ? i : i + j + 1;
                    // Taken again for each edge: a split appends to the array.
                    const std::vector<float>& tex = output_[texOut_].floatValues;
                    const std::vector<int32_t>& tri = indices();
                    const float ua = tex[3 * static_cast<size_t>(tri[a]) + component];
                    const float ub = tex[3 * static_cast<size_t>(tri[b]) + component];
                    if (std::fabs(ub - ua) < 0.5f) continue;
                    const size_t corner = ub > ua ? a : b;
                    splitSeamCorner(corner, component);
                }
            }
        }
    }

    void splitSeamCorner(size_t corner, size_t component) {
        std::vector<int32_t>& tri = indices();
        const int32_t oldVertex = tri[corner];
        const size_t oldIndex = static_cast<size_t>(oldVertex);
        const size_t theNewIndex = output_[texOut_].floatValues.size() / 3;
        for (size_t slot : vertexSlots_) {
            std::vector<float>& values = output_[slot].floatValues;
            appendVertexCopy(values, oldVertex);
            if (slot == texOut_) values[3 * theNewIndex + component] += 1.0f;
        }
        identicalVertices_.push_back(std::set<uint32_t>());
        identicalVertices_[oldIndex].insert(static_cast<uint32_t>(theNewIndex));
        identicalVertices_[theNewIndex].insert(static_cast<uint32_t>(oldIndex));
        tri[corner] = static_cast<int32_t>(theNewIndex);
    }

    void applyTextureMatrix(const float* textureMatrix) {
        const mat4 matrix(textureMatrix);
        std::vector<float>& tex = output_[texOut_].floatValues;
        for (size_t v = 0; v < tex.size() / 3; ++v) {
            const vec4 str(vertexAt(tex, static_cast<int32_t>(v)));
            storeVertex(tex, v, vec3(matrix * str));
        }
    }

    void computeTangentFrames(float creaseAngle, bool splitCreases, bool mergeLinked) {
        const size_t tangentOut = outputSlot(TANGENT);
        output_[tangentOut].floatValues = positions();
        const size_t binormalOut = outputSlot(BINORMAL);
        output_[binormalOut].floatValues = positions();

        const size_t indexCount = indices().size();
        const size_t triangleCount = indexCount / 3;
        std::vector<vec3> sVector, tVector, sxtVector;
        sVector.reserve(triangleCount);
        tVector.reserve(triangleCount);
        sxtVector.reserve(triangleCount);
        std::set<MeshCompleter::Edge> edges;
        const float c = std::cos(creaseAngle);

        for (size_t k = 0; k < triangleCount; ++k) {
            const std::vector<float>& points = positions();
            const std::vector<float>& tex = output_[texOut_].floatValues;
            const std::vector<int32_t>& tri = indices();
            const size_t i0 = 3 * static_cast<size_t>(tri[3 * k]);
            const size_t i1 = 3 * static_cast<size_t>(tri[3 * k + 1]);
            const size_t i2 = 3 * static_cast<size_t>(tri[3 * k + 2]);

            const float ds1 = tex[i1] - tex[i0], dt1 = tex[i1 + 1] - tex[i0 + 1];
            const float ds2 = tex[i2] - tex[i0], dt2 = tex[i2 + 1] - tex[i0 + 1];
            const TextureArea area = textureArea(ds1, dt1, ds2, dt2);
            float dXds[3], dXdt[3];
            for (size_t axis = 0; axis < 3; ++axis) {
                const vec3 e0(points[i1 + axis] - points[i0 + axis], ds1, dt1);
                const vec3 e1(points[i2 + axis] - points[i0 + axis], ds2, dt2);
                const vec3 n = cross(e0, e1);
                if (area != TextureArea::Degenerate) {
                    dXds[axis] = -n.y / n.x;
                    dXdt[axis] = -n.z / n.x;
                } else {
                    dXds[axis] = 0.0f;
                    dXdt[axis] = 0.0f;
                }
            }
            if (!allFinite(dXds, dXdt)) {
                // Positions too far apart for the triangle's texture edges: no usable direction.
                for (size_t axis = 0; axis < 3; ++axis) dXds[axis] = dXdt[axis] = 0.0f;
            }
            vec3 sDirection(dXds[0], dXds[1], dXds[2]);
            vec3 tDirection(dXdt[0], dXdt[1], dXdt[2]);
            sDirection.normalize();
            tDirection.normalize();
            vec3 sxt = cross(sDirection, tDirection);
            sxt.normalize();
            sVector.push_back(sDirection);
            tVector.push_back(tDirection);
            sxtVector.push_back(sxt);

            if (splitCreases) testCreases(k, edges, sVector, tVector, sxtVector, c);
        }

        const size_t count = vertexCount();
        std::vector<vec3> avgS(count, vec3Zero);
        std::vector<vec3> avgT(count, vec3Zero);
        const std::vector<int32_t>& tri = indices();
        for (size_t k = 0; k < triangleCount; ++k) {
            for (size_t corner = 0; corner < 3; ++corner) {
                const size_t v = static_cast<size_t>(tri[3 * k + corner]);
                avgS[v] += sVector[k];
                avgT[v] += tVector[k];
            }
        }

        // In place on purpose: a vertex read after its own merge passes its merged sum on.
        if (mergeLinked) {
            for (size_t i = 0; i < count; ++i) {
                const std::set<uint32_t>& links = identicalVertices_[i];
                for (std::set<uint32_t>::const_iterator j = links.begin(); j != links.end(); ++j) {
                    avgS[i] += avgS[*j];
                    avgT[i] += avgT[*j];
                }
            }
        }

        std::vector<float>& tangents = output_[tangentOut].floatValues;
        std::vector<float>& binormals = output_[binormalOut].floatValues;
        for (size_t v = 0; v < count; ++v) {
            storeVertex(tangents, v, normalize(avgS[v]));
            storeVertex(binormals, v, normalize(avgT[v]));
        }
    }

    // Compares triangle k with the first triangle that recorded each of its edges and gives
    // both corners of an edge new vertices where the frames differ by more than the angle
    // whose cosine is c.
    void testCreases(size_t k, std::set<MeshCompleter::Edge>& edges,
                     const std::vector<vec3>& sVector, const std::vector<vec3>& tVector,
                     const std::vector<vec3>& sxtVector, float c) {
        for (size_t j = 0; j < 3; ++j) {
            const size_t a = 3 * k + j;
            const size_t b = j == 2 ? 3 * k : 3 * k + j + 1;
            std::vector<int32_t>& tri = indices();
            const uint32_t va = static_cast<uint32_t>(tri[a]);
            const uint32_t vb = static_cast<uint32_t>(tri[b]);
            MeshCompleter::Edge key;
            key.lowVertex = va < vb ? va : vb;
            key.highVertex = va < vb ? vb : va;
            key.triangle = static_cast<uint32_t>(k);
            std::set<MeshCompleter::Edge>::const_iterator found = edges.find(key);
            if (found == edges.end()) {
                edges.insert(key);
                continue;
            }
            const size_t f = found->triangle;
            const float dS = dot(sVector[k], sVector[f]);
            const float dT = dot(tVector[k], tVector[f]);
            const float dN = dot(sxtVector[k], sxtVector[f]);
            if (!(c > std::fabs(dS) || c > std::fabs(dT) || c > std::fabs(dN))) continue;

            const size_t theNewIndex = vertexCount();
            for (size_t slot : vertexSlots_) {
                appendVertexCopy(output_[slot].floatValues, tri[a]);
                appendVertexCopy(output_[slot].floatValues, tri[b]);
            }
            identicalVertices_.push_back(std::set<uint32_t>());
            identicalVertices_.push_back(std::set<uint32_t>());
            tri[a] = static_cast<int32_t>(theNewIndex);
            tri[b] = static_cast<int32_t>(theNewIndex + 1);
        }
    }

    const std::vector<VertexAttribute>& input_;
    std::vector<VertexAttribute>& output_;
    NameMap& inmap_;
    NameMap& outmap_;
    // Looked up once: the loops over triangles and corners use these, never a name.
    const size_t positionSlot_;
    const size_t indicesSlot_;
    std::vector<size_t> vertexSlots_;  // entries with per-vertex floats, in list order
    std::vector<std::set<uint32_t> > identicalVertices_;
    size_t texOut_ = 0;
};

}  // namespace

void MeshCompleter::addMessage(const std::string& message) {
    messages.push_back(message);
}

bool MeshCompleter::completeMesh(const std::vector<VertexAttribute>& input,
                                 std::vector<VertexAttribute>& output, float creaseAngle,
                                 const float* textureMatrix, int32_t creaseMode, int32_t wrapMode,
                                 int32_t weightMode) {
    if (&input == &output) {
        // Emptying and extending the output would otherwise change the input under us.
        const std::vector<VertexAttribute> inputCopy(input);
        return completeMesh(inputCopy, output, creaseAngle, textureMatrix, creaseMode, wrapMode,
                            weightMode);
    }

    NameMap inmap, outmap;
    for (size_t i = 0; i < input.size(); ++i) inmap[input[i].name] = i;
    for (size_t i = 0; i < output.size(); ++i) {
        output[i].intValues.clear();
        output[i].floatValues.clear();
        outmap[output[i].name] = i;
    }
    for (size_t i = 0; i < output.size(); ++i) {
        NameMap::const_iterator in = inmap.find(output[i].name);
        if (in != inmap.end()) output[i] = input[in->second];
    }

    if (!has(inmap, INDICES)) {
        addMessage("Missing indices from input");
        return false;
    }
    if (!has(outmap, INDICES)) {
        addMessage("Missing indices from output");
        return false;
    }
    if (!has(inmap, POSITION)) {
        addMessage("Missing position from input");
        return false;
    }
    if (!has(outmap, POSITION)) {
        addMessage("Missing position from output");
        return false;
    }
    const std::string violation = contractViolation(input, inmap, output);
    if (!violation.empty()) {
        addMessage(violation);
        return false;
    }

    Completion(input, output, inmap, outmap)
        .run(creaseAngle, textureMatrix, creaseMode, wrapMode, weightMode);
    return true;
}
