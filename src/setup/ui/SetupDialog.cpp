#include "SetupDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <utility>
#include <QString>

#include "audio/ui/MicrophoneSetupDialog.h"
#include "audio/ui/SoundSetupDialog.h"
#include "common/ui/TwipsPlace.h"
#include "common/Twips.h"
#include "common/ui/DialogSupport.h"
#include "notation/ui/NotationPictures.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"
#include "setup/ui/SelectNotesDialog.h"

namespace fm {

namespace {

// The window is 9315 x 4380 twips with its frame.
constexpr int kClientWidth = 9315 - kFrameWidthTwips;
constexpr int kClientHeight = 4380 - kFrameHeightTwips;
constexpr int kRowHeight = 300;

QGroupBox* group(QWidget* parent, const char* name, const QString& title, int left, int top, int width, int height)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    placeInTwips(box, left, top, width, height);
    box->setAccessibleName(title);
    return box;
}

// A choice inside a group; the group's bold font stays on its title only.
QRadioButton* choice(QGroupBox* box, QButtonGroup* buttons, int id, const char* name, const QString& text,
                     const QString& accessibleName, int left, int top, int width)
{
    auto* r = new QRadioButton(text, box);
    r->setObjectName(name);
    QFont plain = r->font();
    plain.setBold(false);
    r->setFont(plain);
    placeInTwips(r, left, top, width, kRowHeight);
    r->setAccessibleName(accessibleName);
    buttons->addButton(r, id);
    return r;
}

QLabel* caption(QGroupBox* box, const char* name, const QString& text, int left, int top, int width)
{
    auto* label = new QLabel(text, box);
    label->setObjectName(name);
    QFont plain = label->font();
    plain.setBold(false);
    label->setFont(plain);
    placeInTwips(label, left, top, width, 240);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                    const QString& tip = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    placeInTwips(b, left, top, width, 435);
    b->setAccessibleName(text.endsWith("...") ? text.chopped(3) : text);
    if (!tip.isEmpty()) {
        b->setToolTip(tip);
        b->setAccessibleDescription(tip);
    }
    return b;
}

QToolButton* arrow(QGroupBox* box, const char* name, Qt::ArrowType direction, const QString& accessibleName,
                   int left, int top)
{
    auto* b = new QToolButton(box);
    b->setObjectName(name);
    b->setArrowType(direction);
    b->setAutoRepeat(false);
    placeInTwips(b, left, top, 300, kRowHeight);
    b->setAccessibleName(accessibleName);
    return b;
}

QLabel* stepperBox(QGroupBox* box, const char* name, const QString& designText, const QString& accessibleName,
                   int left, int top, int width)
{
    auto* label = new QLabel(designText, box);
    label->setObjectName(name);
    QFont plain = label->font();
    plain.setBold(false);
    label->setFont(plain);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    placeInTwips(label, left, top, width, kRowHeight);
    label->setAccessibleName(accessibleName);
    return label;
}

struct AccidentalRow {
    AccidentalPair pair;
    const char* label;
    const char* sharpControl;
    const char* flatControl;
    const char* eitherControl;
    const char* sharpPicture;
    const char* flatPicture;
    const char* sharpSpoken;
    const char* flatSpoken;
};

constexpr std::array<AccidentalRow, 5> kAccidentalRows{{
    {AccidentalPair::AB, "A#/Bb", "ASharpTrue", "BFlatTrue", "ABEitherTrue", "ASharp", "BFlat", "A sharp", "B flat"},
    {AccidentalPair::CD, "C#/Db", "CSharpTrue", "DFlatTrue", "CDEitherTrue", "CSharp", "DFlat", "C sharp", "D flat"},
    {AccidentalPair::DE, "D#/Eb", "DSharpTrue", "EFlatTrue", "DEEitherTrue", "DSharp", "EFlat", "D sharp", "E flat"},
    {AccidentalPair::FG, "F#/Gb", "FSharpTrue", "GFlatTrue", "FGEitherTrue", "FSharp", "GFlat", "F sharp", "G flat"},
    {AccidentalPair::GA, "G#/Ab", "GSharpTrue", "AFlatTrue", "GAEitherTrue", "GSharp", "AFlat", "G sharp", "A flat"},
}};

// Ids of the choices in their button groups.
enum : int { kFirst = 0, kSecond = 1, kThird = 2 };

void check(QButtonGroup* buttons, int id)
{
    if (QAbstractButton* b = buttons->button(id))
        b->setChecked(true);
}

} // namespace

