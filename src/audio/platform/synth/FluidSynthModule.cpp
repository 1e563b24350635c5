// The built-in synthesizer's engine: FluidSynth behind the calls of
// SynthModule.h, built as a module of its own.
#include <fluidsynth.h>

#include <cstdio>
#include <string>

#include "audio/platform/SynthModule.h"

struct FmSynthEngine {
    fluid_settings_t* settings;
    fluid_synth_t* synth;
};

namespace {

void (*g_log)(const char*) = nullptr;

// FluidSynth's own words for an error, gathered while a create runs on this
// thread; an error at any other time is handed to the program's log.
// Warnings and chatter are left out.
thread_local std::string* t_gathered = nullptr;

void onFluidLog(int level, const char* message, void*)
{
    if (level != FLUID_PANIC && level != FLUID_ERR)
        return;
    if (!t_gathered) {
        if (g_log)
            g_log(message);
        return;
    }
    if (!t_gathered->empty())
        *t_gathered += "; ";
    *t_gathered += message;
}

class GatherFluidErrors {
public:
    GatherFluidErrors() : m_outer(t_gathered) { t_gathered = &m_text; }
    ~GatherFluidErrors() { t_gathered = m_outer; }
    GatherFluidErrors(const GatherFluidErrors&) = delete;
    GatherFluidErrors& operator=(const GatherFluidErrors&) = delete;

    // " (what FluidSynth said)", or nothing when it said nothing.
    std::string said() const { return m_text.empty() ? std::string() : " (" + m_text + ")"; }

private:
    std::string* m_outer;
    std::string m_text;
};

FmSynthEngine* create(const char* soundfont, double sampleRate, double gain, char* error, int errorSize)
{
    const auto fail = [&](const std::string& why) -> FmSynthEngine* {
        if (error && errorSize > 0)
            std::snprintf(error, static_cast<std::size_t>(errorSize), "%s", why.c_str());
        return nullptr;
    };
    GatherFluidErrors fluid;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(settings, "synth.gain", gain);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // Only the samples of the instruments chosen are read: the first note
    // waits half as long and the soundfont takes a few megabytes less.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    // One note at a time, with its release: 32 voices are plenty, and the
    // default 256 cost time and memory at every start.
    fluid_settings_setint(settings, "synth.polyphony", 32);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        return fail("FluidSynth did not start" + fluid.said());
    }
    if (fluid_synth_sfload(synth, soundfont, 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return fail(std::string("cannot load the soundfont ") + soundfont + fluid.said());
    }
    return new FmSynthEngine{settings, synth};
}

void destroy(FmSynthEngine* engine)
{
    if (!engine)
        return;
    delete_fluid_synth(engine->synth);
    delete_fluid_settings(engine->settings);
    delete engine;
}

void handle(FmSynthEngine* engine, uint8_t status, uint8_t data1, uint8_t data2)
{
    fluid_synth_t* synth = engine->synth;
    const int channel = status & 0x0F;
    // Out-of-range data (a hand-edited volume, say) is refused by the
    // synthesizer; nothing else to do about it.
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, channel, data1); break;
    case 0x90:
        if (data2 == 0)
            fluid_synth_noteoff(synth, channel, data1);
        else
            fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case 0xB0: fluid_synth_cc(synth, channel, data1, data2); break;
    case 0xC0: fluid_synth_program_change(synth, channel, data1); break;
    default: break;
    }
}

void write(FmSynthEngine* engine, int frames, int16_t* stereo)
{
    fluid_synth_write_s16(engine->synth, frames, stereo, 0, 2, stereo, 1, 2);
}

// One tuning program serves every channel; it is made anew for each shift.
constexpr int kTuningBank = 0;
constexpr int kTuningProgram = 0;

void tune(FmSynthEngine* engine, int channel, double cents)
{
    double offsets[12];
    for (double& offset : offsets)
        offset = cents;
    fluid_synth_activate_octave_tuning(engine->synth, kTuningBank, kTuningProgram, "Pitch standard", offsets, 1);
    fluid_synth_activate_tuning(engine->synth, channel, kTuningBank, kTuningProgram, 1);
}

const FmSynthCalls kCalls{kFmSynthVersion, create, destroy, handle, write, tune};

} // namespace

extern "C" __attribute__((visibility("default"))) const FmSynthCalls* fipplemate_synth_calls(void (*log)(const char*))
{
    // Once, however many synthesizers load and on whichever threads: the
    // program hands in the same log every time.
    static const bool installed = [log] {
        g_log = log;
        // FluidSynth prints everything to stderr by default.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, onFluidLog, nullptr);
        return true;
    }();
    return installed ? &kCalls : nullptr;
}
