/*
 * Turns a pitch standard into cents from 440 Hz and those cents into the fine and coarse tuning
 * RPNs, as control-change messages packed like MidiOutput's short messages.
 */
#include "audio/MidiTuning.h"

#include <algorithm>
#include <cmath>

namespace fm {

namespace {

constexpr int kControlChange = 0xB0;
constexpr int kRpnMsb = 101;
constexpr int kRpnLsb = 100;
constexpr int kDataEntryMsb = 6;
constexpr int kDataEntryLsb = 38;

std::uint32_t control(int channel, int controller, int value)
{
    // The channel and every data byte are masked to their bit widths.
    return static_cast<std::uint32_t>(kControlChange | (channel & 0x0F)) |
           static_cast<std::uint32_t>(controller & 0x7F) << 8 | static_cast<std::uint32_t>(value & 0x7F) << 16;
}

} // namespace

double centsFrom440(double a4Hz)
{
    // A standard of 0 or less gives 0 cents.
    return a4Hz > 0 ? 1200.0 * std::log2(a4Hz / 440.0) : 0.0;
}

RpnTuning rpnTuning(double cents)
{
    if (!std::isfinite(cents))
        return {};
    // For 150 cents the semitones are 2 and the rest is -50, which gives a coarse value of 66 and
    // a fine value of 8192 - 4096 = 4096.
    const double semitones = std::round(cents / 100.0);
    const double rest = cents - 100.0 * semitones;
    RpnTuning t;
    t.coarse = static_cast<int>(std::clamp(64.0 + semitones, 0.0, 127.0));
    t.fine = static_cast<int>(std::clamp(std::round(8192.0 + rest * 8192.0 / 100.0), 0.0, 16383.0));
    return t;
}

std::vector<std::uint32_t> tuningMessages(int channel, double cents)
{
    const RpnTuning t = rpnTuning(cents);
    // The final 127/127 pair deselects the RPN, so later data-entry messages leave the tuning
    // unchanged.
    return {
        control(channel, kRpnMsb, 0),          control(channel, kRpnLsb, 1), // fine tuning
        control(channel, kDataEntryMsb, t.fine >> 7), control(channel, kDataEntryLsb, t.fine & 0x7F),
        control(channel, kRpnMsb, 0),          control(channel, kRpnLsb, 2), // coarse tuning
        control(channel, kDataEntryMsb, t.coarse),
        control(channel, kRpnMsb, 127),        control(channel, kRpnLsb, 127), // none
    };
}

} // namespace fm
