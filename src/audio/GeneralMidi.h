#pragma once

#include <array>
#include <string_view>

namespace fm {

inline constexpr int kGeneralMidiPrograms = 128;

// The instrument list's texts, program 0 first: the 1-based program number,
// a blank and the General MIDI Level 1 name, each followed by a blank except
// "86 Lead 6 (voice)", as the list has always shown them.
const std::array<std::string_view, kGeneralMidiPrograms>& generalMidiInstruments();

} // namespace fm
