// Everything that opens: the automatic sliding doors, the gates of the gate
// rooms, the elevator and the hinged doors.
#include "ClipCatalogue.h"
#include "SmoothRandom.h"

#include <cmath>
#include <string>

namespace soundgen {
namespace {

Sound autoDoorStart(Rng& rng) {
    Sound out(kRate, 0.7);
    // The solenoid releasing the lock, then the air of the pneumatic drive.
    addModes(out, 0.005, {{420, 1.0, 0.06}, {980, 0.6, 0.04}, {1730, 0.4, 0.03}, {2650, 0.25, 0.02}}, 0.6);
    addBurst(out, rng, 0.005, 0.003, 1500.0, 0.6, 2.0);
    Sound air(kRate, out.seconds());
    addNoise(air, rng, 1.0);
    filter(air, Biquad::highPass(kRate, 2200.0));
    filter(air, Biquad::lowPass(kRate, 7000.0));
    multiply(air, [](double t) { return attackDecay(t - 0.02, 0.02, 0.18); });
    mixInto(out, air, 0.0, 0.35);
    reverb(out, 0.35, 0.6, 0.4);
    fadeOut(out, 0.15);
    normalize(out, 0.85);
    return out;
}

// The sliding door's drive while the leaf moves: motor, gear whine, the rattle
// of the leaf in its rail and a low rumble. Two seconds that repeat seamlessly:
// every tone and wobble completes whole cycles in the loop.
Sound autoDoorMotorLoop(Rng& rng) {
    Sound out(kRate, 2.0, true);
    const double twoPi = 2.0 * 3.141592653589793;
    addSaw(
        out, 0.0, 2.0, [&](double t) { return 98.0 + 1.5 * std::sin(twoPi * t); },
        [&](double t) { return 0.35 * (1.0 + 0.1 * std::sin(twoPi * 2.0 * t)); });
    filter(out, Biquad::lowPass(kRate, 1400.0));
    addTone(
        out, 0.0, 2.0, [&](double t) { return 784.0 + 6.0 * std::sin(twoPi * 3.0 * t); }, [](double) { return 0.05; });
    addTone(
        out, 0.0, 2.0, [](double) { return 1568.0; }, [](double) { return 0.02; });
    for (int i = 0; i < 24; ++i) {
        const double at = i / 12.0 + rng.range(0.0, 0.01);
        addModes(out, at, {{rng.range(2200.0, 3800.0), rng.range(0.3, 1.0), 0.006}}, 0.12);
    }
    Sound rumble(kRate, 2.0, true);
    addNoise(rumble, rng, 1.0);
    filter(rumble, Biquad::lowPass(kRate, 180.0));
    mixInto(out, rumble, 0.0, 0.6);
    Sound hiss(kRate, 2.0, true);
    addNoise(hiss, rng, 1.0);
    filter(hiss, Biquad::bandPass(kRate, 3000.0, 0.7));
    mixInto(out, hiss, 0.0, 0.04);
    normalize(out, 0.7);
    return out;
}

Sound autoDoorStop(Rng& rng) {
    Sound out(kRate, 1.0);
    addModes(out, 0.005, {{85, 1.0, 0.2}, {160, 0.8, 0.15}, {290, 0.6, 0.1}, {470, 0.4, 0.07}, {760, 0.25, 0.05}}, 0.8);
    addBurst(out, rng, 0.005, 0.01, 600.0, 0.6, 3.0);
    addModes(out, 0.055, {{1900, 1.0, 0.02}, {3100, 0.6, 0.015}, {4700, 0.3, 0.01}}, 0.3);
    for (int i = 0; i < 4; ++i) {
        const double at = 0.08 + i * rng.range(0.03, 0.05);
        addModes(out, at, {{rng.range(1500.0, 3000.0), 1.0, 0.01}}, 0.12 * expDecay(at, 0.1));
    }
    saturate(out, 1.3);
    reverb(out, 0.45, 0.7, 0.35);
    fadeOut(out, 0.3);
    normalize(out, 0.9);
    return out;
}

// The door refusing to move while blocked: three pulses of a harsh buzzer.
Sound autoDoorBlocked(Rng&) {
    Sound out(kRate, 0.9);
    Sound buzz(kRate, out.seconds());
    for (int i = 0; i < 3; ++i) {
        const double at = 0.01 + i * 0.21;
        auto gate = [](double u) { return smoothStep(0.0, 0.005, u) * (1.0 - smoothStep(0.14, 0.15, u)); };
        addSaw(
            buzz, at, 0.15, [](double) { return 120.0; }, gate);
        addSaw(
            buzz, at, 0.15, [](double) { return 121.5; }, gate);
    }
    filter(buzz, Biquad::bandPass(kRate, 1000.0, 0.9));
    saturate(buzz, 4.0);
    filter(buzz, Biquad::lowPass(kRate, 4500.0));
    mixInto(out, buzz, 0.0, 1.0);
    reverb(out, 0.2, 0.5, 0.4);
    fadeOut(out, 0.15);
    normalize(out, 0.8);
    return out;
}

// A heavy gate sliding open: a clank as it unlocks, then motor hum, grinding
// and rumble, squeals of metal on metal and the rattle of its chain. It plays
// while the gate travels and is paused when the gate arrives.
Sound gateOpen(Rng& rng) {
    const double length = 4.6;
    Sound out(kRate, length);
    auto travel = [=](double t) { return smoothStep(0.1, 0.5, t) * (1.0 - smoothStep(length - 0.8, length, t)); };
    addModes(out, 0.02,
             {{70, 1.0, 0.5},
              {130, 0.8, 0.4},
              {210, 0.6, 0.3},
              {330, 0.5, 0.25},
              {520, 0.4, 0.2},
              {810, 0.3, 0.12},
              {1240, 0.2, 0.08}},
             0.6);
    addBurst(out, rng, 0.02, 0.01, 500.0, 0.5, 3.0);
    Sound motor(kRate, length);
    addSaw(
        motor, 0.0, length, [](double t) { return 55.0 + 3.0 * smoothStep(0.1, 0.6, t); }, travel);
    filter(motor, Biquad::lowPass(kRate, 420.0));
    mixInto(out, motor, 0.0, 0.35);
    SmoothRandom roughness(rng, 0.05, length);
    Sound grind(kRate, length);
    addNoise(grind, rng, 1.0);
    filter(grind, Biquad::bandPass(kRate, 900.0, 0.6));
    multiply(grind, [&](double t) { return travel(t) * (0.55 + 0.45 * roughness(t)); });
    mixInto(out, grind, 0.0, 0.5);
    Sound rumble(kRate, length);
    addNoise(rumble, rng, 1.0);
    filter(rumble, Biquad::lowPass(kRate, 120.0));
    multiply(rumble, travel);
    mixInto(out, rumble, 0.0, 1.2);
    for (int i = 0; i < 3; ++i) {
        const double at = rng.range(0.6, length - 1.4);
        const double span = rng.range(0.4, 0.8);
        SmoothRandom glide(rng, 0.08, span + 0.1);
        const double f = rng.range(1100.0, 1600.0);
        addTone(
            out, at, span, [&, f](double u) { return f * (1.0 + 0.06 * glide(u)); },
            [span](double u) { return 0.05 * bump(u, 0.0, span); });
    }
    for (double t = 0.3; t < length - 0.6; t += 1.0 / 14.0 + rng.range(-0.01, 0.01)) {
        addModes(out, t, {{rng.range(1500.0, 3000.0), 1.0, 0.008}}, 0.06 * travel(t));
    }
    reverb(out, 0.5, 1.2, 0.3);
    fadeOut(out, 0.3);
    normalize(out, 0.9);
    return out;
}

// The elevator car travelling: mains hum of the winch, the whirr of the cable,
// a rail joint clacking now and then, and the rumble of the shaft. Four
// seconds that repeat seamlessly.
Sound elevatorMoveLoop(Rng& rng) {
    Sound out(kRate, 4.0, true);
    const double twoPi = 2.0 * 3.141592653589793;
    const double hum[][2] = {{50.0, 0.25}, {100.0, 0.18}, {150.0, 0.08}, {200.0, 0.05}, {300.0, 0.02}};
    for (const auto& h : hum) {
        const double f = h[0];
        const double a = h[1];
        addTone(
            out, 0.0, 4.0, [f](double) { return f; },
            [&, a](double t) { return a * (1.0 + 0.15 * std::sin(twoPi * 0.25 * t)); });
    }
    Sound whirr(kRate, 4.0, true);
    addNoise(whirr, rng, 1.0);
    filter(whirr, Biquad::bandPass(kRate, 420.0, 1.5));
    multiply(whirr, [&](double t) { return 1.0 + 0.3 * std::sin(twoPi * 0.5 * t); });
    mixInto(out, whirr, 0.0, 0.6);
    for (double at : {0.2, 1.15, 2.2, 3.1}) {
        addModes(out, at, {{210, 1.0, 0.08}, {390, 0.7, 0.06}, {640, 0.5, 0.04}, {1100, 0.3, 0.03}}, 0.12);
        addBurst(out, rng, at, 0.004, 800.0, 0.7, 0.6);
    }
    Sound rumble(kRate, 4.0, true);
    addNoise(rumble, rng, 1.0);
    filter(rumble, Biquad::lowPass(kRate, 90.0));
    mixInto(out, rumble, 0.0, 1.5);
    normalize(out, 0.7);
    return out;
}

// The shaft door opening: its motor spins up, the leaf rumbles along, and it
// thuds against its stop.
Sound elevatorDoorOpen(Rng& rng) {
    Sound out(kRate, 2.3);
    auto run = [](double t) { return smoothStep(0.0, 0.25, t) * (1.0 - smoothStep(1.6, 1.85, t)); };
    Sound motor(kRate, out.seconds());
    addSaw(
        motor, 0.0, 1.9,
        [](double t) { return 70.0 + 40.0 * smoothStep(0.0, 0.3, t) - 25.0 * smoothStep(1.5, 1.85, t); }, run);
    filter(motor, Biquad::lowPass(kRate, 800.0));
    mixInto(out, motor, 0.0, 0.35);
    SmoothRandom bumps(rng, 0.04, 2.0);
    Sound slide(kRate, out.seconds());
    addNoise(slide, rng, 1.0);
    filter(slide, Biquad::lowPass(kRate, 320.0));
    multiply(slide, [&](double t) { return run(t) * (0.7 + 0.3 * bumps(t)); });
    mixInto(out, slide, 0.0, 1.4);
    addTone(
        out, 0.4, 0.9, [&](double u) { return 2300.0 * (1.0 + 0.03 * bumps(u * 2.0)); },
        [](double u) { return 0.015 * bump(u, 0.0, 0.9); });
    addModes(out, 1.85, {{95, 1.0, 0.15}, {180, 0.7, 0.1}, {340, 0.5, 0.07}, {620, 0.3, 0.05}}, 0.8);
    addBurst(out, rng, 1.85, 0.008, 700.0, 0.6, 2.5);
    reverb(out, 0.45, 0.8, 0.35);
    fadeOut(out, 0.2);
    normalize(out, 0.85);
    return out;
}

// The chime of the elevator reaching a state: a soft clunk of the car and a
// descending two-tone bell.
Sound elevatorChime(Rng& rng) {
    Sound out(kRate, 2.6);
    addModes(out, 0.0, {{80, 1.0, 0.08}, {150, 0.6, 0.06}, {260, 0.3, 0.04}}, 0.35);
    addBurst(out, rng, 0.0, 0.006, 500.0, 0.6, 0.8);
    const double partials[][3] = {
        {1.0, 1.0, 1.4}, {2.0, 0.35, 0.8}, {2.76, 0.2, 0.5}, {4.07, 0.1, 0.3}, {5.4, 0.05, 0.2}};
    const double notes[][2] = {{0.05, 880.0}, {0.5, 698.46}};
    for (const auto& note : notes) {
        std::vector<Mode> bell;
        for (const auto& p : partials) bell.push_back(Mode{note[1] * p[0], p[1], p[2]});
        addModes(out, note[0], bell, 0.5, 0.003);
    }
    reverb(out, 0.3, 0.7, 0.4);
    fadeOut(out, 0.4);
    normalize(out, 0.8);
    return out;
}

Sound elevatorButton(Rng& rng) {
    Sound out(kRate, 0.35);
    addModes(out, 0.005, {{1800, 1.0, 0.012}, {3200, 0.6, 0.008}, {4700, 0.3, 0.006}}, 0.6);
    addBurst(out, rng, 0.005, 0.0015, 2500.0, 0.8, 1.5);
    addModes(out, 0.1, {{2100, 1.0, 0.01}, {3600, 0.5, 0.006}}, 0.35);
    auto beep = [](double u) { return smoothStep(0.0, 0.004, u) * (1.0 - smoothStep(0.09, 0.1, u)); };
    addTone(
        out, 0.02, 0.1, [](double) { return 1000.0; }, [&](double u) { return 0.2 * beep(u); });
    addTone(
        out, 0.02, 0.1, [](double) { return 3000.0; }, [&](double u) { return 0.05 * beep(u); });
    reverb(out, 0.2, 0.4, 0.4);
    fadeOut(out, 0.08);
    normalize(out, 0.75);
    return out;
}

// A hinged door starting to swing: the hinge sticks and slips, a train of tiny
// catches that the door panel colours, with a thin squeal of dry metal.
Sound doorCreak(Rng& rng, int variant) {
    const double length = 1.0 + 0.2 * variant;
    Sound out(kRate, length + 0.2);
    SmoothRandom wander(rng, 0.12, length + 0.2);
    SmoothRandom loudness(rng, 0.07, length + 0.2);
    const double base = 45.0 + 25.0 * variant;
    Sound catches(kRate, out.seconds());
    addPulses(
        catches, rng, 0.0, length, [&](double t) { return base * (1.0 + 0.6 * wander(t)) + 60.0 * t; },
        [&](double t) { return bump(t, 0.0, length) * (0.6 + 0.4 * loudness(t)); }, 0.1);
    formants(catches,
             {{520.0 * (1.0 + 0.05 * variant), 6.0, 1.0}, {1150.0, 8.0, 0.7}, {1900.0, 9.0, 0.5}, {2800.0, 10.0, 0.3}});
    mixInto(out, catches, 0.0, 1.0);
    const double squeal = rng.range(900.0, 1400.0);
    addTone(
        out, length * 0.2, length * 0.6, [&](double u) { return squeal * (1.0 + 0.08 * wander(u + 0.3)); },
        [&](double u) { return 0.04 * bump(u, 0.0, length * 0.6) * (0.5 + 0.5 * loudness(u)); });
    reverb(out, 0.35, 0.7, 0.4);
    fadeOut(out, 0.15);
    normalize(out, 0.85);
    return out;
}

// A hinged door slamming into its stop: the panel's boom, the latch and frame
// rattling, and the room answering.
Sound doorBang(Rng& rng, int variant) {
    Sound out(kRate, 1.3);
    const double scale = 0.9 + 0.08 * variant;
    addTone(
        out, 0.0, 0.4, [](double u) { return 45.0 + 30.0 * std::exp(-u / 0.05); },
        [](double u) { return attackDecay(u, 0.002, 0.1); });
    addBurst(out, rng, 0.0, 0.006, 1200.0, 0.4, 3.0);
    const double panel[] = {92, 155, 231, 348, 512, 720};
    std::vector<Mode> modes;
    for (int k = 0; k < 6; ++k) {
        modes.push_back(Mode{panel[k] * scale * rng.range(0.97, 1.03), rng.range(0.6, 1.0) / (1.0 + 0.25 * k),
                             rng.range(0.12, 0.3) / (1.0 + 0.2 * k)});
    }
    addModes(out, 0.0, modes, 0.6);
    for (int i = 0; i < 5; ++i) {
        const double at = 0.02 + i * rng.range(0.02, 0.04);
        addModes(out, at, {{rng.range(1800.0, 3500.0), 1.0, 0.012}, {rng.range(4000.0, 6000.0), 0.5, 0.006}},
                 0.25 * expDecay(at, 0.08));
    }
    saturate(out, 1.3);
    reverb(out, 0.6, 1.0, 0.35);
    fadeOut(out, 0.3);
    normalize(out, 0.95);
    return out;
}

} // namespace

void addDoorClips(std::vector<ClipRecipe>& out) {
    out.push_back({"door_auto_start", false, [](Rng& r) { return autoDoorStart(r); }});
    out.push_back({"door_auto_motor_loop", true, [](Rng& r) { return autoDoorMotorLoop(r); }});
    out.push_back({"door_auto_stop", false, [](Rng& r) { return autoDoorStop(r); }});
    out.push_back({"door_auto_blocked", false, [](Rng& r) { return autoDoorBlocked(r); }});
    out.push_back({"gate_open", false, [](Rng& r) { return gateOpen(r); }});
    out.push_back({"elevator_move_loop", true, [](Rng& r) { return elevatorMoveLoop(r); }});
    out.push_back({"elevator_door_open", false, [](Rng& r) { return elevatorDoorOpen(r); }});
    out.push_back({"elevator_chime", false, [](Rng& r) { return elevatorChime(r); }});
    out.push_back({"elevator_button", false, [](Rng& r) { return elevatorButton(r); }});
    for (int i = 1; i <= 3; ++i) {
        out.push_back({"door_creak_" + std::to_string(i), false, [i](Rng& r) { return doorCreak(r, i); }});
    }
    for (int i = 1; i <= 3; ++i) {
        out.push_back({"door_bang_" + std::to_string(i), false, [i](Rng& r) { return doorBang(r, i); }});
    }
}

} // namespace soundgen
