#include "NotePool.h"

#include <algorithm>

#include "common/NumberFormat.h"

namespace fm {

namespace {

bool isActive(const NoteTable<bool>& activeNotes, int i)
{
    return activeNotes[static_cast<std::size_t>(i)];
}

// One blank, then the plain rendering of a note index (which brings the
// second blank, indices never being negative).
void appendNumber(std::string& text, int value)
{
    text += "  ";
    text += std::to_string(value);
}

} // namespace

void NotePool::UpdateValues(const NoteTable<bool>& activeNotes)
{
    long long total = 0;
    int checked = 0;
    int weighted = 0;
    for (int i = 1; i <= kNoteCount; ++i) {
        if (!isActive(activeNotes, i))
            continue;
        total += m_noteWeight[static_cast<std::size_t>(i)];
        if (m_noteWeight[static_cast<std::size_t>(i)] > 1)
            ++weighted;
        ++checked;
    }
    m_totalWeight = saturate16(total);
    m_numberChecked = static_cast<std::int16_t>(checked);
    m_numberWeighted = static_cast<std::int16_t>(weighted);
}

void NotePool::ComputeMaxWeight(const NoteTable<bool>& activeNotes)
{
    long long maxWeight;
    if (m_numberChecked <= 2) {
        maxWeight = 1;
    } else {
        // Sum of the active weights less the largest, in one pass.
        long long runningMax = 0;
        long long rest = 0;
        for (int i = 1; i <= kNoteCount; ++i) {
            if (!isActive(activeNotes, i))
                continue;
            long long w = m_noteWeight[static_cast<std::size_t>(i)];
            if (w > runningMax) {
                rest += runningMax;
                runningMax = w;
            } else {
                rest += w;
            }
        }
        if (m_numberWeighted < 2) {
            // The others all weigh 1, so this is rest as well, unless a
            // hand-edited file gave some weight 0: those add no places to
            // separate the heavy note, so they must not raise the limit.
            maxWeight = std::min<long long>(m_numberChecked - 1, std::max<long long>(rest, 1));
        } else {
            maxWeight = rest;
        }
    }
    if (maxWeight >= 100)
        maxWeight = 99;
    m_maxWeight = saturate16(maxWeight);
}

void NotePool::LimitWeights(const NoteTable<bool>& activeNotes)
{
    bool changed;
    do {
        changed = false;
        ComputeMaxWeight(activeNotes);
        for (int i = 1; i <= kNoteCount; ++i) {
            auto& w = m_noteWeight[static_cast<std::size_t>(i)];
            if (isActive(activeNotes, i) && w > m_maxWeight) {
                w = m_maxWeight;
                changed = true;
            }
        }
        UpdateValues(activeNotes);
        ComputeMaxWeight(activeNotes);
    } while (changed);
}

void NotePool::addMiss(NoteIndex note)
{
    if (note >= 1 && note <= kNoteCount)
        m_missCount[static_cast<std::size_t>(note)] = saturatingAdd16(m_missCount[static_cast<std::size_t>(note)], 1);
}

void NotePool::rebuild(const PracticeSettings& settings, const NoteTable<bool>& activeNotes, Random& random)
{
    m_initialText.clear();
    m_randomText.clear();
    m_finalText.clear();

    // Effective weights. Review wins over automatic weighting; misses are
    // still counted for a later switch to automatic.
    if (settings.reviewWeighting) {
        NoteTable<std::int16_t> review{};
        review.fill(1);
        if (m_reviewWeights)
            review = m_reviewWeights(activeNotes);
        for (int i = 1; i <= kNoteCount; ++i) {
            auto idx = static_cast<std::size_t>(i);
            m_noteWeight[idx] = isActive(activeNotes, i) ? review[idx] : std::int16_t{1};
        }
    } else if (!settings.autoWeighting) {
        const auto& manual = isKeyC(settings.recorderKey) ? settings.weightC : settings.weightF;
        for (int i = 1; i <= kNoteCount; ++i)
            if (isActive(activeNotes, i))
                m_noteWeight[static_cast<std::size_t>(i)] = manual[static_cast<std::size_t>(i)];
    } else {
        for (int i = 1; i <= kNoteCount; ++i) {
            auto idx = static_cast<std::size_t>(i);
            if (!isActive(activeNotes, i)) {
                m_noteWeight[idx] = 1;
            } else {
                m_noteWeight[idx] = saturatingAdd16(m_missCount[idx], 1);
                m_missCount[idx] = 0;
            }
        }
    }
    // A negative weight from a hand-edited file would make the pool shorter
    // than the notes put into it; such a note simply stays out.
    for (int i = 1; i <= kNoteCount; ++i)
        if (isActive(activeNotes, i))
            m_noteWeight[static_cast<std::size_t>(i)] = std::max<std::int16_t>(m_noteWeight[static_cast<std::size_t>(i)], 0);

    UpdateValues(activeNotes);
    LimitWeights(activeNotes);

    const int total = m_totalWeight;
    m_initial.assign(static_cast<std::size_t>(total) + 2, 0);
    m_final.assign(static_cast<std::size_t>(total) + 2, 0);

    int n = 0;
    for (int i = 1; i <= kNoteCount; ++i) {
        if (!isActive(activeNotes, i))
            continue;
        for (int k = 0; k < m_noteWeight[static_cast<std::size_t>(i)]; ++k) {
            m_initial[static_cast<std::size_t>(++n)] = static_cast<NoteIndex>(i);
            appendNumber(m_initialText, i);
        }
    }

    // Shuffle: draw from the shrinking front of the initial pool into the
    // back of the final pool.
    for (int m = total; m >= 1; --m) {
        int b = static_cast<int>(integerPart(random.next() * m)) + 1;
        b = std::clamp(b, 1, m);
        m_final[static_cast<std::size_t>(m)] = m_initial[static_cast<std::size_t>(b)];
        m_initial[static_cast<std::size_t>(b)] = m_initial[static_cast<std::size_t>(m)];
    }
    for (int p = 1; p <= total; ++p)
        appendNumber(m_randomText, m_final[static_cast<std::size_t>(p)]);

    repair();

    m_numAvailable = static_cast<std::int16_t>(total);
    avoidLastNoteAtFront();

    for (int p = 1; p <= total; ++p)
        appendNumber(m_finalText, m_final[static_cast<std::size_t>(p)]);
    m_builtPool.assign(m_final.begin() + 1, m_final.begin() + 1 + total);
}

void NotePool::repair()
{
    auto& f = m_final;
    const int total = m_totalWeight;
    for (;;) {
        int k = 0;
        for (int j = 1; j <= total - 1; ++j) {
            if (f[static_cast<std::size_t>(j)] == f[static_cast<std::size_t>(j + 1)]) {
                k = j;
                break;
            }
        }
        if (k == 0)
            return;

        const NoteIndex v = f[static_cast<std::size_t>(k + 1)];
        const std::vector<NoteIndex> before = f;
        for (int j = k; j <= total - 1; ++j)
            f[static_cast<std::size_t>(j)] = f[static_cast<std::size_t>(j + 1)];

        int place = 0;
        for (int i = 1; i <= total; ++i) {
            if (v != f[static_cast<std::size_t>(i)] && v != f[static_cast<std::size_t>(i + 1)]) {
                place = i;
                break;
            }
        }
        if (place == 0) {
            // No place for v: keep the pool as it was rather than lose v and
            // double the last element.
            f = before;
            return;
        }
        for (int j = total; j >= place + 1; --j)
            f[static_cast<std::size_t>(j)] = f[static_cast<std::size_t>(j - 1)];
        f[static_cast<std::size_t>(place + 1)] = v;
    }
}

void NotePool::avoidLastNoteAtFront()
{
    auto& f = m_final;
    const int total = m_totalWeight;
    if (total < 2 || f[1] != m_lastNote)
        return;

    const NoteIndex first = f[1];
    for (int p = 1; p <= total - 1; ++p)
        f[static_cast<std::size_t>(p)] = f[static_cast<std::size_t>(p + 1)];
    f[static_cast<std::size_t>(total)] = first;
    if (f[static_cast<std::size_t>(total - 1)] != first)
        return;

    // Moving it to the end put it beside itself. Put it instead after the
    // first element, from the second position on, with neither neighbour equal
    // to it; the weight limit guarantees such a place.
    for (int i = 1; i <= total - 2; ++i) {
        if (f[static_cast<std::size_t>(i)] != first && f[static_cast<std::size_t>(i + 1)] != first) {
            for (int j = total; j >= i + 2; --j)
                f[static_cast<std::size_t>(j)] = f[static_cast<std::size_t>(j - 1)];
            f[static_cast<std::size_t>(i + 1)] = first;
            return;
        }
    }
}

void NotePool::BuildNotePools(const PracticeSettings& settings, const NoteTable<bool>& activeNotes,
                              Random& random, Draw& draw)
{
    if (m_numAvailable <= 0)
        rebuild(settings, activeNotes, random);

    const int total = m_totalWeight;
    if (total <= 0 || m_numAvailable <= 0) {
        // Nothing to ask: no active note carries any weight.
        m_numAvailable = 0;
        m_currentNote = 0;
        draw.currentNote = 0;
        return;
    }

    m_currentNote = m_final[1];
    m_numAvailable = static_cast<std::int16_t>(m_numAvailable - 1);
    for (int p = 1; p <= m_numAvailable; ++p)
        m_final[static_cast<std::size_t>(p)] = m_final[static_cast<std::size_t>(p + 1)];
    m_lastNote = m_final[static_cast<std::size_t>(total)];
    draw.currentNote = m_currentNote;

    if (auto pair = pairOf(settings.recorderKey, m_currentNote))
        draw.spelling = spellingForPreference(*pair, settings.preference(*pair));
    if (draw.spelling == Spelling::Unset) {
        int t = static_cast<int>(integerPart(random.next() * 100)) + 1;
        draw.spelling = t > 50 ? Spelling::Other : Spelling::Table;
    }
}

std::vector<NoteIndex> NotePool::remaining() const
{
    if (m_numAvailable <= 0)
        return {};
    return {m_final.begin() + 1, m_final.begin() + 1 + m_numAvailable};
}

NotePool::Readouts NotePool::readouts() const
{
    Readouts r;
    r.initialPool = m_initialText;
    r.randomPool = m_randomText;
    r.finalPool = m_finalText;
    r.currentNote = std::to_string(m_currentNote);
    r.numAvailable = std::to_string(m_numAvailable + 1);
    r.totalWeight = std::to_string(m_totalWeight);
    r.numberWeighted = std::to_string(m_numberWeighted);
    r.numberChecked = std::to_string(m_numberChecked);
    return r;
}

} // namespace fm
