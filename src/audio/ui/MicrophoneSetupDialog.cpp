#include "MicrophoneSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include <cmath>

#include "audio/platform/MicrophoneInput.h"
#include "common/ui/TwipsPlace.h"
#include "common/Twips.h"
#include "common/ui/DialogSupport.h"
#include "settings/PracticeSettings.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"

namespace fm {

namespace {

// The design, in twips. The controls reach 8565 across and 5985 down, more
// than a frame and caption would leave of 8640 x 6150, so that is the
// client area; Calibrate and the listening switches add three rows under
// the scope, which move the row of buttons down.
constexpr int kWidth = 8640;
constexpr int kRowsAdded = 1320;
constexpr int kHeight = 6150 + kRowsAdded;

const QColor kLightGrey(224, 224, 224);
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

const QString kNoDevices = "No audio input devices detected!";
const QString kCalibrateHint =
    "Stay quiet and press Calibrate: it listens to the room for two seconds and sets both lines just above its noise.";

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Red or blue text in a frame, on the scope's white.
QLabel* scopeLabel(QWidget* scope, const char* name, const QString& text, const QColor& colour)
{
    QLabel* l = label(scope, name, text);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setMargin(0);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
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

int pixel(double coordinate)
{
    return static_cast<int>(std::lround(coordinate));
}

// The scope shows ScopeBuff and hands on the mouse presses.
class Scope final : public QWidget {
public:
    Scope(QWidget* parent, const QImage& picture) : QWidget(parent), m_picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::function<void(Qt::MouseButton, int)> pressed;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_picture);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (pressed)
            pressed(event->button(), static_cast<int>(std::floor(event->position().y())));
    }

private:
    const QImage& m_picture;
};

} // namespace

MicrophoneSetupDialog::MicrophoneSetupDialog(Services services, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_services(std::move(services)),
      m_scopeBuff(kScopeWidth, kScopeHeight, QImage::Format_RGB32)
{
    setObjectName("Form4");
    setWindowTitle("Fipplemate - Microphone Setup");
    setModal(true);
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, kLightGrey);
        setPalette(p);
        setAutoFillBackground(true);
    }
    useBackgroundPicture(this);
    m_accidentals = {PracticeSettings{}.abAccidental, PracticeSettings{}.cdAccidental, PracticeSettings{}.deAccidental,
                     PracticeSettings{}.fgAccidental, PracticeSettings{}.gaAccidental};
    build();
    m_scopeBuff.fill(Qt::white);
    DrawScope();

    connect(&m_services.microphone, &MicrophoneInput::blockReady, this, &MicrophoneSetupDialog::ScopeBlock);
    connect(&m_services.microphone, &MicrophoneInput::failed, this, &MicrophoneSetupDialog::microphoneFailed);

    centreOver(this, owner);
}

