#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// The front object of the library: one call turns an OBJ file into a finished triangle mesh
// (vertex count, triangle indices, positions, unit normals, unit tangents, unit binormals and
// two-component texture coordinates per vertex). It parses the file with ObjIO, re-indexes it
// into one vertex list with MeshPreprocessor and completes it with MeshCompleter; those
// working objects live only for the duration of one call.
//
// A reader may read any number of files, one after another. Every read starts from empty
// arrays, so nothing of an earlier file reaches a later one. Nothing is printed, except the
// "." of normalizeFloat3 for every zero-length tangent, binormal or normal. Not thread-safe.
class ObjReader {
  public:
    // Nothing loaded.
    ObjReader();
    virtual ~ObjReader();
    ObjReader(const ObjReader&) = delete;
    ObjReader& operator=(const ObjReader&) = delete;

    // Parses and re-indexes the named file (zero-terminated; null fails) and keeps the
    // results for getIndices and getAttribute. Returns 1 on success; 0 when the file cannot
    // be read, holds no face, or holds faces but no position. Always starts with clear().
    virtual int readModel(const char* fileName);

    // The whole pipeline for the named file. On success (1) the destinations hold:
    //   vertexCount      the number of vertices
    //   triangleIndices  three vertex numbers per triangle, each in [0, vertexCount)
    //   positions        x, y, z per vertex
    //   normals          unit x, y, z per vertex (the file's, or computed from the faces)
    //   tangents         unit x, y, z per vertex (direction of increasing s)
    //   binormals        unit x, y, z per vertex (direction of increasing t)
    //   texCoords        s, t per vertex: the file's as it gives them (every corner keeps
    //                    its "vt" values; a vertex made by a corner without one gets 0, 0),
    //                    or, when no corner gives one, generated cylindrical ones, whose
    //                    vertices are split where s wraps from 1 back to 0
    // Only vertices that some triangle uses are handed on, in the order the completion made
    // them. A tangent, binormal or normal that has no direction becomes (0, 0, 1). Each
    // destination is replaced, whatever it held. On failure (0) none of them is touched.
    virtual int getMeshData(const char* fileName, int32_t& vertexCount,
                            std::vector<int32_t>& triangleIndices, std::vector<float>& positions,
                            std::vector<float>& normals, std::vector<float>& tangents,
                            std::vector<float>& binormals, std::vector<float>& texCoords);

    // After a successful readModel: `indices` becomes a copy of the re-indexed triangle
    // indices (three per triangle), true. Otherwise false, `indices` unchanged.
    virtual bool getIndices(std::vector<int32_t>& indices);

    // After a successful readModel: copies the re-indexed per-vertex array named
    // "VERTEX_POSITION", "VERTEX_NORMAL" or "TEX_COORD0" (three floats per vertex; compared
    // by text) into `values` and returns true. The normal or texture-coordinate array is
    // empty when the file has none or has none usable. False, `values` unchanged, for any
    // other name, a null name, an array the file did not list, or when nothing is loaded.
    virtual bool getAttribute(const char* name, std::vector<float>& values);

    // Forgets everything read: every list and array empty, nothing loaded, no message.
    void clear();

    // Why the last readModel or getMeshData failed, in words for a user: the parser's message
    // for a file it refused ("line 12: a face needs three corners"), or what else was wrong
    // with the file. Empty after a success.
    const std::string& getMessage() const;

  private:
    // Orders the attribute-name constants by their text, so that lookups compare texts.
    struct NameLess {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };

    // Attribute arrays as the parser lists them; entries at one position describe one array.
    std::vector<const char*> attrNames;
    std::vector<std::vector<float>> attrData;
    std::vector<uint64_t> attrStrides;  // bytes per element
    std::vector<uint64_t> attrCounts;   // elements
    std::vector<int32_t> inIndices;     // the parser's position indices, three per triangle
    std::vector<int32_t> outIndices;    // the re-indexed triangles
    std::vector<float> outPositions;    // three floats per re-indexed vertex
    std::vector<float> outNormals;
    std::vector<float> outTexCoords;
    bool modelLoaded;
    // At most "VERTEX_POSITION", "VERTEX_NORMAL" and "TEX_COORD0".
    std::map<const char*, std::vector<float>, NameLess> attributeMap;
    std::string message;
};
