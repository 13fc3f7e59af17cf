// The player's own sounds: footsteps on metal floors, landings, the pain of a
// hard fall and the rustle of a collected document.
#include "ClipCatalogue.h"
#include "SmoothRandom.h"

#include <cmath>
#include <string>

namespace soundgen {
namespace {

// One foot meeting a metal plate: the weight's thump, the contact click and the
// plate's ringing modes (spread by `scale`, the plate's size).
void plateStrike(Sound& out, Rng& rng, double t, double gain, double scale) {
    addTone(
        out, t, 0.12, [](double u) { return 120.0 - 250.0 * u; },
        [gain](double u) { return gain * 0.7 * attackDecay(u, 0.002, 0.022); });
    addBurst(out, rng, t, 0.003, 2600.0, 0.7, gain * 2.2);
    static const double base[] = {287, 451, 698, 1034, 1486, 2120, 2890, 3710};
    std::vector<Mode> modes;
    for (int k = 0; k < 8; ++k) {
        modes.push_back(Mode{base[k] * scale * (1.0 + rng.range(-0.025, 0.025)),
                             rng.range(0.45, 1.0) / (1.0 + 0.35 * k), rng.range(0.07, 0.16) / (1.0 + 0.18 * k)});
    }
    addModes(out, t, modes, gain * 0.32);
}

Sound metalStep(Rng& rng, int variant) {
    Sound out(kRate, 0.55);
    const double scale = 0.86 + 0.06 * variant + rng.range(-0.02, 0.02);
    const double toe = rng.range(0.045, 0.085);
    plateStrike(out, rng, 0.004, 1.0, scale);
    addBurst(out, rng, 0.01, toe, 3800.0, 0.9, 0.05); // the sole rolling forward
    plateStrike(out, rng, 0.004 + toe, rng.range(0.45, 0.7), scale * rng.range(1.03, 1.1));
    // A loose grating panel answering a moment later on some steps.
    if (variant % 2 == 1) addBurst(out, rng, toe + rng.range(0.03, 0.06), 0.002, 4200.0, 2.0, 0.5);
    reverb(out, 0.45, 0.6, 0.35);
    fadeOut(out, 0.12);
    normalize(out, 0.9);
    return out;
}

Sound landingThud(Rng& rng, int variant) {
    Sound out(kRate, 1.1);
    const double scale = 0.9 + 0.1 * variant;
    const double second = rng.range(0.015, 0.04);
    for (int foot = 0; foot < 2; ++foot) {
        const double t = 0.005 + foot * second;
        const double g = foot == 0 ? 1.0 : 0.75;
        addTone(
            out, t, 0.35, [](double u) { return 45.0 + 90.0 * std::exp(-u / 0.05); },
            [g](double u) { return g * attackDecay(u, 0.003, 0.08); });
        addBurst(out, rng, t, 0.03, 380.0, 0.5, g * 3.0);
        static const double base[] = {142, 233, 367, 521, 774, 1090, 1530};
        std::vector<Mode> modes;
        for (int k = 0; k < 7; ++k) {
            modes.push_back(Mode{base[k] * scale * rng.range(0.97, 1.03), rng.range(0.5, 1.0) / (1.0 + 0.3 * k),
                                 rng.range(0.15, 0.35) / (1.0 + 0.2 * k)});
        }
        addModes(out, t, modes, g * 0.22);
    }
    // Loose gratings rattling after the weight comes down.
    for (int i = 0; i < 9; ++i) {
        const double t = rng.range(0.05, 0.3);
        addBurst(out, rng, t, 0.0015, rng.range(2800.0, 5200.0), 3.0, rng.range(0.1, 0.35) * expDecay(t, 0.12));
    }
    addBurst(out, rng, 0.0, 0.09, 1800.0, 0.5, 0.08); // clothes
    saturate(out, 1.4);
    reverb(out, 0.55, 0.85, 0.35);
    fadeOut(out, 0.3);
    normalize(out, 0.95);
    return out;
}

Sound paperRustle(Rng& rng, int variant) {
    const double length = 0.75 + 0.1 * variant;
    Sound out(kRate, length + 0.1);
    // Two or three hand movements, each a swell of crackles.
    const double a = rng.range(0.0, 0.05);
    const double b = rng.range(0.25, 0.4);
    auto density = [=](double t) { return bump(t, a, a + 0.45) + 0.75 * bump(t, b, length) + 0.4 * bump(t, 0.1, 0.3); };
    for (double t = 0.0; t < length; t += 0.001) {
        const double d = density(t);
        if (rng.unit() < d * 0.5) {
            addBurst(out, rng, t, rng.range(0.0008, 0.003), rng.range(2500.0, 8500.0), rng.range(1.5, 4.0),
                     rng.range(0.15, 1.0) * d);
        }
    }
    Sound swish(kRate, out.seconds());
    addNoise(swish, rng, 1.0);
    filter(swish, Biquad::bandPass(kRate, 3200.0, 0.6));
    multiply(swish, density);
    mixInto(out, swish, 0.0, 0.12);
    filter(out, Biquad::highPass(kRate, 700.0));
    fadeOut(out, 0.08);
    normalize(out, 0.8);
    return out;
}

// A man's groan from a hard fall: a glottal buzz through moving vowel
// formants ("uh" opening to "ah" and closing), pitch falling into a rasp, a
// breath out, and a faint ringing in the ears.
Sound pain(Rng& rng) {
    Sound out(kRate, 2.6);
    const double voiced = 1.0;
    SmoothRandom wobble(rng, 0.03, voiced + 0.1);
    auto f0 = [&](double t) {
        const double contour = t < 0.08 ? 150.0 + 200.0 * t : 166.0 - 70.0 * smoothStep(0.08, voiced, t);
        return contour * (1.0 + 0.025 * wobble(t));
    };
    Sound voice(kRate, out.seconds());
    addSaw(voice, 0.0, voiced, f0, [&](double t) {
        const double env = smoothStep(0.0, 0.05, t) * (1.0 - smoothStep(0.6, voiced, t));
        return env * (1.0 + 0.15 * wobble(t * 3.1));
    });
    // The rasp at the end: the buzz breaks into irregular pulses.
    addPulses(
        voice, rng, 0.6, 0.45, [](double t) { return 70.0 - 30.0 * t; },
        [](double t) { return 0.8 * bump(t, 0.0, 0.45); }, 0.15);
    Sound breath(kRate, out.seconds());
    addNoise(breath, rng, 1.0);
    multiply(breath, [](double t) { return 0.08 * smoothStep(0.0, 0.05, t) * (1.0 - smoothStep(0.8, 1.4, t)); });
    mixInto(voice, breath, 0.0, 1.0);
    filter(voice, Biquad::lowPass(kRate, 3500.0));

    auto openness = [](double t) { return bump(t, 0.0, 1.1); }; // 0 "uh" .. 1 "ah"
    Sound f1 = voice;
    glidingBand(
        f1, [&](double t) { return 520.0 + 230.0 * openness(t); }, 5.0);
    Sound f2 = voice;
    glidingBand(
        f2, [&](double t) { return 1000.0 + 200.0 * openness(t); }, 7.0);
    Sound f3 = voice;
    glidingBand(
        f3, [](double) { return 2500.0; }, 9.0);
    for (size_t i = 0; i < out.size(); ++i) out.s[i] = f1.s[i] + 0.6 * f2.s[i] + 0.25 * f3.s[i];
    saturate(out, 2.0);

    // A tired breath out after the groan.
    Sound exhale(kRate, out.seconds());
    addNoise(exhale, rng, 1.0);
    formants(exhale, {{600.0, 3.0, 1.0}, {1100.0, 4.0, 0.5}, {2600.0, 5.0, 0.2}});
    filter(exhale, Biquad::lowPass(kRate, 2000.0));
    multiply(exhale, [](double t) { return bump(t, 1.05, 1.8); });
    mixInto(out, exhale, 0.0, 0.35);

    addTone(
        out, 0.15, 2.4, [](double) { return 3950.0; },
        [](double t) { return 0.015 * smoothStep(0.0, 0.3, t) * expDecay(t, 0.9); });
    reverb(out, 0.25, 0.5, 0.4);
    fadeOut(out, 0.4);
    normalize(out, 0.9);
    return out;
}

} // namespace

void addPlayerClips(std::vector<ClipRecipe>& out) {
    for (int i = 1; i <= 6; ++i) {
        out.push_back({"step_metal_" + std::to_string(i), false, [i](Rng& r) { return metalStep(r, i); }});
    }
    for (int i = 1; i <= 3; ++i) {
        out.push_back({"land_thud_" + std::to_string(i), false, [i](Rng& r) { return landingThud(r, i); }});
    }
    for (int i = 1; i <= 3; ++i) {
        out.push_back({"paper_rustle_" + std::to_string(i), false, [i](Rng& r) { return paperRustle(r, i); }});
    }
    out.push_back({"pain", false, [](Rng& r) { return pain(r); }});
}

} // namespace soundgen
