#pragma once

#include <cstdint>
#include <string>

#include "common/NoteCatalogue.h"

// What the Select Notes dialog edits for one recorder type: the active
// flags, the weights and the weighting switches, with the limits it
// keeps while the learner clicks. No note may outweigh all the other active
// notes together, and no weight goes above 15.
namespace fm {

class NoteSelection {
public:
    static constexpr std::int16_t kWeightCap = 15;
    // OK needs at least this many active notes: the practice pool alternates
    // notes and cannot with fewer.
    static constexpr int kFewestActiveNotes = 2;
    static constexpr const char* kTooFewNotesMessage = "You must select at least two notes";

    // What is handed in, kept also for Cancel. Weights are taken as they
    // are: one above the maximum stays until the first arrow or weight-box
    // click rebalances.
    // Automatic and review weighting exclude each other: when both come in
    // on, review wins.
    NoteSelection(const NoteTable<bool>& activeNotes, const NoteTable<std::int16_t>& weights, bool autoWeighting,
                  bool reviewWeighting = false);

    // The learner's actions; `note` is a NoteIndex 1..28, others are ignored.
    void clickWeightBox(int note);
    void rightArrow(int note);
    void leftArrow(int note);
    void selectAll();
    void selectNone();
    void resetWeights();
    // Each switch turned on turns the other off; both off is manual.
    void toggleAutoWeighting();
    void setReviewWeighting(bool on);
    // Flags, weights and switch go back to what was handed in.
    void cancel();
    // Whether OK may close the dialog.
    bool canConfirm() const;

    // The weight an arrow click gives the note, before the rebalance: what
    // the arrow's name announces.
    std::int16_t weightAfterRightArrow(int note) const;
    std::int16_t weightAfterLeftArrow(int note) const;

    const NoteTable<bool>& activeNotes() const { return m_active; }
    const NoteTable<std::int16_t>& weights() const { return m_weights; }
    bool autoWeighting() const { return m_autoWeighting; }
    bool reviewWeighting() const { return m_reviewWeighting; }
    bool isActive(int note) const;

    // Counters as of the last recount.
    int numberChecked() const { return m_numberChecked; }
    int totalWeight() const { return m_totalWeight; }
    int numberWeighted() const { return m_numberWeighted; }
    // 1..15; with at most two active notes it is 1 and noMaximum() is set.
    std::int16_t maxWeight() const { return m_maxWeight; }
    bool noMaximum() const { return m_noMaximum; }

    // The weight in decimal for an active note, empty for an inactive one.
    std::string weightBoxText(int note) const;
    // "-" or the maximum in decimal. All and None show "-" whatever the
    // maximum, until the next change computes it again.
    const std::string& maxReadout() const { return m_maxReadout; }
    // The arrows show, and Reset works, only with manual weighting.
    bool arrowsShown() const { return !m_autoWeighting && !m_reviewWeighting; }
    // The weighting in force.
    std::string toggleCaption() const { return m_autoWeighting ? "Auto" : m_reviewWeighting ? "Review" : "Manual"; }

private:
    void recount();
    void computeMaximum();
    void rebalance();
    static bool valid(int note) { return note >= 1 && note <= kNoteCount; }

    NoteTable<bool> m_active;
    NoteTable<std::int16_t> m_weights;
    bool m_autoWeighting = true;
    bool m_reviewWeighting = false;
    NoteTable<bool> m_entryActive;
    NoteTable<std::int16_t> m_entryWeights;
    bool m_entryAutoWeighting = true;
    bool m_entryReviewWeighting = false;

    int m_numberChecked = 0;
    int m_totalWeight = 0;  // wider than a weight: 28 handed-in weights may not fit 16 bits
    int m_numberWeighted = 0;
    std::int16_t m_maxWeight = 1;
    bool m_noMaximum = true;
    std::string m_maxReadout = "-";
};

} // namespace fm
