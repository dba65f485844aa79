#include <benchmark/benchmark.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "Core_Core.h"
#include "Core_File.h"
#include "Core_Memory.h"

namespace {

// Allocates and frees a working set of small blocks, as object churn does.
// The core is initialised once, before any case runs, so that every thread
// of every case allocates under the same conditions.
template <void* (*Allocate)(size_t), void (*Free)(void*, size_t)>
void AllocateAndFree(benchmark::State& state) {
    static const bool initialized = (Core::Initialize(), true);
    benchmark::DoNotOptimize(initialized);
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
}

void* Malloc(size_t size) { return std::malloc(size); }
void Release(void* block, size_t) { std::free(block); }

// The pool beside malloc for each size and thread count in turn, so that
// neither always runs first. A thread is started and joined before any case:
// glibc's allocator takes a cheaper path while a process has never had a
// second thread, which would favour whichever case ran first.
const bool g_allocationCasesRegistered = [] {
    std::thread([] {}).join();
    for (const int threads : {1, 4}) {
        for (const int size : {16, 64, 256}) {
            benchmark::RegisterBenchmark("PoolAllocateAndFree", &AllocateAndFree<&Core::PoolAllocate, &Core::PoolFree>)
                ->Arg(size)
                ->Threads(threads);
            benchmark::RegisterBenchmark("MallocAndFree", &AllocateAndFree<&Malloc, &Release>)
                ->Arg(size)
                ->Threads(threads);
        }
    }
    return true;
}();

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
