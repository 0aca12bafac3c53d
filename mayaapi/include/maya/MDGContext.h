#pragma once

#include <mayaapi/Export.h>

// The context in which the graph evaluates; only the normal (current time) context is modelled.
class MAYAAPI_OPENMAYA MDGContext {
  public:
    MDGContext() = default;
    bool isNormal() const { return true; }

    static MDGContext fsNormal;
};
