// Answering: the buttons and keys, scoring, and the sounds.
#include "PracticeWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <optional>

#include "audio/MIDIFunctions.h"
#include "practice/ui/ClickableLabel.h"
#include "common/NumberFormat.h"
#include "practice/Wait.h"

namespace fm {

void PracticeWindow::AnswerClick(AnswerButton button)
{
    // A key other than "C" or "F" names no index: the buttons do nothing.
    const auto indices = buttonIndices(m_settings.recorderKey, button);
    if (indices.empty())
        return;

    if (m_practiceMode == PracticeMode::PickaNote) {
        // Each press moves on to the button's next index, low to high, and
        // from the highest (or any other note) back to the lowest.
        NoteIndex next = indices.front();
        for (std::size_t i = 0; i + 1 < indices.size(); ++i)
            if (m_currentNote == indices[i])
                next = indices[i + 1];
        if (m_midiDeviceCount > 0) {
            m_c.ReplayDown->show();
            m_c.ReplayUp->show();
            m_c.ReplayUp->raise();
        }
        ShowNote(next, buttonSpelling(button), true);
        repaint();
        PlayNoteSound();
        return;
    }

    if (std::find(indices.begin(), indices.end(), m_currentNote) != indices.end())
        Correct(m_currentNote, m_numCorrect, m_total);
    else
        Incorrect(m_currentNote, m_numInCorrect, m_total);
}

void PracticeWindow::keyPressEvent(QKeyEvent* event)
{
    // Follow Me reveals answers by itself; a held key answers once.
    if (m_practiceMode == PracticeMode::FollowMe || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrlOrAlt = mods & (Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    const std::optional<AnswerButton> button =
        key >= Qt::Key_A && key <= Qt::Key_G ? buttonForKey(static_cast<char>('A' + (key - Qt::Key_A)), shift, ctrlOrAlt)
                                             : std::nullopt;
    if (!button) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Outside Pick-a-Note a key with no note asked (a paused or stopped
    // drill) would only count misses against nothing.
    if (m_currentNote == 0 && m_practiceMode != PracticeMode::PickaNote)
        return;
    AnswerClick(*button);
}

void PracticeWindow::SetScoreLabels(std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t total)
{
    const double percent = total > 0 ? roundHalfEven(numCorrect * 100.0 / total) : 0.0;
    m_c.Label4->setText(toQString(plain(numCorrect) + " (" + plain(percent) + "%)"));
    m_c.Label5->setText(toQString(plain(numInCorrect) + " (" + plain(100 - percent) + "%)"));
    m_c.Label6->setText(toQString(plain(total)));
}

void PracticeWindow::Correct(NoteIndex Note, std::int16_t& NumCorrect, std::int16_t& Total)
{
    (void)Note; // the note answered is the current one; the pool moves on
    NumCorrect = saturatingAdd16(NumCorrect, 1);
    Total = saturatingAdd16(Total, 1);
    SetScoreLabels(NumCorrect, m_numInCorrect, Total);
    m_wrongTries = 0;
    BuildNotePools();
    m_showNameFlag = "No";
    ShowNoteName();
    ShowStaffNote();
    m_showFingeringFlag = "Yes";
    ShowFingering();
}

void PracticeWindow::Incorrect(NoteIndex Note, std::int16_t& NumInCorrect, std::int16_t& Total)
{
    // A note counts once per presentation for automatic weighting.
    if (m_wrongTries == 0)
        m_pool.addMiss(Note);
    m_wrongTries = saturatingAdd16(m_wrongTries, 1);
    if (m_wrongTries == 3) {
        m_showNameFlag = "Yes";
        ShowNoteName();
    }
    NumInCorrect = saturatingAdd16(NumInCorrect, 1);
    Total = saturatingAdd16(Total, 1);
    SetScoreLabels(m_numCorrect, NumInCorrect, Total);
    m_c.Label4->repaint();
    m_c.Label5->repaint();
    m_c.Label6->repaint();

    if (m_midiDeviceCount == 0 && m_settings.soundOnError == "Yes") {
        if (m_services.beep)
            m_services.beep();
    } else if (m_settings.soundOnError != "Yes") {
        // The blink: the background goes off and on twice.
        for (bool visible : {false, true, false}) {
            m_c.Background->setVisible(visible);
            Sleep(200);
        }
        m_c.Background->show();
        m_c.Background->repaint();
    } else {
        m_c.Background->hide();
        repaint();
        PlayErrorSound();
        m_c.Background->show();
        repaint();
    }
}

void PracticeWindow::ReplayClick()
{
    m_c.ReplayUp->hide();
    m_c.ReplayDown->show();
    m_c.ReplayDown->repaint();
    PlayCurrentNote();
    m_c.ReplayUp->show();
    m_c.ReplayDown->hide();
}

void PracticeWindow::FollowMeTick()
{
    m_showNameFlag = "Yes";
    ShowNoteName();
    repaint();
    if (m_settings.answerType == "Fingering") {
        m_showFingeringFlag = "Yes";
        ShowFingering();
        Sleep(1000);
    } else if (m_settings.answerType == "Play") {
        PlayNoteSound();
    } else if (m_settings.answerType == "Both") {
        m_showFingeringFlag = "Yes";
        ShowFingering();
        PlayNoteSound();
    }
    // The answer time, tenths of a second taken as thousandths: no wait for
    // the values the Setup dialog allows.
    Sleep(static_cast<int>(std::lround(m_settings.answerDuration / 1000.0)));
    m_showNameFlag = "No";
    ShowNoteName();
    BuildNotePools();
    ShowStaffNote();
    m_showNameFlag = "No";
    ShowNoteName();
    m_showFingeringFlag = "No";
    ShowFingering();
    repaint();
}

void PracticeWindow::Sleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // What the learner sees during the wait is what the handler has drawn.
    repaint();
    m_services.wait.wait(milliseconds);
}

void PracticeWindow::PlayNote(std::int16_t midiNote, std::int32_t instrument, int milliseconds)
{
    MIDIFunctions& midi = m_services.midi;
    if (!midi.OpenMIDIPort(m_settings.midiDeviceNumber, instrument) && m_services.warn)
        m_services.warn("Could not open MIDI port");
    midi.NoteOn(midiNote, m_settings.volume);
    Sleep(milliseconds);
    midi.NoteOff(midiNote, m_settings.volume);
    midi.CloseMIDIPort();
}

void PracticeWindow::PlayNoteSound()
{
    if ((m_practiceMode == PracticeMode::PickaNote && m_settings.pickaNoteSound == "No") || m_midiDeviceCount == 0)
        return;
    PlayCurrentNote();
}

void PracticeWindow::PlayCurrentNote()
{
    PlayNote(static_cast<std::int16_t>(midiNote(m_settings.recorderKey, m_currentNote)), m_settings.instrumentNumber,
             m_settings.noteDuration);
}

void PracticeWindow::PlayErrorSound()
{
    PlayNote(kErrorMidiNote, kErrorInstrument, 600);
}

} // namespace fm
