/*
 * Holds the Select Notes dialog's active flags and weights, plus a copy of the entry state that
 * cancel restores. Each learner action changes flags or weights and then calls rebalance or
 * computeMaximum, which rebuild the counters through recount. The maximum is the total active
 * weight less one greatest weight, clamped to 1..15. With at most two active notes it is 1 and
 * shown as "-". rebalance lowers every active note above the maximum until nothing changes.
 */
#include "NoteSelection.h"

#include <algorithm>

namespace fm {

namespace {

std::size_t at(int note)
{
    return static_cast<std::size_t>(note);
}

} // namespace

NoteSelection::NoteSelection(const NoteTable<bool>& activeNotes, const NoteTable<std::int16_t>& weights,
                             bool autoWeighting, bool reviewWeighting)
    : m_active(activeNotes),
      m_weights(weights),
      m_autoWeighting(autoWeighting && !reviewWeighting),
      m_reviewWeighting(reviewWeighting),
      m_entryActive(activeNotes),
      m_entryWeights(weights),
      m_entryAutoWeighting(m_autoWeighting),
      m_entryReviewWeighting(reviewWeighting)
{
    // Counters and maximum of what came; nothing is rebalanced.
    computeMaximum();
}

bool NoteSelection::isActive(int note) const
{
    return valid(note) && m_active[at(note)];
}

void NoteSelection::recount()
{
    m_numberChecked = 0;
    m_totalWeight = 0;
    m_numberWeighted = 0;
    for (int n = 1; n <= kNoteCount; ++n) {
        if (!isActive(n))
            continue;
        m_totalWeight += m_weights[at(n)];
        ++m_numberChecked;
        // Only active notes heavier than 1 count as weighted.
        if (m_weights[at(n)] > 1)
            ++m_numberWeighted;
    }
}

void NoteSelection::computeMaximum()
{
    recount();
    // No cap applies with two or fewer notes: with one at weight 5 and another at 1, the 5 stays.
    if (m_numberChecked <= 2) {
        m_maxWeight = 1;
        m_noMaximum = true;
        m_maxReadout = "-";
        return;
    }
    int greatest = 0;
    for (int n = 1; n <= kNoteCount; ++n)
        if (isActive(n))
            greatest = std::max<int>(greatest, m_weights[at(n)]);
    // One note of the greatest weight is left out of the sum. Weights below
    // 1 can only be handed in; the maximum still stays at least 1.
    const int maximum = std::clamp(m_totalWeight - greatest, 1, int{kWeightCap});
    m_maxWeight = static_cast<std::int16_t>(maximum);
    m_noMaximum = false;
    m_maxReadout = std::to_string(maximum);
}

void NoteSelection::rebalance()
{
    // Lowering the heaviest note lowers the maximum, which may catch the next
    // heaviest: go on until nothing is lowered.
    for (;;) {
        computeMaximum();
        bool lowered = false;
        for (int n = 1; n <= kNoteCount; ++n) {
            if (isActive(n) && m_weights[at(n)] > m_maxWeight) {
                m_weights[at(n)] = m_maxWeight;
                lowered = true;
            }
        }
        // Recomputed after lowering so the counters and the readout are current on return. For
        // weights 8, 1, 1 the maximum is 2, the 8 drops to 2, and the next pass finds a maximum of
        // 3 and lowers nothing.
        computeMaximum();
        if (!lowered)
            return;
    }
}

void NoteSelection::clickWeightBox(int note)
{
    if (!valid(note))
        return;
    // The weight goes back to 1 whether the note is switched on or off.
    m_active[at(note)] = !isActive(note);
    m_weights[at(note)] = 1;
    rebalance();
}

std::int16_t NoteSelection::weightAfterRightArrow(int note) const
{
    if (!valid(note))
        return 0;
    // The maximum in force before the click; a note that comes in keeps its
    // stored weight when that is allowed.
    const int w = m_weights[at(note)];
    const int next = isActive(note) ? w + 1 : w;
    // Going past the maximum wraps to 1: with a maximum of 4, an active note at 4 becomes 1.
    return static_cast<std::int16_t>(next > m_maxWeight || next < 1 ? 1 : next);
}

std::int16_t NoteSelection::weightAfterLeftArrow(int note) const
{
    if (!valid(note))
        return 0;
    // An inactive note comes in at the maximum; an active note at 1 wraps round to the maximum.
    if (!isActive(note))
        return m_maxWeight;
    const int next = m_weights[at(note)] - 1;
    return next < 1 ? m_maxWeight : static_cast<std::int16_t>(next);
}

void NoteSelection::rightArrow(int note)
{
    if (!valid(note))
        return;
    m_weights[at(note)] = weightAfterRightArrow(note);
    // Either arrow switches the note on.
    m_active[at(note)] = true;
    rebalance();
}

void NoteSelection::leftArrow(int note)
{
    if (!valid(note))
        return;
    m_weights[at(note)] = weightAfterLeftArrow(note);
    m_active[at(note)] = true;
    rebalance();
}

void NoteSelection::selectAll()
{
    for (int n = 1; n <= kNoteCount; ++n) {
        m_active[at(n)] = true;
        m_weights[at(n)] = 1;
    }
    computeMaximum();
    // With all 28 notes at 1, computeMaximum would show 15; the readout still says "-".
    m_maxReadout = "-";
}

void NoteSelection::selectNone()
{
    for (int n = 1; n <= kNoteCount; ++n) {
        m_active[at(n)] = false;
        m_weights[at(n)] = 1;
    }
    computeMaximum();
    m_maxReadout = "-";
}

void NoteSelection::resetWeights()
{
    for (int n = 1; n <= kNoteCount; ++n)
        m_weights[at(n)] = 1;
    // Flags are left alone, and weights of 1 never exceed the maximum, so no rebalance is needed.
    computeMaximum();
}

void NoteSelection::toggleAutoWeighting()
{
    m_autoWeighting = !m_autoWeighting;
    if (m_autoWeighting)
        m_reviewWeighting = false;
}

void NoteSelection::setReviewWeighting(bool on)
{
    m_reviewWeighting = on;
    if (on)
        m_autoWeighting = false;
}

void NoteSelection::cancel()
{
    m_active = m_entryActive;
    m_weights = m_entryWeights;
    m_autoWeighting = m_entryAutoWeighting;
    m_reviewWeighting = m_entryReviewWeighting;
    // The restored weights are taken as handed in, unbalanced, just as the constructor takes them.
    computeMaximum();
}

bool NoteSelection::canConfirm() const
{
    // Counted afresh rather than read from m_numberChecked, so the answer does not depend on the
    // last recount.
    int active = 0;
    for (int n = 1; n <= kNoteCount; ++n)
        if (isActive(n))
            ++active;
    return active >= kFewestActiveNotes;
}

std::string NoteSelection::weightBoxText(int note) const
{
    return isActive(note) ? std::to_string(m_weights[at(note)]) : std::string();
}

} // namespace fm
