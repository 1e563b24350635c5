#include "audio/BlockNoiseFloor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "audio/ToneCheck.h"

namespace fm {

namespace {

// Noise floor. Each block's median magnitude per band is the room's level
// there; the least median of the last 3 s leaves out passing sounds. Over
// 60 s of steady white and of pink noise, a block's largest magnitude
// reached at most 10.9 and 11.3 times that least median (99th percentile
// 9.9 and 10.0), so a peak must rise above 14 times it. The inner edges
// stay where they are at every pitch standard; the outer ones are the span's.
constexpr std::array<int, BlockNoiseFloor::kBands - 1> kInnerEdges{175, 249, 355, 506, 720};
constexpr double kFloorFactor = 14.0;

} // namespace

BlockNoiseFloor::BlockNoiseFloor() { setSpan({}); }

void BlockNoiseFloor::setSpan(SearchSpan span)
{
    m_edges.front() = span.first;
    std::copy(kInnerEdges.begin(), kInnerEdges.end(), m_edges.begin() + 1);
    m_edges.back() = span.last + 1;
    reset();
}

void BlockNoiseFloor::reset()
{
    m_blocks = 0;
    m_next = 0;
    m_level.assign(static_cast<std::size_t>(lastIndex()) + 1, 0.0);
    m_scratch.assign(static_cast<std::size_t>(lastIndex() - firstIndex()) + 1, 0.0);
}

void BlockNoiseFloor::hear(const std::vector<double>& magnitude, ToneCheck& tone)
{
    // A block holding a tone tells nothing of the room: the skirts of a loud
    // note's peak raise the median of every band.
    const auto strongest = std::max_element(magnitude.begin() + firstIndex(), magnitude.begin() + lastIndex() + 1);
    if (!tone.isTone(magnitude, static_cast<int>(strongest - magnitude.begin())))
        follow(magnitude);
}

void BlockNoiseFloor::follow(const std::vector<double>& magnitude)
{
    auto& medians = m_bandMedians[static_cast<std::size_t>(m_next)];
    for (std::size_t b = 0; b < kBands; ++b) {
        const auto first = static_cast<std::size_t>(m_edges[b]);
        const auto last = static_cast<std::size_t>(m_edges[b + 1]);
        const auto begin = m_scratch.begin();
        const auto end = std::copy(magnitude.begin() + static_cast<std::ptrdiff_t>(first),
                                   magnitude.begin() + static_cast<std::ptrdiff_t>(last), begin);
        const auto middle = begin + (end - begin) / 2;
        std::nth_element(begin, middle, end);
        medians[b] = *middle;
    }
    m_next = (m_next + 1) % kBlocks;
    m_blocks = std::min(m_blocks + 1, kBlocks);
    for (std::size_t b = 0; b < kBands; ++b) {
        double least = medians[b];
        for (int k = 0; k < m_blocks; ++k)
            least = std::min(least, m_bandMedians[static_cast<std::size_t>(k)][b]);
        std::fill(m_level.begin() + m_edges[b], m_level.begin() + m_edges[b + 1], kFloorFactor * least);
    }
}

double BlockNoiseFloor::level(int index) const
{
    return index >= 0 && index <= lastIndex() ? m_level[static_cast<std::size_t>(index)] : 0.0;
}

bool BlockNoiseFloor::swallows(const std::vector<double>& magnitude, int at, double squelch) const
{
    // Only a room whose noise reaches the squelch has a floor that matters.
    const double level = m_level[static_cast<std::size_t>(std::clamp(at, firstIndex(), lastIndex()))];
    double own = 0;
    for (int d = -2; d <= 2; ++d)
        own = std::max(own, magnitude[static_cast<std::size_t>(at + d)]);
    return level > squelch && own <= level;
}

} // namespace fm
