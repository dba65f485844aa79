/*
 * Exercises SoundData on small WAV and Ogg Vorbis files that the tests build in memory, write to a
 * temporary folder and open by path. The files go two ways: LoadAll takes a whole sound at once,
 * while Open, PrepareStreamBuffer and repeated ReadBlock calls stream it until a read succeeds
 * with zero bytes. The tests compare result codes, header values and sample bytes with figures
 * worked out from the generated input. The Vorbis entry points are shared by the whole process, so
 * the fixture sets them up around every test and the test that clears them puts them back.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "SoundFixtures.h"
#include "Sound_Data.h"

namespace {

using namespace SoundFixtures;
using Sound::SoundData;

class SoundDataTest : public testing::Test {
protected:
    // Loaded again on both sides of a test, because an ASSERT that fails while the entry points
    // are cleared leaves the test body at once, and later tests would then find no decoder.
    void SetUp() override { Sound::InitVorbisEntryPoints(); }
    void TearDown() override { Sound::InitVorbisEntryPoints(); }

    // Returns the full path, whose last three letters decide how SoundData reads the file. A name
    // used before is overwritten, which lets the loops below reuse one name. A failed write is
    // recorded without stopping the test, as a function that returns a value cannot use ASSERT.
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = folder.File(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    // Google Test makes a new fixture object for each test, so no test sees another's files.
    TemporaryFolder folder;
};

TEST_F(SoundDataTest, KindComesFromTheLastThreeLetters) {
    struct Case {
        const char* name;
        int result;
        int kind;
    };
    // No such files exist; the name alone is judged. Three letters are enough without a dot, and
    // case does not matter. Names shorter than three letters give kSoundCannotOpen, an unknown
    // ending gives kSoundUnsupported, and both report kWave as the kind.
    const Case cases[] = {
        {"music.OGG", Sound::kSoundOk, SoundData::kOgg}, {"music.ogg", Sound::kSoundOk, SoundData::kOgg},
        {"ogg", Sound::kSoundOk, SoundData::kOgg},       {"shot.Wav", Sound::kSoundOk, SoundData::kWave},
        {"wav", Sound::kSoundOk, SoundData::kWave},      {"og", Sound::kSoundCannotOpen, SoundData::kWave},
        {"", Sound::kSoundCannotOpen, SoundData::kWave}, {"music.mp3", Sound::kSoundUnsupported, SoundData::kWave},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SoundData data;
        EXPECT_EQ(data.DetectKind(test.name), test.result);
        EXPECT_EQ(data.GetKind(), test.kind);
    }
}

TEST_F(SoundDataTest, WaveHeadersChooseTheirFormatOrAreRefused) {
    // 100 stereo frames of 16 bits, 400 bytes. The same bytes sit under every header below, even
    // where they do not fit the format, because these cases check what Open makes of the header
    // and never play the samples.
    const Bytes samples = SineSamples16(2, 44100, 100);
    WaveFormat mono24 = PcmFormat(1, 44100, 24);
    WaveFormat noBlockAlign = PcmFormat(2, 44100, 16);
    noBlockAlign.blockAlign = 0;
    WaveFormat noChannels = PcmFormat(2, 44100, 16);
    noChannels.channels = 0;
    WaveFormat noByteRate = PcmFormat(2, 44100, 16);
    noByteRate.byteRate = 0;
    WaveFormat noSampleRate = PcmFormat(2, 44100, 16);
    noSampleRate.sampleRate = 0;
    WaveFormat otherTag = PcmFormat(2, 44100, 16);
    otherTag.tag = 3;
    Bytes lowercaseHeader = WaveBuilder().Format(PcmFormat(2, 44100, 16)).Data(samples).GetBytes();
    std::memcpy(lowercaseHeader.data(), "riff", 4);
    std::memcpy(lowercaseHeader.data() + 8, "wave", 4);
    // Copied from the lowercase header, which is itself accepted, so the first four letters are
    // the one reason for this refusal.
    Bytes badHeader = lowercaseHeader;
    std::memcpy(badHeader.data(), "RIFX", 4);

    struct Case {
        const char* label;
        Bytes bytes;
        int result;
        // Null where the file is refused, since that branch looks up no format name.
        const char* format;
    };
    // The cases come in pairs around a limit: a format chunk of 44 bytes passes and one of 45 does
    // not, and six channels need the extensible chunk. There the speaker mask must fit as well as
    // the channel count: 0x3 is the front pair and 0x30 the rear pair, while 0x5, front left with
    // centre, also has two bits but is refused. The three-byte LIST chunk is followed by a pad
    // byte, which a reader must skip to find the next chunk.
    const Case cases[] = {
        {"plain stereo 16", WaveBuilder().Format(PcmFormat(2, 44100, 16)).Data(samples).GetBytes(), 0,
         "AL_FORMAT_STEREO16"},
        {"plain mono 8", WaveBuilder().Format(PcmFormat(1, 22050, 8)).Data(samples).GetBytes(), 0,
         "AL_FORMAT_MONO8"},
        {"plain mono 24", WaveBuilder().Format(mono24).Data(samples).GetBytes(), 0, "AL_FORMAT_MONO16"},
        {"plain quad 16", WaveBuilder().Format(PcmFormat(4, 44100, 16)).Data(samples).GetBytes(), 0,
         "AL_FORMAT_QUAD16"},
        {"plain six channels", WaveBuilder().Format(PcmFormat(6, 44100, 16)).Data(samples).GetBytes(), -2, nullptr},
        {"45-byte format chunk", WaveBuilder().Format(PcmFormat(2, 44100, 16), 45).Data(samples).GetBytes(), -2,
         nullptr},
        {"44-byte format chunk", WaveBuilder().Format(PcmFormat(2, 44100, 16), 44).Data(samples).GetBytes(), 0,
         "AL_FORMAT_STEREO16"},
        {"extensible stereo", WaveBuilder().ExtensibleFormat(PcmFormat(2, 44100, 16), 0x3).Data(samples).GetBytes(),
         0, "AL_FORMAT_STEREO16"},
        {"extensible rear", WaveBuilder().ExtensibleFormat(PcmFormat(2, 44100, 16), 0x30).Data(samples).GetBytes(),
         0, "AL_FORMAT_REAR16"},
        {"extensible rear 8", WaveBuilder().ExtensibleFormat(PcmFormat(2, 44100, 8), 0x30).Data(samples).GetBytes(),
         -2, nullptr},
        {"extensible 5.1", WaveBuilder().ExtensibleFormat(PcmFormat(6, 44100, 16), 0x3F).Data(samples).GetBytes(),
         0, "AL_FORMAT_51CHN16"},
        {"extensible 7.1", WaveBuilder().ExtensibleFormat(PcmFormat(8, 44100, 16), 0x63F).Data(samples).GetBytes(),
         0, "AL_FORMAT_71CHN16"},
        {"extensible stereo wrong mask",
         WaveBuilder().ExtensibleFormat(PcmFormat(2, 44100, 16), 0x5).Data(samples).GetBytes(), -2, nullptr},
        {"odd chunk padded",
         WaveBuilder().Chunk("LIST", {1, 2, 3}).Format(PcmFormat(2, 44100, 16)).Data(samples).GetBytes(), 0,
         "AL_FORMAT_STEREO16"},
        {"data before format", WaveBuilder().Data(samples).Format(PcmFormat(1, 8000, 8)).GetBytes(), 0,
         "AL_FORMAT_MONO8"},
        {"later format wins",
         WaveBuilder().Format(PcmFormat(1, 8000, 8)).Format(PcmFormat(2, 44100, 16)).Data(samples).GetBytes(), 0,
         "AL_FORMAT_STEREO16"},
        {"lowercase header", lowercaseHeader, 0, "AL_FORMAT_STEREO16"},
        {"bad header", badHeader, -2, nullptr},
        {"header only", Bytes(lowercaseHeader.begin(), lowercaseHeader.begin() + 12), -2, nullptr},
        {"short header", Bytes(lowercaseHeader.begin(), lowercaseHeader.begin() + 11), -2, nullptr},
        {"no data chunk", WaveBuilder().Format(PcmFormat(2, 44100, 16)).GetBytes(), -2, nullptr},
        {"no format chunk", WaveBuilder().Data(samples).GetBytes(), -2, nullptr},
        {"other format tag", WaveBuilder().Format(otherTag).Data(samples).GetBytes(), -2, nullptr},
        {"block align 0", WaveBuilder().Format(noBlockAlign).Data(samples).GetBytes(), -2, nullptr},
        {"no channels", WaveBuilder().Format(noChannels).Data(samples).GetBytes(), -2, nullptr},
        {"byte rate 0", WaveBuilder().Format(noByteRate).Data(samples).GetBytes(), -2, nullptr},
        {"sample rate 0", WaveBuilder().Format(noSampleRate).Data(samples).GetBytes(), -2, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        const std::string path = Write("case.wav", test.bytes);
        SoundData data;
        // A wrong result ends the test here, since it would send the checks below into the wrong
        // branch.
        ASSERT_EQ(data.Open(path), test.result);
        if (test.result == Sound::kSoundOk) {
            // Looked up by name at run time, as the formats with more than two channels come from
            // an OpenAL extension.
            EXPECT_EQ(data.GetALFormat(), alGetEnumValue(test.format));
            EXPECT_EQ(data.GetName(), path);
            EXPECT_TRUE(data.IsOpen());
        } else {
            // A refused file must leave nothing behind: no open file, no name and no format.
            EXPECT_FALSE(data.IsOpen());
            EXPECT_TRUE(data.GetName().empty());
            EXPECT_EQ(data.GetALFormat(), 0);
        }
    }
}

TEST_F(SoundDataTest, WaveDurationCountsEveryChunkWhereverTheFormatComes) {
    const Bytes samples = SineSamples16(1, 8000, 4000);  // 8000 bytes at 16000 bytes a second
    for (const bool dataFirst : {false, true}) {
        SCOPED_TRACE(dataFirst ? "data first" : "format first");
        WaveBuilder builder;
        if (dataFirst)
            builder.Data(samples).Format(PcmFormat(1, 8000, 16));
        else
            builder.Format(PcmFormat(1, 8000, 16)).Data(samples);
        SoundData data;
        ASSERT_EQ(data.LoadAll(Write("tone.wav", builder.GetBytes())), Sound::kSoundOk);
        // 8000 bytes / 16000 bytes a second = 0.5 s. With the data first, the byte rate is still
        // unknown when the data chunk is met, so the duration has to wait until both chunks have
        // been read.
        EXPECT_DOUBLE_EQ(data.GetDuration(), 0.5);
        EXPECT_EQ(data.GetDataSize(), 8000u);
        ASSERT_NE(data.GetSampleData(), nullptr);
        EXPECT_EQ(std::memcmp(data.GetSampleData(), samples.data(), samples.size()), 0);
        // A whole load closes the file itself but keeps the samples in memory.
        EXPECT_FALSE(data.IsOpen());
    }
}

TEST_F(SoundDataTest, WholeLoadRefusesDataChunksLongerThanTheFile) {
    const Bytes samples = SineSamples16(2, 44100, 250);  // 1000 bytes
    struct Case {
        const char* label;
        uint32_t claimed;
    };
    // The largest claim would be a 4 GiB allocation if it were believed.
    const Case cases[] = {{"one byte short", 1001}, {"cut in half", 2000}, {"4 GiB", 0xFFFFFFF0u}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // The body has an even length, so the builder adds no pad byte and the file ends with
        // sample 1000. With a pad byte, a claim of 1001 would fit in the file and prove nothing.
        const Bytes bytes =
            WaveBuilder().Format(PcmFormat(2, 44100, 16)).Chunk("data", samples, test.claimed).GetBytes();
        const std::string path = Write("cut.wav", bytes);
        SoundData data;
        EXPECT_EQ(data.LoadAll(path), Sound::kSoundUnsupported);
        EXPECT_EQ(data.GetSampleData(), nullptr);
        EXPECT_FALSE(data.IsOpen());

        // Streamed, the same file plays what it holds and ends early.
        SoundData stream;
        ASSERT_EQ(stream.Open(path), Sound::kSoundOk);
        ASSERT_TRUE(stream.PrepareStreamBuffer(0.5f));
        // Half a second of this format would take 88,200 bytes, so the buffer has to be sized by
        // what the file holds, not by the time asked for or the size claimed.
        EXPECT_LE(stream.GetBytesPerStreamBuffer(), 1000u);
        uint32_t total = 0;
        uint32_t bytesRead = 0;
        do {
            ASSERT_EQ(stream.ReadBlock(bytesRead), Sound::kSoundOk);
            total += bytesRead;
        } while (bytesRead > 0);
        EXPECT_EQ(total, 1000u);
    }
}

TEST_F(SoundDataTest, WaveBlocksStopAtTheEndOfTheDataChunkAndRewind) {
    // A trailing chunk after the samples must not be read as samples.
    const Bytes samples = SineSamples16(2, 44100, 44100);  // 176,400 bytes
    const std::string path = Write(
        "tone.wav", WaveBuilder().Format(PcmFormat(2, 44100, 16)).Data(samples).Chunk("LIST", Bytes(64, 7)).GetBytes());
    SoundData data;
    ASSERT_EQ(data.Open(path), Sound::kSoundOk);
    ASSERT_TRUE(data.PrepareStreamBuffer(0.5f));
    EXPECT_EQ(data.GetBytesPerStreamBuffer(), 88200u);
    std::vector<uint32_t> blocks;
    uint32_t bytesRead = 0;
    do {
        ASSERT_EQ(data.ReadBlock(bytesRead), Sound::kSoundOk);
        blocks.push_back(bytesRead);
    } while (bytesRead > 0);
    // Two half-second blocks use up the 176,400 bytes, and the third read succeeds with 0, which
    // marks the end.
    EXPECT_EQ(blocks, (std::vector<uint32_t>{88200, 88200, 0}));

    ASSERT_EQ(data.Rewind(), Sound::kSoundOk);
    ASSERT_EQ(data.ReadBlock(bytesRead), Sound::kSoundOk);
    EXPECT_EQ(bytesRead, 88200u);
    // Matching the first half of the input shows that the rewind returns to the first sample, not
    // to the headers before it.
    EXPECT_EQ(std::memcmp(data.GetSampleData(), samples.data(), bytesRead), 0);
}

TEST_F(SoundDataTest, NothingOpenAnswersMinus13) {
    SoundData data;
    // Starts at 1 so that the 0 expected below must have been written by ReadBlock.
    uint32_t bytesRead = 1;
    EXPECT_EQ(data.ChooseFormat(), Sound::kSoundNothingOpen);
    EXPECT_EQ(data.ReadBlock(bytesRead), Sound::kSoundNothingOpen);
    EXPECT_EQ(bytesRead, 0u);
    EXPECT_EQ(data.Rewind(), Sound::kSoundNothingOpen);
    EXPECT_EQ(data.Seek(4), Sound::kSoundNothingOpen);
    // Closing with nothing open counts as success, unlike the calls above.
    EXPECT_EQ(data.Close(), Sound::kSoundOk);
    EXPECT_EQ(data.Open(folder.File("missing.wav")), Sound::kSoundCannotOpen);
    EXPECT_EQ(data.Open(folder.File("missing.ogg")), Sound::kSoundCannotOpen);
}

TEST_F(SoundDataTest, OggHeaderGivesTheDecodedFormat) {
    struct Case {
        int channels;
        long rate;
        const char* format;
    };
    const Case cases[] = {{1, 22050, "AL_FORMAT_MONO16"}, {2, 44100, "AL_FORMAT_STEREO16"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.channels);
        // Half a second: 11,025 frames or 22,050 bytes in mono, 22,050 frames or 88,200 bytes in
        // stereo, at two bytes a sample.
        const long frames = test.rate / 2;
        const std::string path = Write("tone.ogg", EncodeToneOgg(test.channels, test.rate, frames));
        SoundData data;
        ASSERT_EQ(data.Open(path), Sound::kSoundOk);
        EXPECT_EQ(data.GetKind(), SoundData::kOgg);
        EXPECT_EQ(data.GetChannels(), test.channels);
        EXPECT_EQ(data.GetSampleRate(), static_cast<uint32_t>(test.rate));
        EXPECT_EQ(data.GetBitsPerSample(), 16);
        EXPECT_EQ(data.GetBlockAlign(), 2 * test.channels);
        EXPECT_EQ(data.GetByteRate(), static_cast<uint32_t>(2 * test.channels * test.rate));
        EXPECT_EQ(data.GetDataSize(), static_cast<uint32_t>(frames * 2 * test.channels));
        EXPECT_NEAR(data.GetDuration(), 0.5, 1e-6);
        EXPECT_EQ(data.GetALFormat(), alGetEnumValue(test.format));

        // The whole load decodes exactly the announced samples.
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), Sound::kSoundOk);
        EXPECT_EQ(whole.GetDataSize(), static_cast<uint32_t>(frames * 2 * test.channels));
        EXPECT_FALSE(whole.IsOpen());
    }
}

TEST_F(SoundDataTest, OggStreamBlocksCoverTheSoundAndRewindToTheSameSamples) {
    const std::string path = Write("tone.ogg", EncodeToneOgg(2, 44100, 44100));
    SoundData data;
    ASSERT_EQ(data.Open(path), Sound::kSoundOk);
    ASSERT_TRUE(data.PrepareStreamBuffer(0.25f));
    // A quarter of a second is 11,025 frames of 4 bytes; that this equals the sample rate is
    // chance.
    EXPECT_EQ(data.GetBytesPerStreamBuffer(), 44100u);
    uint32_t total = 0;
    uint32_t bytesRead = 0;
    std::vector<uint8_t> first;
    do {
        ASSERT_EQ(data.ReadBlock(bytesRead), Sound::kSoundOk);
        // Keeps a copy of the first block, because the later reads go through the same object.
        if (first.empty())
            first.assign(data.GetSampleData(), data.GetSampleData() + bytesRead);
        total += bytesRead;
    } while (bytesRead > 0);
    EXPECT_EQ(total, data.GetDataSize());

    ASSERT_EQ(data.Rewind(), Sound::kSoundOk);
    ASSERT_EQ(data.ReadBlock(bytesRead), Sound::kSoundOk);
    // Must stop the test on a mismatch, or the comparison below could read past the end of the
    // copy.
    ASSERT_EQ(bytesRead, first.size());
    EXPECT_EQ(std::memcmp(data.GetSampleData(), first.data(), bytesRead), 0);
}

// Sign changes per second of one channel of decoded 16-bit frames: twice the
// frequency of a pure tone.
double ZeroCrossingRate(const uint8_t* samples, uint32_t frames, int channels, int channel, long rate) {
    int crossings = 0;
    int16_t previous = 0;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        int16_t value;
        // Samples are interleaved: with six channels, channel 2 of frame 1 is at byte (1 * 6 + 2)
        // * 2 = 16. Copying avoids reading a byte buffer through an int16_t pointer.
        std::memcpy(&value, samples + (static_cast<size_t>(frame) * channels + channel) * 2, 2);
        // Frame 0 has no predecessor to compare with. Zero counts as positive, so a run of plus,
        // zero, minus gives one crossing, not two.
        if (frame > 0 && ((previous < 0) != (value < 0)))
            ++crossings;
        previous = value;
    }
    // The frame count must not be zero. A 300 Hz tone crosses about 300 times in 22,050 frames,
    // and 300 * 44100 / 22050 = 600 a second, which the caller halves.
    return crossings * static_cast<double>(rate) / frames;
}

TEST_F(SoundDataTest, SixChannelOggComesOutInOpenALOrder) {
    // One tone per channel, in Vorbis's 5.1 order: front left, centre, front
    // right, rear left, rear right, LFE (which the encoder keeps below 120 Hz).
    const long rate = 44100;
    const std::string path =
        Write("surround.ogg", EncodeOgg(rate, rate / 2, {300.0, 600.0, 900.0, 1200.0, 1500.0, 60.0}, 0.6f));
    SoundData data;
    ASSERT_EQ(data.LoadAll(path), Sound::kSoundOk);
    ASSERT_EQ(data.GetALFormat(), alGetEnumValue("AL_FORMAT_51CHN16"));
    // Six channels of two bytes make 12 bytes a frame.
    const uint32_t frames = data.GetDataSize() / 12;
    ASSERT_GT(frames, 10000u);
    // OpenAL's order: front left, front right, centre, LFE, rear left, rear right.
    const double expected[6] = {300.0, 900.0, 600.0, 60.0, 1200.0, 1500.0};
    for (int channel = 0; channel < 6; ++channel) {
        SCOPED_TRACE(channel);
        const double frequency = ZeroCrossingRate(data.GetSampleData(), frames, 6, channel, rate) / 2.0;
        // The tones lie at least 240 Hz apart, so a tolerance of 20 Hz cannot hide two swapped
        // channels.
        EXPECT_NEAR(frequency, expected[channel], 20.0);
    }
}

TEST_F(SoundDataTest, OggIsRefusedWithoutDecoderOrWhenDamaged) {
    // The file is intact, so the refusals that follow can come only from the missing decoder.
    const std::string path = Write("tone.ogg", EncodeToneOgg(2, 44100, 4410));
    Sound::ClearVorbisEntryPoints();
    SoundData data;
    EXPECT_EQ(data.Open(path), Sound::kSoundNoVorbis);
    EXPECT_EQ(data.LoadAll(path), Sound::kSoundNoVorbis);
    EXPECT_FALSE(data.IsOpen());

    Sound::InitVorbisEntryPoints();
    ASSERT_EQ(data.Open(path), Sound::kSoundOk);
    // A rewind needs the decoder's entry points too.
    Sound::ClearVorbisEntryPoints();
    EXPECT_EQ(data.Rewind(), Sound::kSoundNoVorbis);
    // Closing still succeeds while the entry points are cleared.
    EXPECT_EQ(data.Close(), Sound::kSoundOk);
    // Needed before the damaged files, which would otherwise be refused for want of a decoder and
    // not for their content.
    Sound::InitVorbisEntryPoints();

    Bytes damaged = EncodeToneOgg(2, 44100, 4410);
    // Forty bytes end inside the first Ogg page, which needs 58: 28 of page header and 30 of
    // Vorbis identification.
    damaged.resize(40);
    EXPECT_EQ(data.Open(Write("damaged.ogg", damaged)), Sound::kSoundUnsupported);
    // The name makes this an Ogg file whatever it holds, so the WAV bytes reach the Vorbis path
    // and are refused there.
    EXPECT_EQ(data.Open(Write("wave.ogg", WaveBuilder().Format(PcmFormat(2, 44100, 16)).GetBytes())),
              Sound::kSoundUnsupported);
    EXPECT_FALSE(data.IsOpen());
}

}  // namespace
