// Cost of the node's Mesh evaluation, through the host and the plug-in library as the package
// would drive them: a frame read from its file, the same frame served from the frame cache, and
// the adding of the n-th frame to the cache (every add copies the frames cached so far into a
// new cache object). Sequences of generated tori are written to a temporary folder at start and
// removed at exit. The node's two diagnostic lines per evaluation are formatted and discarded.

#include <benchmark/benchmark.h>
#include <maya/MPlug.h>
#include <maya/MTime.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "Host.h"
#include "MeshGenerator.h"
#include "QuietPluginLoad.h"
#include "TemporaryFolder.h"

namespace {

constexpr int kSequenceFrames = 128;

// Takes what the node prints and drops it, after the formatting has been done.
class DiscardBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

DiscardBuffer discardBuffer;

// Standard output goes nowhere while one lives; the benchmark's own report is untouched.
class QuietNode {
  public:
    QuietNode() : saved(std::cout.rdbuf(&discardBuffer)) {}
    ~QuietNode() { std::cout.rdbuf(saved); }
    QuietNode(const QuietNode&) = delete;
    QuietNode& operator=(const QuietNode&) = delete;

  private:
    std::streambuf* saved;
};

// The host, its plug-in and the generated sequences, shared by every benchmark.
struct Scene {
    // '#' marks the frame number in file names, so the folder's own name must not hold one.
    TemporaryFolder folder{"quorlin-node-bench"};
    bool folderUsable() const {
        return folder.ok() && folder.path().find('#') == std::string::npos;
    }
    std::ostream results{nullptr};
    std::unique_ptr<quorlin::Host> host;
    int nodes = 0;

    // Writes frames 1..frames of a torus of about `triangles` triangles as <label>#.obj.
    bool writeSequence(const std::string& label, uint64_t triangles, int frames) {
        meshgen::MeshSpec spec;
        spec.targetTriangles = triangles;
        for (int f = 1; f <= frames; ++f) {
            spec.phase = static_cast<double>(f) / frames;
            const std::string path = folder.file(label + std::to_string(f) + ".obj");
            if (!meshgen::writeObjFile(meshgen::generateMesh(spec), path, "")) return false;
        }
        return true;
    }
};

Scene* scene = nullptr;

// A new zebQuorlin node playing the sequence `label` from time 1, with caching on or off.
struct Node {
    std::string name;
    MPlug time, mesh, caching, clearIn, clear, cache;
    bool clearToggle = false;

    Node(const std::string& label, int frames, bool cachingOn) {
        quorlin::Host& host = *scene->host;
        host.createNode("zebQuorlin", "bench" + std::to_string(++scene->nodes), &name);
        host.setAttrString(name + ".Filename", scene->folder.file(label + "#.obj"));
        host.setAttrString(name + ".PaddingChar", "#");
        host.setAttr(name + ".StartFrame", 1);
        host.setAttr(name + ".StopFrame", frames);
        host.setAttr(name + ".DisplayFrame", 1);
        host.setAttr(name + ".EnableCaching", cachingOn);
        time = host.findPlug(name + ".InTime");
        mesh = host.findPlug(name + ".Mesh");
        clearIn = host.findPlug(name + ".ClearCacheIn");
        clear = host.findPlug(name + ".ClearCache");
        cache = host.findPlug(name + ".Obj-Cache");
    }
    ~Node() { scene->host->deleteNode(name); }

    // Shows scene time t and evaluates the mesh; false when the node could not.
    bool show(int t) {
        time.setMTime(MTime(t, MTime::uiUnit()));
        MStatus status;
        QuietNode quiet;
        benchmark::DoNotOptimize(mesh.asMObject(MDGContext::fsNormal, &status));
        return static_cast<bool>(status);
    }
    void clearCache() {
        clearToggle = !clearToggle;
        clearIn.setBool(clearToggle);
        clear.asBool();
    }
};

const char* label(int64_t triangles) {
    return triangles == 1000 ? "small" : "large";
}

// A frame read from its file: caching off, two frames shown in turn.
void BM_MeshEvaluationFromFile(benchmark::State& state) {
    Node node(label(state.range(0)), 2, false);
    int t = 1;
    for (auto _ : state) {
        if (!node.show(t)) state.SkipWithError("evaluation failed");
        t = 3 - t;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MeshEvaluationFromFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same two frames served from the cache.
void BM_MeshEvaluationFromCache(benchmark::State& state) {
    Node node(label(state.range(0)), 2, true);
    node.show(1);
    node.show(2);
    int t = 1;
    for (auto _ : state) {
        if (!node.show(t)) state.SkipWithError("evaluation failed");
        t = 3 - t;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MeshEvaluationFromCache)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Reading and caching frame n when frames 1..n-1 are cached already: the read plus the copy of
// every frame cached so far.
// Frames 1..n-1 are cached once; before each timed evaluation that cache object is put back on
// the node. The node never changes a cache object, it sets a new one in its place, so the one
// kept here still holds exactly frames 1..n-1, as if they had just been shown again.
void BM_CachingTheNthFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Node node("small", kSequenceFrames, true);
    node.clearCache();
    for (int t = 1; t < n; ++t)
        if (!node.show(t)) state.SkipWithError("evaluation failed");
    const MObject firstFrames = node.cache.asMObject();
    MObject before;  // the cache object the last timed evaluation started from
    for (auto _ : state) {
        state.PauseTiming();
        // Frame n read and cached sets a new cache object; anything else would time less work.
        if (!before.isNull() && node.cache.asMObject() == before) {
            state.SkipWithError("frame n was not read and cached");
            break;
        }
        node.cache.setMObject(firstFrames);
        before = node.cache.asMObject();
        state.ResumeTiming();
        if (!node.show(n)) state.SkipWithError("evaluation failed");
    }
}
BENCHMARK(BM_CachingTheNthFrame)
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Unit(benchmark::kMicrosecond);

// A whole sequence of n frames cached frame after frame, from an empty cache.
void BM_CachingAWholeSequence(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Node node("small", kSequenceFrames, true);
    for (auto _ : state) {
        state.PauseTiming();
        node.clearCache();
        state.ResumeTiming();
        for (int t = 1; t <= n; ++t)
            if (!node.show(t)) state.SkipWithError("evaluation failed");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CachingAWholeSequence)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Scene shared;
    if (!shared.folderUsable() || !shared.writeSequence("small", 1000, kSequenceFrames) ||
        !shared.writeSequence("large", 10000, 2)) {
        std::fprintf(stderr, "QuorlinLoader_bench: cannot write the sequences\n");
        return 1;
    }
    shared.host = std::make_unique<quorlin::Host>(shared.results);
    if (!loadPluginQuietly(*shared.host, QUORLIN_PLUGIN_PATH)) return 1;
    scene = &shared;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
