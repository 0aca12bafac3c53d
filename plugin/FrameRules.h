#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The node's frame and file-name arithmetic, free of any host type so that it can be checked on
// its own. The node reads its attributes and hands the plain values in here.
namespace FrameRules {

// The frame number that means "this scene time shows no frame of the sequence".
constexpr int32_t kNoFrame = -1;

// Longest frame text that leading zeros may produce. No file system accepts a name component
// anywhere near this long, so a longer text could only name a file that cannot exist, while
// building it could exhaust memory.
constexpr int32_t kMaxFrameTextLength = 4096;

// Longest file name that joinPieces builds in full. The frame text stands between every two
// pieces, so a long name with many separators and a long padding would otherwise multiply into
// gigabytes. This is far beyond the longest path any system opens, so a name cut short here names
// no file either, and the outcome (the file is not found) stays the same.
constexpr size_t kMaxFileNameLength = 65536;

// The scene time, in the user-interface unit, truncated toward zero to a whole number: 10.7 gives
// 10 and -0.5 gives 0. False, with `t` untouched, for a time that is not a finite number or whose
// whole part does not fit a signed 32-bit integer.
bool truncateTime(double time, int32_t& t);

// The sequence frame shown at scene time `time` (in the user-interface unit): frame `start` is
// shown at time `display`, the following times show the following frames up to `stop`. Returns
// t - display + start for a truncated time t with display <= t <= display + (stop - start), and
// kNoFrame otherwise, also when the time has no 32-bit whole part. The arithmetic is exact for
// every input. When `stop` is below `start` no time maps to a frame. A negative `start` can give a
// negative frame, which callers treat as no frame.
int32_t mapFrame(double time, int32_t start, int32_t stop, int32_t display);

// The decimal text of `frame`, whole whatever its number of digits. With `leadingZeros`, zeros go
// in front until the text is `paddingSize` characters long; a padding size of 0 or less adds
// nothing, a text already as long stays as it is, and the zeros stop at kMaxFrameTextLength.
// Meant for frames of 0 or more; a negative frame keeps its sign after any zeros.
std::string frameText(int32_t frame, bool leadingZeros, int32_t paddingSize);

// The file name made from the pieces of the sequence name, cut at its padding character: the
// pieces in order, with `frameText` between each two. One piece is the name of every frame; no
// piece gives the empty name. A name that grows past kMaxFileNameLength is cut short soon after it.
std::string joinPieces(const std::vector<std::string>& pieces, const std::string& frameText);

}  // namespace FrameRules
