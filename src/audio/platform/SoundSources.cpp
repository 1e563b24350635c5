/*
 * Lists capture sources through Qt Multimedia and sets a source's recording volume through
 * libpulse. The list puts the server's default source first: it asks the server for that source's
 * name and rotates the matching entry to the front. PulseSourceVolume::open starts a threaded main
 * loop and a context, then polls for up to two seconds until the context is ready. After that,
 * setVolume only queues a source-info query; its callback onInfo sends the volume change on the
 * loop's thread. Each pending query lives as a Request in the Connection's list until its answer
 * ends, so the pointer handed to the callback stays valid.
 */
#include "SoundSources.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <list>
#include <thread>

#include "audio/platform/PulseDefaultSource.h"

namespace fm {

std::vector<CaptureSource> ServerCaptureSources::list()
{
    std::vector<CaptureSource> sources;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        sources.push_back({d.id().toStdString(), d.description().toStdString()});
    // With no inputs the server is not asked for its default, so an empty list costs no round
    // trip.
    if (sources.empty())
        return sources;
    // Qt marks none as the default; the server knows.
    if (const auto name = pulseDefaultSourceName()) {
        const auto it = std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.name == *name; });
        // rotate moves only the default's entry to the front and keeps the others in order: with
        // A, B, C and C the default, the list becomes C, A, B. A name that matches nothing leaves
        // the order as Qt gave it.
        if (it != sources.end())
            std::rotate(sources.begin(), it, it + 1);
    }
    return sources;
}

SoundCause ServerCaptureSources::whyNone()
{
    // A server that answers but offers no inputs gives NoInputDevice; no answer gives NoServer.
    return soundServerAnswers() ? SoundCause::NoInputDevice : SoundCause::NoServer;
}

namespace {

// The default source, as the server spells it.
constexpr const char* kDefaultSource = "@DEFAULT_SOURCE@";

} // namespace

// Everything here is touched with the loop's lock held: the callbacks run on
// the loop's thread with it held already.
struct PulseSourceVolume::Connection {
    // One volume on its way: the source's channels are asked for first,
    // since the volume must give each of them.
    struct Request {
        // The connection whose list holds this request, so that the callback can remove it.
        Connection* connection;
        // Already clamped to range(); every channel of the source gets it.
        pa_volume_t volume;
    };

    // Null until open creates it; the destructor skips all teardown while it is null.
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    // std::list keeps each Request at a fixed address while others are added or removed, which the
    // userdata pointer handed to libpulse needs.
    std::list<Request> requests;

    ~Connection()
    {
        if (!loop)
            return;
        pa_threaded_mainloop_lock(loop);
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        pa_threaded_mainloop_unlock(loop);
        // The loop is stopped only after the unlock, since its thread must be able to take the
        // lock to finish.
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    // Called once for the matching source with eol 0, then once more to end the answer; the volume
    // goes out on the first call, and the request is dropped on the last or on an error.
    static void onInfo(pa_context* c, const pa_source_info* info, int eol, void* userdata)
    {
        auto* request = static_cast<Request*>(userdata);
        if (eol == 0 && info) {
            pa_cvolume v;
            // pa_cvolume_set gives every channel the same value: a stereo source gets two
            // channels, both at request->volume.
            pa_cvolume_set(&v, info->channel_map.channels, request->volume);
            // No completion callback is wanted; the operation is released at once and the server
            // still carries it out.
            if (pa_operation* op = pa_context_set_source_volume_by_name(c, info->name, &v, nullptr, nullptr))
                pa_operation_unref(op);
            return;
        }
        // The end of the answer, or an error such as a source gone.
        request->connection->requests.remove_if([request](const Request& r) { return &r == request; });
    }
};

PulseSourceVolume::PulseSourceVolume() = default;

PulseSourceVolume::~PulseSourceVolume() = default;

Status PulseSourceVolume::open()
{
    // Any earlier connection is torn down first, so a failed open leaves the object closed and
    // setVolume does nothing.
    m_connection.reset();
    auto c = std::make_unique<Connection>();
    c->loop = pa_threaded_mainloop_new();
    // On failure c is destroyed on return: with no loop its destructor does nothing, and with a
    // loop it stops and frees it.
    if (!c->loop || pa_threaded_mainloop_start(c->loop) < 0)
        return Error{"the sound server's connection could not be started"};
    pa_threaded_mainloop_lock(c->loop);
    c->context = pa_context_new(pa_threaded_mainloop_get_api(c->loop), "Fipplemate");
    // PA_CONTEXT_NOAUTOSPAWN: a missing server is reported, not started.
    const bool connecting = c->context && pa_context_connect(c->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    pa_threaded_mainloop_unlock(c->loop);
    if (!connecting)
        return Error{"no sound server answers"};

    // Each check holds the lock only briefly, then sleeps 5 ms, so at most about 400 checks run
    // before the two-second deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        pa_threaded_mainloop_lock(c->loop);
        const pa_context_state_t state = pa_context_get_state(c->context);
        pa_threaded_mainloop_unlock(c->loop);
        if (state == PA_CONTEXT_READY)
            break;
        // A failed or terminated context ends the wait at once; one still connecting ends it only
        // at the deadline.
        if (!PA_CONTEXT_IS_GOOD(state) || std::chrono::steady_clock::now() > deadline)
            return Error{"no sound server answers"};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Only a ready connection is kept.
    m_connection = std::move(c);
    return {};
}

SourceVolume::Range PulseSourceVolume::range() const
{
    // Silent to the server's 100 %; what lies above amplifies and distorts.
    return {static_cast<std::int32_t>(PA_VOLUME_MUTED), static_cast<std::int32_t>(PA_VOLUME_NORM)};
}

void PulseSourceVolume::setVolume(const std::string& source, std::int32_t volume)
{
    if (!m_connection)
        return;
    Connection& c = *m_connection;
    pa_threaded_mainloop_lock(c.loop);
    // A context that dropped after open is left alone, and the call then does nothing.
    if (pa_context_get_state(c.context) == PA_CONTEXT_READY) {
        // Out-of-range positions are clamped: a negative one becomes the muted end.
        const auto v = static_cast<pa_volume_t>(std::clamp<std::int32_t>(volume, range().min, range().max));
        // The request is added before the query so that its address can go in as userdata; if the
        // query cannot be sent, pop_back removes it again.
        Connection::Request& request = c.requests.emplace_back(Connection::Request{&c, v});
        pa_operation* op = pa_context_get_source_info_by_name(c.context, source.empty() ? kDefaultSource : source.c_str(),
                                                              &Connection::onInfo, &request);
        if (op)
            pa_operation_unref(op);
        else
            c.requests.pop_back();
    }
    pa_threaded_mainloop_unlock(c.loop);
}

} // namespace fm
