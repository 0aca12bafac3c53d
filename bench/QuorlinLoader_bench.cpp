// Cost of the node's Mesh evaluation, through the host and the plug-in library as the package
// would drive them: a frame read from its file, the same frame served from the frame cache, the
// adding of the n-th frame to the cache (every add publishes a new cache object holding the
// frames cached so far and the new one), a whole sequence read with and without the cache, and
// the heap that caching a sequence holds and needs at its peak. Sequences of generated tori are
// written to a temporary folder at start and removed at exit. The node's two diagnostic lines
// per evaluation are formatted and discarded.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <maya/MPlug.h>
#include <maya/MTime.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "Host.h"
#include "MeshGenerator.h"
#include "QuietPluginLoad.h"
#include "TemporaryFolder.h"

// The heap in use and its peak, counted by the program's own operator new, which the plug-in
// library uses as well. Sizes are what malloc actually reserved, so that a block is counted the
// same when it is handed out and when it is given back.
namespace heap {

std::atomic<long long> inUse{0};
std::atomic<long long> peak{0};

void counted(void* p) {
    const long long size = static_cast<long long>(malloc_usable_size(p));
    const long long now = inUse.fetch_add(size) + size;
    long long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

// The peak from now on starts at what is in use now.
void restartPeak() {
    peak = inUse.load();
}

}  // namespace heap

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    heap::counted(p);
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The replacement new above takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    heap::inUse -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
#pragma GCC diagnostic pop

namespace {

// Both sequences are this long, so that the thousandth frame can be cached.
constexpr int kSequenceFrames = 1000;
// The large sequence repeats this many distinct files (as links), to keep the folder small.
constexpr int kLargeShapes = 8;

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

    // Writes frames 1..frames of a torus of about `triangles` triangles as <label>#.obj. With
    // `shapes` above 0 only that many distinct files are written and the other frames link to
    // them (copies where links cannot be made): each frame is still read and cached on its own.
    bool writeSequence(const std::string& label, uint64_t triangles, int frames, int shapes = 0) {
        meshgen::MeshSpec spec;
        spec.targetTriangles = triangles;
        const int distinct = shapes > 0 && shapes < frames ? shapes : frames;
        for (int f = 1; f <= frames; ++f) {
            const std::string path = folder.file(label + std::to_string(f) + ".obj");
            if (f > distinct) {
                const std::string same =
                    folder.file(label + std::to_string((f - 1) % distinct + 1) + ".obj");
                std::error_code error;
                std::filesystem::create_hard_link(same, path, error);
                if (error) std::filesystem::copy_file(same, path, error);
                if (error) return false;
                continue;
            }
            spec.phase = static_cast<double>(f) / distinct;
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

// Reading and caching frame n of a sequence of meshes of about `triangles` (the first argument)
// triangles when frames 1..n-1 are cached already: the read plus the publishing of a new cache
// object that holds the frames cached so far and this one.
// Frames 1..n-1 are cached once; before each timed evaluation that cache object is put back on
// the node. The node never changes a cache object, it sets a new one in its place, so the one
// kept here still holds exactly frames 1..n-1, as if they had just been shown again.
void BM_CachingTheNthFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(1));
    Node node(label(state.range(0)), kSequenceFrames, true);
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
    ->ArgNames({"triangles", "n"})
    ->ArgsProduct({{1000, 10000}, {1, 10, 100, 1000}})
    ->Unit(benchmark::kMicrosecond);

// Frames 1..n of the small sequence shown once each, from an empty cache with caching on
// (every frame read and cached) or with caching off (every frame read): the second argument
// is 1 for caching on.
void BM_PlayingAWholeSequence(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Node node("small", kSequenceFrames, state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        node.clearCache();
        state.ResumeTiming();
        for (int t = 1; t <= n; ++t)
            if (!node.show(t)) state.SkipWithError("evaluation failed");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlayingAWholeSequence)
    ->ArgNames({"frames", "caching"})
    ->ArgsProduct({{8, 32, 128, 600}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The heap that caching frames 1..n of the small sequence leaves held (heldMB, with the cache's
// own lists and index), and the most of the heap in use at any moment while they were cached
// (peakMB), both above what was in use before the first of them; peakPerHeld is their ratio:
// about 1 when the cache needs only what it keeps, about 2 when each new cache object copies
// every frame while the old one still holds them.
void BM_HeapOfCachingASequence(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Node node("small", kSequenceFrames, true);
    long long held = 0, peak = 0;
    for (auto _ : state) {
        node.clearCache();
        const long long before = heap::inUse.load();
        heap::restartPeak();
        for (int t = 1; t <= n; ++t)
            if (!node.show(t)) state.SkipWithError("evaluation failed");
        held = heap::inUse.load() - before;
        peak = heap::peak.load() - before;
    }
    state.counters["heldMB"] = static_cast<double>(held) / 1e6;
    state.counters["peakMB"] = static_cast<double>(peak) / 1e6;
    state.counters["peakPerHeld"] = held > 0 ? static_cast<double>(peak) / held : 0.0;
}
BENCHMARK(BM_HeapOfCachingASequence)
    ->ArgName("frames")
    ->Arg(128)
    ->Arg(600)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Scene shared;
    if (!shared.folderUsable() || !shared.writeSequence("small", 1000, kSequenceFrames) ||
        !shared.writeSequence("large", 10000, kSequenceFrames, kLargeShapes)) {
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
