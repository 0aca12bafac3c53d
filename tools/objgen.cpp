// quorlin-objgen: writes deterministic OBJ test meshes.
//
//   quorlin-objgen <mode> [options]
//
// Each mode is one entry of the table in main(); a mode parses its own options, and the
// options that describe the mesh are shared by every mode (parseMeshOption), so a new mode
// adds a table entry and its own options only.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "MeshGenerator.h"

namespace {

// The ranges and defaults are repeated here as plain text; the defaults come from MeshSpec and the
// limits from parseMeshOption(), so a change there needs one here.
const char kMeshOptionsHelp[] =
    "mesh options:\n"
    "  --shape grid|torus   surface to build (default torus)\n"
    "  --triangles N        about N triangles after triangulation (default 10000)\n"
    "  --groups N           smoothing groups, in bands (default 4)\n"
    "  --phase F            deformation phase in turns (default 0)\n"
    "  --repeat F           texture repeats across the surface, above 0 (default 1)\n";

void usage(std::ostream& out) {
    out << "usage: quorlin-objgen <mode> [options]\n"
           "\n"
           "modes:\n"
           "  mesh [mesh options] [-o FILE]   write one mesh (to FILE, or to standard output)\n"
           "  sequence [mesh options] --frames N [--first F] [--digits D] -o PATTERN\n"
           "                                  write an animated sequence: frame F, F+1, ...\n"
           "                                  each to PATTERN with its '#' replaced by the\n"
           "                                  frame number, zero-padded to D digits\n"
           "                                  (default 4); the phase advances by 1/N per\n"
           "                                  frame, so the sequence loops\n"
           "\n"
        << kMeshOptionsHelp
        << "\n"
           "Meshes mix quads and triangles, have texture coordinates and normals at every\n"
           "corner, and the same options always give the same file.\n";
}

// Accepts plain decimal digits within low to high and leaves value alone otherwise. The first
// character is checked because strtoull would also take spaces and signs, and would turn "-1" into
// a huge number. A null text, from an option with no word after it, is refused as well.
bool parseUnsigned(const char* text, uint64_t low, uint64_t high, uint64_t& value) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    // strtoull sets errno on overflow but doesn't clear it on success, so an old error would
    // otherwise look like a new one.
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool parseFinite(const char* text, double& value) {
    // The empty text needs its own test: strtod would stop at its start, where *end is already
    // '\0', and it would pass as 0.
    if (text == nullptr || *text == '\0') return false;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    // strtod also reads "inf" and "nan", which isfinite() turns away; "1.5x" fails because end
    // stops at the x.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Command-line words after the mode, consumed one option at a time.
class Arguments {
  public:
    // Keeps pointers into argv, not copies. first may equal argc, which gives an empty list, but
    // must not exceed it.
    Arguments(int argc, char** argv, int first) : words(argv + first, argv + argc) {}

    bool done() const { return next >= words.size(); }
    // Null at the end of the words is part of the contract: the parsers treat it as a bad value,
    // so a missing value gets the same message as a wrong one. The next word is taken whatever it
    // looks like, so in "--groups --phase" the second word is the value and is refused.
    const char* take() { return done() ? nullptr : words[next++]; }

  private:
    std::vector<const char*> words;
    size_t next = 0;
};

// NotMine leaves the option to the mode's own tests, with no value consumed. Bad means that the
// message has already been printed, so the caller just returns.
enum class OptionResult { NotMine, Taken, Bad };

// The options every mode shares. `option` has been taken; its value, if any, is taken here.
OptionResult parseMeshOption(const std::string& option, Arguments& args, meshgen::MeshSpec& spec) {
    // Whole numbers land here first, so the specification changes only after the range check has
    // passed.
    uint64_t number = 0;
    if (option == "--shape") {
        const char* value = args.take();
        if (value == nullptr || !meshgen::parseShape(value, spec.shape)) {
            std::cerr << "quorlin-objgen: --shape takes grid or torus\n";
            return OptionResult::Bad;
        }
        return OptionResult::Taken;
    }
    if (option == "--triangles") {
        if (!parseUnsigned(args.take(), 1, meshgen::kMaxTriangles, number)) {
            std::cerr << "quorlin-objgen: --triangles takes a whole number from 1 to "
                      << meshgen::kMaxTriangles << "\n";
            return OptionResult::Bad;
        }
        spec.targetTriangles = number;
        return OptionResult::Taken;
    }
    if (option == "--groups") {
        if (!parseUnsigned(args.take(), 1, 1000, number)) {
            std::cerr << "quorlin-objgen: --groups takes a whole number from 1 to 1000\n";
            return OptionResult::Bad;
        }
        spec.smoothingGroups = static_cast<uint32_t>(number);
        return OptionResult::Taken;
    }
    if (option == "--phase") {
        // Can write straight into the specification, because parseFinite() leaves its target alone
        // on failure.
        if (!parseFinite(args.take(), spec.phase)) {
            std::cerr << "quorlin-objgen: --phase takes a number\n";
            return OptionResult::Bad;
        }
        return OptionResult::Taken;
    }
    if (option == "--repeat") {
        double repeat = 0.0;
        // Goes through a local variable, unlike the phase, because a number can parse well and
        // still be out of range. The parse comes first in the condition, so the comparisons see
        // the new value.
        if (!parseFinite(args.take(), repeat) || repeat <= 0.0 || repeat > 1e6) {
            std::cerr << "quorlin-objgen: --repeat takes a number above 0 and up to 1000000\n";
            return OptionResult::Bad;
        }
        spec.textureRepeat = repeat;
        return OptionResult::Taken;
    }
    return OptionResult::NotMine;
}

// Sums up the mesh for the first line of the OBJ text. It holds no time or path, so equal options
// still give equal files.
std::string describe(const meshgen::MeshSpec& spec, const meshgen::ObjMesh& mesh) {
    char text[200];
    std::snprintf(text, sizeof(text), "quorlin-objgen %s: %llu triangles, %zu faces, phase %g",
                  meshgen::shapeName(spec.shape),
                  static_cast<unsigned long long>(mesh.triangleCount()), mesh.faces.size(),
                  spec.phase);
    return text;
}

// Answers the program's exit status: 2 for a mistake in the options, 1 when the output can't be
// written, 0 on success. Nothing is generated or opened until all the options have been read.
int runMesh(Arguments& args) {
    meshgen::MeshSpec spec;
    std::string output;
    while (!args.done()) {
        // take() can't give null here, since done() was just false; a std::string must not be
        // built from null.
        const std::string option = args.take();
        const OptionResult result = parseMeshOption(option, args, spec);
        if (result == OptionResult::Bad) return 2;
        if (result == OptionResult::Taken) continue;
        if (option == "-o" || option == "--output") {
            const char* value = args.take();
            if (value == nullptr || *value == '\0') {
                std::cerr << "quorlin-objgen: " << option << " takes a file name\n";
                return 2;
            }
            output = value;
            continue;
        }
        std::cerr << "quorlin-objgen: unknown option " << option << "\n";
        usage(std::cerr);
        return 2;
    }

    const meshgen::ObjMesh mesh = meshgen::generateMesh(spec);
    const std::string comment = describe(spec, mesh);
    // Without -o the mesh itself goes to standard output, which is why every message of this mode
    // goes to standard error.
    const bool written = output.empty() ? meshgen::writeObj(mesh, std::cout, comment)
                                        : meshgen::writeObjFile(mesh, output, comment);
    if (!written) {
        std::cerr << "quorlin-objgen: cannot write "
                  << (output.empty() ? "standard output" : output) << "\n";
        return 1;
    }
    if (!output.empty()) std::cerr << comment << " -> " << output << "\n";
    return 0;
}

// PATTERN with its one '#' replaced by the frame number, zero-padded to `digits` digits.
std::string frameFileName(const std::string& pattern, uint64_t frame, uint64_t digits) {
    std::string number = std::to_string(frame);
    // digits is a minimum width: frame 7 becomes "0007" with 4 digits, while frame 12345 stays as
    // it is.
    if (number.size() < digits) number.insert(0, static_cast<size_t>(digits) - number.size(), '0');
    std::string name = pattern;
    // The pattern must contain a '#', which runSequence() has checked; otherwise find() would give
    // npos and replace() would throw.
    name.replace(name.find('#'), 1, number);
    return name;
}

int runSequence(Arguments& args) {
    meshgen::MeshSpec spec;
    std::string pattern;
    // 0 frames stands for "not given", which is unambiguous because the option accepts only 1 and
    // above.
    uint64_t frames = 0, first = 1, digits = 4;
    while (!args.done()) {
        const std::string option = args.take();
        const OptionResult result = parseMeshOption(option, args, spec);
        if (result == OptionResult::Bad) return 2;
        if (result == OptionResult::Taken) continue;
        if (option == "--frames") {
            if (!parseUnsigned(args.take(), 1, 100000, frames)) {
                std::cerr << "quorlin-objgen: --frames takes a whole number from 1 to 100000\n";
                return 2;
            }
        } else if (option == "--first") {
            if (!parseUnsigned(args.take(), 0, 1000000000, first)) {
                std::cerr << "quorlin-objgen: --first takes a whole number from 0 to 1000000000\n";
                return 2;
            }
        } else if (option == "--digits") {
            if (!parseUnsigned(args.take(), 1, 12, digits)) {
                std::cerr << "quorlin-objgen: --digits takes a whole number from 1 to 12\n";
                return 2;
            }
        } else if (option == "-o" || option == "--output") {
            const char* value = args.take();
            // Exactly one '#' is required: with none, each frame would overwrite the last, and
            // with two, only the first would be replaced. It also rules out an empty name, so an
            // empty pattern below means that the option was missing.
            if (value == nullptr || std::count(value, value + std::strlen(value), '#') != 1) {
                std::cerr << "quorlin-objgen: " << option
                          << " takes a file name with one '#' where the frame number goes\n";
                return 2;
            }
            pattern = value;
        } else {
            std::cerr << "quorlin-objgen: unknown option " << option << "\n";
            usage(std::cerr);
            return 2;
        }
    }
    if (frames == 0 || pattern.empty()) {
        std::cerr << "quorlin-objgen: sequence needs --frames and -o\n";
        return 2;
    }

    // The starting phase is kept apart because the loop overwrites spec.phase; each frame is
    // computed from it afresh, so rounding errors don't add up.
    const double phase = spec.phase;
    for (uint64_t k = 0; k < frames; ++k) {
        // Four frames from phase 0 get 0, 0.25, 0.5 and 0.75. Phase 1 is left out because it has
        // the same shape as phase 0 and would show twice when the sequence loops.
        spec.phase = phase + static_cast<double>(k) / static_cast<double>(frames);
        const meshgen::ObjMesh mesh = meshgen::generateMesh(spec);
        const std::string file = frameFileName(pattern, first + k, digits);
        // Stops at the first file that fails; the frames written before it stay on disk.
        if (!meshgen::writeObjFile(mesh, file, describe(spec, mesh))) {
            std::cerr << "quorlin-objgen: cannot write " << file << "\n";
            return 1;
        }
    }
    std::cerr << "quorlin-objgen: " << frames << " frames -> "
              << frameFileName(pattern, first, digits) << " .. "
              << frameFileName(pattern, first + frames - 1, digits) << "\n";
    return 0;
}

// One row of the table in main(): the word on the command line and the function that parses the
// rest and answers the exit status.
struct Mode {
    const char* name;
    int (*run)(Arguments& args);
};

}  // namespace

int main(int argc, char** argv) {
    const Mode modes[] = {
        {"mesh", runMesh},
        {"sequence", runSequence},
    };
    // argc is tested first, so argv[1] is read only when it exists.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        // Help that was asked for goes to standard output with status 0; a bare call is a mistake,
        // so the same text goes to standard error with status 2.
        usage(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    for (const Mode& mode : modes) {
        if (std::strcmp(argv[1], mode.name) == 0) {
            // Starts at word 2, after the program name and the mode, so the mode sees only its own
            // options.
            Arguments args(argc, argv, 2);
            return mode.run(args);
        }
    }
    std::cerr << "quorlin-objgen: unknown mode " << argv[1] << "\n";
    usage(std::cerr);
    return 2;
}
