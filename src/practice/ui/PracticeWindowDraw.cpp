// Drawing the session's view: every control the state decides, and the
// staff, note name and fingering chart of the note drawn.
#include "PracticeWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "notation/FingeringChart.h"
#include "notation/ui/NotationDisplay.h"
#include "practice/ui/ClickableLabel.h"

namespace fm {

void PracticeWindow::draw(const SessionView& v)
{
    // The timed drill runs under the Note Driller choice.
    const bool driller = v.mode == PracticeMode::NoteDriller || v.mode == PracticeMode::TimedDrill;
    const bool follow = v.mode == PracticeMode::FollowMe;
    const bool pick = v.mode == PracticeMode::PickaNote;
    m_c.NoteDriller_True->setVisible(driller);
    m_c.NoteDriller_False->setVisible(!driller);
    m_c.FollowMe_True->setVisible(follow);
    m_c.FollowMe_False->setVisible(!follow);
    m_c.PickaNote_True->setVisible(pick);
    m_c.PickaNote_False->setVisible(!pick);

    m_c.Label4->setText(toQString(v.rightText));
    m_c.Label5->setText(toQString(v.wrongText));
    m_c.Label6->setText(toQString(v.totalText));
    m_c.Label14->setText(toQString(v.timeText));
    m_c.Label15->setText(toQString(v.averageText));
    for (QLabel* l : {m_c.Label1, m_c.Label2, m_c.Label3, m_c.Label4, m_c.Label5, m_c.Label6, m_c.Label7, m_c.Label9})
        l->setEnabled(v.scoreLabelsEnabled);
    for (QLabel* l : {m_c.Label12, m_c.Label13, m_c.Label14, m_c.Label15})
        l->setEnabled(v.timerLabelsEnabled);

    for (QPushButton* b : m_c.answerButtons)
        b->setEnabled(v.answerButtonsEnabled);
    m_c.Setup->setEnabled(v.setupEnabled);
    m_c.ExitProgram->setEnabled(v.exitEnabled);
    m_c.Start->setEnabled(v.startEnabled);
    m_c.Pause->setEnabled(v.pauseEnabled);
    m_c.Pause->setText(v.resumeCaption ? "Resume" : "Pause");
    m_c.Pause->setAccessibleName(v.resumeCaption ? "Resume the timed drill" : "Pause the timed drill");
    m_c.Stop->setEnabled(v.stopEnabled);
    m_c.Reset->setEnabled(v.resetEnabled);
    m_c.InputMic->setVisible(v.input == InputSource::Microphone);
    m_c.InputButtons->setVisible(v.input == InputSource::Buttons);
    m_c.InputMic->setEnabled(v.inputEnabled);
    m_c.InputButtons->setEnabled(v.inputEnabled);

    m_c.Clock->setVisible(v.clock == ClockPicture::Running);
    m_c.ClockSleep->setVisible(v.clock == ClockPicture::Sleeping);
    m_c.ClockGrayed->setVisible(v.clock == ClockPicture::Grayed);
    if (!v.replayVisible) {
        m_c.ReplayUp->hide();
        m_c.ReplayDown->hide();
    }
    UpdateViewModeButtons(v);

    if (v.followMeTickMs <= 0)
        m_c.Timer1->stop();
    if (!v.drillClockRunning)
        m_c.Timer2->stop();
    else if (!m_c.Timer2->isActive())
        m_c.Timer2->start();

    ShowNoteName(v);
    ShowStaffNote(v);
    ShowFingering(v);

    const NotePool& pool = m_session.pool();
    if (!pool.builtPool().empty()) {
        const NotePool::Readouts r = pool.readouts();
        m_c.NoteStringReadout->setText(toQString(r.initialPool));
        m_c.RandomStringReadout->setText(toQString(r.randomPool));
        m_c.FinalStringReadout->setText(toQString(r.finalPool));
        m_c.NumAvailableReadout->setText(toQString(r.numAvailable));
        m_c.NextNoteReadout->setText(toQString(r.currentNote));
        m_c.TotalWeightReadout->setText(toQString(r.totalWeight));
        m_c.NumberCheckedReadout->setText(toQString(r.numberChecked));
        m_c.NumberWeightedReadout->setText(toQString(r.numberWeighted));
    }
}

void PracticeWindow::UpdateViewModeButtons(const SessionView& v)
{
    m_c.ViewModeNotes->setEnabled(v.viewButtonsEnabled);
    m_c.ViewModeFingering->setEnabled(v.viewButtonsEnabled);
    m_c.ViewModeBoth->setEnabled(v.viewButtonsEnabled);
    const ViewMode view = m_session.settings().viewMode;
    m_c.ViewModeFingering->setVisible(view == ViewMode::Fingering);
    m_c.ViewModeNotes->setVisible(view == ViewMode::Notes);
    m_c.ViewModeBoth->setVisible(view == ViewMode::Both);
}

void PracticeWindow::PlaceStaff()
{
    const QRect box = m_c.staff.staff->geometry();
    m_placement = placeStaff(m_session.settings().recorderKey, box.left() * kTwipsPerPixel, box.top() * kTwipsPerPixel);
    placeStaffPictures(m_c.staff, m_placement);
}

void PracticeWindow::ShowStaffNote(const SessionView& v)
{
    const PracticeSettings& s = m_session.settings();
    drawStaff(m_c.staff,
              showStaffNote(m_placement, s.recorderKey, v.staffNote, v.staffSpelling, s.viewMode));
}

void PracticeWindow::ShowNoteName(const SessionView& v)
{
    drawNoteName(m_c.staff, noteNamePicture(m_session.settings().recorderKey, v.nameNote, v.nameSpelling, v.showName));
}

void PracticeWindow::ShowFingering(const SessionView& v)
{
    const PracticeSettings& s = m_session.settings();
    const std::string& fingering = m_session.currentFingering()[static_cast<std::size_t>(std::clamp<int>(v.chartNote, 0, kNoteCount))];
    drawChart(m_c.chart,
              showFingering(fingering, v.chartNote, s.viewMode, s.flip, v.showFingering));
}

} // namespace fm
