/*
 * Builds the setup window from Qt widgets placed in twips, shows the held settings record on them,
 * and turns the learner's choices into changes of that record. Each radio group's handler from
 * onChosen writes into m_values. showChoices() writes m_values back onto the controls with
 * m_showing set, so those handlers ignore the echo. On OK, Setup's own slice is copied to
 * m_confirmed and saved through the store; reject() puts m_confirmed back and shows it again. The
 * Select Notes, Microphone Setup and Sound Setup buttons hand their slice to a dialog made by
 * Services and take back its result when there is one.
 */
#include "SetupDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QString>

#include <optional>
#include <utility>

#include "audio/ui/MicrophoneSetupDialog.h"
#include "audio/PitchStandard.h"
#include "audio/ui/SoundSetupDialog.h"
#include "common/ui/TwipsPlace.h"
#include "common/Twips.h"
#include "common/ui/DialogSupport.h"
#include "notation/ui/NotationPictures.h"
#include "settings/SettingsStore.h"
#include "setup/SetupChoices.h"
#include "setup/ui/SelectNotesDialog.h"
#include "setup/ui/SetupStepper.h"

namespace fm {

namespace {

// The window is 9315 x 4380 twips with its frame, and a row taller for the
// pitch standard between the groups and the buttons.
constexpr int kPitchRowHeight = 480;
// The fixed client area is the whole window less its frame; the height also gains the pitch row.
constexpr int kClientWidth = 9315 - kFrameWidthTwips;
constexpr int kClientHeight = 4380 + kPitchRowHeight - kFrameHeightTwips;
constexpr int kRowHeight = 300;
// The lowest groups end at 1020 + 2100 = 3120 twips. A 345-twip combo at 3300 ends at 3645, before
// the buttons.
constexpr int kPitchRowTop = 3300; // midway between the groups and the buttons
// The bottom row moves down by the pitch row: 3360 + 480 = 3840 twips.
constexpr int kButtonRowTop = 3360 + kPitchRowHeight;

// A titled group whose bold font and accessible name both come from its title; children placed in
// it use twips relative to the box.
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
    // The id given to the button group is the value that handler lambdas receive and that check()
    // selects by.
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
    // Captions have a fixed height of 240 twips, shorter than a 300-twip choice row.
    placeInTwips(label, left, top, width, 240);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                    const QString& tip = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Enter belongs to OK, whichever button has the focus.
    b->setAutoDefault(false);
    placeInTwips(b, left, top, width, 435);
    // A screen reader hears "Select Notes" rather than "Select Notes..." because the trailing
    // three dots are cut from the accessible name.
    b->setAccessibleName(text.endsWith("...") ? text.chopped(3) : text);
    // The tooltip and accessible description are set only when a tip is given; About has one, Help
    // has none.
    if (!tip.isEmpty()) {
        b->setToolTip(tip);
        b->setAccessibleDescription(tip);
    }
    return b;
}

// One row of the Accidentals group: the pair it stores, its caption, the control names of its
// three buttons, the picture keys for NotationPictures and the spoken note names used in
// accessible names.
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

// Table order gives each row's index into m_accidentals and its vertical place in the group.
constexpr std::array<AccidentalRow, 5> kAccidentalRows{{
    {AccidentalPair::AB, "A#/Bb", "ASharpTrue", "BFlatTrue", "ABEitherTrue", "ASharp", "BFlat", "A sharp", "B flat"},
    {AccidentalPair::CD, "C#/Db", "CSharpTrue", "DFlatTrue", "CDEitherTrue", "CSharp", "DFlat", "C sharp", "D flat"},
    {AccidentalPair::DE, "D#/Eb", "DSharpTrue", "EFlatTrue", "DEEitherTrue", "DSharp", "EFlat", "D sharp", "E flat"},
    {AccidentalPair::FG, "F#/Gb", "FSharpTrue", "GFlatTrue", "FGEitherTrue", "FSharp", "GFlat", "F sharp", "G flat"},
    {AccidentalPair::GA, "G#/Ab", "GSharpTrue", "AFlatTrue", "GAEitherTrue", "GSharp", "AFlat", "G sharp", "A flat"},
}};

// Ids of the choices in their button groups.
enum : int { kFirst = 0, kSecond = 1, kThird = 2 };

// An id with no button in the group selects nothing and leaves the group as it was.
void check(QButtonGroup* buttons, int id)
{
    if (QAbstractButton* b = buttons->button(id))
        b->setChecked(true);
}

} // namespace

