// Renders a recording of recorder notes with the built-in synthesizer, for
// timing the note detection on a realistic file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/platform/BuiltInSynth.h"
#include "audio/WavFile.h"
#include "common/NoteCatalogue.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fputs("usage: fipplemate_render_melody OUT.wav [SECONDS] [SOUNDFONT]\n", stderr);
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    fm::BuiltInSynth synth(argc > 3 ? argv[3] : std::string());
    if (!synth.isLoaded()) {
        std::fputs("fipplemate_render_melody: no soundfont\n", stderr);
        return 2;
    }
    synth.handle(0xC1, 74, 0);
    // Up and down the soprano's range in thirds, notes of varied length.
    const int steps[] = {1, 5, 3, 8, 5, 10, 8, 13, 12, 17, 15, 20, 17, 24, 22, 28, 25, 20, 22, 15, 17, 12, 10, 6};
    const int total = static_cast<int>(seconds * fm::BuiltInSynth::kSampleRate);
    std::vector<std::int16_t> out;
    out.reserve(static_cast<std::size_t>(total));
    for (std::size_t n = 0; static_cast<int>(out.size()) < total; ++n) {
        const auto note = static_cast<std::uint8_t>(fm::midiNote("C", steps[n % std::size(steps)]));
        const int held = fm::BuiltInSynth::kSampleRate * (n % 3 == 0 ? 8 : 5) / 10;
        synth.handle(0x91, note, 110);
        auto sound = synth.render(held);
        synth.handle(0x81, note, 0);
        // The release rings for up to 0.9 s; the detector needs a quiet block after it.
        const auto rest = synth.render(fm::BuiltInSynth::kSampleRate * 11 / 10);
        out.insert(out.end(), sound.begin(), sound.end());
        out.insert(out.end(), rest.begin(), rest.end());
    }
    out.resize(static_cast<std::size_t>(total));
    if (const fm::Status written = fm::writeMonoWav(argv[1], out); !written) {
        std::fprintf(stderr, "fipplemate_render_melody: %s\n", written.error().message.c_str());
        return 1;
    }
    return 0;
}
