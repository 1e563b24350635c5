#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundTrouble.h"
#include "common/Result.h"

// The sound server's input sources as the Microphone Setup dialog needs
// them: the list to choose from, and the recording volume of one of them.
// Both are interfaces, so that the dialog's tests can script them.
namespace fm {

// An input source: its name on the server, which opens it and sets its
// volume, and the description people see.
struct CaptureSource {
    std::string name;
    std::string description;
    friend bool operator==(const CaptureSource&, const CaptureSource&) = default;
};

class CaptureSources {
public:
    virtual ~CaptureSources() = default;
    // The input sources, the server's default first; empty when there are
    // none or no server answers. User-interface thread; may block briefly.
    virtual std::vector<CaptureSource> list() = 0;
    // Why list() came back empty: no server, or one without sources.
    virtual SoundCause whyNone() { return SoundCause::NoInputDevice; }
};

// The sources Qt Multimedia can record from, which leaves out the monitors
// of outputs.
class ServerCaptureSources final : public CaptureSources {
public:
    std::vector<CaptureSource> list() override;
    // Asks the server: it blocks a second or so at most.
    SoundCause whyNone() override;
};

// The recording volume of an input source.
class SourceVolume {
public:
    struct Range {
        std::int32_t min = 0;
        std::int32_t max = 0;
    };

    virtual ~SourceVolume() = default;
    // Reaches the sound server; fails when it cannot. User-interface thread;
    // blocks until the server answers, two seconds at most.
    virtual Status open() = 0;
    // The volume's real range; only after a successful open.
    virtual Range range() const = 0;
    // Asks the server to set the volume of the source of that name (empty:
    // the default source) and returns at once; nothing when not open or the
    // server went away. User-interface thread; never blocks.
    virtual void setVolume(const std::string& source, std::int32_t volume) = 0;
};

// Through libpulse, on a connection with a thread of its own, so that a
// slider drag never waits for the server.
class PulseSourceVolume final : public SourceVolume {
public:
    PulseSourceVolume();
    ~PulseSourceVolume() override;
    PulseSourceVolume(const PulseSourceVolume&) = delete;
    PulseSourceVolume& operator=(const PulseSourceVolume&) = delete;

    Status open() override;
    Range range() const override;
    void setVolume(const std::string& source, std::int32_t volume) override;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace fm
