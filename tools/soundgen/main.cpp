// soundgen KIND ARGS... OUT.(wav|ogg)
//   tone HZ MS | noise MS [SEED] | chord MS HZ HZ... | tune NOTE_MS NOTE NOTE...
// Writes a generated sound for demo data; the extension picks the format.
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Returns the exit status, so that main can end with it directly; 2 sets a bad command line apart
// from a failed write, which gives 1.
int usage()
{
    std::fprintf(stderr,
                 "usage: soundgen tone HZ MS OUT | noise MS [SEED] OUT | chord MS HZ... OUT | "
                 "tune NOTE_MS NOTE... OUT   (OUT ends in .wav or .ogg)\n");
    return 2;
}

// The size test comes first so that the unsigned subtraction cannot wrap on short text. Case
// matters: "A.WAV" does not end in ".wav".
bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return usage();
    const std::string kind = argv[1];
    const std::string out = argv[argc - 1];
    // What lies between the kind and the output path: "tone 440 500 a.wav" leaves "440" and "500".
    std::vector<std::string> args(argv + 2, argv + argc - 1);
    soundgen::Pcm pcm;
    if (kind == "tone" && args.size() == 2) {
        pcm = soundgen::tone(std::atof(args[0].c_str()), std::atoi(args[1].c_str()));
    } else if (kind == "noise" && (args.size() == 1 || args.size() == 2)) {
        // Without a seed argument the seed is 1, so repeated runs use the same noise.
        const auto seed =
            args.size() == 2 ? static_cast<std::uint32_t>(std::strtoul(args[1].c_str(), nullptr, 10)) : 1u;
        pcm = soundgen::noiseBurst(std::atoi(args[0].c_str()), 0.4, seed);
    } else if (kind == "chord" && args.size() >= 2) {
        // args[0] is the duration, so the frequencies start at index 1.
        std::vector<double> hertz;
        for (std::size_t i = 1; i < args.size(); ++i)
            hertz.push_back(std::atof(args[i].c_str()));
        pcm = soundgen::chord(hertz, std::atoi(args[0].c_str()));
    } else if (kind == "tune" && args.size() >= 2) {
        pcm = soundgen::tune(std::vector<std::string>(args.begin() + 1, args.end()), std::atoi(args[0].c_str()));
    } else {
        return usage();
    }
    std::vector<unsigned char> bytes;
    if (endsWith(out, ".wav"))
        bytes = soundgen::encodeWav(pcm);
    else if (endsWith(out, ".ogg"))
        bytes = soundgen::encodeOgg(pcm);
    else
        return usage();
    // A WAV has at least its header, so empty bytes mean the Ogg encoder refused; testing that
    // first leaves an existing output file untouched.
    if (bytes.empty() || !soundgen::writeFile(out, bytes)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
