#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ObjGroup.h"
#include "TriInfo.h"

// Reads one Wavefront OBJ text file into flat lists: positions, normals and texture
// coordinates as floats, faces fan-triangulated into TriInfo records with zero-based
// indices, and corners sorted into smoothing groups ("s" statements) and texture-coordinate
// groups (a new one whenever corners switch between having and lacking a texture coordinate).
//
// The file is read line by line, in two passes over one open text stream: a counting pass
// (which kinds of data, how many, how many floats per texture coordinate), which also checks
// every statement, and a data pass. Lines may be of any length. A statement is chosen by its
// first word: "v", "vn", "vt", "f" (any word beginning with "f") and "s" (any word beginning
// with "s") are read; every other line ("#" comments, "g", "o", "usemtl", "mtllib", ...) is
// skipped to its end.
//
// load refuses the file (false, with a message) when it cannot be read, or when a statement
// is broken:
//   - a "v..." word other than "v", "vn" and "vt" ("vp", for one);
//   - a "v" or "vn" line without three numbers, a "vt" line without one to three;
//   - a face with fewer than three corners, or with a word that is not a corner;
//   - a face corner that names a position the file does not define;
//   - anything but further numbers after the numbers of a "v", "vn" or "vt" line.
// A "#" ends a statement's line as a comment. Numbers are read as "%f" reads them ("1e-2",
// "+2.", ".5"; 1e40 becomes +inf, "nan" a NaN) and must be whole words. A "vt" line with
// fewer floats than the file's texture coordinates have takes 0 for the missing ones; extra
// numbers after the first three of a "v" or "vn" line (vertex colours, w) are ignored. The
// corners of a face are read in the form of its first corner (v, v/t, v/t/n or v//n); a later
// corner may leave out the trailing parts of that form (but not end in "/") and then keeps the
// previous corner's values for them. Normal and texture-coordinate indices are not checked: one
// outside its list is stored as computed and means "no usable value" downstream. Every number is
// read under the C locale's rules whatever locale the process or the thread has set; the locale is
// switched for the calling thread only, for the duration of load.
//
// Queries are meant for an object whose last load succeeded. Lists filled for the caller are
// copies the caller owns. Attribute and kind names handed out point at the shared constants
// of AttributeNames.h; group names point into this object and stay valid until the next
// load or the object's destruction. A null text argument matches nothing. Not thread-safe;
// one object is used from one thread at a time.
class ObjIO {
  public:
    // Empty: two "default" groups (one of each kind), nothing loaded.
    ObjIO();
    virtual ~ObjIO();
    ObjIO(const ObjIO&) = delete;
    ObjIO& operator=(const ObjIO&) = delete;

    // The file extensions this reader handles: "obj", "OBJ". Owned by the object.
    virtual const std::vector<const char*>* getExtensions() const;
    // Reads the named file (zero-terminated; null fails). Every load starts from nothing.
    // True when the whole file was read and is consistent; after false the queries report
    // what was built before the failure and must not be relied on.
    virtual bool load(const char* fileName);
    // Appends "VERTEX_POSITION", "TRIANGLE_INDICES", "VERTEX_NORMAL", "TEX_COORD0" (those the
    // file provides, in this order). False, nothing appended, unless the last load succeeded.
    virtual bool getAttributeNames(std::vector<const char*>& names) const;
    // Triangles after fan triangulation.
    virtual uint32_t getTriangleCount() const;
    // Replaces the list with three position indices per triangle, in triangle order.
    virtual void getPositionIndices(std::vector<int32_t>& indices) const;
    // Appends "SMOOTHING_GROUP" and then "TEXCOORD_GROUP" for the kinds that have groups.
    virtual void getGroupKinds(std::vector<const char*>& kinds) const;
    // Appends the names of every group of the kind, ascending byte by byte; true. Any other
    // kind: false, nothing appended.
    virtual bool getGroupNames(const char* kind, std::vector<const char*>& names) const;
    // One group's data: replaces positionIndices and triangleIds with the group's lists. When
    // the group has attribute indices (normals for a smoothing group, texture coordinates
    // for a texture-coordinate group) hasAttributeIndices becomes true and attributeIndices
    // is replaced; otherwise the flag becomes false and attributeIndices is left as it was.
    // Unknown kind or name: false, every output unchanged.
    virtual bool getGroup(const char* kind, const char* name, std::vector<int32_t>& positionIndices,
                          bool& hasAttributeIndices, std::vector<int32_t>& attributeIndices,
                          std::vector<int32_t>& triangleIds) const;
    // Appends one entry to each of the four parallel lists per attribute: "VERTEX_POSITION",
    // then "VERTEX_NORMAL" and "TEX_COORD0" when the file has them; values are copies; stride
    // is bytes per element (12, or 4 x texture-coordinate components: 8 or 12); count is the
    // number of elements, always backed by count x stride / 4 values. The lists are not
    // emptied first. False, nothing appended, when the last load did not succeed or the file
    // has no positions or no triangles.
    virtual bool getAttributes(std::vector<const char*>& names,
                               std::vector<std::vector<float>>& values,
                               std::vector<uint64_t>& strides, std::vector<uint64_t>& counts) const;
    // Replaces values with the floats of "VERTEX_POSITION", "VERTEX_NORMAL" or "TEX_COORD0"
    // (true, also for an empty list). Any other name: false, values unchanged.
    virtual bool getAttribute(const char* name, std::vector<float>& values) const;
    // Replaces the list with a copy of the triangle records. Always true.
    virtual bool getTriangles(std::vector<TriInfo>& triangleList) const;

