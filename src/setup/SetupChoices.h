#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/NoteCatalogue.h"
#include "settings/PracticeSettings.h"

// The arithmetic of Setup's three steppers and which choice a handed-in
// accidental preference selects. Plain values, testable without windows.
namespace fm {

// Drill timer in seconds: whole minutes up to ten, five-minute steps above,
// kept within 60..3600.
std::int16_t drillTimerDown(std::int16_t seconds);
std::int16_t drillTimerUp(std::int16_t seconds);
// " 5 min", " 1.5 min": a blank, the minutes with decimals only where needed.
std::string drillTimerText(std::int16_t seconds);
// What a screen reader says for it: the same figure and unit, no blank.
std::string drillTimerSpoken(std::int16_t seconds);

// Answer delay and duration in tenths of a second: steps of 5 within 5..100.
std::int16_t answerTimeDown(std::int16_t tenths);
std::int16_t answerTimeUp(std::int16_t tenths);
// ".5 sec", "2.0 sec", "10.0 sec": one decimal, no leading zero.
std::string answerTimeText(std::int16_t tenths);
// What a screen reader says for it: "0.5 s", "2 s", "1.5 s".
std::string answerTimeSpoken(std::int16_t tenths);

// The pitch standard's list: the offered standards by name, "415 Hz
// (baroque)", "430 Hz", "440 Hz (modern)", "442 Hz", "443 Hz", then "Other"
// for any other whole number from 400 to 480, typed in the box beside it.
std::vector<std::string> pitchStandardNames();
// The entry that shows `hz`: its own when offered, else "Other", the last.
std::size_t pitchStandardEntry(int hz);
// The standard an entry stands for; nothing for "Other" or past the list.
std::optional<int> pitchStandardOf(std::size_t entry);

// Which choice of a group a handed-in text or number selects.
enum class AccidentalChoice { Sharp, Flat, Either };
AccidentalChoice accidentalChoiceFor(AccidentalPair pair, const std::string& preference);
std::string accidentalValue(AccidentalPair pair, AccidentalChoice choice);

} // namespace fm