SetupDialog::SetupDialog(Services services, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_services(std::move(services))
{
    if (!m_services.warn)
        m_services.warn = warningBox(this);
    setObjectName("Form5");
    setWindowTitle("Fipplemate - Setup");
    setModal(true);
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    useBackgroundPicture(this);
    build();
    takeEntryCopies();
    showChoices();
    showSteppers();
}

SetupDialog::~SetupDialog() = default;

void SetupDialog::build()
{
    // Left column: recorder type and the accidentals.
    QGroupBox* keyBox = group(this, "RecorderTypeFrame", "Recorder Type", 120, 60, 2820, 900);
    m_key = new QButtonGroup(this);
    choice(keyBox, m_key, kFirst, "KeyofC_True", "Soprano/Descant", "Soprano or descant recorder", 150, 270, 2500);
    choice(keyBox, m_key, kSecond, "KeyofF_True", "Alto/Treble", "Alto or treble recorder", 150, 570, 2500);
    onChosen(m_key,
            [this](int id) { m_values.recorderKey = id == kFirst ? "C" : "F"; });

    QGroupBox* accBox = group(this, "AccidentalsFrame", "Accidentals", 120, 1020, 2820, 2100);
    const qreal dpr = devicePixelRatioF();
    for (std::size_t row = 0; row < kAccidentalRows.size(); ++row) {
        const AccidentalRow& r = kAccidentalRows[row];
        const int top = 270 + static_cast<int>(row) * 360;
        auto* buttons = new QButtonGroup(this);
        m_accidentals[row] = buttons;
        caption(accBox, QByteArray("AccidentalLabel").append(QByteArray::number(int(row))).constData(), r.label,
                100, top + 30, 460);
        const QString pairName = QString("%1 or %2").arg(r.sharpSpoken, r.flatSpoken);
        QRadioButton* sharp = choice(accBox, buttons, kFirst, r.sharpControl, {},
                                     QString("%1 (%2)").arg(r.sharpSpoken, pairName), 560, top, 690);
        QRadioButton* flat = choice(accBox, buttons, kSecond, r.flatControl, {},
                                    QString("%1 (%2)").arg(r.flatSpoken, pairName), 1250, top, 690);
        choice(accBox, buttons, kThird, r.eitherControl, "Either", QString("Either (%1)").arg(pairName), 1940, top,
               860);
        // The note-name pictures stand for the names and select with the button.
        for (auto [b, picture] : {std::pair{sharp, r.sharpPicture}, std::pair{flat, r.flatPicture}}) {
            b->setIcon(QIcon(NotationPictures::noteName(picture, dpr)));
            b->setIconSize(NotationPictures::noteNameSize(picture));
        }
        const AccidentalPair pair = r.pair;
        onChosen(buttons, [this, pair](int id) {
            const AccidentalChoice c =
                id == kFirst ? AccidentalChoice::Sharp : id == kSecond ? AccidentalChoice::Flat : AccidentalChoice::Either;
            m_values.preference(pair) = accidentalValue(pair, c);
        });
    }

    // Second column: Note Driller, Timed Drill, Pick-A-Note.
    QGroupBox* driller = group(this, "NoteDrillerFrame", "Note Driller", 3060, 60, 1950, 900);
    caption(driller, "SoundonErrorLabel", "Sound on Error?", 150, 240, 1700);
    m_soundOnError = new QButtonGroup(this);
    choice(driller, m_soundOnError, kFirst, "SoundonErrorYesTrue", "Yes", "Sound on error: yes", 150, 520, 800);
    choice(driller, m_soundOnError, kSecond, "SoundonErrorNoTrue", "No", "Sound on error: no", 1000, 520, 800);
    onChosen(m_soundOnError,
            [this](int id) { m_values.soundOnError = id == kFirst ? "Yes" : "No"; });

    QGroupBox* timed = group(this, "TimedDrillFrame", "Timed Drill", 3060, 1020, 1950, 900);
    caption(timed, "TimerLabel", "Timer", 150, 240, 1700);
    auto* timerDown = arrow(timed, "Command5", Qt::LeftArrow, "Shorter drill timer", 150, 520);
    m_timerBox = stepperBox(timed, "Label17", " 5 min", "Drill timer", 480, 520, 990);
    auto* timerUp = arrow(timed, "Command6", Qt::RightArrow, "Longer drill timer", 1500, 520);
    connect(timerDown, &QToolButton::clicked, this, &SetupDialog::TimerDownClick);
    connect(timerUp, &QToolButton::clicked, this, &SetupDialog::TimerUpClick);

    QGroupBox* pick = group(this, "PickANoteFrame", "Pick-A-Note", 3060, 1980, 1950, 1140);
    m_pickaNoteGroup = pick;
    caption(pick, "PlayNotesLabel", "Play Notes?", 150, 240, 1700);
    m_pickaNote = new QButtonGroup(this);
    m_playYes = choice(pick, m_pickaNote, kFirst, "PlayaSoundYes_True", "Yes", "Pick-A-Note plays notes: yes", 150,
                       520, 800);
    m_playNo = choice(pick, m_pickaNote, kSecond, "PlayaSoundNo_True", "No", "Pick-A-Note plays notes: no", 1000,
                      520, 800);
    onChosen(m_pickaNote,
            [this](int id) { m_values.pickaNoteSound = id == kFirst ? "Yes" : "No"; });

    // Third column: Follow Me.
    QGroupBox* follow = group(this, "FollowMeFrame", "Follow Me", 5130, 60, 2040, 3060);
    caption(follow, "AnswerDelayLabel", "Answer Delay", 150, 240, 1800);
    auto* delayDown = arrow(follow, "Command1", Qt::LeftArrow, "Shorter answer delay", 150, 520);
    m_delayBox = stepperBox(follow, "Label13", "1.5 sec", "Answer delay", 480, 520, 1080);
    auto* delayUp = arrow(follow, "Command2", Qt::RightArrow, "Longer answer delay", 1590, 520);
    caption(follow, "AnswerDurationLabel", "Answer Duration", 150, 900, 1800);
    auto* durationDown = arrow(follow, "Command3", Qt::LeftArrow, "Shorter answer duration", 150, 1180);
    m_durationBox = stepperBox(follow, "Label14", "1.5 sec", "Answer duration", 480, 1180, 1080);
    auto* durationUp = arrow(follow, "Command4", Qt::RightArrow, "Longer answer duration", 1590, 1180);
    connect(delayDown, &QToolButton::clicked, this, &SetupDialog::AnswerDelayDownClick);
    connect(delayUp, &QToolButton::clicked, this, &SetupDialog::AnswerDelayUpClick);
    connect(durationDown, &QToolButton::clicked, this, &SetupDialog::AnswerDurationDownClick);
    connect(durationUp, &QToolButton::clicked, this, &SetupDialog::AnswerDurationUpClick);
    caption(follow, "AnswerTypeLabel", "Answer Type", 150, 1620, 1800);
    m_answerType = new QButtonGroup(this);
    choice(follow, m_answerType, kFirst, "AnswerTypeFingeringTrue", "Fingering", "Answer by fingering", 150, 1900,
           1800);
    m_answerPlay = choice(follow, m_answerType, kSecond, "AnswerTypePlayTrue", "Play Note", "Answer by playing the note",
                          150, 2230, 1800);
    m_answerBoth = choice(follow, m_answerType, kThird, "AnswerTypeBothTrue", "Both", "Answer by fingering or playing",
                          150, 2560, 1800);
    onChosen(m_answerType, [this](int id) {
        m_values.answerType = id == kFirst ? "Fingering" : id == kSecond ? "Play" : "Both";
    });

    // Right column: layout, orientation, About and Help.
    QGroupBox* layoutBox = group(this, "LayoutFrame", "Layout", 7290, 60, 1785, 900);
    m_layout = new QButtonGroup(this);
    choice(layoutBox, m_layout, kFirst, "Vertical_True", "Vertical", "Vertical layout", 150, 270, 1550);
    choice(layoutBox, m_layout, kSecond, "Horizontal_True", "Horizontal", "Horizontal layout", 150, 570, 1550);
    onChosen(m_layout,
            [this](int id) { m_values.layout = id == kFirst ? "Vertical" : "Horizontal"; });

    QGroupBox* orientation = group(this, "OrientationFrame", "Orientation", 7290, 1020, 1785, 900);
    m_flip = new QButtonGroup(this);
    choice(orientation, m_flip, kFirst, "ThumbUp_True", "Thumb Up", "Fingering chart thumb up", 150, 270, 1550);
    choice(orientation, m_flip, kSecond, "ThumbDown_True", "Thumb Down", "Fingering chart thumb down", 150, 570,
           1550);
    onChosen(m_flip, [this](int id) { m_values.flip = id == kFirst ? 0 : 1; });

    QPushButton* about = button(this, "Command7", "About", 7290, 2040, 1785, "Show Version and Author");
    QPushButton* help = button(this, "Command8", "Help", 7290, 2580, 1785);
    connect(about, &QPushButton::clicked, this, [this] {
        if (m_services.about)
            m_services.about(this);
    });
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_services.help)
            m_services.help(this);
    });

    // Bottom row.
    QPushButton* microphone = button(this, "Command9", "Microphone Setup", 120, 3360, 1800);
    m_soundSetup = button(this, "SetupMIDI", "Sound Setup", 2040, 3360, 1800);
    QPushButton* selectNotes = button(this, "SelectNotes", "Select Notes...", 3960, 3360, 1800, "Select Notes to Include");
    QPushButton* okay = button(this, "Okay", "Ok", 5880, 3360, 1500, "Exit and Save Settings");
    QPushButton* cancel = button(this, "Cancel", "Cancel", 7500, 3360, 1575, "Cancel Settings");
    okay->setDefault(true);
    okay->setAutoDefault(true);
    connect(microphone, &QPushButton::clicked, this, &SetupDialog::MicrophoneSetupClick);
    connect(m_soundSetup, &QPushButton::clicked, this, &SetupDialog::SoundSetupClick);
    connect(selectNotes, &QPushButton::clicked, this, &SetupDialog::SelectNotesClick);
    connect(okay, &QPushButton::clicked, this, &SetupDialog::OkayClick);
    connect(cancel, &QPushButton::clicked, this, &SetupDialog::reject);
}

