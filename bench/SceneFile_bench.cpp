// Cost of opening and saving scene files of 1,000, 10,000 and 80,000 zebQuorlin nodes (the last
// about 10 MB), through the host and the plug-in library. Each node has the values a saved node
// has and its time connected, so every node is made, post-constructed, given its values and
// connected. Both should grow linearly with the nodes: the time per node ("per node" in the
// report) should stay about the same from row to row.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "Host.h"
#include "QuietPluginLoad.h"
#include "TemporaryFolder.h"

namespace {

struct Shared {
    TemporaryFolder folder{"quorlin-scene-bench"};
    std::ostream results{nullptr};
    std::unique_ptr<quorlin::Host> host;
    std::map<int64_t, std::string> scenes;  // node count to its scene file
};

Shared* shared = nullptr;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scene file of n nodes made from the host's own save of one: its node block repeated under
// the names node1..noden, then one time connection per node.
bool writeScene(quorlin::Host& host, const std::string& folder, int64_t n, std::string& path) {
    const std::string one = folder + "/one.qscene";
    if (!host.execute("createNode zebQuorlin -n node1;"
                      "setAttr node1.Filename -type \"string\" \"walk/walk.#.obj\"; setAttr node1.PaddingChar -type \"string\" \"#\";"
                      "setAttr node1.LeadingZeros 1; setAttr node1.PaddingSize 4;"
                      "setAttr node1.StartFrame 1; setAttr node1.StopFrame 120;"
                      "setAttr node1.DisplayFrame 1; setAttr node1.EnableCaching 1;"
                      "connectAttr time1.outTime node1.InTime; file -rename \"" +
                      one + "\"; file -save; delete node1"))
        return false;
    const std::string text = readFile(one);
    const size_t nodeAt = text.find("createNode ");
    const size_t connectAt = text.find("connectAttr ");
    const size_t endAt = text.find("// End of scene");
    if (nodeAt == std::string::npos || connectAt == std::string::npos || endAt == std::string::npos)
        return false;
    const std::string block = text.substr(nodeAt, connectAt - nodeAt);
    const std::string name = "\"node1\"";
    const size_t nameAt = block.find(name);
    if (nameAt == std::string::npos) return false;
    std::string scene = text.substr(0, nodeAt), connections;
    for (int64_t i = 1; i <= n; ++i) {
        const std::string node = "node" + std::to_string(i);
        scene += block.substr(0, nameAt) + "\"" + node + "\"" + block.substr(nameAt + name.size());
        connections += "connectAttr \"time1.outTime\" \"" + node + ".InTime\";\n";
    }
    scene += connections + text.substr(endAt);
    path = folder + "/scene" + std::to_string(n) + ".qscene";
    std::ofstream out(path, std::ios::binary);
    out << scene;
    return static_cast<bool>(out);
}

void BM_OpenScene(benchmark::State& state) {
    const std::string& path = shared->scenes.at(state.range(0));
    for (auto _ : state)
        if (!shared->host->openScene(path)) state.SkipWithError("the scene did not open");
    state.counters["per node"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["file bytes"] = static_cast<double>(readFile(path).size());
}
BENCHMARK(BM_OpenScene)->Arg(1000)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_SaveScene(benchmark::State& state) {
    if (!shared->host->openScene(shared->scenes.at(state.range(0)))) {
        state.SkipWithError("the scene did not open");
        return;
    }
    if (!shared->host->renameScene(shared->folder.file("saved.qscene"))) return;
    for (auto _ : state)
        if (!shared->host->saveScene()) state.SkipWithError("the scene was not saved");
    state.counters["per node"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SaveScene)->Arg(1000)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Shared state;
    if (!state.folder.ok()) {
        std::fprintf(stderr, "SceneFile_bench: no temporary folder\n");
        return 1;
    }
    state.host = std::make_unique<quorlin::Host>(state.results);
    if (!loadPluginQuietly(*state.host, QUORLIN_PLUGIN_PATH)) return 1;
    for (int64_t n : {1000, 10000, 80000})
        if (!writeScene(*state.host, state.folder.path(), n, state.scenes[n])) {
            std::fprintf(stderr, "SceneFile_bench: cannot write the scene of %lld nodes\n",
                         static_cast<long long>(n));
            return 1;
        }
    shared = &state;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared = nullptr;
    return 0;
}
