/*
 * Builds, joins, compares and splits texts over a std::string. A null C string counts as the empty
 * text throughout, and the three operator+ forms copy the left side and leave the joining to
 * operator+=.
 */
#include <maya/MString.h>

#include <cstring>

MString::MString(const char* text) : text_(text ? text : "") {}

MString& MString::operator=(const char* text) {
    text_ = text ? text : "";
    return *this;
}

MString& MString::operator+=(const MString& other) {
    text_ += other.text_;
    return *this;
}

MString& MString::operator+=(const char* text) {
    if (text) text_ += text;
    return *this;
}

bool MString::operator==(const char* text) const {
    return text_ == (text ? text : "");
}

MStatus MString::split(char separator, MStringArray& pieces) const {
    pieces.clear();
    std::string::size_type start = 0;
    // With ',' the text "a,,b" gives "a" from 0 to 1, nothing at 2, and "b" from 3 to 4; start
    // then becomes 5, past the size, which ends the loop.
    while (start <= text_.size()) {
        std::string::size_type end = text_.find(separator, start);
        if (end == std::string::npos) end = text_.size();
        if (end > start) pieces.append(MString(text_.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return MS::kSuccess;
}

MString operator+(const MString& left, const MString& right) {
    MString result(left);
    result += right;
    return result;
}

MString operator+(const char* left, const MString& right) {
    MString result(left);
    result += right;
    return result;
}

MString operator+(const MString& left, const char* right) {
    MString result(left);
    result += right;
    return result;
}