void SetupDialog::takeEntryCopies()
{
    m_entry = m_values.setup();
}

void SetupDialog::onChosen(QButtonGroup* group, std::function<void(int)> chosen)
{
    // Toggled, not clicked: a screen reader's toggle action chooses too.
    connect(group, &QButtonGroup::idToggled, this, [this, chosen = std::move(chosen)](int id, bool checked) {
        if (checked && !m_showing)
            chosen(id);
    });
}

void SetupDialog::showChoices()
{
    m_showing = true;
    check(m_key, m_values.recorderKey == "C" ? kFirst : kSecond);
    check(m_layout, m_values.layout == "Horizontal" ? kSecond : kFirst);
    check(m_flip, m_values.flip == 0 ? kFirst : kSecond);
    check(m_soundOnError, m_values.soundOnError == "Yes" ? kFirst : kSecond);
    if (m_values.answerType == "Fingering")
        check(m_answerType, kFirst);
    else if (m_values.answerType == "Play")
        check(m_answerType, kSecond);
    else if (m_values.answerType == "Both")
        check(m_answerType, kThird);
    for (std::size_t row = 0; row < kAccidentalRows.size(); ++row) {
        const AccidentalPair pair = kAccidentalRows[row].pair;
        const AccidentalChoice c = accidentalChoiceFor(pair, m_values.preference(pair));
        check(m_accidentals[row], c == AccidentalChoice::Sharp ? kFirst : c == AccidentalChoice::Flat ? kSecond : kThird);
    }
    showSoundAvailability();
    m_showing = false;
}

