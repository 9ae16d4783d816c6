// Building blocks for the synthesised sounds: seeded noise, biquad filters, envelopes,
// damped partials, loop crossfades and normalising.
#pragma once
#include <cstdint>
#include <vector>

using Samples = std::vector<float>;

class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
    float Next();          // white, -1..1
    float Uniform01();
private:
    uint32_t s_;
};

// RBJ biquad.
class Biquad {
public:
    static Biquad LowPass(float freq, float q = 0.707f);
    static Biquad HighPass(float freq, float q = 0.707f);
    static Biquad BandPass(float freq, float q);
    float Run(float x);
    Biquad() = default;
private:
    Biquad(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

Samples Silence(float seconds);
int SampleCount(float seconds);
// Adds a decaying sine partial: amplitude, frequency (Hz), decay time constant (s), start (s).
void AddPartial(Samples& s, float amp, float freq, float decay, float start = 0, float attack = 0.0005f);
// Adds a sine sweeping exponentially from f0 to f1 over its length, with a smooth envelope.
void AddSweep(Samples& s, float amp, float f0, float f1, float start, float length);
// Scales so the peak is at `peak` (0..1).
void Normalize(Samples& s, float peak);
// Short fades at both ends (against clicks).
void FadeEnds(Samples& s, float in, float out);
// Makes the first `overlap` seconds blend with what follows the loop end, so that playing
// the first `length` seconds over and over has no seam. s must hold length + overlap.
Samples MakeLoop(const Samples& s, int length, int overlap);
