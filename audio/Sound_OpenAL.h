#pragma once
// Small wrappers that bracket OpenAL calls with alGetError: the error state is
// cleared before a call and read after it, so a result reflects that call
// alone. None of them takes a lock.

#include <AL/al.h>

namespace Sound {

inline void ClearALError() { alGetError(); }
inline bool ALSucceeded() { return alGetError() == AL_NO_ERROR; }

// AL_SOURCE_STATE of a source; false when it cannot be read.
inline bool ReadSourceState(ALuint source, ALint& state) {
    ClearALError();
    state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return ALSucceeded();
}

// An integer property of a source (AL_BUFFERS_PROCESSED, AL_BUFFERS_QUEUED);
// 0 when it cannot be read.
inline ALint ReadSourceInteger(ALuint source, ALenum property) {
    ClearALError();
    ALint value = 0;
    alGetSourcei(source, property, &value);
    return ALSucceeded() ? value : 0;
}

inline bool IsPlaying(ALuint source) {
    ALint state = 0;
    return ReadSourceState(source, state) && state == AL_PLAYING;
}

inline bool IsPlayingOrPaused(ALuint source) {
    ALint state = 0;
    return ReadSourceState(source, state) && (state == AL_PLAYING || state == AL_PAUSED);
}

inline bool StopALSource(ALuint source) {
    ClearALError();
    alSourceStop(source);
    return ALSucceeded();
}

inline bool PlayALSource(ALuint source) {
    ClearALError();
    alSourcePlay(source);
    return ALSucceeded();
}

inline bool QueueBuffer(ALuint source, ALuint buffer) {
    ClearALError();
    alSourceQueueBuffers(source, 1, &buffer);
    return ALSucceeded();
}

// Takes the oldest buffer off the queue; false when none could be taken.
inline bool UnqueueBuffer(ALuint source, ALuint& buffer) {
    ClearALError();
    buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
    return ALSucceeded();
}

inline bool SetSourceInteger(ALuint source, ALenum property, ALint value) {
    ClearALError();
    alSourcei(source, property, value);
    return ALSucceeded();
}

}  // namespace Sound
