#include "ObjIO.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "AttributeNames.h"
#include "ClassicNumberScope.h"

namespace {

// The file is read in blocks of this many bytes (the stream buffers it as well); a line may
// run across any number of them.
constexpr size_t kBlockSize = 4096;
constexpr uint32_t kMaxTexCoordComponents = 3;
// A quoted word in a message shows at most this many characters.
constexpr size_t kQuotedLength = 40;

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

// The white space of "%s" and "%f" in the C locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A whole word that "%f" reads as a float, and its value. The character after the word is
// white space, "#" or the end of the line, none of which continues a number.
bool parseFloat(const char* begin, const char* end, float& value) {
    char* stop = nullptr;
    const float parsed = std::strtof(begin, &stop);
    if (stop != end) return false;
    value = parsed;
    return true;
}

// A decimal number as "%lld" reads it (a sign, then digits), from `at` on; saturates far
// beyond 32 bits, where every value clamps alike. Returns false, `at` unchanged, when there
// are no digits.
bool parseInteger(const char*& at, const char* end, long long& value) {
    const char* p = at;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p < '0' || *p > '9') return false;
    long long magnitude = 0;
    const long long limit = 1LL << 40;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        if (magnitude < limit) magnitude = magnitude * 10 + (*p - '0');
    }
    value = negative ? -magnitude : magnitude;
    at = p;
    return true;
}

// A literal character of a corner format.
bool parseSlash(const char*& at, const char* end) {
    if (at == end || *at != '/') return false;
    ++at;
    return true;
}