MicrophoneSetupDialog::~MicrophoneSetupDialog()
{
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
        placeInTwips(l, 180, 90 + 255 * r, 8280, 255);
    }

    // A sunken edge just outside the scope, which keeps its 540 x 286.
    auto* edge = new QFrame(this);
    edge->setObjectName("ScopeEdge");
    edge->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    edge->setLineWidth(1);
    edge->setGeometry(twipsToPixels(90) - 1, twipsToPixels(960) - 1, kScopeWidth + 2, kScopeHeight + 2);

    auto* scope = new Scope(this, m_scopeBuff);
    m_scope = scope;
    scope->setObjectName("Scope");
    placeInTwips(scope, 90, 960, 8100, 4290);
    scope->pressed = [this](Qt::MouseButton b, int y) { ScopeMouseDown(b, y); };

    m_label1 = label(scope, "Label1", "");
    placeInTwips(m_label1, 2850, 60, 2415, 585);
    QFont big = font();
    big.setPointSize(24);
    big.setBold(true);
    m_label1->setFont(big);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    setNoteLabel({});
    QLabel* label13 = scopeLabel(scope, "Label13", "Squelch - Left Mouse Button", kRed);
    placeInTwips(label13, 30, 30, 2145, 255);
    QLabel* label14 = scopeLabel(scope, "Label14", "Peak Height- Right Mouse Button", kBlue);
    placeInTwips(label14, 5520, 30, 2475, 255);
    m_label7 = scopeLabel(scope, "Label7", "Squelch Level ", kRed);
    placeInTwips(m_label7, 60, 3690, 645, 465);
    m_label4 = scopeLabel(scope, "Label4", "Peak Height", kBlue);
    placeInTwips(m_label4, 7350, 3690, 645, 465);
    // A click on a label is a click on the scope beneath it.
    for (QLabel* l : {label13, label14, m_label7, m_label4})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // One line each, as designed for a narrower font than ours.
    for (QLabel* l : {label13, label14}) {
        l->setWordWrap(false);
        QFont f = l->font();
        while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(l->text()) > l->width() - 4)
            f.setPointSizeF(f.pointSizeF() - 0.25);
        l->setFont(f);
    }

    m_scaleSlider = new QSlider(Qt::Vertical, this);
    m_scaleSlider->setObjectName("ScaleSlider");
    placeInTwips(m_scaleSlider, 8280, 1200, 255, 3885);
    m_scaleSlider->setRange(kLeastViewScale, kMostViewScale);
    m_scaleSlider->setPageStep(5);
    // 1, zoomed out, at the top under "Out".
    m_scaleSlider->setInvertedAppearance(true);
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
    // noisy room, then how soon it is named. The columns line up with the
    // device list and the volume below.
    auto check = [this](const char* name, const QString& caption, const QString& description, int row, int column) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        c->setAccessibleName(caption);
        c->setAccessibleDescription(description);
        c->setToolTip(description);
        const int left = column == 0 ? 90 : 3900;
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

    QLabel* deviceCaption = label(this, "DeviceCaption", "Input Device");
    placeInTwips(deviceCaption, 90, kRowsAdded + 5310, 3645, 225);
    m_devicesBox = new QComboBox(this);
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
    m_startButton->setAccessibleName("Start listening");
    m_startButton->setEnabled(false); // until there is a source

    // Plain buttons at the design's places: a button box would order and
    // size them by the style.
    QPushButton* ok = button(this, "OKButton", "OK");
    placeInTwips(ok, 6510, kRowsAdded + 5490, 975, 495);
    ok->setAccessibleName("OK");
    ok->setAccessibleDescription("Save the microphone settings and close");
    ok->setAutoDefault(true);
    ok->setDefault(true);
    QPushButton* cancel = button(this, "CancelButton", "Cancel");
    placeInTwips(cancel, 7590, kRowsAdded + 5490, 975, 495);
    cancel->setAccessibleName("Cancel");
    cancel->setAccessibleDescription("Undo the changes to the microphone settings, and close");

    connect(m_scaleSlider, &QSlider::valueChanged, this, &MicrophoneSetupDialog::scaleMoved);
    connect(m_volumeSlider, &QSlider::valueChanged, this, &MicrophoneSetupDialog::volumeMoved);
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
    connect(ok, &QPushButton::clicked, this, &MicrophoneSetupDialog::OKButtonClick);
    connect(cancel, &QPushButton::clicked, this, &MicrophoneSetupDialog::reject);

    setTabOrder(m_calibrateButton, m_checkNoiseFloor);
    setTabOrder(m_checkNoiseFloor, m_checkToneCheck);
    setTabOrder(m_checkToneCheck, m_checkJudgeWhilePlaying);
    setTabOrder(m_checkJudgeWhilePlaying, m_checkFastPlaying);
    setTabOrder(m_checkFastPlaying, m_devicesBox);
    setTabOrder(m_devicesBox, m_volumeSlider);
    setTabOrder(m_volumeSlider, m_startButton);
    setTabOrder(m_startButton, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, m_scaleSlider);
    showSwitches();
}

// --- Set and Get ---------------------------------------------------------------------

void MicrophoneSetupDialog::SetViewScale(std::int16_t PassViewScale)
{
    m_setup.SetViewScale(PassViewScale);
    const QSignalBlocker quiet(m_scaleSlider);
    m_scaleSlider->setValue(m_setup.values().viewScale);
    scaleMoved(m_scaleSlider->value());
}

void MicrophoneSetupDialog::SetSquelchValue(std::int32_t PassSquelchValue)
{
    m_setup.SetSquelchValue(PassSquelchValue);
    InitDevices();
    setNoteLabel({});
    DrawScope();
}

void MicrophoneSetupDialog::SetPeakHeight(std::int32_t PassPeakHeight)
{
    m_setup.SetPeakHeight(PassPeakHeight);
    DrawScope();
}

void MicrophoneSetupDialog::SetMicVolume(std::int32_t PassMicVolume)
{
    m_setup.SetMicVolume(PassMicVolume);
    if (!m_mixerTried) {
        m_mixerTried = true;
        const Status opened = m_services.volume.open();
        m_mixerOpen = opened.ok();
        if (m_mixerOpen) {
            const SourceVolume::Range r = m_services.volume.range();
            m_volumeSlider->setRange(r.min, r.max);
        } else {
            qWarning("Microphone Setup: %s", opened.error().message.c_str());
            say(QMessageBox::Warning, "Fipplemate", "Couldn't open mixer.");
        }
    }
    {
        const QSignalBlocker quiet(m_volumeSlider);
        m_volumeSlider->setValue(PassMicVolume);
    }
    m_setup.moveVolume(m_volumeSlider->value());
    // Before the dialog shows, the source may still change.
    if (m_shown)
        sendVolume();
}