// Sound counts as available when no device counter is supplied, or when the counter reports at
// least one device. build() must run before showChoices(), which needs the controls it creates.
SetupDialog::SetupDialog(const PracticeSettings& settings, Services services, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_services(std::move(services)),
      m_values(settings),
      m_confirmed(settings.setup()),
      m_soundAvailable(!m_services.midiDeviceCount || m_services.midiDeviceCount() > 0)
{
    setObjectName("Form5");
    setWindowTitle("Fipplemate - Setup");
    setModal(true);
    // The size is fixed, so the twip layout below never reflows.
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    useBackgroundPicture(this);
    build();
    showChoices();
}

SetupDialog::~SetupDialog() = default;

void SetupDialog::build()
{
    // Left column: recorder type and the accidentals.
    QGroupBox* keyBox = group(this, "RecorderTypeFrame", "Recorder Type", 120, 60, 2820, 900);
    m_key = new QButtonGroup(this);
    choice(keyBox, m_key, kFirst, "KeyofC_True", "Soprano/Descant", "Soprano or descant recorder", 150, 270, 2500);
    choice(keyBox, m_key, kSecond, "KeyofF_True", "Alto/Treble", "Alto or treble recorder", 150, 570, 2500);
    // Any id other than kFirst stores "F".
    onChosen(m_key,
            [this](int id) { m_values.recorderKey = id == kFirst ? "C" : "F"; });

    QGroupBox* accBox = group(this, "AccidentalsFrame", "Accidentals", 120, 1020, 2820, 2100);
    const qreal dpr = devicePixelRatioF();
    for (std::size_t row = 0; row < kAccidentalRows.size(); ++row) {
        const AccidentalRow& r = kAccidentalRows[row];
        // Rows are 360 twips apart; for example, row 2 sits at 270 + 720 = 990 twips.
        const int top = 270 + static_cast<int>(row) * 360;
        auto* buttons = new QButtonGroup(this);
        // Kept by row so showChoices() can select each pair's stored choice.
        m_accidentals[row] = buttons;
        // The row's name ends well before its first button's circle.
        caption(accBox, QByteArray("AccidentalLabel").append(QByteArray::number(int(row))).constData(), r.label,
                30, top + 30, 600);
        // For example "A sharp or B flat", which makes each button's accessible name "A sharp (A
        // sharp or B flat)".
        const QString pairName = QString("%1 or %2").arg(r.sharpSpoken, r.flatSpoken);
        // The sharp and flat buttons have no text; their note-name pictures are set as icons
        // below.
        QRadioButton* sharp = choice(accBox, buttons, kFirst, r.sharpControl, {},
                                     QString("%1 (%2)").arg(r.sharpSpoken, pairName), 675, top, 675);
        QRadioButton* flat = choice(accBox, buttons, kSecond, r.flatControl, {},
                                    QString("%1 (%2)").arg(r.flatSpoken, pairName), 1350, top, 660);
        choice(accBox, buttons, kThird, r.eitherControl, "Either", QString("Either (%1)").arg(pairName), 2010, top,
               795);
        // The note-name pictures stand for the names and select with the button.
        for (auto [b, picture] : {std::pair{sharp, r.sharpPicture}, std::pair{flat, r.flatPicture}}) {
            b->setIcon(QIcon(NotationPictures::noteName(picture, dpr)));
            b->setIconSize(NotationPictures::noteNameSize(picture));
        }
        // The pair is captured by value so each row's lambda writes its own preference.
        const AccidentalPair pair = r.pair;
        onChosen(buttons, [this, pair](int id) {
            // Any id other than the first two maps to Either.
            const AccidentalChoice c =
                id == kFirst ? AccidentalChoice::Sharp : id == kSecond ? AccidentalChoice::Flat : AccidentalChoice::Either;
            // accidentalValue turns the choice into the form the record stores for this pair.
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
            [this](int id) { m_values.soundOnError = id == kFirst; });

    QGroupBox* timed = group(this, "TimedDrillFrame", "Timed Drill", 3060, 1020, 1950, 900);
    caption(timed, "TimerLabel", "Timer", 150, 240, 1700);
    // The stepper holds a reference to m_values.drillTimer and writes to it directly, without
    // passing through onChosen or m_showing.
    m_steppers[0] = new SetupStepper(timed, {"Command5", "Label17", "Command6", "drill timer", 150, 520, 990},
                                     {drillTimerDown, drillTimerUp, drillTimerText, drillTimerSpoken}, m_values.drillTimer);

    QGroupBox* pick = group(this, "PickANoteFrame", "Pick-A-Note", 3060, 1980, 1950, 1140);
    // Kept so showSoundAvailability() can disable the whole Pick-A-Note group at once.
    m_pickaNoteGroup = pick;
    caption(pick, "PlayNotesLabel", "Play Notes?", 150, 240, 1700);
    m_pickaNote = new QButtonGroup(this);
    m_playYes = choice(pick, m_pickaNote, kFirst, "PlayaSoundYes_True", "Yes", "Pick-A-Note plays notes: yes", 150,
                       520, 800);
    m_playNo = choice(pick, m_pickaNote, kSecond, "PlayaSoundNo_True", "No", "Pick-A-Note plays notes: no", 1000,
                      520, 800);
    onChosen(m_pickaNote,
            [this](int id) { m_values.pickaNoteSound = id == kFirst; });

    // Third column: Follow Me.
    QGroupBox* follow = group(this, "FollowMeFrame", "Follow Me", 5130, 60, 2040, 3060);
    caption(follow, "AnswerDelayLabel", "Answer Delay", 150, 240, 1800);
    // Answer delay and answer duration step by the same rules.
    const SetupStepper::Rules answerTime{answerTimeDown, answerTimeUp, answerTimeText, answerTimeSpoken};
    m_steppers[1] = new SetupStepper(follow, {"Command1", "Label13", "Command2", "answer delay", 150, 520, 1080},
                                     answerTime, m_values.answerDelay);
    caption(follow, "AnswerDurationLabel", "Answer Duration", 150, 900, 1800);
    m_steppers[2] = new SetupStepper(follow, {"Command3", "Label14", "Command4", "answer duration", 150, 1180, 1080},
                                     answerTime, m_values.answerDuration);
    caption(follow, "AnswerTypeLabel", "Answer Type", 150, 1620, 1800);
    m_answerType = new QButtonGroup(this);
    choice(follow, m_answerType, kFirst, "AnswerTypeFingeringTrue", "Fingering", "Answer by fingering", 150, 1900,
           1800);
    // Play Note and Both are kept so they can be disabled when there is no sound.
    m_answerPlay = choice(follow, m_answerType, kSecond, "AnswerTypePlayTrue", "Play Note", "Answer by playing the note",
                          150, 2230, 1800);
    m_answerBoth = choice(follow, m_answerType, kThird, "AnswerTypeBothTrue", "Both", "Answer by fingering or playing",
                          150, 2560, 1800);
    onChosen(m_answerType, [this](int id) {
        m_values.answerType = id == kFirst ? AnswerType::Fingering : id == kSecond ? AnswerType::Play : AnswerType::Both;
    });

    // Right column: layout, orientation, About and Help.
    QGroupBox* layoutBox = group(this, "LayoutFrame", "Layout", 7290, 60, 1785, 900);
    m_layout = new QButtonGroup(this);
    choice(layoutBox, m_layout, kFirst, "Vertical_True", "Vertical", "Vertical layout", 150, 270, 1550);
    choice(layoutBox, m_layout, kSecond, "Horizontal_True", "Horizontal", "Horizontal layout", 150, 570, 1550);
    onChosen(m_layout,
            [this](int id) { m_values.layout = id == kFirst ? WindowLayout::Vertical : WindowLayout::Horizontal; });

    QGroupBox* orientation = group(this, "OrientationFrame", "Orientation", 7290, 1020, 1785, 900);
    m_flip = new QButtonGroup(this);
    choice(orientation, m_flip, kFirst, "ThumbUp_True", "Thumb Up", "Fingering chart thumb up", 150, 270, 1550);
    choice(orientation, m_flip, kSecond, "ThumbDown_True", "Thumb Down", "Fingering chart thumb down", 150, 570,
           1550);
    // Thumb up is stored as 0 and thumb down as 1.
    onChosen(m_flip, [this](int id) { m_values.flip = id == kFirst ? 0 : 1; });

    QPushButton* about = button(this, "Command7", "About", 7290, 2040, 1785, "Show Version and Author");
    QPushButton* help = button(this, "Command8", "Help", 7290, 2580, 1785);
    // Without an about or help service the button does nothing.
    connect(about, &QPushButton::clicked, this, [this] {
        if (m_services.about)
            m_services.about(this);
    });
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_services.help)
            m_services.help(this);
    });

    // Qt's default Tab order follows creation order, so building the pitch row here puts it
    // between the groups and the bottom buttons.
    buildPitchStandard();

    // Bottom row.
    QPushButton* microphone = button(this, "Command9", "Microphone Setup", 120, kButtonRowTop, 1800);
    m_soundSetup = button(this, "SetupMIDI", "Sound Setup", 2040, kButtonRowTop, 1800);
    QPushButton* selectNotes =
        button(this, "SelectNotes", "Select Notes...", 3960, kButtonRowTop, 1800, "Select Notes to Include");
    QPushButton* okay = button(this, "Okay", "Ok", 5880, kButtonRowTop, 1500, "Exit and Save Settings");
    QPushButton* cancel = button(this, "Cancel", "Cancel", 7500, kButtonRowTop, 1575, "Cancel Settings");
    // Every other button has auto-default off, so Enter always goes to OK.
    okay->setDefault(true);
    okay->setAutoDefault(true);
    connect(microphone, &QPushButton::clicked, this, &SetupDialog::MicrophoneSetupClick);
    connect(m_soundSetup, &QPushButton::clicked, this, &SetupDialog::SoundSetupClick);
    connect(selectNotes, &QPushButton::clicked, this, &SetupDialog::SelectNotesClick);
    connect(okay, &QPushButton::clicked, this, &SetupDialog::OkayClick);
    // Cancel goes through the reject() override, which restores Setup's choices.
    connect(cancel, &QPushButton::clicked, this, &SetupDialog::reject);
}

