/*
 * Synthesises and shapes clips held as buffers of doubles. The generators that take a start time
 * write through Sound::add, which settles what happens beyond the clip's ends, while the
 * processors rewrite the whole buffer in place. Filters, reverb and DC removal carry state from
 * sample to sample, so they go through runAround to treat looping clips correctly. The small shape
 * functions at the end serve as building blocks for the frequency and gain curves.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Rounds to the nearest sample and moves a negative start to 0, whereas mixInto keeps a negative
// start.
size_t firstSample(const Sound& out, double start) {
    return static_cast<size_t>(std::max(0.0, std::floor(start * out.rate + 0.5)));
}

// Runs a per-sample step over the sound; looping sounds go round twice and keep
// the second round, so the step's state carries across the seam.
template <class Step>
void runAround(Sound& sound, Step step) {
    if (!sound.looping) {
        for (double& v : sound.s) v = step(v);
        return;
    }
    const std::vector<double> input = sound.s;
    // This round's output is dropped; it only brings the filter or delay lines to the state they
    // would have at the seam.
    for (double v : input) step(v);
    for (size_t i = 0; i < input.size(); ++i) sound.s[i] = step(input[i]);
}

} // namespace

Sound::Sound(int sampleRate, double length, bool loop)
    : rate(sampleRate), looping(loop), s(static_cast<size_t>(std::llround(length * sampleRate)), 0.0) {}

void Sound::add(long long i, double v) {
    const long long n = static_cast<long long>(s.size());
    // Also keeps the remainder below from dividing by zero.
    if (n == 0) return;
    if (looping) {
        // The remainder keeps the sign of `i`: with n = 100, 205 becomes 5, but -3 stays -3 and
        // needs n added to reach 97.
        i %= n;
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    s[static_cast<size_t>(i)] += v;
}

void addNoise(Sound& out, Rng& rng, double gain) {
    for (double& v : out.s) v += rng.bipolar() * gain;
}

// The curves receive time counted from the tone's own start, not the clip's. Phase is accumulated
// step by step, so a changing frequency bends the wave without a jump.
void addTone(Sound& out, double start, double length, const Curve& freq, const Curve& amp, double phase) {
    const size_t first = firstSample(out, start);
    const size_t count = static_cast<size_t>(std::max(0.0, length) * out.rate);
    for (size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / out.rate;
        out.add(static_cast<long long>(first + k), std::sin(phase) * amp(t));
        phase += kTwoPi * freq(t) / out.rate;
        if (phase > kTwoPi) phase -= kTwoPi;
    }
}

void addSaw(Sound& out, double start, double length, const Curve& freq, const Curve& amp, int maxHarmonics) {
    const size_t first = firstSample(out, start);
    const size_t count = static_cast<size_t>(std::max(0.0, length) * out.rate);
    // Stays a little under half the sample rate, above which harmonics would fold back as false
    // tones. At 44100 Hz the limit is 19845, so a 440 Hz saw gets 45 harmonics.
    const double nyquist = out.rate * 0.45;
    double phase = 0.0;
    for (size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / out.rate;
        const double f = freq(t);
        double v = 0.0;
        for (int h = 1; h <= maxHarmonics && h * f < nyquist; ++h) v += std::sin(phase * h) / h;
        // The harmonic sum peaks at about 1.85, and 0.55 brings that close to 1.
        out.add(static_cast<long long>(first + k), v * amp(t) * 0.55);
        phase += kTwoPi * f / out.rate;
        if (phase > kTwoPi) phase -= kTwoPi;
    }
}

void addModes(Sound& out, double start, const std::vector<Mode>& modes, double gain, double attack) {
    const size_t first = firstSample(out, start);
    for (const Mode& m : modes) {
        if (m.freq >= out.rate * 0.48 || m.freq <= 0.0) continue;
        // After seven decay times a mode is below a thousandth of its level. The other bound stops
        // very long decays from running far beyond the clip.
        const size_t count = static_cast<size_t>(std::min(out.seconds() + 1.0, m.decay * 7.0) * out.rate);
        const double w = kTwoPi * m.freq / out.rate;
        for (size_t k = 0; k < count; ++k) {
            const double t = static_cast<double>(k) / out.rate;
            const double env = std::exp(-t / m.decay) * std::min(1.0, t / attack);
            out.add(static_cast<long long>(first + k), std::sin(w * static_cast<double>(k)) * m.amp * env * gain);
        }
    }
}

// Noise under a half-sine envelope lasts for `length`, then the filter gets zeros for twice as
// long so that it can ring out: a 0.003 s burst covers 0.009 s. The silent part still draws from
// `rng`, so changing `length` shifts every later random value of the clip.
void addBurst(Sound& out, Rng& rng, double start, double length, double centre, double q, double gain) {
    Biquad band = Biquad::bandPass(out.rate, centre, q);
    const size_t first = firstSample(out, start);
    const size_t count = static_cast<size_t>(length * out.rate * 3.0);
    for (size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / out.rate;
        const double env = t < length ? std::sin(std::numbers::pi * t / length) : 0.0;
        out.add(static_cast<long long>(first + k), band.process(rng.bipolar() * env) * gain);
    }
}

// Samples are matched by index without resampling, so both sounds need the same rate.
void mixInto(Sound& out, const Sound& in, double start, double gain) {
    const long long first = static_cast<long long>(std::floor(start * out.rate + 0.5));
    for (size_t k = 0; k < in.size(); ++k) out.add(first + static_cast<long long>(k), in.s[k] * gain);
}

// The filter is taken by value, so its running state starts from the caller's copy and is not
// handed back.
void filter(Sound& sound, Biquad f) {
    runAround(sound, [&f](double v) { return f.process(v); });
}

void glidingBand(Sound& sound, const Curve& centre, double q) {
    Biquad band = Biquad::bandPass(sound.rate, centre(0.0), q);
    size_t i = 0;
    runAround(sound, [&](double v) {
        if (i % 32 == 0) band.retune(Biquad::bandPass(sound.rate, centre(sound.time(i)), q));
        // Wrapping the counter makes the second round of a looping sound follow the same curve
        // from its start.
        i = (i + 1) % sound.size();
        return band.process(v);
    });
}

void formants(Sound& sound, const std::vector<Formant>& bank) {
    // Each band must filter the original, not the sum so far. An empty bank leaves silence.
    const Sound dry = sound;
    std::fill(sound.s.begin(), sound.s.end(), 0.0);
    for (const Formant& f : bank) {
        Sound band = dry;
        filter(band, Biquad::bandPass(sound.rate, f.freq, f.q));
        for (size_t i = 0; i < sound.size(); ++i) sound.s[i] += band.s[i] * f.gain;
    }
}

// Phase counts periods, so the first click comes one full period after `start`. At 44100 Hz, a
// rate of 70 gives 630 samples between beats, and a jitter of 0.15 moves each by up to 94 either
// way.
void addPulses(Sound& out, Rng& rng, double start, double length, const Curve& rate, const Curve& amp, double jitter) {
    const size_t first = firstSample(out, start);
    const size_t count = static_cast<size_t>(std::max(0.0, length) * out.rate);
    double phase = 0.0;
    for (size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / out.rate;
        phase += rate(t) / out.rate;
        if (phase >= 1.0) {
            phase -= 1.0;
            const double shift = jitter * rng.bipolar() * out.rate / std::max(1.0, rate(t));
            out.add(static_cast<long long>(first + k) + static_cast<long long>(shift), amp(t));
        }
    }
}

void multiply(Sound& sound, const Curve& gain) {
    for (size_t i = 0; i < sound.size(); ++i) sound.s[i] *= gain(sound.time(i));
}

void saturate(Sound& sound, double drive) {
    const double norm = std::tanh(drive);
    for (double& v : sound.s) v = std::tanh(v * drive) / norm;
}

void fadeIn(Sound& sound, double seconds) {
    const size_t n = std::min(sound.size(), static_cast<size_t>(seconds * sound.rate));
    for (size_t i = 0; i < n; ++i) sound.s[i] *= static_cast<double>(i) / static_cast<double>(n);
}

void fadeOut(Sound& sound, double seconds) {
    const size_t n = std::min(sound.size(), static_cast<size_t>(seconds * sound.rate));
    // Counts back from the end, so the last sample becomes exactly 0. A fade longer than the clip
    // is cut to its length.
    for (size_t i = 0; i < n; ++i) sound.s[sound.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
}

double peakOf(const Sound& sound) {
    double peak = 0.0;
    for (double v : sound.s) peak = std::max(peak, std::abs(v));
    return peak;
}

void normalize(Sound& sound, double peak) {
    const double now = peakOf(sound);
    // A silent clip has no peak to scale by and stays as it is.
    if (now <= 0.0) return;
    for (double& v : sound.s) v *= peak / now;
}

void removeDc(Sound& sound) {
    // A first-order high pass at about 15 Hz.
    const double r = 1.0 - (2.0 * std::numbers::pi * 15.0 / sound.rate);
    double x1 = 0.0;
    double y1 = 0.0;
    // A constant input makes x - x1 zero, so what is left of it shrinks by `r` per sample.
    runAround(sound, [&](double x) {
        const double y = x - x1 + r * y1;
        x1 = x;
        y1 = y;
        return y;
    });
}

// Six combs run side by side, and their sum passes through three all-passes in a row. The dry
// signal keeps its level; `mix` scales only the tail.
void reverb(Sound& sound, double mix, double size, double damping) {
    struct Comb {
        std::vector<double> line;
        size_t at = 0;
        double store = 0.0;
    };
    struct AllPass {
        std::vector<double> line;
        size_t at = 0;
    };
    // The delay lengths below are in samples at 44100 Hz. Scaling by rate keeps their duration,
    // and `size` stretches them: 1116 at size 0.6 becomes 669. The minimum lengths keep tiny sizes
    // from giving an empty line, which the index wrap could not handle.
    const double scale = sound.rate / 44100.0 * size;
    std::vector<Comb> combs;
    for (int length : {1116, 1188, 1277, 1356, 1422, 1491}) {
        combs.push_back(Comb{std::vector<double>(static_cast<size_t>(std::max(8.0, length * scale)), 0.0)});
    }
    std::vector<AllPass> passes;
    for (int length : {556, 441, 341}) {
        passes.push_back(AllPass{std::vector<double>(static_cast<size_t>(std::max(4.0, length * scale)), 0.0)});
    }
    // Must stay below 1, or the tail would grow instead of dying away.
    const double feedback = 0.80;
    runAround(sound, [&](double x) {
        double wet = 0.0;
        for (Comb& c : combs) {
            const double out = c.line[c.at];
            // A low pass inside the loop: higher `damping` makes the treble fade sooner than the
            // bass.
            c.store = out * (1.0 - damping) + c.store * damping;
            c.line[c.at] = x * 0.015 + c.store * feedback;
            c.at = (c.at + 1) % c.line.size();
            wet += out;
        }
        for (AllPass& a : passes) {
            const double delayed = a.line[a.at];
            const double in = wet;
            a.line[a.at] = in + delayed * 0.5;
            wet = delayed - in;
            a.at = (a.at + 1) % a.line.size();
        }
        return x + wet * mix;
    });
}

double expDecay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

// Both parts meet at 1 when t equals `attack`. With an attack of 0 the rise is skipped, so nothing
// divides by zero.
double attackDecay(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// The edges must differ. Callers use 1 - smoothStep for a fall.
double smoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Reaches 1 midway: from 1.05 to 1.8 the peak is at 1.425. If b is not above a, the first test
// catches every t.
double bump(double t, double a, double b) {
    if (t <= a || t >= b) return 0.0;
    return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (t - a) / (b - a));
}

} // namespace soundgen
