/*
 * Generates 16-bit mono-style sample runs from arithmetic alone: tones, chords, noise bursts and
 * note sequences. tune turns note names into frequencies and strings together the results of tone,
 * which is a chord of one. Chords and noise pass each sample through the same envelope and toPcm,
 * so they share fades and limits.
 */
#include "tools/soundgen/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFadeMs = 5;

// A negative length counts as 0, and part frames are dropped: 5 ms at 22050 gives 110.
std::size_t frameCount(int milliseconds, int rate)
{
    return static_cast<std::size_t>(std::max(milliseconds, 0)) * static_cast<std::size_t>(rate) / 1000;
}

// Ramps up from 0 and back down over 5 ms, which avoids clicks at the ends. Needs i < count, as
// the subtraction is unsigned. Sounds under 10 ms never reach full level, since the ramps meet
// first. The minimum of 1.0 keeps very low rates from giving a fade shorter than one frame.
double envelope(std::size_t i, std::size_t count, int rate)
{
    const double fade = std::max(1.0, kFadeMs * rate / 1000.0);
    return std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(count - i) / fade});
}

std::int16_t toPcm(double value)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

} // namespace

Pcm chord(const std::vector<double>& hertz, int milliseconds, double amplitude, int rate)
{
    Pcm pcm;
    pcm.rate = rate;
    const std::size_t count = frameCount(milliseconds, rate);
    pcm.samples.resize(count);
    // Sharing the amplitude among the tones keeps their sum within it, even when the peaks meet.
    // An empty list gives silence of full length.
    const double scale = hertz.empty() ? 0.0 : amplitude / static_cast<double>(hertz.size());
    for (std::size_t i = 0; i < count; ++i) {
        double value = 0.0;
        for (double f : hertz)
            value += std::sin(2.0 * kPi * f * static_cast<double>(i) / rate);
        pcm.samples[i] = toPcm(value * scale * envelope(i, count, rate));
    }
    return pcm;
}

Pcm tone(double hertz, int milliseconds, double amplitude, int rate)
{
    return chord({hertz}, milliseconds, amplitude, rate);
}

Pcm noiseBurst(int milliseconds, double amplitude, std::uint32_t seed, int rate)
{
    Pcm pcm;
    pcm.rate = rate;
    const std::size_t count = frameCount(milliseconds, rate);
    pcm.samples.resize(count);
    // Xorshift never leaves 0, so seed 0 is replaced and sounds the same as seed 1.
    std::uint32_t state = seed ? seed : 1;
    for (std::size_t i = 0; i < count; ++i) {
        // xorshift: the same burst every time for the same seed.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
        const double decay = 1.0 - static_cast<double>(i) / static_cast<double>(count);
        pcm.samples[i] = toPcm(white * amplitude * decay * envelope(i, count, rate));
    }
    return pcm;
}

double noteFrequency(const std::string& note)
{
    // The position in this string is the number of semitones above C, with spaces for the black
    // keys: E is 4, F is 5, A is 9.
    static const char kNames[] = "C D EF G A B";
    if (note.size() < 2 || note[0] == '-')
        return 0.0;
    const char* at = std::find(kNames, kNames + 12, note[0]);
    if (at == kNames + 12 || *at == ' ')
        return 0.0;
    int semitone = static_cast<int>(at - kNames);
    std::size_t pos = 1;
    if (note[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (note[pos] == 'b') {
        // May go below 0: Cb4 becomes -1, which works out as B3.
        --semitone;
        ++pos;
    }
    if (pos >= note.size() || note[pos] < '0' || note[pos] > '8')
        return 0.0;
    const int octave = note[pos] - '0';
    // A4 gives 0 + 9 - 9 = 0 and so 440 Hz; C4 gives -9, about 261.6 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

Pcm tune(const std::vector<std::string>& notes, int noteMs, double amplitude, int rate)
{
    Pcm pcm;
    pcm.rate = rate;
    for (const std::string& note : notes) {
        // A rest or an unreadable name has frequency 0 and becomes noteMs of silence, so later
        // notes keep their time.
        const Pcm part = tone(noteFrequency(note), noteMs, noteFrequency(note) > 0 ? amplitude : 0.0, rate);
        pcm.samples.insert(pcm.samples.end(), part.samples.begin(), part.samples.end());
    }
    return pcm;
}

} // namespace soundgen
