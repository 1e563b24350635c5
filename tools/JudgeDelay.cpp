// Times the practice window's listening from the end of a played note, and
// from its start, to the detector's judgement, on the real sound server:
//   fipplemate_judge_delay [--notes N] [--seed S] [--plain | --no-fast-playing]
// It plays recorder notes (built-in synthesizer, cut off with a 5 ms fade)
// into the default sink itself, so it knows when each note's first and last
// samples are played: the wall-clock time a write returned plus the latency
// the server reports for it. The microphone (the default source) feeds the
// note listener as the practice window does, in the pieces the window asks
// for, with the steps for real rooms on and fast playing followed
// (--no-fast-playing: the block detector; --plain: none of them), and each
// judgement is timestamped when the listener reports it. Prints one line per
// note, the medians and ranges, and which detector ran.
// The notes are held 0.6 to 1 s: a note judged while it sounds is judged
// well before its end, so the time from its start says how soon that is,
// and the time from its end comes out negative.
// Meant to run on a private server, where the default source hears the sink:
// tests/audio/with-pulseaudio.sh build/tools/fipplemate_judge_delay
#include <QCoreApplication>
#include <QTimer>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "audio/NoteDetector.h"
#include "audio/NoteListener.h"
#include "audio/platform/BuiltInSynth.h"
#include "audio/platform/MicrophoneInput.h"
#include "common/NoteCatalogue.h"
#include "practice/PracticeSession.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
constexpr int kChunk = kRate / 100; // written 10 ms at a time
constexpr int kFade = kRate * 5 / 1000;

double seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

struct Note {
    int index = 0;                // NoteIndex on the soprano
    std::vector<std::int16_t> sound; // the note, then its silence; the note ends on a chunk boundary
    std::size_t endSample = 0;    // first sample after the note
};

