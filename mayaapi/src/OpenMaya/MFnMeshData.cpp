/*
 * Makes the mesh data object that MFnMesh::create needs as parent.
 */
#include <maya/MFnMeshData.h>

#include "Graph.h"

MObject MFnMeshData::create(MStatus* status) {
    if (status) *status = MS::kSuccess;
    return mayaapi::ObjectAccess::make(std::make_shared<mayaapi::MeshDataImpl>());
}
