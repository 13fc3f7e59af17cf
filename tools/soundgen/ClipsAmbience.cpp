// Loading-screen drones, the sting of death and the interface click.
#include "ClipCatalogue.h"
#include "SmoothRandom.h"

#include <cmath>
#include <string>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * 3.141592653589793;
constexpr double kDroneLength = 8.0;
// The drones are dark and slow, with nothing above 3 kHz: half the rate keeps them small.
constexpr int kDroneRate = kRate / 2;

// A pair of slightly detuned sines that beat slowly.
void addBeating(Sound& out, double freq, double detune, double gain, const Curve& swell) {
    // The two tones drift in and out of step at the difference of their frequencies: a detune of
    // 0.15 Hz gives one beat in about 6.7 seconds.
    addTone(
        out, 0.0, out.seconds(), [freq](double) { return freq; }, [&](double t) { return gain * swell(t); });
    addTone(
        out, 0.0, out.seconds(), [freq, detune](double) { return freq + detune; },
        [&](double t) { return gain * swell(t); }, 1.3);
}

// Wind in the ducts: noise through a band whose loudness wanders.
void addWind(Sound& out, Rng& rng, double centre, double q, double gain) {
    // The noise gets a buffer of its own so that the band filter and the gusts leave what is
    // already in `out` alone. It is made at kDroneRate, so `out` should be a drone too. The noise
    // draws from rng before the gusts do; swapping them would change the sound made from the same
    // seed.
    Sound wind(kDroneRate, out.seconds());
    addNoise(wind, rng, 1.0);
    filter(wind, Biquad::bandPass(kDroneRate, centre, q));
    SmoothRandom gust(rng, 0.9, out.seconds());
    multiply(wind, [&](double t) { return 0.6 + 0.4 * gust(t); });
    mixInto(out, wind, 0.0, gain);
}

// The shared last steps of the drones, where the order matters. The fades come after the reverb so
// that its tail also dies away by the end of the clip, and normalize comes last so that the peak
// is set on the finished sound. At 0.75 it lies under the 0.89 above which renderClipBytes scales
// a clip down.
Sound droneFinish(Sound out) {
    filter(out, Biquad::lowPass(kDroneRate, 3000.0));
    reverb(out, 0.6, 1.4, 0.4);
    fadeIn(out, 1.5);
    fadeOut(out, 2.0);
    normalize(out, 0.75);
    return out;
}

// A deep mains hum with a slow swell and wind.
Sound droneHum(Rng& rng) {
    Sound out(kDroneRate, kDroneLength);
    // One full cycle over the 8 seconds of the clip: loudest at 2 s with 1.0, quietest at 6 s with
    // 0.4.
    auto swell = [](double t) { return 0.7 + 0.3 * std::sin(kTwoPi * t / 8.0); };
    addBeating(out, 41.2, 0.15, 0.35, swell);
    addBeating(out, 82.4, 0.3, 0.15, swell);
    // Kept apart from `out` so that the low-pass darkens only the saw. Its cutoff of 220 Hz is the
    // fourth harmonic of 55 Hz.
    Sound saw(kDroneRate, kDroneLength);
    addSaw(
        saw, 0.0, kDroneLength, [](double) { return 55.0; }, [](double) { return 1.0; }, 30);
    filter(saw, Biquad::lowPass(kDroneRate, 220.0));
    mixInto(out, saw, 0.0, 0.15);
    addWind(out, rng, 300.0, 0.8, 0.5);
    return droneFinish(out);
}

