// Runs the listening analysis over a recording and prints every note it
// reports, one tab-separated line each, the note still sounding at the end
// of the recording last. A note judged while it sounds is printed once its
// steady pitch is known, or when the next note or the end comes first. All
// the detector's steps are on unless switched off.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/NoteScan.h"
#include "audio/PitchStandard.h"
#include "audio/WavFile.h"
#include "common/Version.h"

namespace {

// Exit status for a bad option or an unreadable or broken file. The value 1 is left for a failed
// write to stdout.
constexpr int kBadInput = 2;

// Returns kBadInput so that each caller can end main with return usage().
int usage()
{
    // One line: scripts read the first line of the error.
    std::fputs("usage: fipplemate-detect FILE.wav [--key C|F] [--a4 HZ] [--squelch N] [--peak-height N] [--plain] "
               "[--no-noise-floor] [--no-tone-check] [--no-judge-while-playing] [--no-fast-playing]\n",
               stderr);
    return kBadInput;
}

// The full text goes to stdout and the program ends with 0, unlike usage.
int help()
{
    std::fputs("usage: fipplemate-detect FILE.wav [--key C|F] [--a4 HZ] [--squelch N] [--peak-height N] [--plain]\n"
               "                         [--no-noise-floor] [--no-tone-check] [--no-judge-while-playing]\n"
               "                         [--no-fast-playing]\n"
               "\n"
               "Listens to a mono 16-bit WAV recording at 44100 samples a second as the practice\n"
               "window would, and prints every note it hears, a tab-separated line each: the time\n"
               "in seconds at which it was reported (the end of the sound analysed by then), the\n"
               "average peak position, the frequency in Hz, the pitch band, the recorder's note\n"
               "index, and how far the note's steady part was from the note named (at --a4, 440 Hz\n"
               "unless told) in cents, -50 to +50 (- where there is none: a note too short or\n"
               "unsteady).\n"
               "The first line names the columns: time_s, position, frequency_hz, band, note_index,\n"
               "cents. A note judged while it sounds is printed when its steady pitch is known, or\n"
               "when the next note or the end comes first.\n"
               "\n"
               "  --key C|F               the soprano (C, the default) or the alto (F) recorder\n"
               "  --a4 HZ                 the pitch standard the recorder is built for: A4 in whole Hz,\n"
               "                          400 to 480 (default 440; baroque 415); notes are named and\n"
               "                          listened for against it\n"
               "  --squelch N             least magnitude of a peak (default 5000)\n"
               "  --peak-height N         rise of a peak above its neighbours (default 2500)\n"
               "  --plain                 the plain detector: none of the four steps below\n"
               "  --no-noise-floor        notes do not end at the room's noise floor\n"
               "  --no-tone-check         any peak may start a note, not only a tone's\n"
               "  --no-judge-while-playing  a note is reported when it ends, not while it sounds\n"
               "  --no-fast-playing       notes are followed block by block (93 ms), not every few\n"
               "                          milliseconds: quicker notes may be missed or run together\n"
               "  --help                  this text\n"
               "  --version               the version\n"
               "\n"
               "Exit status: 0 when done, 2 for a bad option or an unreadable file.\n",
               stdout);
    return 0;
}

bool parseCount(std::string_view text, std::int32_t& value)
{
    std::int32_t parsed = 0;
    // The whole text must be a number. from_chars stops at "12x" before the x and rejects a
    // leading '+' or a value beyond int32, so all of these fail.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc{} || end != text.data() + text.size() || parsed < 0)
        return false;
    // On failure value is left as it was, so the default threshold stands until main exits.
    value = parsed;
    return true;
}

// The columns match the header main prints, and a missing band, note index or cents value prints
// as "-".
void printNote(const fm::HeardNote& note)
{
    std::printf("%.3f\t%.3f\t%.2f\t", note.time, note.position, note.frequency);
    if (note.band)
        std::printf("%d\t", *note.band);
    else
        std::printf("-\t");
    if (note.noteIndex)
        std::printf("%d\t", *note.noteIndex);
    else
        std::printf("-\t");
    if (note.cents)
        std::printf("%+.1f\n", *note.cents);
    else
        std::printf("-\n");
    // Someone watching a live stream sees each note as it ends.
    std::fflush(stdout);
}

// Each note once: a note judged while it sounds waits for its steady
// pitch, which comes as a pitchOnly report of its own.
class Printer {
public:
    explicit Printer(bool followUps) : m_followUps(followUps) {}

