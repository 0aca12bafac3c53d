// quorlin-play: runs a scene script in the host, then plays the frames of one zebQuorlin node the
// way the package's timeline does, printing one line per frame.
//
// Usage: quorlin-play [--passes N] [--verbose] [--plugin PATH] SCRIPT NODE
//   SCRIPT      a host script that loads the plug-in and sets up NODE (its InTime connected to
//               the scene time)
//   NODE        the node to play
//   --passes N  how many times the played range is run through (default 2)
//   --verbose   also show the node's own diagnostic lines, and name the file that each frame
//               that could not be shown was to be read from, with the OBJ reader's reason
//               when it could not read that file
//   --plugin PATH  every loadPlugin command of SCRIPT itself loads the plug-in PATH (relative to
//               the working directory) in place of the one it names: a scene written for one
//               tree plays with another tree's plug-in (the 32-bit one, say)
// Each line gives the scene time, the sequence frame it shows, the mesh's vertex and triangle
// counts, the centre of its bounding box (which shows the mesh moving from frame to frame), and
// whether the mesh came from the node's frame cache or from its file. With caching on, a frame
// came from the cache when the node's cache held it before its evaluation: frames the cache
// cannot hold are read from their files every time, and so shown.
// Exit status: 0 when every frame was shown, 1 when the script or a frame failed, 2 for a usage
// error.

#include <maya/MDGContext.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPluginData.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "FrameRules.h"
#include "Host.h"
#include "MeshBounds.h"
#include "ObjFileLoad.h"
#include "QuorlinMeshData.h"
#include "ScriptParser.h"
#include "zeb_QuorlinCacheData.h"

