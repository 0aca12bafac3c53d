#include "FrameRules.h"

#include <cmath>

namespace FrameRules {

bool truncateTime(double time, int32_t& t) {
    if (!std::isfinite(time)) return false;
    const double whole = std::trunc(time);
    // Both bounds are exact doubles; a whole number inside them converts without overflow.
    if (whole < -2147483648.0 || whole > 2147483647.0) return false;
    t = static_cast<int32_t>(whole);
    return true;
}

int32_t mapFrame(double time, int32_t start, int32_t stop, int32_t display) {
    int32_t t = 0;
    if (!truncateTime(time, t)) return kNoFrame;
    // In 64 bits none of these sums can overflow, whatever the attribute values.
    const int64_t last = static_cast<int64_t>(display) + (static_cast<int64_t>(stop) - start);
    if (t < display || t > last) return kNoFrame;
    // display <= t <= last puts the frame between start and stop, so it fits 32 bits.
    return static_cast<int32_t>(static_cast<int64_t>(t) - display + start);
}

std::string frameText(int32_t frame, bool leadingZeros, int32_t paddingSize) {
    std::string text = std::to_string(frame);
    if (!leadingZeros) return text;
    const int64_t wanted = paddingSize < kMaxFrameTextLength ? paddingSize : kMaxFrameTextLength;
    const int64_t have = static_cast<int64_t>(text.size());
    if (have < wanted) text.insert(0, static_cast<size_t>(wanted - have), '0');
    return text;
}

std::string joinPieces(const std::vector<std::string>& pieces, const std::string& frameText) {
    std::string name;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) name += frameText;
        name += pieces[i];
        if (name.size() > kMaxFileNameLength) break;
    }
    return name;
}

}  // namespace FrameRules
