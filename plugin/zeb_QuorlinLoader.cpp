/*
 * Implements a Maya dependency node that turns the current time into a frame number, reads that
 * frame's OBJ file and puts the mesh on an output attribute. initialize() sets up the static
 * attribute handles and must run before a node is created; postConstructor() then gives the new
 * node an empty frame cache. A request for the mesh goes from compute() through computeMesh() to
 * fetchFrameMesh(), which takes the record from the cache or from disk, and fillMeshArrays()
 * converts it for MFnMesh. Nodes share nothing but the static handles and names: the cache travels
 * in the data block and is replaced as a whole, not edited in place.
 */
#include "zeb_QuorlinLoader.h"

#include <maya/MDGContext.h>
#include <maya/MDataHandle.h>
#include <maya/MFloatPoint.h>
#include <maya/MFnData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MPxData.h>
#include <maya/MStringArray.h>
#include <maya/MTime.h>

#include <cstddef>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FrameRules.h"
#include "ObjFileLoad.h"
#include "QuorlinFrameCache.h"
#include "zeb_QuorlinCacheData.h"

// Defined in this order, so built in this order at load and destroyed in reverse at unload.
const MTypeId zeb_QuorlinLoader::id(0x10A529);
const MString zeb_QuorlinLoader::typeName("zebQuorlin");

// Null handles until initialize() assigns them. They are static, so all nodes of this type share
// them, and compute() recognises a requested plug by comparing it with them.
MObject zeb_QuorlinLoader::I_attributeFilename;
MObject zeb_QuorlinLoader::I_attributeTime;
MObject zeb_QuorlinLoader::I_attributePaddingSize;
MObject zeb_QuorlinLoader::I_attributeLeadingZeros;
MObject zeb_QuorlinLoader::I_attributePaddingChar;
MObject zeb_QuorlinLoader::O_attributeObjCache;
MObject zeb_QuorlinLoader::I_attributeClearCache;
MObject zeb_QuorlinLoader::O_attributeClearCache;
MObject zeb_QuorlinLoader::O_attributeMesh;
MObject zeb_QuorlinLoader::I_attributeDataStart;
MObject zeb_QuorlinLoader::I_attributeDataEnd;
MObject zeb_QuorlinLoader::I_attributeTimeStart;
MObject zeb_QuorlinLoader::I_attributeEnableCaching;

// Scenes and scripts address attributes by these texts, so changing one detaches the values that
// existing scenes stored under it. The clear-cache pair is easily confused: "occi" is the input,
// "occc" the output.
const MString zeb_QuorlinLoader::shortNameFilename("ifnm");
const MString zeb_QuorlinLoader::longNameFilename("Filename");
const MString zeb_QuorlinLoader::shortNameTime("itim");
const MString zeb_QuorlinLoader::longNameTime("InTime");
const MString zeb_QuorlinLoader::shortNamePaddingSize("ipas");
const MString zeb_QuorlinLoader::longNamePaddingSize("PaddingSize");
const MString zeb_QuorlinLoader::shortNameLeadingZeros("ipab");
const MString zeb_QuorlinLoader::longNameLeadingZeros("LeadingZeros");
const MString zeb_QuorlinLoader::shortNamePaddingChar("ipac");
const MString zeb_QuorlinLoader::longNamePaddingChar("PaddingChar");
const MString zeb_QuorlinLoader::shortNameMesh("omsh");
const MString zeb_QuorlinLoader::longNameMesh("Mesh");
const MString zeb_QuorlinLoader::shortNameObjCache("ocac");
const MString zeb_QuorlinLoader::longNameObjCache("Obj-Cache");
const MString zeb_QuorlinLoader::shortNameClearCache("occc");
const MString zeb_QuorlinLoader::longNameClearCache("ClearCache");
const MString zeb_QuorlinLoader::shortNameClearCacheIn("occi");
const MString zeb_QuorlinLoader::longNameClearCacheIn("ClearCacheIn");
const MString zeb_QuorlinLoader::shortNameDataStart("idas");
const MString zeb_QuorlinLoader::longNameDataStart("StartFrame");
const MString zeb_QuorlinLoader::shortNameDataEnd("idae");
const MString zeb_QuorlinLoader::longNameDataEnd("StopFrame");
const MString zeb_QuorlinLoader::shortNameTimeStart("itst");
const MString zeb_QuorlinLoader::longNameTimeStart("DisplayFrame");
const MString zeb_QuorlinLoader::shortNameEnableCaching("ieca");
const MString zeb_QuorlinLoader::longNameEnableCaching("EnableCaching");

