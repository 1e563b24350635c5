/*
 * Builds the Microphone Setup dialog at fixed twip positions and ties its controls to m_setup,
 * which holds the values being edited, and to the services for sources, volume, the microphone,
 * settings and messages. The constructor lists the sources, opens the mixer, shows the switches
 * and draws the scope, in that order; the chosen source's volume is first sent when the dialog is
 * shown. Test and Calibrate open the microphone; its blocks reach ScopeBlock, which feeds the
 * listener, the scope and, while calibrating, the meter, whose result sets both thresholds. OK
 * saves and keeps the values; Cancel undoes them.
 */
#include "MicrophoneSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <cmath>

#include "audio/platform/MicrophoneInput.h"
#include "audio/ui/ElidingComboBox.h"
#include "audio/ui/ScopeView.h"
#include "common/ui/TwipsPlace.h"
#include "common/Twips.h"
#include "common/ui/DialogSupport.h"
#include "settings/SettingsStore.h"

namespace fm {

namespace {

// The design, in twips. The controls reach 8565 across and 5985 down, more
// than a frame and caption would leave of 8640 x 6150, so that is the
// client area; Calibrate and the listening switches add four rows under
// the scope, which move the row of buttons down.
constexpr int kWidth = 8640;
// Everything from the device row down is placed this much lower than the design.
constexpr int kRowsAdded = 1650;
// The bottom row moves down with it: the OK button's top lands at 1650 + 5490 = 7140 twips.
constexpr int kHeight = 6150 + kRowsAdded;

const QColor kLightGrey(224, 224, 224);

const QString kCalibrateHint =
    "Stay quiet and press Calibrate: it listens to the room for two seconds and sets both lines just above its noise.";

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter belongs to OK, whichever button has the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

MicrophoneSetupDialog::MicrophoneSetupDialog(const MicrophonePrefs& prefs, const AccidentalPreferences& accidentals,
                                             const std::string& recorderKey, Services services, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_services(std::move(services)),
      m_setup(prefs),
      m_accidentals(accidentals),
      m_recorderKey(recorderKey)
{
    setObjectName("Form4");
    setWindowTitle("Fipplemate - Microphone Setup");
    setModal(true);
    // The twip design is turned into a pixel size, which then stays fixed.
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, kLightGrey);
        setPalette(p);
        // Without auto-fill the light grey palette would not be painted behind the children.
        setAutoFillBackground(true);
    }
    useBackgroundPicture(this);
    build();
    {
        // The stored zoom is shown without reaching scaleMoved, which would pass it to
        // m_setup.moveScale and redraw.
        const QSignalBlocker quiet(m_scaleSlider);
        m_scaleSlider->setValue(m_setup.values().viewScale);
    }
    // Without a source the thresholds and the zoom can still be set; the
    // learner hears of the missing sources before the missing mixer.
    InitDevices();
    // openMixer runs after InitDevices because it reads m_sources to decide whether one NoServer
    // message covers both failures.
    openMixer();
    showSwitches();
    DrawScope();

    // Blocks and failures are taken from here on; ScopeBlock and microphoneFailed ignore them
    // unless a test or calibration runs.
    connect(&m_services.microphone, &MicrophoneInput::blockReady, this, &MicrophoneSetupDialog::ScopeBlock);
    connect(&m_services.microphone, &MicrophoneInput::failed, this, &MicrophoneSetupDialog::microphoneFailed);

