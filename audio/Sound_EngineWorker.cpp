// The sound worker's rules, applied to every record once per tick with the
// source lock held: the release list first, then the managed list.
#include "Sound_Engine.h"
#include "Sound_OpenAL.h"

namespace Sound {

void SoundEngine::ServiceSources() {
    // The successor is read before a record may be freed.
    for (auto record = releaseSources.begin(); record != releaseSources.end();) {
        const auto next = std::next(record);
        if (!ServiceReleased(*record))
            DestroyRecord(releaseSources, record);
        record = next;
    }
    for (SoundSource& source : managedSources)
        ServiceManaged(source);
}

// A managed record is never removed here: a voice that has ended stays,
// stopped, until its owner destroys it.
void SoundEngine::ServiceManaged(SoundSource& source) {
    if (!source.IsStarted() || !source.GetSoundData())
        return;
    const ALuint alSource = source.GetALSource();
    switch (source.GetState()) {
        case SoundSource::kStatic:
            // Ended by itself: no longer started.
            if (!IsPlayingOrPaused(alSource) && StopALSource(alSource))
                source.ClearStarted();
            break;
        case SoundSource::kIntroAndLoop:
            // Without looping the pair plays once and stays started.
            if (source.IsLooping())
                source.SwitchIntroToLoop();
            break;
        case SoundSource::kStream:
            source.RefillStream();
            if (IsPlayingOrPaused(alSource))
                break;
            if (ReadSourceInteger(alSource, AL_BUFFERS_QUEUED) > 0)
                source.Play();  // It ran dry before the refill.
            else if (source.IsLooping())
                source.RestartStreamFromBeginning();
            else
                source.EndStream();
            break;
        default:
            break;
    }
}

bool SoundEngine::ServiceReleased(SoundSource& source) {
    const ALuint alSource = source.GetALSource();
    switch (source.GetState()) {
        case SoundSource::kStatic:
            return source.GetSoundData() && IsPlayingOrPaused(alSource);
        case SoundSource::kIntroAndLoop:
            if (!source.GetSoundData() || !source.IsStarted())
                return false;
            if (!source.IsLooping())
                return IsPlayingOrPaused(alSource);
            source.SwitchIntroToLoop();
            return true;
        case SoundSource::kStream:
            if (!source.GetSoundData() || !source.IsStarted())
                return false;
            source.RefillStream();
            if (IsPlayingOrPaused(alSource))
                return true;
            if (ReadSourceInteger(alSource, AL_BUFFERS_QUEUED) > 0) {
                source.Play();
                return true;
            }
            if (source.IsLooping()) {
                source.RestartStreamFromBeginning();
                return true;
            }
            return false;
        default:
            return true;
    }
}

}  // namespace Sound
