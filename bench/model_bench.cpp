// Model reading: VRMLLoad on generated models of 1 k to 1 M triangles, in
// bytes and triangles per second, to show how the cost grows with the size;
// and on the search's worst case, one line of keywords it must pass over,
// from 64 KB to 4 MB, where the time per MB should stay flat; and on face
// lines that each begin with an index of 9 or of 10 digits, which should
// cost the same per MB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "bench/bench_spread.h"
#include "bench/model_gen.h"
#include "tools/support/temp_dir.h"
#include "vrml/vrml.h"

namespace {

struct BenchFile {
    std::string path;
    long bytes = 0;
};

// Each size is written once per process, into a directory made for the
// process and removed when it ends.
std::map<uint32_t, BenchFile> files;

const std::string& BenchDir() {
    static const TempDir dir("quibo-bench-");
    return dir.path;
}

const BenchFile& ModelFile(uint32_t triangles) {
    BenchFile& file = files[triangles];
    if (file.path.empty() && !BenchDir().empty()) {
        file.path = BenchDir() + "/" + std::to_string(triangles) + ".wrl";
        if (WriteBenchModel(file.path, triangles) == triangles) {
            if (FILE* f = std::fopen(file.path.c_str(), "rb")) {
                std::fseek(f, 0, SEEK_END);
                file.bytes = std::ftell(f);
                std::fclose(f);
            }
        }
    }
    return file;
}

void BM_VRMLLoad(benchmark::State& state) {
    const uint32_t triangles = static_cast<uint32_t>(state.range(0));
    const BenchFile& file = ModelFile(triangles);
    if (file.bytes == 0) {
        state.SkipWithError("cannot write the model file");
        return;
    }
    uint32_t loaded = 0;
    for (auto _ : state) {
        VRMLModel model{};
        VRMLFailure failure;
        VRMLLoad(&model, file.path.c_str(), &failure);
        loaded = 0;
        for (uint32_t i = 0; i < model.objectCount; ++i) loaded += model.objects[i].triangleCount;
        VRMLFree(&model);
    }
    if (loaded != triangles) state.SkipWithError("the model did not load whole");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.bytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * triangles);
    state.counters["file_MB"] = static_cast<double>(file.bytes) / 1e6;
}

// One line of "x#coordinate3" of the given KB: every keyword on it lies on a
// comment line, so every search passes over all of them.
std::map<int64_t, BenchFile> lineFiles;

const BenchFile& OneLineFile(int64_t kilobytes) {
    BenchFile& file = lineFiles[kilobytes];
    if (file.path.empty() && !BenchDir().empty()) {
        file.path = BenchDir() + "/line-" + std::to_string(kilobytes) + ".wrl";
        std::string text;
        while (text.size() < size_t(kilobytes) * 1024) text += "x#coordinate3";
        FILE* f = std::fopen(file.path.c_str(), "wb");
        const bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
        if (f && std::fclose(f) == 0 && written) file.bytes = long(text.size());
    }
    return file;
}

// Loads file on every iteration, in bytes per second.
void LoadEach(benchmark::State& state, const BenchFile& file) {
    if (file.bytes == 0) {
        state.SkipWithError("cannot write the model file");
        return;
    }
    for (auto _ : state) {
        VRMLModel model{};
        VRMLFailure failure;
        if (!VRMLLoad(&model, file.path.c_str(), &failure)) state.SkipWithError(failure.reason);
        VRMLFree(&model);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.bytes);
    state.counters["file_MB"] = static_cast<double>(file.bytes) / 1e6;
}

void BM_VRMLLoadOneLine(benchmark::State& state) {
    LoadEach(state, OneLineFile(state.range(0)));
}

// One face set whose coordinate index block is range(1) MB of face lines
// "1234567890,1,1,...,-1," of 250 characters, the first index of range(0) digits.
std::map<std::pair<int64_t, int64_t>, BenchFile> numberFiles;

const BenchFile& LongNumberFile(int64_t digits, int64_t megabytes) {
    BenchFile& file = numberFiles[{digits, megabytes}];
    if (file.path.empty() && !BenchDir().empty()) {
        file.path = BenchDir() + "/numbers-" + std::to_string(digits) + "-" + std::to_string(megabytes) + ".wrl";
        std::string line = std::string("1234567890").substr(0, size_t(digits)) + ",";
        while (line.size() < 246) line += "1,";
        line += "-1,\n";
        std::string block;
        while (block.size() < (size_t(1) << 20)) block += line;
        FILE* f = std::fopen(file.path.c_str(), "wb");
        bool written = f && std::fputs("coordinate3\npoint\n]\nnormal\nvector\n]\ntexturecoordinate2\npoint\n]\n"
                                       " indexedfaceset\ncoordindex\n", f) >= 0;
        for (int64_t mb = 0; written && mb < megabytes; ++mb) {
            written = std::fwrite(block.data(), 1, block.size(), f) == block.size();
        }
        written = written && std::fputs("]\n", f) >= 0;
        if (f && std::fclose(f) == 0 && written) file.bytes = long(megabytes * long(block.size()));
    }
    return file;
}

void BM_VRMLLoadLongNumbers(benchmark::State& state) {
    LoadEach(state, LongNumberFile(state.range(0), state.range(1)));
}

}  // namespace

BENCHMARK(BM_VRMLLoadLongNumbers)->Args({9, 64})->Args({10, 64})->Unit(benchmark::kMillisecond)->Apply(AddSpread);
BENCHMARK(BM_VRMLLoadOneLine)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Apply(AddSpread);
BENCHMARK(BM_VRMLLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Apply(AddSpread);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& entry : files) std::remove(entry.second.path.c_str());
    for (const auto& entry : lineFiles) std::remove(entry.second.path.c_str());
    for (const auto& entry : numberFiles) std::remove(entry.second.path.c_str());
    return 0;
}
