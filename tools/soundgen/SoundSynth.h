#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Mono 16-bit PCM at a given rate, made from simple shapes.
struct Pcm {
    int rate = 44100;
    std::vector<std::int16_t> samples;
};

// A sine tone with short fades at both ends so it starts and stops without
// a click.
Pcm tone(double hertz, int milliseconds, double amplitude = 0.5, int rate = 44100);
// White noise from a fixed seed, fading out: a burst, a swish or a click.
Pcm noiseBurst(int milliseconds, double amplitude = 0.4, std::uint32_t seed = 1, int rate = 44100);
// Several sine tones at once.
Pcm chord(const std::vector<double>& hertz, int milliseconds, double amplitude = 0.5, int rate = 44100);
// Notes one after the other; a note is a name such as "C4", "F#5" or "-"
// (a rest), each lasting noteMs.
Pcm tune(const std::vector<std::string>& notes, int noteMs, double amplitude = 0.4, int rate = 44100);
// The frequency of a note name; 0 for a rest or a name it does not know.
double noteFrequency(const std::string& note);

} // namespace soundgen