void SetupDialog::showSoundAvailability()
{
    const bool wasShowing = std::exchange(m_showing, true);
    m_soundSetup->setEnabled(m_soundAvailable);
    m_pickaNoteGroup->setEnabled(m_soundAvailable);
    m_answerPlay->setEnabled(m_soundAvailable);
    m_answerBoth->setEnabled(m_soundAvailable);
    if (m_soundAvailable) {
        check(m_pickaNote, m_values.pickaNoteSound == "Yes" ? kFirst : kSecond);
    } else {
        // Neither shown as selected; the stored value stays as handed in.
        m_pickaNote->setExclusive(false);
        m_playYes->setChecked(false);
        m_playNo->setChecked(false);
        m_pickaNote->setExclusive(true);
    }
    m_showing = wasShowing;
}

void SetupDialog::showSteppers()
{
    m_timerBox->setText(toQString(drillTimerText(m_values.drillTimer)));
    m_delayBox->setText(toQString(answerTimeText(m_values.answerDelay)));
    m_durationBox->setText(toQString(answerTimeText(m_values.answerDuration)));
}

void SetupDialog::SetRecorderKey(const std::string& PassRecorderKey)
{
    m_values.recorderKey = m_entry.recorderKey = PassRecorderKey;
    showChoices();
}

