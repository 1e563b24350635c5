#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/NoteCatalogue.h"
#include "practice/Random.h"
#include "settings/PracticeSettings.h"

namespace fm {

// The weighted, shuffled and repaired pool that decides the order in which
// notes are asked. Each active note stands in a pool as often as its
// effective weight; no note follows itself, within a pool or across the
// boundary to the next one.
class NotePool {
public:
    // What a draw hands back to the practice window.
    struct Draw {
        NoteIndex currentNote = 0;
        Spelling spelling = Spelling::Unset;
    };

    // Read-outs, in the text forms the diagnostic labels show.
    struct Readouts {
        std::string initialPool;
        std::string randomPool;
        std::string finalPool;
        std::string currentNote;
        std::string numAvailable;
        std::string totalWeight;
        std::string numberWeighted;
        std::string numberChecked;
    };

    // Where review weighting takes its weights from: the active table in,
    // a weight per note out (see ReviewBoxes::weights).
    using ReviewWeights = std::function<NoteTable<std::int16_t>(const NoteTable<bool>& activeNotes)>;

    // Throws the current pool away; the next BuildNotePools builds afresh.
    void empty() { m_numAvailable = 0; }

    // Makes the next note current: rebuilds the pool first when it is used
    // up, then draws from its front and settles the spelling. `activeNotes`
    // is the current key's active table; `draw` carries the current spelling
    // in (a natural note keeps it) and the new note and spelling out.
    void BuildNotePools(const PracticeSettings& settings, const NoteTable<bool>& activeNotes,
                        Random& random, Draw& draw);

    // Used by the builds while the settings ask for review weighting; with
    // none set, every active note weighs 1.
    void setReviewWeights(ReviewWeights source) { m_reviewWeights = std::move(source); }

    void UpdateValues(const NoteTable<bool>& activeNotes);
    void ComputeMaxWeight(const NoteTable<bool>& activeNotes);
    void LimitWeights(const NoteTable<bool>& activeNotes);

    // A presentation answered wrongly at least once; saturates at 32767.
    void addMiss(NoteIndex note);

    Readouts readouts() const;

    // State, for the read-outs and for tests.
    const NoteTable<std::int16_t>& noteWeight() const { return m_noteWeight; }
    NoteTable<std::int16_t>& noteWeight() { return m_noteWeight; }
    const NoteTable<std::int16_t>& missCount() const { return m_missCount; }
    std::int16_t totalWeight() const { return m_totalWeight; }
    std::int16_t numberChecked() const { return m_numberChecked; }
    std::int16_t numberWeighted() const { return m_numberWeighted; }
    std::int16_t maxWeight() const { return m_maxWeight; }
    std::int16_t numAvailable() const { return m_numAvailable; }
    NoteIndex lastNote() const { return m_lastNote; }
    NoteIndex currentNote() const { return m_currentNote; }
    // Notes still waiting after the current one, front first.
    std::vector<NoteIndex> remaining() const;
    // The pool as it stood right after the last build, front first.
    const std::vector<NoteIndex>& builtPool() const { return m_builtPool; }

private:
    void rebuild(const PracticeSettings& settings, const NoteTable<bool>& activeNotes, Random& random);
    void repair();
    void avoidLastNoteAtFront();

    ReviewWeights m_reviewWeights;
    NoteTable<std::int16_t> m_noteWeight{};
    NoteTable<std::int16_t> m_missCount{};
    std::int16_t m_totalWeight = 0;
    std::int16_t m_numberChecked = 0;
    std::int16_t m_numberWeighted = 0;
    std::int16_t m_maxWeight = 0;
    // 1-based, TotalWeight + 1 slots used; the extra slot stays 0 and is the
    // right-hand neighbour of the last element during the repair.
    std::vector<NoteIndex> m_initial;
    std::vector<NoteIndex> m_final;
    std::vector<NoteIndex> m_builtPool;
    std::int16_t m_numAvailable = 0;
    NoteIndex m_lastNote = 0;
    NoteIndex m_currentNote = 0;
    std::string m_initialText;
    std::string m_randomText;
    std::string m_finalText;
};

} // namespace fm
