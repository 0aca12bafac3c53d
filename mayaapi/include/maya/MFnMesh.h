#pragma once

#include <mayaapi/Export.h>

#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

// Function set for polygon meshes. A mesh has points, polygons (a vertex count each and their
// vertex numbers in order) and UV sets; each UV set has u and v values and, per polygon, either no
// UVs or one UV number per corner.
class MAYAAPI_OPENMAYA MFnMesh {
  public:
    MFnMesh() = default;
    // Attaches to a mesh, or to the mesh inside a mesh data object; kInvalidParameter for anything
    // else, or for mesh data that holds no mesh yet.
    explicit MFnMesh(const MObject& object, MStatus* status = nullptr);

    // Builds a mesh inside parentOrOwner, a mesh data object (replacing the mesh it held), and
    // attaches the set to it. Checks: counts not negative; vertexArray holds at least numVertices
    // points (the first numVertices are used); polygonCounts holds numPolygons entries, each 3 or
    // more; polygonConnects holds their sum of entries, each from 0 to numVertices - 1. A failed
    // check, or a parent that is not mesh data, gives kInvalidParameter, the null object and no
    // change. The new mesh has one empty UV set, "map1".
    MObject create(int numVertices, int numPolygons, const MFloatPointArray& vertexArray,
                   const MIntArray& polygonCounts, const MIntArray& polygonConnects,
                   const MObject& parentOrOwner = MObject::kNullObj, MStatus* status = nullptr);

    int numVertices(MStatus* status = nullptr) const;
    int numPolygons(MStatus* status = nullptr) const;
    MStatus getPoints(MFloatPointArray& points) const;
    // Per polygon its vertex count, and all vertex numbers in order.
    MStatus getVertices(MIntArray& vertexCount, MIntArray& vertexList) const;

    int numUVSets(MStatus* status = nullptr) const;
    // Replaces names with the UV set names, first set first.
    MStatus getUVSetNames(MStringArray& names) const;
    // The UV set named, or the first set when uvSet is null. numUVs is 0 for an unknown set.
    int numUVs(const MString* uvSet = nullptr, MStatus* status = nullptr) const;
    // Replaces the set's UVs (u and v of equal length) and drops its assignments.
    MStatus setUVs(const MFloatArray& uArray, const MFloatArray& vArray,
                   const MString* uvSet = nullptr);
    MStatus getUVs(MFloatArray& uArray, MFloatArray& vArray, const MString* uvSet = nullptr) const;
    // Per polygon 0 or its vertex count (numPolygons entries), then UV numbers below numUVs, as
    // many as the counts add up to.
    MStatus assignUVs(const MIntArray& uvCounts, const MIntArray& uvIds,
                      const MString* uvSet = nullptr);
    MStatus getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds,
                           const MString* uvSet = nullptr) const;

    // Every failing operation on an unattached set answers kInvalidParameter (numbers answer 0).

  private:
    MObject mesh_;
};
