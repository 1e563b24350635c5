#pragma once

#include <cstdint>
#include <vector>

// Playing at a pitch standard other than A4 = 440 Hz: the shift in cents,
// and the registered parameters (RPNs) that retune a MIDI device's channel.
namespace fm {

// Cents from A4 = 440 Hz to A4 = `a4Hz`: 1200 log2(a4 / 440); 0 for no pitch.
double centsFrom440(double a4Hz);

// A shift as the channel tuning RPNs carry it: coarse in semitones centred
// at 64 (RPN 0,2), fine in 1/8192 of 100 cents centred at 8192 (RPN 0,1,
// 14 bits). The fine part is what is left of the nearest semitone, so it
// stays within ±50 cents; both are held to their data ranges.
struct RpnTuning {
    int coarse = 64; // 0..127
    int fine = 8192; // 0..16383
};
RpnTuning rpnTuning(double cents);

// The short messages (packed as MidiOutput sends them) that retune
// `channel` (0..15) by `cents`: fine tuning, coarse tuning, then the null
// RPN, so that a stray data entry later changes nothing.
std::vector<std::uint32_t> tuningMessages(int channel, double cents);

} // namespace fm