void SetupDialog::SetLayout(const std::string& PassLayout)
{
    m_values.layout = m_entry.layout = PassLayout;
    showChoices();
}

void SetupDialog::SetFlip(std::int16_t PassFlip)
{
    m_values.flip = m_entry.flip = PassFlip;
    showChoices();
}

void SetupDialog::SetDrillTimer(std::int16_t PassDrillTimer)
{
    m_values.drillTimer = m_entry.drillTimer = PassDrillTimer;
    showSteppers();
}

void SetupDialog::SetAnswerDelay(std::int16_t PassAnswerDelay)
{
    m_values.answerDelay = m_entry.answerDelay = PassAnswerDelay;
    showSteppers();
}

void SetupDialog::SetAnswerDuration(std::int16_t PassAnswerDuration)
{
    m_values.answerDuration = m_entry.answerDuration = PassAnswerDuration;
    showSteppers();
}

void SetupDialog::SetPickaNote_Sound(const std::string& PassPickaNote_Sound)
{
    m_values.pickaNoteSound = m_entry.pickaNoteSound = PassPickaNote_Sound;
    showChoices();
}

void SetupDialog::SetSoundonError(const std::string& PassSoundonError)
{
    m_values.soundOnError = m_entry.soundOnError = PassSoundonError;
    showChoices();
}

void SetupDialog::SetAnswerType(const std::string& PassAnswerType)
{
    m_values.answerType = m_entry.answerType = PassAnswerType;
    showChoices();
}

void SetupDialog::SetABAccidental(const std::string& PassABAccidental)
{
    m_values.abAccidental = m_entry.preference(AccidentalPair::AB) = PassABAccidental;
    showChoices();
}

void SetupDialog::SetCDAccidental(const std::string& PassCDAccidental)
{
    m_values.cdAccidental = m_entry.preference(AccidentalPair::CD) = PassCDAccidental;
    showChoices();
}

