// The built-in synthesizer really sounds the catalogue's notes: program 74,
// note on through the same bytes the practice window sends, rendered to
// samples, and the pitch measured from the spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/platform/BuiltInSynth.h"
#include "audio/MIDIFunctions.h"
#include "audio/platform/BuiltInSynthOutput.h"
#include "audio/platform/SequencerPortsOutput.h"
#include "audio/platform/SystemMidiOutput.h"
#include "common/NoteCatalogue.h"
#include "support/Spectrum.h"

namespace fm {
namespace {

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
    const Status opened = midi.OpenMIDIPort(-1, 74);
    ASSERT_TRUE(opened) << opened.error().message;
    midi.NoteOn(static_cast<std::int16_t>(note), 127);
    // Past the attack, into the steady tone.
    output.synth()->render(BuiltInSynth::kSampleRate / 5);
    const auto sound = output.synth()->render(16384);
    midi.NoteOff(static_cast<std::int16_t>(note), 127);
    midi.CloseMIDIPort();

    const int peak = test::peak(sound);
    EXPECT_GT(peak, 3000) << "too quiet to hear over a room";

    const double expected = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    const double measured = test::dominantFrequency(sound, BuiltInSynth::kSampleRate);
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

// The frequency of the strongest peak between `low` and `high` Hz, finer
// than dominantFrequency: the whole stretch under a Hann window, padded to
// four times its length, the peak placed by a parabola through the log
// magnitudes (nearly exact for a Hann window's peak).
double fineFrequency(const std::vector<std::int16_t>& samples, int rate, double low, double high)
{
    std::size_t n = 1;
    while (n < 4 * samples.size())
        n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / (samples.size() - 1));
        a[i] = samples[i] * hann;
    }
    test::fft(a);
    const double hzPerBin = static_cast<double>(rate) / static_cast<double>(n);
    const auto first = static_cast<std::size_t>(low / hzPerBin);
    const auto last = static_cast<std::size_t>(high / hzPerBin);
    std::size_t best = first;
    for (std::size_t k = first; k <= last; ++k)
        if (std::abs(a[k]) > std::abs(a[best]))
            best = k;
    const double l = std::log(std::abs(a[best - 1])), c = std::log(std::abs(a[best])),
                 r = std::log(std::abs(a[best + 1]));
    return (static_cast<double>(best) + 0.5 * (l - r) / (l - 2 * c + r)) * hzPerBin;
}

// Half a second of the steady tone of A4 in the program's instrument.
std::vector<std::int16_t> steadyA4(SystemMidiOutput& output, MIDIFunctions& midi)
{
    midi.NoteOn(69, 127);
    output.synth()->render(BuiltInSynth::kSampleRate / 5);
    return output.synth()->render(BuiltInSynth::kSampleRate / 2);
}

// A4 rendered through the program's MIDI output at a pitch standard, its
// frequency measured over a long steady stretch.
double renderedA4(int standard)
{
    SystemMidiOutput output(SystemMidiOutput::Audio::Offline);
    if (!output.synth() || !output.synth()->isLoaded())
        return 0;
    MIDIFunctions midi(output);
    midi.setPitchStandard(standard);
    if (!midi.OpenMIDIPort(-1, 74))
        return 0;
    const auto sound = steadyA4(output, midi);
    midi.NoteOff(69, 127);
    midi.CloseMIDIPort();
    return fineFrequency(sound, BuiltInSynth::kSampleRate, 350, 550);
}

// FluidSynth sets a voice's pitch in whole cents, rounding down, so each
// rendering lies up to a cent flat of its exact pitch and two of them differ
// by up to a cent either way; the rest is room for the measurement's own
// error, some hundredths of a cent.
constexpr double kSynthCents = 1.2;

// The standard moves the note by its cents. Measured against A4 at 440 from
// the same synthesizer, so the soundfont's own tuning (a few cents sharp)
// and the measurement's bias drop out.
TEST(SynthPitchStandard, A4SoundsAtTheStandard)
{
    const double at440 = renderedA4(440);
    ASSERT_GT(at440, 0) << "no General MIDI soundfont installed";
    EXPECT_NEAR(cents(at440, 440.0), 0.0, 30.0);
    for (const int standard : {415, 442, 400, 480}) {
        SCOPED_TRACE(standard);
        const double measured = renderedA4(standard);
        RecordProperty("hz" + std::to_string(standard), std::to_string(measured));
        EXPECT_NEAR(cents(measured, at440), cents(standard, 440.0), kSynthCents) << "measured " << measured << " Hz";
    }
}

// A sounding note follows a change of standard at once.
TEST(SynthPitchStandard, ASoundingNoteIsRetunedAtOnce)
{
    SystemMidiOutput output(SystemMidiOutput::Audio::Offline);
    ASSERT_TRUE(output.synth() && output.synth()->isLoaded()) << "no General MIDI soundfont installed";
    MIDIFunctions midi(output);
    ASSERT_TRUE(midi.OpenMIDIPort(-1, 74));
    const double before = fineFrequency(steadyA4(output, midi), BuiltInSynth::kSampleRate, 350, 550);
    midi.setPitchStandard(415);
    output.synth()->render(BuiltInSynth::kSampleRate / 20);
    const double after = fineFrequency(output.synth()->render(BuiltInSynth::kSampleRate / 2),
                                       BuiltInSynth::kSampleRate, 350, 550);
    midi.NoteOff(69, 127);
    EXPECT_NEAR(cents(after, before), cents(415, 440), kSynthCents) << before << " Hz, then " << after << " Hz";
}

