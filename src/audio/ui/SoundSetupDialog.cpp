/*
 * Form12 chooses the MIDI output device, instrument, velocity and test-note duration, and plays a
 * test note. The controls feed m_setup, which holds the values and opens the devices; the dialog
 * only shows its state and reports its failures through m_warn. Construction builds the controls,
 * then showSetUp opens the stored instrument and the listed device and fills the lists. A
 * single-shot timer ends each test note after the chosen duration. OK confirms into the settings
 * store and keeps the values for result; every way out goes through done, which releases m_setup.
 */
#include "SoundSetupDialog.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QtGlobal>

#include "audio/GeneralMidi.h"
#include "audio/ui/NegatedScrollBar.h"
#include "common/ui/TwipsPlace.h"
#include "common/Twips.h"
#include "common/ui/DialogSupport.h"
#include "settings/SettingsStore.h"

namespace fm {

namespace {

// The client area, twips.
constexpr int kClientWidth = 5265;
constexpr int kClientHeight = 2490;
// A caption sits this high just above its control.
constexpr int kCaptionHeight = 210;

// Callers pass a top that is their control's top less kCaptionHeight, so the label ends where the
// control begins. Bottom alignment puts its text against the control.
QLabel* caption(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                Qt::Alignment align = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(align | Qt::AlignBottom);
    placeInTwips(label, left, top, width, kCaptionHeight);
    return label;
}

// All three buttons share one row and one size, and differ only in their left edge.
QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, const QString& accessibleName,
                    const QString& description)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Enter belongs to OK, whichever button has the focus.
    b->setAutoDefault(false);
    placeInTwips(b, left, 1860, 975, 495);
    b->setAccessibleName(accessibleName);
    b->setAccessibleDescription(description);
    return b;
}

} // namespace

