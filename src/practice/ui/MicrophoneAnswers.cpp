#include "MicrophoneAnswers.h"

#include "audio/MicrophoneSetup.h"
#include "audio/platform/MicrophoneInput.h"
#include "practice/NotePlayer.h"
#include "practice/PracticeSession.h"

namespace fm {

bool MicrophoneAnswers::open()
{
    const PracticeSettings& s = m_session.settings();
    return m_microphone
        .open(sourceToOpen({s.waveDeviceNumber, s.waveDeviceName}), listeningPieceSamples(m_session.detectorOptions()))
        .ok();
}

void MicrophoneAnswers::close()
{
    m_microphone.close();
}

bool MicrophoneAnswers::hear(const std::vector<std::int16_t>& piece,
                             const std::function<void(const SessionUpdate&)>& answer)
{
    if (!m_microphone.isOpen())
        return true;
    for (const SessionUpdate& u : m_session.HearBlock(piece)) {
        const unsigned soundsBefore = m_player.played();
        answer(u);
        // What was heard is gone with the window's own sound, or with the
        // microphone: the rest of the piece answers no question now asked.
        if (m_player.played() != soundsBefore || !m_microphone.isOpen())
            return true;
    }
    // The detector changed while listening (the session reads the switches
    // each piece): pieces of the size it uses. The sound heard meanwhile is
    // lost, so no note runs across the gap.
    if (m_microphone.pieceSamples() != listeningPieceSamples(m_session.detectorOptions())) {
        m_session.DropHeard();
        return open();
    }
    return true;
}

} // namespace fm
