/*
 * Provides the signal tools the sound recipes are built from. The generators add into a buffer the
 * caller has sized, and don't extend it, so layers can be stacked in any order. Noise and Biquad
 * carry state from sample to sample, so each stream needs its own object and results depend on the
 * order of calls.
 */
#include "assets/sounds/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "assets/sounds/WavFile.h"

namespace {
const float kPi = 3.14159265358979f;
}

float Noise::Next() { return Uniform01() * 2 - 1; }
float Noise::Uniform01() {
    // Xorshift step. A zero state would stay zero for ever, which is why the constructor replaces
    // seed 0 by 1.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return (s_ >> 8) / 16777216.0f;
}

// Dividing by a0 once here saves Run a division per sample.
Biquad::Biquad(float nb0, float nb1, float nb2, float a0, float na1, float na2)
    : b0(nb0 / a0), b1(nb1 / a0), b2(nb2 / a0), a1(na1 / a0), a2(na2 / a0) {}
Biquad Biquad::LowPass(float f, float q) {
    // The frequency must lie below half of kSoundRate, and q must not be zero.
    float w = 2 * kPi * f / kSoundRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}
Biquad Biquad::HighPass(float f, float q) {
    float w = 2 * kPi * f / kSoundRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}
Biquad Biquad::BandPass(float f, float q) {
    float w = 2 * kPi * f / kSoundRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    return Biquad(al, 0, -al, 1 + al, -2 * c, 1 - al);
}
float Biquad::Run(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values must move first, or x2 and y2 would receive the new sample.
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
}

int SampleCount(float sec) { return int(std::lround(sec * kSoundRate)); }
Samples Silence(float sec) { return Samples(size_t(SampleCount(sec)), 0.0f); }

void AddPartial(Samples& s, float amp, float freq, float decay, float start, float attack) {
    int i0 = SampleCount(start);
    for (size_t i = size_t(std::max(0, i0)); i < s.size(); ++i) {
        float t = float(i - i0) / kSoundRate;
        float env = std::exp(-t / decay) * std::min(1.0f, t / attack);
        // Stops after about 11.5 time constants, when the rest is inaudible. The attack test is
        // needed because the envelope also starts at zero.
        if (env < 1e-5f && t > attack) break;
        s[i] += amp * env * std::sin(2 * kPi * freq * t);
    }
}

void AddSweep(Samples& s, float amp, float f0, float f1, float start, float len) {
    int i0 = SampleCount(start), n = SampleCount(len);
    double phase = 0;
    for (int k = 0; k < n && i0 + k < int(s.size()); ++k) {
        float x = float(k) / n;
        float f = f0 * std::pow(f1 / f0, x);
        // The phase is summed step by step because the frequency changes; the midpoint from 950 to
        // 180 Hz is about 414 Hz. Neither end may be zero.
        phase += 2 * kPi * f / kSoundRate;
        float env = std::sin(kPi * std::min(1.0f, x * 1.0f)) * (1 - x * 0.3f);
        s[i0 + k] += amp * env * float(std::sin(phase));
    }
}

void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (m <= 0) return;
    float k = peak / m;
    for (float& v : s) v *= k;
}

void FadeEnds(Samples& s, float in, float out) {
    int a = SampleCount(in), b = SampleCount(out), n = int(s.size());
    // With a length of 0 the loop doesn't run, so a sharp attack survives and nothing is divided
    // by zero.
    for (int i = 0; i < a && i < n; ++i) s[i] *= float(i) / a;
    for (int i = 0; i < b && i < n; ++i) s[n - 1 - i] *= float(i) / b;
}

Samples MakeLoop(const Samples& s, int length, int overlap) {
    Samples out(s.begin(), s.begin() + length);
    for (int i = 0; i < overlap; ++i) {
        // Equal-power blend from the material after the end into the start.
        float w = float(i) / overlap;
        float a = std::sin(w * kPi / 2), b = std::cos(w * kPi / 2);
        // The first sample is s[length], the direct successor of the last one played, so the
        // repeat joins up.
        out[i] = s[i] * a + s[length + i] * b;
    }
    return out;
}
