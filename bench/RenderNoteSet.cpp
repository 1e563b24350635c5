// Renders recorder recordings with the built-in synthesizer, each with a
// table of the notes it holds, for scoring the note detection:
//   fipplemate_render_note_set OUT_DIR [SOUNDFONT]
// renders the fixed set of bench/detect-accuracy.sh, and
//   fipplemate_render_note_set --recording OUT_BASE [--soundfont SF] [--key C|F]
//       [--notes N] [--velocity V] [--gain G] [--modulation M]
//       [--held MIN_MS MAX_MS] [--gap MIN_MS MAX_MS] [--seed S]
//       [--melody "I1 I2 / I3 ..."] [--legato] [--tune CENTS]
// renders one, as bench/room-set.py and bench/listening-set.py ask for them.
// --melody plays the note indices given instead of drawing them, "/"
// marking a breath between phrases; --legato slurs each phrase (the next
// note starts as the last ends, without a release between them; without
// a melody every note is slurred); --tune detunes every note by CENTS
// (-1200..1200: -101.27 is a recorder built for A=415).
// Each NAME.wav comes with NAME.notes: a header line naming the recorder
// key, then "onset_s end_s note_index" for every note. A recorder stops
// within a few tens of milliseconds of the breath, so most recordings cut
// the synthesizer's release (up to 0.9 s) with a 30 ms fade at the note's
// end, and the rests are silent; two of the fixed set keep it, with rests
// long enough for it to die away.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "audio/WavFile.h"
#include "audio/platform/BuiltInSynth.h"
#include "common/NoteCatalogue.h"