namespace {

void usage(FILE* to) {
    std::fprintf(to, "Usage: quorlin-play [--passes N] [--verbose] [--plugin PATH] SCRIPT NODE\n");
}

bool parseInt(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// An integer attribute of the node, as the host shows it.
bool readInt(quorlin::Host& host, const std::string& plug, int32_t& value) {
    std::string text;
    long long parsed = 0;
    if (!host.getAttr(plug, &text) || !parseInt(text, INT32_MIN, INT32_MAX, parsed)) return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// The node's file-naming attributes, read once: they do not change while the sequence plays.
struct Naming {
    std::string fileName, paddingChar;
    int32_t leadingZeros = 0, paddingSize = 0;

    bool read(quorlin::Host& host, const std::string& node) {
        return host.getAttr(node + ".Filename", &fileName) &&
               host.getAttr(node + ".PaddingChar", &paddingChar) &&
               readInt(host, node + ".LeadingZeros", leadingZeros) &&
               readInt(host, node + ".PaddingSize", paddingSize);
    }

    // The file the node reads for `frame`, by the node's own rules: the name cut at the first
    // character of PaddingChar, the frame text between the pieces.
    std::string fileFor(int32_t frame) const {
        MStringArray cut;
        MString(fileName.c_str()).split(paddingChar.empty() ? '\0' : paddingChar[0], cut);
        std::vector<std::string> pieces;
        for (unsigned int i = 0; i < cut.length(); ++i) pieces.push_back(cut[i].asChar());
        return FrameRules::joinPieces(pieces,
                                      FrameRules::frameText(frame, leadingZeros != 0, paddingSize));
    }
};

// Why a frame could not be shown, naming the file it needed; a relative name is opened from the
// working directory, so that is named too.
std::string expectedFile(const Naming& naming, int32_t frame) {
    if (frame < 0) return "no frame of the sequence at this time";
    if (naming.fileName.empty()) return "Filename is empty";
    const std::string file = naming.fileFor(frame);
    if (file.empty()) return "the file name is empty";
    std::string text = "expected file " + file;
    std::error_code error;
    if (!std::filesystem::path(file).is_absolute()) {
        const std::filesystem::path here = std::filesystem::current_path(error);
        if (!error) text += " (relative to the working directory " + here.string() + ")";
    }
    if (!std::filesystem::exists(file, error)) {
        text += ", which does not exist";
    } else {
        // A folder, or a file this user may not read: there, but nothing to read from it.
        std::ifstream in(file, std::ios::binary);
        if (!in || (in.peek() == std::ifstream::traits_type::eof() && !in.eof()))
            text += ", which cannot be read";
    }
    return text;
}

// Why the OBJ reader could not read the frame's file, as the node was told; empty when the file
// was not read (there is none, or it holds no word) or reads well now.
std::string readerReason(const Naming& naming, int32_t frame) {
    if (frame < 0 || naming.fileName.empty()) return std::string();
    const std::string file = naming.fileFor(frame);
    if (file.empty()) return std::string();
    QuorlinMeshData record;
    std::string reason;
    ObjFileLoad::loadRecord(file, record, reason);
    return reason;
}

// Whether the node's frame cache holds the frame. The plug-in's data object is read through this
// tree's own definition of its class.
bool cacheHolds(const MPlug& cache, int32_t frame) {
    const MPxData* px = MFnPluginData(cache.asMObject()).constData();
    if (px == nullptr || std::string(px->name().asChar()) != "QuorlinCache") return false;
    return static_cast<const zeb_QuorlinCacheData*>(px)->getCache()->has(frame);
}

// The centre of the mesh's bounding box; (0, 0, 0) for a mesh without points.
void boxCentre(const MFnMesh& mesh, float centre[3]) {
    centre[0] = centre[1] = centre[2] = 0.0f;
    float lo[3], hi[3];
    if (!quorlin::meshBounds(mesh, lo, hi)) return;
    for (int k = 0; k < 3; ++k) centre[k] = lo[k] + (hi[k] - lo[k]) / 2.0f;
}

// One word as the script parser reads it back.
std::string scriptWord(const quorlin::Word& word) {
    if (!word.quoted) return word.text;
    std::string out = "\"";
    for (char c : word.text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
    }
    return out + "\"";
}

// Runs the script with each of its own loadPlugin commands loading `plugin` instead; its other
// commands run as they stand, each on its own line, so that messages name the script's lines.
// A script that cannot be read or parsed runs as it is, which reports why.
MStatus runWithPlugin(quorlin::Host& host, const std::string& script, const std::string& plugin) {
    std::ifstream in(script, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<quorlin::Statement> statements;
    std::string error;
    if (!in || !quorlin::parseScript(text.str(), statements, error)) return host.source(script);
    std::string rebuilt;
    int line = 1;
    for (const quorlin::Statement& statement : statements) {
        if (statement.line > line) {
            rebuilt.append(static_cast<size_t>(statement.line - line), '\n');
            line = statement.line;
        } else if (!rebuilt.empty() && rebuilt.back() != '\n') {
            rebuilt += "; ";
        }
        std::vector<quorlin::Word> words = statement.words;
        if (words[0].text == "loadPlugin" && !words[0].quoted) {
            quorlin::Word path;
            path.text = plugin;
            path.quoted = true;
            words = {words[0], path};
        }
        for (size_t i = 0; i < words.size(); ++i) rebuilt += (i ? " " : "") + scriptWord(words[i]);
    }
    return host.execute(rebuilt, script);
}

// Keeps the node's diagnostic lines off standard output while it lives.
#ifdef _WIN32
// The plug-in DLL writes through a C++ runtime of its own, whose std::cout this program cannot
// reach: the process's standard output itself goes to NUL meanwhile.
class QuietNode {
  public:
    explicit QuietNode(bool quiet) {
        if (!quiet) return;
        std::fflush(stdout);
        const int null = _open("NUL", _O_WRONLY);
        if (null < 0) return;
        saved_ = _dup(_fileno(stdout));
        if (saved_ >= 0) _dup2(null, _fileno(stdout));
        _close(null);
    }
    ~QuietNode() {
        if (saved_ < 0) return;
        std::cout.flush();
        std::fflush(stdout);
        _dup2(saved_, _fileno(stdout));
        _close(saved_);
    }
    QuietNode(const QuietNode&) = delete;
    QuietNode& operator=(const QuietNode&) = delete;

  private:
    int saved_ = -1;
};
#else
class QuietNode {
  public:
    explicit QuietNode(bool quiet) : saved_(quiet ? std::cout.rdbuf(nullptr) : nullptr) {}
    ~QuietNode() {
        if (saved_ == nullptr) return;
        std::cout.rdbuf(saved_);
        std::cout.clear();
    }
    QuietNode(const QuietNode&) = delete;
    QuietNode& operator=(const QuietNode&) = delete;

  private:
    std::streambuf* saved_;
};
#endif

}  // namespace

int main(int argc, char** argv) {
    long long passes = 2;
    bool verbose = false;
    std::string script, node, plugin;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--passes") {
            if (i + 1 >= argc || !parseInt(argv[++i], 1, 1000, passes)) {
                std::fprintf(stderr, "quorlin-play: --passes takes a number from 1 to 1000\n");
                return 2;
            }
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--plugin") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "quorlin-play: --plugin takes the path of a plug-in\n");
                return 2;
            }
            std::error_code error;
            const std::filesystem::path given(argv[++i]);
            const std::filesystem::path full = std::filesystem::absolute(given, error);
            plugin = (error ? given : full).string();
        } else if (arg == "-h" || arg == "--help") {
            usage(stdout);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "quorlin-play: unknown option %s\n", arg.c_str());
            usage(stderr);
            return 2;
        } else if (script.empty()) {
            script = arg;
        } else if (node.empty()) {
            node = arg;
        } else {
            usage(stderr);
            return 2;
        }
    }
    if (script.empty() || node.empty()) {
        usage(stderr);
        return 2;
    }

    // The script's results are of no interest here; its errors still show on standard error.
    std::ostream discard(nullptr);
    quorlin::Host host(discard);
    host.setStopOnError(true);
    if (!(plugin.empty() ? host.source(script) : runWithPlugin(host, script, plugin))) {
        std::fprintf(stderr, "quorlin-play: the script %s failed\n", script.c_str());
        return 1;
    }

    int32_t start = 0, stop = 0, display = 0, caching = 0;
    if (!readInt(host, node + ".StartFrame", start) || !readInt(host, node + ".StopFrame", stop) ||
        !readInt(host, node + ".DisplayFrame", display) ||
        !readInt(host, node + ".EnableCaching", caching)) {
        std::fprintf(stderr, "quorlin-play: %s is not a zebQuorlin node\n", node.c_str());
        return 1;
    }
    const int64_t first = display;
    const int64_t last = int64_t{display} + (int64_t{stop} - start);
    if (last < first) {
        std::fprintf(stderr, "quorlin-play: %s plays no frame (StopFrame below StartFrame)\n",
                     node.c_str());
        return 1;
    }
    Naming naming;
    if (!naming.read(host, node)) {
        std::fprintf(stderr, "quorlin-play: %s is not a zebQuorlin node\n", node.c_str());
        return 1;
    }
    MPlug mesh = host.findPlug(node + ".Mesh");
    MPlug cache = host.findPlug(node + ".Obj-Cache");

    int failed = 0;
    for (long long pass = 1; pass <= passes; ++pass) {
        std::printf("pass %lld\n", pass);
        for (int64_t t = first; t <= last; ++t) {
            const double time = static_cast<double>(t);
            const int32_t frame = FrameRules::mapFrame(time, start, stop, display);
            const bool fromCache = caching != 0 && cacheHolds(cache, frame);
            MStatus status;
            MObject meshData;
            {
                QuietNode quiet(!verbose);
                if (!host.setCurrentTime(time)) return 1;
                meshData = mesh.asMObject(MDGContext::fsNormal, &status);
            }
            if (!status) {
                ++failed;
                std::printf("time %3lld  frame %3d  not shown %s", static_cast<long long>(t), frame,
                            status.errorString().asChar());
                if (verbose) {
                    std::printf("; %s", expectedFile(naming, frame).c_str());
                    const std::string reason = readerReason(naming, frame);
                    if (!reason.empty()) std::printf("; %s", reason.c_str());
                }
                std::printf("\n");
                continue;
            }
            MFnMesh fn(meshData);
            float centre[3];
            boxCentre(fn, centre);
            std::printf(
                "time %3lld  frame %3d  vertices %4d  triangles %4d  centre (%.3f, %.3f, %.3f)  "
                "%s\n",
                static_cast<long long>(t), frame, fn.numVertices(), fn.numPolygons(),
                static_cast<double>(centre[0]), static_cast<double>(centre[1]),
                static_cast<double>(centre[2]), fromCache ? "from cache" : "read from file");
        }
    }
    std::fflush(stdout);
    if (failed != 0 && !verbose)
        std::fprintf(stderr,
                     "quorlin-play: %d of %lld frames not shown; --verbose names the file each "
                     "one needed\n",
                     failed, static_cast<long long>((last - first + 1) * passes));
    return failed == 0 ? 0 : 1;
}
