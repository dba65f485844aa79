// The sound scenario's reader of OpenAL's wave writer file: any bytes as the
// file while it is written, its heading read and every whole frame read back
// as mono samples and measured.
#include "FuzzSupport.h"
#include "ScenarioSound.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
    // A file in the writer's form: an extensible format chunk, a data chunk
    // whose size is still the placeholder, and a few stereo float frames.
    void WriteSeeds(const std::string& corpus)
    {
        std::vector<std::uint8_t> bytes;
        const auto text = [&bytes](const char* chars) { bytes.insert(bytes.end(), chars, chars + 4); };
        const auto u16 = [&bytes](std::uint32_t value) {
            bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
        };
        const auto u32 = [&u16](std::uint32_t value) {
            u16(value & 0xFFFF);
            u16(value >> 16);
        };
        text("RIFF");
        u32(0xFFFFFFFF);
        text("WAVE");
        text("fmt ");
        u32(40);
        u16(0xFFFE);
        u16(2);
        u32(44100);
        u32(44100 * 8);
        u16(8);
        u16(32);
        u16(22);
        u16(32);
        u32(3);
        bytes.insert(bytes.end(), 16, 3);
        text("data");
        u32(0xFFFFFFFF);
        for (const float sample : {0.5f, -0.5f, 0.25f, 0.75f})
        {
            std::uint8_t raw[sizeof(float)];
            std::memcpy(raw, &sample, sizeof raw);
            bytes.insert(bytes.end(), raw, raw + sizeof raw);
        }
        FuzzSupport::WriteSeed(corpus, "writer", bytes);
    }

    const std::string& CapturePath()
    {
        static const std::string path = "/tmp/wave-capture-fuzz-" + std::to_string(getpid()) + ".wav";
        return path;
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(CapturePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Scenario::WaveCapture capture(CapturePath());
    if (capture.Open())
    {
        const std::size_t frames = capture.Frames();
        std::vector<float> mono;
        if (!capture.ReadMono(0, frames, mono) || mono.size() != frames || capture.ReadMono(0, frames + 1, mono))
            __builtin_trap();
        Scenario::Rms(mono);
        Scenario::DominantPitch(mono, capture.SampleRate(), 80.0, 120.0);
    }
    std::remove(CapturePath().c_str());
    return 0;
}
