// Renders a set of recorder recordings with the built-in synthesizer, each
// with a table of the notes it holds, for scoring the note detection
// (bench/detect-accuracy.sh):
//   fipplemate_render_note_set OUT_DIR [SOUNDFONT]
// Each NAME.wav comes with NAME.notes: a header line naming the recorder
// key, then "onset_s end_s note_index" for every note. A recorder stops
// within a few tens of milliseconds of the breath, so most recordings cut
// the synthesizer's release (up to 0.9 s) with a 30 ms fade at the note's
// end; two keep it, with rests long enough for it to die away.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "audio/WavFile.h"
#include "audio/platform/BuiltInSynth.h"
#include "common/NoteCatalogue.h"

namespace {

constexpr int kRate = fm::BuiltInSynth::kSampleRate;

struct Recording {
    const char* name;
    const char* key;
    int velocity;
    double gain;       // as if the microphone were further away
    int heldMs[2];     // note lengths, drawn evenly from this range
    int gapMs[2];      // silence after each note off, as above
    double noiseRms;   // a quiet room
    int notes;
    bool release = false; // the synthesizer's release rings on
};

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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: fipplemate_render_note_set OUT_DIR [SOUNDFONT]\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    unsigned seed = 1;
    for (const Recording& r : kSet) {
        fm::BuiltInSynth synth(argc > 2 ? argv[2] : std::string());
        if (!synth.isLoaded()) {
            std::fputs("fipplemate_render_note_set: no soundfont\n", stderr);
            return 2;
        }
        synth.handle(0xC1, 74, 0);
        std::mt19937 random(seed++);
        std::uniform_int_distribution<int> index(1, fm::kNoteCount);
        std::uniform_int_distribution<int> held(r.heldMs[0], r.heldMs[1]), gap(r.gapMs[0], r.gapMs[1]);
        std::normal_distribution<double> noise(0.0, r.noiseRms > 0 ? r.noiseRms : 1.0);
        std::vector<std::int16_t> out = synth.render(kRate / 2);
        std::ofstream table(dir + "/" + r.name + ".notes");
        table << "key " << r.key << "\n";
        for (int n = 0; n < r.notes; ++n) {
            const int note = index(random);
            const auto midi = static_cast<std::uint8_t>(fm::midiNote(r.key, note));
            const double onset = static_cast<double>(out.size()) / kRate;
            synth.handle(0x91, midi, static_cast<std::uint8_t>(r.velocity));
            const auto sound = synth.render(kRate * held(random) / 1000);
            synth.handle(0x81, midi, 0);
            auto rest = synth.render(kRate * gap(random) / 1000);
            if (!r.release) {
                for (std::size_t k = 0; k < rest.size(); ++k)
                    rest[k] = k < kFade ? static_cast<std::int16_t>(rest[k] * static_cast<int>(kFade - k) / kFade) : 0;
                synth.handle(0xB1, 120, 0); // all sound off: the next note starts clean
            }
            out.insert(out.end(), sound.begin(), sound.end());
            // A note the soundfont has no sound for is left out of the table.
            const auto loudest = std::max_element(sound.begin(), sound.end(),
                                                  [](auto a, auto b) { return std::abs(a) < std::abs(b); });
            if (std::abs(*loudest) >= 200)
                table << onset << " " << static_cast<double>(out.size()) / kRate << " " << note << "\n";
            out.insert(out.end(), rest.begin(), rest.end());
        }
        // The last release, and a second of quiet after it.
        const auto tail = synth.render(kRate * 2);
        out.insert(out.end(), tail.begin(), tail.end());
        for (auto& s : out)
            s = held16(s * r.gain + (r.noiseRms > 0 ? noise(random) : 0.0));
        if (const fm::Status written = fm::writeMonoWav(dir + "/" + r.name + ".wav", out); !written) {
            std::fprintf(stderr, "fipplemate_render_note_set: %s\n", written.error().message.c_str());
            return 1;
        }
    }
    return 0;
}
