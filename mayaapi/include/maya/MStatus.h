#pragma once

#include <mayaapi/Export.h>

class MString;

// Status codes of the API. The numbers are part of the contract: plug-ins print and compare them.
namespace MS {
// A fixed underlying type, so that a code made from any int is a valid value (it reads as unknown).
enum MStatusCode : int {
    kSuccess = 0,
    kFailure = 1,
    kInvalidParameter = 3,
    kUnknownParameter = 5,
    kNotFound = 7,
    kEndOfFile = 8,
};
}  // namespace MS

// Result of an API operation: one status code, kSuccess unless set otherwise.
class MStatus {
  public:
    using MStatusCode = MS::MStatusCode;
    static constexpr MStatusCode kSuccess = MS::kSuccess;
    static constexpr MStatusCode kFailure = MS::kFailure;
    static constexpr MStatusCode kInvalidParameter = MS::kInvalidParameter;
    static constexpr MStatusCode kUnknownParameter = MS::kUnknownParameter;
    static constexpr MStatusCode kNotFound = MS::kNotFound;
    static constexpr MStatusCode kEndOfFile = MS::kEndOfFile;

    MStatus() : code_(MS::kSuccess) {}
    MStatus(MStatusCode code) : code_(code) {}

    MStatusCode statusCode() const { return code_; }
    // A fixed text per code, e.g. "(kFailure): Unexpected internal failure"; a value outside the
    // enumeration gives "(unknown status code)".
    MAYAAPI_FOUNDATION MString errorString() const;

    // True for kSuccess alone.
    operator bool() const { return code_ == MS::kSuccess; }

    bool operator==(MStatusCode code) const { return code_ == code; }
    bool operator!=(MStatusCode code) const { return code_ != code; }
    bool operator==(const MStatus& other) const { return code_ == other.code_; }
    bool operator!=(const MStatus& other) const { return code_ != other.code_; }

  private:
    MStatusCode code_;
};

#include <maya/MString.h>
