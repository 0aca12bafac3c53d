#pragma once

#include <maya/MDataBlock.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <cstdint>

#include "QuorlinMeshData.h"

// The "zebQuorlin" node: shows one OBJ file of a numbered sequence as its Mesh output, chosen by
// the scene time on InTime, and keeps the frames it has read in the frame cache on Obj-Cache when
// EnableCaching is on. A node object holds nothing of its own: every value it needs between
// evaluations lives in its attributes, so two nodes never share anything.
class zeb_QuorlinLoader : public MPxNode {
  public:
    zeb_QuorlinLoader();
    ~zeb_QuorlinLoader() override;

    // Gives the new node an empty frame cache on Obj-Cache.
    void postConstructor() override;
    // Computes Mesh (the current frame's mesh with UVs) or ClearCache (empties the frame cache).
    // kUnknownParameter for any other plug, and for a Mesh whose frame could not be fetched; the
    // previous mesh then stays. Mesh and UV call failures only print their report line.
    MStatus compute(const MPlug& plug, MDataBlock& data) override;
    // The Mesh evaluation proper; compute runs it and turns running out of memory into a failed
    // evaluation (kFailure, the previous mesh kept) instead of an exception into the host.
    MStatus computeMesh(const MPlug& plug, MDataBlock& data);

    // A new node, owned by the caller (the graph, which destroys it through the destructor).
    static void* creator();
    // Creates the thirteen attributes and their dependencies. Always kSuccess; a refused
    // dependency prints its report line and the rest goes on.
    static MStatus initialize();

    // Puts a new, empty frame cache on Obj-Cache. Always kSuccess.
    MStatus clearCache(MDataBlock& data);

    // The current frame's mesh record: from the cache when `caching` is on and the frame is
    // cached, otherwise read from its file (and then, with caching on, added to a new cache object
    // that replaces the old one on Obj-Cache). On failure an empty record, and `*status` (set to
    // kSuccess by the caller; never null) becomes kFailure (no cache object, or an empty
    // Filename), kInvalidParameter (no frame at this time), kUnknownParameter (an empty file name)
    // or kEndOfFile (the file is missing, holds no word, or cannot be read as a mesh).
    QuorlinMeshData fetchFrameMesh(MDataBlock& data, bool caching, MStatus* status);

    // The sequence frame at the scene time on InTime (in the user-interface unit), mapped through
    // StartFrame, StopFrame and DisplayFrame: -1 when the time lies outside the played range or
    // has no 32-bit whole part. Can be below -1 when StartFrame is negative; callers treat every
    // negative frame as none.
    int32_t computeFrameNumber(MDataBlock& data);

    // The file name of the current frame: the pieces of Filename around the first character of
    // PaddingChar with the frame text between them (zero-padded to PaddingSize digits when
    // LeadingZeros is on). kFailure for an empty Filename, kInvalidParameter when the time shows
    // no frame; `fileName` is written only on kSuccess, and may then be empty.
    MStatus buildFileName(MString& fileName, MDataBlock& data);

    // Reads one OBJ file into `record`, which must be empty. kNotFound, with the record
    // unchanged, when the file cannot be opened, holds no word, or the reader fails on it.
    MStatus loadObjFile(MString fileName, QuorlinMeshData& record);
    // The same; on kNotFound `reason` says why the reader could not read the file, and is empty
    // when the reader was not called (no file, or no word in it).
    MStatus loadObjFile(MString fileName, QuorlinMeshData& record, MString& reason);

    // The scene time on InTime, in the user-interface unit, truncated toward zero. kSuccess, or
    // kInvalidParameter with `time` unchanged when the time has no 32-bit whole part.
    MStatus getTimeValue(int32_t& time, MDataBlock& data);

    // Appends the record's points (w = 1), one polygon count of 3 and three connects per triangle,
    // one UV count of 3 and three UV ids (equal to the connects) per triangle; u and v are emptied
    // first and then hold the record's texture coordinates. Only whole vertices, pairs and
    // triangles are taken. Prints the number of texture floats and the vertex count, one line
    // each. Always kSuccess.
    MStatus fillMeshArrays(const QuorlinMeshData& record, MFloatPointArray& points,
                           MIntArray& polygonCounts, MIntArray& polygonConnects,
                           MIntArray& uvCounts, MFloatArray& uArray, MFloatArray& vArray,
                           MIntArray& uvIds);
    // The points and polygons only, silently. Always kSuccess.
    MStatus fillMeshArraysNoUVs(const QuorlinMeshData& record, MFloatPointArray& points,
                                MIntArray& polygonCounts, MIntArray& polygonConnects);

    static const MTypeId id;        // 0x10A529
    static const MString typeName;  // "zebQuorlin"

    // Attribute handles: the null object until initialize() has run.
    static MObject I_attributeFilename;
    static MObject I_attributeTime;
    static MObject I_attributePaddingSize;
    static MObject I_attributeLeadingZeros;
    static MObject I_attributePaddingChar;
    static MObject O_attributeObjCache;
    static MObject I_attributeClearCache;
    static MObject O_attributeClearCache;
    static MObject O_attributeMesh;
    static MObject I_attributeDataStart;
    static MObject I_attributeDataEnd;
    static MObject I_attributeTimeStart;
    static MObject I_attributeEnableCaching;

    // Attribute names, short and long.
    static const MString shortNameFilename, longNameFilename;
    static const MString shortNameTime, longNameTime;
    static const MString shortNamePaddingSize, longNamePaddingSize;
    static const MString shortNameLeadingZeros, longNameLeadingZeros;
    static const MString shortNamePaddingChar, longNamePaddingChar;
    static const MString shortNameMesh, longNameMesh;
    static const MString shortNameObjCache, longNameObjCache;
    static const MString shortNameClearCache, longNameClearCache;
    static const MString shortNameClearCacheIn, longNameClearCacheIn;
    static const MString shortNameDataStart, longNameDataStart;
    static const MString shortNameDataEnd, longNameDataEnd;
    static const MString shortNameTimeStart, longNameTimeStart;
    static const MString shortNameEnableCaching, longNameEnableCaching;
};
