#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "audio/MIDIFunctions.h"
#include "audio/platform/MicrophoneInput.h"
#include "support/ManualClock.h"
#include "support/RecordingMidiOutput.h"
#include "support/RecordingDelay.h"
#include "practice/Clock.h"
#include "practice/ui/PracticeWindow.h"
#include "practice/Random.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

namespace fm::test {

// Runs a test in a fresh working directory, where the settings file lives.
class ScopedWorkingDir {
public:
    ScopedWorkingDir() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~ScopedWorkingDir() { QDir::setCurrent(m_previous); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // The settings file in this folder, "<none>" while there is none.
    QByteArray readSettings() const
    {
        QFile f(file("Fipplemate.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    void writeSettings(const QByteArray& text) const
    {
        QFile f(file("Fipplemate.ini"));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("the test's settings file could not be written");
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Modal windows that return at once: the countdown "takes" its three
// seconds on the manual clock, the results are recorded.
class ScriptedDialogs final : public PracticeDialogs {
public:
    explicit ScriptedDialogs(ManualClock& clock) : m_clock(clock) {}
    void countdown(QWidget*) override
    {
        ++countdowns;
        m_clock.seconds += 3;
    }
    void results(QWidget*, const DrillResults& results) override
    {
        shownResults.push_back({results.numCorrect, results.numInCorrect, results.drillTimer, results.total});
        if (whileResultsShow)
            whileResultsShow();
    }
    // Setup: the script plays the learner, changing what they would in
    // the settings Setup gives back.
    PracticeSettings setup(QWidget*, const PracticeSettings& settings) override
    {
        ++setups;
        PracticeSettings back = settings;
        if (duringSetup)
            duringSetup(back);
        return back;
    }
    // Runs while the results window would be open.
    std::function<void()> whileResultsShow;
    std::function<void(PracticeSettings&)> duringSetup;
    int countdowns = 0;
    int setups = 0;
    std::vector<std::array<int, 4>> shownResults;

private:
    ManualClock& m_clock;
};

// A microphone the test feeds piece by piece, of any size. Like the real
// device, pieces captured (say from a delay's probe) queue up and reach the
// window only when the event loop would deliver them: deliver().
class ScriptedMicrophone final : public MicrophoneInput {
public:
    bool opens = true;
    std::string failure = "no audio input device"; // the reason a failed open gives
    int openCalls = 0;
    std::vector<std::string> openedSources; // the source each open asked for
    std::vector<int> openedPieces;          // and the piece size
    void close() override
    {
        m_open = false;
        m_captured.clear();
    }
    bool isOpen() const override { return m_open; }
    void discardCaptured() override { m_captured.clear(); }
    void capture(const std::vector<std::int16_t>& piece) { m_captured.push_back(piece); }
    // Each piece leaves the queue before the window sees it, so a discard
    // from the window's handler drops the rest.
    void deliver()
    {
        while (!m_captured.empty()) {
            const std::vector<std::int16_t> piece = std::move(m_captured.front());
            m_captured.pop_front();
            emit blockReady(piece);
        }
    }
    void feed(const std::vector<std::int16_t>& piece)
    {
        capture(piece);
        deliver();
    }
    // The sound cut into pieces of that size, the last one shorter.
    void feedInPieces(std::span<const std::int16_t> sound, std::size_t pieceSamples)
    {
        for (std::size_t at = 0; at < sound.size(); at += pieceSamples) {
            const auto piece = sound.subspan(at, std::min(pieceSamples, sound.size() - at));
            capture({piece.begin(), piece.end()});
        }
        deliver();
    }
    void fail(const QString& reason)
    {
        m_open = false;
        emit failed(reason);
    }

protected:
    Status openSource(const std::string& source) override
    {
        ++openCalls;
        openedSources.push_back(source);
        openedPieces.push_back(pieceSamples());
        m_open = opens;
        if (!m_open)
            return Error{failure};
        return {};
    }

private:
    bool m_open = false;
    std::deque<std::vector<std::int16_t>> m_captured;
};

struct TestServices {
    ScopedWorkingDir workingDir;
    ScriptedMicrophone microphone;
    ManualClock clock;
    ScriptedDialogs dialogs{clock};
    SeededRandom random{2024};
    RecordingMidiOutput output;
    MIDIFunctions midi{output};
    RecordingDelay wait{output.log};
    int beeps = 0;
    std::vector<QString> warnings;
    std::vector<QString> sorries;
    // The settings file in the test's own working folder.
    FileSettingsStore settings{settingsFilePath(), [this](const std::string& m) { warnings.push_back(QString::fromStdString(m)); }};

    PracticeServices services() { return services(microphone); }

    // The same, listening through another microphone (the real sound server's).
    PracticeServices services(MicrophoneInput& listening)
    {
        return PracticeServices{random, wait, midi, clock, dialogs, listening, settings, [this] { ++beeps; },
                                [this](const QString& m) { warnings.push_back(m); },
                                [this](const QString& m) { sorries.push_back(m); }};
    }
};

} // namespace fm::test