    void take(const fm::HeardNote& note)
    {
        // A pitch-only report carries only cents for the note before it. With nothing waiting, for
        // example when follow-ups are off or the note was already printed, it is dropped.
        if (note.pitchOnly) {
            if (m_waiting) {
                m_waiting->cents = note.cents;
                flush();
            }
            return;
        }
        // A new note means the waiting one's steady pitch will not come, so it is printed without
        // cents first.
        flush();
        // Only a note without cents waits; one already judged prints at once.
        if (m_followUps && !note.cents)
            m_waiting = note;
        else
            printNote(note);
    }

    void flush()
    {
        if (m_waiting)
            printNote(*m_waiting);
        m_waiting.reset();
    }

private:
    bool m_followUps;
    std::optional<fm::HeardNote> m_waiting;
};

} // namespace

int main(int argc, char** argv)
{
    std::string file;
    std::string key = "C";
    fm::NoteDetector::Thresholds thresholds;
    auto options = fm::NoteDetector::Options::all();
    int a4 = fm::kDefaultPitchStandard;
    for (int a = 1; a < argc; ++a) {
        const std::string_view arg = argv[a];
        // An option that needs a value but comes last does not match its branch. It falls through
        // to usage because it starts with '-'.
        const bool hasValue = a + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            return help();
        } else if (arg == "--version") {
            std::printf("fipplemate-detect %s\n", fm::kProgramVersion);
            return 0;
        } else if (arg == "--key" && hasValue) {
            key = argv[++a];
            if (key != "C" && key != "F")
                return usage();
        } else if (arg == "--a4" && hasValue) {
            std::int32_t hz = 0;
            if (!parseCount(argv[++a], hz) || !fm::isPitchStandard(hz))
                return usage();
            a4 = hz;
        } else if (arg == "--squelch" && hasValue) {
            if (!parseCount(argv[++a], thresholds.squelch))
                return usage();
        } else if (arg == "--peak-height" && hasValue) {
            if (!parseCount(argv[++a], thresholds.peakHeight))
                return usage();
        } else if (arg == "--plain") {
            // Options apply in order, so --plain also undoes any --no-… before it, and a --no-…
            // after it changes nothing.
            options = {};
        } else if (arg == "--no-noise-floor") {
            options.autoNoiseFloor = false;
        } else if (arg == "--no-tone-check") {
            options.toneCheck = false;
        } else if (arg == "--no-judge-while-playing") {
            options.judgeWhilePlaying = false;
        } else if (arg == "--no-fast-playing") {
            options.followFastPlaying = false;
        } else if (!arg.starts_with("-") && file.empty()) {
            file = arg;
        } else {
            return usage();
        }
    }
    if (file.empty())
        return usage();

    auto reader = fm::WavReader::open(file);
    if (!reader) {
        std::fprintf(stderr, "fipplemate-detect: %s: %s\n", file.c_str(), reader.error().message.c_str());
        return kBadInput;
    }

    // One block at a time, so a recording of any length, or a stream that
    // never ends, takes the same memory.
    std::printf("time_s\tposition\tfrequency_hz\tband\tnote_index\tcents\n");
    fm::NoteScanner scanner(key, thresholds, options);
    // Follow-up pitch reports come only when notes are judged while sounding and fast playing is
    // followed, so only then does the printer hold notes back.
    Printer printer(options.judgeWhilePlaying && options.followFastPlaying);
    scanner.setPitchStandard(a4);
    std::vector<std::int16_t> block(fm::kBlockSamples);
    for (;;) {
        // read gives the number of samples read, 0 at the end, or an error.
        const auto got = reader->read(block);
        if (!got) {
            // A note held for its pitch is printed before the error, so no heard note is lost from
            // the output.
            printer.flush();
            std::fprintf(stderr, "fipplemate-detect: %s: %s\n", file.c_str(), got.error().message.c_str());
            return kBadInput;
        }
        if (*got == 0)
            break;
        // Only the samples read are fed: the last block of a file is usually shorter than
        // kBlockSamples.
        for (const fm::HeardNote& note : scanner.feed(std::span(block).first(*got)))
            printer.take(note);
    }
    // finish reports the note still sounding at the end of the recording, and any last pitch-only
    // report for a waiting note.
    for (const fm::HeardNote& note : scanner.finish())
        printer.take(note);
    printer.flush();
    // A failed write to stdout, such as a full disk or a closed pipe, gives status 1 and not 0.
    return std::ferror(stdout) ? 1 : 0;
}