    centreOver(this, owner);
}

MicrophoneSetupDialog::~MicrophoneSetupDialog()
{
    // Closes the microphone if a test or calibration is still running when the dialog goes away.
    StopTest();
}

void MicrophoneSetupDialog::build()
{
    // The two rules for a note to be heard, in a frame at the top.
    auto* rules = new QFrame(this);
    rules->setObjectName("RulesFrame");
    rules->setFrameShape(QFrame::Box);
    placeInTwips(rules, 90, 45, 8460, 870);
    QFont rulesFont = font();
    rulesFont.setPointSizeF(9.75);
    const char* rows[3][2] = {
        {"Label10", "For a note to be interpreted correctly:"},
        {"Label8", "1.  The first peak of every note played must always rise higher than the Squelch Level."},
        {"Label9", "2.  The first peak of every note played must be taller than the Peak Height setting."},
    };
    for (int r = 0; r < 3; ++r) {
        QLabel* l = label(this, rows[r][0], rows[r][1]);
        l->setFont(rulesFont);
        // Rows 255 twips apart: their tops are at 90, 345 and 600.
        placeInTwips(l, 180, 90 + 255 * r, 8280, 255);
    }

    // A sunken edge just outside the scope, which keeps its 540 x 286.
    auto* edge = new QFrame(this);
    edge->setObjectName("ScopeEdge");
    edge->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    edge->setLineWidth(1);
    // Placed in pixels, one pixel outside the scope on every side, so the frame never covers any
    // of the scope's kScopeWidth x kScopeHeight.
    edge->setGeometry(twipsToPixels(90) - 1, twipsToPixels(960) - 1, kScopeWidth + 2, kScopeHeight + 2);

    m_scope = new ScopeView(this);
    placeInTwips(m_scope, 90, 960, 8100, 4290);
    // A press on the scope gives its button and y, which m_setup.click measures against
    // kScopeHeight.
    m_scope->pressed = [this](Qt::MouseButton b, int y) { ScopeMouseDown(b, y); };

    m_scaleSlider = new QSlider(Qt::Vertical, this);
    m_scaleSlider->setObjectName("ScaleSlider");
    placeInTwips(m_scaleSlider, 8280, 1200, 255, 3885);
    m_scaleSlider->setRange(kLeastViewScale, kMostViewScale);
    m_scaleSlider->setPageStep(5);
    // 1, zoomed out, at the top under "Out".
    m_scaleSlider->setInvertedAppearance(true);
    // Inverted controls keep the keys and the wheel in step with the picture: Up moves toward Out,
    // the smaller scale.
    m_scaleSlider->setInvertedControls(true);
    m_scaleSlider->setTickPosition(QSlider::TicksRight);
    m_scaleSlider->setTickInterval(1);
    m_scaleSlider->setAccessibleName("Zoom");
    m_scaleSlider->setAccessibleDescription("Up zooms out, down zooms in");
    QLabel* out = label(this, "OutCaption", "Out");
    out->setAlignment(Qt::AlignCenter);
    placeInTwips(out, 8220, 960, 375, 225);
    QLabel* in = label(this, "InCaption", "In");
    in->setAlignment(Qt::AlignCenter);
    placeInTwips(in, 8220, 5100, 375, 225);

    // Calibrate, and what it is doing, under the scope.
    m_calibrateButton = button(this, "CalibrateButton", "Calibrate");
    placeInTwips(m_calibrateButton, 90, 5355, 1350, 435);
    m_calibrateButton->setAccessibleName("Calibrate to the room's noise");
    m_calibrateButton->setAccessibleDescription(
        "Listens to the quiet room for two seconds and sets the squelch and the peak height just above its noise");
    m_calibrateButton->setEnabled(false); // until there is a source
    m_calibrateStatus = label(this, "CalibrateStatus", kCalibrateHint);
    m_calibrateStatus->setWordWrap(true);
    m_calibrateStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placeInTwips(m_calibrateStatus, 1560, 5325, 6600, 495);

    // The detector's steps, two rows of two: what counts as a note in a
    // noisy room, then how soon it is named; then what a played answer
    // shows. The columns line up with the device list and the volume below.
    auto check = [this](const char* name, const QString& caption, const QString& description, int row, int column) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        c->setAccessibleName(caption);
        c->setAccessibleDescription(description);
        c->setToolTip(description);
        // Left column at 90 twips and right at 3900, the same lefts as the device list and the
        // volume caption.
        const int left = column == 0 ? 90 : 3900;
        // Rows 330 twips apart from 5865: the third row's top is 5865 + 2 * 330 = 6525.
        placeInTwips(c, left, 5865 + 330 * row, column == 0 ? 3810 : 4665, 330);
        return c;
    };
    m_checkNoiseFloor = check("CheckNoiseFloor", "Follow the room's noise",
                              "A note also ends when it sinks back into the noise of the room", 0, 0);
    m_checkToneCheck = check("CheckToneCheck", "Only tones start a note",
                             "Breath, clicks and other noises that are no tone do not start a note", 0, 1);
    m_checkJudgeWhilePlaying = check("CheckJudgeWhilePlaying", "Judge while the note sounds",
                                     "A held note is judged while it still sounds, not only after it stops", 1, 0);
    m_checkFastPlaying = check("CheckFastPlaying", "Follow fast playing",
                               "A change of pitch or a tongued repeat is a new note, and each note is named as soon "
                               "as it starts",
                               1, 1);
    m_checkShowIntonation = check("CheckShowIntonation", "Show intonation",
                                  "After a played answer, show how far it was from pitch", 2, 0);

