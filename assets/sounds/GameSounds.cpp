/*
 * Synthesises each game sound from seeded noise, filters and decaying sine partials, then writes
 * them as WAV files. A typical recipe starts from silence, adds its layers, fades the ends and
 * scales the peak last, so that layers can be summed without watching their level. The looping
 * sounds leave the fades out, because a fade would be heard as a gap at every repeat. The table in
 * Entries ties file names to recipes, and GenerateSounds runs one thread per table row. Recipes
 * share no mutable state and take fixed seeds, so the threads need no locks and their timing can't
 * change a sound.
 */
#include "assets/sounds/GameSounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>

#include "assets/sounds/SoundSynth.h"
#include "assets/sounds/WavFile.h"

namespace {

const float kPi = 3.14159265358979f;

// A hard, short knock: a click of filtered noise and a few quickly damped partials.
Samples Knock(float len, std::initializer_list<std::pair<float, float>> partials, float decay, float clickFreq,
              uint32_t seed, float body = 0, float bodyFreq = 0) {
    Samples s = Silence(len);
    Noise n(seed);
    Biquad bp = Biquad::BandPass(clickFreq, 1.2f);
    int clickN = SampleCount(0.004f);
    // The click lasts 176 samples (0.004 s) and ramps linearly to zero so that it ends without a
    // step. There is no bounds check, so len must be at least that long.
    for (int i = 0; i < clickN; ++i) s[i] += 0.8f * bp.Run(n.Next()) * (1 - float(i) / clickN);
    float k = 1;
    for (auto [f, a] : partials) {
        // Each partial decays 0.8 times as long as the one before: from 0.018 s the next are
        // 0.0144 and 0.0115 s. List partials from low to high, so the bright ones die first as in
        // a real impact.
        AddPartial(s, a, f, decay * k, 0, 0.0003f);
        k *= 0.8f;
    }
    if (body > 0) AddPartial(s, body, bodyFreq, decay * 2.5f, 0, 0.001f);
    FadeEnds(s, 0, 0.02f);
    return s;
}

Samples Racket(float pitch, uint32_t seed) {
    // Pitch scales the click and body along with the partials, but not the decay: 0.92 moves 1180
    // Hz to about 1086 Hz and leaves the length alone.
    Samples s = Knock(0.22f, {{1180 * pitch, 0.9f}, {1960 * pitch, 0.55f}, {3150 * pitch, 0.3f}, {4700 * pitch, 0.12f}},
                      0.018f, 2800 * pitch, seed, 0.35f, 420 * pitch);
    Normalize(s, 0.85f);
    return s;
}

Samples Table() {
    // Hollow "pock" of the ball on the board, with the low thump of the table top.
    Samples s = Knock(0.3f, {{1480, 0.8f}, {2420, 0.45f}, {3900, 0.2f}}, 0.012f, 3600, 11, 0.6f, 190);
    AddPartial(s, 0.25f, 95, 0.05f, 0, 0.002f);
    // Knock has already faded its own tail, but the thump was added after that and needs a fade
    // too.
    FadeEnds(s, 0, 0.03f);
    Normalize(s, 0.8f);
    return s;
}

Samples Net() {
    // Soft, muffled: the ball brushing the net cloth and the post.
    Samples s = Silence(0.35f);
    Noise n(21);
    Biquad lp = Biquad::LowPass(1600), hp = Biquad::HighPass(200);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSoundRate;
        // The 3 ms ramp softens the start, and the exponential then brings the noise down to about
        // a third every 0.05 s.
        s[i] += 0.6f * hp.Run(lp.Run(n.Next())) * std::exp(-t / 0.05f) * std::min(1.0f, t / 0.003f);
    }
    AddPartial(s, 0.5f, 380, 0.04f, 0, 0.002f);
    AddPartial(s, 0.2f, 760, 0.02f, 0, 0.002f);
    FadeEnds(s, 0, 0.05f);
    Normalize(s, 0.6f);
    return s;
}

