#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The texts of the timed drill and of its results, in the program's number
// formats.
namespace fm {

// "5 min 0 sec": the seconds rounded to a whole number, then split into
// minutes and the seconds left over.
std::string minutesSecondsText(double seconds);

// The same in plain rendering, as the window first writes it:
// " 5 min  0 sec".
std::string minutesSecondsPlainText(double seconds);

// Average response: seconds per right answer rounded to one decimal (halves
// to even) in plain rendering, then " sec"; `none` with no right answer.
std::string averageResponseText(double elapsedSeconds, int numCorrect, const std::string& none);

// How far a played note was from pitch, in cents from the note named.
struct PlayedPitch {
    int note = 0;        // the note played, as the note catalogue numbers it
    std::string written; // its name as the staff writes it: "F#5"
    double cents = 0;

    bool operator==(const PlayedPitch&) const = default;
};

// Within this many cents a note counts as in tune.
inline constexpr double kInTuneCents = 10;

// Whether a deviation counts as in tune, judged as it is shown: rounded to
// whole cents.
bool inTune(double cents);
// "+24", "-18", "0": whole cents with their sign.
std::string signedCents(double cents);

// What the practice window says of a played note: "in tune" within
// kInTuneCents, else "12 cents sharp" or "12 cents flat".
std::string intonationText(double cents);

// The played notes' pitch over a drill: the median deviation of them all,
// and up to `most` notes furthest from pitch by their own median, furthest
// first; notes within kInTuneCents are not among them.
struct PitchSummary {
    std::optional<double> median;
    std::vector<PlayedPitch> furthest;

    bool operator==(const PitchSummary&) const = default;
};
PitchSummary summarizePitches(std::span<const PlayedPitch> played, std::size_t most = 3);

// A timed drill's figures once its time is up, as the results window takes
// them.
struct DrillResults {
    std::int16_t numCorrect = 0;
    std::int16_t numInCorrect = 0;
    std::int16_t drillTimer = 0; // the drill's set length, seconds
    std::int16_t total = 0;
    // The middle response time of all the drill's answers, right and wrong,
    // first tries and later ones, from when each note was shown; none
    // without answers.
    std::optional<int> medianResponseMs;
    // The played answers' pitch, when any gave one.
    PitchSummary pitch;

    bool operator==(const DrillResults&) const = default;
};

// The middle value, or the mean of the two middle ones; none when empty.
std::optional<int> medianMs(std::span<const int> values);

struct ResultsFigures {
    std::string minutes;          // " 5"
    std::string minutesCaption;   // "minute,  you answered" or "minutes,  you answered"
    std::string right;            // " 382"
    std::string wrong;
    std::string total;
    std::string averageResponse;  // "1.50 sec" or "-"
    std::string medianResponse;   // "1.2 sec" or "-"
    std::string medianPitch;      // "+4 cents (in tune)", "-14 cents (flat)" or "-"
    std::string furthestFromPitch; // "F#5 +24, C6 -18", "none" or "-"
    std::string averageRate;      // ".67 notes per second" or "-"
    std::string accuracy;         // " 95%" or "-"
    std::string errorRate;        // " 5%" or "-"
};

// The figures of the results window; the set drill length, not the measured
// time, and only right answers count for the averages.
ResultsFigures resultsFigures(const DrillResults& drill);

} // namespace fm
