/*
 * Turns an entry of the sound table into samples. Synthesise seeds the shared random generator,
 * lets the entry's recipe choose a generator function and scales the result to a fixed peak. The
 * generators work sample by sample, carrying a phase or a filter state along where pitch or
 * brightness changes, and Pluck shapes the loudness of the struck sounds. Music alone sets two
 * channels, writes them interleaved and does its own scaling.
 */
#include "Tools_SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "Core_Random.h"

namespace Tools {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Maps 0 to -1 and kRandMax to 1. Each call advances the shared generator, so the number and order
// of calls shape every later value.
double Noise() { return double(Core::Rand()) / double(Core::kRandMax) * 2.0 - 1.0; }

// Attack then exponential decay, over t seconds from the start.
double Pluck(double t, double attack, double decay) {
    // Zero before the start lets a caller add a voice that has not begun yet. The two branches
    // below meet at 1 when t equals attack; after a further decay seconds the level is down to
    // about 0.37.
    if (t < 0.0)
        return 0.0;
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Scales so that the largest magnitude equals peak: with a largest of 0.5 and a peak of 0.7 each
// sample is multiplied by 1.4. Silent or empty input is left alone, which avoids dividing by zero.
// Interleaved channels share one factor and so keep their balance.
void Normalise(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (const float sample : samples)
        largest = std::max(largest, std::fabs(sample));
    if (largest > 0.0f)
        for (float& sample : samples)
            sample *= peak / largest;
}

// Two bars of four beats; each beat strikes the bar's chord over the root,
// which sounds loudest. Tracks of 3 s play faster than those of 4 s.
SynthesisedSound Music(const SoundEntry& entry) {
    SynthesisedSound sound;
    sound.channels = 2;
    const int32_t frames = int32_t(std::lround(entry.seconds * kSampleRate));
    const double beat = entry.seconds / 8.0;
    // Bar 0: major triad; bar 1: the fourth and sixth over the same root.
    static const double kChords[2][3] = {{1.25, 1.5, 2.0}, {1.3333333, 1.6666667, 2.0}};
    sound.samples.assign(size_t(frames) * 2, 0.0f);
    for (int32_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        // The cap at 7 matters because the frame count is rounded and the last sample may reach
        // the end of beat 7; index 8 would select a third chord that does not exist.
        const int32_t beatIndex = std::min(int32_t(t / beat), 7);
        const double inBeat = t - beatIndex * beat;
        const double* chord = kChords[beatIndex / 4];
        const double envelope = Pluck(inBeat, 0.01, beat * 0.6);
        // The root never drops below 0.6 before the edge fade, while the bass an octave lower and
        // the chord tones die away with the envelope.
        const double root = std::sin(kTwoPi * entry.startHz * inBeat) * (0.6 + 0.2 * envelope);
        const double bass = std::sin(kTwoPi * entry.startHz * 0.5 * inBeat) * 0.3 * envelope;
        double left = root + bass;
        double right = root + bass;
        for (int32_t tone = 0; tone < 3; ++tone) {
            const double value = std::sin(kTwoPi * entry.startHz * chord[tone] * inBeat) * 0.18 * envelope;
            // The first chord tone leans to the left and the last to the right; the middle one is
            // equal in both.
            left += value * (tone == 0 ? 1.2 : 0.8);
            right += value * (tone == 2 ? 1.2 : 0.8);
        }
        // The root fades in and out with each beat so that beats join
        // without a step.
        const double edge = std::min({1.0, inBeat / 0.005, (beat - inBeat) / 0.005});
        sound.samples[size_t(i) * 2] = float(left * edge);
        sound.samples[size_t(i) * 2 + 1] = float(right * edge);
    }
    Normalise(sound.samples, 0.6f);
    return sound;
}

// A sine gliding exponentially from startHz to endHz.
std::vector<float> Glide(const SoundEntry& entry, double attack, double decay, double noiseAmount) {
    const int32_t frames = int32_t(std::lround(entry.seconds * kSampleRate));
    std::vector<float> samples(static_cast<size_t>(frames));
    double phase = 0.0;
    for (int32_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        // Equal times give equal pitch ratios: from 400 to 100 Hz, halfway is 200. Both
        // frequencies must be above zero.
        const double frequency = entry.startHz * std::pow(double(entry.endHz) / entry.startHz, t / entry.seconds);
        // The phase is summed step by step because the frequency changes; sin(2 pi f t) with a
        // moving f would give the wrong pitch.
        phase += kTwoPi * frequency / kSampleRate;
        const double tail = std::min(1.0, (entry.seconds - t) / 0.01);
        samples[size_t(i)] =
            float((std::sin(phase) + noiseAmount * Noise()) * Pluck(t, attack, decay) * std::max(tail, 0.0));
    }
    return samples;
}

std::vector<float> Roar(const SoundEntry& entry) {
    const int32_t frames = int32_t(std::lround(entry.seconds * kSampleRate));
    std::vector<float> samples(static_cast<size_t>(frames));
    double phase = 0.0;
    double filtered = 0.0;
    for (int32_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        const double frequency = entry.startHz + (entry.endHz - entry.startHz) * t / entry.seconds;
        phase += frequency / kSampleRate;
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        // A simple low-pass: each step moves 8% of the way to the new noise value, which leaves a
        // dull rumble under the saw wave.
        filtered += 0.08 * (Noise() - filtered);
        // Rises over 50 ms and falls linearly over the last 40%, so a sound of 1 s starts to fade
        // at 0.6 s.
        const double envelope = std::min(t / 0.05, 1.0) * std::min((entry.seconds - t) / (entry.seconds * 0.4), 1.0);
        samples[size_t(i)] = float((0.6 * saw + 1.5 * filtered) * envelope);
    }
    return samples;
}

// Noise whose brightness falls as it decays.
std::vector<float> NoiseBurst(const SoundEntry& entry) {
    const int32_t frames = int32_t(std::lround(entry.seconds * kSampleRate));
    std::vector<float> samples(static_cast<size_t>(frames));
    double filtered = 0.0;
    for (int32_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        // This is the filter's step, from 0.65 at the start down towards 0.05; a smaller step
        // follows the noise more slowly and sounds duller. A quarter of the way in it is about
        // 0.27.
        const double brightness = 0.05 + 0.6 * std::exp(-t / (entry.seconds * 0.25));
        filtered += brightness * (Noise() - filtered);
        const double tail = std::min(1.0, (entry.seconds - t) / 0.02);
        samples[size_t(i)] = float(filtered * Pluck(t, 0.003, entry.seconds * 0.3) * std::max(tail, 0.0));
    }
    return samples;
}

std::vector<float> Thumps(const SoundEntry& entry) {
    const int32_t frames = int32_t(std::lround(entry.seconds * kSampleRate));
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        double value = 0.0;
        // Two hits, 0.3 s apart, which may overlap. The term local * (1 - local) lowers the pitch
        // as a hit rings: after 0.1 s it is at 80% of startHz. It would reach zero at 0.5 s, but
        // by then the envelope has fallen to about 0.002.
        for (const double start : {0.0, 0.3}) {
            const double local = t - start;
            if (local >= 0.0)
                value += std::sin(kTwoPi * entry.startHz * local * (1.0 - local)) * Pluck(local, 0.005, 0.08);
        }
        samples[size_t(i)] = float(value);
    }
    return samples;
}

std::vector<float> Chime(const SoundEntry& entry) {
    const int32_t frames = int32_t(std::lround(entry.seconds * kSampleRate));
    std::vector<float> samples(static_cast<size_t>(frames));
    // Pairs of frequency ratio and loudness. The decay below is divided by the ratio, so the
    // higher partials fade sooner: 2.76 lasts about 36% as long as the first.
    static const double kPartials[3][2] = {{1.0, 1.0}, {2.76, 0.5}, {5.4, 0.25}};
    for (int32_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        double value = 0.0;
        for (const auto& partial : kPartials)
            value += partial[1] * std::sin(kTwoPi * entry.startHz * partial[0] * t) *
                     Pluck(t, 0.004, entry.seconds * 0.3 / partial[0]);
        const double tail = std::min(1.0, (entry.seconds - t) / 0.02);
        samples[size_t(i)] = float(value * std::max(tail, 0.0));
    }
    return samples;
}

// Many sines, each a whole number of cycles long over the loop, so that the
// end joins the start without a click.
std::vector<float> NoiseLoop(const SoundEntry& entry) {
    const int32_t frames = int32_t(std::lround(entry.seconds * kSampleRate));
    std::vector<float> samples(size_t(frames), 0.0f);
    for (int32_t partial = 0; partial < 48; ++partial) {
        // Whole numbers from 60 to 959, counted per loop and not per second: in a loop of 2 s, 60
        // cycles are 30 Hz.
        const double cycles = double(60 + Core::Rand() % 900);
        const double phase = kTwoPi * double(Core::Rand()) / double(Core::kRandMax);
        const double amplitude = 1.0 / std::sqrt(cycles);
        for (int32_t i = 0; i < frames; ++i)
            samples[size_t(i)] += float(amplitude * std::sin(kTwoPi * cycles * double(i) / frames + phase));
    }
    // A slow swell of whole cycles too.
    for (int32_t i = 0; i < frames; ++i)
        samples[size_t(i)] *= float(0.75 + 0.25 * std::sin(kTwoPi * 2.0 * double(i) / frames));
    return samples;
}

}  // namespace

