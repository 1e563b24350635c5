#pragma once

#include <QtGlobal>

#include <algorithm>

#include "common/NoteCatalogue.h"
#include "practice/ui/PracticeWindow.h"

namespace fm::test {

// A button that answers the window's current note right, or one that
// answers it wrong.
inline AnswerButton answerButton(const PracticeWindow& window, bool right)
{
    for (AnswerButton b : allAnswerButtons()) {
        const auto idx = buttonIndices(window.session().settings().recorderKey, b);
        const bool names = std::find(idx.begin(), idx.end(), window.session().currentNote()) != idx.end();
        if (names == right)
            return b;
    }
    qFatal("no answer button of that kind");
}

} // namespace fm::test
