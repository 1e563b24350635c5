#pragma once

// The built-in synthesizer's engine is a module of its own, loaded when the
// first note needs it: FluidSynth and the fifty libraries it pulls in then
// cost nothing at start. These are the module's entry points, in plain C so
// that the program and the module agree without sharing a library.

#include <stdint.h>

extern "C" {

struct FmSynthEngine;

struct FmSynthCalls {
    int version;
    // Loads the soundfont. Null on failure, with why (FluidSynth's words
    // included) in `error`.
    FmSynthEngine* (*create)(const char* soundfont, double sampleRate, double gain, char* error, int errorSize);
    void (*destroy)(FmSynthEngine* engine);
    // A short MIDI message: note on and off, control and program change.
    void (*handle)(FmSynthEngine* engine, uint8_t status, uint8_t data1, uint8_t data2);
    // The next `frames` of interleaved stereo samples.
    void (*write)(FmSynthEngine* engine, int frames, int16_t* stereo);
    // Every note on `channel` (0..15), sounding ones too, `cents` off equal
    // temperament at A4 = 440 Hz.
    void (*tune)(FmSynthEngine* engine, int channel, double cents);
};

// What the module exports under kFmSynthEntry. `log` receives FluidSynth's
// errors that happen outside a create (on the audio thread, say).
typedef const FmSynthCalls* (*FmSynthEntry)(void (*log)(const char* message));
}

inline constexpr const char* kFmSynthEntry = "fipplemate_synth_calls";
inline constexpr int kFmSynthVersion = 2;
inline constexpr const char* kFmSynthFile = "fipplemate_synth.so";