std::vector<Note> makeNotes(int count, unsigned seed)
{
    fm::BuiltInSynth synth;
    synth.handle(0xC1, 74, 0);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> index(3, 22), held(60, 100), gap(45, 75);
    std::vector<Note> notes;
    for (int n = 0; n < count; ++n) {
        Note note;
        note.index = index(random);
        const auto midi = static_cast<std::uint8_t>(fm::midiNote("C", note.index));
        synth.handle(0x91, midi, 110);
        note.sound = synth.render(held(random) * kChunk);
        synth.handle(0x81, midi, 0);
        synth.render(kRate); // the release, not played: this note stops at once
        for (int k = 0; k < kFade; ++k) {
            auto& s = note.sound[note.sound.size() - kFade + static_cast<std::size_t>(k)];
            s = static_cast<std::int16_t>(s * (kFade - 1 - k) / kFade);
        }
        note.endSample = note.sound.size();
        note.sound.resize(note.sound.size() + static_cast<std::size_t>(gap(random) * kChunk), 0);
        notes.push_back(std::move(note));
    }
    return notes;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int count = 30;
    unsigned seed = 1;
    fm::NoteDetector::Options options = fm::NoteDetector::Options::all();
    options.followFastPlaying = true;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--notes") && more)
            count = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && more)
            seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--plain"))
            options = {};
        else if (!std::strcmp(argv[i], "--no-fast-playing"))
            options.followFastPlaying = false;
        else {
            std::fprintf(stderr, "usage: %s [--notes N] [--seed S] [--plain | --no-fast-playing]\n", argv[0]);
            return 2;
        }
    }
    const std::vector<Note> notes = makeNotes(count, seed);

    std::mutex lock;
    std::vector<double> starts; // wall-clock seconds at which each note's first sample plays
    std::vector<double> ends;   // and its last
    std::vector<std::pair<double, double>> judged; // time, average position

    fm::SoundServerMicrophone microphone;
    fm::NoteListener listener(options);
    std::vector<fm::ListenedNote> heard;
    QObject::connect(&microphone, &fm::MicrophoneInput::blockReady, [&](const std::vector<std::int16_t>& piece) {
        heard.clear();
        listener.hear(piece, {}, heard);
        for (const fm::ListenedNote& note : heard)
            judged.emplace_back(seconds(Clock::now()), note.position);
    });
    const int pieceSamples = fm::listeningPieceSamples(options);
    if (const fm::Status opened = microphone.open("", pieceSamples); !opened) {
        std::fprintf(stderr, "microphone: %s\n", opened.error().message.c_str());
        return 1;
    }

    std::atomic<bool> failed = false;
    std::thread player([&] {
        pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
        // A short playback buffer: the written sound plays soon, and the
        // latency the server reports is small next to what is measured.
        pa_buffer_attr buffer{static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(2 * kChunk * 2),
                              static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                              static_cast<std::uint32_t>(-1)};
        int error = 0;
        pa_simple* out = pa_simple_new(nullptr, "fipplemate_judge_delay", PA_STREAM_PLAYBACK, nullptr, "notes",
                                       &format, nullptr, &buffer, &error);
        if (!out) {
            std::fprintf(stderr, "playback: %s\n", pa_strerror(error));
            failed = true;
            return;
        }
        const std::vector<std::int16_t> lead(kRate / 2, 0);
        pa_simple_write(out, lead.data(), lead.size() * 2, &error);
        for (const Note& note : notes) {
            for (std::size_t at = 0; at < note.sound.size(); at += kChunk) {
                const std::size_t n = std::min<std::size_t>(kChunk, note.sound.size() - at);
                if (pa_simple_write(out, note.sound.data() + at, n * 2, &error) < 0) {
                    failed = true;
                    break;
                }
                // The latency is the time until the last sample written plays.
                if (at == 0 || at + n == note.endSample) {
                    const auto now = Clock::now();
                    const pa_usec_t latency = pa_simple_get_latency(out, &error);
                    const double played = seconds(now) + static_cast<double>(latency) / 1e6;
                    const std::lock_guard guard(lock);
                    if (at == 0)
                        starts.push_back(played - static_cast<double>(n) / kRate);
                    else
                        ends.push_back(played);
                }
            }
        }
        pa_simple_drain(out, &error);
        pa_simple_free(out);
    });

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const std::lock_guard guard(lock);
        if (failed || ends.size() == notes.size()) {
            poll.stop();
            // The last note's judgement comes after its end.
            QTimer::singleShot(1000, &app, &QCoreApplication::quit);
        }
    });
    poll.start(100);
    app.exec();
    player.join();
    microphone.close();
    if (failed)
        return 1;

    // Each note's judgement is the first one after its start and before the
    // next note's: in the rest after a note, if not while it sounds.
    // A note whose playback stalled (the server ran dry on a busy machine)
    // sounded longer than written, with a gap the detector may take for
    // its end: its times say nothing of the detector's, and are left out.
    constexpr double kStallMs = 20;
    std::vector<double> delays, fromStart;
    int missed = 0;
    int stalled = 0;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const double next = k + 1 < starts.size() ? starts[k + 1] : 1e300;
        const auto found = std::find_if(judged.begin(), judged.end(),
                                        [&](const auto& j) { return j.first > starts[k] && j.first < next; });
        const int expected = notes[k].index;
        if (found == judged.end()) {
            ++missed;
            std::printf("note %2zu index %2d: not judged\n", k + 1, expected);
            continue;
        }
        const auto heard = fm::noteIndexAt(found->second, "C");
        const double ms = 1000 * (found->first - ends[k]);
        const double sinceStart = 1000 * (found->first - starts[k]);
        const double held = 1000 * (ends[k] - starts[k]);
        const double written = 1000.0 * static_cast<double>(notes[k].endSample) / kRate;
        const bool stall = std::abs(held - written) > kStallMs;
        std::printf("note %2zu index %2d: judged %s after %.0f ms (%.0f ms after its start, held %.0f ms)%s\n", k + 1,
                    expected, heard ? std::to_string(*heard).c_str() : "-", ms, sinceStart, held,
                    stall ? ": playback stalled, left out" : "");
        if (stall) {
            ++stalled;
            continue;
        }
        delays.push_back(ms);
        fromStart.push_back(sinceStart);
    }
    if (delays.empty()) {
        std::printf("no judgements\n");
        return 1;
    }
    const auto summary = [missed](const char* from, std::vector<double> sorted) {
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        std::printf("note %s -> judged: median %.0f ms, range %.0f..%.0f ms over %zu notes, %d not judged\n", from,
                    median, sorted.front(), sorted.back(), n, missed);
    };
    summary("end", delays);
    summary("start", fromStart);
    if (stalled > 0)
        std::printf("%d notes left out: their playback stalled\n", stalled);
    fm::NoteDetector::Options steps = options;
    steps.followFastPlaying = false;
    std::printf("(%s, %s, pieces of %d samples)\n", options.followFastPlaying ? "note follower" : "block detector",
                steps == fm::NoteDetector::Options{} ? "plain" : "with the steps for real rooms", pieceSamples);
    return 0;
}
