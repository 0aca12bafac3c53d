#include "ObjIO.h"

#include <cstdint>
#include <cstring>
#include <locale>
#include <sstream>

#include "AttributeNames.h"
#include "ClassicNumberScope.h"

namespace {

// Word and line buffers. The "%127s" conversions below must stay one less than this.
constexpr int kBufferSize = 128;
constexpr uint32_t kMaxTexCoordComponents = 3;

// Counts stay within what a signed 32-bit index can address.
bool increment(uint32_t& count) {
    if (count >= static_cast<uint32_t>(INT32_MAX)) return false;
    ++count;
    return true;
}

int32_t clampToInt32(long long value) {
    if (value < INT32_MIN) return INT32_MIN;
    if (value > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// One face-corner number to a zero-based index: a positive value counts from 1, a negative
// one back from the statements of its kind read so far (-1 is the last one), 0 gives -1.
int32_t resolveIndex(long long value, uint32_t readSoFar) {
    const long long number = clampToInt32(value);
    const long long index = number < 0 ? static_cast<long long>(readSoFar) + number : number - 1;
    return clampToInt32(index);
}

// The previous element of a list of `components`-float elements, or zeros before the first:
// a short value line keeps, for the floats it leaves out, the values of the line before it.
void previousElement(const std::vector<float>& list, uint32_t components, float* out) {
    for (uint32_t i = 0; i < components; ++i) out[i] = 0.0f;
    if (list.size() >= components) {
        const size_t start = list.size() - components;
        for (uint32_t i = 0; i < components; ++i) out[i] = list[start + i];
    }
}

bool sameText(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

template <typename Map>
bool copyGroupData(const Map& groups, const char* name, std::vector<int32_t>& groupPositions,
                   bool& hasAttributeIndices, std::vector<int32_t>& attributeIndices,
                   std::vector<int32_t>& triangleIds) {
    if (!name) return false;
    const auto found = groups.find(name);
    if (found == groups.end()) return false;
    const ObjGroup& group = *found->second;
    if (!group.attributeIndices.empty()) {
        hasAttributeIndices = true;
        attributeIndices = group.attributeIndices;
    } else {
        hasAttributeIndices = false;
    }
    groupPositions = group.positionIndices;
    triangleIds = group.triangleIds;
    return true;
}

// The group of that name; a new one is numbered with the count of groups made before it.
template <typename Map>
ObjGroup* getOrCreateGroup(Map& groups, const std::string& name) {
    auto found = groups.find(name);
    if (found != groups.end()) return found->second.get();
    const uint32_t index = static_cast<uint32_t>(groups.size());
    ObjGroup* group = new ObjGroup(name, index);
    groups.emplace(name, std::unique_ptr<ObjGroup>(group));
    return group;
}

template <typename Map>
void appendGroupNames(const Map& groups, std::vector<const char*>& names) {
    for (const auto& entry : groups) names.push_back(entry.second->name.c_str());
}

}  // namespace

ObjIO::ObjIO()
    : file(nullptr),
      loaded(false),
      extensions{"obj", "OBJ"},
      positionCount(0),
      normalCount(0),
      texCoordCount(0),
      triangleCount(0),
      texCoordComponents(2),
      texCoordsRead(0),
      positionsRead(0),
      normalsRead(0),
      currentSmoothingGroup(nullptr),
      currentTexCoordGroup(nullptr) {
    reset();
}

ObjIO::~ObjIO() {
    closeFile();
    smoothingGroups.clear();
    texCoordGroups.clear();
}

const std::vector<const char*>* ObjIO::getExtensions() const {
    return &extensions;
}

bool ObjIO::load(const char* fileName) {
    reset();
    if (!fileName) return false;
    // OBJ numbers have a decimal point whatever locale the host application runs in.
    const ClassicNumberScope classicNumbers;
    file = std::fopen(fileName, "r");
    if (!file) return false;
    if (!countPass() || std::fseek(file, 0, SEEK_SET) != 0 || !dataPass()) {
        closeFile();
        return false;
    }
    // Fewer statements or triangles than counted: some counts would not be backed by values.
    if (positionsRead != positionCount || normalsRead != normalCount ||
        texCoordsRead != texCoordCount || triangles.size() != triangleCount) {
        return false;
    }
    loaded = true;
    return true;
}

bool ObjIO::getAttributeNames(std::vector<const char*>& names) const {
    if (!loaded) return false;
    names.insert(names.end(), attributeNames.begin(), attributeNames.end());
    return true;
}

uint32_t ObjIO::getTriangleCount() const {
    return triangleCount;
}

void ObjIO::getPositionIndices(std::vector<int32_t>& indices) const {
    indices = positionIndices;
}

void ObjIO::getGroupKinds(std::vector<const char*>& kinds) const {
    if (!smoothingGroups.empty()) kinds.push_back(SMOOTHING_GROUP);
    if (!texCoordGroups.empty()) kinds.push_back(TEXCOORD_GROUP);
}

bool ObjIO::getGroupNames(const char* kind, std::vector<const char*>& names) const {
    if (sameText(kind, SMOOTHING_GROUP)) return getSmoothingGroupNames(names);
    if (sameText(kind, TEXCOORD_GROUP)) return getTexCoordGroupNames(names);
    return false;
}

bool ObjIO::getGroup(const char* kind, const char* name, std::vector<int32_t>& groupPositions,
                     bool& hasAttributeIndices, std::vector<int32_t>& attributeIndices,
                     std::vector<int32_t>& triangleIds) const {
    if (sameText(kind, SMOOTHING_GROUP)) {
        return getSmoothingGroupData(name, groupPositions, hasAttributeIndices, attributeIndices,
                                     triangleIds);
    }
    if (sameText(kind, TEXCOORD_GROUP)) {
        return getTexCoordGroupData(name, groupPositions, hasAttributeIndices, attributeIndices,
                                    triangleIds);
    }
    return false;
}

bool ObjIO::getAttributes(std::vector<const char*>& names, std::vector<std::vector<float>>& values,
                          std::vector<uint64_t>& strides, std::vector<uint64_t>& counts) const {
    // After a failed load the counts of the counting pass are not backed by values.
    if (!loaded || positionCount == 0 || triangleCount == 0) return false;
    names.push_back(VERTEX_POSITION);
    values.push_back(positions);
    strides.push_back(12);
    counts.push_back(positionCount);
    if (normalCount > 0) {
        names.push_back(VERTEX_NORMAL);
        values.push_back(normals);
        strides.push_back(12);
        counts.push_back(normalCount);
    }
    if (texCoordCount > 0) {
        names.push_back(TEX_COORD0);
        values.push_back(texCoords);
        strides.push_back(4 * static_cast<uint64_t>(texCoordComponents));
        counts.push_back(texCoordCount);
    }
    return true;
}

bool ObjIO::getAttribute(const char* name, std::vector<float>& values) const {
    if (sameText(name, VERTEX_POSITION)) {
        values = positions;
    } else if (sameText(name, VERTEX_NORMAL)) {
        values = normals;
    } else if (sameText(name, TEX_COORD0)) {
        values = texCoords;
    } else {
        return false;
    }
    return true;
}

bool ObjIO::getTriangles(std::vector<TriInfo>& triangleList) const {
    triangleList = triangles;
    return true;
}

bool ObjIO::hasAttributes(const std::vector<const char*>& names) const {
    for (const char* name : names) {
        bool found = false;
        for (const char* provided : attributeNames) {
            if (sameText(name, provided)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

void ObjIO::reset() {
    loaded = false;
    positionCount = 0;
    normalCount = 0;
    texCoordCount = 0;
    triangleCount = 0;
    texCoordComponents = 2;
    texCoordsRead = 0;
    positionsRead = 0;
    normalsRead = 0;
    attributeNames.clear();
    positions.clear();
    normals.clear();
    texCoords.clear();
    positionIndices.clear();
    triangles.clear();
    currentSmoothingGroup = nullptr;
    currentTexCoordGroup = nullptr;
    smoothingGroups.clear();
    texCoordGroups.clear();
    currentSmoothingGroup = getOrCreateSmoothingGroup("default");
    currentTexCoordGroup = getOrCreateTexCoordGroup("default");
}

bool ObjIO::countPass() {
    char word[kBufferSize];
    while (readWord(word)) {
        switch (word[0]) {
            case 'v':
                if (word[1] == '\0') {
                    if (!increment(positionCount)) return false;
                    skipRestOfLine();
                } else if (word[1] == 'n') {
                    if (!increment(normalCount)) return false;
                    skipRestOfLine();
                } else if (word[1] == 't') {
                    char line[kBufferSize];
                    if (!std::fgets(line, kBufferSize, file)) line[0] = '\0';
                    countTexCoordComponents(line);
                    if (!increment(texCoordCount)) return false;
                } else {
                    // Parameter-space vertices and the like: not a file this reader can show.
                    return false;
                }
                break;
            case 'f':
                if (!countFace()) return false;
                break;
            case 's':
                readSmoothingStatement();
                break;
            default:  // comments, "g", "usemtl", "mtllib", "o", "l", numbers, ...
                skipRestOfLine();
                break;
        }
    }
    if (std::ferror(file)) return false;
    if (positionCount > 0) attributeNames.push_back(VERTEX_POSITION);
    if (triangleCount > 0) attributeNames.push_back(TRIANGLE_INDICES);
    if (normalCount > 0) attributeNames.push_back(VERTEX_NORMAL);
    if (texCoordCount > 0) attributeNames.push_back(TEX_COORD0);
    return true;
}

bool ObjIO::dataPass() {
    if (!file) return false;
    texCoordsRead = 0;
    positionsRead = 0;
    normalsRead = 0;
    currentSmoothingGroup = getOrCreateSmoothingGroup("default");
    char word[kBufferSize];
    // A statement beyond the counted ones is malformed text that the counting pass read
    // differently; stopping there keeps every list within its count.
    while (readWord(word)) {
        switch (word[0]) {
            case 'v':
                if (word[1] == '\0') {
                    if (!readVectorStatement(positions, positionsRead, positionCount)) return false;
                } else if (word[1] == 'n') {
                    if (!readVectorStatement(normals, normalsRead, normalCount)) return false;
                } else if (word[1] == 't') {
                    if (texCoordsRead >= texCoordCount) return false;
                    const uint32_t components = texCoordComponents < kMaxTexCoordComponents
                                                    ? texCoordComponents
                                                    : kMaxTexCoordComponents;
                    float values[kMaxTexCoordComponents];
                    previousElement(texCoords, components, values);
                    // Each float on its own, stopping at the first word that is not a number.
                    for (uint32_t i = 0; i < components; ++i) {
                        if (std::fscanf(file, "%f", &values[i]) != 1) break;
                    }
                    texCoords.insert(texCoords.end(), values, values + components);
                    ++texCoordsRead;
                }
                // Other "v" words get here only from text that the counting pass skipped
                // as the rest of a line; they are ignored.
                break;
            case 'f':
                if (!readFace()) return false;
                break;
            case 's':
                readSmoothingStatement();
                break;
            default:
                skipRestOfLine();
                break;
        }
    }
    const bool readToEnd = !std::ferror(file);
    closeFile();
    return readToEnd;
}

bool ObjIO::readFace() {
    if (!file) return false;
    CornerValues values = {0, 0, 0};
    int32_t triangleId = static_cast<int32_t>(positionIndices.size() / 3);
    char word[kBufferSize];
    if (!readWord(word)) word[0] = '\0';
    const CornerForm form = chooseCornerForm(word, values);

    // corners[0] stays the face's first corner; each further corner k makes the triangle
    // (first, third corner of the previous triangle, k).
    CornerIndices corners[3];
    corners[0] = cornerIndices(form, values);
    readCorner(form, values);
    corners[1] = cornerIndices(form, values);
    readCorner(form, values);
    corners[2] = cornerIndices(form, values);
    bool more = true;
    while (more) {
        for (const CornerIndices& corner : corners) {
            // Nothing downstream may address a position the file does not define.
            if (corner.position < 0 || static_cast<uint32_t>(corner.position) >= positionCount) {
                return false;
            }
        }
        if (triangles.size() >= triangleCount) return false;
        storeTriangle(corners, triangleId);
        ++triangleId;
        more = readCorner(form, values) >= 1;
        if (more) {
            corners[1] = corners[2];
            corners[2] = cornerIndices(form, values);
        }
    }
    return true;
}

void ObjIO::setSmoothingGroup(const std::string& name) {
    currentSmoothingGroup = getOrCreateSmoothingGroup(name == "off" ? "default" : name);
}

ObjGroup* ObjIO::getOrCreateSmoothingGroup(const std::string& name) {
    return getOrCreateGroup(smoothingGroups, name);
}

ObjGroup* ObjIO::getOrCreateTexCoordGroup(const std::string& name) {
    return getOrCreateGroup(texCoordGroups, name);
}

void ObjIO::addCornerToGroups(int32_t position, int32_t texCoord, int32_t normal) {
    if (position < 0) return;
    currentSmoothingGroup->positionIndices.push_back(position);
    if (normal >= 0) currentSmoothingGroup->attributeIndices.push_back(normal);

    const bool hasCorners = !currentTexCoordGroup->positionIndices.empty();
    const bool hasTexCoords = !currentTexCoordGroup->attributeIndices.empty();
    if (hasCorners && hasTexCoords != (texCoord >= 0)) {
        // A switch group is named after its index: the map only grows during a load, so
        // the name is one that no group of this load has had.
        currentTexCoordGroup = getOrCreateTexCoordGroup(
            std::to_string(static_cast<unsigned long long>(texCoordGroups.size())));
    }
    if (texCoord >= 0) currentTexCoordGroup->attributeIndices.push_back(texCoord);
    currentTexCoordGroup->positionIndices.push_back(position);
}

void ObjIO::addTriangleToGroups(int32_t triangleId) {
    if (triangleId < 0) return;
    currentSmoothingGroup->triangleIds.push_back(triangleId);
    currentTexCoordGroup->triangleIds.push_back(triangleId);
}

void ObjIO::countTexCoordComponents(const char* text) {
    std::istringstream stream(text ? text : "");
    stream.imbue(std::locale::classic());
    uint32_t count = 0;
    float value = 0.0f;
    while (stream >> value) ++count;
    if (count > texCoordComponents) texCoordComponents = count;
    if (texCoordComponents > kMaxTexCoordComponents) texCoordComponents = kMaxTexCoordComponents;
}

void ObjIO::setTriangleCorner(int corner, int32_t position, int32_t texCoord, int32_t normal,
                              TriInfo& triangle) {
    if (corner < 0 || corner > 2) return;
    triangle.positionGroup = 0;
    triangle.smoothingGroup = static_cast<int32_t>(currentSmoothingGroup->index);
    triangle.texCoordGroup = static_cast<int32_t>(currentTexCoordGroup->index);
    triangle.positionIndex[corner] = position;
    triangle.normalIndex[corner] = normal;
    triangle.texCoordIndex[corner] = texCoord;
}

bool ObjIO::getSmoothingGroupNames(std::vector<const char*>& names) const {
    appendGroupNames(smoothingGroups, names);
    return true;
}

bool ObjIO::getTexCoordGroupNames(std::vector<const char*>& names) const {
    appendGroupNames(texCoordGroups, names);
    return true;
}

bool ObjIO::getSmoothingGroupData(const char* name, std::vector<int32_t>& groupPositions,
                                  bool& hasAttributeIndices, std::vector<int32_t>& attributeIndices,
                                  std::vector<int32_t>& triangleIds) const {
    return copyGroupData(smoothingGroups, name, groupPositions, hasAttributeIndices,
                         attributeIndices, triangleIds);
}

bool ObjIO::getTexCoordGroupData(const char* name, std::vector<int32_t>& groupPositions,
                                 bool& hasAttributeIndices, std::vector<int32_t>& attributeIndices,
                                 std::vector<int32_t>& triangleIds) const {
    return copyGroupData(texCoordGroups, name, groupPositions, hasAttributeIndices,
                         attributeIndices, triangleIds);
}

bool ObjIO::readWord(char* word) {
    return std::fscanf(file, "%127s", word) == 1;
}

void ObjIO::skipRestOfLine() {
    char line[kBufferSize];
    if (!std::fgets(line, kBufferSize, file)) line[0] = '\0';
}

// A "v" or "vn" statement of the data pass. False when it is one more than counted.
bool ObjIO::readVectorStatement(std::vector<float>& list, uint32_t& read, uint32_t counted) {
    if (read >= counted) return false;
    float xyz[3];
    previousElement(list, 3, xyz);
    readThreeFloats(xyz);
    list.insert(list.end(), xyz, xyz + 3);
    ++read;
    return true;
}

// Floats that the text does not supply keep the values passed in.
int ObjIO::readThreeFloats(float* xyz) {
    return std::fscanf(file, "%f %f %f", &xyz[0], &xyz[1], &xyz[2]);
}

void ObjIO::readSmoothingStatement() {
    char line[kBufferSize];
    char name[kBufferSize];
    if (!std::fgets(line, kBufferSize, file)) line[0] = '\0';
    // A bare "s" is taken as "s off": the file names no group to switch to.
    if (std::sscanf(line, "%127s", name) != 1) std::strcpy(name, "default");
    setSmoothingGroup(name);
}

bool ObjIO::countFace() {
    CornerValues values = {0, 0, 0};
    char word[kBufferSize];
    if (!readWord(word)) word[0] = '\0';
    const CornerForm form = chooseCornerForm(word, values);
    readCorner(form, values);
    readCorner(form, values);
    if (!countTriangle()) return false;
    while (readCorner(form, values) >= 1) {
        if (!countTriangle()) return false;
    }
    return true;
}

bool ObjIO::countTriangle() {
    if (!increment(triangleCount)) return false;
    ++currentSmoothingGroup->countedTriangles;
    return true;
}

ObjIO::CornerForm ObjIO::chooseCornerForm(const char* word, CornerValues& values) const {
    if (std::strstr(word, "//")) {
        if (std::sscanf(word, "%lld//%lld", &values.v, &values.n) < 2) {
            // A short corner keeps the values it does not supply.
        }
        return CornerForm::PositionNormal;
    }
    CornerValues trial = values;
    if (std::sscanf(word, "%lld/%lld/%lld", &trial.v, &trial.t, &trial.n) == 3) {
        values = trial;
        return CornerForm::PositionTextureNormal;
    }
    trial = values;
    if (std::sscanf(word, "%lld/%lld", &trial.v, &trial.t) == 2) {
        values = trial;
        return CornerForm::PositionTexture;
    }
    if (std::sscanf(word, "%lld", &values.v) < 1) {
        // Not a number: the position value stays 0, which names no position.
    }
    return CornerForm::Position;
}

// Corner numbers are read as 64-bit so that an out-of-range number has a defined value on
// every platform; the accepted text is that of "%d".
int ObjIO::readCorner(CornerForm form, CornerValues& values) {
    switch (form) {
        case CornerForm::PositionNormal:
            return std::fscanf(file, "%lld//%lld", &values.v, &values.n);
        case CornerForm::PositionTextureNormal:
            return std::fscanf(file, "%lld/%lld/%lld", &values.v, &values.t, &values.n);
        case CornerForm::PositionTexture:
            return std::fscanf(file, "%lld/%lld", &values.v, &values.t);
        case CornerForm::Position:
            break;
    }
    return std::fscanf(file, "%lld", &values.v);
}

ObjIO::CornerIndices ObjIO::cornerIndices(CornerForm form, const CornerValues& values) const {
    const bool hasTexCoord =
        form == CornerForm::PositionTexture || form == CornerForm::PositionTextureNormal;
    const bool hasNormal =
        form == CornerForm::PositionNormal || form == CornerForm::PositionTextureNormal;
    CornerIndices indices;
    indices.position = resolveIndex(values.v, positionsRead);
    indices.texCoord = hasTexCoord ? resolveIndex(values.t, texCoordsRead) : -1;
    indices.normal = hasNormal ? resolveIndex(values.n, normalsRead) : -1;
    return indices;
}

void ObjIO::storeTriangle(const CornerIndices (&corners)[3], int32_t triangleId) {
    TriInfo triangle{};
    for (int i = 0; i < 3; ++i) {
        const CornerIndices& corner = corners[i];
        positionIndices.push_back(corner.position);
        addCornerToGroups(corner.position, corner.texCoord, corner.normal);
        setTriangleCorner(i, corner.position, corner.texCoord, corner.normal, triangle);
    }
    addTriangleToGroups(triangleId);
    triangle.triangleId = triangleId;
    triangles.push_back(triangle);
}

void ObjIO::closeFile() {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}
