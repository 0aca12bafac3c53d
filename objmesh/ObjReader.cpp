#include "ObjReader.h"

#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "AttributeNames.h"
#include "MeshCompleter.h"
#include "MeshPreprocessor.h"
#include "ObjIO.h"
#include "TriInfo.h"
#include "normalizeFloat3.h"

namespace {

// The completer's settings for every file: split at creases sharper than 60 degrees (the
// float nearest to pi/3), add face normals weighted by the angle at their first corner, no
// texture matrix. Wrap seams are split (and the tangents of the copies merged) only in the
// cylindrical coordinates the completer generates: a file's own texture coordinates reach the
// mesh as the file gives them, however far a triangle spans.
const float kCreaseAngle = 1.0471976f;
const int32_t kCreaseModeSplit = 0;
const int32_t kWrapModeSplit = 2;
const int32_t kWrapModeKeep = 0;
const int32_t kWeightModeUnnormalized = 4;

// The positions of the completer's outputs, fixed by the order in which they are named.
enum OutputSlot { kPosition, kIndices, kNormal, kTex0, kTangent, kBinormal, kSlotCount };

bool sameName(const char* a, const char* b) {
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// Why the completer refused the mesh, for a user.
std::string completionFailure(const std::vector<std::string>& completerMessages) {
    const std::string notFinite = "Coordinate that is not finite";
    if (!completerMessages.empty() &&
        completerMessages.back().compare(0, notFinite.size(), notFinite) == 0) {
        return "a position, normal or texture coordinate is not a finite number";
    }
    if (!completerMessages.empty()) {
        return "the mesh cannot be completed (" + completerMessages.back() + ")";
    }
    return "the mesh cannot be completed";
}

// Seam and crease splits leave the vertex they copied behind when no triangle uses it any
// more, and a file may define positions that no face names: such points would reach the
// mesh as stray vertices. Keeps the used vertices in their order and renumbers the indices;
// every array holds three floats per vertex. Returns the number of vertices kept.
size_t dropUnusedVertices(std::vector<int32_t>& indices,
                          std::initializer_list<std::vector<float>*> arrays, size_t vertices) {
    std::vector<int32_t> newIndex(vertices, -1);
    for (int32_t v : indices) newIndex[static_cast<size_t>(v)] = 0;
    size_t kept = 0;
    for (size_t v = 0; v < vertices; ++v) {
        if (newIndex[v] < 0) continue;
        newIndex[v] = static_cast<int32_t>(kept);
        if (kept != v) {
            for (std::vector<float>* values : arrays) {
                for (size_t k = 0; k < 3; ++k) (*values)[3 * kept + k] = (*values)[3 * v + k];
            }
        }
        ++kept;
    }
    if (kept == vertices) return kept;
    for (std::vector<float>* values : arrays) values->resize(3 * kept);
    for (int32_t& v : indices) v = newIndex[static_cast<size_t>(v)];
    return kept;
}

}  // namespace

ObjReader::ObjReader() : modelLoaded(false) {}

ObjReader::~ObjReader() {
    clear();
}

void ObjReader::clear() {
    attrNames.clear();
    attrData.clear();
    attrStrides.clear();
    attrCounts.clear();
    inIndices.clear();
    // The re-indexed arrays go too: the preprocessor leaves a destination untouched when it
    // withholds an unusable array, and it must then come out empty, not as an earlier file's.
    outIndices.clear();
    outPositions.clear();
    outNormals.clear();
    outTexCoords.clear();
    attributeMap.clear();
    message.clear();
    modelLoaded = false;
}

const std::string& ObjReader::getMessage() const {
    return message;
}

int ObjReader::readModel(const char* fileName) {
    std::unique_ptr<ObjIO> parser(new ObjIO());
    clear();

    if (!parser->load(fileName)) {
        message = parser->getMessage();
        return 0;
    }
    const uint64_t triangleCount = parser->getTriangleCount();
    if (triangleCount == 0) {
        message = "the file has no faces";
        return 0;
    }
    parser->getPositionIndices(inIndices);
    std::vector<TriInfo> triangles;
    parser->getTriangles(triangles);
    if (!parser->getAttributes(attrNames, attrData, attrStrides, attrCounts)) {
        message = "the file has no positions";
        return 0;
    }

    // The preprocessor reads the borrowed arrays by their counts; refuse any that would make
    // it read past the floats actually there.
    for (size_t i = 0; i < attrNames.size(); ++i) {
        const uint64_t components = sameName(attrNames[i], TEX_COORD0) ? attrStrides[i] / 4 : 3;
        if (components != 0 && attrData[i].size() / components < attrCounts[i]) {
            clear();
            message = "the file's lists are shorter than their counts";
            return 0;
        }
    }
    if (inIndices.size() / 3 < triangleCount) {
        clear();
        message = "the file's lists are shorter than their counts";
        return 0;
    }

    std::unique_ptr<MeshPreprocessor> preprocessor(new MeshPreprocessor());
    const uint64_t indexComponents = 12;  // not read for indices
    preprocessor->setInput(TRIANGLE_INDICES, inIndices.data(), indexComponents, triangleCount);

    bool hasNormals = false;
    bool hasTexCoords = false;
    for (size_t i = 0; i < attrNames.size(); ++i) {
        if (sameName(attrNames[i], VERTEX_NORMAL)) {
            hasNormals = true;
        } else if (sameName(attrNames[i], TEX_COORD0)) {
            hasTexCoords = true;
        }
        const uint64_t components = attrStrides[i] / 4;
        preprocessor->setInput(attrNames[i], attrData[i].data(), components, attrCounts[i]);
    }
    preprocessor->setTriInfos(triangles);
    preprocessor->getTriangleCount();  // runs the re-indexing
    preprocessor->getIndices(outIndices);

    preprocessor->getAttribute(VERTEX_POSITION, outPositions);
    attributeMap[VERTEX_POSITION] = outPositions;
    if (hasNormals) {
        preprocessor->getAttribute(VERTEX_NORMAL, outNormals);
        attributeMap[VERTEX_NORMAL] = outNormals;
    }
    if (hasTexCoords) {
        preprocessor->getAttribute(TEX_COORD0, outTexCoords);
        attributeMap[TEX_COORD0] = outTexCoords;
    }

    modelLoaded = true;
    return 1;
}

int ObjReader::getMeshData(const char* fileName, int32_t& vertexCount,
                           std::vector<int32_t>& triangleIndices, std::vector<float>& positions,
                           std::vector<float>& normals, std::vector<float>& tangents,
                           std::vector<float>& binormals, std::vector<float>& texCoords) {
    if (readModel(fileName) == 0) return 0;

    std::vector<int32_t> triIndices;
    if (!getIndices(triIndices)) return 0;
    std::vector<float> vpos;
    if (!getAttribute(VERTEX_POSITION, vpos)) return 0;
    std::vector<float> vnor;
    std::vector<float> vtex;
    // An array that the file listed but that came out empty was unusable: the completer
    // makes its own in its place.
    const bool hasNormals = getAttribute(VERTEX_NORMAL, vnor) && !vnor.empty();
    const bool hasTexCoords = getAttribute(TEX_COORD0, vtex) && !vtex.empty();
    // The completer needs at least one triangle and one vertex.
    if (triIndices.empty() || vpos.empty()) {
        message = "the file has no faces";
        return 0;
    }

    MeshCompleter::VertexAttribute posAtt("");
    posAtt.name = "position";
    posAtt.floatValues = std::move(vpos);
    MeshCompleter::VertexAttribute triIndAtt("");
    triIndAtt.name = "indices";
    triIndAtt.intValues = std::move(triIndices);
    MeshCompleter::VertexAttribute norAtt("");
    norAtt.name = "normal";
    norAtt.floatValues = std::move(vnor);
    MeshCompleter::VertexAttribute texCoordAtt("");
    texCoordAtt.name = "tex0";
    texCoordAtt.floatValues = std::move(vtex);
    MeshCompleter::VertexAttribute tgtSpaceAtt("");
    tgtSpaceAtt.name = "tangent";
    MeshCompleter::VertexAttribute binSpaceAtt("");
    binSpaceAtt.name = "binormal";

    // The output arrays are refilled by the completer, so the output list carries names only.
    std::vector<MeshCompleter::VertexAttribute> outputAtts;
    outputAtts.reserve(kSlotCount);
    for (const MeshCompleter::VertexAttribute* att :
         {&posAtt, &triIndAtt, &norAtt, &texCoordAtt, &tgtSpaceAtt, &binSpaceAtt}) {
        outputAtts.emplace_back("");
        outputAtts.back().name = att->name;
    }
    std::vector<MeshCompleter::VertexAttribute> inputAtts;
    inputAtts.reserve(4);
    inputAtts.push_back(std::move(posAtt));
    inputAtts.push_back(std::move(triIndAtt));
    if (hasNormals) inputAtts.push_back(std::move(norAtt));
    if (hasTexCoords) inputAtts.push_back(std::move(texCoordAtt));

    {
        std::unique_ptr<MeshCompleter> completer(new MeshCompleter());
        // A mesh the completer refuses (coordinates that are not finite numbers, for one)
        // has no usable result.
        const int32_t wrapMode = hasTexCoords ? kWrapModeKeep : kWrapModeSplit;
        if (!completer->completeMesh(inputAtts, outputAtts, kCreaseAngle, nullptr, kCreaseModeSplit,
                                     wrapMode, kWeightModeUnnormalized)) {
            message = completionFailure(completer->messages);
            return 0;
        }
    }
    if (outputAtts.size() < kSlotCount) {
        message = completionFailure({});
        return 0;
    }

    std::vector<float>& outPos = outputAtts[kPosition].floatValues;
    const size_t allVertices = outPos.size() / 3;
    const size_t allFloats = 3 * allVertices;
    if (allVertices == 0 ||
        allVertices > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
        outputAtts[kNormal].floatValues.size() != allFloats ||
        outputAtts[kTex0].floatValues.size() != allFloats ||
        outputAtts[kTangent].floatValues.size() != allFloats ||
        outputAtts[kBinormal].floatValues.size() != allFloats) {
        message = completionFailure({});
        return 0;
    }
    outPos.resize(allFloats);
    const size_t vertices = dropUnusedVertices(
        outputAtts[kIndices].intValues,
        {&outPos, &outputAtts[kNormal].floatValues, &outputAtts[kTex0].floatValues,
         &outputAtts[kTangent].floatValues, &outputAtts[kBinormal].floatValues},
        allVertices);
    const size_t floats = 3 * vertices;

    // s and t of every vertex; r is dropped.
    const std::vector<float>& tex = outputAtts[kTex0].floatValues;
    std::vector<float> st;
    st.reserve(2 * vertices);
    for (size_t i = 0; i < floats; ++i) {
        if (i % 3 != 2) st.push_back(tex[i]);
    }

    float* tangent = outputAtts[kTangent].floatValues.data();
    float* binormal = outputAtts[kBinormal].floatValues.data();
    float* normal = outputAtts[kNormal].floatValues.data();
    for (size_t v = 0; v < vertices; ++v) {
        normalizeFloat3(tangent + 3 * v);
        normalizeFloat3(binormal + 3 * v);
        normalizeFloat3(normal + 3 * v);
    }

    vertexCount = static_cast<int32_t>(vertices);
    triangleIndices = std::move(outputAtts[kIndices].intValues);
    positions = std::move(outPos);
    normals = std::move(outputAtts[kNormal].floatValues);
    tangents = std::move(outputAtts[kTangent].floatValues);
    binormals = std::move(outputAtts[kBinormal].floatValues);
    texCoords = std::move(st);
    return 1;
}

bool ObjReader::getIndices(std::vector<int32_t>& indices) {
    if (!modelLoaded) return false;
    indices = outIndices;
    return true;
}

bool ObjReader::getAttribute(const char* name, std::vector<float>& values) {
    if (!modelLoaded || name == nullptr) return false;
    for (const auto& entry : attributeMap) {
        if (std::strcmp(entry.first, name) == 0) {
            values = entry.second;
            return true;
        }
    }
    return false;
}
