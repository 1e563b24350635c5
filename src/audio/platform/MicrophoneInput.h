#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/AudioFFT.h"
#include "common/Result.h"

class QAudioSource;
class QIODevice;

namespace fm {

// The microphone: an input source of the sound server, mono 16-bit at 44100
// samples a second, delivered in pieces of the size asked for when it opened
// (blocks of kBlockSamples unless asked otherwise) on the user-interface
// thread, each as soon as its last sample is in. Sound is not lost between
// pieces.
class MicrophoneInput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Opens the source of that name, or the server's default source when the
    // name is empty or no source has it any more, to deliver pieces of
    // pieceSamples (at least 1) until it closes. Fails when there is no input
    // device, it refuses the format or it does not start; the message says
    // which. Runs on the user-interface thread; may block briefly.
    Status open(const std::string& source, int pieceSamples = kBlockSamples)
    {
        m_pieceSamples = pieceSamples > 0 ? pieceSamples : 1;
        Status opened = openSource(source);
        m_lastFailure = opened ? Error{} : opened.error();
        return opened;
    }
    // Why the last open failed (soundCauseOf() tells no server from no
    // device); an empty message after one that worked.
    const Error& lastFailure() const { return m_lastFailure; }
    // The size of the pieces asked for at the last open.
    int pieceSamples() const { return m_pieceSamples; }
    // Stops and closes; nothing happens when not open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Throws away what was captured and not yet delivered, a part block
    // too: the window calls it when a sound of its own has ended, so that
    // only what is played afterwards is analysed. Nothing when not open.
    virtual void discardCaptured() = 0;

signals:
    // One piece of pieceSamples() samples.
    void blockReady(const std::vector<std::int16_t>& block);
    // The device went away while capturing; it is closed already.
    void failed(const QString& reason);

protected:
    // open() with pieceSamples() already set.
    virtual Status openSource(const std::string& source) = 0;

private:
    int m_pieceSamples = kBlockSamples;
    Error m_lastFailure;
};

// A source of the desktop's sound server.
class SoundServerMicrophone final : public MicrophoneInput {
    Q_OBJECT
public:
    explicit SoundServerMicrophone(QObject* parent = nullptr);
    ~SoundServerMicrophone() override;
    void close() override;
    bool isOpen() const override { return m_source != nullptr; }
    // Also skips the sound that is still on its way: see kSettleSamples.
    void discardCaptured() override;

    // What reaches the microphone just after a note off is still the
    // program's own: the synthesizer's release (the error note is found in
    // blocks up to about 180 ms after it), the output buffers, and what the
    // server has taken in but not yet handed over (up to the capture
    // buffer, kBufferMs). A stretch of the stream rather than of wall-clock
    // time, so a busy machine does not shorten it; a learner's note
    // outlasts it.
    static constexpr int kSettleSamples = 44100 * 400 / 1000;

    // What the server gathers before it hands sound over: one piece, but
    // no more than kBufferMs and no less than kLeastBufferMs. A piece's last
    // sample waits up to this long, so it adds to the time from a note's end
    // to its judgement; much shorter only wakes the program more often, and
    // a long piece comes in several hand-overs anyway.
    static constexpr int kBufferMs = 30;
    static constexpr int kLeastBufferMs = 5;
    static int captureBufferSamples(int pieceSamples);

protected:
    // A failure is logged as well as returned: the windows show only that
    // there is no input.
    Status openSource(const std::string& source) override;

private:
    Status start(const std::string& source);
    void readAvailable();
    void stateChanged();

    QAudioSource* m_source = nullptr;
    QIODevice* m_io = nullptr;
    // Captured and not yet delivered: m_pending from m_delivered on. The
    // delivered front leaves once per hand-over, not once per piece.
    std::vector<std::int16_t> m_pending;
    std::size_t m_delivered = 0;
    int m_settleLeft = 0; // samples still to skip after a discard
};

} // namespace fm
