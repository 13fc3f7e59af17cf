// Loose items hitting the floor by material, lamps breaking, the lighter, the
// door activator and fuses going into their boxes.
#include "ClipCatalogue.h"
#include "SmoothRandom.h"

#include <cmath>
#include <string>

namespace soundgen {
namespace {

// Builds one-shot sounds for dropped items, breaking lamps, a lighter, an activator and a fuse,
// and registers them as recipes that synthesise only when called with an Rng. For an impact, the
// kind's name selects a constant table of resonances and bounce data, and one strike routine is
// run for the first contact and again for each bounce. The other sounds layer tones, noise bursts
// and ringing modes into one buffer, shaping noisy parts in side buffers before mixing them in.
// Fading and normalising come last, so the gains before them set the balance between layers.
struct Material {
    // Ordered from low to high and starting at 1.0, because hit() weakens and shortens modes by
    // their position here.
    std::vector<double> ratios; // mode frequencies over the base
    double baseLo, baseHi;      // Hz
    double decayLo, decayHi;    // seconds, of the lowest mode
    double click;               // centre of the contact noise, Hz
    // Above 2.0 it also makes hit() use a longer contact noise, as for cardboard and paper.
    double clickGain;
    double thump; // gain of the low body knock
    int bounces;
    double bounceGap; // seconds to the first bounce
};

// The tables are filled by position, so their values must follow the field order of Material. They
// are function statics, so the returned reference stays valid until the program ends. A name that
// matches none of the tests gets the paper table without any error.
const Material& material(const std::string& name) {
    static const Material metal{{1.0, 1.58, 2.41, 3.12, 4.37, 5.9}, 900, 1500, 0.1, 0.2, 6000, 1.2, 0.2, 3, 0.13};
    static const Material glass{{1.0, 1.42, 2.13, 2.89, 3.7}, 2100, 3300, 0.09, 0.16, 7500, 0.9, 0.1, 2, 0.11};
    static const Material wood{{1.0, 1.9, 2.7, 3.9, 5.2}, 170, 260, 0.025, 0.045, 1400, 1.6, 0.9, 1, 0.07};
    static const Material cardboard{{1.0, 1.7, 2.3, 3.4}, 140, 220, 0.018, 0.03, 1900, 2.2, 0.8, 1, 0.05};
    static const Material plastic{{1.0, 1.7, 2.6, 3.3}, 480, 760, 0.03, 0.06, 4000, 1.4, 0.35, 3, 0.09};
    static const Material paper{{1.0}, 300, 400, 0.01, 0.015, 1300, 2.5, 0.3, 0, 0.0};
    if (name == "metal") return metal;
    if (name == "glass") return glass;
    if (name == "wood") return wood;
    if (name == "cardboard") return cardboard;
    if (name == "plastic") return plastic;
    return paper;
}

// One contact at time t: click, body knock, then the ringing modes. The caller picks base once and
// passes it to every bounce, so the item keeps its pitch while decay and mode strengths are drawn
// afresh.
void hit(Sound& out, Rng& rng, const Material& m, double t, double gain, double base) {
    // The comparison counts as 0 or 1, giving a click of 2 ms normally and 6 ms when clickGain
    // exceeds 2.0.
    addBurst(out, rng, t, 0.002 + 0.004 * (m.clickGain > 2.0), m.click, 0.7, gain * m.clickGain);
    if (m.thump > 0.0) {
        // The knock follows the item's pitch but is capped at 140 Hz: a base of 200 gives 120 Hz,
        // while one of 1000 would give 600 and is held at 140. It sinks by 15 percent over its 0.1
        // s.
        addTone(
            out, t, 0.1, [base](double u) { return std::min(140.0, base * 0.6) * (1.0 - 1.5 * u); },
            [gain, m](double u) { return gain * m.thump * attackDecay(u, 0.001, 0.015); });
    }
    std::vector<Mode> modes;
    const double decay = rng.range(m.decayLo, m.decayHi);
    for (size_t k = 0; k < m.ratios.size(); ++k) {
        // Higher modes are weaker and die sooner: for k = 2 the drawn gain is divided by 1.8 and
        // the decay by 1.6. The one percent detuning keeps repeated hits from sounding identical.
        modes.push_back(Mode{base * m.ratios[k] * rng.range(0.99, 1.01), rng.range(0.5, 1.0) / (1.0 + 0.4 * k),
                             decay / (1.0 + 0.3 * k)});
    }
    addModes(out, t, modes, gain * 0.5);
}

// Lays the bounces out in time, then adds extras by kind. Those extras test the name directly, so
// a new material needs its table and, if wanted, its own branches here.
Sound impact(Rng& rng, const std::string& kind, int variant) {
    const Material& m = material(kind);
    Sound out(kRate, kind == "glass" || kind == "metal" ? 0.7 : 0.5);
    const double base = rng.range(m.baseLo, m.baseHi) * (1.0 + 0.04 * variant);
    hit(out, rng, m, 0.003, 1.0, base);
    double t = 0.003;
    // Each bounce comes sooner and softer. For metal with a random factor of 1, hits fall at about
    // 0.003, 0.133, 0.211 and 0.258 s, with gains 1, 0.45, 0.25 and 0.14. Paper has no bounces, so
    // the loop is skipped.
    double gap = m.bounceGap * rng.range(0.8, 1.2);
    double gain = 0.45;
    for (int b = 0; b < m.bounces; ++b) {
        t += gap;
        hit(out, rng, m, t, gain, base);
        gap *= 0.6;
        gain *= 0.55;
    }
    if (kind == "glass") {
        // The bottle's hollow body answers the knock.
        addModes(out, 0.003, {{rng.range(650.0, 850.0), 0.4, 0.05}}, 1.0);
    }
    if (kind == "cardboard" || kind == "paper") {
        // Flaps and pages settling.
        for (int i = 0; i < 12; ++i) {
            const double at = rng.range(0.005, 0.12);
            addBurst(out, rng, at, 0.0015, rng.range(2500.0, 6000.0), 2.0, rng.range(0.05, 0.3) * expDecay(at, 0.05));
        }
    }
    if (kind == "paper") filter(out, Biquad::lowPass(kRate, 5000.0));
    // Filters the whole clip, flap crackles included, and runs before the reverb so the room gets
    // the dulled sound.
    if (kind == "wood" || kind == "cardboard") filter(out, Biquad::lowPass(kRate, 3200.0));
    reverb(out, 0.3, 0.5, 0.4);
    fadeOut(out, 0.1);
    normalize(out, 0.9);
    return out;
}

// A lamp smashed by a thrown item: the bulb's pop, a short electric zap,
// glass shards showering down and a few late tinkles.
Sound lampBreak(Rng& rng, int variant) {
    Sound out(kRate, 1.7);
    // Falls from 190 Hz to 70 Hz over its 0.08 s.
    addTone(
        out, 0.0, 0.08, [](double u) { return 190.0 - 1500.0 * u; },
        [](double u) { return 0.9 * attackDecay(u, 0.001, 0.02); });
    addBurst(out, rng, 0.0, 0.006, 2200.0, 0.3, 3.0);
    // The zap: mains buzz through a broken filament, switching on and off.
    const double zapLength = variant == 2 ? 0.35 : 0.15; // the tube lamp fizzes longer
    Sound zap(kRate, out.seconds());
    addSaw(
        zap, 0.005, zapLength, [](double) { return 100.0; },
        [&](double u) {
            // Drawn anew on every call of this envelope, so about one call in fifty drops to
            // silence and the buzz is torn by tiny gaps.
            const double gate = rng.unit() < 0.02 ? 0.0 : 1.0;
            return gate * expDecay(u, zapLength * 0.5);
        });
    for (int i = 0; i < 25; ++i) {
        const double at = rng.range(0.0, zapLength);
        addBurst(zap, rng, at, 0.001, rng.range(3000.0, 7000.0), 1.5, rng.range(0.5, 2.0) * expDecay(at, zapLength));
    }
    filter(zap, Biquad::highPass(kRate, 400.0));
    mixInto(out, zap, 0.0, 0.35);
    // The shower of shards, dense at first.
    const int shards = 70 + 20 * variant;
    for (int i = 0; i < shards; ++i) {
        const double u = rng.unit();
        // Squaring u crowds the shards towards the start: u = 0.5 lands at 0.154 s, so about half
        // of them fall before that. The latest is at 0.604 s, which keeps the base of the power
        // below positive; a spread beyond 0.7 s would make it negative and the result NaN.
        const double at = 0.004 + u * u * 0.6;
        const double g = std::pow(1.0 - at / 0.7, 1.5) * rng.range(0.2, 1.0);
        const double f = rng.range(2500.0, 9000.0);
        addModes(out, at, {{f, g, rng.range(0.01, 0.05)}, {f * rng.range(1.3, 1.7), g * 0.5, rng.range(0.008, 0.03)}},
                 0.35);
    }
    for (int i = 0; i < 12; ++i) {
        const double at = rng.range(0.25, 1.2);
        addModes(out, at, {{rng.range(3000.0, 8000.0), rng.range(0.05, 0.2), rng.range(0.01, 0.04)}}, 0.35);
    }
    Sound hiss(kRate, out.seconds());
    addNoise(hiss, rng, 1.0);
    filter(hiss, Biquad::highPass(kRate, 3000.0));
    multiply(hiss, [](double t) { return expDecay(t, 0.08); });
    mixInto(out, hiss, 0.0, 0.25);
    reverb(out, 0.4, 0.6, 0.3);
    fadeOut(out, 0.3);
    normalize(out, 0.95);
    return out;
}

// A flip-top lighter: the lid clinks open, the flint wheel rasps, the wick
// catches with a soft whoosh and the flame murmurs.
Sound lighterOn(Rng& rng) {
    Sound out(kRate, 0.9);
    addModes(out, 0.01, {{3100, 1.0, 0.05}, {4650, 0.7, 0.035}, {6900, 0.5, 0.025}, {8200, 0.3, 0.02}}, 0.35);
    addBurst(out, rng, 0.01, 0.002, 5000.0, 0.8, 1.5);
    Sound rasp(kRate, out.seconds());
    addNoise(rasp, rng, 1.0);
    filter(rasp, Biquad::bandPass(kRate, 3500.0, 0.8));
    SmoothRandom grit(rng, 0.003, 1.0);
    // Clipping the negative swings to zero leaves gaps in the noise, so it grates instead of
    // hissing. The sparks below fall inside the same 0.17 to 0.25 s window.
    multiply(rasp, [&](double t) { return bump(t, 0.17, 0.25) * std::max(0.0, grit(t)); });
    mixInto(out, rasp, 0.0, 1.4);
    for (int i = 0; i < 6; ++i) addBurst(out, rng, rng.range(0.18, 0.24), 0.0008, rng.range(7000.0, 9500.0), 2.0, 0.8);
    Sound whoosh(kRate, out.seconds());
    addNoise(whoosh, rng, 1.0);
    filter(whoosh, Biquad::lowPass(kRate, 1400.0));
    // Two parts: the ignition puff, timed to start with the low tone at 0.22 s, and a quiet, slow
    // murmur from 0.3 s. The closing fade takes out what is left of the murmur when the clip ends.
    multiply(whoosh, [](double t) { return attackDecay(t - 0.22, 0.025, 0.12) + 0.12 * expDecay(t - 0.3, 0.35); });
    mixInto(out, whoosh, 0.0, 0.9);
    addTone(
        out, 0.22, 0.15, [](double u) { return 110.0 - 200.0 * u; },
        [](double u) { return 0.25 * attackDecay(u, 0.01, 0.04); });
    fadeOut(out, 0.2);
    normalize(out, 0.85);
    return out;
}

Sound lighterOff(Rng& rng) {
    Sound out(kRate, 0.45);
    Sound puff(kRate, out.seconds());
    addNoise(puff, rng, 1.0);
    filter(puff, Biquad::lowPass(kRate, 900.0));
    multiply(puff, [](double t) { return attackDecay(t, 0.01, 0.04); });
    mixInto(out, puff, 0.0, 0.4);
    // The lid's ring, click and knock share the start time 0.045 s so they fuse into one snap;
    // move them together.
    addModes(out, 0.045, {{1850, 1.0, 0.03}, {2750, 0.8, 0.025}, {4100, 0.6, 0.02}, {5900, 0.4, 0.012}}, 0.5);
    addBurst(out, rng, 0.045, 0.0015, 3000.0, 0.8, 2.0);
    addTone(
        out, 0.045, 0.05, [](double) { return 220.0; }, [](double u) { return 0.3 * attackDecay(u, 0.001, 0.01); });
    reverb(out, 0.2, 0.4, 0.4);
    fadeOut(out, 0.1);
    normalize(out, 0.85);
    return out;
}

// The hand-held door activator firing at a door: a charging chirp, an electric
// zap as the lock takes hold, and a two-beep confirmation.
Sound activatorOn(Rng& rng) {
    Sound out(kRate, 1.3);
    // Exponential, so the pitch climbs evenly to the ear: from 300 Hz to about 2400 Hz, three
    // octaves, in 0.32 s.
    auto chirp = [](double t) { return 300.0 * std::exp(t * 6.5) * (1.0 + 0.01 * std::sin(t * 180.0)); };
    // Reaches zero exactly when the tones end at 0.32 s, where the zap takes over, so the chirp
    // does not stop with a click.
    auto rise = [](double t) { return smoothStep(0.0, 0.3, t) * (1.0 - smoothStep(0.305, 0.32, t)); };
    addTone(out, 0.0, 0.32, chirp, [&](double t) { return 0.3 * rise(t); });
    addTone(
        out, 0.0, 0.32, [&](double t) { return chirp(t) * 2.0; }, [&](double t) { return 0.1 * rise(t); });
    Sound zap(kRate, out.seconds());
    addSaw(
        zap, 0.32, 0.35, [](double) { return 60.0; }, [](double u) { return expDecay(u, 0.15); });
    Sound crackle(kRate, out.seconds());
    addNoise(crackle, rng, 1.0);
    SmoothRandom flicker(rng, 0.004, 2.0);
    multiply(crackle, [&](double t) { return bump(t, 0.31, 0.6) * std::max(0.0, flicker(t)); });
    // Mixed in before the filter and saturation so that buzz and crackle are distorted together as
    // one spark.
    mixInto(zap, crackle, 0.0, 0.7);
    filter(zap, Biquad::bandPass(kRate, 900.0, 0.7));
    saturate(zap, 2.5);
    mixInto(out, zap, 0.0, 0.5);
    addBurst(out, rng, 0.32, 0.004, 2500.0, 0.5, 2.0);
    for (double at : {0.78, 0.93}) {
        addTone(
            out, at, 0.08, [](double) { return 1320.0; },
            [](double u) { return 0.25 * smoothStep(0.0, 0.004, u) * (1.0 - smoothStep(0.06, 0.08, u)); });
        // Three times the beep's frequency at about a quarter of its level, which gives it a
        // harder, electronic edge.
        addTone(
            out, at, 0.08, [](double) { return 3960.0; },
            [](double u) { return 0.06 * smoothStep(0.0, 0.004, u) * (1.0 - smoothStep(0.06, 0.08, u)); });
    }
    reverb(out, 0.25, 0.5, 0.4);
    fadeOut(out, 0.15);
    normalize(out, 0.85);
    return out;
}

// A fuse pushed into a fuse box: a short scrape, a firm snap, then the box
// hums into life with a few sparks.
Sound fuseInsert(Rng& rng) {
    Sound out(kRate, 1.4);
    Sound scrape(kRate, out.seconds());
    addNoise(scrape, rng, 1.0);
    filter(scrape, Biquad::bandPass(kRate, 1800.0, 1.2));
    // Swells, then cuts off dead at 0.125 s, leaving 5 ms of quiet before the snap at 0.13 s.
    multiply(scrape, [](double t) { return smoothStep(0.0, 0.11, t) * (t < 0.125 ? 1.0 : 0.0); });
    mixInto(out, scrape, 0.0, 0.5);
    addModes(out, 0.13, {{1200, 1.0, 0.035}, {2100, 0.7, 0.025}, {3400, 0.5, 0.02}, {5200, 0.3, 0.012}}, 0.45);
    addBurst(out, rng, 0.13, 0.002, 4000.0, 0.8, 2.5);
    addTone(
        out, 0.13, 0.08, [](double) { return 140.0; }, [](double u) { return 0.5 * attackDecay(u, 0.001, 0.02); });
    Sound hum(kRate, out.seconds());
    addSaw(
        hum, 0.2, 1.2, [](double) { return 50.0; },
        [](double u) { return smoothStep(0.0, 0.3, u) * (1.0 - 0.5 * smoothStep(0.3, 1.2, u)); });
    // Weakens the 50 Hz fundamental so that the saw's overtones carry the hum.
    filter(hum, Biquad::highPass(kRate, 90.0));
    filter(hum, Biquad::lowPass(kRate, 2500.0));
    mixInto(out, hum, 0.0, 0.22);
    for (int i = 0; i < 8; ++i) {
        addBurst(out, rng, rng.range(0.15, 0.4), 0.0008, rng.range(3000.0, 8000.0), 1.5, rng.range(0.3, 1.0));
    }
    reverb(out, 0.3, 0.5, 0.4);
    fadeOut(out, 0.35);
    normalize(out, 0.85);
    return out;
}

} // namespace

// Appends to the list without clearing it. The number in each name is also the variant passed to
// the synthesis, so renumbering changes the sound: lamp_break_2 is the one with the long zap.
void addItemClips(std::vector<ClipRecipe>& out) {
    const std::pair<const char*, int> kinds[] = {{"metal", 3},     {"glass", 3},   {"wood", 2},
                                                 {"cardboard", 2}, {"plastic", 3}, {"paper", 2}};
    for (const auto& [kind, count] : kinds) {
        for (int i = 1; i <= count; ++i) {
            // Gives the name as a string, for joining the parts, and lets the recipe hold its own
            // copy that outlives this loop.
            const std::string k = kind;
            out.push_back({"impact_" + k + "_" + std::to_string(i), false, [k, i](Rng& r) { return impact(r, k, i); }});
        }
    }
    for (int i = 1; i <= 3; ++i) {
        out.push_back({"lamp_break_" + std::to_string(i), false, [i](Rng& r) { return lampBreak(r, i); }});
    }
    out.push_back({"lighter_on", false, [](Rng& r) { return lighterOn(r); }});
    out.push_back({"lighter_off", false, [](Rng& r) { return lighterOff(r); }});
    out.push_back({"activator_on", false, [](Rng& r) { return activatorOn(r); }});
    out.push_back({"fuse_insert", false, [](Rng& r) { return fuseInsert(r); }});
}

} // namespace soundgen
