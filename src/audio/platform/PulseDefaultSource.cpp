/*
 * Asks the PulseAudio server, through a private main loop run on the calling thread, for its
 * default source name, or only whether it answers at all. talkToServer() owns the loop and the
 * context, connects without starting a server, and runs the loop in steps of at most 50 ms. It
 * stops when the caller's predicate returns true, the connection fails or ends, or 1.5 s pass,
 * then disconnects and frees everything. Query holds what the server-info callback reports. Both
 * callers pass predicates that capture their own locals by reference.
 */
#include "PulseDefaultSource.h"

#include <pulse/pulseaudio.h>

#include <chrono>

namespace fm {

namespace {

struct Query {
    std::optional<std::string> name;
    bool done = false;
};

void onServerInfo(pa_context*, const pa_server_info* info, void* userdata)
{
    auto* q = static_cast<Query*>(userdata);
    // A missing info or name leaves the name empty, but still sets done, so the loop stops.
    if (info && info->default_source_name)
        q->name = info->default_source_name;
    q->done = true;
}

// Connects to the server (never starting one) and runs its main loop for a
// second and a half at most, until `finished(context, state)` says so or
// the connection fails.
template <typename Finished>
void talkToServer(Finished finished)
{
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Fipplemate");
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < deadline) {
            const pa_context_state_t state = pa_context_get_state(context);
            // The predicate is checked before each wait, so it sees each state the context
            // reaches.
            if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED || finished(context, state))
                break;
            // Wait at most 50 ms for something to happen.
            if (pa_mainloop_prepare(loop, 50000) < 0 || pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
                break;
        }
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
}

} // namespace

std::optional<std::string> pulseDefaultSourceName()
{
    Query query;
    bool asked = false;
    talkToServer([&](pa_context* context, pa_context_state_t state) {
        // The predicate keeps being called while the state is READY, so `asked` makes sure the
        // server info is requested only once.
        if (state == PA_CONTEXT_READY && !asked) {
            if (pa_operation* op = pa_context_get_server_info(context, onServerInfo, &query))
                pa_operation_unref(op);
            asked = true;
        }
        return query.done;
    });
    return query.name;
}

bool isNoServerError(int paError)
{
    return paError == PA_ERR_CONNECTIONREFUSED || paError == PA_ERR_INVALIDSERVER || paError == PA_ERR_TIMEOUT;
}

bool soundServerAnswers()
{
    bool ready = false;
    talkToServer([&](pa_context*, pa_context_state_t state) {
        // This stays true only if the connection reaches READY before the deadline.
        ready = state == PA_CONTEXT_READY;
        return ready;
    });
    return ready;
}

} // namespace fm