namespace {

// The report line of a checked call: a status other than success or not-found is printed right
// after the call site's message. The caller decides whether the work goes on.
void report(const MStatus& status, const char* message) {
    // kNotFound stays silent, and it is also what loadObjFile() returns for a failed read.
    // fetchFrameMesh() therefore hands on kEndOfFile instead, which does get printed.
    if (status == MStatus::kSuccess || status == MStatus::kNotFound) return;
    std::cout << message << status.errorString().asChar() << std::endl;
}

// The frame cache carried by a data object, or null when the object is not of the cache type.
zeb_QuorlinCacheData* asCacheData(MPxData* data) {
    // The type id is compared before the cast because static_cast checks nothing at run time; an
    // object of another data type would otherwise be read as a cache.
    if (data == nullptr || data->typeId() != zeb_QuorlinCacheData::id) return nullptr;
    return static_cast<zeb_QuorlinCacheData*>(data);
}

}  // namespace

zeb_QuorlinLoader::zeb_QuorlinLoader() {}

zeb_QuorlinLoader::~zeb_QuorlinLoader() {}

void* zeb_QuorlinLoader::creator() {
    // Ownership passes to the caller, which is Maya once the node type is registered.
    return new zeb_QuorlinLoader;
}

// Builds the attributes and their dependencies. Each function set is reused, and its setters act
// on the attribute it created last, so a block of setters has to stay between its own create() and
// the next create() on the same function set.
MStatus zeb_QuorlinLoader::initialize() {
    MStatus stat = MStatus::kSuccess;
    MFnTypedAttribute typedFn;
    MFnUnitAttribute unitFn;
    MFnNumericAttribute numericFn;

    // No default object is given, so a new node has no file name; buildFileName() answers that
    // with kFailure rather than trying to open anything.
    I_attributeFilename =
        typedFn.create(longNameFilename, shortNameFilename, MFnData::kString, MObject::kNullObj);
    typedFn.setConnectable(true);
    typedFn.setKeyable(false);
    typedFn.setReadable(true);
    typedFn.setWritable(true);
    typedFn.setStorable(true);
    addAttribute(I_attributeFilename);

    I_attributePaddingChar = typedFn.create(longNamePaddingChar, shortNamePaddingChar,
                                            MFnData::kString, MObject::kNullObj);
    typedFn.setConnectable(true);
    typedFn.setKeyable(false);
    typedFn.setReadable(true);
    typedFn.setWritable(true);
    typedFn.setStorable(true);
    addAttribute(I_attributePaddingChar);

    I_attributeLeadingZeros =
        numericFn.create(longNameLeadingZeros, shortNameLeadingZeros, MFnNumericData::kBoolean, 0);
    numericFn.setReadable(false);
    numericFn.setWritable(true);
    numericFn.setStorable(true);
    addAttribute(I_attributeLeadingZeros);

    I_attributePaddingSize =
        numericFn.create(longNamePaddingSize, shortNamePaddingSize, MFnNumericData::kInt, 0);
    numericFn.setConnectable(true);
    numericFn.setKeyable(true);
    numericFn.setReadable(true);
    numericFn.setWritable(true);
    numericFn.setStorable(true);
    addAttribute(I_attributePaddingSize);

    // A time attribute rather than a plain number, so the value carries its unit and
    // computeFrameNumber() can convert it to the scene's frame rate.
    I_attributeTime = unitFn.create(longNameTime, shortNameTime, MFnUnitAttribute::kTime, 1.0);
    unitFn.setReadable(false);
    unitFn.setWritable(true);
    unitFn.setKeyable(true);
    unitFn.setHidden(true);
    addAttribute(I_attributeTime);

    // Off by default: until it is switched on, fetchFrameMesh() neither looks a frame up nor
    // stores one, and each evaluation reads the file.
    I_attributeEnableCaching = numericFn.create(longNameEnableCaching, shortNameEnableCaching,
                                                MFnNumericData::kBoolean, 0);
    numericFn.setReadable(false);
    numericFn.setWritable(true);
    numericFn.setKeyable(false);
    numericFn.setHidden(false);
    addAttribute(I_attributeEnableCaching);

    // The three frame-range inputs share one flag set.
    MObject* const rangeHandles[] = {&I_attributeDataStart, &I_attributeDataEnd,
                                     &I_attributeTimeStart};
    // Rows match rangeHandles by position, long name first as create() expects. With i = 1, for
    // example, "StopFrame" and "idae" go into I_attributeDataEnd. A new entry needs a row in both
    // arrays and a higher loop bound.
    const MString* const rangeNames[][2] = {{&longNameDataStart, &shortNameDataStart},
                                            {&longNameDataEnd, &shortNameDataEnd},
                                            {&longNameTimeStart, &shortNameTimeStart}};
    for (int i = 0; i < 3; ++i) {
        *rangeHandles[i] =
            numericFn.create(*rangeNames[i][0], *rangeNames[i][1], MFnNumericData::kInt, 0);
        numericFn.setReadable(false);
        numericFn.setWritable(true);
        numericFn.setKeyable(false);
        numericFn.setStorable(true);
        numericFn.setHidden(false);
        addAttribute(*rangeHandles[i]);
    }

    // Writable so that the graph can take the mesh; never stored, since evaluation rebuilds it.
    O_attributeMesh =
        typedFn.create(longNameMesh, shortNameMesh, MFnData::kMesh, MObject::kNullObj);
    typedFn.setConnectable(true);
    typedFn.setKeyable(false);
    typedFn.setReadable(true);
    typedFn.setWritable(true);
    typedFn.setStorable(false);
    typedFn.setHidden(true);
    addAttribute(O_attributeMesh);

    // Created by type id, which works only when the data type is already registered. The default
    // is a null object, so readers must be ready for an attribute that holds no cache yet.
    O_attributeObjCache = typedFn.create(longNameObjCache, shortNameObjCache,
                                         zeb_QuorlinCacheData::id, MObject::kNullObj);
    typedFn.setConnectable(false);
    typedFn.setKeyable(false);
    typedFn.setReadable(true);
    typedFn.setWritable(true);
    typedFn.setStorable(true);
    typedFn.setHidden(true);
    addAttribute(O_attributeObjCache);

    // The clear-cache input and output work as a pair: setting the input dirties the output, and a
    // request for the output makes compute() call clearCache(). Neither value is stored, so
    // opening a scene does not bring back an old clear request.
    I_attributeClearCache =
        numericFn.create(longNameClearCacheIn, shortNameClearCacheIn, MFnNumericData::kBoolean, 0);
    numericFn.setConnectable(false);
    numericFn.setKeyable(false);
    numericFn.setReadable(false);
    numericFn.setWritable(true);
    numericFn.setStorable(false);
    numericFn.setHidden(true);
    addAttribute(I_attributeClearCache);

    O_attributeClearCache =
        numericFn.create(longNameClearCache, shortNameClearCache, MFnNumericData::kBoolean, 0);
    numericFn.setConnectable(false);
    numericFn.setKeyable(false);
    numericFn.setReadable(true);
    numericFn.setWritable(false);
    numericFn.setStorable(false);
    numericFn.setHidden(true);
    addAttribute(O_attributeClearCache);

    // The rows refer to the static handles themselves. The table is used only after every
    // attribute above has been created and added, which attributeAffects() requires of both sides.
    const struct {
        const MObject& input;
        const MObject& affected;
        const char* message;
    } dependencies[] = {
        {I_attributeFilename, O_attributeMesh, "Error AttribAffects Filename"},
        {I_attributeTime, O_attributeMesh, "Error AttribAffects Time"},
        {I_attributePaddingSize, O_attributeMesh, "Error AttribAffects Padding Size"},
        {I_attributePaddingChar, O_attributeMesh, "Error AttribAffects Padding Char"},
        {I_attributeLeadingZeros, O_attributeMesh, "Error AttribAffects Padding Bool"},
        {I_attributeDataStart, O_attributeMesh, "Error I_attributeDataStart Mesh"},
        {I_attributeDataEnd, O_attributeMesh, "Error I_attributeDataEnd Mesh"},
        {I_attributeTimeStart, O_attributeMesh, "Error I_attributeTimeStart Mesh"},
        {I_attributeClearCache, O_attributeClearCache, "Error AttribAffects ClearCache"},
    };
    // A refused dependency is printed but does not stop the loop or the registration; the node
    // then loads, but that input no longer triggers a new evaluation.
    for (const auto& dependency : dependencies) {
        stat = attributeAffects(dependency.input, dependency.affected);
        report(stat, dependency.message);
    }
    return MStatus::kSuccess;
}

