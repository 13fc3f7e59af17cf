#pragma once

#include "Rng.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace soundgen {

// A slowly wandering value in [-1, 1]: random points every `step` seconds joined
// by cosine curves. With a period it repeats exactly, for loops.
class SmoothRandom {
public:
    SmoothRandom(Rng& rng, double step, double length, double period = 0.0) : step_(step) {
        const double span = period > 0.0 ? period : length;
        const size_t count = static_cast<size_t>(std::ceil(span / step)) + 2;
        points_.reserve(count);
        for (size_t i = 0; i < count; ++i) points_.push_back(rng.bipolar());
        if (period > 0.0) {
            // Points land on the period only if step divides it; the caller picks such a step.
            wrap_ = static_cast<size_t>(std::llround(period / step));
        }
    }

    double operator()(double t) const {
        const double x = std::max(0.0, t) / step_;
        size_t i = static_cast<size_t>(x);
        const double f = x - static_cast<double>(i);
        size_t j = i + 1;
        if (wrap_ > 0) {
            i %= wrap_;
            j %= wrap_;
        } else {
            i = std::min(i, points_.size() - 1);
            j = std::min(j, points_.size() - 1);
        }
        const double k = 0.5 - 0.5 * std::cos(std::numbers::pi * f);
        return points_[i] + (points_[j] - points_[i]) * k;
    }

private:
    double step_;
    size_t wrap_ = 0;
    std::vector<double> points_;
};

} // namespace soundgen
