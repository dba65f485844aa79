#pragma once
// One voice: an OpenAL source and the sound attached to it.
//
// States: 0 nothing attached, 1 one static buffer (OpenAL loops it itself),
// 2 an intro-plus-loop pair queued intro first, 3 a queued stream. For
// states 2 and 3 the sound engine's worker acts on the looping wish.
//
// The record-level operations take no lock: the engine calls them with its
// source lock held, or on a record no other thread can reach. The setters
// take no lock either and store a value only when OpenAL accepted it.

#include <AL/al.h>

#include <cstdint>

namespace Sound {

class SoundData;

class SoundSource {
public:
    enum State { kDetached = 0, kStatic = 1, kIntroAndLoop = 2, kStream = 3 };

    SoundSource() = default;
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    bool SetPosition(float x, float y, float z);
    bool SetGain(float value);
    bool SetPitch(float value);
    bool SetReferenceDistance(float value);
    // AL_LOOPING is set only on a static source; the worker loops the others.
    bool SetLooping(bool value);

    float GetGain() const { return gain; }
    float GetPitch() const { return pitch; }
    float GetReferenceDistance() const { return referenceDistance; }
    bool IsLooping() const { return looping; }
    bool IsRelative() const { return relative; }
    bool IsStarted() const { return started; }
    bool IsCreated() const { return created; }
    int GetState() const { return state; }
    const float* GetPosition() const { return position; }
    ALuint GetALSource() const { return alSource; }
    SoundData* GetSoundData() const { return sound; }

    // Record-level operations.
    bool Init(bool relativeToListener, bool loop);
    bool Attach(SoundData* data);
    bool Detach();
    void Release();
    bool Play();
    bool IsPlayingOrPaused() const;
    // Back to the beginning; a stream is refilled from the start of its file.
    // A source that was playing plays on from there.
    bool Rewind();
    void ClearStarted() { started = false; }

    // Worker steps (see Sound_EngineWorker.cpp).
    // Requeues every processed stream buffer with the next block.
    void RefillStream();
    // Once the intro has played, leaves the loop part alone in the queue and
    // loops it; a source that ran past both buffers is played again.
    void SwitchIntroToLoop();
    // Fills every buffer from the start of the file, queues them and plays.
    void RestartStreamFromBeginning();
    // Queues the buffers as they are and stops: the end of a stream.
    void EndStream();

private:
    bool created = false;
    int state = kDetached;
    float position[3] = {0.0f, 0.0f, 0.0f};
    bool relative = false;
    bool looping = false;
    bool started = false;
    float gain = 1.0f;
    float pitch = 1.0f;
    float referenceDistance = 0.0f;
    ALuint alSource = 0;
    SoundData* sound = nullptr;
};

}  // namespace Sound