void MicrophoneSetupDialog::SetWAVEDeviceNumber(std::int32_t PassWAVEDeviceNumber)
{
    m_setup.SetWAVEDeviceNumber(PassWAVEDeviceNumber);
    selectChosenSource();
}

void MicrophoneSetupDialog::SetWAVEDeviceName(const std::string& PassWAVEDeviceName)
{
    m_setup.SetWAVEDeviceName(PassWAVEDeviceName);
    selectChosenSource();
}

void MicrophoneSetupDialog::SetABAccidental(const std::string& PassABAccidental)
{
    m_accidentals[static_cast<std::size_t>(AccidentalPair::AB)] = PassABAccidental;
}

void MicrophoneSetupDialog::SetCDAccidental(const std::string& PassCDAccidental)
{
    m_accidentals[static_cast<std::size_t>(AccidentalPair::CD)] = PassCDAccidental;
}

void MicrophoneSetupDialog::SetDEAccidental(const std::string& PassDEAccidental)
{
    m_accidentals[static_cast<std::size_t>(AccidentalPair::DE)] = PassDEAccidental;
}

void MicrophoneSetupDialog::SetFGAccidental(const std::string& PassFGAccidental)
{
    m_accidentals[static_cast<std::size_t>(AccidentalPair::FG)] = PassFGAccidental;
}

void MicrophoneSetupDialog::SetGAAccidental(const std::string& PassGAAccidental)
{
    m_accidentals[static_cast<std::size_t>(AccidentalPair::GA)] = PassGAAccidental;
}

void MicrophoneSetupDialog::SetAutoNoiseFloor(const std::string& PassAutoNoiseFloor)
{
    m_setup.SetAutoNoiseFloor(PassAutoNoiseFloor);
    showSwitches();
}

void MicrophoneSetupDialog::SetToneCheck(const std::string& PassToneCheck)
{
    m_setup.SetToneCheck(PassToneCheck);
    showSwitches();
}

void MicrophoneSetupDialog::SetJudgeWhilePlaying(const std::string& PassJudgeWhilePlaying)
{
    m_setup.SetJudgeWhilePlaying(PassJudgeWhilePlaying);
    showSwitches();
}

void MicrophoneSetupDialog::SetFollowFastPlaying(const std::string& PassFollowFastPlaying)
{
    m_setup.SetFollowFastPlaying(PassFollowFastPlaying);
    showSwitches();
}

std::int16_t MicrophoneSetupDialog::GetViewScale() const
{
    return m_setup.values().viewScale;
}

// Both thresholds are held to 0..32767 whenever they are set.
std::int16_t MicrophoneSetupDialog::GetSquelchValue() const
{
    return static_cast<std::int16_t>(m_setup.values().squelchValue);
}

std::int16_t MicrophoneSetupDialog::GetPeakHeight() const
{
    return static_cast<std::int16_t>(m_setup.values().peakHeight);
}

std::int32_t MicrophoneSetupDialog::GetMicVolume() const
{
    return m_setup.values().micVolume;
}

std::int32_t MicrophoneSetupDialog::GetWAVEDeviceNumber() const
{
    return m_setup.values().source.number;
}

std::string MicrophoneSetupDialog::GetWAVEDeviceName() const
{
    return m_setup.values().source.name;
}

std::string MicrophoneSetupDialog::GetAutoNoiseFloor() const
{
    return m_setup.values().switches.autoNoiseFloor;
}

std::string MicrophoneSetupDialog::GetToneCheck() const
{
    return m_setup.values().switches.toneCheck;
}

std::string MicrophoneSetupDialog::GetJudgeWhilePlaying() const
{
    return m_setup.values().switches.judgeWhilePlaying;
}

std::string MicrophoneSetupDialog::GetFollowFastPlaying() const
{
    return m_setup.values().switches.followFastPlaying;
}

// --- The listening switches ----------------------------------------------------------

