#include "BuiltInSynth.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <QtGlobal>

#include <atomic>
#include <filesystem>
#include <thread>

#include "audio/SoundTrouble.h"
#include "audio/platform/PulseDefaultSource.h"
#include "common/platform/ProgramModules.h"

namespace fm {

namespace {

// The default gain of 0.2 leaves notes quiet (peaks near -24 dBFS); 1.5
// brings a single recorder note near -9 dBFS.
constexpr double kGain = 1.5;

void logFluidError(const char* message)
{
    qWarning("FluidSynth: %s", message);
}

// The module's calls, or why there are none. The module stays loaded for
// good: FluidSynth's libraries are not made to be unloaded.
Result<const FmSynthCalls*> loadModule(const std::string& chosen)
{
    auto module = loadProgramModule(chosen.empty() ? BuiltInSynth::moduleCandidates() : std::vector{chosen},
                                    kFmSynthEntry, "the synthesizer module");
    if (!module)
        return module.error();
    const auto entry = reinterpret_cast<FmSynthEntry>(module->entry);
    const FmSynthCalls* calls = entry(logFluidError);
    if (!calls || calls->version != kFmSynthVersion)
        return Error{"the synthesizer module " + module->path + " is not one of this version of the program"};
    return calls;
}

} // namespace

// The synthesizer's stream to the sound server, fed by a thread of its own.
// FluidSynth's own audio driver gives no sign when the server goes away, and
// then stays silent for good; this one notices the failed write, so that the
// next start can make a new stream.
class BuiltInSynth::Stream {
public:
    static constexpr int kPeriod = 512; // frames per write, about 12 ms

    static Result<std::unique_ptr<Stream>> open(const FmSynthCalls* calls, FmSynthEngine* engine)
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
        if (!pa) {
            const std::string why = std::string(" (") + pa_strerror(error) + ")";
            if (isNoServerError(error))
                return Error{std::string(kNoSoundServer) + why};
            return Error{"the sound server refused the stream" + why};
        }
        return std::unique_ptr<Stream>(new Stream(pa, calls, engine));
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
    Stream(pa_simple* pa, const FmSynthCalls* calls, FmSynthEngine* engine)
        : m_pa(pa), m_calls(calls), m_engine(engine), m_thread([this] { run(); })
    {
    }

    void run()
    {
        std::vector<std::int16_t> buffer(kPeriod * 2);
        while (!m_stop) {
            m_calls->write(m_engine, kPeriod, buffer.data());
            int error = 0;
            if (pa_simple_write(m_pa, buffer.data(), buffer.size() * sizeof buffer[0], &error) < 0) {
                qWarning("Built-in synthesizer: the sound server dropped the stream (%s)", pa_strerror(error));
                m_dead = true;
                return;
            }
        }
    }

    pa_simple* m_pa;
    const FmSynthCalls* m_calls;
    FmSynthEngine* m_engine;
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

std::vector<std::string> BuiltInSynth::moduleCandidates()
{
    return programModuleCandidates(kFmSynthFile);
}

BuiltInSynth::BuiltInSynth(const std::string& soundfont, const std::string& module)
{
    const std::string path = soundfont.empty() ? findSoundfont() : soundfont;
    // Nobody asks for the synthesizer until a note plays, so the failure
    // is logged now, when it happens.
    const auto fail = [this](std::string why) {
        m_loaded = Error{std::move(why)};
        qWarning("Built-in synthesizer: %s", m_loaded.error().message.c_str());
    };
    auto calls = loadModule(module);
    if (!calls) {
        fail(calls.error().message);
        return;
    }
    if (path.empty()) {
        std::string looked;
        for (const char* p : kSoundfonts)
            looked += (looked.empty() ? "" : ", ") + std::string(p);
        fail("no soundfont: looked for " + looked);
        return;
    }
    char error[1024] = {};
    m_engine = (*calls)->create(path.c_str(), kSampleRate, kGain, error, sizeof error);
    if (!m_engine) {
        fail(error);
        return;
    }
    m_calls = *calls;
}

BuiltInSynth::~BuiltInSynth()
{
    m_stream.reset(); // before the synthesizer it reads from
    if (m_engine)
        m_calls->destroy(m_engine);
}

bool BuiltInSynth::isLoaded() const
{
    return m_engine != nullptr;
}

Status BuiltInSynth::startAudio()
{
    if (!m_engine)
        return m_loaded;
    if (m_stream && m_stream->alive())
        return {};
    m_stream.reset();
    auto stream = Stream::open(m_calls, m_engine);
    if (!stream)
        return stream.error();
    m_stream = std::move(*stream);
    return {};
}

void BuiltInSynth::handle(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    if (m_engine)
        m_calls->handle(m_engine, status, data1, data2);
}

void BuiltInSynth::tune(int channel, double cents)
{
    if (m_engine)
        m_calls->tune(m_engine, channel, cents);
}

std::vector<std::int16_t> BuiltInSynth::render(int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames > 0 ? frames : 0));
    if (!m_engine || out.empty())
        return out;
    // Stereo interleaved from the synthesizer; keep the left channel.
    std::vector<std::int16_t> stereo(out.size() * 2);
    m_calls->write(m_engine, frames, stereo.data());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = stereo[2 * i];
    return out;
}

} // namespace fm
