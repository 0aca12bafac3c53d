// File bytes and the node's attribute values -> evaluations of Mesh and ClearCache of a zebQuorlin
// node, through the host with the plug-in library loaded the way the package loads it.
//
// The input's tail (read by FuzzedDataProvider from the end) chooses the attribute values and a
// short list of operations; what is left is the content of every frame file. Each input starts a
// fresh node showing a known good mesh. The checks: after every evaluation of Mesh the mesh is
// either unchanged (and then the evaluation failed, or did not run) or, after a successful
// evaluation, exactly the mesh that the reader makes of the frame file; a failed evaluation never
// replaces the previous mesh. Evaluating ClearCache empties the cache.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPluginData.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>
#include <maya/MPxData.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTime.h>
#include <mayaapi/MessageLog.h>
#include <mayaapi/ValueText.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameRules.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "Host.h"
#include "ObjFileLoad.h"
#include "QuorlinFrameCache.h"
#include "QuorlinMeshData.h"
#include "zeb_QuorlinCacheData.h"

namespace {

// A quad that no fuzzed file can be confused with: it is read from a name outside the sequence.
const char kGoodObj[] =
    "v -7 -7 0\nv 7 -7 0\nv 7 7 0\nv -7 7 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "f 1/1 2/2 3/3 4/4\n";

// Characters the fuzzed file names are made of. The folder's path holds none of them, so a
// padding character only ever cuts the part of the name the input made.
const char kNameAlphabet[] = "#_@%xy.";

struct Mesh {
    bool present = false;
    std::vector<float> points;
    std::vector<int> counts, connects;
    std::vector<float> u, v;
    bool operator==(const Mesh& o) const {
        return present == o.present && points == o.points && counts == o.counts &&
               connects == o.connects && u == o.u && v == o.v;
    }
};

// Standard output goes to a file of its own, so that each evaluation's lines can be read back.
class StdoutCapture {
  public:
    StdoutCapture() {
        path_ = FuzzInput::path(99);
        std::fflush(stdout);
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::close(fd);
        }
    }
    void start() {
        std::fflush(stdout);
        std::cout.flush();
        if (::ftruncate(1, 0) != 0) return;
        ::lseek(1, 0, SEEK_SET);
    }
    std::string text() {
        std::fflush(stdout);
        std::cout.flush();
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

  private:
    std::string path_;
};

struct World {
    std::ostream nowhere{nullptr};
    std::unique_ptr<quorlin::Host> host;
    std::string folder;
    std::string goodFile;
    std::string bytesFile;
    std::unique_ptr<StdoutCapture> capture;
    Mesh goodMesh;
    // Told at exit when QUORLIN_FUZZ_STATS is set, to see that both outcomes are reached.
    unsigned long failedEvaluations = 0, unchangedEvaluations = 0, newMeshes = 0;
};

Mesh readMesh(quorlin::Host& host, const std::string& node) {
    Mesh m;
    MObject data = host.findPlug(node + ".Mesh").asMObject();
    MStatus status;
    MFnMesh mesh(data, &status);
    if (!status) return m;
    m.present = true;
    MFloatPointArray points;
    mesh.getPoints(points);
    for (unsigned int i = 0; i < points.length(); ++i) {
        m.points.push_back(points[i].x);
        m.points.push_back(points[i].y);
        m.points.push_back(points[i].z);
    }
    MIntArray counts, connects;
    mesh.getVertices(counts, connects);
    for (unsigned int i = 0; i < counts.length(); ++i) m.counts.push_back(counts[i]);
    for (unsigned int i = 0; i < connects.length(); ++i) m.connects.push_back(connects[i]);
    MFloatArray u, v;
    mesh.getUVs(u, v);
    for (unsigned int i = 0; i < u.length(); ++i) m.u.push_back(u[i]);
    for (unsigned int i = 0; i < v.length(); ++i) m.v.push_back(v[i]);
    return m;
}

// The mesh that a successful evaluation must show for a record.
Mesh meshOf(const QuorlinMeshData& r) {
    Mesh m;
    m.present = true;
    m.points = r.positions;
    m.counts.assign(r.triangleIndices.size() / 3, 3);
    m.connects.assign(r.triangleIndices.begin(), r.triangleIndices.end());
    for (size_t j = 0; j + 1 < r.texCoords.size(); j += 2) {
        m.u.push_back(r.texCoords[j]);
        m.v.push_back(r.texCoords[j + 1]);
    }
    return m;
}

std::vector<int32_t> cachedFrames(quorlin::Host& host, const std::string& node) {
    MObject data = host.findPlug(node + ".Obj-Cache").asMObject();
    const MPxData* px = MFnPluginData(data).constData();
    FUZZ_CHECK(px != nullptr && std::string(px->name().asChar()) == "QuorlinCache");
    const QuorlinFrameCache* cache = static_cast<const zeb_QuorlinCacheData*>(px)->getCache();
    std::vector<int32_t> frames;
    for (const zeb_cacheDataSet& set : cache->getDataSets()) frames.push_back(set.getFrame());
    return frames;
}

void writeFile(const std::string& path, const std::string& bytes) {
    FuzzInput::write(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

World& world() {
    static World* w = [] {
        World* made = new World;
        made->folder = "/tmp/qfz" + std::to_string(static_cast<long>(getpid())) + "/";
        std::filesystem::create_directories(made->folder);
        made->goodFile = made->folder + "good.obj";
        made->bytesFile = FuzzInput::path(1);
        writeFile(made->goodFile, kGoodObj);
        made->capture.reset(new StdoutCapture);
        made->host.reset(new quorlin::Host(made->nowhere));
        FUZZ_CHECK(made->host->loadPlugin(QUORLIN_PLUGIN_PATH));
        QuorlinMeshData good;
        FUZZ_CHECK(ObjFileLoad::loadRecord(made->goodFile, good));
        made->goodMesh = meshOf(good);
        std::atexit([] {
            if (std::getenv("QUORLIN_FUZZ_STATS"))
                std::fprintf(stderr, "evaluations: %lu failed, %lu unchanged, %lu new meshes\n",
                             world().failedEvaluations, world().unchangedEvaluations,
                             world().newMeshes);
            std::error_code ignored;
            std::filesystem::remove_all(world().folder, ignored);
        });
        return made;
    }();
    return *w;
}

std::string nameText(FuzzedDataProvider& in, size_t maxLength) {
    std::string text;
    const size_t length = in.ConsumeIntegralInRange<size_t>(0, maxLength);
    for (size_t i = 0; i < length; ++i)
        text += kNameAlphabet[in.ConsumeIntegralInRange<size_t>(0, sizeof(kNameAlphabet) - 2)];
    return text;
}

int32_t frameValue(FuzzedDataProvider& in) {
    static const int32_t kInteresting[] = {
        0,       1,         2,         3, 10, -1, -5, 2100000000, 2147483647, -2147483647 - 1,
        1000000, 999999999, 1000000000};
    if (in.ConsumeBool()) return in.PickValueInArray(kInteresting);
    return in.ConsumeIntegral<int32_t>();
}

double timeValue(FuzzedDataProvider& in) {
    static const double kInteresting[] = {0.0,  1.0,   2.5,          -0.5,         3.0,
                                          1e10, -1e10, 2147483647.5, 2147483648.0, -2147483649.0};
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            return in.PickValueInArray(kInteresting);
        case 1:
            return static_cast<double>(in.ConsumeIntegralInRange<int32_t>(-3, 12));
        default:
            return in.ConsumeFloatingPoint<double>();
    }
}

// The frame file the node should read now, made with the node's own naming rules; written with
// the input's bytes so that a successful read has something to find. Empty when no frame.
void writeFrameFile(World& w, const std::string& fileName, const std::string& paddingChar,
                    bool leadingZeros, int32_t paddingSize, int32_t frame,
                    const std::string& bytes) {
    if (frame < 0 || fileName.empty()) return;
    const std::string text = FrameRules::frameText(frame, leadingZeros, paddingSize);
    MStringArray pieces;
    MString(fileName.c_str()).split(paddingChar.empty() ? '\0' : paddingChar[0], pieces);
    std::vector<std::string> parts;
    for (unsigned int i = 0; i < pieces.length(); ++i) parts.push_back(pieces[i].asChar());
    const std::string name = FrameRules::joinPieces(parts, text);
    if (name.size() > 250 || name.compare(0, w.folder.size(), w.folder) != 0) return;
    writeFile(name, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    quorlin::Host& host = *w.host;
    FuzzedDataProvider in(data, size);

    // The tail: attribute values and operations.
    const std::string fileName = w.folder + "seq" + nameText(in, 6) + ".obj";
    const std::string paddingChar = nameText(in, 2);
    const bool leadingZeros = in.ConsumeBool();
    int32_t paddingSize = in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(-5, 12)
                                           : in.ConsumeIntegral<int32_t>();
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0) paddingSize = 1000000;
    const int32_t start = frameValue(in);
    int32_t stop = frameValue(in);
    if (in.ConsumeBool()) {
        // Mostly short ranges, which times can hit.
        const int64_t near =
            static_cast<int64_t>(start) + in.ConsumeIntegralInRange<int32_t>(-1, 20);
        stop = static_cast<int32_t>(near > INT32_MAX ? INT32_MAX : near);
    }
    const int32_t display = frameValue(in);
    const size_t operations = in.ConsumeIntegralInRange<size_t>(1, 8);
    std::vector<uint8_t> opCodes;
    std::vector<double> times;
    for (size_t i = 0; i < operations; ++i) {
        opCodes.push_back(in.ConsumeIntegral<uint8_t>());
        times.push_back(timeValue(in));
    }
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    // What the reader makes of the bytes: the one mesh a successful evaluation may show.
    writeFile(w.bytesFile, bytes);
    QuorlinMeshData expected;
    std::unique_ptr<Mesh> expectedMesh;
    if (ObjFileLoad::loadRecord(w.bytesFile, expected))
        expectedMesh.reset(new Mesh(meshOf(expected)));

    // A fresh node showing the good mesh, caching off, its cache empty.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(w.folder, ignored))
        if (entry.path() != w.goodFile) std::filesystem::remove(entry.path(), ignored);
    std::string node;
    FUZZ_CHECK(host.createNode("zebQuorlin", "q", &node));
    FUZZ_CHECK(host.setAttrString(node + ".Filename", w.goodFile));
    FUZZ_CHECK(host.setAttrString(node + ".PaddingChar", ""));
    FUZZ_CHECK(host.setAttr(node + ".EnableCaching", false));
    FUZZ_CHECK(host.setAttr(node + ".StartFrame", 0));
    FUZZ_CHECK(host.setAttr(node + ".StopFrame", 0));
    FUZZ_CHECK(host.setAttr(node + ".DisplayFrame", 0));
    FUZZ_CHECK(host.setAttrTime(node + ".InTime", 0.0));
    Mesh shown = readMesh(host, node);
    FUZZ_CHECK(shown == w.goodMesh);

    FUZZ_CHECK(host.setAttrString(node + ".Filename", fileName));
    FUZZ_CHECK(host.setAttrString(node + ".PaddingChar", paddingChar));
    FUZZ_CHECK(host.setAttr(node + ".LeadingZeros", leadingZeros));
    FUZZ_CHECK(host.setAttr(node + ".PaddingSize", static_cast<int>(paddingSize)));
    FUZZ_CHECK(host.setAttr(node + ".StartFrame", static_cast<int>(start)));
    FUZZ_CHECK(host.setAttr(node + ".StopFrame", static_cast<int>(stop)));
    FUZZ_CHECK(host.setAttr(node + ".DisplayFrame", static_cast<int>(display)));
    bool caching = false;
    bool clearToggle = false;
    for (size_t i = 0; i < operations; ++i) {
        const uint8_t op = opCodes[i];
        // A time that some unit cannot hold is refused, and InTime keeps the one before.
        const bool fits = mayaapi::fitsEveryUnit(MTime(times[i], MTime::uiUnit()));
        FUZZ_CHECK(static_cast<bool>(host.setAttrTime(node + ".InTime", times[i])) == fits);
        if (op & 1) {
            caching = !caching;
            FUZZ_CHECK(host.setAttr(node + ".EnableCaching", caching));
        }
        if (op & 2) {
            clearToggle = !clearToggle;
            FUZZ_CHECK(host.setAttr(node + ".ClearCacheIn", clearToggle));
            host.findPlug(node + ".ClearCache").asBool();
            FUZZ_CHECK(cachedFrames(host, node).empty());
        }
        if (op & 4) {
            const int32_t frame = FrameRules::mapFrame(times[i], start, stop, display);
            writeFrameFile(w, fileName, paddingChar, leadingZeros, paddingSize, frame, bytes);
        }
        if (op & 8) {
            // A changed input makes Mesh dirty even where the time maps to the same frame.
            FUZZ_CHECK(host.setAttr(node + ".PaddingSize", static_cast<int>(paddingSize)));
        }
        w.capture->start();
        const Mesh now = readMesh(host, node);
        const std::string out = w.capture->text();
        const bool failed = out.find("Error checking Cache") != std::string::npos;
        ++(failed ? w.failedEvaluations : now == shown ? w.unchangedEvaluations : w.newMeshes);
        if (failed || now == shown) {
            // A failed evaluation, or one that did not run, leaves the mesh as it was.
            FUZZ_CHECK(now == shown);
        } else {
            // Anything else is a successful read of a frame file, all of which hold the bytes.
            FUZZ_CHECK(expectedMesh != nullptr);
            FUZZ_CHECK(now == *expectedMesh);
        }
        shown = now;
        const std::vector<int32_t> frames = cachedFrames(host, node);
        for (size_t a = 0; a < frames.size(); ++a)
            for (size_t b = a + 1; b < frames.size(); ++b) FUZZ_CHECK(frames[a] != frames[b]);
    }

    FUZZ_CHECK(host.deleteNode(node));
    mayaapi::MessageLog::clear();
    return 0;
}
