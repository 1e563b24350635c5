#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace fm {

class MicrophoneInput;
class NotePlayer;
class PracticeSession;
struct SessionUpdate;

// Answering by playing: the microphone opened as the settings say, each
// piece it delivers heard by the session, and each answer heard handed on
// for the window to perform.
class MicrophoneAnswers {
public:
    // `player` sounds the window's own notes, which end what was being heard.
    MicrophoneAnswers(MicrophoneInput& microphone, PracticeSession& session, const NotePlayer& player)
        : m_microphone(microphone), m_session(session), m_player(player)
    {
    }

    // The source chosen in Microphone Setup, or the default one, in pieces
    // of the size the detector wants. False when there is nothing to listen to.
    bool open();
    void close();

    // Each note heard in `piece` goes to `answer` in turn, until the
    // window's own sound or a closed microphone leaves the rest answering
    // no question now asked. False when the detector changed and the
    // microphone would not open again in pieces of its new size.
    bool hear(const std::vector<std::int16_t>& piece, const std::function<void(const SessionUpdate&)>& answer);

private:
    MicrophoneInput& m_microphone;
    PracticeSession& m_session;
    const NotePlayer& m_player;
};

} // namespace fm
