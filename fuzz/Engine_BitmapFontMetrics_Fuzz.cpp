// The ".fbf" metrics file of bitmap fonts: any bytes either read whole or
// leave every metric zero.
#include "Core_File.h"
#include "Engine_BitmapFont.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    // Writes sample font metrics as seeds and checks what a failed read leaves behind.
    // SampleMetrics fills each glyph with small varying values, and WriteSeeds stores them twice,
    // with a different leading argument to Write. The entry point reads the input into fresh
    // metrics and, when Read reports failure, aborts unless IsAllZero finds them blank.
    Engine::FontMetrics SampleMetrics()
    {
        Engine::FontMetrics metrics;
        metrics.topOffset = 2;
        metrics.cellSize = 32;
        metrics.glyphTopOffset = 3;
        metrics.lineHeight = 36;
        for (int32_t i = 0; i < Engine::FontMetrics::kGlyphCount; ++i)
        {
            Engine::Glyph& glyph = metrics.glyphs[i];
            glyph.code = int16_t(Engine::FontMetrics::kFirstCode + i);
            // The remainders make neighbouring glyphs differ: glyph 7 gets width 14 + 2 = 16,
            // advance 18 + 1 = 19 and yOffset 3.
            glyph.width = 14 + i % 5;
            glyph.advance = 18 + i % 3;
            glyph.height = 24;
            glyph.xOffset = 1.25f;
            glyph.spacing = 1;
            glyph.yOffset = i % 4;
        }
        return metrics;
    }

    void WriteSeeds(const std::string& corpus)
    {
        for (const int32_t leading : {0, 3})
        {
            Core::MemoryFile file;
            SampleMetrics().Write(file, leading);
            FuzzSupport::WriteSeed(corpus, "metrics_" + std::to_string(leading),
                                   std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize()));
        }
    }

    bool IsAllZero(const Engine::FontMetrics& metrics)
    {
        if (metrics.h0 || metrics.topOffset || metrics.h2 || metrics.cellSize || metrics.h4 ||
            metrics.glyphTopOffset || metrics.lineHeight || metrics.h7)
            return false;
        for (const Engine::Glyph& glyph : metrics.glyphs)
        {
            // A NaN xOffset compares unequal to 0.0f and so counts as left-over data, while
            // negative zero passes as zero.
            if (glyph.code || glyph.width || glyph.advance || glyph.height || glyph.g3 || glyph.g4 ||
                glyph.xOffset != 0.0f || glyph.spacing || glyph.yOffset)
                return false;
        }
        return true;
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Core::MemoryFile file(data, size);
    Engine::FontMetrics metrics;
    // IsAllZero runs only after a failed read, since a successful one may leave other values.
    if (!metrics.Read(file) && !IsAllZero(metrics))
        std::abort();
    return 0;
}
