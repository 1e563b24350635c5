#pragma once

#include <set>
#include <string>
#include <string_view>

#include "common/Result.h"

// Why sound cannot be played or heard, told once in plain words with the
// next step where the learner is. The platform code words its failures; a
// failure because no sound server answers carries kNoSoundServer, so that
// the windows can tell it apart from a missing device without knowing the
// platform.
namespace fm {

// In the reason of every failure that comes from no server answering at
// all (nothing listens on its socket, no daemon runs).
inline constexpr std::string_view kNoSoundServer = "no sound server";

enum class SoundCause {
    NoServer,      // no sound server answers
    NoInputDevice, // a server, but no source to record from
    InputGone,     // the microphone went away while it was heard
    Other,         // the device's own reason (a port unplugged, no soundfont)
};

// Where the learner is: the next step differs.
enum class SoundPlace { Practice, SoundSetup, MicrophoneSetup };

// The cause of a failed open of the sound output or the microphone.
SoundCause soundCauseOf(const Error& error);

// What a failed open of the MIDI output tells the learner. With no server,
// what to start and then press; otherwise the device's reason, as
// "Could not open MIDI port\n<reason>".
std::string soundOutputMessage(const Error& error, SoundPlace place);

// What the learner is told when the microphone cannot be heard: the cause
// and its next step. `reason` is the microphone's own words, for InputGone
// ("The microphone stopped delivering sound.") and Other.
std::string microphoneMessage(SoundCause cause, SoundPlace place, const std::string& reason = {});

// Tells each cause once until sound has worked again: a learner told at
// every opening or every note would only close message boxes.
class SoundTroubleMemory {
public:
    // True the first time a cause is met since sound last worked.
    bool firstTime(SoundCause cause) { return m_told.insert(cause).second; }
    void worked() { m_told.clear(); }

private:
    std::set<SoundCause> m_told;
};

} // namespace fm