void MicrophoneSetupDialog::showSwitches()
{
    const ListeningSwitches& s = m_setup.values().switches;
    // Showing a text other than "Yes" as a clear box must not turn it into "No".
    const QSignalBlocker a(m_checkNoiseFloor), b(m_checkToneCheck), c(m_checkJudgeWhilePlaying),
        d(m_checkFastPlaying);
    m_checkNoiseFloor->setChecked(switchedOn(s.autoNoiseFloor));
    m_checkToneCheck->setChecked(switchedOn(s.toneCheck));
    m_checkJudgeWhilePlaying->setChecked(switchedOn(s.judgeWhilePlaying));
    m_checkFastPlaying->setChecked(switchedOn(s.followFastPlaying));
    m_listener.setOptions(m_setup.options());
}

void MicrophoneSetupDialog::switchToggled(ListeningSwitch which, bool on)
{
    m_setup.setSwitch(which, on);
    // The scope and the note it names follow at once.
    m_listener.setOptions(m_setup.options());
}

// --- Sources and volume --------------------------------------------------------------

void MicrophoneSetupDialog::InitDevices()
{
    m_sources = m_services.sources.list();
    m_devicesBox->clear();
    for (std::size_t i = 0; i < m_sources.size(); ++i)
        m_devicesBox->addItem(toQString(m_sources[i].description), i == 0 ? -1 : static_cast<int>(i));
    const bool any = !m_sources.empty();
    showListeningControls();
    if (!any) {
        // The thresholds and the zoom can still be set without a microphone.
        say(QMessageBox::Critical, "Sorry...", kNoDevices);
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
    const std::string name = sourceToOpen(m_setup.values().source);
    int index = 0;
    for (std::size_t i = 1; i < m_sources.size(); ++i)
        if (!name.empty() && m_sources[i].name == name)
            index = static_cast<int>(i);
    m_devicesBox->setCurrentIndex(index);
}

void MicrophoneSetupDialog::deviceChosen(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_sources.size())
        return;
    const std::size_t i = static_cast<std::size_t>(index);
    // The default entry stands for the server's default, whichever it is.
    m_setup.choose(i == 0 ? ChosenSource{-1, {}} : ChosenSource{static_cast<std::int32_t>(i), m_sources[i].name});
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
        m_services.volume.setVolume(sourceToOpen(m_setup.values().source), m_setup.values().micVolume);
}

void MicrophoneSetupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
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

void MicrophoneSetupDialog::drawStatic()
{
    const ScopePicture picture = scopePicture(kScopeWidth, kScopeHeight, m_setup.thresholds(), m_setup.divisor(),
                                              m_label7->height(), m_label4->height());
    m_scopeBuff.fill(Qt::white);
    QPainter p(&m_scopeBuff);
    const int right = kScopeWidth - 1;
    const int bottom = kScopeHeight - 1;
    p.setPen(kLightGrey);
    for (double y : picture.gridRows)
        p.drawLine(0, pixel(y), right, pixel(y));
    for (double x : picture.gridColumns)
        p.drawLine(pixel(x), 0, pixel(x), bottom);
    p.setPen(kGrey);
    for (double x : picture.bandLimits)
        p.drawLine(pixel(x), 0, pixel(x), bottom);
    p.setPen(kRed);
    p.drawLine(0, pixel(picture.squelchY), right, pixel(picture.squelchY));
    p.setPen(kBlue);
    p.drawLine(0, pixel(picture.peakHeightY), right, pixel(picture.peakHeightY));
    p.drawLine(pixel(picture.markX), pixel(picture.squelchY), pixel(picture.markX), pixel(picture.peakHeightY));
    m_label7->move(pixel(picture.label7Left), pixel(picture.label7Top));
    m_label4->move(pixel(picture.label4Left), pixel(picture.label4Top));
}

void MicrophoneSetupDialog::DrawScope()
{
    drawStatic();
    describeScope();
    m_scope->update();
}

void MicrophoneSetupDialog::describeScope()
{
    const MicrophoneValues& v = m_setup.values();
    m_scope->setAccessibleName(
        QString("Spectrum: squelch %1, peak height %2; left click sets the squelch, right click the peak height")
            .arg(v.squelchValue)
            .arg(v.peakHeight));
}

void MicrophoneSetupDialog::ScopeBlock(const std::vector<std::int16_t>& block)
{
    if ((!m_testing && !m_calibrating) || block.size() < static_cast<std::size_t>(kBlockSamples))
        return;
    if (m_calibrating)
        m_meter.add(block);
    const ScopeListener::Heard heard = m_listener.analyse(block, m_setup.thresholds());
    drawStatic();
    {
        QPainter p(&m_scopeBuff);
        p.setPen(Qt::black);
        for (const ScopeBar& bar : m_bars.bars(m_listener.magnitude(), kScopeHeight, m_setup.divisor()))
            p.drawLine(bar.x, kScopeHeight, bar.x, pixel(bar.top));
        if (heard.ended) {
            p.setPen(kBlue);
            const int x = pixel(noteMarkerX(*heard.ended));
            p.drawLine(x, 0, x, kScopeHeight - 1);
        }
    }
    if (!heard.peakFound)
        setNoteLabel({});
    if (heard.ended)
        ShowNoteLabel(*heard.ended);
    m_scope->update();
    if (m_calibrating && m_meter.done())
        endCalibration(true);
}

