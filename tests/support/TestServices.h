#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/MIDIFunctions.h"
#include "support/RecordingMidiOutput.h"
#include "practice/PracticeWindow.h"
#include "practice/Random.h"
#include "practice/Wait.h"

namespace fm::test {

// Waits recorded into the same log as the MIDI traffic, so their order shows.
class RecordingWait final : public Wait {
public:
    explicit RecordingWait(std::vector<std::string>& log) : m_log(log) {}
    void wait(int ms) override
    {
        m_log.push_back("wait " + std::to_string(ms));
        if (probe)
            probe();
    }
    // Runs inside each wait, to look at the window while it blocks.
    std::function<void()> probe;

private:
    std::vector<std::string>& m_log;
};

// Runs a test in a fresh working directory, where the settings file lives.
class ScopedWorkingDir {
public:
    ScopedWorkingDir() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~ScopedWorkingDir() { QDir::setCurrent(m_previous); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

struct TestServices {
    ScopedWorkingDir workingDir;
    SeededRandom random{2024};
    RecordingMidiOutput output;
    MIDIFunctions midi{output};
    RecordingWait wait{output.log};
    int beeps = 0;
    std::vector<QString> warnings;

    PracticeServices services()
    {
        return PracticeServices{random, wait, midi, [this] { ++beeps; },
                                [this](const QString& m) { warnings.push_back(m); }};
    }
};

} // namespace fm::test
