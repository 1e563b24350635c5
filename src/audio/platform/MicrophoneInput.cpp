/*
 * Captures mono 16-bit sound at 44100 samples a second from a Qt audio input and hands it on in
 * pieces of fixed size. The device is the named source, else the sound server's default source,
 * else the first input Qt lists. openSource() closes any open source and runs start(), which
 * checks the format, sizes the capture buffer and connects stateChanged and readyRead.
 * readAvailable() appends new samples to m_pending, skips any still owed to the settle stretch
 * after discardCaptured(), and emits whole pieces. stateChanged() closes the device and reports
 * when the source stops with an error. close() resets the buffer and counters, so a reopened
 * source starts empty.
 */
#include "MicrophoneInput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include <algorithm>

#include "audio/AudioFFT.h"
#include "audio/SoundTrouble.h"
#include "audio/platform/PulseDefaultSource.h"

namespace fm {

namespace {

// Matches on the device id, not its description; returns a null device when nothing matches.
QAudioDevice inputNamed(const QList<QAudioDevice>& inputs, const std::string& name)
{
    for (const QAudioDevice& d : inputs)
        if (d.id() == QByteArray::fromStdString(name))
            return d;
    return {};
}

// Qt marks no input as the default, so ask the server which one is.
QAudioDevice defaultInput(const QList<QAudioDevice>& inputs)
{
    if (inputs.isEmpty())
        return {};
    // This blocks while the server is asked, for up to about 1.5 s. If no answer comes, or the
    // server names a source Qt does not list, the first input is used.
    if (const auto name = pulseDefaultSourceName()) {
        const QAudioDevice d = inputNamed(inputs, *name);
        if (!d.isNull())
            return d;
    }
    return inputs.front();
}

QAudioDevice inputToOpen(const std::string& source)
{
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    if (!source.empty()) {
        const QAudioDevice d = inputNamed(inputs, source);
        if (!d.isNull())
            return d;
        // A microphone unplugged since it was chosen: the learner still
        // wants to be heard, so the default source serves.
        qWarning("Microphone: the source \"%s\" is gone; listening to the default source", source.c_str());
    }
    return defaultInput(inputs);
}

std::string startError(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError: return "it could not be opened";
    case QAudio::IOError: return "reading from it failed";
    case QAudio::FatalError: return "the audio system failed";
    default: return "no reason given";
    }
}

} // namespace

SoundServerMicrophone::SoundServerMicrophone(QObject* parent) : MicrophoneInput(parent) {}

SoundServerMicrophone::~SoundServerMicrophone()
{
    close();
}

int SoundServerMicrophone::captureBufferSamples(int pieceSamples)
{
    // Gives 220 samples at the least and 1323 at the most. A 4096-sample piece gets 1323, and a
    // 100-sample piece gets 220. The buffer size set from this is doubled, because Qt counts bytes
    // and each sample takes two.
    return std::clamp(pieceSamples, 44100 * kLeastBufferMs / 1000, 44100 * kBufferMs / 1000);
}

Status SoundServerMicrophone::openSource(const std::string& source)
{
    close();
    Status opened = start(source);
    if (!opened)
        qWarning("Microphone: %s", opened.error().message.c_str());
    return opened;
}

Status SoundServerMicrophone::start(const std::string& source)
{
    const QAudioDevice device = inputToOpen(source);
    // An empty device list is told apart from an absent server by asking the server, which blocks
    // briefly.
    if (device.isNull())
        return Error{soundServerAnswers() ? std::string("no audio input device")
                                          : std::string(kNoSoundServer) + " (nothing answers to record from)"};
    const std::string name = "the input device \"" + device.description().toStdString() + "\"";
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return Error{name + " does not record mono 16-bit sound at 44100 samples a second"};

    m_source = new QAudioSource(device, format, this);
    // Sound in small pieces: a piece goes on as soon as it is whole, not
    // when a large buffer fills (the default is near two seconds).
    m_source->setBufferSize(2 * captureBufferSamples(pieceSamples()));
    connect(m_source, &QAudioSource::stateChanged, this, &SoundServerMicrophone::stateChanged);
    m_io = m_source->start();
    if (!m_io || m_source->error() != QAudio::NoError) {
        // The error is read first, because close() clears m_source.
        const QAudio::Error error = m_source->error();
        close();
        return Error{name + " did not start (" + startError(error) + ")"};
    }
    connect(m_io, &QIODevice::readyRead, this, &SoundServerMicrophone::readAvailable);
    return {};
}

void SoundServerMicrophone::close()
{
    if (!m_source)
        return;
    QAudioSource* source = m_source;
    // The pointer is cleared and the signals are disconnected before stop(), so the state change
    // that stopping causes never reaches stateChanged(). deleteLater() is used because close() can
    // run from the source's own stateChanged signal.
    m_source = nullptr;
    m_io = nullptr;
    source->disconnect(this);
    source->stop();
    source->deleteLater();
    m_pending.clear();
    m_delivered = 0;
    m_settleLeft = 0;
}

void SoundServerMicrophone::discardCaptured()
{
    if (!m_io)
        return;
    // Drops what the device holds already. The settle count then skips the next 17640 samples as
    // they arrive.
    m_io->readAll();
    m_pending.clear();
    m_delivered = 0;
    m_settleLeft = kSettleSamples;
}

void SoundServerMicrophone::readAvailable()
{
    if (!m_io)
        return;
    const QByteArray bytes = m_io->readAll();
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.constData());
    const auto count = static_cast<std::size_t>(bytes.size() / 2);
    // With m_settleLeft at 17640 and a hand-over of 1323 samples, all 1323 are skipped and 16317
    // remain.
    const std::size_t skipped = std::min(count, static_cast<std::size_t>(m_settleLeft));
    m_settleLeft -= static_cast<int>(skipped);
    // The delivered front is erased once per hand-over, before new samples are appended.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(m_delivered));
    m_delivered = 0;
    m_pending.insert(m_pending.end(), samples + skipped, samples + count);
    // Whole pieces go to the analysis. A handler run from there may close
    // the device, open it again or discard what is pending, so each piece
    // is marked delivered before it is handed on and the loop looks again.
    while (m_source && m_pending.size() - m_delivered >= static_cast<std::size_t>(pieceSamples())) {
        // The piece size is read again on each round, since a handler may have reopened the device
        // with another size. With 5000 samples pending and pieces of 2048, two pieces go out,
        // m_delivered ends at 4096 and 904 samples wait.
        const auto piece = static_cast<std::size_t>(pieceSamples());
        const auto from = m_pending.begin() + static_cast<std::ptrdiff_t>(m_delivered);
        // The piece is copied out, because a handler that discards or closes clears m_pending
        // while the block is still in use.
        const std::vector<std::int16_t> next(from, from + static_cast<std::ptrdiff_t>(piece));
        m_delivered += piece;
        emit blockReady(next);
    }
}

void SoundServerMicrophone::stateChanged()
{
    if (!m_source)
        return;
    const QAudio::Error error = m_source->error();
    // A stop without an error is ignored; only a stop with an error closes the device and emits
    // failed.
    if (m_source->state() == QAudio::StoppedState && error != QAudio::NoError) {
        close();
        emit failed(error == QAudio::OpenError ? "The microphone could not be opened."
                                               : "The microphone stopped delivering sound.");
    }
}

} // namespace fm