    QLabel* deviceCaption = label(this, "DeviceCaption", "Input Device");
    placeInTwips(deviceCaption, 90, kRowsAdded + 5310, 3645, 225);
    // Server names are long ("Built-in Audio Analog Stereo"): the box
    // shortens them, and its tool tip gives them whole.
    m_devicesBox = new ElidingComboBox(this);
    m_devicesBox->setObjectName("DevicesBox");
    placeInTwips(m_devicesBox, 90, kRowsAdded + 5550, 3645, 420);
    m_devicesBox->setAccessibleName("Input device");
    deviceCaption->setBuddy(m_devicesBox);

    QLabel* volumeCaption = label(this, "VolumeCaption", "Volume");
    volumeCaption->setAlignment(Qt::AlignCenter);
    placeInTwips(volumeCaption, 3900, kRowsAdded + 5340, 1155, 225);
    m_volumeSlider = new QSlider(Qt::Horizontal, this);
    m_volumeSlider->setObjectName("VolumeSlider");
    placeInTwips(m_volumeSlider, 3900, kRowsAdded + 5610, 1155, 255);
    // 0 to 65535 only until openMixer sets the mixer's range; steps of 655 and 6554 are about 1 %
    // and 10 % of this range.
    m_volumeSlider->setRange(0, 65535);
    m_volumeSlider->setSingleStep(655);
    m_volumeSlider->setPageStep(6554);
    m_volumeSlider->setAccessibleName("Recording volume");
    QLabel* min = label(this, "MinCaption", "Min");
    placeInTwips(min, 3840, kRowsAdded + 5880, 450, 210);
    QLabel* max = label(this, "MaxCaption", "Max");
    max->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeInTwips(max, 4665, kRowsAdded + 5880, 450, 210);

    m_startButton = button(this, "StartButton", "Test");
    placeInTwips(m_startButton, 5430, kRowsAdded + 5490, 975, 495);
    m_startButton->setEnabled(false); // until there is a source

    // Plain buttons at the design's places: a button box would order and
    // size them by the style.
    QPushButton* ok = button(this, "OKButton", "OK");
    placeInTwips(ok, 6510, kRowsAdded + 5490, 975, 495);
    ok->setAccessibleName("OK");
    ok->setAccessibleDescription("Save the microphone settings and close");
    // OK is the one default button, so Enter accepts; button() turned auto-default off for every
    // other.
    ok->setAutoDefault(true);
    ok->setDefault(true);
    QPushButton* cancel = button(this, "CancelButton", "Cancel");
    placeInTwips(cancel, 7590, kRowsAdded + 5490, 975, 495);
    cancel->setAccessibleName("Cancel");
    cancel->setAccessibleDescription("Undo the changes to the microphone settings, and close");

