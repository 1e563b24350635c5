/*
 * Fills the practice window's read-out labels from what the session and the note pool hand over.
 * showScore writes the score and timer figures, enables their caption groups and picks the clock
 * picture; showPool copies the pool's eight read-outs as text; paintScore repaints the three score
 * figures at once. The controls are held by reference, so they must outlive this object.
 */
#include "PracticeReadouts.h"

#include <QLabel>

#include "common/ui/DialogSupport.h"
#include "practice/PracticeSession.h"
#include "practice/ui/PracticeWindowDesign.h"
#include "practice/ui/ValueLabel.h"

namespace fm {

void PracticeReadouts::showScore(const SessionView& v)
{
    m_c.Label4->setFigure(toQString(v.rightText));
    m_c.Label5->setFigure(toQString(v.wrongText));
    m_c.Label6->setFigure(toQString(v.totalText));
    m_c.Label14->setFigure(toQString(v.timeText));
    m_c.Label15->setFigure(toQString(v.averageText));
    // The score group and the timer group are enabled separately, each from its own flag in the
    // view.
    for (QLabel* l : std::initializer_list<QLabel*>{m_c.Label1, m_c.Label2, m_c.Label3, m_c.Label4, m_c.Label5, m_c.Label6, m_c.Label7, m_c.Label9})
        l->setEnabled(v.scoreLabelsEnabled);
    for (QLabel* l : std::initializer_list<QLabel*>{m_c.Label12, m_c.Label13, m_c.Label14, m_c.Label15})
        l->setEnabled(v.timerLabelsEnabled);
    // Each picture shows only when the view's clock state matches it; a state matching none of the
    // three hides them all.
    m_c.Clock->setVisible(v.clock == ClockPicture::Running);
    m_c.ClockSleep->setVisible(v.clock == ClockPicture::Sleeping);
    m_c.ClockGrayed->setVisible(v.clock == ClockPicture::Grayed);
}

void PracticeReadouts::showPool(const NotePool& pool)
{
    // An empty pool leaves the previous read-outs as they stand.
    if (pool.builtPool().empty())
        return;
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

void PracticeReadouts::paintScore()
{
    for (QLabel* l : {m_c.Label4, m_c.Label5, m_c.Label6})
        l->repaint();
}

} // namespace fm