void SetupDialog::SetDEAccidental(const std::string& PassDEAccidental)
{
    m_values.deAccidental = m_entry.preference(AccidentalPair::DE) = PassDEAccidental;
    showChoices();
}

void SetupDialog::SetFGAccidental(const std::string& PassFGAccidental)
{
    m_values.fgAccidental = m_entry.preference(AccidentalPair::FG) = PassFGAccidental;
    showChoices();
}

void SetupDialog::SetGAAccidental(const std::string& PassGAAccidental)
{
    m_values.gaAccidental = m_entry.preference(AccidentalPair::GA) = PassGAAccidental;
    showChoices();
}

void SetupDialog::SetActiveNotes(const NoteTable<std::string>& PassC_ActiveNotes,
                                 const NoteTable<std::string>& PassF_ActiveNotes)
{
    for (int i = 1; i <= kNoteCount; ++i) {
        m_values.cActiveNotes[i] = PassC_ActiveNotes[i];
        m_values.fActiveNotes[i] = PassF_ActiveNotes[i];
    }
}

void SetupDialog::SetWeight(const NoteTable<std::int16_t>& PassWeightC, const NoteTable<std::int16_t>& PassWeightF)
{
    for (int i = 1; i <= kNoteCount; ++i) {
        m_values.weightC[i] = PassWeightC[i];
        m_values.weightF[i] = PassWeightF[i];
    }
}

void SetupDialog::SetAutoWeighting(const std::string& PassAutoWeighting)
{
    m_values.autoWeighting = PassAutoWeighting;
}

void SetupDialog::SetSquelchValue(std::int32_t PassSquelchValue)
{
    m_values.squelchValue = PassSquelchValue;
}

void SetupDialog::SetViewScale(std::int16_t PassViewScale)
{
    m_values.viewScale = PassViewScale;
}

void SetupDialog::SetPeakHeight(std::int32_t PassPeakHeight)
{
    m_values.peakHeight = PassPeakHeight;
}

void SetupDialog::SetMicVolume(std::int32_t PassMicVolume)
{
    m_values.micVolume = PassMicVolume;
}

void SetupDialog::SetWAVEDeviceNumber(std::int32_t PassWAVEDeviceNumber)
{
    m_values.waveDeviceNumber = PassWAVEDeviceNumber;
}

void SetupDialog::SetWAVEDeviceName(const std::string& PassWAVEDeviceName)
{
    m_values.waveDeviceName = PassWAVEDeviceName;
}

void SetupDialog::SetFingering(const NoteTable<std::string>& PassC_Fingering,
                               const NoteTable<std::string>& PassF_Fingering,
                               const NoteTable<std::string>& PassDefaultFingering)
{
    for (int i = 1; i <= kNoteCount; ++i) {
        m_values.cFingering[i] = PassC_Fingering[i];
        m_values.fFingering[i] = PassF_Fingering[i];
        m_values.defaultFingering[i] = PassDefaultFingering[i];
    }
}

void SetupDialog::SetVolume(std::int32_t PassVolume)
{
    m_values.volume = PassVolume;
}

void SetupDialog::SetMidiDeviceNumber(std::int32_t PassMidiDeviceNumber)
{
    m_values.midiDeviceNumber = PassMidiDeviceNumber;
    m_soundAvailable = !m_services.midiDeviceCount || m_services.midiDeviceCount() > 0;
    showChoices();
}

void SetupDialog::SetInstrumentNumber(std::int32_t PassInstrumentNumber)
{
    m_values.instrumentNumber = PassInstrumentNumber;
}

void SetupDialog::SetNoteDuration(std::int16_t PassNoteDuration)
{
    m_values.noteDuration = PassNoteDuration;
}