void SetupDialog::buildPitchStandard()
{
    // The named standards and a box for any other: choosing a name sets the
    // box, and the box shows its value's name, or "Other".
    const QString what = "Pitch standard, A4 in hertz";
    const QString why = "The pitch your recorder is built for: notes sound at it";
    auto* label = new QLabel("Pitch standard (A4):", this);
    label->setObjectName("PitchStandardLabel");
    placeInTwips(label, 120, kPitchRowTop + 45, 1500, 255);

    m_pitchCombo = new QComboBox(this);
    m_pitchCombo->setObjectName("PitchStandardCombo");
    // Combo entries follow pitchStandardNames(); pitchStandardOf and pitchStandardEntry map
    // between these indexes and hertz.
    for (const std::string& name : pitchStandardNames())
        m_pitchCombo->addItem(QString::fromStdString(name));
    m_pitchCombo->setAccessibleName(what);
    m_pitchCombo->setAccessibleDescription(why);
    placeInTwips(m_pitchCombo, 1650, kPitchRowTop, 2100, 345);
    label->setBuddy(m_pitchCombo);

    m_pitchStepper = new QSpinBox(this);
    m_pitchStepper->setObjectName("PitchStandardStepper");
    // Values outside this range cannot be typed in or stepped to.
    m_pitchStepper->setRange(kLeastPitchStandard, kMostPitchStandard);
    m_pitchStepper->setSuffix(" Hz");
    m_pitchStepper->setAccessibleName(what + ", any whole number from " + QString::number(kLeastPitchStandard) +
                                      " to " + QString::number(kMostPitchStandard));
    m_pitchStepper->setAccessibleDescription(why);
    placeInTwips(m_pitchStepper, 3840, kPitchRowTop, 1170, 345);

    auto* hint = new QLabel("The pitch your recorder is built for.", this);
    hint->setObjectName("PitchStandardHint");
    hint->setWordWrap(true);
    placeInTwips(hint, 5130, kPitchRowTop + 45, 3945, 255);

    // activated fires only on the learner's choice, not on setCurrentIndex. A named entry sets the
    // box, and the box's valueChanged then stores the value. An entry with no hertz moves focus to
    // the box.
    connect(m_pitchCombo, &QComboBox::activated, this, [this](int entry) {
        if (const auto hz = pitchStandardOf(static_cast<std::size_t>(entry)))
            m_pitchStepper->setValue(*hz);
        else
            m_pitchStepper->setFocus(Qt::OtherFocusReason); // "Other": the number goes in the box
    });
    // This also fires when showPitchStandard() sets the box; m_showing keeps that from writing.
    // The combo follows the box either way, and because setCurrentIndex does not emit activated,
    // the two controls do not loop.
    connect(m_pitchStepper, &QSpinBox::valueChanged, this, [this](int hz) {
        if (!m_showing)
            m_values.pitchStandard = hz;
        m_pitchCombo->setCurrentIndex(static_cast<int>(pitchStandardEntry(hz)));
    });
}

