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
