/*
 * Opens WAV and Ogg Vorbis files, finds the OpenAL format that fits their samples and brings those
 * samples into OpenAL buffers. Open clears the earlier format, picks the reader by the name's
 * ending and leaves the file or decoder at the first sample. From there a sound goes one of two
 * ways: LoadAll reads it whole and UploadToBuffer copies parts of it, or PrepareStreamBuffer sizes
 * one block that ReadBlock fills and UploadBlock passes on. Both ways share one sample data array,
 * so a new allocation drops what it held.
 */
#include "Sound_Data.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "Core_Memory.h"
#include "PAL_Platform.h"
#include "Sound_OpenAL.h"

namespace Sound {
namespace {

constexpr const char* kSourceName = "Sound_Engine";
constexpr uint16_t kPlainTag = 1;
constexpr uint16_t kExtensibleTag = 0xFFFE;
// The furthest field taken from a format record ends at byte 40 (the 16-byte sub-format at 24), so
// an array of this size covers every read, even for a shorter chunk.
constexpr size_t kFormatRecordSize = 44;

// Reads count bytes from both sides without looking for a terminator, so both must be at least
// that long. The casts matter because tolower is undefined for negative char values.
bool SameLetters(const char* bytes, const char* text, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (std::tolower(static_cast<unsigned char>(bytes[i])) != std::tolower(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Built from single bytes, so the result does not depend on the host's byte order: 0x44 0xAC gives
// 0xAC44, which is 44100.
uint16_t ReadU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

uint32_t ReadU32(const uint8_t* bytes) {
    // Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as a plain
    // int would overflow.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A seek past the end of a file normally succeeds, so a chunk that is cut short shows up only when
// the next chunk header cannot be read.
bool SkipBytes(std::FILE* file, uint32_t count) {
    return count == 0 || std::fseek(file, static_cast<long>(count), SEEK_CUR) == 0;
}

// 14553 with a multiple of 2 gives 14552. A multiple of 0 returns the value unchanged instead of
// dividing by zero.
uint32_t RoundDown(uint32_t value, uint32_t multiple) { return multiple ? value - value % multiple : value; }

// The OpenAL format name for a sample layout; null for one OpenAL lacks.
const char* FormatName(int kind, int formatKind, uint16_t channels, uint16_t bits, uint32_t mask) {
    // Decoded Vorbis samples are 16-bit, so the channel count alone decides here.
    if (kind == SoundData::kOgg) {
        switch (channels) {
            case 1:
                return "AL_FORMAT_MONO16";
            case 2:
                return "AL_FORMAT_STEREO16";
            case 4:
                return "AL_FORMAT_QUAD16";
            case 6:
                return "AL_FORMAT_51CHN16";
            default:
                return nullptr;
        }
    }
    if (kind != SoundData::kWave)
        return nullptr;
    const bool eightBits = bits == 8;
    if (formatKind == SoundData::kPlainFormat) {
        if (channels == 1)
            return eightBits ? "AL_FORMAT_MONO8" : "AL_FORMAT_MONO16";
        if (channels == 2)
            return eightBits ? "AL_FORMAT_STEREO8" : "AL_FORMAT_STEREO16";
        if (channels == 4 && bits == 16)
            return "AL_FORMAT_QUAD16";
        return nullptr;
    }
    if (formatKind != SoundData::kExtensibleFormat)
        return nullptr;
    // The extensible format must match in both channel count and mask: two channels with 0x3 are
    // stereo, with 0x30 at 16 bits the rear pair, and with another mask they end in null.
    if (channels == 1 && mask == 0x4)
        return eightBits ? "AL_FORMAT_MONO8" : "AL_FORMAT_MONO16";
    if (channels == 2 && mask == 0x3)
        return eightBits ? "AL_FORMAT_STEREO8" : "AL_FORMAT_STEREO16";
    // The layouts below are offered with 16-bit samples only.
    if (bits != 16)
        return nullptr;
    if (channels == 2 && mask == 0x30)
        return "AL_FORMAT_REAR16";
    if (channels == 4 && mask == 0x33)
        return "AL_FORMAT_QUAD16";
    if (channels == 6 && mask == 0x3F)
        return "AL_FORMAT_51CHN16";
    if (channels == 7 && mask == 0x13F)
        return "AL_FORMAT_61CHN16";
    if (channels == 8 && mask == 0x63F)
        return "AL_FORMAT_71CHN16";
    return nullptr;
}

}  // namespace

// Built in place on the tracked heap, so the object must go back through Destroy; a plain delete
// would hand the block to the wrong allocator.
SoundData* SoundData::Create() {
    void* block = Core::TrackedHeapAllocate(sizeof(SoundData), kSourceName, __LINE__);
    return new (block) SoundData;
}

void SoundData::Destroy(SoundData* data) {
    if (!data)
        return;
    // Placement new has no matching delete, so the destructor is run by hand before the block is
    // returned.
    data->~SoundData();
    Core::TrackedHeapFree(data, kSourceName, __LINE__);
}

SoundData::SoundData() = default;

// The buffers can only be deleted while an OpenAL context is current, so a sound that has buffers
// must be destroyed before the engine closes its device.
SoundData::~SoundData() {
    if (buffers) {
        ClearALError();
        alDeleteBuffers(static_cast<ALsizei>(bufferCount), buffers);
        ClearALError();
        Core::TrackedHeapFreeArray(buffers, kSourceName, __LINE__);
    }
    CloseDecoder();
    CloseFile();
    FreeSampleData();
}

// Sets kind only when the ending is recognised; after a failure it keeps its earlier value. A
// two-letter name is refused first, since the pointer to the last three letters would start before
// the string.
int SoundData::DetectKind(const std::string& path) {
    if (path.size() < 3)
        return kSoundCannotOpen;
    const char* ending = path.c_str() + path.size() - 3;
    if (SameLetters(ending, "wav", 3)) {
        kind = kWave;
        return kSoundOk;
    }
    if (SameLetters(ending, "ogg", 3)) {
        kind = kOgg;
        return kSoundOk;
    }
    return kSoundUnsupported;
}

int SoundData::Open(const std::string& path) {
    // Runs before the new name is examined, so the old file is closed even when the new name is
    // refused. The sample data and the OpenAL buffers are left alone.
    ResetFormat();
    name.clear();
    const int detected = DetectKind(path);
    if (detected != kSoundOk)
        return detected;
    const int result = kind == kWave ? OpenWave(path) : OpenOgg(path);
    // The name is kept only for a sound that opened; after a failure it stays empty.
    if (result == kSoundOk)
        name = path;
    return result;
}

// Walks the chunks once to collect the format and the place of the samples, then checks them
// together. Once the file is open, each failure goes through ResetFormat, which also closes it.
int SoundData::OpenWave(const std::string& path) {
    file = std::fopen(PAL::ResolvePath(path).c_str(), "rb");
    if (!file)
        return kSoundCannotOpen;

    char header[12];
    if (std::fread(header, 1, sizeof(header), file) != sizeof(header) || !SameLetters(header, "RIFF", 4) ||
        !SameLetters(header + 8, "WAVE", 4)) {
        ResetFormat();
        return kSoundUnsupported;
    }

    bool formatFound = false;
    bool dataFound = false;
    uint8_t chunkHeader[8];
    // Running out of whole chunk headers is the normal end of the walk, not an error.
    while (std::fread(chunkHeader, 1, sizeof(chunkHeader), file) == sizeof(chunkHeader)) {
        const char* identifier = reinterpret_cast<const char*>(chunkHeader);
        const uint32_t size = ReadU32(chunkHeader + 4);
        if (SameLetters(identifier, "fmt ", 4) && size <= kFormatRecordSize) {
            // Cleared for every chunk, so a short chunk leaves no stale bytes.
            uint8_t record[kFormatRecordSize] = {};
            // The size was limited to the record's length above, so this read cannot run past the
            // array.
            if (std::fread(record, 1, size, file) != size) {
                ResetFormat();
                return kSoundUnsupported;
            }
            const uint16_t tag = ReadU16(record);
            // Another tag leaves the fields as they were. The chunk still counts as found, so the
            // zero checks after the loop decide whether the file is usable.
            if (tag == kPlainTag || tag == kExtensibleTag) {
                formatKind = tag == kPlainTag ? kPlainFormat : kExtensibleFormat;
                formatTag = tag;
                channels = ReadU16(record + 2);
                sampleRate = ReadU32(record + 4);
                byteRate = ReadU32(record + 8);
                blockAlign = ReadU16(record + 12);
                bitsPerSample = ReadU16(record + 14);
            }
            if (tag == kExtensibleTag) {
                extensionSize = ReadU16(record + 16);
                validBitsPerSample = ReadU16(record + 18);
                channelMask = ReadU32(record + 20);
                std::memcpy(subFormat, record + 24, sizeof(subFormat));
            }
            formatFound = true;
        } else if (SameLetters(identifier, "data", 4)) {
            // The position just behind the chunk header is the first sample byte. It is stored in
            // 32 signed bits, hence the upper limit.
            const long position = std::ftell(file);
            if (position < 0 || position > INT32_MAX) {
                ResetFormat();
                return kSoundUnsupported;
            }
            dataSize = size;
            dataStart = static_cast<int32_t>(position);
            dataFound = true;
            // The chunk is already recorded here, so a failed skip ends the walk without losing
            // it.
            if (!SkipBytes(file, size))
                break;
        } else if (!SkipBytes(file, size)) {
            break;
        }
        // Chunks start at even offsets: one of 5 bytes takes up 6, and without this step the next
        // header would be read one byte early.
        if (size % 2 == 1 && !SkipBytes(file, 1))
            break;
    }

    // Zero fields would divide by zero in the duration and the block sizes.
    const bool usable = formatFound && dataFound && channels != 0 && blockAlign != 0 && byteRate != 0 &&
                        sampleRate != 0 && sampleRate <= kMaxSampleRate;
    if (!usable) {
        ResetFormat();
        return kSoundUnsupported;
    }
    // Known only once every chunk is read: the data may come before the format.
    duration = static_cast<double>(dataSize) / static_cast<double>(byteRate);

    // Stays -1 when the end cannot be found, which makes the available size 0. With samples from
    // byte 44, a claimed size of 1000 and a file ending at 544, dataInFile becomes 500 while
    // dataSize stays 1000.
    long fileEnd = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        fileEnd = std::ftell(file);
    const long available = std::max(0L, fileEnd - static_cast<long>(dataStart));
    dataInFile = static_cast<uint32_t>(std::min<long>(available, dataSize));
    // The walk and the size check moved the file position; the readers expect it at the first
    // sample.
    if (std::fseek(file, dataStart, SEEK_SET) != 0) {
        ResetFormat();
        return kSoundUnsupported;
    }

    const int chosen = ChooseFormat();
    if (chosen != kSoundOk)
        ResetFormat();
    return chosen;
}

int SoundData::OpenOgg(const std::string& path) {
    const VorbisEntryPoints& vorbis = GetVorbisEntryPoints();
    // Tested before the file is opened, so there is nothing to close on this return.
    if (!vorbis.available)
        return kSoundNoVorbis;
    file = std::fopen(PAL::ResolvePath(path).c_str(), "rb");
    if (!file)
        return kSoundCannotOpen;
    if (vorbis.openCallbacks(file, &decoder, nullptr, 0, vorbis.fileCallbacks) != 0) {
        // A refused stream leaves the file to its opener.
        CloseFile();
        return kSoundUnsupported;
    }
    // From here the decoder owns the file and closes it through its callback.
    file = nullptr;
    vorbis_info* info = vorbis.info(&decoder, -1);
    // These limits keep the narrower fields from overflowing: at most 255 channels give a block
    // align of 510, and 510 times 768000 is 391680000, which fits 32 bits.
    if (!info || info->channels <= 0 || info->channels > 255 || info->rate <= 0 ||
        static_cast<unsigned long>(info->rate) > kMaxSampleRate) {
        // streamInfo is not set yet, so CloseDecoder would not clear this decoder; it has to be
        // done here, and that also closes the file.
        vorbis.clear(&decoder);
        ResetFormat();
        return kSoundUnsupported;
    }
    // From now on this pointer marks the decoder as open, for IsOpen as well as for CloseDecoder.
    streamInfo = info;
    formatKind = kPlainFormat;
    channels = static_cast<uint16_t>(info->channels);
    sampleRate = static_cast<uint32_t>(info->rate);
    bitsPerSample = 16;
    // Two channels at 44100 give a block align of 4 and a byte rate of 176400.
    blockAlign = static_cast<uint16_t>(2 * channels);
    byteRate = blockAlign * sampleRate;
    duration = vorbis.timeTotal ? vorbis.timeTotal(&decoder, -1) : 0.0;
    // The claimed length saturates: it only chooses between loading and streaming.
    const ogg_int64_t frames = std::max<ogg_int64_t>(0, vorbis.pcmTotal(&decoder, -1));
    // Dividing the limit instead of multiplying the frames avoids an overflow: with a block align
    // of 4, more than 1073741823 frames are stored as UINT32_MAX.
    const ogg_int64_t bytes = frames > static_cast<ogg_int64_t>(UINT32_MAX) / blockAlign
                                  ? static_cast<ogg_int64_t>(UINT32_MAX)
                                  : frames * blockAlign;
    dataSize = static_cast<uint32_t>(bytes);
    dataStart = 0;
    Seek(0);

    const int chosen = ChooseFormat();
    if (chosen != kSoundOk)
        ResetFormat();
    return chosen;
}

// Looks the format up by name, because the layouts beyond mono and stereo belong to an OpenAL
// extension and have no fixed constant in the core header. Needs an open sound with its format
// fields already filled.
int SoundData::ChooseFormat() {
    if (!IsOpen())
        return kSoundNothingOpen;
    const char* formatName = FormatName(kind, formatKind, channels, bitsPerSample, channelMask);
    if (!formatName)
        return kSoundUnsupported;
    // A name this OpenAL does not know gives 0; the upload then fails.
    alFormat = alGetEnumValue(formatName);
    return kSoundOk;
}

// PrepareStreamBuffer must have run first, as it provides both the memory and the block size. The
// end of the sound is reported as kSoundOk with 0 bytes, not as an error.
int SoundData::ReadBlock(uint32_t& bytesRead) {
    bytesRead = 0;
    if (!IsOpen())
        return kSoundNothingOpen;
    if (kind == kOgg) {
        bytesRead = static_cast<uint32_t>(
            ReadOggBlock(&decoder, reinterpret_cast<char*>(sampleData), bytesPerStreamBuffer, channels));
        return kSoundOk;
    }
    if (kind != kWave)
        return kSoundUnsupported;
    // The file's own position is the only record of progress, so Seek has nothing else to update.
    // Reading stops at the end of the data chunk, so that later chunks are not played as samples:
    // with 100 bytes left and a block of 400, 100 are read.
    const long position = std::ftell(file);
    const long dataEnd = static_cast<long>(dataStart) + static_cast<long>(dataSize);
    const long left = position < 0 ? 0 : std::max(0L, dataEnd - position);
    const uint32_t wanted = static_cast<uint32_t>(std::min<long>(left, bytesPerStreamBuffer));
    if (wanted > 0 && sampleData)
        bytesRead = static_cast<uint32_t>(std::fread(sampleData, 1, wanted, file));
    return kSoundOk;
}

int SoundData::Rewind() { return Seek(0); }

// For WAV the offset counts bytes from the first sample. For Ogg Vorbis it goes to the raw seek,
// which counts bytes of the compressed stream, so only 0 means the same place for both kinds.
int SoundData::Seek(uint32_t offset) {
    if (!IsOpen())
        return kSoundNothingOpen;
    if (kind == kWave) {
        // fseek drops the end-of-file mark by itself but not an error mark left by an earlier
        // read.
        std::clearerr(file);
        return std::fseek(file, static_cast<long>(dataStart) + static_cast<long>(offset), SEEK_SET) == 0
                   ? kSoundOk
                   : kSoundUnsupported;
    }
    if (kind == kOgg) {
        const VorbisEntryPoints& vorbis = GetVorbisEntryPoints();
        if (!vorbis.available)
            return kSoundNoVorbis;
        return vorbis.rawSeek(&decoder, offset) == 0 ? kSoundOk : kSoundUnsupported;
    }
    return kSoundNoVorbis;
}

// Unlike ResetFormat this keeps the format fields, the duration and the sample data, so a loaded
// sound can still be uploaded afterwards.
int SoundData::Close() {
    CloseFile();
    CloseDecoder();
    return kSoundOk;
}

int SoundData::LoadAll(const std::string& path) {
    const int opened = Open(path);
    if (opened != kSoundOk)
        return opened;
    // Both loaders rely on Open having left the sound at its first sample, and leave dataSize
    // equal to the bytes they loaded.
    const int loaded = kind == kWave ? LoadWaveSamples() : LoadOggSamples();
    Close();
    return loaded;
}

int SoundData::LoadWaveSamples() {
    // A data chunk longer than the file is damaged: refused before any
    // allocation, so a lying header cannot claim gigabytes.
    if (dataInFile < dataSize || !AllocateSampleData(dataSize)) {
        ResetFormat();
        return kSoundUnsupported;
    }
    // With an empty data chunk there is no array to read into; the read is skipped and the sound
    // counts as loaded.
    if (dataSize > 0 && std::fread(sampleData, 1, dataSize, file) != dataSize) {
        FreeSampleData();
        ResetFormat();
        return kSoundUnsupported;
    }
    return kSoundOk;
}

// Decodes to the real end instead of relying on the claimed length, then joins the pieces. At a
// byte rate of 176400, 2.5 seconds arrive as 176400, 176400 and 88200 bytes, and dataSize becomes
// 441000.
int SoundData::LoadOggSamples() {
    // One second per chunk until a chunk comes back short.
    std::vector<std::pair<uint8_t*, uint32_t>> chunks;
    // The vector frees only its own pairs; the arrays they point to must be released on every way
    // out.
    const auto freeChunks = [&chunks] {
        for (const auto& chunk : chunks)
            Core::TrackedHeapFreeArray(chunk.first, kSourceName, __LINE__);
    };
    uint64_t total = 0;
    try {
        for (;;) {
            uint8_t* chunk =
                static_cast<uint8_t*>(Core::TrackedHeapAllocateArray(byteRate, kSourceName, __LINE__));
            const long decoded = ReadOggBlock(&decoder, reinterpret_cast<char*>(chunk), byteRate, channels);
            chunks.emplace_back(chunk, static_cast<uint32_t>(decoded));
            total += static_cast<uint64_t>(decoded);
            // The data size is 32-bit: a longer sound ends there.
            if (static_cast<uint32_t>(decoded) < byteRate || total + byteRate > UINT32_MAX)
                break;
        }
        if (!AllocateSampleData(static_cast<uint32_t>(total))) {
            freeChunks();
            ResetFormat();
            return kSoundUnsupported;
        }
    } catch (const std::bad_alloc&) {
        freeChunks();
        ResetFormat();
        return kSoundUnsupported;
    }
    uint8_t* destination = sampleData;
    for (const auto& chunk : chunks) {
        // When nothing was decoded the destination is null, and memcpy must not be given a null
        // pointer.
        if (chunk.second > 0) {
            std::memcpy(destination, chunk.first, chunk.second);
            destination += chunk.second;
        }
    }
    freeChunks();
    dataSize = static_cast<uint32_t>(total);
    return kSoundOk;
}

// Turns a length in seconds into whole sample frames: 0.33 seconds at a byte rate of 44100 is
// 14553 bytes, cut to 14552 for a block align of 2. Earlier sample data is dropped.
bool SoundData::PrepareStreamBuffer(float seconds) {
    if (!IsOpen())
        return false;
    const double wanted = static_cast<double>(byteRate) * static_cast<double>(seconds);
    // Limited before the cast, because converting a double beyond the range of the integer type is
    // undefined.
    uint32_t bytes = wanted <= 0.0 ? 0 : wanted >= UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(wanted);
    bytes = RoundDown(bytes, blockAlign);
    if (kind == kWave) {
        // No block needs to be larger than the samples the file holds.
        const uint64_t whole = (static_cast<uint64_t>(dataInFile) + blockAlign - 1) / blockAlign * blockAlign;
        // The held size was rounded up to full frames: 10 bytes with a block align of 4 allow a
        // block of 12, so a cut last frame still fits.
        bytes = static_cast<uint32_t>(std::min<uint64_t>(bytes, whole));
    }
    try {
        if (!AllocateSampleData(bytes))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Set only once the memory exists, because ReadBlock uses it as its limit.
    bytesPerStreamBuffer = bytes;
    return true;
}

// Works once per sound: a second call is refused, since replacing the array would lose the names
// of the first buffers.
bool SoundData::CreateBuffers(uint32_t count) {
    if (buffers || count == 0)
        return false;
    ALuint* names = static_cast<ALuint*>(
        Core::TrackedHeapAllocateArray(sizeof(ALuint) * count, kSourceName, __LINE__));
    ClearALError();
    alGenBuffers(static_cast<ALsizei>(count), names);
    if (!ALSucceeded()) {
        Core::TrackedHeapFreeArray(names, kSourceName, __LINE__);
        return false;
    }
    // Stored only after OpenAL accepted the request, so the destructor deletes real names only.
    buffers = names;
    bufferCount = count;
    return true;
}

bool SoundData::UploadToBuffer(uint32_t index, uint32_t offset, uint32_t bytes) {
    // The sum is made in 64 bits; in 32 bits an offset near the maximum could wrap to a small
    // number and pass.
    if (index >= bufferCount || static_cast<uint64_t>(offset) + bytes > sampleDataSize)
        return false;
    const uint8_t* start = sampleData ? sampleData + offset : nullptr;
    ClearALError();
    alBufferData(buffers[index], alFormat, start, static_cast<ALsizei>(bytes), static_cast<ALsizei>(sampleRate));
    return ALSucceeded();
}

// Takes the buffer's OpenAL name instead of an index, and starts at the front of the sample data,
// where ReadBlock puts each block.
bool SoundData::UploadBlock(ALuint buffer, uint32_t bytes) {
    if (bytes > sampleDataSize)
        return false;
    ClearALError();
    alBufferData(buffer, alFormat, bytes ? sampleData : nullptr, static_cast<ALsizei>(bytes),
                 static_cast<ALsizei>(sampleRate));
    return ALSucceeded();
}

// Frees the old array first, so pointers taken from GetSampleData are dead after this call. A size
// of 0 succeeds with a null array. If the allocation throws, the fields already describe an empty
// array and nothing is freed twice.
bool SoundData::AllocateSampleData(uint32_t size) {
    FreeSampleData();
    if (size == 0)
        return true;
    sampleData = static_cast<uint8_t*>(Core::TrackedHeapAllocateArray(size, kSourceName, __LINE__));
    sampleDataSize = size;
    return true;
}

void SoundData::FreeSampleData() {
    if (sampleData)
        Core::TrackedHeapFreeArray(sampleData, kSourceName, __LINE__);
    sampleData = nullptr;
    sampleDataSize = 0;
}

// Leaves kind, name, the sample data, the OpenAL buffers and the stream block size as they are;
// callers that must drop the samples do so themselves.
void SoundData::ResetFormat() {
    CloseFile();
    CloseDecoder();
    formatKind = kPlainFormat;
    formatTag = 0;
    channels = 0;
    sampleRate = 0;
    byteRate = 0;
    blockAlign = 0;
    bitsPerSample = 0;
    extensionSize = 0;
    validBitsPerSample = 0;
    channelMask = 0;
    std::memset(subFormat, 0, sizeof(subFormat));
    dataSize = 0;
    dataInFile = 0;
    duration = 0.0;
    dataStart = 0;
    alFormat = 0;
}

void SoundData::CloseFile() {
    if (file)
        std::fclose(file);
    file = nullptr;
}

// Does nothing to a decoder that was never accepted, as streamInfo is then null. The pointer
// refers to data of the decoder and must be dropped with it.
void SoundData::CloseDecoder() {
    if (streamInfo) {
        const VorbisEntryPoints& vorbis = GetVorbisEntryPoints();
        // A decoder opened before the table was emptied is still cleared.
        if (vorbis.clear)
            vorbis.clear(&decoder);
        else
            ov_clear(&decoder);
    }
    streamInfo = nullptr;
    decoder = OggVorbis_File();
}

}  // namespace Sound