void SetupDialog::showPitchStandard()
{
    // A value from the file outside the range was read as the default.
    const int hz = isPitchStandard(m_values.pitchStandard) ? m_values.pitchStandard : kDefaultPitchStandard;
    m_pitchStepper->setValue(hz);
    m_pitchCombo->setCurrentIndex(static_cast<int>(pitchStandardEntry(hz)));
}

PracticeSettings SetupDialog::values() const
{
    // Setup's own slice comes from m_confirmed, so choices not yet confirmed with OK do not leave
    // the dialog.
    PracticeSettings record = m_values;
    record.setup() = m_confirmed;
    return record;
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
    // Each check() below toggles a button; this flag stops the handlers from writing those values
    // straight back.
    m_showing = true;
    // Any key other than "C" is shown as Alto/Treble.
    check(m_key, m_values.recorderKey == "C" ? kFirst : kSecond);
    // Any layout other than Horizontal is shown as Vertical.
    check(m_layout, m_values.layout == WindowLayout::Horizontal ? kSecond : kFirst);
    check(m_flip, m_values.flip == 0 ? kFirst : kSecond);
    check(m_soundOnError, m_values.soundOnError ? kFirst : kSecond);
    switch (m_values.answerType) {
    case AnswerType::Fingering: check(m_answerType, kFirst); break;
    case AnswerType::Play: check(m_answerType, kSecond); break;
    case AnswerType::Both: check(m_answerType, kThird); break;
    }
    for (std::size_t row = 0; row < kAccidentalRows.size(); ++row) {
        const AccidentalPair pair = kAccidentalRows[row].pair;
        // accidentalChoiceFor maps the stored value back to Sharp, Flat or Either for its row.
        const AccidentalChoice c = accidentalChoiceFor(pair, m_values.preference(pair));
        check(m_accidentals[row], c == AccidentalChoice::Sharp ? kFirst : c == AccidentalChoice::Flat ? kSecond : kThird);
    }
    showPitchStandard();
    showSoundAvailability();
    m_showing = false;
}