// A bell-like note: inharmonic partials with long decay.
void Bell(Samples& s, float amp, float f, float start, float decay) {
    // Adds into s, so notes may overlap, and the caller must size s for the ring. The multiples
    // sit slightly off whole numbers for a metallic colour, and higher partials fade faster: a
    // decay of 0.35 s gives 0.21, 0.14 and 0.0875 s above the fundamental.
    AddPartial(s, amp, f, decay, start, 0.002f);
    AddPartial(s, amp * 0.45f, f * 2.01f, decay * 0.6f, start, 0.002f);
    AddPartial(s, amp * 0.25f, f * 3.02f, decay * 0.4f, start, 0.002f);
    AddPartial(s, amp * 0.1f, f * 4.17f, decay * 0.25f, start, 0.002f);
}

Samples Point() {
    Samples s = Silence(1.0f);
    Bell(s, 0.6f, 1046.5f, 0, 0.35f);    // C6
    Bell(s, 0.6f, 1568.0f, 0.11f, 0.4f); // G6
    FadeEnds(s, 0, 0.15f);
    Normalize(s, 0.6f);
    return s;
}

Samples Click(float freq, float len, float peak, uint32_t seed) {
    Samples s = Silence(len);
    Noise n(seed);
    Biquad bp = Biquad::BandPass(freq * 1.8f, 1.5f);
    // About 66 samples of noise, written without a bounds check, so len must be above 1.5 ms.
    int k = SampleCount(0.0015f);
    for (int i = 0; i < k; ++i) s[i] += 0.5f * bp.Run(n.Next());
    // Decay and fade follow len, so a shorter click keeps its shape: 0.05 s gives a decay of about
    // 8 ms and a fade of about 17 ms.
    AddPartial(s, 0.6f, freq, len / 6, 0, 0.0004f);
    AddPartial(s, 0.2f, freq * 2.7f, len / 10, 0, 0.0004f);
    FadeEnds(s, 0, len / 3);
    Normalize(s, peak);
    return s;
}

Samples Chime(std::initializer_list<float> notes, float step, float len, float decay, float peak) {
    Samples s = Silence(len);
    float t = 0;
    // Notes start step seconds apart and ring over each other; with a step of 0.06 three notes
    // start at 0, 0.06 and 0.12 s. The buffer doesn't grow, so a note starting beyond len adds
    // nothing.
    for (float f : notes) {
        Bell(s, 0.5f, f, t, decay);
        t += step;
    }
    FadeEnds(s, 0, 0.1f);
    Normalize(s, peak);
    return s;
}

Samples Coin() {
    // Two quick bright notes with a slightly hollow (odd harmonic) colour.
    Samples s = Silence(0.7f);
    const float notes[2] = {1975.5f, 2637.0f};  // B6, E7
    for (int k = 0; k < 2; ++k) {
        // The first note is cut short (0.06 s decay) and the second, 0.075 s later, is left to
        // ring (0.22 s).
        float st = k * 0.075f, d = k ? 0.22f : 0.06f;
        AddPartial(s, 0.5f, notes[k], d, st, 0.001f);
        AddPartial(s, 0.17f, notes[k] * 3, d * 0.6f, st, 0.001f);
        AddPartial(s, 0.08f, notes[k] * 5, d * 0.4f, st, 0.001f);
    }
    FadeEnds(s, 0, 0.1f);
    Normalize(s, 0.55f);
    return s;
}

Samples Slide(float centre, float len, uint32_t seed, float peak) {
    // A lid sliding over the board: band noise whose colour moves, rising and falling.
    Samples s = Silence(len);
    Noise n(seed);
    Biquad lp = Biquad::LowPass(centre * 2.2f), hp = Biquad::HighPass(centre * 0.35f);
    Biquad rough = Biquad::LowPass(30);
    for (size_t i = 0; i < s.size(); ++i) {
        float x = float(i) / s.size();
        // The squared sine is zero at both ends and full in the middle; the seven-cycle wobble
        // moves the level between 0.6 and 1.
        float env = std::sin(kPi * x) * std::sin(kPi * x) * (0.8f + 0.2f * std::sin(2 * kPi * 7 * x));
        // Slow random roughness. The 30 Hz low-pass leaves little of the noise, hence the factor
        // 8, and the absolute value keeps the grain from dropping below 0.7.
        float grain = 0.7f + 0.6f * std::fabs(rough.Run(n.Next()) * 8);
        s[i] = hp.Run(lp.Run(n.Next())) * env * grain;
    }
    // A soft knock where the lid settles.
    AddPartial(s, 0.12f, centre * 0.25f, 0.04f, len * 0.82f, 0.002f);
    FadeEnds(s, 0.02f, 0.06f);
    Normalize(s, peak);
    return s;
}

