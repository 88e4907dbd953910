// A second-order filter section (the usual cookbook low-pass, high-pass, band-pass and peaking forms),
// the building block of every generated sound.
#pragma once

namespace soundgen {

class Biquad {
  public:
    static Biquad lowPass(float rate, float frequency, float q = 0.7071f);
    static Biquad highPass(float rate, float frequency, float q = 0.7071f);
    static Biquad bandPass(float rate, float frequency, float q);
    // A resonant peak of `gainDb` at `frequency`.
    static Biquad peak(float rate, float frequency, float q, float gainDb);

    float process(float x);
    void reset() { x1_ = x2_ = y1_ = y2_ = 0; }

  private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace soundgen
