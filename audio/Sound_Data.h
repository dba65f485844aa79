#pragma once
// One sound file opened or loaded for OpenAL: its sample format, its OpenAL
// buffers and, while it is open, the WAV file or the Ogg Vorbis decoder that
// it reads.
//
// The kind comes from the last three letters of the name, compared without
// case: "wav" is WAV, "ogg" Ogg Vorbis; the dot is not examined. The name is
// an engine path ("\Resources\Sounds\menu.ogg" under the game's directory),
// opened through PAL::ResolvePath and kept as given.
//
// WAV (all numbers little-endian):
//   "RIFF", u32 size (unused), "WAVE", then chunks until the file ends, each
//   a 4-byte identifier, u32 size, size bytes and one pad byte after an odd
//   size. Identifiers compare without case.
//   "fmt " of at most 44 bytes (a longer one is skipped and not counted):
//     u16 format tag (1 plain, 0xFFFE extensible; any other tag copies
//     nothing), u16 channels, u32 sample rate, u32 byte rate, u16 block
//     align, u16 bits per sample, and for the extensible tag u16 extension
//     size, u16 valid bits, u32 channel mask, 16-byte sub-format.
//     A later format chunk overwrites an earlier one.
//   "data": the samples; the last one found is used.
//   Both chunks must be present; channels, block align and byte rate must
//   not be 0 and the sample rate must lie in 1..kMaxSampleRate.
//
// Ogg Vorbis is read through vorbisfile over the stdio file (see
// Sound_Vorbis.h) and decoded to 16-bit signed little-endian samples.

#include <AL/al.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Sound_Vorbis.h"

namespace Sound {

// Result codes of the sound data operations.
constexpr int kSoundOk = 0;
constexpr int kSoundCannotOpen = -1;    // name under three letters, or no such file
constexpr int kSoundUnsupported = -2;   // another kind, damaged or unsupported file
constexpr int kSoundNothingOpen = -13;  // neither a file nor a decoder is open
constexpr int kSoundNoVorbis = -16;     // Ogg Vorbis decoding unavailable

// Sample rates above this are refused: no output runs faster, and the block
// arithmetic of a hostile header stays within 32 bits.
constexpr uint32_t kMaxSampleRate = 768000;

class SoundData {
public:
    enum Kind { kWave = 0, kOgg = 1 };
    enum FormatKind { kPlainFormat = 1, kExtensibleFormat = 2 };

    // Sound data and their arrays come from the tracked heap.
    static SoundData* Create();
    static void Destroy(SoundData* data);

    SoundData();
    ~SoundData();
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    int DetectKind(const std::string& name);
    // Closes whatever was open and opens the name, leaving the file or the
    // decoder at the first sample byte. On failure nothing stays open.
    int Open(const std::string& name);
    int ChooseFormat();
    // Reads the next block of at most one stream buffer into the sample data;
    // bytesRead is 0 at the end.
    int ReadBlock(uint32_t& bytesRead);
    int Rewind();
    int Seek(uint32_t offset);
    int Close();
    // Opens the name, reads the whole sound into the sample data and closes.
    int LoadAll(const std::string& name);

    // Sizes the sample data to one stream buffer of the given length and
    // returns false when nothing is open. The block never exceeds what the
    // file can deliver.
    bool PrepareStreamBuffer(float seconds);
    // Makes count OpenAL buffers; false on an OpenAL error (none are kept).
    bool CreateBuffers(uint32_t count);
    // Uploads bytes of the sample data, from offset, into buffer index.
    bool UploadToBuffer(uint32_t index, uint32_t offset, uint32_t bytes);
    // Uploads the first bytes of the sample data (the block just read) into
    // one of the sound's buffers.
    bool UploadBlock(ALuint buffer, uint32_t bytes);
    // Releases the sample data (a whole load, once the buffers hold it).
    void FreeSampleData();
    void SetSplit(float value) { split = value; }

    bool IsOpen() const { return file != nullptr || streamInfo != nullptr; }
    const std::string& GetName() const { return name; }
    double GetDuration() const { return duration; }
    int GetKind() const { return kind; }
    int GetFormatKind() const { return formatKind; }
    uint16_t GetFormatTag() const { return formatTag; }
    uint16_t GetChannels() const { return channels; }
    uint32_t GetSampleRate() const { return sampleRate; }
    uint32_t GetByteRate() const { return byteRate; }
    uint16_t GetBlockAlign() const { return blockAlign; }
    uint16_t GetBitsPerSample() const { return bitsPerSample; }
    uint32_t GetChannelMask() const { return channelMask; }
    uint32_t GetDataSize() const { return dataSize; }
    const uint8_t* GetSampleData() const { return sampleData; }
    ALenum GetALFormat() const { return alFormat; }
    uint32_t GetBufferCount() const { return bufferCount; }
    ALuint GetBuffer(uint32_t index) const { return index < bufferCount ? buffers[index] : 0; }
    uint32_t GetBytesPerStreamBuffer() const { return bytesPerStreamBuffer; }
    float GetSplit() const { return split; }

private:
    int OpenWave(const std::string& path);
    int OpenOgg(const std::string& path);
    int LoadWaveSamples();
    int LoadOggSamples();
    // Closes the file and the decoder and clears every format field.
    void ResetFormat();
    bool AllocateSampleData(uint32_t size);
    void CloseFile();
    void CloseDecoder();

    int kind = kWave;
    int formatKind = kPlainFormat;
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extensionSize = 0;
    uint16_t validBitsPerSample = 0;
    uint32_t channelMask = 0;
    uint8_t subFormat[16] = {};
    uint8_t* sampleData = nullptr;
    uint32_t sampleDataSize = 0;
    uint32_t dataSize = 0;
    // WAV: the part of the data chunk that the file really holds.
    uint32_t dataInFile = 0;
    double duration = 0.0;
    std::FILE* file = nullptr;
    int32_t dataStart = 0;
    OggVorbis_File decoder{};
    vorbis_info* streamInfo = nullptr;
    std::string name;
    ALenum alFormat = 0;
    ALuint* buffers = nullptr;
    uint32_t bufferCount = 0;
    uint32_t bytesPerStreamBuffer = 0;
    float split = 0.0f;
};

}  // namespace Sound
