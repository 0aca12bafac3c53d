#pragma once

// Kinds of typed-attribute data.
class MFnData {
  public:
    enum Type {
        kInvalid = 0,
        kString,  // text
        kMesh,    // a mesh data object
        kPlugin,  // a data object of a plug-in data type
    };
};
