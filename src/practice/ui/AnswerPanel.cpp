#include "AnswerPanel.h"

#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QPushButton>

#include "notation/ui/NotationPictures.h"
#include "practice/ui/DesignBuilder.h"
#include "settings/PracticeSettings.h"

namespace fm {

namespace {

// Answer buttons: letters in a column (vertical design) or a row
// (horizontal), each sharp next to its letter on one side and each flat on
// the other.
struct AnswerPlace {
    AnswerButton button;
    const char* caption;
    const char* picture; // note-name picture of an accidental button
    Rect vertical;
    Rect horizontal;
};

constexpr int kAnswer = 615;

const AnswerPlace kAnswerPlaces[] = {
    {AnswerButton::A, "A", nullptr, {4410, 7020, kAnswer, kAnswer}, {3780, 3660, kAnswer, kAnswer}},
    {AnswerButton::B, "B", nullptr, {4410, 6300, kAnswer, kAnswer}, {4500, 3660, kAnswer, kAnswer}},
    {AnswerButton::C, "C", nullptr, {4410, 5580, kAnswer, kAnswer}, {5220, 3660, kAnswer, kAnswer}},
    {AnswerButton::D, "D", nullptr, {4410, 4860, kAnswer, kAnswer}, {5940, 3660, kAnswer, kAnswer}},
    {AnswerButton::E, "E", nullptr, {4410, 4140, kAnswer, kAnswer}, {6660, 3660, kAnswer, kAnswer}},
    {AnswerButton::F, "F", nullptr, {4410, 3420, kAnswer, kAnswer}, {7380, 3660, kAnswer, kAnswer}},
    {AnswerButton::G, "G", nullptr, {4410, 2700, kAnswer, kAnswer}, {8100, 3660, kAnswer, kAnswer}},
    {AnswerButton::FSharp, "F#", "FSharp", {5130, 3240, kAnswer, kAnswer}, {7560, 2940, kAnswer, kAnswer}},
    {AnswerButton::GFlat, "Gb", "GFlat", {3690, 2880, kAnswer, kAnswer}, {7920, 4380, kAnswer, kAnswer}},
    {AnswerButton::DSharp, "D#", "DSharp", {5130, 4680, kAnswer, kAnswer}, {6120, 2940, kAnswer, kAnswer}},
    {AnswerButton::EFlat, "Eb", "EFlat", {3690, 4320, kAnswer, kAnswer}, {6480, 4380, kAnswer, kAnswer}},
    {AnswerButton::CSharp, "C#", "CSharp", {5130, 5460, kAnswer, kAnswer}, {5400, 2940, kAnswer, kAnswer}},
    {AnswerButton::DFlat, "Db", "DFlat", {3690, 5040, kAnswer, kAnswer}, {5760, 4380, kAnswer, kAnswer}},
    {AnswerButton::ASharp, "A#", "ASharp", {5130, 6840, kAnswer, kAnswer}, {3960, 2940, kAnswer, kAnswer}},
    {AnswerButton::AFlat, "Ab", "AFlat", {3690, 7200, kAnswer, kAnswer}, {3600, 4380, kAnswer, kAnswer}},
    {AnswerButton::BFlat, "Bb", "BFlat", {3690, 6480, kAnswer, kAnswer}, {4320, 4380, kAnswer, kAnswer}},
    {AnswerButton::GSharp, "G#", "GSharp", {5130, 2520, kAnswer, kAnswer}, {8280, 2940, kAnswer, kAnswer}},
};

// The line of a pair runs through the gap between two letter buttons, from
// the sharp to the flat: Line1 D#/Eb, Line2 F#/Gb, Line3 C#/Db, Line4 A#/Bb.
struct LinePlace {
    const char* name;
    Rect vertical;
    Rect horizontal;
};
const LinePlace kLinePlaces[4] = {
    {"Line1", {4305, 4800, 825, 15}, {6600, 3555, 15, 825}},
    {"Line2", {4305, 3360, 825, 15}, {8040, 3555, 15, 825}},
    {"Line3", {4305, 5520, 825, 15}, {5880, 3555, 15, 825}},
    {"Line4", {4305, 6960, 825, 15}, {4440, 3555, 15, 825}},
};

} // namespace

const char* answerButtonObjectName(AnswerButton button)
{
    // In AnswerButton order.
    static const char* const names[kAnswerButtonCount] = {
        "Command1",  "Command2",  "Command3",  "Command4",  "Command5",  "Command6",
        "Command7",  "Command23", "Command24", "Command26", "Command27", "Command28",
        "Command29", "Command30", "Command31", "Command32", "Command33"};
    return names[static_cast<int>(button)];
}

void buildAnswerPanel(DesignBuilder& b, AnswerButtons& buttons, PairLines& lines)
{
    // A little larger than the buttons' grid at both ends (G-sharp and
    // A-flat), so that no button touches the frame's edge; Form1's reaches
    // 120 twips below A-flat, Form8's 105 right of G-sharp.
    b.frame("AnswerFrame", b.pick({3570, 2460, 2280, 5475}, {3540, 2820, 5460, 2280}));
    for (const LinePlace& lp : kLinePlaces) {
        const int i = lp.name[4] - '1';
        lines[static_cast<std::size_t>(i)] = b.line(lp.name, b.pick(lp.vertical, lp.horizontal));
    }
    for (const AnswerPlace& ap : kAnswerPlaces) {
        const bool letter = ap.caption[1] == '\0';
        QPushButton* btn = b.button(answerButtonObjectName(ap.button), letter ? ap.caption : "", b.pick(ap.vertical, ap.horizontal));
        if (letter) {
            QFont f = btn->font();
            f.setPointSize(14);
            f.setBold(true);
            btn->setFont(f);
        } else {
            const QPixmap name = NotationPictures::noteName(ap.picture, b.dpr());
            // Left to the style, a disabled picture only dims to dark grey and
            // reads as enabled beside the greyed letters.
            QIcon icon(name);
            icon.addPixmap(greyedPicture(name, btn->palette().color(QPalette::Disabled, QPalette::ButtonText)),
                           QIcon::Disabled);
            btn->setIcon(icon);
            btn->setIconSize(name.deviceIndependentSize().toSize());
            btn->setToolTip(ap.caption);
        }
        named(btn, "Answer " + QString::fromStdString(spokenNoteName(ap.caption)));
        buttons[static_cast<std::size_t>(ap.button)] = btn;
    }
}

void showAccidentals(const AnswerButtons& buttons, const PairLines& lines, const SetupChoices& choices)
{
    for (AccidentalPair pair : kAllPairs) {
        const PairInfo& info = pairInfo(pair);
        const AccidentalVisibility v = accidentalVisibility(pair, choices.preference(pair));
        buttons[static_cast<std::size_t>(info.sharpButton)]->setVisible(v.sharpVisible);
        buttons[static_cast<std::size_t>(info.flatButton)]->setVisible(v.flatVisible);
        if (info.line)
            lines[static_cast<std::size_t>(info.line - 1)]->setVisible(v.lineVisible);
    }
}

} // namespace fm