// A low drone with the distant groans of a straining structure.
Sound droneGroans(Rng& rng) {
    Sound out(kDroneRate, kDroneLength);
    addBeating(out, 36.7, 0.2, 0.35, [](double) { return 1.0; });
    addBeating(out, 73.4, 0.35, 0.12, [](double) { return 1.0; });
    for (int i = 0; i < 3; ++i) {
        // Starts lie 2.3 s apart plus up to half a second, and a groan can last 2.4 s, so
        // neighbours may overlap: one from 0.8 to 3.2 s runs into another that starts at 3.1 s.
        const double at = 0.8 + i * 2.3 + rng.range(0.0, 0.5);
        const double span = rng.range(1.5, 2.4);
        const double from = rng.range(160.0, 200.0);
        SmoothRandom wobble(rng, 0.15, span + 0.2);
        // Each groan has its own buffer because saturate is not linear: run on the mix, it would
        // distort overlapping groans and the drone together.
        Sound groan(kDroneRate, kDroneLength);
        // Apart from the wobble, the pitch sinks by a fifth of its value over the groan, for
        // example from 200 to 160 Hz.
        addSaw(
            groan, at, span,
            [&, from, span](double u) { return from * (1.0 - 0.2 * u / span) * (1.0 + 0.02 * wobble(u)); },
            [span](double u) { return bump(u, 0.0, span); }, 20);
        formants(groan, {{300.0, 4.0, 1.0}, {700.0, 6.0, 0.5}, {1300.0, 8.0, 0.25}});
        saturate(groan, 2.0);
        mixInto(out, groan, 0.0, 0.3);
        // A knock four fifths of the way through the groan. It goes straight into `out`, past the
        // formants and the saturation.
        addModes(out, at + span * 0.8, {{rng.range(90.0, 130.0), 1.0, 0.8}, {rng.range(250.0, 320.0), 0.5, 0.5}}, 0.15);
    }
    addWind(out, rng, 180.0, 0.7, 0.35);
    return droneFinish(out);
}

// A dissonant cluster that trembles, with swells of breath-like noise.
Sound droneCluster(Rng& rng) {
    Sound out(kDroneRate, kDroneLength);
    // The first two notes are a semitone apart, which makes the roughness; the third is a fifth
    // above the first.
    const double notes[] = {110.0, 116.54, 164.81};
    for (int i = 0; i < 3; ++i) {
        const double f = notes[i];
        // Rates of 0.13, 0.20 and 0.27 Hz keep the three notes from swelling together.
        const double rate = 0.13 + 0.07 * i;
        addTone(
            out, 0.0, kDroneLength, [f](double) { return f; },
            [rate](double t) { return 0.12 * (0.6 + 0.4 * std::sin(kTwoPi * rate * t)); }, i * 0.7);
        // A quiet octave above the note, 0.4 Hz sharp. Its cosine puts the swell a quarter cycle
        // away from that of the note below.
        addTone(
            out, 0.0, kDroneLength, [f](double) { return f * 2.0 + 0.4; },
            [rate](double t) { return 0.03 * (0.6 + 0.4 * std::cos(kTwoPi * rate * t)); });
    }
    Sound breath(kDroneRate, kDroneLength);
    addNoise(breath, rng, 1.0);
    filter(breath, Biquad::bandPass(kDroneRate, 1200.0, 2.0));
    // Two breaths, from 1 to 3.5 s and from 4 to 7 s, with a short gap between them.
    multiply(breath, [](double t) { return bump(t, 1.0, 3.5) + bump(t, 4.0, 7.0); });
    mixInto(out, breath, 0.0, 0.35);
    addBeating(out, 55.0, 0.12, 0.2, [](double) { return 1.0; });
    return droneFinish(out);
}

// Slow thumps like a heartbeat heard through the walls, under a drone and a
// thin, wavering whistle.
Sound dronePulse(Rng& rng) {
    Sound out(kDroneRate, kDroneLength);
    addBeating(out, 49.0, 0.1, 0.3, [](double) { return 1.0; });
    // Gives six double beats, at 0.6, 1.85 and so on up to 6.85 s. The last one ends at 7.53 s,
    // inside the clip.
    for (double at = 0.6; at < kDroneLength - 1.0; at += 1.25) {
        for (int beat = 0; beat < 2; ++beat) {
            // The pitch drops from 60 towards 35 Hz within a fraction of a second, which makes a
            // thump rather than a note. The second beat is softer, 0.4 against 0.6.
            addTone(
                out, at + beat * 0.28, 0.4, [](double u) { return 35.0 + 25.0 * std::exp(-u / 0.05); },
                [beat](double u) { return (beat == 0 ? 0.6 : 0.4) * attackDecay(u, 0.01, 0.09); });
        }
    }
    SmoothRandom vibrato(rng, 0.3, kDroneLength);
    addTone(
        out, 0.0, kDroneLength, [&](double t) { return 1760.0 * (1.0 + 0.01 * vibrato(t)); },
        [](double t) { return 0.012 * smoothStep(1.0, 4.0, t); });
    addWind(out, rng, 250.0, 0.9, 0.3);
    return droneFinish(out);
}