    connect(m_scaleSlider, &QSlider::valueChanged, this, &MicrophoneSetupDialog::scaleMoved);
    connect(m_volumeSlider, &QSlider::valueChanged, this, &MicrophoneSetupDialog::volumeMoved);
    // activated fires only on the user's choice, not on setCurrentIndex, so selecting the stored
    // source at start sends no volume.
    connect(m_devicesBox, &QComboBox::activated, this, &MicrophoneSetupDialog::deviceChosen);
    connect(m_startButton, &QPushButton::clicked, this, &MicrophoneSetupDialog::StartButtonClick);
    connect(m_calibrateButton, &QPushButton::clicked, this, &MicrophoneSetupDialog::CalibrateButtonClick);
    // Toggled rather than clicked: an assistive tool's Toggle action sends no
    // click.
    connect(m_checkNoiseFloor, &QCheckBox::toggled, this,
            [this](bool on) { switchToggled(ListeningSwitch::AutoNoiseFloor, on); });
    connect(m_checkToneCheck, &QCheckBox::toggled, this,
            [this](bool on) { switchToggled(ListeningSwitch::ToneCheck, on); });
    connect(m_checkJudgeWhilePlaying, &QCheckBox::toggled, this,
            [this](bool on) { switchToggled(ListeningSwitch::JudgeWhilePlaying, on); });
    connect(m_checkFastPlaying, &QCheckBox::toggled, this,
            [this](bool on) { switchToggled(ListeningSwitch::FollowFastPlaying, on); });
    connect(m_checkShowIntonation, &QCheckBox::toggled, this,
            [this](bool on) { switchToggled(ListeningSwitch::ShowIntonation, on); });
    connect(ok, &QPushButton::clicked, this, &MicrophoneSetupDialog::OKButtonClick);
    // Cancel goes through reject, which also undoes the edits and closes the microphone.
    connect(cancel, &QPushButton::clicked, this, &MicrophoneSetupDialog::reject);

    // Tab runs from Calibrate through the switches and the bottom row, and ends at the zoom
    // slider.
    setTabOrder(m_calibrateButton, m_checkNoiseFloor);
    setTabOrder(m_checkNoiseFloor, m_checkToneCheck);
    setTabOrder(m_checkToneCheck, m_checkJudgeWhilePlaying);
    setTabOrder(m_checkJudgeWhilePlaying, m_checkFastPlaying);
    setTabOrder(m_checkFastPlaying, m_checkShowIntonation);
    setTabOrder(m_checkShowIntonation, m_devicesBox);
    setTabOrder(m_devicesBox, m_volumeSlider);
    setTabOrder(m_volumeSlider, m_startButton);
    setTabOrder(m_startButton, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, m_scaleSlider);
}

void MicrophoneSetupDialog::openMixer()
{
    const Status opened = m_services.volume.open();
    m_mixerOpen = opened.ok();
    if (m_mixerOpen) {
        const SourceVolume::Range r = m_services.volume.range();
        // The slider takes the mixer's own range, so its positions are sent as they are.
        m_volumeSlider->setRange(r.min, r.max);
    } else {
        qWarning("Microphone Setup: %s", opened.error().message.c_str());
        // Without a server there are no sources either: one message for both.
        if (m_sources.empty() && soundCauseOf(opened.error()) == SoundCause::NoServer)
            tell(SoundCause::NoServer);
        else
            say(QMessageBox::Warning, "Fipplemate", "Couldn't open mixer.");
    }
    {
        // The stored volume is shown without volumeMoved, which would send it before the dialog is
        // shown.
        const QSignalBlocker quiet(m_volumeSlider);
        m_volumeSlider->setValue(m_setup.values().micVolume);
    }
    // m_setup takes the value the slider actually holds, which the slider may have clamped: a
    // stored volume above the mixer's maximum comes back as the maximum.
    m_setup.moveVolume(m_volumeSlider->value());
}

// --- The listening switches ----------------------------------------------------------

