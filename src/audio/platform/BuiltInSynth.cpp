#include "BuiltInSynth.h"

#include <fluidsynth.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <QtGlobal>

#include <atomic>
#include <filesystem>
#include <thread>

namespace fm {

namespace {

// The default gain of 0.2 leaves notes quiet (peaks near -24 dBFS); 1.5
// brings a single recorder note near -9 dBFS.
constexpr double kGain = 1.5;

// FluidSynth's own words for an error, gathered while a call whose failure
// is reported is running on this thread; an error at any other time (the
// audio thread's, say) is logged. Warnings and chatter are left out.
thread_local std::string* t_gathered = nullptr;

void onFluidLog(int level, const char* message, void*)
{
    if (level != FLUID_PANIC && level != FLUID_ERR)
        return;
    if (!t_gathered) {
        qWarning("FluidSynth: %s", message);
        return;
    }
    if (!t_gathered->empty())
        *t_gathered += "; ";
    *t_gathered += message;
}

class GatherFluidErrors {
public:
    GatherFluidErrors() : m_outer(t_gathered) { t_gathered = &m_text; }
    ~GatherFluidErrors() { t_gathered = m_outer; }
    GatherFluidErrors(const GatherFluidErrors&) = delete;
    GatherFluidErrors& operator=(const GatherFluidErrors&) = delete;

    // " (what FluidSynth said)", or nothing when it said nothing.
    std::string said() const { return m_text.empty() ? std::string() : " (" + m_text + ")"; }

private:
    std::string* m_outer;
    std::string m_text;
};

fluid_settings_t* asSettings(void* p) { return static_cast<fluid_settings_t*>(p); }
fluid_synth_t* asSynth(void* p) { return static_cast<fluid_synth_t*>(p); }

} // namespace

// The synthesizer's stream to the sound server, fed by a thread of its own.
// FluidSynth's own audio driver gives no sign when the server goes away, and
// then stays silent for good; this one notices the failed write, so that the
// next start can make a new stream.
class BuiltInSynth::Stream {
public:
    static constexpr int kPeriod = 512; // frames per write, about 12 ms

    static Result<std::unique_ptr<Stream>> open(fluid_synth_t* synth)
    {
        const pa_sample_spec format{PA_SAMPLE_S16LE, kSampleRate, 2};
        // Two periods ahead: short enough that a note starts at once.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = kPeriod * 4 * 2;
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        int error = 0;
        pa_simple* pa = pa_simple_new(nullptr, "Fipplemate", PA_STREAM_PLAYBACK, nullptr, "Recorder notes", &format,
                                      nullptr, &attr, &error);
        if (!pa)
            return Error{std::string("no sound server (") + pa_strerror(error) + ")"};
        return std::unique_ptr<Stream>(new Stream(pa, synth));
    }

    ~Stream()
    {
        m_stop = true;
        m_thread.join();
        pa_simple_free(m_pa);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool alive() const { return !m_dead; }

private:
    Stream(pa_simple* pa, fluid_synth_t* synth) : m_pa(pa), m_synth(synth), m_thread([this] { run(); }) {}

    void run()
    {
        std::vector<std::int16_t> buffer(kPeriod * 2);
        while (!m_stop) {
            fluid_synth_write_s16(m_synth, kPeriod, buffer.data(), 0, 2, buffer.data(), 1, 2);
            int error = 0;
            if (pa_simple_write(m_pa, buffer.data(), buffer.size() * sizeof buffer[0], &error) < 0) {
                qWarning("Built-in synthesizer: the sound server dropped the stream (%s)", pa_strerror(error));
                m_dead = true;
                return;
            }
        }
    }

    pa_simple* m_pa;
    fluid_synth_t* m_synth;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_dead{false};
    std::thread m_thread; // last: starts once the rest is set
};

namespace {

// Small first: loads in tens of milliseconds and plays a fine recorder.
constexpr const char* kSoundfonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                       "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3"};

} // namespace

std::string BuiltInSynth::findSoundfont()
{
    for (const char* path : kSoundfonts) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            return path;
    }
    return {};
}

BuiltInSynth::BuiltInSynth(const std::string& soundfont)
{
    const std::string path = soundfont.empty() ? findSoundfont() : soundfont;
    // FluidSynth prints everything to stderr by default.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, onFluidLog, nullptr);

    // Nobody asks for the synthesizer until a note plays, so the failure
    // is logged now, when it happens.
    const auto fail = [this](std::string why) {
        m_loaded = Error{std::move(why)};
        qWarning("Built-in synthesizer: %s", m_loaded.error().message.c_str());
    };
    if (path.empty()) {
        std::string looked;
        for (const char* p : kSoundfonts)
            looked += (looked.empty() ? "" : ", ") + std::string(p);
        fail("no soundfont: looked for " + looked);
        return;
    }
    GatherFluidErrors fluid;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(settings, "synth.gain", kGain);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        fail("FluidSynth did not start" + fluid.said());
        return;
    }
    if (fluid_synth_sfload(synth, path.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        fail("cannot load the soundfont " + path + fluid.said());
        return;
    }
    m_settings = settings;
    m_synth = synth;
}

BuiltInSynth::~BuiltInSynth()
{
    m_stream.reset(); // before the synthesizer it reads from
    if (m_synth)
        delete_fluid_synth(asSynth(m_synth));
    if (m_settings)
        delete_fluid_settings(asSettings(m_settings));
}

bool BuiltInSynth::isLoaded() const
{
    return m_synth != nullptr;
}

Status BuiltInSynth::startAudio()
{
    if (!m_synth)
        return m_loaded;
    if (m_stream && m_stream->alive())
        return {};
    m_stream.reset();
    auto stream = Stream::open(asSynth(m_synth));
    if (!stream)
        return stream.error();
    m_stream = std::move(*stream);
    return {};
}

void BuiltInSynth::handle(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    if (!m_synth)
        return;
    fluid_synth_t* synth = asSynth(m_synth);
    const int channel = status & 0x0F;
    // Out-of-range data (a hand-edited volume, say) is refused by the
    // synthesizer; nothing else to do about it.
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, channel, data1); break;
    case 0x90:
        if (data2 == 0)
            fluid_synth_noteoff(synth, channel, data1);
        else
            fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case 0xB0: fluid_synth_cc(synth, channel, data1, data2); break;
    case 0xC0: fluid_synth_program_change(synth, channel, data1); break;
    default: break;
    }
}

std::vector<std::int16_t> BuiltInSynth::render(int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames > 0 ? frames : 0));
    if (!m_synth || out.empty())
        return out;
    // Stereo interleaved from the synthesizer; keep the left channel.
    std::vector<std::int16_t> stereo(out.size() * 2);
    fluid_synth_write_s16(asSynth(m_synth), frames, stereo.data(), 0, 2, stereo.data(), 1, 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = stereo[2 * i];
    return out;
}

} // namespace fm