void MicrophoneSetupDialog::ShowNoteLabel(double position)
{
    setNoteLabel(toQString(heardNoteName(position, m_accidentals)));
}

void MicrophoneSetupDialog::setNoteLabel(const QString& name)
{
    // Most blocks empty an empty label: no repaint, no accessibility event.
    if (name == m_label1->text() && !m_label1->accessibleName().isEmpty())
        return;
    m_label1->setText(name);
    m_label1->setAccessibleName(name.isEmpty() ? QString("No note heard") : "Note heard: " + name);
}

// --- Test, OK and Cancel -------------------------------------------------------------------

bool MicrophoneSetupDialog::openMicrophone()
{
    const Status opened = m_services.microphone.open(sourceToOpen(m_setup.values().source));
    if (!opened) {
        say(QMessageBox::Warning, "Sorry...", kNoDevices);
        return false;
    }
    m_listener.reset();
    return true;
}

void MicrophoneSetupDialog::StartButtonClick()
{
    if (m_calibrating)
        return;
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
        setNoteLabel({});
    }
    showListeningControls();
    if (!measured) {
        m_calibrateStatus->setText(kCalibrateHint);
        return;
    }
    const double floor = m_meter.noiseFloor();
    const Thresholds t = calibratedThresholds(floor);
    m_setup.calibrate(t);
    const QString noise = QString::number(std::lround(floor));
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
    m_devicesBox->setEnabled(any && !m_testing && !m_calibrating);
    m_startButton->setEnabled(any && !m_calibrating);
    m_startButton->setText(m_testing ? "Stop" : "Test");
    m_startButton->setAccessibleName(m_testing ? "Stop listening" : "Start listening");
    m_calibrateButton->setEnabled(any && !m_calibrating);
    m_calibrateButton->setText(m_calibrating ? QString("Listening\u2026") : QString("Calibrate"));
    m_calibrateButton->setAccessibleName(m_calibrating ? "Listening to the room: stay quiet"
                                                       : "Calibrate to the room's noise");
}

void MicrophoneSetupDialog::StopTest()
{
    if (!m_testing && !m_calibrating)
        return;
    const bool calibrating = m_calibrating;
    m_testing = false;
    m_calibrating = false;
    m_calibrationOpened = false;
    m_services.microphone.close();
    showListeningControls();
    if (calibrating)
        m_calibrateStatus->setText(kCalibrateHint);
}

void MicrophoneSetupDialog::microphoneFailed(const QString& reason)
{
    if (!m_testing && !m_calibrating)
        return;
    StopTest();
    say(QMessageBox::Warning, "Fipplemate", reason);
}

void MicrophoneSetupDialog::OKButtonClick()
{
    StopTest();
    const MicrophoneValues& v = m_setup.values();
    PracticeSettings s;
    s.waveDeviceNumber = v.source.number;
    s.waveDeviceName = v.source.name;
    s.squelchValue = v.squelchValue;
    s.peakHeight = v.peakHeight;
    s.viewScale = v.viewScale;
    s.micVolume = v.micVolume;
    s.autoNoiseFloor = v.switches.autoNoiseFloor;
    s.toneCheck = v.switches.toneCheck;
    s.judgeWhilePlaying = v.switches.judgeWhilePlaying;
    s.followFastPlaying = v.switches.followFastPlaying;
    const ProfileStore store(settingsFilePath());
    const Status saved = store.update([&](Profile& p) { writeMicrophoneKeys(p, s); });
    // The values still hold for this session; the learner hears why they
    // will not be there next time.
    if (!saved)
        say(QMessageBox::Warning, "Fipplemate",
            QString("The microphone settings could not be saved to \"%1\" (%2).")
                .arg(QString::fromStdString(store.path().string()), QString::fromStdString(saved.error().message)));
    accept();
}

void MicrophoneSetupDialog::reject()
{
    StopTest();
    m_setup.cancel();
    showSwitches();
    QDialog::reject();
}

void MicrophoneSetupDialog::say(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    if (m_services.message) {
        m_services.message(icon, caption, text);
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, this);
    box.exec();
}

} // namespace fm