Samples Pluck() {
    // Marimba-like pop for a ring hit or a puzzle piece won.
    Samples s = Silence(0.6f);
    AddPartial(s, 0.7f, 880, 0.12f, 0, 0.001f);
    AddPartial(s, 0.35f, 3520, 0.03f, 0, 0.001f);
    // The second note starts 0.07 s after the first. Both carry an overtone at four times their
    // pitch that dies much sooner, which makes the struck-bar attack.
    AddPartial(s, 0.5f, 1318.5f, 0.15f, 0.07f, 0.001f);
    AddPartial(s, 0.2f, 5274, 0.02f, 0.07f, 0.001f);
    FadeEnds(s, 0, 0.1f);
    Normalize(s, 0.6f);
    return s;
}

Samples Drop() {
    // A falling "whoop" for a spot or a tile the ball drops through.
    Samples s = Silence(0.75f);
    AddSweep(s, 0.6f, 950, 180, 0, 0.6f);
    // Both ends are double those of the first sweep, so this one stays exactly an octave above it
    // all the way down.
    AddSweep(s, 0.2f, 1900, 360, 0, 0.6f);
    // The landing thump starts at 0.55 s, just before the sweeps end at 0.6 s.
    AddPartial(s, 0.3f, 140, 0.08f, 0.55f, 0.003f);
    FadeEnds(s, 0.005f, 0.08f);
    Normalize(s, 0.55f);
    return s;
}

Samples Steam() {
    Samples s = Silence(1.6f);
    Noise n(81);
    Biquad hp = Biquad::HighPass(2200), lp = Biquad::LowPass(9000), flut = Biquad::LowPass(12);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSoundRate;
        // Rises over 0.06 s, holds until 0.9 s, then decays. About 4% of the level is left at 1.6
        // s, which the end fade removes.
        float env = std::min(1.0f, t / 0.06f) * (t < 0.9f ? 1 : std::exp(-(t - 0.9f) / 0.22f));
        float f = 0.8f + 0.4f * flut.Run(n.Next()) * 6;
        s[i] = lp.Run(hp.Run(n.Next())) * env * f;
    }
    FadeEnds(s, 0.01f, 0.1f);
    Normalize(s, 0.5f);
    return s;
}

// Fan hum as an exact loop: every partial completes a whole number of cycles in the loop.
Samples Fan(int cycles, uint32_t seed) {
    const int n = SampleCount(0.292f);
    Samples s(size_t(n), 0.0f);
    // The loop is 12877 samples, so 35 cycles give about 119.9 Hz and 37 about 126.7 Hz.
    const double base = double(cycles) * kSoundRate / n;  // ~120 Hz
    Noise rnd(seed);
    auto add = [&](double freq, float amp) {
        // Snaps the frequency to a whole number of cycles per loop, so the wave at sample n equals
        // the wave at sample 0. Anything that rounds to zero cycles would be a constant offset and
        // is skipped.
        int k = int(std::lround(freq * n / kSoundRate));
        if (k < 1) return;
        // Random phases keep the many partials from all peaking at the same sample.
        float ph = rnd.Uniform01() * 2 * kPi;
        for (int i = 0; i < n; ++i) s[i] += amp * float(std::sin(2 * kPi * double(k) * i / n + ph));
    };
    const float harm[6] = {1, 0.55f, 0.3f, 0.22f, 0.12f, 0.07f};
    for (int h = 0; h < 6; ++h) add(base * (h + 1), harm[h]);
    // Air noise: many partials of the loop's own grid with random phases, shaped low-mid.
    for (int k = 40; k < 2200; k += 3) {
        double f = double(k) * kSoundRate / n;
        float amp = 0.05f / float(1 + f / 500.0);
        add(f, amp);
    }
    // Only the level is set here; a FadeEnds call would break the loop.
    Normalize(s, 0.45f);
    return s;
}

