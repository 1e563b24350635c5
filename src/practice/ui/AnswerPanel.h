#pragma once

#include <array>

#include "common/NoteCatalogue.h"

class QFrame;
class QPushButton;

namespace fm {

class DesignBuilder;
struct SetupChoices;

// The practice window's answer panel: a button for each letter and for the
// sharps and flats between them, and a line through the gap of each pair
// that shows both. In AnswerButton order; the lines Line1..Line4.
using AnswerButtons = std::array<QPushButton*, kAnswerButtonCount>;
using PairLines = std::array<QFrame*, 4>;

// The design's name of an answer button: "Command1" for A, ...
const char* answerButtonObjectName(AnswerButton button);

// Builds the panel in its frame at the design's places.
void buildAnswerPanel(DesignBuilder& b, AnswerButtons& buttons, PairLines& lines);

// Shows, of each pair, the buttons the accidental preferences ask for, and
// its line when both show.
void showAccidentals(const AnswerButtons& buttons, const PairLines& lines, const SetupChoices& choices);

} // namespace fm
