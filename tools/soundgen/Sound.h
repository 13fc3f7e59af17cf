#pragma once

#include "Biquad.h"
#include "Rng.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace soundgen {

using Curve = std::function<double(double t)>; // seconds -> value

// A mono clip being built, in doubles. "Looping" sounds wrap everything added
// past the end back to the start, and their filters run two rounds, so the last
// sample flows into the first without a click.
struct Sound {
    Sound(int sampleRate, double seconds, bool looping = false);

    int rate;
    bool looping;
    std::vector<double> s;

    size_t size() const { return s.size(); }
    double seconds() const { return static_cast<double>(s.size()) / rate; }
    double time(size_t i) const { return static_cast<double>(i) / rate; }
    // Adds v at sample i: wraps when looping, drops past the end otherwise.
    void add(long long i, double v);
};

// One decaying sine of a struck object.
struct Mode {
    double freq;  // Hz
    double amp;   // linear
    double decay; // seconds to fall by 1/e
};

// White noise of the whole length (periodic for looping sounds by construction).
void addNoise(Sound& out, Rng& rng, double gain);
// A sine of varying frequency and amplitude, from `start` for `length` seconds.
void addTone(Sound& out, double start, double length, const Curve& freq, const Curve& amp, double phase = 0.0);
// A band-limited sawtooth (sum of harmonics up to the Nyquist limit).
void addSaw(Sound& out, double start, double length, const Curve& freq, const Curve& amp, int maxHarmonics = 60);
// Struck resonances from `start`, each with a little attack so it does not click.
void addModes(Sound& out, double start, const std::vector<Mode>& modes, double gain, double attack = 0.0005);
// Adds one click (a single sample) for each beat of a pulse train whose rate
// follows a curve; jitter shifts each beat by a random share of its period.
void addPulses(Sound& out, Rng& rng, double start, double length, const Curve& rate, const Curve& amp,
               double jitter = 0.0);
// A short noise burst through a band-pass filter: the contact part of a hit.
void addBurst(Sound& out, Rng& rng, double start, double length, double centre, double q, double gain);
void mixInto(Sound& out, const Sound& in, double start, double gain);

void filter(Sound& sound, Biquad f);
// A band-pass filter whose centre follows a curve.
void glidingBand(Sound& sound, const Curve& centre, double q);

// A resonance of a tract or a panel, for vowel-like and body colours.
struct Formant {
    double freq;
    double q;
    double gain;
};
// Replaces the sound by the sum of its band-passed copies.
void formants(Sound& sound, const std::vector<Formant>& bank);
void multiply(Sound& sound, const Curve& gain);
// tanh saturation; drive 1 is gentle.
void saturate(Sound& sound, double drive);
void fadeIn(Sound& sound, double seconds);
void fadeOut(Sound& sound, double seconds);
void normalize(Sound& sound, double peak);
double peakOf(const Sound& sound);
// A small metal room: a few combs and all-passes. Adds the tail onto what is there.
void reverb(Sound& sound, double mix, double size, double damping);
// Drops the DC offset that low tones and saturation leave behind.
void removeDc(Sound& sound);

// Shapes of time.
double expDecay(double t, double tau);
// Rises over `attack`, then falls by 1/e every `decay` seconds.
double attackDecay(double t, double attack, double decay);
double smoothStep(double edge0, double edge1, double x);
// Raised-cosine bump from a to b, 0 outside.
double bump(double t, double a, double b);

} // namespace soundgen