void SetupDialog::GetActiveNotes(NoteTable<std::string>& PassC_ActiveNotes,
                                 NoteTable<std::string>& PassF_ActiveNotes) const
{
    for (int i = 1; i <= kNoteCount; ++i) {
        PassC_ActiveNotes[i] = m_values.cActiveNotes[i];
        PassF_ActiveNotes[i] = m_values.fActiveNotes[i];
    }
}

void SetupDialog::GetWeight(NoteTable<std::int16_t>& PassWeightC, NoteTable<std::int16_t>& PassWeightF) const
{
    for (int i = 1; i <= kNoteCount; ++i) {
        PassWeightC[i] = m_values.weightC[i];
        PassWeightF[i] = m_values.weightF[i];
    }
}

void SetupDialog::GetFingering(NoteTable<std::string>& PassC_Fingering, NoteTable<std::string>& PassF_Fingering) const
{
    for (int i = 1; i <= kNoteCount; ++i) {
        PassC_Fingering[i] = m_values.cFingering[i];
        PassF_Fingering[i] = m_values.fFingering[i];
    }
}

void SetupDialog::setAll(const PracticeSettings& s)
{
    SetRecorderKey(s.recorderKey);
    SetLayout(s.layout);
    SetFlip(s.flip);
    SetDrillTimer(s.drillTimer);
    SetAnswerDelay(s.answerDelay);
    SetAnswerDuration(s.answerDuration);
    SetPickaNote_Sound(s.pickaNoteSound);
    SetSoundonError(s.soundOnError);
    SetAnswerType(s.answerType);
    SetABAccidental(s.abAccidental);
    SetCDAccidental(s.cdAccidental);
    SetDEAccidental(s.deAccidental);
    SetFGAccidental(s.fgAccidental);
    SetGAAccidental(s.gaAccidental);
    SetActiveNotes(s.cActiveNotes, s.fActiveNotes);
    SetWeight(s.weightC, s.weightF);
    SetAutoWeighting(s.autoWeighting);
    SetSquelchValue(s.squelchValue);
    SetViewScale(s.viewScale);
    SetPeakHeight(s.peakHeight);
    SetMicVolume(s.micVolume);
    SetWAVEDeviceNumber(s.waveDeviceNumber);
    SetWAVEDeviceName(s.waveDeviceName);
    SetAutoNoiseFloor(s.autoNoiseFloor);
    SetToneCheck(s.toneCheck);
    SetJudgeWhilePlaying(s.judgeWhilePlaying);
    SetFollowFastPlaying(s.followFastPlaying);
    SetFingering(s.cFingering, s.fFingering, s.defaultFingering);
    SetVolume(s.volume);
    SetMidiDeviceNumber(s.midiDeviceNumber);
    SetInstrumentNumber(s.instrumentNumber);
    SetNoteDuration(s.noteDuration);
}

void SetupDialog::getAll(PracticeSettings& s) const
{
    s.recorderKey = GetRecorderKey();
    s.layout = GetLayout();
    s.flip = GetFlip();
    s.drillTimer = GetDrillTimer();
    s.answerDelay = GetAnswerDelay();
    s.answerDuration = GetAnswerDuration();
    s.pickaNoteSound = GetPickaNote_Sound();
    s.soundOnError = GetSoundonError();
    s.answerType = GetAnswerType();
    s.abAccidental = GetABAccidental();
    s.cdAccidental = GetCDAccidental();
    s.deAccidental = GetDEAccidental();
    s.fgAccidental = GetFGAccidental();
    s.gaAccidental = GetGAAccidental();
    GetActiveNotes(s.cActiveNotes, s.fActiveNotes);
    GetWeight(s.weightC, s.weightF);
    s.autoWeighting = GetAutoWeighting();
    s.squelchValue = GetSquelchValue();
    s.viewScale = GetViewScale();
    s.peakHeight = GetPeakHeight();
    s.micVolume = GetMicVolume();
    s.waveDeviceNumber = GetWAVEDeviceNumber();
    s.waveDeviceName = GetWAVEDeviceName();
    s.autoNoiseFloor = GetAutoNoiseFloor();
    s.toneCheck = GetToneCheck();
    s.judgeWhilePlaying = GetJudgeWhilePlaying();
    s.followFastPlaying = GetFollowFastPlaying();
    GetFingering(s.cFingering, s.fFingering);
    s.volume = GetVolume();
    s.midiDeviceNumber = GetMidiDeviceNumber();
    s.instrumentNumber = GetInstrumentNumber();
    s.noteDuration = GetNoteDuration();
}

