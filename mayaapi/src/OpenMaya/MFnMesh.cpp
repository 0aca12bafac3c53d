/*
 * Builds polygon meshes inside mesh data objects and reads or edits their points, faces and UV
 * sets. Faces are stored flat: one list of corner counts per polygon and one list of vertex
 * indices for all corners. UV sets follow the same layout, with ids into their own u and v lists.
 * Call setUVs before assignUVs, because the ids are checked against the stored UVs and setUVs
 * drops earlier assignments.
 */
#include <maya/MFnMesh.h>

#include <cstdint>

#include "Graph.h"

using mayaapi::MeshDataImpl;
using mayaapi::MeshImpl;
using mayaapi::ObjectAccess;
using mayaapi::UVSet;

namespace {

MeshImpl* meshOf(const MObject& mesh) {
    return ObjectAccess::as<MeshImpl>(mesh, MFn::kMesh);
}

// The named set, or the first one for no name; null when there is none.
UVSet* findSet(MeshImpl* mesh, const MString* name) {
    // A null mesh is accepted, so callers can pass the result of meshOf straight in and test only
    // the returned set.
    if (!mesh || mesh->uvSets.empty()) return nullptr;
    if (!name) return &mesh->uvSets.front();
    for (UVSet& set : mesh->uvSets)
        if (set.name == name->asChar()) return &set;
    return nullptr;
}

MStatus report(MStatus* status, MStatus value) {
    if (status) *status = value;
    return value;
}

}  // namespace

// Takes either a mesh or a mesh data object that holds one. Data without a mesh leaves mesh_ null
// and reports kInvalidParameter.
MFnMesh::MFnMesh(const MObject& object, MStatus* status) {
    if (object.apiType() == MFn::kMesh) {
        mesh_ = object;
    } else if (auto* data = ObjectAccess::as<MeshDataImpl>(object, MFn::kMeshData)) {
        if (data->mesh) mesh_ = ObjectAccess::make(data->mesh);
    }
    report(status, mesh_.isNull() ? MS::kInvalidParameter : MS::kSuccess);
}

// Checks all input before building anything, so a refused call leaves both the parent data and
// this function set as they were.
MObject MFnMesh::create(int numVertices, int numPolygons, const MFloatPointArray& vertexArray,
                        const MIntArray& polygonCounts, const MIntArray& polygonConnects,
                        const MObject& parentOrOwner, MStatus* status) {
    auto* parent = ObjectAccess::as<MeshDataImpl>(parentOrOwner, MFn::kMeshData);
    // Spare points beyond numVertices are allowed and ignored, but there must be exactly one count
    // per polygon.
    bool ok = parent && numVertices >= 0 && numPolygons >= 0 &&
              vertexArray.length() >= static_cast<unsigned int>(numVertices) &&
              polygonCounts.length() == static_cast<unsigned int>(numPolygons);
    // Summed in 64 bits so that large counts cannot overflow an int. Counts of 4 and 3 need
    // exactly 7 entries in polygonConnects.
    uint64_t corners = 0;
    for (unsigned int i = 0; ok && i < polygonCounts.length(); ++i) {
        ok = polygonCounts[i] >= 3;
        // A negative count adds 0 instead of wrapping to a huge unsigned value; the test above has
        // already refused it.
        corners += static_cast<uint64_t>(polygonCounts[i] > 0 ? polygonCounts[i] : 0);
    }
    ok = ok && corners == polygonConnects.length();
    // With 4 vertices, indices 0 to 3 pass. Later code can then use the stored indices on the
    // points without checking them again.
    for (unsigned int i = 0; ok && i < polygonConnects.length(); ++i)
        ok = polygonConnects[i] >= 0 && polygonConnects[i] < numVertices;
    if (!ok) {
        report(status, MS::kInvalidParameter);
        return MObject();
    }
    auto mesh = std::make_shared<MeshImpl>();
    mesh->points.reserve(static_cast<size_t>(numVertices));
    for (int i = 0; i < numVertices; ++i)
        mesh->points.push_back(vertexArray[static_cast<unsigned int>(i)]);
    for (unsigned int i = 0; i < polygonCounts.length(); ++i)
        mesh->counts.push_back(polygonCounts[i]);
    for (unsigned int i = 0; i < polygonConnects.length(); ++i)
        mesh->connects.push_back(polygonConnects[i]);
    // The first set exists from the start, without UVs, so that calls giving no set name have one
    // to work on.
    mesh->uvSets.push_back(UVSet{"map1", {}, {}, {}, {}});
    // The parent data and this function set share the one mesh, so later edits made here show in
    // the parent. A mesh the parent held before is replaced.
    parent->mesh = mesh;
    mesh_ = ObjectAccess::make(mesh);
    report(status, MS::kSuccess);
    return mesh_;
}

int MFnMesh::numVertices(MStatus* status) const {
    MeshImpl* mesh = meshOf(mesh_);
    report(status, mesh ? MS::kSuccess : MS::kInvalidParameter);
    return mesh ? static_cast<int>(mesh->points.size()) : 0;
}

