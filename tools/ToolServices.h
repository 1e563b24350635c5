#pragma once

#include "audio/MIDIFunctions.h"
#include "audio/platform/MicrophoneInput.h"
#include "audio/platform/SoundSources.h"
#include "audio/platform/SystemMidiOutput.h"
#include "practice/Clock.h"
#include "app/ui/ModalDialogs.h"
#include "practice/ui/PracticeWindow.h"
#include "practice/Delay.h"
#include "practice/Random.h"
#include "settings/SettingsStore.h"

namespace fm::tools {

// A picture shows the window once its steps are over (a wrong answer's
// blink, a note): their time passes at once.
struct AtOnceDelay final : Delay {
    void after(int, std::function<void()> then) override { then(); }
};

// What the picture tools give a practice window: a silent synthesizer and
// delays that pass at once; nothing is played or listened to.
struct ToolServices {
    SystemMidiOutput output{SystemMidiOutput::Audio::Offline};
    MIDIFunctions midi{output};
    AtOnceDelay wait;
    SteadyClock clock;
    SoundServerMicrophone microphone;
    ServerCaptureSources sources;
    PulseSourceVolume volume;
    MemorySettingsStore settings;
    ModalDialogs dialogs{{midi, microphone, sources, volume, settings}};
    SeededRandom random;

    explicit ToolServices(std::uint64_t seed) : random(seed) {}
    PracticeServices services() { return {random, wait, midi, clock, dialogs, microphone, settings, {}, {}, {}}; }
};

} // namespace fm::tools
