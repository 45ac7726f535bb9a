/*
 * Builds each sound effect as a buffer of doubles and turns it into 16-bit samples; writeWav
 * stores such samples in a file. A recipe allocates silence and adds voices (sums of sine
 * partials) and filtered noise into it, so layers mix by plain addition and may pass 1 on the way.
 * synthesiseSound picks the recipe for a slot and hands its buffer to finish, which fades the ends
 * and then scales the peak. Noise generators start from fixed seeds inside the recipes, so a slot
 * gives the same samples on every call.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr double TWO_PI = 6.283185307179586;

struct Voice {
    double start, length;  // seconds
    double freq, freqEnd;  // Hz; the pitch glides exponentially
    double amplitude;
    double attack;  // seconds
    double decay;   // time constant in seconds, 0 for none
    int harmonics;
    double rolloff;  // partial k has amplitude 1 / k^rolloff
    bool oddOnly;
    double vibratoRate, vibratoDepth;  // Hz, fraction of the pitch
    double stretch;                    // partial k sits at k * (1 + stretch * (k - 1))
};

struct Noise {
    uint32_t state;
};

double nextNoise(Noise* noise) {
    noise->state = noise->state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly, so only the top 24 are kept: 0 to 16777215
    // over 2^23, less 1, lies from -1 to just under 1.
    return static_cast<double>(noise->state >> 8) / 8388608.0 - 1.0;
}

double midiPitch(int note) {
    // Twelve notes double the pitch: 69 gives 440 Hz and 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::vector<double> silence(double seconds) {
    return std::vector<double>(static_cast<size_t>(seconds * SOUND_RATE), 0.0);
}

// A short fade at both ends of every voice keeps each note from clicking.
double edgeFade(double t, double length) {
    const double edge = 0.006;
    // x is the distance to the nearer end in units of the 6 ms edge. A 6 ms click is all edge: its
    // middle, 3 ms in, has x = 0.5 and gain 0.5, so it never reaches full level.
    double x = std::min(1.0, std::min(t, length - t) / edge);
    return 0.5 - 0.5 * std::cos(3.141592653589793 * std::max(0.0, x));
}

void addVoice(std::vector<double>* out, const Voice& v) {
    size_t first = static_cast<size_t>(v.start * SOUND_RATE);
    size_t count = static_cast<size_t>(v.length * SOUND_RATE);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < out->size(); ++i) {
        double t = static_cast<double>(i) / SOUND_RATE;
        // Equal times give equal pitch ratios: from 150 to 45 Hz the halfway pitch is about 82 Hz,
        // not 97.5. freq must not be zero.
        double glide = v.freq * std::pow(v.freqEnd / v.freq, t / v.length);
        double f = glide * (1 + v.vibratoDepth * std::sin(TWO_PI * v.vibratoRate * t));
        // The phase is summed step by step, so the wave stays continuous while glide and vibrato
        // move the pitch.
        phase += TWO_PI * f / SOUND_RATE;
        double sum = 0;
        for (int k = 1; k <= v.harmonics; ++k) {
            if (v.oddOnly && k % 2 == 0) continue;
            double partial = k * (1 + v.stretch * (k - 1));
            // Partials near half the sample rate would fold back as false tones. The limit is
            // 19845 Hz; with stretch at zero or more, later partials are higher still, so the loop
            // can end.
            if (f * partial > SOUND_RATE * 0.45) break;
            sum += std::sin(phase * partial) / std::pow(k, v.rolloff);
        }
        double envelope = std::min(1.0, t / v.attack) * (v.decay > 0 ? std::exp(-t / v.decay) : 1);
        (*out)[first + i] += v.amplitude * envelope * edgeFade(t, v.length) * sum;
    }
}

// Noise through a one-pole low-pass whose cut-off glides from cutoff to cutoffEnd.
void addNoise(std::vector<double>* out, Noise* noise, double start, double length, double amplitude,
              double cutoff, double cutoffEnd, double decay) {
    size_t first = static_cast<size_t>(start * SOUND_RATE);
    size_t count = static_cast<size_t>(length * SOUND_RATE);
    double low = 0;
    for (size_t i = 0; i < count && first + i < out->size(); ++i) {
        double t = static_cast<double>(i) / SOUND_RATE;
        double fc = cutoff * std::pow(cutoffEnd / cutoff, t / length);
        // Share of the gap to the new noise value closed in one sample: about 0.63 at 7000 Hz but
        // 0.035 at 250 Hz, which dulls the sound as the cut-off falls. decay must be above zero
        // here, unlike in a Voice.
        double a = 1 - std::exp(-TWO_PI * fc / SOUND_RATE);
        low += a * (nextNoise(noise) - low);
        (*out)[first + i] += amplitude * std::exp(-t / decay) * edgeFade(t, length) * low;
    }
}

// A plain sine with a 5 ms attack and no decay, for callers to adjust before addVoice. The values
// fill Voice by position, so its field order matters.
Voice tone(double start, double length, double freq, double amplitude) {
    return {start, length, freq, freq, amplitude, 0.005, 0, 1, 1, false, 0, 0, 0};
}

std::vector<double> brickDestroyed() {
    std::vector<double> s = silence(0.5);
    Noise noise = {7};
    addNoise(&s, &noise, 0, 0.46, 1.6, 7000, 250, 0.11);
    Voice thump = tone(0, 0.3, 150, 0.9);
    thump.freqEnd = 45;
    thump.attack = 0.002;
    thump.decay = 0.08;
    thump.harmonics = 3;
    thump.rolloff = 2;
    addVoice(&s, thump);
    for (int k = 0; k < 24; ++k) {
        // The power 1.5 crowds the early clicks and spreads the later ones: k = 12 sits near 0.106
        // s, not 0.15, before the offset and jitter. Jitter and clicks draw from one generator, so
        // reordering these calls changes the sound.
        double at = 0.01 + 0.3 * std::pow(k / 24.0, 1.5) + 0.01 * (nextNoise(&noise) + 1);
        addNoise(&s, &noise, at, 0.006, 0.35 * (1 - k / 30.0), 9000, 5000, 0.002);
    }
    return s;
}

std::vector<double> bounce() {
    std::vector<double> s = silence(0.06);
    Voice knock = tone(0, 0.06, 760, 1.0);
    knock.freqEnd = 560;
    knock.attack = 0.001;
    knock.decay = 0.016;
    knock.harmonics = 3;
    knock.rolloff = 1.5;
    addVoice(&s, knock);
    Noise noise = {11};
    addNoise(&s, &noise, 0, 0.012, 0.6, 4000, 2000, 0.004);
    return s;
}

std::vector<double> brickHit() {
    std::vector<double> s = silence(0.16);
    const double base = 1480;
    // The ratios are not whole numbers, so the partials (1480, 4084.8 and 7992 Hz) ring like
    // struck metal, the higher ones dying sooner.
    const double ratios[3] = {1, 2.76, 5.4};
    const double levels[3] = {1, 0.5, 0.3};
    const double decays[3] = {0.05, 0.025, 0.012};
    for (int k = 0; k < 3; ++k) {
        Voice v = tone(0, 0.16, base * ratios[k], levels[k]);
        v.attack = 0.001;
        v.decay = decays[k];
        addVoice(&s, v);
    }
    Noise noise = {13};
    addNoise(&s, &noise, 0, 0.006, 0.5, 8000, 6000, 0.002);
    return s;
}

std::vector<double> bonusCaught() {
    std::vector<double> s = silence(0.52);
    const int notes[4] = {76, 80, 83, 88};
    for (int k = 0; k < 4; ++k) {
        double length = k == 3 ? 0.32 : 0.1;
        // Two copies 0.6% apart beat against each other, about four times a second at note 76 (659
        // Hz).
        for (double detune : {1.0, 1.006}) {
            Voice v = tone(0.06 * k, length, midiPitch(notes[k]) * detune, detune > 1 ? 0.3 : 0.5);
            v.harmonics = 7;
            v.oddOnly = true;
            v.decay = 0.15;
            if (k == 3) {
                v.vibratoRate = 6;
                v.vibratoDepth = 0.006;
            }
            addVoice(&s, v);
        }
    }
    return s;
}

std::vector<double> ballLostSlide() {
    std::vector<double> s = silence(0.85);
    Voice slide = tone(0, 0.84, 520, 0.8);
    slide.freqEnd = 105;
    slide.attack = 0.01;
    slide.decay = 0.5;
    slide.harmonics = 8;
    slide.rolloff = 1.2;
    slide.vibratoRate = 9;
    slide.vibratoDepth = 0.03;
    addVoice(&s, slide);
    // The copy keeps the slide's decay and vibrato, so it follows about an octave below.
    Voice sub = slide;
    sub.freq = 260;
    sub.freqEnd = 52;
    sub.harmonics = 1;
    sub.amplitude = 0.4;
    addVoice(&s, sub);
    return s;
}

std::vector<double> ballLostSteps() {
    std::vector<double> s = silence(0.92);
    const int notes[4] = {58, 57, 56, 55};
    for (int k = 0; k < 4; ++k) {
        // The first three notes last exactly one 0.17 s step, so each ends as the next begins; the
        // last runs from 0.51 to 0.91 s, inside the buffer.
        double length = k == 3 ? 0.4 : 0.17;
        Voice v = tone(0.17 * k, length, midiPitch(notes[k]), 0.8);
        v.attack = 0.02;
        v.harmonics = 6;
        v.rolloff = 1.6;
        if (k == 3) {
            v.vibratoRate = 5;
            v.vibratoDepth = 0.012;
            v.decay = 0.35;
        }
        addVoice(&s, v);
    }
    return s;
}

std::vector<double> fanfareBrass() {
    std::vector<double> s = silence(1.15);
    const int lead[3] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) {
        Voice v = tone(0.13 * k, 0.13, midiPitch(lead[k]), 0.55);
        v.attack = 0.012;
        v.harmonics = 8;
        v.rolloff = 1.1;
        addVoice(&s, v);
    }
    const int chord[4] = {72, 76, 79, 84};
    for (int note : chord) {
        // The chord enters 10 ms after the lead ends at 0.39 s. Its notes sound together and add
        // up, hence the lower amplitude.
        Voice v = tone(0.4, 0.74, midiPitch(note), 0.32);
        v.attack = 0.015;
        v.decay = 0.9;
        v.harmonics = 8;
        v.rolloff = 1.1;
        v.vibratoRate = 5.5;
        v.vibratoDepth = 0.004;
        addVoice(&s, v);
    }
    return s;
}

std::vector<double> fanfareBells() {
    std::vector<double> s = silence(1.22);
    const double starts[4] = {0, 0.1, 0.2, 0.32};
    const int notes[4] = {79, 79, 79, 84};
    for (int k = 0; k < 4; ++k) {
        double length = k == 3 ? 0.88 : 0.3;
        Voice bell = tone(starts[k], length, midiPitch(notes[k]), 0.6);
        bell.attack = 0.002;
        bell.decay = k == 3 ? 0.35 : 0.12;
        addVoice(&s, bell);
        Voice shimmer = bell;
        // Both ends of the glide must be set, or the shimmer would slide back to the bell's pitch.
        shimmer.freq = shimmer.freqEnd = midiPitch(notes[k]) * 3.93;
        shimmer.amplitude = 0.18;
        shimmer.decay = 0.05;
        addVoice(&s, shimmer);
    }
    const int pad[3] = {60, 64, 67};
    for (int note : pad) {
        Voice v = tone(0.32, 0.88, midiPitch(note), 0.22);
        v.attack = 0.08;
        v.decay = 0.6;
        v.harmonics = 2;
        v.rolloff = 2;
        addVoice(&s, v);
    }
    return s;
}

// Peaks at level of full scale; the frequent sounds are kept quieter.
std::vector<int16_t> finish(std::vector<double> s, double level) {
    // 132 and 529 samples. The first and last samples become exactly zero, even where a voice was
    // cut by the end of the buffer.
    const size_t fadeIn = SOUND_RATE * 3 / 1000, fadeOut = SOUND_RATE * 12 / 1000;
    for (size_t i = 0; i < s.size(); ++i) {
        double g = 1;
        if (i < fadeIn) g = 0.5 - 0.5 * std::cos(3.141592653589793 * i / fadeIn);
        size_t left = s.size() - 1 - i;
        if (left < fadeOut) g *= 0.5 - 0.5 * std::cos(3.141592653589793 * left / fadeOut);
        s[i] *= g;
    }
    // Measured after the fades, so the loudest remaining sample lands on level. The tiny start
    // value keeps a silent buffer from dividing by zero. level must not exceed 1, or the result
    // would not fit 16 bits.
    double peak = 1e-9;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        out[i] = static_cast<int16_t>(std::lround(s[i] / peak * level * 32767));
    }
    return out;
}
}  // namespace

std::vector<int16_t> synthesiseSound(int slot) {
    // The catalogue's synthesiser and level for each slot, in slot order.
#define QUORVEX_SYNTHESISE(name, file, synthesiser, level) \
    if (slot == Sound##name) return finish(synthesiser(), level);
    // Expands to one test per slot, so only the matching recipe runs. A slot outside the catalogue
    // falls through to an empty vector.
    QUORVEX_SOUND_SLOTS(QUORVEX_SYNTHESISE)
#undef QUORVEX_SYNTHESISE
    return {};
}

namespace {
// Writes the lowest byte first whatever the host's order: 44100 in four bytes is 44 AC 00 00 in
// hex.
void putLe(std::vector<uint8_t>* out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back((v >> (8 * i)) & 0xff);
}
}  // namespace

bool writeWav(const char* path, const std::vector<int16_t>& samples, int rate) {
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: one sample gives 38 in a 46 byte file.
    putLe(&out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(&out, 16, 4);
    putLe(&out, 1, 2);  // PCM
    putLe(&out, 1, 2);  // mono
    putLe(&out, rate, 4);
    putLe(&out, rate * 2, 4);
    putLe(&out, 2, 2);
    putLe(&out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLe(&out, dataBytes, 4);
    for (int16_t v : samples) putLe(&out, static_cast<uint16_t>(v), 2);
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose comes first so the file is closed even after a short write, and a failure to flush
    // also counts.
    return std::fclose(file) == 0 && ok;
}