int MFnMesh::numPolygons(MStatus* status) const {
    MeshImpl* mesh = meshOf(mesh_);
    report(status, mesh ? MS::kSuccess : MS::kInvalidParameter);
    return mesh ? static_cast<int>(mesh->counts.size()) : 0;
}

MStatus MFnMesh::getPoints(MFloatPointArray& points) const {
    MeshImpl* mesh = meshOf(mesh_);
    if (!mesh) return MS::kInvalidParameter;
    points.clear();
    for (const MFloatPoint& p : mesh->points) points.append(p);
    return MS::kSuccess;
}

// The corners of a polygon start after those of all earlier ones: with counts 4 and 3, the second
// polygon uses entries 4 to 6.
MStatus MFnMesh::getVertices(MIntArray& vertexCount, MIntArray& vertexList) const {
    MeshImpl* mesh = meshOf(mesh_);
    if (!mesh) return MS::kInvalidParameter;
    vertexCount.clear();
    vertexList.clear();
    for (int count : mesh->counts) vertexCount.append(count);
    for (int vertex : mesh->connects) vertexList.append(vertex);
    return MS::kSuccess;
}

int MFnMesh::numUVSets(MStatus* status) const {
    MeshImpl* mesh = meshOf(mesh_);
    report(status, mesh ? MS::kSuccess : MS::kInvalidParameter);
    return mesh ? static_cast<int>(mesh->uvSets.size()) : 0;
}

MStatus MFnMesh::getUVSetNames(MStringArray& names) const {
    MeshImpl* mesh = meshOf(mesh_);
    if (!mesh) return MS::kInvalidParameter;
    names.clear();
    for (const UVSet& set : mesh->uvSets) names.append(set.name.c_str());
    return MS::kSuccess;
}

int MFnMesh::numUVs(const MString* uvSet, MStatus* status) const {
    UVSet* set = findSet(meshOf(mesh_), uvSet);
    report(status, set ? MS::kSuccess : MS::kInvalidParameter);
    return set ? static_cast<int>(set->u.size()) : 0;
}

// The u and v lists must have equal length; getUVs relies on that when it walks both with one
// index. The old assignments are cleared because their ids referred to the replaced list.
MStatus MFnMesh::setUVs(const MFloatArray& uArray, const MFloatArray& vArray,
                        const MString* uvSet) {
    UVSet* set = findSet(meshOf(mesh_), uvSet);
    if (!set || uArray.length() != vArray.length()) return MS::kInvalidParameter;
    set->u.clear();
    set->v.clear();
    for (unsigned int i = 0; i < uArray.length(); ++i) {
        set->u.push_back(uArray[i]);
        set->v.push_back(vArray[i]);
    }
    set->counts.clear();
    set->ids.clear();
    return MS::kSuccess;
}

MStatus MFnMesh::getUVs(MFloatArray& uArray, MFloatArray& vArray, const MString* uvSet) const {
    UVSet* set = findSet(meshOf(mesh_), uvSet);
    if (!set) return MS::kInvalidParameter;
    uArray.clear();
    vArray.clear();
    for (size_t i = 0; i < set->u.size(); ++i) {
        uArray.append(set->u[i]);
        vArray.append(set->v[i]);
    }
    return MS::kSuccess;
}

// Runs every check before touching the set, so a refused call keeps the earlier assignment.
MStatus MFnMesh::assignUVs(const MIntArray& uvCounts, const MIntArray& uvIds,
                           const MString* uvSet) {
    MeshImpl* mesh = meshOf(mesh_);
    UVSet* set = findSet(mesh, uvSet);
    // A set can only come from a mesh that exists, so testing the set also covers the mesh
    // pointer.
    if (!set || uvCounts.length() != mesh->counts.size()) return MS::kInvalidParameter;
    uint64_t corners = 0;
    for (unsigned int i = 0; i < uvCounts.length(); ++i) {
        // A count of 0 leaves that polygon without UVs; otherwise it must equal the polygon's
        // corner count. For polygons of 4 and 3 corners, counts of 4 and 0 are valid and need 4
        // ids.
        if (uvCounts[i] != 0 && uvCounts[i] != mesh->counts[i]) return MS::kInvalidParameter;
        corners += static_cast<uint64_t>(uvCounts[i]);
    }
    if (corners != uvIds.length()) return MS::kInvalidParameter;
    for (unsigned int i = 0; i < uvIds.length(); ++i)
        if (uvIds[i] < 0 || static_cast<size_t>(uvIds[i]) >= set->u.size())
            return MS::kInvalidParameter;
    set->counts.clear();
    set->ids.clear();
    for (unsigned int i = 0; i < uvCounts.length(); ++i) set->counts.push_back(uvCounts[i]);
    for (unsigned int i = 0; i < uvIds.length(); ++i) set->ids.push_back(uvIds[i]);
    return MS::kSuccess;
}

// Both lists come back empty after setUVs until assignUVs is called.
MStatus MFnMesh::getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet) const {
    UVSet* set = findSet(meshOf(mesh_), uvSet);
    if (!set) return MS::kInvalidParameter;
    uvCounts.clear();
    uvIds.clear();
    for (int count : set->counts) uvCounts.append(count);
    for (int id : set->ids) uvIds.append(id);
    return MS::kSuccess;
}