Samples Rain() {
    // 4.417 s that loop without a seam: a rain bed plus drops, blended over the loop point.
    const int len = SampleCount(4.417f), overlap = SampleCount(0.35f);
    // The bed is longer than the loop by overlap, because MakeLoop needs the material that follows
    // the loop point.
    Samples bed(size_t(len + overlap), 0.0f);
    Noise n(4417);
    Biquad lp = Biquad::LowPass(5200), hp = Biquad::HighPass(350), lp2 = Biquad::LowPass(900), sw = Biquad::LowPass(0.7f);
    float pinkState = 0;
    for (size_t i = 0; i < bed.size(); ++i) {
        float w = n.Next();
        // One-pole smoothing keeps mostly the low part of the noise and shrinks it, which the
        // factor 6 below makes up for.
        pinkState = 0.97f * pinkState + 0.03f * w;
        float hiss = hp.Run(lp.Run(w)) * 0.55f;
        float body = lp2.Run(pinkState * 6) * 0.35f;
        // tanh bounds the slow swell, so this factor stays between 0.7 and 1 whatever the filter
        // gives.
        float swell = 0.85f + 0.15f * std::tanh(sw.Run(n.Next()) * 40);
        bed[i] = (hiss + body) * swell;
    }
    Samples s = MakeLoop(bed, len, overlap);
    // Drops on the ground and on puddles: short damped blips, wrapping around the loop.
    Noise d(917);
    int drops = int(4.417f * 70);
    for (int k = 0; k < drops; ++k) {
        int at = int(d.Uniform01() * len);
        // The product of two random numbers favours small values, so most drops are faint and a
        // few stand out.
        float f = 1400 + d.Uniform01() * 3600, amp = 0.04f + 0.16f * d.Uniform01() * d.Uniform01();
        float decay = 0.004f + 0.01f * d.Uniform01();
        bool splat = d.Uniform01() < 0.3f;
        // After seven time constants the envelope is below 0.1%, so stopping there makes no
        // audible click.
        int m = SampleCount(decay * 7);
        Biquad bp = Biquad::BandPass(f * 1.3f, 2);
        for (int i = 0; i < m; ++i) {
            float t = float(i) / kSoundRate;
            float env = std::exp(-t / decay) * std::min(1.0f, t / 0.0004f);
            // A drop is either a burst of filtered noise or a sine whose pitch rises to about 2.2
            // times f by its end.
            float v = splat ? bp.Run(d.Next()) * 1.5f : std::sin(2 * kPi * f * t * (1 + 0.6f * t / decay / 7));
            // The modulo carries a drop that starts near the end over to the beginning. This works
            // only because drops are added after MakeLoop has fixed the loop length.
            s[size_t((at + i) % len)] += amp * env * v;
        }
    }
    Normalize(s, 0.55f);
    return s;
}

Samples Thunder(int level) {
    // level 5: a strike close by (crack, then rolling); level 1: far away (dull, slow swell).
    float closeness = (level - 1) / 4.0f;
    float len = 5.5f - closeness * 0.8f;
    Samples s = Silence(len);
    Noise n(uint32_t(500 + level));
    Biquad lp1 = Biquad::LowPass(110 + 240 * closeness), lp2 = Biquad::LowPass(70 + 120 * closeness);
    Biquad crackHp = Biquad::HighPass(500), crackLp = Biquad::LowPass(6000), roll = Biquad::LowPass(2.5f);
    // A far strike swells for 0.35 s; at level 5 the onset is 0 and the rumble starts at full
    // level.
    float onset = 0.35f * (1 - closeness);
    float brown = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSoundRate;
        float w = n.Next();
        // A leaky running sum turns white noise into low rumble. The leak and the clamp stop it
        // from wandering off.
        brown = std::clamp(brown * 0.996f + w * 0.06f, -1.0f, 1.0f);
        float rumble = lp2.Run(lp1.Run(brown * 3 + w * 0.3f));
        float rise = t < onset ? t / std::max(0.001f, onset) : 1;
        float tail = std::exp(-std::max(0.0f, t - onset) / (1.3f + 0.4f * (1 - closeness)));
        float rolls = 0.55f + 0.45f * std::sin(std::min(1.0f, t / len) * kPi * 3.5f + 1) * (0.6f + 0.4f * std::fabs(roll.Run(w) * 30));
        s[i] = rumble * rise * tail * rolls * 2.5f;
        // Level 2 gives 0.25 and passes, so only level 1 goes without a crack. By 1.5 s the burst
        // has long died out, so the cut-off can't be heard.
        if (closeness > 0.2f && t < 1.5f) {
            // The crack of a close strike: a bright burst that dies away smoothly.
            float ce = std::exp(-t / (0.03f + 0.05f * closeness)) * std::min(1.0f, t / 0.002f);
            s[i] += crackLp.Run(crackHp.Run(w)) * ce * 0.9f * closeness;
        }
    }
    // Crackles along the channel: short bursts, thick at first, sparser as the roll sets in.
    Noise c(uint32_t(900 + level));
    Biquad cb = Biquad::BandPass(1400 + 800 * closeness, 0.9f);
    int bursts = int(10 + 40 * closeness);
    for (int k = 0; k < bursts; ++k) {
        // The product of two random numbers crowds the bursts towards the start, within 1.6 s
        // after half the onset.
        float at = onset * 0.5f + 1.6f * c.Uniform01() * c.Uniform01();
        // The closeness factor makes these bursts silent at level 1.
        float amp = (0.15f + 0.5f * c.Uniform01()) * closeness * std::exp(-at / 0.8f);
        int i0 = SampleCount(at), n = SampleCount(0.02f + 0.05f * c.Uniform01());
        // The squared sine window opens each burst from zero; the second condition stops one that
        // would run past the buffer.
        for (int j = 0; j < n && i0 + j < int(s.size()); ++j) {
            float e = std::sin(kPi * j / n);
            s[size_t(i0 + j)] += cb.Run(c.Next()) * amp * e * e;
        }
    }
    FadeEnds(s, 0.004f, 0.6f);
    Normalize(s, 0.55f + 0.35f * closeness);
    return s;
}

