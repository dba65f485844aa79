// Ogg Vorbis decoding through the engine's streaming path against a bare
// vorbisfile loop over the same file with blocks of the same size. Both
// report their multiple of real time ("realtime").
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "SoundFixtures.h"
#include "Sound_Engine.h"

namespace {

constexpr double kSeconds = 30.0;
constexpr long kSampleRate = 44100;

// One generated 30 s stereo Ogg, shared by both benchmarks.
const std::string& MusicFile() {
    static SoundFixtures::TemporaryFolder folder;
    static const std::string path = [] {
        const std::string file = folder.File("music.ogg");
        SoundFixtures::WriteToneOgg(file, 2, kSampleRate, kSeconds);
        return file;
    }();
    return path;
}

void ReportRealTime(benchmark::State& state) {
    state.counters["realtime"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// LoadStream, then every block read and uploaded into the stream's buffers
// in turn, as the worker does, to the end of the file.
void OggStreamDecode(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::string& path = MusicFile();
    Sound::SoundEngine engine;
    if (!engine.Init(-1, 3600 * 1000)) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    for (auto _ : state) {
        Sound::SoundData* stream = engine.LoadStream(path, 0.5f, 2);
        if (!stream) {
            state.SkipWithError("stream not opened");
            break;
        }
        uint32_t bytes = 0;
        for (uint32_t block = 0;; ++block) {
            stream->ReadBlock(bytes);
            if (bytes == 0)
                break;
            stream->UploadBlock(stream->GetBuffer(block % stream->GetBufferCount()), bytes);
        }
        engine.ReleaseAllSounds();
    }
    ReportRealTime(state);
}
BENCHMARK(OggStreamDecode)->Unit(benchmark::kMillisecond);

// The anchor: ov_read into a buffer of one stream block until the end.
void OggVorbisfileDecode(benchmark::State& state) {
    const std::string& path = MusicFile();
    std::vector<char> block(static_cast<size_t>(kSampleRate) * 2 * 2 / 2);  // 0.5 s
    for (auto _ : state) {
        OggVorbis_File decoder;
        if (ov_fopen(path.c_str(), &decoder) != 0) {
            state.SkipWithError("file not opened");
            break;
        }
        for (;;) {
            long filled = 0;
            while (filled < static_cast<long>(block.size())) {
                int currentStream = 0;
                const long decoded = ov_read(&decoder, block.data() + filled,
                                             static_cast<int>(block.size() - filled), 0, 2, 1, &currentStream);
                if (decoded <= 0)
                    break;
                filled += decoded;
            }
            benchmark::DoNotOptimize(block.data());
            if (filled < static_cast<long>(block.size()))
                break;
        }
        ov_clear(&decoder);
    }
    ReportRealTime(state);
}
BENCHMARK(OggVorbisfileDecode)->Unit(benchmark::kMillisecond);

}  // namespace
