#pragma once

#include <QFile>
#include <QProcess>

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/platform/MicrophoneInput.h"
#include "practice/ui/PracticeWindow.h"
#include "support/RecorderNote.h"
#include "support/TestServices.h"

namespace fm::test {

// The practice window with test doubles but for the real microphone, on
// the private sound server the end-to-end tests start (with-pulseaudio.sh).
// A wrong answer blinks rather than sounding the error note.
struct ListeningWindow {
    TestServices env;
    SoundServerMicrophone microphone;
    std::unique_ptr<PracticeWindow> window;

    ListeningWindow()
    {
        PracticeServices s = env.services();
        window = std::make_unique<PracticeWindow>(
            WindowLayout::Horizontal,
            PracticeServices{s.random, s.wait, s.midi, s.clock, s.dialogs, microphone, s.settings, s.beep, s.warn, s.sorry});
        window->Load();
        window->session().settings().soundOnError = false;
        window->show();
    }

    // Starts playing the samples into the null sink, whose monitor the
    // microphone hears.
    bool play(const std::vector<std::int16_t>& samples, QProcess& player)
    {
        QFile wav(env.workingDir.file("played.wav"));
        if (!wav.open(QIODevice::WriteOnly))
            return false;
        wav.write(wavFile(samples));
        wav.close();
        player.start("paplay", {"-d", "nullsink", wav.fileName()});
        return player.waitForStarted();
    }
    // The same, waiting until they have been played.
    bool play(const std::vector<std::int16_t>& samples)
    {
        QProcess player;
        return play(samples, player) && player.waitForFinished(15000);
    }
};

} // namespace fm::test