namespace {

constexpr int kRate = fm::BuiltInSynth::kSampleRate;

struct Recording {
    std::string name;
    std::string key;
    int velocity = 100;
    double gain = 1.0;       // as if the microphone were further away
    int heldMs[2] = {300, 900}; // note lengths, drawn evenly from this range
    int gapMs[2] = {300, 700};  // silence after each note off, as above
    double noiseRms = 0;     // a quiet room
    int notes = 30;
    bool release = false;    // the synthesizer's release rings on
    int modulation = 0;      // the modulation wheel: the soundfont's vibrato, 0..127
    std::vector<int> melody = {}; // note indices in order, kBreath between phrases; empty: drawn at random
    bool legato = false;     // phrases are slurred
    double tuneCents = 0;    // every note this much sharp
};

constexpr int kBreath = 0;

// Soprano and alto; loud and soft; long and short notes; wide gaps and
// tongued ones in which the release of a note still sounds at the next.
const Recording kSet[] = {
    {"soprano_loud_long", "C", 120, 1.0, {600, 1200}, {400, 800}, 0, 30},
    {"soprano_soft_short", "C", 50, 0.3, {150, 350}, {250, 500}, 0, 30},
    {"soprano_tongued", "C", 100, 0.8, {250, 500}, {60, 120}, 0, 30},
    {"soprano_room", "C", 90, 0.6, {300, 800}, {200, 600}, 40, 30},
    {"alto_loud_short", "F", 120, 1.0, {150, 350}, {250, 500}, 0, 30},
    {"alto_soft_long", "F", 50, 0.3, {600, 1200}, {400, 800}, 0, 30},
    {"alto_tongued", "F", 100, 0.8, {250, 500}, {60, 120}, 0, 30},
    {"alto_room", "F", 90, 0.6, {300, 800}, {200, 600}, 40, 30},
    {"soprano_release", "C", 110, 1.0, {300, 900}, {1100, 1500}, 0, 30, true},
    {"alto_release", "F", 110, 1.0, {300, 900}, {1100, 1500}, 0, 30, true},
};

constexpr int kFade = kRate * 30 / 1000;

std::int16_t held16(double x) { return static_cast<std::int16_t>(std::clamp(std::lround(x), -32768L, 32767L)); }

// Renders `path`.wav and `path`.notes; false (said on stderr) when it failed.
bool render(const Recording& r, const std::string& path, const std::string& soundfont, unsigned seed)
{
    fm::BuiltInSynth synth(soundfont);
    if (!synth.isLoaded()) {
        std::fputs("fipplemate_render_note_set: no soundfont\n", stderr);
        return false;
    }
    synth.handle(0xC1, 74, 0);
    if (r.modulation > 0)
        synth.handle(0xB1, 1, static_cast<std::uint8_t>(r.modulation));
    // Whole semitones by the channel's coarse tuning (registered parameter
    // 2, 64 for none), the rest by its fine tuning.
    const long semitones = std::lround(r.tuneCents / 100);
    const double finer = r.tuneCents - 100.0 * static_cast<double>(semitones);
    if (semitones != 0) {
        synth.handle(0xB1, 101, 0);
        synth.handle(0xB1, 100, 2);
        synth.handle(0xB1, 6, static_cast<std::uint8_t>(64 + semitones));
        synth.handle(0xB1, 101, 127);
        synth.handle(0xB1, 100, 127);
    }
    if (finer != 0) {
        // The channel's fine tuning (registered parameter 1): 14 bits over
        // +-100 cents. The module passes controllers on, not the pitch wheel.
        const long fine = std::clamp(8192 + std::lround(finer * 8192 / 100), 0L, 16383L);
        synth.handle(0xB1, 101, 0);
        synth.handle(0xB1, 100, 1);
        synth.handle(0xB1, 38, static_cast<std::uint8_t>(fine & 127));
        synth.handle(0xB1, 6, static_cast<std::uint8_t>(fine >> 7));
        synth.handle(0xB1, 101, 127);
        synth.handle(0xB1, 100, 127);
    }
    // The legato switch: a note that starts while another is held takes
    // over its sound, as a slur does on a wind instrument.
    if (r.legato)
        synth.handle(0xB1, 68, 127);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> index(1, fm::kNoteCount);
    std::uniform_int_distribution<int> held(r.heldMs[0], r.heldMs[1]), gap(r.gapMs[0], r.gapMs[1]);
    std::normal_distribution<double> noise(0.0, r.noiseRms > 0 ? r.noiseRms : 1.0);
    std::vector<std::int16_t> out = synth.render(kRate / 2);
    std::ofstream table(path + ".notes");
    table << "key " << r.key << "\n";
    const bool melody = !r.melody.empty();
    const int count = melody ? static_cast<int>(r.melody.size()) : r.notes;
    int slurredFrom = -1; // the held note the next one slurs from
    for (int n = 0; n < count; ++n) {
        if (melody && r.melody[n] == kBreath)
            continue;
        const int note = melody ? r.melody[n] : index(random);
        const auto midi = static_cast<std::uint8_t>(fm::midiNote(r.key, note));
        const double onset = static_cast<double>(out.size()) / kRate;
        synth.handle(0x91, midi, static_cast<std::uint8_t>(r.velocity));
        if (slurredFrom >= 0 && slurredFrom != midi)
            synth.handle(0x81, static_cast<std::uint8_t>(slurredFrom), 0);
        const auto sound = synth.render(kRate * held(random) / 1000);
        const int gapMs = gap(random);
        out.insert(out.end(), sound.begin(), sound.end());
        // A note the soundfont has no sound for is left out of the table.
        const auto loudest = std::max_element(sound.begin(), sound.end(),
                                              [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        if (std::abs(*loudest) >= 200)
            table << onset << " " << static_cast<double>(out.size()) / kRate << " " << note << "\n";
        if (r.legato && n + 1 < count && (!melody || r.melody[n + 1] != kBreath)) {
            slurredFrom = midi;
            continue;
        }
        slurredFrom = -1;
        synth.handle(0x81, midi, 0);
        auto rest = synth.render(kRate * gapMs / 1000);
        if (!r.release) {
            for (std::size_t k = 0; k < rest.size(); ++k)
                rest[k] = k < kFade ? static_cast<std::int16_t>(rest[k] * static_cast<int>(kFade - k) / kFade) : 0;
            synth.handle(0xB1, 120, 0); // all sound off: the next note starts clean
        }
        out.insert(out.end(), rest.begin(), rest.end());
    }
    // The last release, and a second of quiet after it.
    const auto tail = synth.render(kRate * 2);
    out.insert(out.end(), tail.begin(), tail.end());
    for (auto& s : out)
        s = held16(s * r.gain + (r.noiseRms > 0 ? noise(random) : 0.0));
    if (const fm::Status written = fm::writeMonoWav(path + ".wav", out); !written) {
        std::fprintf(stderr, "fipplemate_render_note_set: %s\n", written.error().message.c_str());
        return false;
    }
    return true;
}

template <typename T>
bool parse(std::string_view text, T& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Note indices 1..28 and "/" between phrases, separated by spaces.
bool parseMelody(std::string_view text, std::vector<int>& melody)
{
    melody.clear();
    while (!text.empty()) {
        const auto start = text.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        text.remove_prefix(start);
        const std::string_view token = text.substr(0, text.find(' '));
        text.remove_prefix(token.size());
        int note = kBreath;
        if (token != "/" && !(parse(token, note) && note >= 1 && note <= fm::kNoteCount))
            return false;
        melody.push_back(note);
    }
    return std::find_if(melody.begin(), melody.end(), [](int note) { return note != kBreath; }) != melody.end();
}

int usage()
{
    std::fputs("usage: fipplemate_render_note_set OUT_DIR [SOUNDFONT]\n"
               "       fipplemate_render_note_set --recording OUT_BASE [--soundfont SF] [--key C|F] [--notes N]\n"
               "           [--velocity V] [--gain G] [--modulation M] [--held MIN_MS MAX_MS]\n"
               "           [--gap MIN_MS MAX_MS] [--seed S] [--melody \"I1 I2 / I3 ...\"] [--legato]\n"
               "           [--tune CENTS]\n",
               stderr);
    return 2;
}

// One recording as the command line describes it.
int renderOne(int argc, char** argv)
{
    Recording r;
    std::string path = argv[2];
    std::string soundfont;
    unsigned seed = 1;
    for (int a = 3; a < argc; ++a) {
        const std::string_view arg = argv[a];
        const int left = argc - a - 1;
        bool ok = left >= 1;
        if (arg == "--soundfont" && ok)
            soundfont = argv[++a];
        else if (arg == "--key" && ok) {
            r.key = argv[++a];
            ok = r.key == "C" || r.key == "F";
        } else if (arg == "--notes" && ok)
            ok = parse(argv[++a], r.notes) && r.notes >= 0;
        else if (arg == "--velocity" && ok)
            ok = parse(argv[++a], r.velocity) && r.velocity >= 1 && r.velocity <= 127;
        else if (arg == "--gain" && ok)
            ok = parse(argv[++a], r.gain) && r.gain > 0;
        else if (arg == "--modulation" && ok)
            ok = parse(argv[++a], r.modulation) && r.modulation >= 0 && r.modulation <= 127;
        else if (arg == "--seed" && ok)
            ok = parse(argv[++a], seed);
        else if (arg == "--melody" && ok)
            ok = parseMelody(argv[++a], r.melody);
        else if (arg == "--legato")
            ok = r.legato = true;
        else if (arg == "--tune" && ok)
            ok = parse(argv[++a], r.tuneCents) && std::abs(r.tuneCents) <= 1200;
        else if ((arg == "--held" || arg == "--gap") && left >= 2) {
            int* range = arg == "--held" ? r.heldMs : r.gapMs;
            ok = parse(argv[a + 1], range[0]) && parse(argv[a + 2], range[1]) && 0 < range[0] && range[0] <= range[1];
            a += 2;
        } else
            ok = false;
        if (!ok)
            return usage();
    }
    if (r.key.empty())
        r.key = "C";
    return render(r, path, soundfont, seed) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string_view(argv[1]) == "--recording")
        return renderOne(argc, argv);
    if (argc < 2 || argc > 3 || argv[1][0] == '-')
        return usage();
    const std::string dir = argv[1];
    unsigned seed = 1;
    for (const Recording& r : kSet)
        if (!render(r, dir + "/" + r.name, argc > 2 ? argv[2] : std::string(), seed++))
            return 1;
    return 0;
}
