#include "ReviewBoxes.h"

#include <algorithm>
#include <chrono>

#include "practice/PracticeHistory.h"

namespace fm {

namespace {

constexpr std::int64_t kRestDays[ReviewBoxes::kBoxCount + 1] = {0, 0, 1, 3, 7, 14};

// The weight of a due note: the box's own, plus one once it has waited a
// further whole rest beyond its due time. Box 1 is due at once, so it cannot
// be late; it weighs what the most overdue box 2 note does.
//
// A missed note (box 1) weighs most: it comes back within the session, for
// the right first try that starts its rests. A known note needs about one
// question when due; a long wait adds one, as it is nearer to being
// forgotten. A note not due weighs 1 and is still asked once a pool.
// Chosen with bench/simulated-learner: under plain exponential forgetting
// these weights need a fifth of the questions uniform weights need, the
// same as heavier box 1 weights (6 or 8) and better than all due notes at 2
// (0.3); under the FSRS memory model no weighting beats uniform there.
constexpr std::int16_t kDueWeight[ReviewBoxes::kBoxCount + 1] = {0, 4, 3, 2, 2, 2};
constexpr std::int64_t kMostLate = 1;

} // namespace

std::int64_t wallClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t ReviewBoxes::restMs(int box)
{
    return kRestDays[std::clamp(box, 1, kBoxCount)] * kDayMs;
}

const ReviewBoxes::Card* ReviewBoxes::card(char recorder, NoteIndex note) const
{
    if (note < 1 || note > kNoteCount)
        return nullptr;
    return &m_cards[typeOf(recorder)][static_cast<std::size_t>(note)];
}

void ReviewBoxes::record(char recorder, NoteIndex note, bool right, int attempt, std::int64_t timeMs)
{
    if (attempt != 1 || note < 1 || note > kNoteCount)
        return;
    Card& c = m_cards[typeOf(recorder)][static_cast<std::size_t>(note)];
    c.box = right ? std::min(c.box + 1, kBoxCount) : 1;
    c.lastReviewMs = timeMs;
}

void ReviewBoxes::replay(const HistoryAnswer& answer)
{
    if (answer.noteIndex < 1 || answer.noteIndex > kNoteCount)
        return;
    record(answer.recorder, static_cast<NoteIndex>(answer.noteIndex), answer.right, answer.attempt, answer.timeMs);
}

int ReviewBoxes::box(char recorder, NoteIndex note) const
{
    const Card* c = card(recorder, note);
    return c ? c->box : 1;
}

bool ReviewBoxes::due(char recorder, NoteIndex note, std::int64_t nowMs) const
{
    const Card* c = card(recorder, note);
    if (!c || c->box == 1)
        return true;
    return nowMs - c->lastReviewMs >= restMs(c->box);
}

std::int16_t ReviewBoxes::weightOf(const Card& c, std::int64_t nowMs) const
{
    if (c.box == 1)
        return kDueWeight[1];
    const std::int64_t rest = restMs(c.box);
    const std::int64_t waited = nowMs - c.lastReviewMs;
    if (waited < rest)
        return 1;
    const std::int64_t late = std::min((waited - rest) / rest, kMostLate);
    return static_cast<std::int16_t>(kDueWeight[c.box] + late);
}

NoteTable<std::int16_t> ReviewBoxes::weights(char recorder, const NoteTable<bool>& active, std::int64_t nowMs) const
{
    NoteTable<std::int16_t> w;
    w.fill(1);
    const Cards& cards = m_cards[typeOf(recorder)];
    for (std::size_t i = 1; i <= static_cast<std::size_t>(kNoteCount); ++i)
        if (active[i])
            w[i] = weightOf(cards[i], nowMs);
    return w;
}

} // namespace fm
