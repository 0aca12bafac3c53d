// Time and throughput of reading OBJ files: ObjIO::load alone, and the whole
// ObjReader::getMeshData, on generated tori of about 10 thousand, 100 thousand and 1 million
// triangles. The meshes are written to a fresh temporary folder at start and removed at exit.
// A run should print no "." (vectors without direction): the meshes are made to have none.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "MeshGenerator.h"
#include "ObjIO.h"
#include "ObjReader.h"
#include "TemporaryFolder.h"

namespace {

struct MeshFile {
    std::string label;  // "10k", ...
    std::string path;
    uint64_t bytes;
    uint64_t triangles;
};

void setThroughput(benchmark::State& state, const MeshFile& mesh) {
    const double iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(mesh.bytes) * state.iterations());
    state.counters["triangles/s"] = benchmark::Counter(
        static_cast<double>(mesh.triangles) * iterations, benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(mesh.triangles);
}

void loadOnly(benchmark::State& state, const MeshFile& mesh) {
    for (auto _ : state) {
        ObjIO parser;
        const bool loaded = parser.load(mesh.path.c_str());
        benchmark::DoNotOptimize(loaded);
        if (!loaded) {
            state.SkipWithError("ObjIO::load failed");
            return;
        }
    }
    setThroughput(state, mesh);
}

void wholeRead(benchmark::State& state, const MeshFile& mesh) {
    for (auto _ : state) {
        ObjReader reader;
        int32_t vertexCount = 0;
        std::vector<int32_t> indices;
        std::vector<float> positions, normals, tangents, binormals, texCoords;
        const int status = reader.getMeshData(mesh.path.c_str(), vertexCount, indices, positions,
                                              normals, tangents, binormals, texCoords);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(positions.data());
        if (status != 1) {
            state.SkipWithError("ObjReader::getMeshData failed");
            return;
        }
    }
    setThroughput(state, mesh);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    TemporaryFolder folder("quorlin-bench");
    if (!folder.ok()) {
        std::cerr << "ObjReader_bench: cannot create a temporary folder\n";
        return 1;
    }

    struct Size {
        const char* label;
        uint64_t triangles;
    };
    const Size sizes[] = {{"10k", 10000}, {"100k", 100000}, {"1M", 1000000}};
    std::vector<MeshFile> meshes;
    for (const Size& size : sizes) {
        meshgen::MeshSpec spec;
        spec.shape = meshgen::Shape::Torus;
        spec.targetTriangles = size.triangles;
        // Every size gets the texture area per triangle of the smallest one, so that the sizes
        // time the same work per triangle (tangent directions no longer depend on it).
        spec.textureRepeat = std::sqrt(static_cast<double>(size.triangles) / 10000.0);
        const meshgen::ObjMesh mesh = meshgen::generateMesh(spec);
        MeshFile file{size.label, folder.file(std::string("torus-") + size.label + ".obj"), 0,
                      mesh.triangleCount()};
        if (!meshgen::writeObjFile(mesh, file.path, "benchmark torus")) {
            std::cerr << "ObjReader_bench: cannot write " << file.path << "\n";
            return 1;
        }
        std::error_code error;
        file.bytes = std::filesystem::file_size(file.path, error);
        if (error) return 1;
        meshes.push_back(file);
    }

    for (const MeshFile& mesh : meshes) {
        benchmark::RegisterBenchmark(("ObjIO_load/" + mesh.label).c_str(), loadOnly, mesh)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ObjReader_getMeshData/" + mesh.label).c_str(), wholeRead,
                                     mesh)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