void MicrophoneSetupDialog::showSwitches()
{
    const MicrophonePrefs& v = m_setup.values();
    // Showing the values is no click: it must not count as a change.
    const QSignalBlocker a(m_checkNoiseFloor), b(m_checkToneCheck), c(m_checkJudgeWhilePlaying),
        d(m_checkFastPlaying), e(m_checkShowIntonation);
    m_checkNoiseFloor->setChecked(v.autoNoiseFloor);
    m_checkToneCheck->setChecked(v.toneCheck);
    m_checkJudgeWhilePlaying->setChecked(v.judgeWhilePlaying);
    m_checkFastPlaying->setChecked(v.followFastPlaying);
    m_checkShowIntonation->setChecked(v.showIntonation);
    // The listener follows the values just shown, which reject depends on after a cancel.
    m_listener.setOptions(m_setup.options());
}

void MicrophoneSetupDialog::switchToggled(ListeningSwitch which, bool on)
{
    m_setup.setSwitch(which, on);
    // The scope and the note it names follow at once.
    m_listener.setOptions(m_setup.options());
}

void MicrophoneSetupDialog::setPitchStandard(int a4)
{
    // m_a4 is kept for naming heard notes in ScopeBlock; the listener, the meter and the scope
    // each get the new standard too.
    m_a4 = a4;
    m_listener.setPitchStandard(a4);
    m_meter.setPitchStandard(a4);
    m_scope->setPitchStandard(a4);
    DrawScope();
}

// --- Sources and volume --------------------------------------------------------------

void MicrophoneSetupDialog::InitDevices()
{
    m_sources = m_services.sources.list();
    m_devicesBox->clear();
    for (std::size_t i = 0; i < m_sources.size(); ++i)
        m_devicesBox->addItem(toQString(m_sources[i].description), i == 0 ? -1 : static_cast<int>(i));
    for (int i = 0; i < m_devicesBox->count(); ++i)
        m_devicesBox->setItemData(i, m_devicesBox->itemText(i), Qt::ToolTipRole);
    const bool any = !m_sources.empty();
    // Runs before any message, so an empty list leaves Test, Calibrate and the device list
    // disabled.
    showListeningControls();
    if (!any) {
        // The thresholds and the zoom can still be set without a microphone.
        tell(m_services.sources.whyNone());
        return;
    }
    selectChosenSource();
}

void MicrophoneSetupDialog::selectChosenSource()
{
    if (m_sources.empty())
        return;
    // The entry of the chosen source's name; the default (first) entry when
    // the default was chosen or the chosen source is gone.
    const std::string name = m_setup.source();
    int index = 0;
    // The search starts at 1 because entry 0 is the default, kept when nothing matches: with
    // sources D, A, B and stored name B, index becomes 2.
    for (std::size_t i = 1; i < m_sources.size(); ++i)
        if (!name.empty() && m_sources[i].name == name)
            index = static_cast<int>(i);
    // setCurrentIndex emits no activated, so nothing is sent from here.
    m_devicesBox->setCurrentIndex(index);
}

void MicrophoneSetupDialog::deviceChosen(int index)
{
    // Guards against -1 and against an index past a list that has changed.
    if (index < 0 || static_cast<std::size_t>(index) >= m_sources.size())
        return;
    const std::size_t i = static_cast<std::size_t>(index);
    // The default entry stands for the server's default, whichever it is.
    m_setup.choose(i == 0 ? ChosenSource{-1, {}} : ChosenSource{static_cast<std::int32_t>(i), m_sources[i].name});
    // A newly chosen source gets the dialog's volume at once.
    sendVolume();
}

void MicrophoneSetupDialog::volumeMoved(int position)
{
    m_setup.moveVolume(position);
    sendVolume();
}

void MicrophoneSetupDialog::sendVolume()
{
    if (m_mixerOpen)
        m_services.volume.setVolume(m_setup.source(), m_setup.values().micVolume);
}

void MicrophoneSetupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        // Only the first show sends the volume; later shows send nothing.
        m_shown = true;
        // Opening the dialog sets the chosen source to the stored volume.
        sendVolume();
    }
}

// --- The scope -------------------------------------------------------------------------

