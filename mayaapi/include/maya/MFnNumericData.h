#pragma once

// Kinds of numeric attribute values.
class MFnNumericData {
  public:
    enum Type {
        kInvalid = 0,
        kBoolean,
        kInt,  // signed 32-bit
    };
};
