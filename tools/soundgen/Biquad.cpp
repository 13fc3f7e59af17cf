/*
 * Works out the coefficients of second-order filters. Each factory gets cosw and alpha from
 * shapeOf, and the constructor divides by a0 so that process() needs no division.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

struct Shape {
    double cosw;
    double alpha;
};

Shape shapeOf(double rate, double freq, double q) {
    // Stays below half the rate, at most 10804.5 Hz for a rate of 22050, so that sin(w) and with
    // it alpha remain above zero.
    const double f = std::clamp(freq, 1.0, rate * 0.49);
    const double w = 2.0 * std::numbers::pi * f / rate;
    return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.01))};
}

} // namespace

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

Biquad Biquad::lowPass(double rate, double freq, double q) {
    const Shape s = shapeOf(rate, freq, q);
    return Biquad((1 - s.cosw) / 2, 1 - s.cosw, (1 - s.cosw) / 2, 1 + s.alpha, -2 * s.cosw, 1 - s.alpha);
}

Biquad Biquad::highPass(double rate, double freq, double q) {
    const Shape s = shapeOf(rate, freq, q);
    return Biquad((1 + s.cosw) / 2, -(1 + s.cosw), (1 + s.cosw) / 2, 1 + s.alpha, -2 * s.cosw, 1 - s.alpha);
}

Biquad Biquad::bandPass(double rate, double freq, double q) {
    const Shape s = shapeOf(rate, freq, q);
    return Biquad(s.alpha, 0, -s.alpha, 1 + s.alpha, -2 * s.cosw, 1 - s.alpha);
}

Biquad Biquad::peak(double rate, double freq, double q, double gainDb) {
    const Shape s = shapeOf(rate, freq, q);
    // Divides by 40, not 20, because the gain at the centre is a squared: 12 dB gives a of about 2
    // and a gain of about 4.
    const double a = std::pow(10.0, gainDb / 40.0);
    return Biquad(1 + s.alpha * a, -2 * s.cosw, 1 - s.alpha * a, 1 + s.alpha / a, -2 * s.cosw, 1 - s.alpha / a);
}

} // namespace soundgen
