/*
 * Sorts a failed sound open into a cause by searching its message, then words what the learner is
 * told. The next step it adds depends on where the learner is. Output failures are only told apart
 * when no server answers. Microphone messages carry the microphone's own reason where the cause
 * has no fixed wording.
 */
#include "audio/SoundTrouble.h"

namespace fm {

namespace {

constexpr const char* kStartServer = "No sound server is running: start PulseAudio or PipeWire, then ";
constexpr const char* kNoInput = "No audio input devices detected! Plug in a microphone or switch it on, then ";

// The next step once the cause is gone, where the learner is.
const char* outputStep(SoundPlace place)
{
    return place == SoundPlace::Practice ? "press Replay." : "press Test.";
}

// Microphone Setup lists the sources as it opens, so only opening it
// again finds a new one.
const char* inputStep(SoundPlace place)
{
    switch (place) {
    case SoundPlace::MicrophoneSetup: return "open Microphone Setup again.";
    case SoundPlace::SoundSetup: return "open Microphone Setup.";
    // Practice leaves the switch and takes the last return.
    case SoundPlace::Practice: break;
    }
    return "press the microphone button again.";
}

} // namespace

SoundCause soundCauseOf(const Error& error)
{
    // The server check comes first, so a message naming both a missing server and a missing input
    // reads as NoServer; the search is case-sensitive.
    if (error.message.find(kNoSoundServer) != std::string::npos)
        return SoundCause::NoServer;
    if (error.message.find("no audio input device") != std::string::npos)
        return SoundCause::NoInputDevice;
    return SoundCause::Other;
}

std::string soundOutputMessage(const Error& error, SoundPlace place)
{
    if (soundCauseOf(error) == SoundCause::NoServer)
        return kStartServer + std::string(outputStep(place));
    return "Could not open MIDI port\n" + error.message;
}

std::string microphoneMessage(SoundCause cause, SoundPlace place, const std::string& reason)
{
    const bool practising = place == SoundPlace::Practice;
    switch (cause) {
    case SoundCause::NoServer: return kStartServer + std::string(inputStep(place));
    case SoundCause::NoInputDevice: return kNoInput + std::string(inputStep(place));
    case SoundCause::InputGone:
        // Here the reason stands as a whole sentence, so the next step follows it after a space.
        return reason + (practising ? " Answer with the buttons, or switch the microphone on again."
                                    : " Check the microphone, then press Test.");
    case SoundCause::Other: break;
    }
    // Other ends here, with the reason set inside the sentence.
    return "The microphone could not be opened: " + reason +
           (practising ? ". Choose another input device in Microphone Setup." : ". Choose another input device, then press Test.");
}

} // namespace fm
