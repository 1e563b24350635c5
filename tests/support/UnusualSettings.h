#pragma once

#include <cstdint>
#include <string>

#include "settings/PracticeSettings.h"

namespace fm::test {

// Settings unlike the defaults in every value, each one that a load keeps
// as it is, so that a value lost or mixed up on its way shows.
inline PracticeSettings unusualSettings()
{
    PracticeSettings s;
    s.recorderKey = "F";
    s.layout = WindowLayout::Vertical;
    s.viewMode = ViewMode::Fingering;
    s.flip = 1;
    s.pitchStandard = 415;
    s.drillTimer = 90;
    s.answerDelay = 5;
    s.answerDuration = 100;
    s.pickaNoteSound = false;
    s.soundOnError = true;
    s.answerType = AnswerType::Fingering;
    s.abAccidental = "A-Sharp";
    s.cdAccidental = "D-Flat";
    s.deAccidental = "Either";
    s.fgAccidental = "G-Flat";
    s.gaAccidental = "G-Sharp";
    s.windowTop = 2400;
    s.windowLeft = 3600;
    for (int i = 1; i <= kNoteCount; ++i) {
        s.cActiveNotes[i] = i % 3 != 0;
        s.fActiveNotes[i] = i % 4 == 0;
        s.weightC[i] = static_cast<std::int16_t>(i % 5 + 1);
        s.weightF[i] = static_cast<std::int16_t>(i % 7 + 1);
        s.cFingering[i] = "C" + std::to_string(i);
        s.fFingering[i] = "F" + std::to_string(i);
    }
    s.autoWeighting = false;
    s.reviewWeighting = true;
    s.squelchValue = 4321;
    s.viewScale = 7;
    s.peakHeight = 1234;
    s.micVolume = 20000;
    s.waveDeviceNumber = 2;
    s.waveDeviceName = "mic.two";
    s.autoNoiseFloor = false;
    s.toneCheck = true; // one switch on among the others off: a mix-up shows
    s.judgeWhilePlaying = false;
    s.followFastPlaying = false;
    s.volume = 99;
    s.midiDeviceNumber = 1;
    s.instrumentNumber = 12;
    s.noteDuration = 700;
    return s;
}

} // namespace fm::test
