// The monsters: the darkness spider's endless skittering, the big monster's
// breathing and its heavy steps.
#include "ClipCatalogue.h"
#include "SmoothRandom.h"

#include <cmath>
#include <string>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * 3.141592653589793;

// Four seconds that repeat seamlessly: bursts of chitinous leg taps, a dry
// hiss like a whisper, chittering trills and two low tones beating against
// each other.
Sound spiderLoop(Rng& rng) {
    const double length = 4.0;
    Sound out(kRate, length, true);
    double t = 0.0;
    while (t < length) {
        const int taps = 3 + rng.index(5);
        for (int i = 0; i < taps; ++i) {
            const double at = t + i * rng.range(0.025, 0.055);
            const double g = rng.range(0.3, 1.0);
            addModes(
                out, at,
                {{rng.range(3000.0, 6000.0), g, rng.range(0.003, 0.008)}, {rng.range(1800.0, 2500.0), g * 0.6, 0.004}},
                0.3);
            addBurst(out, rng, at, 0.0006, 7000.0, 1.5, g * 1.2);
        }
        t += rng.range(0.18, 0.45);
    }
    for (int trill = 0; trill < 2; ++trill) {
        const double at = rng.range(0.0, length);
        addPulses(
            out, rng, at, 0.3, [](double) { return 45.0; }, [](double u) { return 0.5 * bump(u, 0.0, 0.3); }, 0.05);
    }
    Sound hiss(kRate, length, true);
    addNoise(hiss, rng, 1.0);
    filter(hiss, Biquad::bandPass(kRate, 2600.0, 1.2));
    SmoothRandom breath(rng, 0.25, length, length);
    multiply(hiss, [&](double u) {
        const double b = 0.5 + 0.5 * breath(u);
        return b * b;
    });
    mixInto(out, hiss, 0.0, 0.3);
    for (const double f : {65.0, 67.5, 130.5}) {
        addTone(
            out, 0.0, length, [f](double) { return f; },
            [f](double u) { return (f > 100.0 ? 0.04 : 0.08) * (1.0 + 0.3 * std::sin(kTwoPi * 0.5 * u)); });
    }
    normalize(out, 0.7);
    return out;
}

// One slow breath of something large: a rasping draw of air, a pause, then a
// long exhale with a growl in it. Four seconds that repeat seamlessly.
Sound monsterBreathLoop(Rng& rng) {
    const double length = 4.0;
    Sound out(kRate, length, true);
    Sound inhale(kRate, length, true);
    addNoise(inhale, rng, 1.0);
    formants(inhale, {{900.0, 3.0, 1.0}, {1500.0, 4.0, 0.6}, {2700.0, 5.0, 0.3}});
    multiply(inhale, [](double t) { return std::pow(bump(t, 0.0, 1.3), 1.5) * (0.6 + 0.4 * smoothStep(0.0, 1.2, t)); });
    mixInto(out, inhale, 0.0, 0.5);

    Sound growl(kRate, length, true);
    addPulses(
        growl, rng, 1.5, 1.9, [](double u) { return 62.0 - 8.0 * u; },
        [](double u) { return bump(u, 0.0, 1.9) * (0.7 + 0.3 * std::sin(kTwoPi * 28.0 * u)); }, 0.12);
    Sound air(kRate, length, true);
    addNoise(air, rng, 1.0);
    multiply(air, [](double t) { return 0.15 * bump(t, 1.45, 3.5); });
    mixInto(growl, air, 0.0, 1.0);
    formants(growl, {{500.0, 4.0, 1.0}, {900.0, 5.0, 0.6}, {2300.0, 6.0, 0.25}});
    mixInto(out, growl, 0.0, 1.0);
    addTone(
        out, 1.5, 1.9, [](double) { return 45.0; }, [](double u) { return 0.12 * bump(u, 0.0, 1.9); });
    // Wet clicks of a mouth that does not close.
    for (int i = 0; i < 4; ++i) {
        addBurst(out, rng, rng.range(1.3, 1.5) + i * 0.5, 0.001, rng.range(1500.0, 3000.0), 3.0, 0.4);
    }
    filter(out, Biquad::lowPass(kRate, 4500.0));
    normalize(out, 0.8);
    return out;
}

// A heavy foot coming down on the metal floor: a deep thud, the plate's low
// ring, the slap of flesh and claws scraping.
Sound monsterStep(Rng& rng, int variant) {
    Sound out(kRate, 1.0);
    addTone(
        out, 0.0, 0.4, [](double u) { return 38.0 + 35.0 * std::exp(-u / 0.06); },
        [](double u) { return attackDecay(u, 0.004, 0.12); });
    addBurst(out, rng, 0.0, 0.02, 250.0, 0.5, 3.5);
    addBurst(out, rng, 0.004, 0.01, 900.0, 0.7, 1.2);
    const double plate[] = {60, 118, 187, 265, 410, 590};
    std::vector<Mode> modes;
    for (int k = 0; k < 6; ++k) {
        modes.push_back(Mode{plate[k] * (0.95 + 0.05 * variant) * rng.range(0.97, 1.03),
                             rng.range(0.6, 1.0) / (1.0 + 0.3 * k), rng.range(0.2, 0.45) / (1.0 + 0.2 * k)});
    }
    addModes(out, 0.0, modes, 0.3);
    Sound scrape(kRate, out.seconds());
    addNoise(scrape, rng, 1.0);
    filter(scrape, Biquad::bandPass(kRate, 3500.0, 1.0));
    multiply(scrape, [](double t) { return bump(t, 0.02, 0.12); });
    mixInto(out, scrape, 0.0, 0.12);
    for (int i = 0; i < 2 + variant % 2; ++i) {
        addModes(out, rng.range(0.01, 0.05), {{rng.range(4000.0, 6000.0), 1.0, 0.006}}, 0.12);
    }
    saturate(out, 1.5);
    reverb(out, 0.5, 1.1, 0.35);
    fadeOut(out, 0.3);
    normalize(out, 0.95);
    return out;
}

} // namespace

void addCreatureClips(std::vector<ClipRecipe>& out) {
    out.push_back({"spider_loop", true, [](Rng& r) { return spiderLoop(r); }});
    out.push_back({"monster_breath_loop", true, [](Rng& r) { return monsterBreathLoop(r); }});
    for (int i = 1; i <= 3; ++i) {
        out.push_back({"monster_step_" + std::to_string(i), false, [i](Rng& r) { return monsterStep(r, i); }});
    }
}

} // namespace soundgen
