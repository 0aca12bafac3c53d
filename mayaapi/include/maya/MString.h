#pragma once

#include <mayaapi/Export.h>

#include <maya/MStatus.h>

#include <string>

class MStringArray;

// A text value. It never holds a NUL character: construction from a C string stops at the first
// one, and a null pointer gives the empty text.
class MAYAAPI_FOUNDATION MString {
  public:
    MString() = default;
    MString(const char* text);
    MString(const MString&) = default;
    MString(MString&&) noexcept = default;
    ~MString() = default;

    MString& operator=(const MString&) = default;
    MString& operator=(MString&&) noexcept = default;
    MString& operator=(const char* text);
    MString& operator+=(const MString& other);
    MString& operator+=(const char* text);

    // Zero-terminated text; valid until this string is changed or destroyed.
    const char* asChar() const { return text_.c_str(); }
    // Number of characters (bytes).
    unsigned int length() const { return static_cast<unsigned int>(text_.size()); }

    // Cuts the text at every occurrence of separator and replaces the contents of pieces with the
    // non-empty pieces in order: consecutive, leading and trailing separators give no empty piece,
    // and the empty text gives no piece at all. Always kSuccess.
    MStatus split(char separator, MStringArray& pieces) const;

    bool operator==(const MString& other) const { return text_ == other.text_; }
    bool operator!=(const MString& other) const { return text_ != other.text_; }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }

  private:
    std::string text_;
};

MAYAAPI_FOUNDATION MString operator+(const MString& left, const MString& right);
MAYAAPI_FOUNDATION MString operator+(const char* left, const MString& right);
MAYAAPI_FOUNDATION MString operator+(const MString& left, const char* right);

#include <maya/MStringArray.h>
