#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "audio/platform/SoundSources.h"

namespace fm::test {

// The sound server's input sources, as the test lists them.
class ScriptedSources final : public CaptureSources {
public:
    std::vector<CaptureSource> sources;
    int lists = 0;
    SoundCause whyEmpty = SoundCause::NoInputDevice;
    std::vector<CaptureSource> list() override
    {
        ++lists;
        return sources;
    }
    SoundCause whyNone() override { return whyEmpty; }
};

// A mixer that keeps every volume it is asked to set, also when it could
// not be opened, so that a call that should not happen shows.
class RecordingVolume final : public SourceVolume {
public:
    bool opens = true;
    int openCalls = 0;
    Range realRange{0, 65536};
    std::vector<std::pair<std::string, std::int32_t>> set;

    Status open() override
    {
        ++openCalls;
        if (!opens)
            return Error{"no sound server answers"};
        return {};
    }
    Range range() const override { return realRange; }
    void setVolume(const std::string& source, std::int32_t volume) override { set.emplace_back(source, volume); }
};

} // namespace fm::test