TEST(SystemMidiOutput, BuiltInSynthIsDeviceZeroAndTheDefault)
{
    SystemMidiOutput output(SystemMidiOutput::Audio::Offline);
    EXPECT_GE(output.deviceCount(), 1);
    EXPECT_EQ(output.deviceName(0), output.deviceName(-1));
    for (const int device : {-1, 0}) {
        const Status opened = output.open(device);
        EXPECT_TRUE(opened) << device << ": " << opened.error().message;
        output.close();
    }
}

// The learner is only told that the port did not open; the log says which
// device and why.
TEST(SystemMidiOutput, FailedOpensSayWhichDeviceAndWhy)
{
    SystemMidiOutput output(SystemMidiOutput::Audio::Offline);
    SystemMidiOutput unloaded(SystemMidiOutput::Audio::Offline, "/nonexistent/none.sf2");
    SystemMidiOutput noModule(SystemMidiOutput::Audio::Offline, {}, "/nonexistent/fipplemate_synth.so");
    const std::string junk = ::testing::TempDir() + "/not-a-module.so";
    std::ofstream(junk) << "not a shared object\n";
    SystemMidiOutput badModule(SystemMidiOutput::Audio::Offline, {}, junk);
    const int pastTheLast = output.deviceCount() + 5;
    const struct {
        SystemMidiOutput& output;
        int device;
        std::string start;  // the message starts so
        std::string within; // and holds this
    } cases[] = {
        {unloaded, -1, "MIDI device -1 (Built-in General MIDI synthesizer): ",
         "cannot load the soundfont /nonexistent/none.sf2"},
        {unloaded, 0, "MIDI device 0 (Built-in General MIDI synthesizer): ",
         "cannot load the soundfont /nonexistent/none.sf2"},
        {noModule, -1, "MIDI device -1 (Built-in General MIDI synthesizer): ",
         "no synthesizer module: looked for /nonexistent/fipplemate_synth.so"},
        {badModule, 0, "MIDI device 0 (Built-in General MIDI synthesizer): ",
         "cannot load the synthesizer module " + junk + " ("},
        {output, -2, "MIDI device -2: ", "no such device"},
        // Without a sequencer there are no ports at all.
        {output, pastTheLast, "MIDI device " + std::to_string(pastTheLast) + ": ",
         std::filesystem::exists("/dev/snd/seq") ? "no such device" : "no MIDI sequencer on this system"},
    };
    for (const auto& c : cases) {
        const Status opened = c.output.open(c.device);
        ASSERT_FALSE(opened) << c.device;
        const std::string& message = opened.error().message;
        EXPECT_TRUE(message.starts_with(c.start)) << message;
        EXPECT_NE(message.find(c.within), std::string::npos) << message;
    }
}

// The back ends on their own: one device each way they are asked, and a
// failure says only why (the router says which device).
TEST(BuiltInSynthOutput, OneDeviceThatSaysWhyItFails)
{
    BuiltInSynthOutput output(BuiltInSynthOutput::Audio::Offline);
    EXPECT_EQ(output.deviceCount(), 1);
    EXPECT_EQ(output.deviceName(-1), output.deviceName(0));
    EXPECT_EQ(output.deviceName(1), "");
    EXPECT_TRUE(output.open(-1));
    EXPECT_TRUE(output.open(0));
    output.close();
    EXPECT_FALSE(output.open(1));
    BuiltInSynthOutput unloaded(BuiltInSynthOutput::Audio::Offline, "/nonexistent/none.sf2");
    const Status opened = unloaded.open(0);
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().message.starts_with("cannot load the soundfont /nonexistent/none.sf2"))
        << opened.error().message;
}

TEST(SequencerPortsOutput, WithoutASequencerThereAreNoPorts)
{
    if (std::filesystem::exists("/dev/snd/seq"))
        GTEST_SKIP() << "this system has a sequencer";
    SequencerPortsOutput ports;
    EXPECT_EQ(ports.unavailable(), "no MIDI sequencer on this system");
    EXPECT_EQ(ports.deviceCount(), 0);
    EXPECT_EQ(ports.deviceName(0), "");
    const Status opened = ports.open(0);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message, "no MIDI sequencer on this system");
    ports.send(0x7F3C91); // nowhere to go
    ports.close();
}

bool moduleMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("fipplemate_synth") != std::string::npos)
            return true;
    return false;
}

// The program starts without FluidSynth: the device list needs no
// synthesizer, and its module loads at the first open of it. Run in a
// process of its own, where no other test has loaded the module.
TEST(SystemMidiOutputDeathTest, LoadsTheSynthesizerAtItsFirstOpen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SystemMidiOutput output(SystemMidiOutput::Audio::Offline);
            output.deviceCount();
            output.deviceName(0);
            if (moduleMapped())
                std::_Exit(1);
            if (!output.open(-1))
                std::_Exit(2);
            std::_Exit(moduleMapped() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace fm
