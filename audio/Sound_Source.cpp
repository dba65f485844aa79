/*
 * Takes one OpenAL source from Init through Attach and Play to Detach and Release. Attach picks
 * the state from the sound's buffer count and split; the state then decides whether OpenAL loops
 * the sound itself, whether a rewind must refill buffers and which worker step applies. For a
 * stream, blocks read from the sound go into its buffers and then into the source's queue. The
 * started flag is kept apart from OpenAL's own state, so the worker can tell a stream that ran dry
 * from one that was stopped.
 */
#include "Sound_Source.h"

#include "Sound_Data.h"
#include "Sound_OpenAL.h"

namespace Sound {

// ---- Setters -----------------------------------------------------------------------

bool SoundSource::SetPosition(float x, float y, float z) {
    ClearALError();
    alSource3f(alSource, AL_POSITION, x, y, z);
    if (!ALSucceeded())
        return false;
    position[0] = x;
    position[1] = y;
    position[2] = z;
    return true;
}

bool SoundSource::SetGain(float value) {
    ClearALError();
    alSourcef(alSource, AL_GAIN, value);
    if (!ALSucceeded())
        return false;
    gain = value;
    return true;
}

bool SoundSource::SetPitch(float value) {
    ClearALError();
    alSourcef(alSource, AL_PITCH, value);
    if (!ALSucceeded())
        return false;
    pitch = value;
    return true;
}

bool SoundSource::SetReferenceDistance(float value) {
    ClearALError();
    alSourcef(alSource, AL_REFERENCE_DISTANCE, value);
    if (!ALSucceeded())
        return false;
    referenceDistance = value;
    return true;
}

// Init calls this while the record is still detached, so the wish is only stored there; Attach
// calls it again to hand it to OpenAL.
bool SoundSource::SetLooping(bool value) {
    if (state == kStatic && !SetSourceInteger(alSource, AL_LOOPING, value ? AL_TRUE : AL_FALSE))
        return false;
    looping = value;
    return true;
}

// ---- Record-level operations -------------------------------------------------------

bool SoundSource::Init(bool relativeToListener, bool loop) {
    // A second Init would overwrite alSource and lose the first source, so it is refused until
    // Release clears the flag.
    if (created)
        return false;
    ClearALError();
    alGenSources(1, &alSource);
    if (!ALSucceeded()) {
        alSource = 0;
        return false;
    }
    if (!SetSourceInteger(alSource, AL_SOURCE_RELATIVE, relativeToListener ? AL_TRUE : AL_FALSE) ||
        !SetLooping(loop)) {
        alDeleteSources(1, &alSource);
        ClearALError();
        alSource = 0;
        return false;
    }
    relative = relativeToListener;
    created = true;
    return true;
}

bool SoundSource::Attach(SoundData* data) {
    if (!data)
        return Detach();
    if (StopALSource(alSource)) {
        started = false;
        if (state == kStream)
            Rewind();
    }
    if (sound && !Detach())
        return false;

    const uint32_t count = data->GetBufferCount();
    if (count == 1) {
        ClearALError();
        alSourcei(alSource, AL_BUFFER, static_cast<ALint>(data->GetBuffer(0)));
        if (!ALSucceeded())
            return false;
        // Set before SetLooping, which reaches OpenAL only in this state.
        state = kStatic;
        SetLooping(looping);
        sound = data;
        return true;
    }
    if (count < 2)
        return false;
    // A static sound attached before may have left OpenAL looping on; a
    // looping queue would never report a processed buffer.
    if (!SetSourceInteger(alSource, AL_LOOPING, AL_FALSE))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!QueueBuffer(alSource, data->GetBuffer(i)))
            return false;
    }
    // Two buffers with a split of 0.25 are an intro and its loop; two with a split of 0, or three
    // with any split, are a stream.
    state = count == 2 && data->GetSplit() != 0.0f ? kIntroAndLoop : kStream;
    sound = data;
    return true;
}

bool SoundSource::Detach() {
    if (StopALSource(alSource)) {
        started = false;
        if (state == kStream)
            Rewind();
    }
    state = kDetached;
    // Buffer 0 takes the whole queue off the source at once.
    if (!SetSourceInteger(alSource, AL_BUFFER, 0))
        return false;
    sound = nullptr;
    return true;
}

