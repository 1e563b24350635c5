// How long the first note of a run takes to sound: from the request (the
// device open, then the note on, as the practice window plays one) to the
// note reaching the sound server's sink, heard on the sink's monitor. Run
// on a private sound server (tests/audio/with-pulseaudio.sh); each run is a
// fresh process, so the synthesizer is loaded as at the first wrong answer.
// usage: fipplemate_first_note [--prepared]
//   --prepared: start the load (prepare()) two seconds before the request,
//   as a first click in the window does.
// prints "open_ms=... sound_ms=... rss_before_kb=... rss_after_kb=..."
#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/MIDIFunctions.h"
#include "audio/platform/SystemMidiOutput.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool prepared = argc > 1 && std::strcmp(argv[1], "--prepared") == 0;
    // 10 ms fragments from the monitor of the null sink that the note plays to.
    const pa_sample_spec format{PA_SAMPLE_S16LE, 44100, 1};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = 441 * 2;
    int error = 0;
    pa_simple* monitor = pa_simple_new(nullptr, "first-note", PA_STREAM_RECORD, "nullsink.monitor", "monitor", &format,
                                       nullptr, &attr, &error);
    if (!monitor) {
        std::fprintf(stderr, "no sound server (%s)\n", pa_strerror(error));
        return 1;
    }
    std::atomic<bool> requested{false};
    std::atomic<bool> stop{false};
    Clock::time_point heard{};
    std::thread listener([&] {
        std::vector<std::int16_t> block(441);
        while (!stop) {
            if (pa_simple_read(monitor, block.data(), block.size() * 2, nullptr) < 0)
                return;
            if (!requested)
                continue;
            for (std::int16_t s : block)
                if (s > 300 || s < -300) {
                    heard = Clock::now();
                    return;
                }
        }
    });

    fm::SystemMidiOutput output;
    fm::MIDIFunctions midi(output);
    // Both ways wait the same before the request, so that the monitor has
    // settled either way.
    if (prepared)
        output.prepare();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long rssBefore = residentKb();
    const Clock::time_point request = Clock::now();
    requested = true;
    const fm::Status opened = midi.OpenMIDIPort(-1, 74);
    const double openMs = msSince(request);
    if (!opened) {
        std::fprintf(stderr, "%s\n", opened.error().message.c_str());
        stop = true;
        listener.detach();
        return 1;
    }
    midi.NoteOn(79, 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    midi.NoteOff(79, 100);
    midi.CloseMIDIPort();
    stop = true;
    listener.join();
    pa_simple_free(monitor);
    const double soundMs = heard == Clock::time_point{} ? -1
                           : std::chrono::duration<double, std::milli>(heard - request).count();
    std::printf("open_ms=%.1f sound_ms=%.1f rss_before_kb=%ld rss_after_kb=%ld\n", openMs, soundMs, rssBefore,
                residentKb());
    return soundMs < 0 ? 1 : 0;
}