void SetupDialog::showSoundAvailability()
{
    // The old flag is saved and restored, so this works both inside showChoices() and on its own.
    const bool wasShowing = std::exchange(m_showing, true);
    m_soundSetup->setEnabled(m_soundAvailable);
    m_pickaNoteGroup->setEnabled(m_soundAvailable);
    m_answerPlay->setEnabled(m_soundAvailable);
    m_answerBoth->setEnabled(m_soundAvailable);
    if (m_soundAvailable) {
        // With sound available, the stored Pick-A-Note choice is shown.
        check(m_pickaNote, m_values.pickaNoteSound ? kFirst : kSecond);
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
    // Each stepper reads again the value it is bound to.
    for (SetupStepper* stepper : m_steppers)
        stepper->show();
}

void SetupDialog::runModal(QDialog& dialog)
{
    // Tests can supply their own runner; otherwise exec() blocks until the dialog closes.
    if (m_services.runModal)
        m_services.runModal(dialog);
    else
        dialog.exec();
}

void SetupDialog::SelectNotesClick()
{
    // With no dialog factory the button does nothing.
    if (!m_services.selectNotes)
        return;
    // The type selected now, which may differ from the practice window's.
    std::unique_ptr<SelectNotesDialog> form3 = m_services.selectNotes(this, m_values.notes(), m_values.recorderKey);
    // Blocks until Select Notes closes.
    runModal(*form3);
    // An empty result leaves the note choice unchanged.
    if (std::optional<NoteChoice> chosen = form3->result())
        m_values.notes() = std::move(*chosen);
}

void SetupDialog::MicrophoneSetupClick()
{
    if (!m_services.microphoneSetup)
        return;
    std::unique_ptr<MicrophoneSetupDialog> form4 =
        m_services.microphoneSetup(m_values.microphone(), accidentalPreferences(m_values.setup()),
                                   m_values.recorderKey, this);
    // The pitch standard is given after construction and before the dialog is shown.
    form4->setPitchStandard(m_values.pitchStandard);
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
    // An empty result leaves the sound settings unchanged.
    if (const auto chosen = form12->result())
        m_values.sound() = *chosen;
}

void SetupDialog::OkayClick()
{
    // m_confirmed is updated before saving, so values() returns the new choices even when the save
    // fails.
    m_confirmed = m_values.setup();
    // The store tells the learner when the file misses them; the values
    // still go back to the practice window.
    (void)m_services.settings.save(SettingsWriter::Setup, m_values);
    accept();
}

void SetupDialog::reject()
{
    // The restored slice is then shown on the radio buttons and steppers, so the dialog shows the
    // confirmed values again if it is reopened.
    m_values.setup() = m_confirmed;
    showChoices();
    showSteppers();
    QDialog::reject();
}

} // namespace fm
