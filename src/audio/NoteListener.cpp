/*
 * Sends incoming samples either to the hop follower or to the block detector, chosen by
 * followFastPlaying, and turns their reports into ListenedNotes stamped with the running count of
 * samples heard. In block mode, samples short of a whole block wait in m_partial until a later
 * call completes it. m_heard keeps counting across reset() and finish().
 */
#include "audio/NoteListener.h"

#include <algorithm>

namespace fm {

namespace {
constexpr auto kBlock = static_cast<std::size_t>(kBlockSamples);
}

NoteListener::NoteListener(NoteDetector::Options options)
{
    m_partial.reserve(kBlock);
    setOptions(options);
}

void NoteListener::setOptions(NoteDetector::Options options)
{
    // Only a switch between detectors resets; other option changes keep the note being followed.
    const bool changed = options.followFastPlaying != m_options.followFastPlaying;
    m_options = options;
    m_blocks.setOptions(options);
    m_follower.setOptions(options);
    if (changed)
        reset();
}

void NoteListener::setPitchStandard(double a4)
{
    // The block detector holds the standard that is read back, and both detectors are set together
    // so they agree.
    if (a4 == pitchStandard())
        return;
    m_blocks.setPitchStandard(a4);
    m_follower.setPitchStandard(a4);
    reset();
}

void NoteListener::reset()
{
    m_blocks.reset();
    m_follower.reset();
    m_partial.clear();
}

void NoteListener::hear(std::span<const std::int16_t> samples, NoteDetector::Thresholds thresholds,
                        std::vector<ListenedNote>& notes)
{
    if (fast()) {
        m_follower.hear(samples, thresholds, [&](const FollowedNote& n) {
            // n.at counts samples within this call only, so adding m_heard before it is advanced
            // gives the position in the whole stream.
            notes.push_back({n.position, m_heard + n.at, n.steadyHz, n.pitchOnly});
        });
        m_heard += samples.size();
        return;
    }
    const auto analyse = [&](std::span<const std::int16_t> block) {
        m_heard += block.size();
        if (const auto position = m_blocks.analyze(block, thresholds))
            notes.push_back({*position, m_heard});
    };
    if (!m_partial.empty()) {
        // With k samples already waiting, at most kBlock - k more are taken to complete the block;
        // any further samples go on below.
        const std::size_t take = std::min(samples.size(), kBlock - m_partial.size());
        m_partial.insert(m_partial.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(take));
        samples = samples.subspan(take);
        if (m_partial.size() < kBlock)
            return;
        analyse(m_partial);
        m_partial.clear();
    }
    // Whole blocks straight from the caller's samples, without a copy.
    while (samples.size() >= kBlock) {
        analyse(samples.first(kBlock));
        samples = samples.subspan(kBlock);
    }
    // What is left is shorter than a block, possibly empty, and waits for the next call.
    m_partial.assign(samples.begin(), samples.end());
}

std::optional<ListenedNote> NoteListener::finish()
{
    // In block mode the waiting partial block's samples count as heard at the end, so a note
    // reported here is stamped at the stream's end.
    const std::uint64_t end = m_heard + (fast() ? 0 : m_partial.size());
    std::optional<ListenedNote> sounding;
    if (fast()) {
        if (const auto n = m_follower.finish())
            sounding = ListenedNote{n->position, end, n->steadyHz, n->pitchOnly};
    } else if (const auto position = m_blocks.finish()) {
        sounding = ListenedNote{*position, end};
    }
    reset();
    // reset() leaves m_heard alone; end also adds the partial block's samples.
    m_heard = end;
    return sounding;
}

} // namespace fm