void SetupDialog::TimerDownClick()
{
    m_values.drillTimer = drillTimerDown(m_values.drillTimer);
    showSteppers();
}

void SetupDialog::TimerUpClick()
{
    m_values.drillTimer = drillTimerUp(m_values.drillTimer);
    showSteppers();
}

void SetupDialog::AnswerDelayDownClick()
{
    m_values.answerDelay = answerTimeDown(m_values.answerDelay);
    showSteppers();
}

void SetupDialog::AnswerDelayUpClick()
{
    m_values.answerDelay = answerTimeUp(m_values.answerDelay);
    showSteppers();
}

void SetupDialog::AnswerDurationDownClick()
{
    m_values.answerDuration = answerTimeDown(m_values.answerDuration);
    showSteppers();
}

void SetupDialog::AnswerDurationUpClick()
{
    m_values.answerDuration = answerTimeUp(m_values.answerDuration);
    showSteppers();
}

void SetupDialog::runModal(QDialog& dialog)
{
    if (m_services.runModal)
        m_services.runModal(dialog);
    else
        dialog.exec();
}

void SetupDialog::SelectNotesClick()
{
    if (!m_services.selectNotes)
        return;
    std::unique_ptr<SelectNotesDialog> form3 = m_services.selectNotes(this);
    // The type selected now, which may differ from the practice window's.
    form3->SetRecorderKey(m_values.recorderKey);
    form3->SetActiveNotes(m_values.cActiveNotes, m_values.fActiveNotes);
    form3->SetFingering(m_values.cFingering, m_values.fFingering, m_values.defaultFingering);
    form3->SetWeight(m_values.weightC, m_values.weightF);
    form3->SetAutoWeighting(m_values.autoWeighting);
    runModal(*form3);
    form3->GetActiveNotes(m_values.cActiveNotes, m_values.fActiveNotes);
    form3->GetWeight(m_values.weightC, m_values.weightF);
    form3->GetFingering(m_values.cFingering, m_values.fFingering);
    m_values.autoWeighting = form3->GetAutoWeighting();
}

void SetupDialog::MicrophoneSetupClick()
{
    if (!m_services.microphoneSetup)
        return;
    std::unique_ptr<MicrophoneSetupDialog> form4 =
        m_services.microphoneSetup(m_values.microphone(), accidentalPreferences(m_values.setup()), this);
    runModal(*form4);
    if (const auto chosen = form4->result())
        m_values.microphone() = *chosen;
}

void SetupDialog::SoundSetupClick()
{
    if (!m_services.soundSetup)
        return;
    // The type selected now, whose notes Test plays.
    std::unique_ptr<SoundSetupDialog> form12 = m_services.soundSetup(m_values.sound(), m_values.recorderKey, this);
    runModal(*form12);
    if (const auto chosen = form12->result())
        m_values.sound() = *chosen;
}

void SetupDialog::OkayClick()
{
    const ProfileStore store(settingsFilePath());
    const Status saved = store.update([&](Profile& p) { writeSetupKeys(p, m_values); });
    // The values still go back to the practice window; only the file missed them.
    if (!saved)
        m_services.warn(QString("The setup could not be saved to \"%1\" (%2).")
                            .arg(QString::fromStdString(store.path().string()),
                                 QString::fromStdString(saved.error().message)));
    accept();
}

void SetupDialog::reject()
{
    m_values.setup() = m_entry;
    showChoices();
    showSteppers();
    QDialog::reject();
}

} // namespace fm