SoundSetupDialog::SoundSetupDialog(const SoundPrefs& prefs, const std::string& recorderKey, Services services,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_setup(services.midi, prefs, recorderKey),
      m_settings(services.settings),
      m_warn(services.warn ? std::move(services.warn) : warningBox(this))
{
    setObjectName("Form12");
    setWindowTitle("Fipplemate - Setup MIDI");
    setModal(true);
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    useGreyBackground(this);

    build();

    m_noteOff = new QTimer(this);
    m_noteOff->setObjectName("NoteOffTimer");
    m_noteOff->setSingleShot(true);
    // When the note's duration has passed, the test note is ended.
    connect(m_noteOff, &QTimer::timeout, this, [this] { m_setup.endTestNote(); });

    // Centred on the screen, not on the Setup dialog that opens it.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    showSetUp();
}

SoundSetupDialog::~SoundSetupDialog()
{
    // This covers a dialog destroyed without passing through done, which releases too.
    m_setup.release();
}

void SoundSetupDialog::build()
{
    // Created in the order Tab visits them.
    QLabel* deviceCaption = caption(this, "OutDeviceCaption", "Output Device", 120, 360 - kCaptionHeight, 3615);
    m_devices = new QComboBox(this);
    m_devices->setObjectName("OutDeviceList");
    placeInTwips(m_devices, 120, 360, 3615, 420);
    m_devices->setAccessibleName("Output device");
    deviceCaption->setBuddy(m_devices);

    QLabel* volumeCaption =
        caption(this, "VolumeCaption", "Volume", 3930, 390 - kCaptionHeight, 1155, Qt::AlignHCenter);
    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName("VolumeSlider");
    placeInTwips(m_volume, 3930, 390, 1155, 255);
    m_volume->setRange(0, kVolumeSliderMax);
    m_volume->setSingleStep(1);
    m_volume->setPageStep(1);
    m_volume->setTickPosition(QSlider::TicksBelow);
    m_volume->setTickInterval(1);
    // The initial volume and duration are set before the connections at the end of build, so they
    // do not call back into m_setup.
    m_volume->setValue(m_setup.volumeSlider());
    m_volume->setAccessibleName("Volume");
    volumeCaption->setBuddy(m_volume);
    caption(this, "MinCaption", "Min", 3930, 660, 450);
    caption(this, "MaxCaption", "Max", 3930 + 1155 - 450, 660, 450, Qt::AlignRight);

    QLabel* durationCaption = caption(this, "DurationCaption", "Duration", 120, 1200 - kCaptionHeight, 1155);
    m_duration = new QLabel(this);
    m_duration->setObjectName("Duration");
    placeInTwips(m_duration, 120, 1200, 1155, 375);
    m_duration->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_duration->setAutoFillBackground(true);
    QPalette white = m_duration->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_duration->setPalette(white);
    m_duration->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Negated, so that the longest note is at the top and the up arrow
    // lengthens it: a scroll bar's minimum is always at the top.
    m_durationScroll = new NegatedScrollBar(Qt::Vertical, this);
    m_durationScroll->setObjectName("DurationScroll");
    placeInTwips(m_durationScroll, 1260, 1200, 375, 375);
    // The duration is held negated, so a 500 ms note is held as -500, and every read negates it
    // back.
    m_durationScroll->setRange(-kLongestNoteMs, -kShortestNoteMs);
    m_durationScroll->setSingleStep(kNoteStepMs);
    m_durationScroll->setPageStep(kNoteStepMs);
    m_durationScroll->setValue(-m_setup.values().noteDuration);
    // Scroll bars take no focus by default; this one is a control.
    m_durationScroll->setFocusPolicy(Qt::StrongFocus);
    durationCaption->setBuddy(m_durationScroll);

    QLabel* instrumentCaption = caption(this, "InstrumentCaption", "Instrument", 1800, 1200 - kCaptionHeight, 3315);
    m_instruments = new QComboBox(this);
    m_instruments->setObjectName("InstrumentList");
    placeInTwips(m_instruments, 1800, 1200, 3315, 420);
    m_instruments->setPlaceholderText("Instrument");
    m_instruments->setMaxVisibleItems(16);
    // Each entry's data is the program number plus one, from 1 up to kGeneralMidiPrograms;
    // chooseInstrument and instrumentEntry work with that offset.
    for (int program = 0; program < kGeneralMidiPrograms; ++program)
        m_instruments->addItem(toQString(std::string(generalMidiInstruments()[static_cast<std::size_t>(program)])),
                               program + 1);
    // The list shows the placeholder until showSetUp selects the stored instrument.
    m_instruments->setCurrentIndex(-1);
    m_instruments->setAccessibleName("Instrument");
    instrumentCaption->setBuddy(m_instruments);

    QLabel* noteCaption = caption(this, "NoteCaption", "Test Note", 120, 1920 - kCaptionHeight, 1455);
    m_notes = new QComboBox(this);
    m_notes->setObjectName("NoteList");
    placeInTwips(m_notes, 120, 1920, 1455, 420);
    m_notes->setAccessibleName("Test note");
    noteCaption->setBuddy(m_notes);

    QPushButton* test = button(this, "PlayNote", "Test", 1980, "Play the test note",
                               "Play the chosen note with this device, instrument, volume and duration");
    QPushButton* ok = button(this, "Okay", "OK", 3060, "OK", "Save the sound settings and close");
    ok->setDefault(true);
    QPushButton* cancel = button(this, "Cancel", "Cancel", 4140, "Cancel", "Forget the changes and close");

    showVolume();
    showDuration();

    connect(m_devices, &QComboBox::activated, this, &SoundSetupDialog::chooseDevice);
    connect(m_instruments, &QComboBox::activated, this, &SoundSetupDialog::chooseInstrument);
    connect(m_volume, &QSlider::valueChanged, this, [this](int position) {
        m_setup.moveVolumeSlider(position);
        showVolume();
    });
    connect(m_durationScroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_setup.changeDuration(-value);
        showDuration();
    });
    connect(test, &QPushButton::clicked, this, &SoundSetupDialog::playNote);
    connect(ok, &QPushButton::clicked, this, &SoundSetupDialog::okay);
    connect(cancel, &QPushButton::clicked, this, &SoundSetupDialog::reject);
}

