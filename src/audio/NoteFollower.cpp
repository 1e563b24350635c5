#include "audio/NoteFollower.h"

namespace fm {

NoteFollower::NoteFollower() { reset(); }

void NoteFollower::reset()
{
    m_blocks.reset();
    m_partial.clear();
}

void NoteFollower::hear(std::span<const std::int16_t> samples, NoteDetector::Thresholds thresholds,
                        const Report& report)
{
    m_blocks.setOptions(m_options);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        m_partial.push_back(samples[i]);
        if (m_partial.size() == static_cast<std::size_t>(kBlockSamples)) {
            if (const auto position = m_blocks.analyze(m_partial, thresholds))
                report(*position, i + 1);
            m_partial.clear();
        }
    }
}

std::optional<double> NoteFollower::finish()
{
    const auto sounding = m_blocks.finish();
    reset();
    return sounding;
}

} // namespace fm