void MicrophoneSetupDialog::scaleMoved(int position)
{
    m_setup.moveScale(position);
    DrawScope();
}

void MicrophoneSetupDialog::ScopeMouseDown(Qt::MouseButton button, int y)
{
    const ScopeButton b = button == Qt::LeftButton    ? ScopeButton::Left
                          : button == Qt::RightButton ? ScopeButton::Right
                                                      : ScopeButton::Other;
    m_setup.click(b, y, kScopeHeight);
    DrawScope();
}

void MicrophoneSetupDialog::DrawScope()
{
    m_scope->showThresholds(m_setup.thresholds(), m_setup.divisor());
}

const QImage& MicrophoneSetupDialog::scopeImage() const
{
    return m_scope->picture();
}

void MicrophoneSetupDialog::ScopeBlock(const std::vector<std::int16_t>& block)
{
    // Outside a test or calibration every block is dropped, so a block arriving after close
    // changes nothing; one shorter than kBlockSamples is dropped too.
    if ((!m_testing && !m_calibrating) || block.size() < static_cast<std::size_t>(kBlockSamples))
        return;
    // Only calibration feeds the meter, while the scope and the note names keep working during it.
    if (m_calibrating)
        m_meter.add(block);
    const ScopeListener::Heard heard = m_listener.analyse(block, m_setup.thresholds());
    m_scope->showBlock(m_setup.thresholds(), m_setup.divisor(), m_listener.magnitude(), heard.ended);
    if (!heard.peakFound)
        m_scope->showNoteName({});
    if (heard.ended)
        m_scope->showNoteName(toQString(writtenHeardNoteName(*heard.ended, m_accidentals, m_recorderKey, m_a4)));
    // The meter decides when enough of the room was heard; endCalibration(true) then sets the
    // thresholds.
    if (m_calibrating && m_meter.done())
        endCalibration(true);
}

// --- Test, OK and Cancel -------------------------------------------------------------------

bool MicrophoneSetupDialog::openMicrophone()
{
    const Status opened = m_services.microphone.open(m_setup.source());
    if (!opened) {
        // Asked for by a click: always answered.
        say(QMessageBox::Warning, "Fipplemate",
            toQString(microphoneMessage(soundCauseOf(opened.error()), SoundPlace::MicrophoneSetup,
                                        opened.error().message)));
        return false;
    }
    // The listener starts afresh with each opening, so nothing heard in an earlier test carries
    // over.
    m_listener.reset();
    return true;
}

void MicrophoneSetupDialog::StartButtonClick()
{
    // Test is ignored while calibrating, since both share the microphone.
    if (m_calibrating)
        return;
    // The same button stops a running test.
    if (m_testing) {
        StopTest();
        return;
    }
    if (m_sources.empty() || !openMicrophone())
        return;
    m_testing = true;
    showListeningControls();
}

void MicrophoneSetupDialog::CalibrateButtonClick()
{
    if (m_calibrating || m_sources.empty())
        return;
    // Calibration opens the microphone only when no test has, and the flag tells endCalibration to
    // close it again; a running test keeps listening afterwards.
    m_calibrationOpened = !m_testing;
    if (m_calibrationOpened && !openMicrophone())
        return;
    m_meter.reset();
    m_calibrating = true;
    m_calibrateStatus->setText("Listening to the room for two seconds: please stay quiet.");
    showListeningControls();
}

