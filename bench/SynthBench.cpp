// Cost of the built-in synthesizer: loading each General MIDI soundfont found
// on this machine (time, and resident memory it adds), and a device open.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/platform/BuiltInSynth.h"
#include "audio/MIDIFunctions.h"
#include "audio/platform/SystemMidiOutput.h"

namespace {

// Resident set size in MiB, from /proc.
double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void loadSoundfont(benchmark::State& state, std::string path)
{
    double added = 0;
    for (auto _ : state) {
        const double before = residentMiB();
        fm::BuiltInSynth synth(path);
        added = std::max(added, residentMiB() - before); // the first load; later ones reuse freed pages
        if (!synth.isLoaded())
            state.SkipWithError("soundfont did not load");
        benchmark::DoNotOptimize(synth);
    }
    state.counters["added_MiB"] = added;
}

// Open, program change, close: what every note of the practice window costs
// before it sounds.
void BM_OpenBuiltInSynth(benchmark::State& state)
{
    fm::SystemMidiOutput output(fm::SystemMidiOutput::Audio::Offline);
    fm::MIDIFunctions midi(output);
    output.synth();
    for (auto _ : state) {
        if (!midi.OpenMIDIPort(-1, 74)) {
            state.SkipWithError("the built-in synthesizer did not open");
            break;
        }
        midi.CloseMIDIPort();
    }
}
BENCHMARK(BM_OpenBuiltInSynth);

} // namespace

int main(int argc, char** argv)
{
    for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                             "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3"}) {
        if (std::filesystem::exists(path))
            benchmark::RegisterBenchmark(("BM_LoadSoundfont/" + std::filesystem::path(path).stem().string()).c_str(),
                                         loadSoundfont, std::string(path))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
