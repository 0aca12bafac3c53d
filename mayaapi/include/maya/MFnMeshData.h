#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>

// Function set for mesh data objects, the values of mesh attributes.
class MFnMeshData {
  public:
    MFnMeshData() = default;

    // A new, empty mesh data object; MFnMesh::create fills it.
    MObject create(MStatus* status = nullptr);
};