void SoundSetupDialog::showSetUp()
{
    // The instrument is opened before the device, and both failures are reported once only. The
    // device is reported only after the device and note lists are filled.
    const Status instrument = m_setup.openStoredInstrument();
    m_instruments->setCurrentIndex(instrumentEntry(m_setup.values().instrumentNumber));
    report(instrument, true);

    const Status opened = m_setup.openListedDevice();
    for (const OutputDevice& device : m_setup.devices())
        m_devices->addItem(toQString(device.name), device.number);
    // If the stored device number is not in the list, findData gives -1 and the box stays blank.
    m_devices->setCurrentIndex(m_devices->findData(m_setup.values().midiDeviceNumber));

    for (const std::string& note : m_setup.testNotes())
        m_notes->addItem(toQString(note));
    m_notes->setCurrentIndex(0);

    report(opened, true);
}

// The timer is stopped and m_setup cancelled before QDialog::reject reaches done, which then
// releases m_setup.
void SoundSetupDialog::reject()
{
    m_noteOff->stop();
    m_setup.cancel();
    m_result.reset();
    QDialog::reject();
}

// Accept and reject both end here, so the timer is stopped and m_setup released on every way out.
void SoundSetupDialog::done(int result)
{
    m_noteOff->stop();
    m_setup.release();
    QDialog::done(result);
}

void SoundSetupDialog::okay()
{
    m_noteOff->stop();
    // The chosen values still go back to the caller; only the file missed
    // them, which the store tells.
    if (const Status saved = m_setup.confirm(m_settings); !saved)
        qWarning("%s", SettingsStore::failureMessage(SettingsWriter::Sound, m_settings.location(),
                                                     saved.error().message)
                           .c_str());
    m_result = m_setup.values();
    accept();
}

void SoundSetupDialog::playNote()
{
    // Asked for by a click: a failure is always told.
    if (const Status opened = m_setup.startTestNote(m_notes->currentIndex()); !opened)
        m_warn(toQString(soundOutputMessage(opened.error(), SoundPlace::SoundSetup)));
    // The timer starts only if a note is sounding. Starting it again restarts the countdown, so a
    // note played during another gets its full duration.
    if (m_setup.testNoteSounding())
        m_noteOff->start(m_setup.values().noteDuration);
}

void SoundSetupDialog::chooseDevice(int entry)
{
    m_noteOff->stop();
    // The item data holds the device number, not the row, so this works whatever order the devices
    // are listed in.
    report(m_setup.chooseDevice(m_devices->itemData(entry).toInt()));
}

void SoundSetupDialog::chooseInstrument(int entry)
{
    m_noteOff->stop();
    // The one added when the list was filled is taken off again here.
    report(m_setup.chooseInstrument(m_instruments->itemData(entry).toInt() - 1));
}

void SoundSetupDialog::showVolume()
{
    // Speaks the velocity that m_setup derives from the slider position, not the position itself.
    m_volume->setAccessibleDescription(QString("Velocity %1 of 127").arg(m_setup.values().volume));
}

void SoundSetupDialog::showDuration()
{
    m_duration->setText(toQString(m_setup.durationText()));
    const QString spoken = QString("Note duration: %1 ms").arg(m_setup.values().noteDuration);
    m_duration->setAccessibleName(spoken);
    // The label and the scroll bar carry the same spoken duration, so either one can be focused
    // and read.
    m_durationScroll->setAccessibleName(spoken);
}

void SoundSetupDialog::report(const Status& opened, bool onceOnly)
{
    // The dialog goes on: Test tries again. Setting up opens the device
    // twice, and a learner who was told already needs no second box; a
    // choice of the learner's is always answered.
    if (opened)
        return;
    // firstTime is asked even for a report that is not once-only. A failure after the learner's
    // own choice therefore marks its cause as told, and a later once-only report of that cause
    // stays silent.
    const bool firstTime = m_setup.troubleTold().firstTime(soundCauseOf(opened.error()));
    if (firstTime || !onceOnly)
        m_warn(toQString(soundOutputMessage(opened.error(), SoundPlace::SoundSetup)));
}

} // namespace fm