void SoundSource::Release() {
    Detach();
    if (alSource != 0) {
        alDeleteSources(1, &alSource);
        ClearALError();
    }
    alSource = 0;
    created = false;
}

bool SoundSource::Play() {
    if (!PlayALSource(alSource))
        return false;
    started = true;
    return true;
}

bool SoundSource::IsPlayingOrPaused() const { return Sound::IsPlayingOrPaused(alSource); }

bool SoundSource::Rewind() {
    // Read before the stop below, which would hide it. A paused source does not count, so it stays
    // silent after the rewind.
    const bool wasPlaying = IsPlaying(alSource);
    if (state == kStream) {
        if (!StopALSource(alSource))
            return false;
        // After the stop every queued buffer counts as processed.
        const ALint processed = ReadSourceInteger(alSource, AL_BUFFERS_PROCESSED);
        if (sound && processed > 0) {
            sound->Rewind();
            for (ALint i = 0; i < processed; ++i) {
                ALuint buffer = 0;
                UnqueueBuffer(alSource, buffer);
            }
            for (uint32_t i = 0; i < sound->GetBufferCount(); ++i) {
                uint32_t bytes = 0;
                sound->ReadBlock(bytes);
                if (bytes > 0 && sound->UploadBlock(sound->GetBuffer(i), bytes))
                    QueueBuffer(alSource, sound->GetBuffer(i));
            }
        }
    }
    ClearALError();
    alSourceRewind(alSource);
    if (!ALSucceeded())
        return false;
    if (wasPlaying && !Play())
        return false;
    return true;
}

// ---- Worker steps --------------------------------------------------------------------

void SoundSource::RefillStream() {
    const ALint processed = ReadSourceInteger(alSource, AL_BUFFERS_PROCESSED);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        // Leaving before the read keeps the file position, so no block is lost.
        if (!UnqueueBuffer(alSource, buffer))
            return;
        uint32_t bytes = 0;
        sound->ReadBlock(bytes);
        if (bytes == 0 && looping) {
            // The block after the end comes from the beginning.
            sound->Rewind();
            sound->ReadBlock(bytes);
        }
        // An empty block stays out of the queue, so the stream drains.
        if (bytes > 0 && sound->UploadBlock(buffer, bytes))
            QueueBuffer(alSource, buffer);
    }
}

// AL_LOOPING repeats the whole queue, so the intro must leave it first. With one buffer processed
// the loop part is already playing and only needs the flag. With two the source has stopped, so
// the loop buffer is queued afresh and played. With none the intro still plays or the loop already
// runs, and nothing changes.
void SoundSource::SwitchIntroToLoop() {
    const ALint processed = ReadSourceInteger(alSource, AL_BUFFERS_PROCESSED);
    ALuint buffer = 0;
    if (processed == 1) {
        UnqueueBuffer(alSource, buffer);
        SetSourceInteger(alSource, AL_LOOPING, AL_TRUE);
    } else if (processed == 2) {
        UnqueueBuffer(alSource, buffer);
        UnqueueBuffer(alSource, buffer);
        if (QueueBuffer(alSource, sound->GetBuffer(1)) && SetSourceInteger(alSource, AL_LOOPING, AL_TRUE))
            Play();
    }
}

// The worker calls this only with an empty queue, so every buffer is free to be filled.
// RefillStream wraps a looping stream by itself; this serves one that drained first, for instance
// when looping was turned on after the last block.
void SoundSource::RestartStreamFromBeginning() {
    sound->Rewind();
    for (uint32_t i = 0; i < sound->GetBufferCount(); ++i) {
        uint32_t bytes = 0;
        sound->ReadBlock(bytes);
        if (sound->UploadBlock(sound->GetBuffer(i), bytes))
            QueueBuffer(alSource, sound->GetBuffer(i));
    }
    Play();
}

// The queue is empty here, and Rewind refills a stream only if it finds processed buffers.
// Queueing the old ones gives it some, so the stream ends up prefilled from its start and ready
// for the next Play.
void SoundSource::EndStream() {
    for (uint32_t i = 0; i < sound->GetBufferCount(); ++i)
        QueueBuffer(alSource, sound->GetBuffer(i));
    if (StopALSource(alSource)) {
        started = false;
        Rewind();
    }
}

}  // namespace Sound
