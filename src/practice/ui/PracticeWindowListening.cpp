// Listening: the microphone as the input source, and heard notes judged or
// shown.
#include "PracticeWindow.h"

#include <QPushButton>

#include "audio/platform/MicrophoneInput.h"

namespace fm {

void PracticeWindow::MicrophoneOff()
{
    m_services.microphone.close();
}

void PracticeWindow::InputButtonsClick()
{
    m_inputSource = 1;
    m_c.InputMic->show();
    m_c.InputButtons->hide();
    SetAnswerButtonsEnabled(false);
    m_detector.reset();
    // Always the first input device; the saved device number plays no part.
    if (!m_services.microphone.open() && m_services.sorry)
        m_services.sorry("No audio input devices detected!");
}

void PracticeWindow::InputMicClick()
{
    MicrophoneOff();
    m_inputSource = 0;
    m_c.InputButtons->show();
    m_c.InputMic->hide();
    SetAnswerButtonsEnabled(true);
}

void PracticeWindow::MicrophoneFailed(const QString& reason)
{
    // The device went away: back to the buttons, and say why.
    InputMicClick();
    if (m_services.warn)
        m_services.warn(reason + " Answer with the buttons, or switch the microphone on again.");
}

void PracticeWindow::AnalyseBlock(const std::vector<std::int16_t>& block)
{
    if (m_inputSource != 1 || !m_services.microphone.isOpen())
        return;
    const auto ended = m_detector.analyze(block, {m_settings.squelchValue, m_settings.peakHeight});
    if (!ended)
        return;
    switch (m_practiceMode) {
    case PracticeMode::NoteDriller:
    case PracticeMode::TimedDrill: JudgeHeardNote(*ended); break;
    case PracticeMode::PickaNote: ShowHeardNote(*ended); break;
    case PracticeMode::FollowMe: break; // heard notes are dropped
    }
}

void PracticeWindow::JudgeHeardNote(double position)
{
    const auto band = pitchBand(kHzPerIndex * position);
    if (!band)
        return;
    const auto heard = noteIndexOfBand(*band, m_settings.recorderKey);
    if (heard && *heard == m_currentNote)
        Correct(m_currentNote, m_numCorrect, m_total);
    else
        Incorrect(m_currentNote, m_numInCorrect, m_total);
}

void PracticeWindow::ShowHeardNote(double position)
{
    // A note outside the recorder's range leaves the note shown as it was.
    const auto heard = noteIndexAt(position, m_settings.recorderKey);
    ShowNote(heard.value_or(m_currentNote), m_enharmonicFlag, true);
    repaint();
}

} // namespace fm
