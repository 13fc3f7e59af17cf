#pragma once

namespace soundgen {

// A second-order filter in the usual audio cookbook forms. Coefficients are
// worked out once; process() runs one sample through.
class Biquad {
public:
    static Biquad lowPass(double rate, double freq, double q = 0.7071);
    static Biquad highPass(double rate, double freq, double q = 0.7071);
    // Peak gain 1 at the centre frequency.
    static Biquad bandPass(double rate, double freq, double q);
    static Biquad peak(double rate, double freq, double q, double gainDb);

    double process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    void reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }
    // Takes another filter's coefficients and keeps this one's memory, so a
    // filter can glide (moving vowel formants) without clicks.
    void retune(const Biquad& shape) {
        b0_ = shape.b0_;
        b1_ = shape.b1_;
        b2_ = shape.b2_;
        a1_ = shape.a1_;
        a2_ = shape.a2_;
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

} // namespace soundgen
