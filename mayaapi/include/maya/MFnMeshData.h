#pragma once

#include <mayaapi/Export.h>

#include <maya/MObject.h>
#include <maya/MStatus.h>

// Function set for mesh data objects, the values of mesh attributes.
class MAYAAPI_OPENMAYA MFnMeshData {
  public:
    MFnMeshData() = default;

    // A new, empty mesh data object; MFnMesh::create fills it.
    MObject create(MStatus* status = nullptr);
};
