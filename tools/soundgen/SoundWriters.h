#pragma once
#include "tools/soundgen/SoundSynth.h"

#include <string>
#include <vector>

namespace soundgen {

// The bytes of a 16-bit mono RIFF WAVE file.
std::vector<unsigned char> encodeWav(const Pcm& pcm);
// The bytes of an Ogg Vorbis file at the given quality (-0.1 .. 1); empty
// when the encoder refuses the format.
std::vector<unsigned char> encodeOgg(const Pcm& pcm, float quality = 0.3f);
// Writes bytes to a file; false when it cannot.
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace soundgen
