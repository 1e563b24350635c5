#include "MicrophoneInput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include "audio/AudioFFT.h"
#include "audio/platform/PulseDefaultSource.h"

namespace fm {

namespace {

// Qt marks no input as the default, so ask the server which one is.
QAudioDevice firstInput()
{
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    if (inputs.isEmpty())
        return {};
    if (const auto name = pulseDefaultSourceName()) {
        for (const QAudioDevice& d : inputs)
            if (d.id() == QByteArray::fromStdString(*name))
                return d;
    }
    return inputs.front();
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

Status SoundServerMicrophone::open()
{
    close();
    Status opened = start();
    if (!opened)
        qWarning("Microphone: %s", opened.error().message.c_str());
    return opened;
}

Status SoundServerMicrophone::start()
{
    const QAudioDevice device = firstInput();
    if (device.isNull())
        return Error{"no audio input device"};
    const std::string name = "the input device \"" + device.description().toStdString() + "\"";
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return Error{name + " does not record mono 16-bit sound at 44100 samples a second"};

    m_source = new QAudioSource(device, format, this);
    // About 100 ms: the first block comes in a fraction of a second instead
    // of the default's near two.
    m_source->setBufferSize(8820);
    connect(m_source, &QAudioSource::stateChanged, this, &SoundServerMicrophone::stateChanged);
    m_io = m_source->start();
    if (!m_io || m_source->error() != QAudio::NoError) {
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
    m_source = nullptr;
    m_io = nullptr;
    source->disconnect(this);
    source->stop();
    source->deleteLater();
    m_pending.clear();
}

void SoundServerMicrophone::readAvailable()
{
    if (!m_io)
        return;
    const QByteArray bytes = m_io->readAll();
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.constData());
    m_pending.insert(m_pending.end(), samples, samples + bytes.size() / 2);
    // Whole blocks go to the analysis; a handler run from there may close
    // the device, so look again before each block.
    std::size_t used = 0;
    while (m_source && m_pending.size() - used >= static_cast<std::size_t>(kBlockSamples)) {
        std::vector<std::int16_t> block(m_pending.begin() + static_cast<std::ptrdiff_t>(used),
                                        m_pending.begin() + static_cast<std::ptrdiff_t>(used + kBlockSamples));
        used += kBlockSamples;
        emit blockReady(block);
    }
    if (m_source)
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(used));
}

void SoundServerMicrophone::stateChanged()
{
    if (!m_source)
        return;
    const QAudio::Error error = m_source->error();
    if (m_source->state() == QAudio::StoppedState && error != QAudio::NoError) {
        close();
        emit failed(error == QAudio::OpenError ? "The microphone could not be opened."
                                               : "The microphone stopped delivering sound.");
    }
}

} // namespace fm