// The moment of death: a sub boom and a metal slam under a screeching
// dissonant chord that trembles and dies away.
Sound deathSting(Rng& rng) {
    Sound out(kRate, 4.0);
    // The boom falls from 90 Hz towards 30 Hz and is down to about 52 Hz after 0.15 s.
    addTone(
        out, 0.0, 1.5, [](double u) { return 30.0 + 60.0 * std::exp(-u / 0.15); },
        [](double u) { return attackDecay(u, 0.005, 0.5); });
    addBurst(out, rng, 0.0, 0.03, 400.0, 0.4, 3.0);
    addModes(out, 0.0,
             {{110, 1.0, 1.2},
              {245, 0.8, 0.9},
              {390, 0.6, 0.7},
              {610, 0.5, 0.5},
              {880, 0.4, 0.4},
              {1270, 0.3, 0.3},
              {1800, 0.2, 0.2}},
             0.35);
    Sound chord(kRate, out.seconds());
    // Two pairs a semitone apart. The pitch trembles at 5.5 Hz and the loudness at 7 Hz, so the
    // two movements do not run in step.
    for (const double f : {440.0, 466.16, 622.25, 659.26}) {
        addSaw(
            chord, 0.0, 3.9, [f](double t) { return f * (1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t)); },
            [](double t) { return attackDecay(t, 0.03, 1.1) * (0.8 + 0.2 * std::sin(kTwoPi * 7.0 * t)); }, 25);
    }
    filter(chord, Biquad::lowPass(kRate, 3200.0));
    // Takes the low end out of the chord and leaves that range to the boom.
    filter(chord, Biquad::highPass(kRate, 250.0));
    mixInto(out, chord, 0.0, 0.18);
    reverb(out, 0.7, 1.5, 0.3);
    fadeOut(out, 0.6);
    // This peak is above the 0.89 limit in renderClipBytes, which lowers the clip again before
    // encoding.
    normalize(out, 0.95);
    return out;
}

Sound uiClick(Rng& rng) {
    Sound out(kRate, 0.1);
    // The burst and the ringing modes both start at 2 ms so that they are heard as one click.
    addBurst(out, rng, 0.002, 0.0015, 3000.0, 0.8, 1.0);
    addModes(out, 0.002, {{2200, 1.0, 0.012}, {1100, 0.6, 0.02}}, 0.5);
    fadeOut(out, 0.03);
    normalize(out, 0.6);
    return out;
}

} // namespace

// The name is more than a label: renderClipBytes seeds the random numbers from it and clipFileName
// builds the file name from it, so renaming a clip also changes how it sounds. None is marked as a
// loop, since each one fades out at its end.
void addAmbienceClips(std::vector<ClipRecipe>& out) {
    out.push_back({"loading_drone_1", false, [](Rng& r) { return droneHum(r); }});
    out.push_back({"loading_drone_2", false, [](Rng& r) { return droneGroans(r); }});
    out.push_back({"loading_drone_3", false, [](Rng& r) { return droneCluster(r); }});
    out.push_back({"loading_drone_4", false, [](Rng& r) { return dronePulse(r); }});
    out.push_back({"death_sting", false, [](Rng& r) { return deathSting(r); }});
    out.push_back({"ui_click", false, [](Rng& r) { return uiClick(r); }});
}

} // namespace soundgen
