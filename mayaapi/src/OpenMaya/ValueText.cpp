#include <mayaapi/ValueText.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace mayaapi {

namespace {

struct UnitName {
    const char* name;
    MTime::Unit unit;
};
const UnitName kUnits[] = {{"film", MTime::kFilm},
                           {"pal", MTime::kPALFrame},
                           {"ntsc", MTime::kNTSCFrame},
                           {"sec", MTime::kSeconds}};

}  // namespace

bool parseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    // strtoll reports overflow through errno and does not reset it on success, so a stale error
    // would reject good text.
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(text.c_str(), &end, 10);
    // "12x" stops at the x, and 3000000000 fits long long but exceeds INT_MAX; either way value
    // stays untouched.
    if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // Written even when the result is false: "1.5x" leaves 1.5 here.
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value);
}

bool parseBool(const std::string& text, bool& value) {
    for (const char* yes : {"yes", "true", "on", "1"})
        if (text == yes) {
            value = true;
            return true;
        }
    for (const char* no : {"no", "false", "off", "0"})
        if (text == no) {
            value = false;
            return true;
        }
    return false;
}

bool parseTimeUnit(const std::string& text, MTime::Unit& unit) {
    for (const UnitName& u : kUnits)
        if (text == u.name) {
            unit = u.unit;
            return true;
        }
    return false;
}

const char* timeUnitName(MTime::Unit unit) {
    for (const UnitName& u : kUnits)
        if (u.unit == unit) return u.name;
    // A unit outside the table would parse back as kFilm.
    return "film";
}

namespace {

template <typename Number>
std::string shortestText(Number value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // The longest shortest form of a double, "-2.2250738585072014e-308", fits with room to spare.
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace

std::string numberText(double value) {
    return shortestText(value);
}

std::string numberText(float value) {
    return shortestText(value);
}

bool fitsEveryUnit(const MTime& time) {
    for (const UnitName& u : kUnits)
        if (!std::isfinite(time.as(u.unit))) return false;
    return true;
}

}  // namespace mayaapi
