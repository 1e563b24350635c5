// The built-in synthesizer really sounds the catalogue's notes: program 74,
// note on through the same bytes the practice window sends, rendered to
// samples, and the pitch measured from the spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "audio/BuiltInSynth.h"
#include "audio/MIDIFunctions.h"
#include "audio/SystemMidiOutput.h"
#include "practice/NoteCatalogue.h"

namespace fm {
namespace {

void fft(std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * M_PI / static_cast<double>(len);
        const std::complex<double> wl(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// Frequency of the strongest spectral peak, refined between bins.
double dominantFrequency(const std::vector<std::int16_t>& samples, int rate)
{
    const std::size_t n = 16384;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / (n - 1));
        a[i] = samples[i] * hann;
    }
    fft(a);
    std::size_t best = 1;
    for (std::size_t k = 2; k < n / 2 - 1; ++k)
        if (std::abs(a[k]) > std::abs(a[best]))
            best = k;
    const double l = std::abs(a[best - 1]), c = std::abs(a[best]), r = std::abs(a[best + 1]);
    const double offset = 0.5 * (l - r) / (l - 2 * c + r);
    return (static_cast<double>(best) + offset) * rate / static_cast<double>(n);
}

double cents(double measured, double expected)
{
    return 1200.0 * std::log2(measured / expected);
}

struct Case {
    const char* key;
    int index;
};

class SynthPitchTest : public ::testing::TestWithParam<Case> {};

TEST_P(SynthPitchTest, SoundsTheCataloguesNote)
{
    SystemMidiOutput output(SystemMidiOutput::Audio::Offline);
    ASSERT_NE(output.synth(), nullptr);
    ASSERT_TRUE(output.synth()->isLoaded()) << "no General MIDI soundfont installed";
    MIDIFunctions midi(output);

    const int note = midiNote(GetParam().key, GetParam().index);
    ASSERT_TRUE(midi.OpenMIDIPort(-1, 74));
    midi.NoteOn(static_cast<std::int16_t>(note), 127);
    // Past the attack, into the steady tone.
    output.synth()->render(BuiltInSynth::kSampleRate / 5);
    const auto sound = output.synth()->render(16384);
    midi.NoteOff(static_cast<std::int16_t>(note), 127);
    midi.CloseMIDIPort();

    int peak = 0;
    for (auto s : sound)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << "too quiet to hear over a room";

    const double expected = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    const double measured = dominantFrequency(sound, BuiltInSynth::kSampleRate);
    RecordProperty("peak", peak);
    RecordProperty("hz", std::to_string(measured));
    EXPECT_NEAR(cents(measured, expected), 0.0, 30.0) << "measured " << measured << " Hz for MIDI " << note;
}

INSTANTIATE_TEST_SUITE_P(BothKeys, SynthPitchTest,
                         ::testing::Values(Case{"C", 1}, Case{"C", 14}, Case{"C", 28}, Case{"F", 1}, Case{"F", 14},
                                           Case{"F", 28}),
                         [](const auto& info) {
                             return std::string(info.param.key) + "_" + std::to_string(info.param.index);
                         });

TEST(SystemMidiOutput, BuiltInSynthIsDeviceZeroAndTheDefault)
{
    SystemMidiOutput output(SystemMidiOutput::Audio::Offline);
    EXPECT_GE(output.deviceCount(), 1);
    EXPECT_EQ(output.deviceName(0), output.deviceName(-1));
    EXPECT_TRUE(output.open(-1));
    output.close();
    EXPECT_TRUE(output.open(0));
    output.close();
    EXPECT_FALSE(output.open(output.deviceCount() + 5)); // no such port
}

TEST(SystemMidiOutput, MissingSoundfontFailsToOpen)
{
    SystemMidiOutput output(SystemMidiOutput::Audio::Offline, "/nonexistent/none.sf2");
    EXPECT_FALSE(output.open(-1));
}

} // namespace
} // namespace fm