void MicrophoneSetupDialog::endCalibration(bool measured)
{
    m_calibrating = false;
    if (m_calibrationOpened) {
        m_calibrationOpened = false;
        m_services.microphone.close();
        // The name shown during calibration is cleared when the microphone closes, so no stale
        // name stays on the scope.
        m_scope->showNoteName({});
    }
    showListeningControls();
    // A calibration cut short leaves the thresholds as they were and restores the hint.
    if (!measured) {
        m_calibrateStatus->setText(kCalibrateHint);
        return;
    }
    const double floor = m_meter.noiseFloor();
    // Both lines are derived from the loudest noise the meter heard.
    const Thresholds t = calibratedThresholds(floor);
    m_setup.calibrate(t);
    const QString noise = QString::number(std::lround(floor));
    // When the margin over the noise is above the highest threshold, the lines were capped, so the
    // room is reported as too loud.
    if (kCalibrationMargin * floor > kMostThreshold)
        m_calibrateStatus->setText(QString("The room is very loud (noise up to %1): both lines are as high as they go. "
                                           "Turn the volume down and calibrate again.")
                                       .arg(noise));
    else
        m_calibrateStatus->setText(QString("The room's noise reached %1. The squelch (%2) and the peak height (%3) "
                                           "now stand above it.")
                                       .arg(noise)
                                       .arg(t.squelch)
                                       .arg(t.peakHeight));
    DrawScope();
}

void MicrophoneSetupDialog::showListeningControls()
{
    const bool any = !m_sources.empty();
    // The device cannot change while listening, since the microphone is open on the chosen source.
    m_devicesBox->setEnabled(any && !m_testing && !m_calibrating);
    // Test stays enabled during a test so it can stop it, but not during calibration.
    m_startButton->setEnabled(any && !m_calibrating);
    m_startButton->setText(m_testing ? "Stop" : "Test");
    // The name starts with the caption, so that what is seen can be said.
    m_startButton->setAccessibleName(m_testing ? "Stop listening" : "Test: start listening");
    m_calibrateButton->setEnabled(any && !m_calibrating);
    m_calibrateButton->setText(m_calibrating ? QString("Listening\u2026") : QString("Calibrate"));
    m_calibrateButton->setAccessibleName(m_calibrating ? "Listening to the room: stay quiet"
                                                       : "Calibrate to the room's noise");
}

void MicrophoneSetupDialog::StopTest()
{
    if (!m_testing && !m_calibrating)
        return;
    // The state is kept before the flags are cleared, so that the hint is restored only when a
    // calibration was cut short.
    const bool calibrating = m_calibrating;
    m_testing = false;
    m_calibrating = false;
    m_calibrationOpened = false;
    // Closes the microphone whether a test or the calibration opened it.
    m_services.microphone.close();
    showListeningControls();
    if (calibrating)
        m_calibrateStatus->setText(kCalibrateHint);
}

void MicrophoneSetupDialog::microphoneFailed(const QString& reason)
{
    // A failure outside a test or calibration is not shown.
    if (!m_testing && !m_calibrating)
        return;
    StopTest();
    say(QMessageBox::Warning, "Fipplemate",
        toQString(microphoneMessage(SoundCause::InputGone, SoundPlace::MicrophoneSetup, reason.toStdString())));
}

void MicrophoneSetupDialog::tell(SoundCause cause)
{
    // A cause is said only when m_told reports it new, so InitDevices and openMixer never both say
    // NoServer.
    if (m_told.firstTime(cause))
        say(QMessageBox::Warning, "Fipplemate", toQString(microphoneMessage(cause, SoundPlace::MicrophoneSetup)));
}

void MicrophoneSetupDialog::OKButtonClick()
{
    // Listening stops before the values are saved and the dialog closes.
    StopTest();
    // A failed save is told by the store; the values still hold for this
    // session.
    PracticeSettings record;
    record.microphone() = m_setup.values();
    m_services.settings.save(SettingsWriter::Microphone, record);
    // m_result holds the accepted values for the caller; reject resets it.
    m_result = m_setup.values();
    accept();
}

void MicrophoneSetupDialog::reject()
{
    StopTest();
    // m_setup.cancel undoes the edits, and showSwitches shows the restored values and hands them
    // to the listener.
    m_setup.cancel();
    m_result.reset();
    showSwitches();
    QDialog::reject();
}

void MicrophoneSetupDialog::say(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    // A message service, when set, takes every message in place of a modal box that would wait to
    // be dismissed.
    if (m_services.message) {
        m_services.message(icon, caption, text);
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, this);
    box.exec();
}

} // namespace fm