SynthesisedSound Synthesise(size_t soundIndex) {
    const SoundEntry& entry = Sounds()[soundIndex];
    // Seeding by index makes a sound independent of which others were synthesised before it.
    Core::SeedRand(uint32_t(5000 + soundIndex));
    // Returns early because Music has already scaled its samples to 0.6; the scaling at the end
    // would raise them to 0.7.
    if (entry.recipe == SoundRecipe::Music)
        return Music(entry);
    SynthesisedSound sound;
    switch (entry.recipe) {
    case SoundRecipe::Pop:
        sound.samples = Glide(entry, 0.002, 0.03, 0.0);
        break;
    case SoundRecipe::Blip:
        sound.samples = Glide(entry, 0.002, entry.seconds * 0.4, 0.05);
        break;
    case SoundRecipe::Sweep:
        sound.samples = Glide(entry, 0.01, entry.seconds * 0.6, 0.1);
        break;
    case SoundRecipe::Thumps:
        sound.samples = Thumps(entry);
        break;
    case SoundRecipe::Roar:
        sound.samples = Roar(entry);
        break;
    case SoundRecipe::NoiseBurst:
        sound.samples = NoiseBurst(entry);
        break;
    case SoundRecipe::Chime:
        sound.samples = Chime(entry);
        break;
    case SoundRecipe::NoiseLoop:
    case SoundRecipe::Music:
        sound.samples = NoiseLoop(entry);
        break;
    }
    Normalise(sound.samples, 0.7f);
    return sound;
}

}  // namespace Tools
