/*
 * Steps and formats the Setup dialog's drill timer and answer times, maps an accidental preference
 * to and from a three-way choice, and lists the pitch standards with a trailing "Other" entry.
 * Each stepper does its arithmetic in int through clampTo, so a step past either end lands on the
 * bound instead of wrapping the 16-bit value.
 */
#include "SetupChoices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "audio/PitchStandard.h"

namespace fm {

namespace {

// Takes int so that sums such as 3600 + 300 are clamped before narrowing to 16 bits; low must not
// exceed high, as std::clamp requires.
std::int16_t clampTo(int value, int low, int high)
{
    return static_cast<std::int16_t>(std::clamp(value, low, high));
}

constexpr int kTimerMin = 60;
constexpr int kTimerMax = 3600;
constexpr int kTimerFineUpTo = 600;  // whole-minute steps up to here
constexpr int kAnswerMin = 5;
constexpr int kAnswerMax = 100;
constexpr int kAnswerStep = 5;

} // namespace

std::int16_t drillTimerDown(std::int16_t seconds)
{
    // The boundary is inclusive here but exclusive in drillTimerUp, so the steps mirror each
    // other: 600 goes down 60 to 540 but up 300 to 900, and 900 goes down 300 back to 600.
    const int step = seconds <= kTimerFineUpTo ? 60 : 300;
    return clampTo(seconds - step, kTimerMin, kTimerMax);
}

std::int16_t drillTimerUp(std::int16_t seconds)
{
    const int step = seconds < kTimerFineUpTo ? 60 : 300;
    return clampTo(seconds + step, kTimerMin, kTimerMax);
}

std::string drillTimerText(std::int16_t seconds)
{
    // Fifteen significant digits, as a number printed for reading shows it.
    char buf[32];
    // %g drops trailing zeros: 90 seconds prints "1.5" and 300 prints "5".
    std::snprintf(buf, sizeof buf, "%.15g", seconds / 60.0);
    const std::string number(buf);
    // A negative value gets no leading blank; its minus sign stands in that place.
    return (seconds < 0 ? number : " " + number) + " min";
}

std::string drillTimerSpoken(std::int16_t seconds)
{
    std::string text = drillTimerText(seconds);
    // The text is never empty, since " min" is always appended.
    return text.front() == ' ' ? text.substr(1) : text;
}

std::int16_t answerTimeDown(std::int16_t tenths)
{
    return clampTo(tenths - kAnswerStep, kAnswerMin, kAnswerMax);
}

std::int16_t answerTimeUp(std::int16_t tenths)
{
    return clampTo(tenths + kAnswerStep, kAnswerMin, kAnswerMax);
}

std::string answerTimeText(std::int16_t tenths)
{
    // Works on the magnitude so the sign is written once: 5 gives ".5 sec", -15 gives "-1.5 sec",
    // 20 gives "2.0 sec".
    const int magnitude = std::abs(static_cast<int>(tenths));
    std::string text = tenths < 0 ? "-" : "";
    if (magnitude >= 10)
        text += std::to_string(magnitude / 10);
    text += "." + std::to_string(magnitude % 10) + " sec";
    return text;
}

std::string answerTimeSpoken(std::int16_t tenths)
{
    const int magnitude = std::abs(static_cast<int>(tenths));
    std::string text = (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10);
    // Whole seconds drop the decimal: 20 gives "2 s" and 5 gives "0.5 s".
    if (magnitude % 10 != 0)
        text += "." + std::to_string(magnitude % 10);
    return text + " s";
}

AccidentalChoice accidentalChoiceFor(AccidentalPair pair, const std::string& preference)
{
    const PairInfo& info = pairInfo(pair);
    // The sharp name is tried first; text matching neither name selects Either.
    if (preference == info.sharpName)
        return AccidentalChoice::Sharp;
    if (preference == info.flatName)
        return AccidentalChoice::Flat;
    return AccidentalChoice::Either;
}

std::string accidentalValue(AccidentalPair pair, AccidentalChoice choice)
{
    switch (choice) {
    case AccidentalChoice::Sharp: return pairInfo(pair).sharpName;
    case AccidentalChoice::Flat: return pairInfo(pair).flatName;
    case AccidentalChoice::Either: break;
    }
    // Either has no pair-specific name, so it is written as the literal "Either".
    return "Either";
}

std::vector<std::string> pitchStandardNames()
{
    std::vector<std::string> names;
    for (const int hz : kOfferedPitchStandards) {
        std::string name = std::to_string(hz) + " Hz";
        if (hz == 415)
            name += " (baroque)";
        else if (hz == kDefaultPitchStandard)
            name += " (modern)";
        names.push_back(std::move(name));
    }
    // "Other" sits last, at index kOfferedPitchStandards.size(), which pitchStandardEntry and
    // pitchStandardOf both depend on.
    names.push_back("Other");
    return names;
}

std::size_t pitchStandardEntry(int hz)
{
    const auto offered = std::find(kOfferedPitchStandards.begin(), kOfferedPitchStandards.end(), hz);
    // For a value that is not offered, find returns end, and the index equals the list size, which
    // is the "Other" entry.
    return static_cast<std::size_t>(offered - kOfferedPitchStandards.begin());
}

std::optional<int> pitchStandardOf(std::size_t entry)
{
    if (entry >= kOfferedPitchStandards.size())
        return std::nullopt;
    return kOfferedPitchStandards[entry];
}

} // namespace fm
