// What the practice window tells beyond its controls: a judged answer to
// screen readers, the note the microphone heard, and the diagnostic
// read-outs; and going back to practice after Setup changed nothing.
#include "PracticeWindow.h"

#include <QLabel>

#include <algorithm>

#include "practice/ui/AnswerStatus.h"

namespace fm {

namespace {

// Spelled as on the staff for the note shown; another note as the
// accidental preferences spell it, the table's spelling when they leave it open.
std::string writtenAs(const PracticeSettings& s, NoteIndex note, Spelling spelling)
{
    if (spelling == Spelling::Unset)
        if (const auto pair = pairOf(s.recorderKey, note))
            spelling = spellingForPreference(*pair, s.preference(*pair));
    return writtenNote(s.recorderKey, note, spelling == Spelling::Other);
}

// The count a score text begins with, "3" of " 3 ( 75%)": its percentage
// changes with the other count.
std::string countOf(const std::string& scoreText)
{
    const std::size_t from = std::min(scoreText.find_first_not_of(' '), scoreText.size());
    return scoreText.substr(from, scoreText.find(' ', from) - from);
}

} // namespace

void PracticeWindow::TellAnswer(const SessionUpdate& update)
{
    const SessionView& v = update.view;
    const PracticeSettings& s = m_session.settings();
    // The note asked is the one shown: a wrong answer leaves it in place.
    const NoteIndex asked = v.staffNote != 0 ? v.staffNote : v.chartNote;
    const Spelling askedSpelling = v.staffNote != 0 ? v.staffSpelling : Spelling::Unset;
    if (update.heard)
        m_c.Status->showHeard(*update.heard == asked ? writtenAs(s, asked, askedSpelling)
                                                     : writtenAs(s, *update.heard, Spelling::Unset));
    if (countOf(v.rightText) != countOf(m_rightShown))
        m_c.Status->announce("Right");
    else if (countOf(v.wrongText) != countOf(m_wrongShown))
        m_c.Status->announce("Wrong, that was " + spokenNote(writtenAs(s, asked, askedSpelling)));
}

void PracticeWindow::ResumeAfterSetup(bool listening)
{
    if (listening)
        InputButtonsClick();
}

void PracticeWindow::ShowDiagnostics(bool show)
{
    for (QWidget* w : m_c.diagnostics)
        w->setVisible(show);
}

} // namespace fm
