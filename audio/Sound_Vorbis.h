#pragma once
// The Ogg Vorbis entry table: the vorbisfile functions that sound data decodes
// through and the stdio callbacks the decoder reads its file with. While the
// table is empty, decoding is unavailable and every Ogg file is refused.

#include <vorbis/vorbisfile.h>

namespace Sound {

struct VorbisEntryPoints {
    int (*clear)(OggVorbis_File* decoder) = nullptr;
    long (*read)(OggVorbis_File* decoder, char* buffer, int length, int bigEndian, int wordSize, int isSigned,
                 int* currentStream) = nullptr;
    int (*rawSeek)(OggVorbis_File* decoder, ogg_int64_t position) = nullptr;
    ogg_int64_t (*pcmTotal)(OggVorbis_File* decoder, int stream) = nullptr;
    double (*timeTotal)(OggVorbis_File* decoder, int stream) = nullptr;
    vorbis_info* (*info)(OggVorbis_File* decoder, int stream) = nullptr;
    vorbis_comment* (*comment)(OggVorbis_File* decoder, int stream) = nullptr;
    int (*openCallbacks)(void* source, OggVorbis_File* decoder, const char* initial, long initialBytes,
                         ov_callbacks callbacks) = nullptr;
    ov_callbacks fileCallbacks{};
    bool available = false;
};

const VorbisEntryPoints& GetVorbisEntryPoints();

// Fills the table from the linked vorbisfile library; nothing when it is
// filled already. The sound engine's constructor calls it.
void InitVorbisEntryPoints();
// Empties the table (the sound engine's destructor). Tests call it to take
// the paths of a system without Ogg Vorbis.
void ClearVorbisEntryPoints();

// Decodes up to length bytes of 16-bit signed little-endian samples into the
// buffer, stopping early at the end of the stream or at a decoding error.
// Six-channel audio is reordered from Vorbis's 5.1 order to OpenAL's.
// Returns the number of bytes decoded.
long ReadOggBlock(OggVorbis_File* decoder, char* buffer, long length, int channels);

}  // namespace Sound
