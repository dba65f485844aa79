#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Core_Core.h"
#include "Core_File.h"
#include "Core_Memory.h"

namespace {

// Allocates and frees a working set of small blocks, as object churn does.
template <void* (*Allocate)(size_t), void (*Free)(void*, size_t)>
void AllocateAndFree(benchmark::State& state) {
    if (state.thread_index() == 0)
        Core::Initialize();
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<void*> blocks(64);
    for (auto _ : state) {
        for (void*& block : blocks)
            block = Allocate(size);
        for (void* block : blocks)
            Free(block, size);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(blocks.size()));
    if (state.thread_index() == 0)
        Core::Shutdown();
}

void* Malloc(size_t size) { return std::malloc(size); }
void Release(void* block, size_t) { std::free(block); }

BENCHMARK_TEMPLATE(AllocateAndFree, &Core::PoolAllocate, &Core::PoolFree)->Arg(16)->Arg(64)->Arg(256)->Threads(1)->Threads(4);
BENCHMARK_TEMPLATE(AllocateAndFree, &Malloc, &Release)->Arg(16)->Arg(64)->Arg(256)->Threads(1)->Threads(4);

// Object-stream throughput on a memory buffer: mixed scalars and strings.
void StreamWrite(benchmark::State& state) {
    const std::string name = "Resources\\Animations\\ship";
    size_t bytes = 0;
    for (auto _ : state) {
        Core::MemoryFile file;
        for (int i = 0; i < 1000; ++i)
            file << int32_t(i) << float(i) * 0.5f << uint8_t(1) << name;
        bytes += file.GetSize();
        benchmark::DoNotOptimize(file.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(StreamWrite);

void StreamRead(benchmark::State& state) {
    const std::string name = "Resources\\Animations\\ship";
    Core::MemoryFile source;
    for (int i = 0; i < 1000; ++i)
        source << int32_t(i) << float(i) * 0.5f << uint8_t(1) << name;
    size_t bytes = 0;
    for (auto _ : state) {
        Core::MemoryFile file(source.GetData(), source.GetSize());
        int32_t integer;
        float single;
        uint8_t byte;
        std::string text;
        for (int i = 0; i < 1000; ++i)
            file >> integer >> single >> byte >> text;
        bytes += source.GetSize();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(StreamRead);

}  // namespace