// The word as a message shows it: in double quotes, cut after a few dozen characters, bytes
// that would not print shown as \xNN.
std::string quoted(const char* begin, const char* end) {
    std::string text = "\"";
    const size_t length = static_cast<size_t>(end - begin);
    for (size_t i = 0; i < length && i < kQuotedLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(begin[i]);
        if (c < 0x20 || c == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            text += "\\x";
            text += digits[c >> 4];
            text += digits[c & 15];
        } else {
            text += static_cast<char>(c);
        }
    }
    if (length > kQuotedLength) text += "...";
    return text + "\"";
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
      currentTexCoordGroup(nullptr),
      lineNumber(0),
      blockStart(0),
      blockEnd(0) {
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
    if (!fileName) return refuse("no file name");
    // OBJ numbers have a decimal point whatever locale the host application runs in.
    const ClassicNumberScope classicNumbers;
    file = std::fopen(fileName, "r");
    if (!file) {
        message = "the file cannot be opened";
        return false;
    }
    if (!countPass()) {
        closeFile();
        return false;
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        closeFile();
        message = "the file cannot be read";
        return false;
    }
    if (!dataPass()) {
        closeFile();
        return false;
    }
    // Fewer statements or triangles than counted: the file changed between the passes, and
    // some counts would not be backed by values.
    if (positionsRead != positionCount || normalsRead != normalCount ||
        texCoordsRead != texCoordCount || triangles.size() != triangleCount) {
        message = "the file changed while it was read";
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

const std::string& ObjIO::getMessage() const {
    return message;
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
    message.clear();
    lineNumber = 0;
    currentSmoothingGroup = nullptr;
    currentTexCoordGroup = nullptr;
    smoothingGroups.clear();
    texCoordGroups.clear();
    currentSmoothingGroup = getOrCreateSmoothingGroup("default");
    currentTexCoordGroup = getOrCreateTexCoordGroup("default");
}

bool ObjIO::countPass() {
    rewindLines();
    const char* begin = nullptr;
    const char* end = nullptr;
    while (nextLine(begin, end)) {
        if (!readStatement(begin, end, false)) return false;
    }
    if (std::ferror(file)) {
        message = "the file cannot be read";
        return false;
    }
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
    rewindLines();
    const char* begin = nullptr;
    const char* end = nullptr;
    while (nextLine(begin, end)) {
        if (!readStatement(begin, end, true)) return false;
    }
    const bool readToEnd = !std::ferror(file);
    closeFile();
    if (!readToEnd) message = "the file cannot be read";
    return readToEnd;
}

// One line of either pass. The counting pass (`store` false) checks the statement and counts
// it; the data pass stores it.
bool ObjIO::readStatement(const char* begin, const char* end, bool store) {
    const char* p = begin;
    while (p != end && isBlank(*p)) ++p;
    if (p == end) return true;
    const char* keyEnd = p;
    while (keyEnd != end && !isBlank(*keyEnd)) ++keyEnd;
    // The statement word is compared as text, so a NUL byte ends it.
    const char first = *p;
    const char second = keyEnd - p > 1 ? p[1] : '\0';
    switch (first) {
        case 'v':
            if (second == '\0') {
                splitWords(keyEnd, end);
                return readVectorStatement("a position", store, positions, positionsRead,
                                           positionCount);
            }
            if (second == 'n') {
                splitWords(keyEnd, end);
                return readVectorStatement("a normal", store, normals, normalsRead, normalCount);
            }
            if (second == 't') {
                splitWords(keyEnd, end);
                return readTexCoordStatement(store);
            }
            // Parameter-space vertices and the like: not a file this reader can show.
            return refuse(quoted(p, keyEnd) + " statements are not read");
        case 'f':
            splitWords(keyEnd, end);
            return readFace(store);
        case 's':
            readSmoothingStatement(keyEnd, end);
            return true;
        default:  // comments, "g", "usemtl", "mtllib", "o", "l", numbers, ...
            return true;
    }
}

// The words of a statement after its statement word, up to a "#" comment.
void ObjIO::splitWords(const char* begin, const char* end) {
    words.clear();
    const char* p = begin;
    while (p != end) {
        while (p != end && isBlank(*p)) ++p;
        if (p == end || *p == '#') break;
        const char* wordEnd = p;
        while (wordEnd != end && !isBlank(*wordEnd) && *wordEnd != '#') ++wordEnd;
        words.push_back(Word{p, wordEnd});
        if (wordEnd != end && *wordEnd == '#') break;
        p = wordEnd;
    }
}

// A "v" or "vn" statement: three numbers, then nothing but further numbers.
bool ObjIO::readVectorStatement(const char* kind, bool store, std::vector<float>& list,
                                uint32_t& read, uint32_t& counted) {
    if (!store) {
        float value = 0.0f;
        for (const Word& word : words) {
            if (!parseFloat(word.begin, word.end, value)) {
                return refuse(quoted(word.begin, word.end) + " is not a number");
            }
        }
        if (words.size() < 3) return refuse(std::string(kind) + " needs three numbers");
        if (!increment(counted)) return refuse("too many statements of one kind");
        return true;
    }
    // The counting pass checked the line; a statement beyond the counted ones means the file
    // changed since, and stopping keeps every list within its count.
    if (read >= counted || words.size() < 3) return refuse("the file changed while it was read");
    float xyz[3];
    for (size_t i = 0; i < 3; ++i) {
        if (!parseFloat(words[i].begin, words[i].end, xyz[i])) {
            return refuse("the file changed while it was read");
        }
    }
    list.insert(list.end(), xyz, xyz + 3);
    ++read;
    return true;
}

// A "vt" statement: one to three numbers, then nothing but further numbers. Components the
// line leaves out are 0.
bool ObjIO::readTexCoordStatement(bool store) {
    if (!store) {
        float value = 0.0f;
        for (const Word& word : words) {
            if (!parseFloat(word.begin, word.end, value)) {
                return refuse(quoted(word.begin, word.end) + " is not a number");
            }
        }
        if (words.empty()) return refuse("a texture coordinate needs one to three numbers");
        countTexCoordComponents(static_cast<uint32_t>(
            words.size() < kMaxTexCoordComponents ? words.size() : kMaxTexCoordComponents));
        if (!increment(texCoordCount)) return refuse("too many statements of one kind");
        return true;
    }
    if (texCoordsRead >= texCoordCount || words.empty()) {
        return refuse("the file changed while it was read");
    }
    const uint32_t components =
        texCoordComponents < kMaxTexCoordComponents ? texCoordComponents : kMaxTexCoordComponents;
    float values[kMaxTexCoordComponents] = {0.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < components && i < words.size(); ++i) {
        if (!parseFloat(words[i].begin, words[i].end, values[i])) {
            return refuse("the file changed while it was read");
        }
    }
    texCoords.insert(texCoords.end(), values, values + components);
    ++texCoordsRead;
    return true;
}

// The counting pass counts the face's triangles; the data pass stores them. Every corner is
// read in the form of the first one.
bool ObjIO::readFace(bool store) {
    if (!file) return false;
    CornerValues values = {0, 0, 0};
    CornerForm form = CornerForm::Position;
    if (!words.empty() && !chooseCornerForm(words[0], form, values)) {
        return refuse(quoted(words[0].begin, words[0].end) + " is not a face corner");
    }
    if (!store) {
        CornerValues later = values;
        for (size_t k = 1; k < words.size(); ++k) {
            if (!readCorner(form, words[k], later)) {
                return refuse(quoted(words[k].begin, words[k].end) + " is not a face corner");
            }
        }
        if (words.size() < 3) return refuse("a face needs three corners");
        for (size_t k = 2; k < words.size(); ++k) {
            if (!increment(triangleCount)) return refuse("too many triangles");
            ++currentSmoothingGroup->countedTriangles;
        }
        return true;
    }

    if (words.size() < 3) return refuse("the file changed while it was read");
    int32_t triangleId = static_cast<int32_t>(positionIndices.size() / 3);
    // corners[0] stays the face's first corner; each further corner k makes the triangle
    // (first, third corner of the previous triangle, k).
    CornerIndices corners[3];
    for (size_t k = 0; k < words.size(); ++k) {
        if (k > 0 && !readCorner(form, words[k], values)) {
            return refuse("the file changed while it was read");
        }
        const CornerIndices corner = cornerIndices(form, values);
        // Nothing downstream may address a position the file does not define.
        if (corner.position < 0 || static_cast<uint32_t>(corner.position) >= positionCount) {
            return refuse("corner " + quoted(words[k].begin, words[k].end) +
                          " names a position the file does not define");
        }
        if (k < 3) {
            corners[k] = corner;
        } else {
            corners[1] = corners[2];
            corners[2] = corner;
        }
        if (k >= 2) {
            if (triangles.size() >= triangleCount) {
                return refuse("the file changed while it was read");
            }
            storeTriangle(corners, triangleId);
            ++triangleId;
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

void ObjIO::countTexCoordComponents(uint32_t numbers) {
    if (numbers > texCoordComponents) texCoordComponents = numbers;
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

void ObjIO::rewindLines() {
    block.resize(kBlockSize);
    blockStart = 0;
    blockEnd = 0;
    longLine.clear();
    lineNumber = 0;
}

// The next line of the file without its line feed, as [begin, end); false at the end of the
// file. The range stays valid until the next call. The character at `end` never continues a
// word: it is the line feed, or the terminating NUL of a line kept whole.
bool ObjIO::nextLine(const char*& begin, const char*& end) {
    longLine.clear();
    bool pieces = false;
    for (;;) {
        const char* start = block.data() + blockStart;
        const size_t available = blockEnd - blockStart;
        const void* feed = available ? std::memchr(start, '\n', available) : nullptr;
        if (feed) {
            const char* lineEnd = static_cast<const char*>(feed);
            blockStart += static_cast<size_t>(lineEnd - start) + 1;
            ++lineNumber;
            if (!pieces) {
                begin = start;
                end = lineEnd;
            } else {
                longLine.append(start, lineEnd);
                begin = longLine.data();
                end = begin + longLine.size();
            }
            return true;
        }
        if (available) {
            longLine.append(start, available);
            pieces = true;
        }
        blockStart = 0;
        blockEnd = std::fread(block.data(), 1, block.size(), file);
        if (blockEnd == 0) {
            // The last line of a file that does not end with a line feed.
            if (!pieces) return false;
            ++lineNumber;
            begin = longLine.data();
            end = begin + longLine.size();
            return true;
        }
    }
}

bool ObjIO::refuse(const std::string& reason) {
    message = lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + reason : reason;
    return false;
}

// The group name is the first word of the rest of the line, read as text (a NUL byte ends
// it); none selects "default", as "s off" does.
void ObjIO::readSmoothingStatement(const char* begin, const char* end) {
    const char* p = begin;
    while (p != end && isBlank(*p)) ++p;
    const char* nameEnd = p;
    while (nameEnd != end && !isBlank(*nameEnd) && *nameEnd != '\0') ++nameEnd;
    if (nameEnd == p) {
        setSmoothingGroup("default");
    } else {
        setSmoothingGroup(std::string(p, nameEnd));
    }
}

// The first corner chooses the face's form and must be a whole corner of it: v//n, v/t/n,
// v/t or v.
bool ObjIO::chooseCornerForm(const Word& word, CornerForm& form, CornerValues& values) const {
    const CornerForm forms[] = {CornerForm::PositionNormal, CornerForm::PositionTextureNormal,
                                CornerForm::PositionTexture, CornerForm::Position};
    for (CornerForm candidate : forms) {
        CornerValues trial = values;
        const char* at = word.begin;
        const char* end = word.end;
        bool whole = parseInteger(at, end, trial.v);
        switch (candidate) {
            case CornerForm::PositionNormal:
                whole = whole && parseSlash(at, end) && parseSlash(at, end) &&
                        parseInteger(at, end, trial.n);
                break;
            case CornerForm::PositionTextureNormal:
                whole = whole && parseSlash(at, end) && parseInteger(at, end, trial.t) &&
                        parseSlash(at, end) && parseInteger(at, end, trial.n);
                break;
            case CornerForm::PositionTexture:
                whole = whole && parseSlash(at, end) && parseInteger(at, end, trial.t);
                break;
            case CornerForm::Position:
                break;
        }
        if (whole && at == end) {
            form = candidate;
            values = trial;
            return true;
        }
    }
    return false;
}

// A later corner, read with the format of the face's form as far as it matches ("%d/%d/%d"
// and the like): the parts it gives replace the previous corner's values, the parts it leaves
// out keep them. The whole word must be read, it must give a position, and it may not end in
// a "/" (a corner cut short).
bool ObjIO::readCorner(CornerForm form, const Word& word, CornerValues& values) const {
    const char* at = word.begin;
    const char* end = word.end;
    if (!parseInteger(at, end, values.v)) return false;
    switch (form) {
        case CornerForm::PositionNormal:
            if (parseSlash(at, end) && parseSlash(at, end)) parseInteger(at, end, values.n);
            break;
        case CornerForm::PositionTextureNormal:
            if (parseSlash(at, end) && parseInteger(at, end, values.t) && parseSlash(at, end)) {
                parseInteger(at, end, values.n);
            }
            break;
        case CornerForm::PositionTexture:
            if (parseSlash(at, end)) parseInteger(at, end, values.t);
            break;
        case CornerForm::Position:
            break;
    }
    return at == end && end[-1] != '/';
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