// This work cannot move into the constructor: Maya ties the node to its internal object only after
// construction, and attribute data is out of reach before that. forceCache() supplies the data
// block that compute() would otherwise be handed.
void zeb_QuorlinLoader::postConstructor() {
    MDataBlock data = forceCache(MDGContext::fsNormal);
    MFnPluginData dataFn;
    MObject cacheObj = dataFn.create(zeb_QuorlinCacheData::id);
    MDataHandle cacheHandle = data.outputValue(O_attributeObjCache);
    cacheHandle.set(cacheObj);
}

MStatus zeb_QuorlinLoader::compute(const MPlug& plug, MDataBlock& data) {
    // Anything but the two computed outputs is turned down with kUnknownParameter, the usual way
    // to tell Maya that this node does not compute the plug.
    if (plug != O_attributeMesh && plug != O_attributeClearCache) {
        MGlobal::displayError("Fuckin Not the Right Mesh Error");
        return MStatus::kUnknownParameter;
    }

    // Clearing leaves the mesh output alone: the shape on display remains, and the cleared frames
    // are read from their files when they are next needed.
    if (plug == O_attributeClearCache) {
        clearCache(data);
        data.setClean(plug);
        return MStatus::kSuccess;
    }

    // Running out of memory (a long sequence cached on a 32-bit host, a huge frame) must not
    // take the host down: the evaluation fails and the previous mesh stays.
    try {
        // The return sits inside the try block, so a success or an ordinary failure leaves here,
        // and only the two memory exceptions reach the lines below the handlers. Exceptions of
        // other types pass through.
        return computeMesh(plug, data);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    MGlobal::displayError("Not enough memory for the Quorlin mesh");
    // Without this the plug would stay dirty, and the graph would repeat the same failing
    // evaluation at each request.
    data.setClean(plug);
    return MStatus::kFailure;
}

// Fetches the record, builds a mesh data object from it and puts that on the output. Only a failed
// fetch ends the work early; errors in the Maya calls after it are printed, and the evaluation
// still returns kSuccess.
MStatus zeb_QuorlinLoader::computeMesh(const MPlug& plug, MDataBlock& data) {
    MStatus stat = MStatus::kSuccess;
    const bool caching = data.inputValue(I_attributeEnableCaching).asBool();
    // stat has to be kSuccess before this call, because fetchFrameMesh() does not write it when
    // the frame comes from the cache.
    const QuorlinMeshData geom = fetchFrameMesh(data, caching, &stat);
    report(stat, "Error checking Cache");
    if (stat != MStatus::kSuccess) {
        // The previous mesh stays; marking the plug clean keeps the graph from asking again
        // until an input changes.
        data.setClean(plug);
        // The caller gets this one code whatever went wrong; the actual status appears only in the
        // line printed above.
        return MStatus::kUnknownParameter;
    }

    // fillMeshArrays() appends to most of these, so they must start empty. They are local for that
    // reason and are built anew for each evaluation.
    MFloatPointArray mPoints;
    MIntArray polyCounts;
    MIntArray polyConn;
    MFloatArray uArray;
    MFloatArray vArray;
    MIntArray uvCount;
    MIntArray uvID;
    MStringArray UVsetArr;
    fillMeshArrays(geom, mPoints, polyCounts, polyConn, uvCount, uArray, vArray, uvID);

    MFnMeshData dataCreator;
    // A mesh needs a parent object. With this data object as parent, MFnMesh builds the geometry
    // as a value for the attribute instead of a shape in the scene.
    MObject meshDataObj = dataCreator.create(&stat);
    report(stat, "Error Creating meshDataObj");

    // Counted from the array lengths, not from vertexCount, so the numbers agree with what
    // fillMeshArrays() appended: 12 position floats give 4 vertices, and 6 indices give 2
    // triangles.
    const int numVertices = static_cast<int>(geom.positions.size() / 3);
    const int numPolygons = static_cast<int>(geom.triangleIndices.size() / 3);
    MFnMesh meshFn;
    meshFn.create(numVertices, numPolygons, mPoints, polyCounts, polyConn, meshDataObj, &stat);
    report(stat, "Error Creating newGeoMesh");

    meshFn.numUVSets(&stat);
    report(stat, "Error getNumUvsets");
    stat = meshFn.getUVSetNames(UVsetArr);
    report(stat, "Error set Uvs");
    if (UVsetArr.length() == 0) {
        // No set to put UVs on: the mesh goes out without them, and the line says why.
        report(MStatus::kFailure, "Error set Uvs");
    } else {
        const MString uvSet = UVsetArr[0];
        // The UV values have to be on the set before assignUVs() runs, since the ids given there
        // are positions in these arrays.
        stat = meshFn.setUVs(uArray, vArray, &uvSet);
        report(stat, "Error set Uvs");
        meshFn.numUVSets(&stat);
        report(stat, "Error getNumUvsets");
        stat = meshFn.assignUVs(uvCount, uvID, &uvSet);
        report(stat, "Error assigning Uvs");
    }

    MDataHandle outHandle = data.outputValue(O_attributeMesh, &stat);
    outHandle.set(meshDataObj);
    data.setClean(plug);
    return MStatus::kSuccess;
}

// Puts a fresh, empty cache object on the attribute instead of resetting the present one, so
// whoever still holds the old object keeps its frames.
MStatus zeb_QuorlinLoader::clearCache(MDataBlock& data) {
    MDataHandle cacheHandle = data.outputValue(O_attributeObjCache);
    MFnPluginData dataFn;
    MObject cacheObj = dataFn.create(zeb_QuorlinCacheData::id);
    cacheHandle.set(cacheObj);
    return MStatus::kSuccess;
}

// Returns the record by value and the outcome through status. The order is cache, file name, file,
// then storing. On a cache hit or a plain success status ends as kSuccess only if the caller
// started it so; on failure the returned record is empty.
QuorlinMeshData zeb_QuorlinLoader::fetchFrameMesh(MDataBlock& data, bool caching, MStatus* status) {
    QuorlinMeshData ret_val;
    MStatus stat = MStatus::kSuccess;

    // May be negative. The cache never finds such a frame, so it goes on to buildFileName(), which
    // refuses it.
    const int32_t frame = computeFrameNumber(data);

    // The cache is an output attribute read here as an input: what an earlier evaluation left
    // there is the starting point of this one.
    MDataHandle cacheInHandle = data.inputValue(O_attributeObjCache, &stat);
    report(stat, "error getting InputValue");
    if (stat != MStatus::kSuccess) {
        MGlobal::displayError("Error Getting inptvalue");
        *status = MStatus::kFailure;
        return ret_val;
    }

    // Covers an attribute still at its null default; an empty cache is put in place so that the
    // lookup below has an object to ask.
    if (cacheInHandle.data() == MObject::kNullObj) {
        MFnPluginData dataFn;
        cacheInHandle.set(dataFn.create(zeb_QuorlinCacheData::id));
        cacheInHandle.setClean();
    }

    zeb_QuorlinCacheData* cacheData = asCacheData(cacheInHandle.asPluginData());
    if (cacheData == nullptr) {
        MGlobal::displayError("SequenceData is NULL");
        *status = MStatus::kFailure;
        return ret_val;
    }

    // A cached frame is served before the file-name rules are consulted.
    if (caching && cacheData->getCache()->has(frame)) {
        // A deep copy, taken at once, because the pointer from get() holds only until the cache
        // changes. The caller's record therefore shares no arrays with the cached one.
        ret_val = *cacheData->getCache()->get(frame);
        return ret_val;
    }

    MString fNameFinish;
    *status = buildFileName(fNameFinish, data);
    if (*status != MStatus::kSuccess) {
        // Only a missing file name earns a warning. A negative frame, reported as
        // kInvalidParameter, adds no message here, so scrubbing before the sequence does not fill
        // the script editor.
        if (*status == MStatus::kFailure) MGlobal::displayWarning("No Filename for ObjLoad");
        return ret_val;
    }
    if (fNameFinish.length() == 0) {
        MGlobal::displayError("No Filename set for Quorlin Import");
        *status = MStatus::kUnknownParameter;
        return ret_val;
    }

    QuorlinMeshData geom;
    MString reason;
    stat = loadObjFile(fNameFinish, geom, reason);
    if (stat != MStatus::kSuccess) {
        MGlobal::displayError("Problems on ReadFile! (file empty ?)");
        // The reader's reason, with the file it concerns.
        if (reason.length() != 0) MGlobal::displayError(fNameFinish + ": " + reason);
        *status = MStatus::kEndOfFile;
        return ret_val;
    }
    // Must stay ahead of the caching block, which moves the arrays out of geom; returning geom
    // after that would deliver an empty mesh.
    ret_val = geom;

    // A frame the cache cannot index would leave a new cache object with just the old frames:
    // the one on the attribute stays, and nothing is copied.
    if (caching && QuorlinFrameCache::canCache(frame)) {
        // The cache object on the attribute is never changed: a new one with the old frames and
        // this one takes its place.
        MFnPluginData dataFn;
        MObject newCacheObj = dataFn.create(zeb_QuorlinCacheData::id);
        zeb_QuorlinCacheData* newCacheData = asCacheData(dataFn.data());
        // When no cache object could be made, the frame is still returned and the attribute keeps
        // its present cache.
        if (newCacheData != nullptr) {
            try {
                // The new cache shares the old one's frames, which never change, and takes
                // over this frame's arrays: nothing but handles and the index is copied.
                newCacheData->setCache(QuorlinFrameCache(*cacheData->getCache()));
                // Must follow setCache(), which would replace the new frame along with everything
                // else. With frames 3 and 5 stored at positions 0 and 1, frame 7 goes to position
                // 2 and the index grows to at least 9 entries. No duplicate arises, as has(frame)
                // was false above.
                newCacheData->getCache()->add(std::move(geom), frame);
            } catch (const std::bad_alloc&) {
                // No room for the new cache object: the frame is still shown, and the cache on
                // the attribute stays as it was.
                MGlobal::displayWarning("Not enough memory to cache the frame");
                return ret_val;
            }
            // The new cache is published only once it is complete, so an exception while filling
            // it cannot leave a partial cache on the attribute.
            MDataHandle cacheOutHandle = data.outputValue(O_attributeObjCache);
            cacheOutHandle.set(newCacheObj);
            cacheOutHandle.setClean();
        }
    }
    return ret_val;
}

// An uncached evaluation calls this twice, for the cache key and again in buildFileName(). Both
// must see the same inputs and mapping, or a mesh would be cached under another frame's number.
int32_t zeb_QuorlinLoader::computeFrameNumber(MDataBlock& data) {
    const MTime time = data.inputValue(I_attributeTime).asTime();
    const int32_t start = data.inputValue(I_attributeDataStart).asInt();
    const int32_t stop = data.inputValue(I_attributeDataEnd).asInt();
    const int32_t display = data.inputValue(I_attributeTimeStart).asInt();
    // uiUnit() is the scene's time unit, so the value counts frames: two seconds are 48.0 in a 24
    // fps scene and 60.0 at 30 fps.
    return FrameRules::mapFrame(time.as(MTime::uiUnit()), start, stop, display);
}

// Gives kFailure for an empty Filename and kInvalidParameter for a negative frame;
// fetchFrameMesh() tells the two apart. In both cases fileName is left untouched.
MStatus zeb_QuorlinLoader::buildFileName(MString& fileName, MDataBlock& data) {
    const MString fName = data.inputValue(I_attributeFilename).asString();
    if (fName.length() == 0) return MStatus::kFailure;
    const MString pChar = data.inputValue(I_attributePaddingChar).asString();
    const bool leadingZeros = data.inputValue(I_attributeLeadingZeros).asBool();
    const int32_t paddingSize = data.inputValue(I_attributePaddingSize).asInt();

    const int32_t frame = computeFrameNumber(data);
    if (frame < 0) return MStatus::kInvalidParameter;
    const std::string timeS_ = FrameRules::frameText(frame, leadingZeros, paddingSize);

    // An empty PaddingChar gives the character code 0, which no name holds: one piece.
    const char separator = pChar.asChar()[0];
    MStringArray fNameArray;
    // Only the first character of PaddingChar counts. With '#', "mesh#.obj" splits into "mesh" and
    // ".obj", which joinPieces() puts together again with the frame text.
    fName.split(separator, fNameArray);
    std::vector<std::string> pieces;
    for (unsigned int i = 0; i < fNameArray.length(); ++i) pieces.push_back(fNameArray[i].asChar());

    fileName = FrameRules::joinPieces(pieces, timeS_).c_str();
    return MStatus::kSuccess;
}

// For callers that need no explanation: the reader's reason is not asked for, and a failure shows
// only as kNotFound.
MStatus zeb_QuorlinLoader::loadObjFile(MString fileName, QuorlinMeshData& record) {
    if (!ObjFileLoad::loadRecord(fileName.asChar(), record)) return MStatus::kNotFound;
    return MStatus::kSuccess;
}

MStatus zeb_QuorlinLoader::loadObjFile(MString fileName, QuorlinMeshData& record, MString& reason) {
    std::string why;
    const bool read = ObjFileLoad::loadRecord(fileName.asChar(), record, why);
    // Overwritten on success as well as on failure, so text from an earlier call does not linger.
    reason = MString(why.c_str());
    return read ? MStatus::kSuccess : MStatus::kNotFound;
}

// The scene time as a whole number, without the StartFrame, StopFrame and DisplayFrame mapping of
// computeFrameNumber(). A time that truncateTime() rejects gives kInvalidParameter.
MStatus zeb_QuorlinLoader::getTimeValue(int32_t& time, MDataBlock& data) {
    const MTime sceneTime = data.inputValue(I_attributeTime).asTime();
    if (!FrameRules::truncateTime(sceneTime.as(MTime::uiUnit()), time))
        return MStatus::kInvalidParameter;
    return MStatus::kSuccess;
}

// Only the two UV value arrays are cleared here; the other five are appended to, so the caller
// must pass them empty. Indices are handed on as they stand in the record.
MStatus zeb_QuorlinLoader::fillMeshArrays(const QuorlinMeshData& record, MFloatPointArray& points,
                                          MIntArray& polygonCounts, MIntArray& polygonConnects,
                                          MIntArray& uvCounts, MFloatArray& uArray,
                                          MFloatArray& vArray, MIntArray& uvIds) {
    uArray.clear();
    vArray.clear();
    const std::vector<float>& p = record.positions;
    // Written as v + 3 <= size so that an incomplete last group is dropped rather than read past
    // the end: 7 floats give 2 points. Subtracting from the unsigned size instead would wrap
    // around on an empty array.
    for (size_t v = 0; v + 3 <= p.size(); v += 3)
        points.append(MFloatPoint(p[v], p[v + 1], p[v + 2], 1.0f));
    const std::vector<float>& uv = record.texCoords;
    for (size_t j = 0; j + 2 <= uv.size(); j += 2) {
        uArray.append(uv[j]);
        vArray.append(uv[j + 1]);
    }
    // Goes to standard output on each call: first the number of UV floats, then the vertex count.
    // A filled record of 4 vertices prints 8 and 4.
    std::cout << record.texCoords.size() << std::endl;
    std::cout << record.vertexCount << std::endl;
    const std::vector<int32_t>& tri = record.triangleIndices;
    for (size_t k = 0; k + 3 <= tri.size(); k += 3) {
        polygonCounts.append(3);
        polygonConnects.append(tri[k]);
        polygonConnects.append(tri[k + 1]);
        polygonConnects.append(tri[k + 2]);
        // The record holds one UV per vertex, so a corner's UV id equals its vertex number:
        // triangle 0, 2, 3 adds these three values to both polygonConnects and uvIds. If the two
        // lists differed in order, the texture would land on the wrong corners.
        uvCounts.append(3);
        uvIds.append(tri[k]);
        uvIds.append(tri[k + 1]);
        uvIds.append(tri[k + 2]);
    }
    return MStatus::kSuccess;
}

// The same points and triangles as fillMeshArrays(), with texCoords ignored. Nothing is cleared
// here, so all three arrays must come in empty. A change to how points or triangles are laid out
// belongs in both methods.
MStatus zeb_QuorlinLoader::fillMeshArraysNoUVs(const QuorlinMeshData& record,
                                               MFloatPointArray& points, MIntArray& polygonCounts,
                                               MIntArray& polygonConnects) {
    const std::vector<float>& p = record.positions;
    for (size_t v = 0; v + 3 <= p.size(); v += 3)
        points.append(MFloatPoint(p[v], p[v + 1], p[v + 2], 1.0f));
    const std::vector<int32_t>& tri = record.triangleIndices;
    for (size_t k = 0; k + 3 <= tri.size(); k += 3) {
        polygonCounts.append(3);
        polygonConnects.append(tri[k]);
        polygonConnects.append(tri[k + 1]);
        polygonConnects.append(tri[k + 2]);
    }
    return MStatus::kSuccess;
}
