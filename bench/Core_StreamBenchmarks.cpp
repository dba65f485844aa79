// Object streams on a memory buffer beside memcpy of the same bytes: graphs
// of registered objects (each with scalars, a name and two references, one
// of them back to an earlier object) written and read whole, and a flat
// record of scalars and a string. The counters give the cost per object and
// the share of memcpy's rate.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Core_ClassRegistry.h"
#include "Core_File.h"

namespace {

class BenchNode : public Core::Object {
    CORE_DECLARE_CLASS(BenchNode)
public:
    void Save(Core::File& file) const override { file << value << x << y << flags << name << next << earlier; }
    void Load(Core::File& file) override { file >> value >> x >> y >> flags >> name >> next >> earlier; }

    int32_t value = 0;
    float x = 0.0f;
    float y = 0.0f;
    uint8_t flags = 0;
    std::string name;
    // The next node in a chain of 64 (written nested), and a node met
    // before (written as a back reference).
    Core::SmartPointer<BenchNode> next;
    Core::SmartPointer<BenchNode> earlier;
};
CORE_DEFINE_CLASS(BenchNode, "Bench::Node", "Core_StreamBenchmarks")

// Roots of chains of 64 nodes; every node also refers back to a node of an
// earlier chain.
std::vector<Core::SmartPointer<BenchNode>> MakeGraph(int64_t count) {
    std::vector<Core::SmartPointer<BenchNode>> nodes;
    for (int64_t i = 0; i < count; ++i) {
        Core::SmartPointer<BenchNode> node = new ("Core_StreamBenchmarks", __LINE__) BenchNode();
        node->value = int32_t(i);
        node->x = float(i) * 0.5f;
        node->y = float(i) * 0.25f;
        node->flags = uint8_t(i);
        node->name = "node";
        nodes.push_back(node);
    }
    std::vector<Core::SmartPointer<BenchNode>> roots;
    for (int64_t i = 0; i < count; ++i) {
        if (i % 64 != 63 && i + 1 < count)
            nodes[size_t(i)]->next = nodes[size_t(i + 1)];
        if (i % 64 == 0)
            roots.push_back(nodes[size_t(i)]);
        if (i >= 64)
            nodes[size_t(i)]->earlier = nodes[size_t((i * 7) % (i - i % 64))];
    }
    return roots;
}

void CountPerObject(benchmark::State& state, int64_t objects, size_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["per_object"] =
        benchmark::Counter(double(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ObjectGraphWrite(benchmark::State& state) {
    const std::vector<Core::SmartPointer<BenchNode>> roots = MakeGraph(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        Core::MemoryFile file;
        file << roots;
        bytes = file.GetSize();
        benchmark::DoNotOptimize(file.GetData());
    }
    CountPerObject(state, state.range(0), bytes);
}

void ObjectGraphRead(benchmark::State& state) {
    Core::MemoryFile source;
    source << MakeGraph(state.range(0));
    for (auto _ : state) {
        Core::MemoryFile file(source.GetData(), source.GetSize());
        std::vector<Core::SmartPointer<BenchNode>> roots;
        file >> roots;
        benchmark::DoNotOptimize(roots.data());
    }
    CountPerObject(state, state.range(0), source.GetSize());
}

// The same bytes copied twice, as a write and a read of them would move them.
void ObjectGraphMemcpy(benchmark::State& state) {
    Core::MemoryFile source;
    source << MakeGraph(state.range(0));
    std::vector<uint8_t> buffer(source.GetSize());
    std::vector<uint8_t> back(source.GetSize());
    for (auto _ : state) {
        std::memcpy(buffer.data(), source.GetData(), source.GetSize());
        benchmark::ClobberMemory();
        std::memcpy(back.data(), buffer.data(), buffer.size());
        benchmark::ClobberMemory();
    }
    CountPerObject(state, state.range(0), source.GetSize());
}

BENCHMARK(ObjectGraphWrite)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ObjectGraphRead)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ObjectGraphMemcpy)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A flat record, 1000 times: mixed scalars and a string, written then read
// back, beside memcpy of the same bytes out and in.
constexpr int kRecords = 1000;
const std::string kRecordName = "Resources\\Animations\\ship";

void FlatRecordWriteRead(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        Core::MemoryFile file;
        for (int i = 0; i < kRecords; ++i)
            file << int32_t(i) << float(i) * 0.5f << uint8_t(1) << double(i) << kRecordName;
        Core::MemoryFile reader(file.GetData(), file.GetSize());
        int32_t integer = 0;
        float single = 0.0f;
        uint8_t byte = 0;
        double wide = 0.0;
        std::string text;
        for (int i = 0; i < kRecords; ++i)
            reader >> integer >> single >> byte >> wide >> text;
        bytes = file.GetSize();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(FlatRecordWriteRead);

void FlatRecordMemcpy(benchmark::State& state) {
    Core::MemoryFile source;
    for (int i = 0; i < kRecords; ++i)
        source << int32_t(i) << float(i) * 0.5f << uint8_t(1) << double(i) << kRecordName;
    std::vector<uint8_t> buffer(source.GetSize());
    std::vector<uint8_t> back(source.GetSize());
    for (auto _ : state) {
        std::memcpy(buffer.data(), source.GetData(), source.GetSize());
        benchmark::ClobberMemory();
        std::memcpy(back.data(), buffer.data(), buffer.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.GetSize()));
}
BENCHMARK(FlatRecordMemcpy);

}  // namespace
