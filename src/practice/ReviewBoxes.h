#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/NoteCatalogue.h"

namespace fm {

struct HistoryAnswer;

// The letter the history and the boxes keep a recorder type under.
inline char recorderLetter(std::string_view recorderKey) { return isKeyC(recorderKey) ? 'C' : 'F'; }

// Now, in ms since the Unix epoch.
std::int64_t wallClockMs();

// Spaced review in five boxes, per recorder type ('C' the soprano, any other
// letter the alto). A note starts in box 1; a right first try moves it up a
// box, a wrong one sends it back to 1. Box 1 is due every session, the
// others a number of days after the note's last review.
class ReviewBoxes {
public:
    static constexpr int kBoxCount = 5;
    static constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

    // How long a note in `box` rests after its review before it is due again.
    static std::int64_t restMs(int box);

    // One judged answer. Only the first try at a presentation counts: by
    // the second, the first was wrong and already sent the note back.
    void record(char recorder, NoteIndex note, bool right, int attempt, std::int64_t timeMs);
    // The same for an answer read back from the history.
    void replay(const HistoryAnswer& answer);

    int box(char recorder, NoteIndex note) const;
    bool due(char recorder, NoteIndex note, std::int64_t nowMs) const;

    // The pool's weights: 1 for a note not due (and for inactive ones), more
    // for a due note the lower its box and the longer it is overdue.
    NoteTable<std::int16_t> weights(char recorder, const NoteTable<bool>& active, std::int64_t nowMs) const;

private:
    struct Card {
        int box = 1;
        std::int64_t lastReviewMs = 0;
    };
    using Cards = NoteTable<Card>;

    static std::size_t typeOf(char recorder) { return recorder == 'C' ? 0 : 1; }
    const Card* card(char recorder, NoteIndex note) const;
    std::int16_t weightOf(const Card& c, std::int64_t nowMs) const;

    std::array<Cards, 2> m_cards{};
};

} // namespace fm