// Holds the recipe as a function, so names can be listed without synthesising anything.
struct Entry {
    const char* name;
    std::function<Samples()> make;
};

// The order here is the order GameSoundNames returns. Variants of one recipe take different seeds
// to get different noise.
std::vector<Entry> Entries() {
    return {
        {"click.wav", [] { return Click(2300, 0.05f, 0.35f, 1); }},
        {"move.wav", [] { return Click(1500, 0.04f, 0.18f, 2); }},
        {"Raketka1.wav", [] { return Racket(1.0f, 3); }},
        {"Raketka2.wav", [] { return Racket(0.92f, 4); }},
        {"Table.wav", Table},
        {"Setka.wav", Net},
        {"Sound9.wav", Point},
        {"Sound1.wav", [] { return Chime({1318.5f, 1975.5f, 2637.0f}, 0.06f, 0.8f, 0.18f, 0.55f); }},
        {"Sound2.wav", Coin},
        {"Sound3.wav", [] { return Slide(900, 0.9f, 31, 0.45f); }},
        {"Sound4.wav", [] { return Slide(700, 0.9f, 32, 0.38f); }},
        {"Sound5.wav", Pluck},
        {"Sound6.wav", Drop},
        {"Sound8.wav", Steam},
        {"CullerL.wav", [] { return Fan(35, 71); }},
        {"CullerR.wav", [] { return Fan(37, 72); }},
        {"Rain.wav", Rain},
        {"Grom1.wav", [] { return Thunder(1); }},
        {"Grom2.wav", [] { return Thunder(2); }},
        {"Grom3.wav", [] { return Thunder(3); }},
        {"Grom4.wav", [] { return Thunder(4); }},
        {"Grom5.wav", [] { return Thunder(5); }},
    };
}

}  // namespace

std::vector<std::string> GameSoundNames() {
    std::vector<std::string> r;
    for (auto& e : Entries()) r.push_back(e.name);
    return r;
}

void GenerateSounds(const std::string& outRoot) {
    auto entries = Entries();
    std::vector<std::thread> pool;
    // One slot per entry, sized before the threads start, so each thread writes only its own
    // string.
    std::vector<std::string> errors(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        pool.emplace_back([&, i] {
            // An exception that leaves a thread function ends the program, so it is kept as text
            // and thrown again after the joins.
            try {
                std::string file = entries[i].name;
                // Files get lower-case names, Rain.wav becoming rain.wav. The cast is needed
                // because tolower is undefined for negative char values.
                for (char& c : file) c = char(std::tolower(static_cast<unsigned char>(c)));
                WriteWavFile(outRoot + "/data/sound/" + file, entries[i].make());
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        });
    // The threads refer to entries, errors and outRoot, so all must finish before the results are
    // read or this function returns.
    for (auto& t : pool) t.join();
    // Reports the first failure in table order; the other files may already have been written.
    for (auto& e : errors)
        if (!e.empty()) throw std::runtime_error(e);
}
