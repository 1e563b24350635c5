// Runs the listening analysis over a recording and prints every note it
// reports, one tab-separated line each.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "audio/NoteScan.h"
#include "audio/WavFile.h"

namespace {

constexpr int kBadInput = 2;

int usage()
{
    std::fputs("usage: fipplemate-detect FILE.wav [--key C|F] [--squelch N] [--peak-height N]\n", stderr);
    return kBadInput;
}

bool parseCount(std::string_view text, std::int32_t& value)
{
    std::int32_t parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc{} || end != text.data() + text.size() || parsed < 0)
        return false;
    value = parsed;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string file;
    std::string key = "C";
    fm::NoteDetector::Thresholds thresholds;
    for (int a = 1; a < argc; ++a) {
        const std::string_view arg = argv[a];
        const bool hasValue = a + 1 < argc;
        if (arg == "--key" && hasValue) {
            key = argv[++a];
            if (key != "C" && key != "F")
                return usage();
        } else if (arg == "--squelch" && hasValue) {
            if (!parseCount(argv[++a], thresholds.squelch))
                return usage();
        } else if (arg == "--peak-height" && hasValue) {
            if (!parseCount(argv[++a], thresholds.peakHeight))
                return usage();
        } else if (!arg.starts_with("-") && file.empty()) {
            file = arg;
        } else {
            return usage();
        }
    }
    if (file.empty())
        return usage();

    const auto wav = fm::readMonoWav(file);
    if (!wav) {
        std::fprintf(stderr, "fipplemate-detect: %s: %s\n", file.c_str(), wav.error().message.c_str());
        return kBadInput;
    }

    std::printf("time_s\tposition\tfrequency_hz\tband\tnote_index\n");
    for (const fm::HeardNote& note : fm::scanNotes(*wav, key, thresholds)) {
        std::printf("%.3f\t%.3f\t%.2f\t", note.time, note.position, note.frequency);
        if (note.band)
            std::printf("%d\t", *note.band);
        else
            std::printf("-\t");
        if (note.noteIndex)
            std::printf("%d\n", *note.noteIndex);
        else
            std::printf("-\n");
    }
    return std::ferror(stdout) ? 1 : 0;
}
