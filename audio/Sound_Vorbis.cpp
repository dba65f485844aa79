/*
 * Decodes Ogg Vorbis through one table of vorbisfile functions shared by the whole program.
 * InitVorbisEntryPoints must fill the table before ReadOggBlock can return any data. The decoder
 * reads its file through the stdio callbacks here, which take the FILE as an untyped pointer. No
 * lock guards the table.
 */
#include "Sound_Vorbis.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Sound {
namespace {

VorbisEntryPoints entryPoints;

size_t ReadFile(void* destination, size_t size, size_t count, void* file) {
    return std::fread(destination, size, count, static_cast<std::FILE*>(file));
}

int SeekFile(void* file, ogg_int64_t offset, int origin) {
    return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(offset), origin);
}

// The decoder owns the FILE once opened with these callbacks: ov_clear closes it through this one,
// so it must not be closed again.
int CloseFile(void* file) { return std::fclose(static_cast<std::FILE*>(file)); }

long TellFile(void* file) { return std::ftell(static_cast<std::FILE*>(file)); }

// Vorbis orders 5.1 as front left, centre, front right, rear left, rear right,
// LFE; OpenAL as front left, front right, centre, LFE, rear left, rear right.
void ReorderFiveOne(char* buffer, long bytes) {
    constexpr long kFrameBytes = 6 * sizeof(int16_t);
    // Only whole 12-byte frames are reordered: of 30 bytes, the last 6 stay as they are.
    for (long offset = 0; offset + kFrameBytes <= bytes; offset += kFrameBytes) {
        int16_t vorbis[6];
        std::memcpy(vorbis, buffer + offset, kFrameBytes);
        const int16_t openAL[6] = {vorbis[0], vorbis[2], vorbis[1], vorbis[5], vorbis[3], vorbis[4]};
        std::memcpy(buffer + offset, openAL, kFrameBytes);
    }
}

}  // namespace

const VorbisEntryPoints& GetVorbisEntryPoints() { return entryPoints; }

void InitVorbisEntryPoints() {
    if (entryPoints.available)
        return;
    entryPoints.clear = ov_clear;
    entryPoints.read = ov_read;
    entryPoints.rawSeek = ov_raw_seek;
    entryPoints.pcmTotal = ov_pcm_total;
    entryPoints.timeTotal = ov_time_total;
    entryPoints.info = ov_info;
    entryPoints.comment = ov_comment;
    entryPoints.openCallbacks = ov_open_callbacks;
    entryPoints.fileCallbacks = {ReadFile, SeekFile, CloseFile, TellFile};
    // If one of these is missing the whole table is emptied, so available is never true beside a
    // null among them.
    const bool complete = entryPoints.clear && entryPoints.read && entryPoints.rawSeek && entryPoints.pcmTotal &&
                          entryPoints.info && entryPoints.comment && entryPoints.openCallbacks;
    if (complete)
        entryPoints.available = true;
    else
        ClearVorbisEntryPoints();
}

void ClearVorbisEntryPoints() { entryPoints = VorbisEntryPoints(); }

long ReadOggBlock(OggVorbis_File* decoder, char* buffer, long length, int channels) {
    const VorbisEntryPoints& vorbis = entryPoints;
    if (!vorbis.available || !decoder || !buffer)
        return 0;
    long total = 0;
    // One ov_read call may return far less than was asked for, so the loop goes on until the block
    // is full.
    while (total < length) {
        int currentStream = 0;
        // ov_read takes its length as an int, while long can be wider.
        const long chunkLength = length - total > INT32_MAX ? INT32_MAX : length - total;
        const long decoded = vorbis.read(decoder, buffer + total, static_cast<int>(chunkLength), 0, 2, 1,
                                         &currentStream);
        // 0 is the end of the stream, below 0 a decoding error or a hole.
        if (decoded <= 0)
            break;
        total += decoded;
    }
    // Bounded by total, not length, so bytes that were not decoded stay untouched.
    if (channels == 6 && length >= 2)
        ReorderFiveOne(buffer, total);
    return total;
}

}  // namespace Sound
