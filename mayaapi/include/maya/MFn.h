#pragma once

// Kinds of objects that an MObject can stand for.
class MFn {
  public:
    enum Type {
        kInvalid = 0,
        kPlugin,            // a loaded plug-in
        kPluginDependNode,  // a node whose type a plug-in registered
        kNumericAttribute,
        kTypedAttribute,
        kUnitAttribute,
        kPluginData,  // a data object whose type a plug-in registered
        kMeshData,    // a data object that holds a mesh
        kMesh,        // the mesh inside a mesh data object
    };
};