    // True when every name of the list equals, as text, an attribute the file provides
    // (see getAttributeNames); true for an empty list.
    bool hasAttributes(const std::vector<const char*>& names) const;

    // Why the last load failed, for a user: for a broken statement its line and what is
    // wrong with it ("line 12: \"1,5\" is not a number"). Empty after a successful load and
    // before any.
    const std::string& getMessage() const;

  private:
    // How the corners of one face are written; chosen from the face's first corner.
    enum class CornerForm { Position, PositionTexture, PositionTextureNormal, PositionNormal };
    // The raw numbers of the corner being read. Wider than the stored indices so that any
    // number in the file has a defined value (it is clamped to 32 bits before use).
    struct CornerValues {
        long long v;
        long long t;
        long long n;
    };
    // Zero-based indices of one corner; -1 where the corner has none of that kind.
    struct CornerIndices {
        int32_t position;
        int32_t texCoord;
        int32_t normal;
    };
    using GroupMap = std::map<std::string, std::unique_ptr<ObjGroup>>;

    void reset();
    bool countPass();
    bool dataPass();
    void setSmoothingGroup(const std::string& name);
    ObjGroup* getOrCreateSmoothingGroup(const std::string& name);
    ObjGroup* getOrCreateTexCoordGroup(const std::string& name);
    void addCornerToGroups(int32_t position, int32_t texCoord, int32_t normal);
    void addTriangleToGroups(int32_t triangleId);
    void countTexCoordComponents(uint32_t numbers);
    void setTriangleCorner(int corner, int32_t position, int32_t texCoord, int32_t normal,
                           TriInfo& triangle);
    bool getSmoothingGroupNames(std::vector<const char*>& names) const;
    bool getTexCoordGroupNames(std::vector<const char*>& names) const;
    bool getSmoothingGroupData(const char* name, std::vector<int32_t>& groupPositions,
                               bool& hasAttributeIndices, std::vector<int32_t>& attributeIndices,
                               std::vector<int32_t>& triangleIds) const;
    bool getTexCoordGroupData(const char* name, std::vector<int32_t>& groupPositions,
                              bool& hasAttributeIndices, std::vector<int32_t>& attributeIndices,
                              std::vector<int32_t>& triangleIds) const;

    // One word of a line: [begin, end).
    struct Word {
        const char* begin;
        const char* end;
    };

    // Reading helpers shared by both passes, so that both read the same text.
    void rewindLines();
    bool nextLine(const char*& begin, const char*& end);
    bool readStatement(const char* begin, const char* end, bool store);
    void splitWords(const char* begin, const char* end);
    bool readVectorStatement(const char* kind, bool store, std::vector<float>& list, uint32_t& read,
                             uint32_t& counted);
    bool readTexCoordStatement(bool store);
    void readSmoothingStatement(const char* begin, const char* end);
    bool readFace(bool store);
    bool chooseCornerForm(const Word& word, CornerForm& form, CornerValues& values) const;
    bool readCorner(CornerForm form, const Word& word, CornerValues& values) const;
    CornerIndices cornerIndices(CornerForm form, const CornerValues& values) const;
    void storeTriangle(const CornerIndices (&corners)[3], int32_t triangleId);
    bool refuse(const std::string& reason);
    void closeFile();

    FILE* file;
    bool loaded;
    std::vector<const char*> extensions;
    std::vector<const char*> attributeNames;
    uint32_t positionCount;
    uint32_t normalCount;
    uint32_t texCoordCount;
    uint32_t triangleCount;
    uint32_t texCoordComponents;
    uint32_t texCoordsRead;
    // Bases of relative position and normal references, counted like texCoordsRead.
    uint32_t positionsRead;
    uint32_t normalsRead;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<int32_t> positionIndices;
    std::vector<float> texCoords;
    ObjGroup* currentSmoothingGroup;
    GroupMap smoothingGroups;
    ObjGroup* currentTexCoordGroup;
    GroupMap texCoordGroups;
    std::vector<TriInfo> triangles;
    // Why the last load failed; empty otherwise.
    std::string message;
    // The line being read (from 1) and its words after the statement word.
    uint64_t lineNumber;
    std::vector<Word> words;
    // Blocks of the file, and the pieces of a line that runs across blocks.
    std::vector<char> block;
    size_t blockStart;
    size_t blockEnd;
    std::string longLine;
};
