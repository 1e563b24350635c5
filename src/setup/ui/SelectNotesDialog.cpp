/*
 * Builds and runs the note-selection dialog for one recorder type. The staff pictures and hover
 * labels of both types are created once, and showRecorderType then hides the other type's and
 * places the per-note arrows, weight boxes and Edit buttons under the edited type's bars. Every
 * control handler forwards to the NoteSelection in m_selection and then calls refresh, which
 * redraws all weight texts, arrow visibility, accessible names and the weighting group from it.
 * Fingering edits go through the injected exchange into m_fingering, apart from the selection.
 * result merges the handed-in choice with what OK or the editor kept, and OKClick saves that
 * through the store.
 */
#include "SelectNotesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "common/ui/TwipsPlace.h"
#include "common/Twips.h"
#include "common/ui/DialogSupport.h"
#include "notation/RangeStaves.h"
#include "notation/ui/RangeStaffPicture.h"
#include "settings/PracticeSettings.h"
#include "settings/SettingsStore.h"

namespace fm {

namespace {

// The design, in twips: the outer size, then places on the client area.
constexpr int kWidth = 7740;
// The outer size includes the window frame; the constructor subtracts the frame twips to get the
// client size.
constexpr int kHeight = 6900;
constexpr int kStaffLeft = 90;
constexpr int kFirstStaffTop = 45;
// Under each staff: the arrows with the weight box, then the Edit button.
constexpr int kControlsGap = 30;
constexpr int kArrowWidth = 150;
constexpr int kArrowHeight = 225;
constexpr int kWeightBoxWidth = 270;
constexpr int kEditHeight = 240;
constexpr int kEditWidth = 600;
// Each staff's control row takes 30 + 225 + 30 + 240 = 525 twips below it.
constexpr int kControlsHeight = kControlsGap + kArrowHeight + kControlsGap + kEditHeight;
constexpr int kRowGap = 30;
// The static_assert below checks that the three staff rows end above this top.
constexpr int kBottomRowTop = 5310;
constexpr int kGroupHeight = 1080;

// Converts a note index for subscripting; NoteTable entries are indexed by NoteIndex itself
// (1..28), while the control arrays take index - 1.
std::size_t at(int note)
{
    return static_cast<std::size_t>(note);
}

int staffHeight(int staff)
{
    // Staves are numbered from 1, so staff 1 reads kHeight[0].
    return RangeStaves::kHeight[static_cast<std::size_t>(staff - 1)];
}

// Each staff with its row of controls under it, one row after the other.
int staffTop(int staff)
{
    // Sums the rows above: staff 1 starts at 45, and staff 2 at 45 + kHeight[0] + 525 + 30.
    int top = kFirstStaffTop;
    for (int s = 1; s < staff; ++s)
        top += staffHeight(s) + kControlsHeight + kRowGap;
    return top;
}
// The three rows end above the bottom row.
static_assert(kFirstStaffTop + RangeStaves::kHeight[0] + RangeStaves::kHeight[1] + RangeStaves::kHeight[2]
                  + 3 * kControlsHeight + 2 * kRowGap
              <= kBottomRowTop);

// A triangle pointing left or right on a transparent ground.
QPixmap arrowPicture(bool pointsLeft, const QColor& colour, qreal dpr)
{
    const QSize size(twipsToPixels(kArrowWidth), twipsToPixels(kArrowHeight));
    // The pixmap is allocated at device pixels and tagged with the ratio, so the triangle is drawn
    // sharp on high-density screens yet laid out at the logical size.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const qreal midY = size.height() / 2.0;
    const qreal tip = pointsLeft ? 2.0 : size.width() - 2.0;
    const qreal base = pointsLeft ? size.width() - 3.0 : 3.0;
    // The tip sits 2 pixels in from one edge and the base 3 pixels in from the other, with the
    // base 10 pixels tall and centred vertically.
    const QPointF points[3] = {{tip, midY}, {base, midY - 5}, {base, midY + 5}};
    p.drawPolygon(points, 3);
    return pm;
}

// "C#4" -> "C sharp 4", as a screen reader should say it; "C4" stays.
std::string spokenWithOctave(const std::string& written)
{
    // Names shorter than three characters carry no accidental and are returned as they are; the
    // last character is taken to be the octave.
    if (written.size() < 3)
        return written;
    return spokenNoteName(written.substr(0, written.size() - 1)) + " " + written.back();
}

// "F#4" -> "F♯4", "Bb4" -> "B♭4": the name as the staff shows it.
QString printedWithOctave(const std::string& written)
{
    QString s = toQString(written);
    if (s.size() >= 3)
        s.replace(1, 1, s[1] == '#' ? QString("\u266F") : s[1] == 'b' ? QString("\u266D") : s.mid(1, 1));
    return s;
}

std::string withoutOctave(const std::string& written)
{
    // Drops the trailing octave character; an empty name stays empty.
    return written.empty() ? written : written.substr(0, written.size() - 1);
}

// The sharp form and the flat form of a black key, sharp first; one name
// for a natural note.
std::vector<std::string> namesOf(std::string_view recorderKey, int note)
{
    const std::string table = writtenNote(recorderKey, note);
    // Without an enharmonic pair the note has its single table spelling.
    if (!pairOf(recorderKey, note))
        return {table};
    const std::string other = writtenNote(recorderKey, note, true);
    // The order is decided by which spelling holds '#', whichever of the two the table happens to
    // store.
    if (table.find('#') != std::string::npos)
        return {table, other};
    return {other, table};
}

// "IconCD4forC": the letters (the lower first), the lower one's octave,
// "for" and the recorder letter.
QString iconName(std::string_view recorderKey, int note)
{
    std::string letters;
    const std::vector<std::string> names = namesOf(recorderKey, note);
    for (const std::string& n : names)
        letters += n.front();
    // For the pair "C#4" and "Db4" the letters are "CD" and the octave '4' comes from the
    // sharp-first name.
    return toQString("Icon" + letters + names.front().back() + "for" + (isKeyC(recorderKey) ? "C" : "F"));
}

QString iconTip(std::string_view recorderKey, int note)
{
    std::string tip;
    for (const std::string& n : namesOf(recorderKey, note))
        tip += (tip.empty() ? "" : "-") + withoutOctave(n);
    return toQString(tip);
}

QString spokenNames(std::string_view recorderKey, int note)
{
    std::string s;
    for (const std::string& n : namesOf(recorderKey, note))
        s += (s.empty() ? "" : " or ") + spokenWithOctave(n);
    return toQString(s);
}

// The edited type's lists in a note choice.
NoteTable<bool>& activeNotesOf(NoteChoice& n, std::string_view key)
{
    // Any key other than C selects the F lists, as everywhere else in this dialog.
    return isKeyC(key) ? n.cActiveNotes : n.fActiveNotes;
}
NoteTable<std::int16_t>& weightsOf(NoteChoice& n, std::string_view key)
{
    return isKeyC(key) ? n.weightC : n.weightF;
}
NoteTable<std::string>& fingeringOf(NoteChoice& n, std::string_view key)
{
    return isKeyC(key) ? n.cFingering : n.fFingering;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter belongs to OK, whichever button has the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The selection starts from copies of the edited type's flags and weights plus the two shared
// switches; when no warn callback is given, a message box owned by the dialog is used.
SelectNotesDialog::SelectNotesDialog(const NoteChoice& notes, const std::string& recorderKey, SettingsStore& store,
                                     QWidget* owner, FingeringExchange editFingering,
                                     std::function<void(const QString&)> warn)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_handedIn(notes),
      m_recorderKey(recorderKey),
      m_store(store),
      m_selection(isKeyC(recorderKey) ? notes.cActiveNotes : notes.fActiveNotes,
                  isKeyC(recorderKey) ? notes.weightC : notes.weightF, notes.autoWeighting, notes.reviewWeighting),
      m_fingering(isKeyC(recorderKey) ? notes.cFingering : notes.fFingering),
      m_editFingering(std::move(editFingering)),
      m_warn(warn ? std::move(warn) : warningBox(this))
{
    setObjectName("Form3");
    setModal(true);
    setFixedSize(twipsToPixels(kWidth - kFrameWidthTwips), twipsToPixels(kHeight - kFrameHeightTwips));
    useBackgroundPicture(this);

    // The order matters: build creates every widget, showRecorderType then positions the note
    // controls, and refresh fills them from the selection.
    build();
    showRecorderType();
    refresh();

    // Centring comes last, once the fixed size is known.
    centreOver(this, owner);
}

void SelectNotesDialog::build()
{
    const qreal dpr = devicePixelRatioF();
    for (int staff = 1; staff <= RangeStaves::kStaffCount; ++staff) {
        // Both types' staves are created; showRecorderType decides which are shown.
        for (const char* key : {"C", "F"}) {
            auto* picture = new QLabel(this);
            picture->setObjectName(QString("%1Staff%2").arg(key).arg(staff));
            placeInTwips(picture, kStaffLeft, staffTop(staff), RangeStaves::kWidth, staffHeight(staff));
            picture->setPixmap(rangeStaffPicture(key, staff, dpr));
            const int first = RangeStaves::firstNoteOf(staff);
            const int last = RangeStaves::lastNoteOf(staff);
            // The last note is named with the alternative spelling flag, so a pair at the top of a
            // staff is read in its other form.
            picture->setAccessibleName(
                toQString("Staff of " + spokenWithOctave(writtenNote(key, first)) + " to "
                          + spokenWithOctave(writtenNote(key, last, true))));
            (isKeyC(key) ? m_cStaves : m_fStaves)[static_cast<std::size_t>(staff - 1)] = picture;
        }
    }
    for (int note = 1; note <= kNoteCount; ++note) {
        for (const char* key : {"C", "F"}) {
            const RangeStaves::Bar bar = RangeStaves::bar(key, note);
            auto* icon = new QLabel(this);
            icon->setObjectName(iconName(key, note));
            // The hover area is inset 15 twips on each side of the note's bar.
            placeInTwips(icon, kStaffLeft + bar.left + 15, staffTop(bar.staff) + 15, bar.right - bar.left - 30,
                  staffHeight(bar.staff) - 30);
            icon->setToolTip(iconTip(key, note));
            icon->setAccessibleName(spokenNames(key, note));
            (isKeyC(key) ? m_cIcons : m_fIcons)[at(note - 1)] = icon;
        }
    }

    const QPixmap leftArrow = arrowPicture(true, Qt::black, dpr);
    const QPixmap rightArrow = arrowPicture(false, Qt::black, dpr);
    const QPixmap greyLeft = arrowPicture(true, QColor(160, 160, 160), dpr);
    const QPixmap greyRight = arrowPicture(false, QColor(160, 160, 160), dpr);
    const QSize arrowSize(twipsToPixels(kArrowWidth), twipsToPixels(kArrowHeight));
    for (int i = 0; i < kNoteCount; ++i) {
        NoteControls& c = m_notes[static_cast<std::size_t>(i)];
        const QString index = QString::number(i);
        // The grey copies first, so that the arrows lie on top of them.
        c.greyLeft = new QLabel(this);
        // Index i gets Image(2i+1) on the left and Image(2i+2) on the right, so index 0 gives
        // Image1 and Image2.
        c.greyLeft->setObjectName(QString("Image%1").arg(2 * i + 1));
        c.greyLeft->setPixmap(greyLeft);
        c.greyRight = new QLabel(this);
        c.greyRight->setObjectName(QString("Image%1").arg(2 * i + 2));
        c.greyRight->setPixmap(greyRight);

        c.left = new QToolButton(this);
        c.left->setObjectName("LeftButton_" + index);
        c.left->setIcon(leftArrow);
        c.left->setIconSize(arrowSize);
        c.left->setAutoRaise(true);
        // The weight box is the note's one stop for Tab: its keys do what
        // the arrows do, so the arrows need none of their own.
        c.left->setFocusPolicy(Qt::NoFocus);
        c.weight = new QToolButton(this);
        c.weight->setObjectName("WeightReadout_" + index);
        c.weight->setFocusPolicy(Qt::StrongFocus);
        // The dialog filters this box's key presses, so that plus and minus act as the arrows.
        c.weight->installEventFilter(this);
        // The style sheet's border would hide the style's focus mark: draw one.
        c.weight->setStyleSheet("QToolButton { border: 1px solid black; background: white; padding: 0px; }"
                                "QToolButton:focus { border: 2px solid palette(highlight); }");
        c.right = new QToolButton(this);
        c.right->setObjectName("RightButton_" + index);
        c.right->setIcon(rightArrow);
        c.right->setIconSize(arrowSize);
        c.right->setAutoRaise(true);
        c.right->setFocusPolicy(Qt::NoFocus);
        c.edit = button(this, "EditButton_" + index, "Edit");

        connect(c.left, &QToolButton::clicked, this, [this, i] { LeftButtonClick(i); });
        connect(c.right, &QToolButton::clicked, this, [this, i] { RightButtonClick(i); });
        connect(c.weight, &QToolButton::clicked, this, [this, i] { WeightReadoutClick(i); });
        connect(c.edit, &QPushButton::clicked, this, [this, i] { EditButtonClick(i); });
    }

    auto* weighting = new QGroupBox("Weighting", this);
    weighting->setObjectName("WeightingFrame");
    // The weighting group and the other bottom groups share kBottomRowTop and kGroupHeight so that
    // the row lines up.
    placeInTwips(weighting, kStaffLeft, kBottomRowTop, 3240, kGroupHeight);
    // Two rows on the left: the switch and Reset, then the review box;
    // the maximum stands on the right.
    m_toggle = button(weighting, "AutoWeightingToggle", "Auto");
    placeInTwips(m_toggle, 150, 270, 960, 375);
    auto* maxCaption = new QLabel("Max", weighting);
    maxCaption->setObjectName("MaxCaption");
    maxCaption->setAlignment(Qt::AlignCenter);
    placeInTwips(maxCaption, 2490, 210, 600, 225);
    m_maxReadout = new QLabel("-", weighting);
    m_maxReadout->setObjectName("MaxWeightReadout");
    m_maxReadout->setAlignment(Qt::AlignCenter);
    m_maxReadout->setFrameShape(QFrame::Box);
    m_maxReadout->setAutoFillBackground(true);
    {
        QPalette p = m_maxReadout->palette();
        p.setColor(QPalette::Window, Qt::white);
        // The readout gets an explicit white ground and black text so it stays readable over the
        // dialog's background picture.
        p.setColor(QPalette::WindowText, Qt::black);
        m_maxReadout->setPalette(p);
    }
    placeInTwips(m_maxReadout, 2565, 450, 450, 300);
    auto* valueCaption = new QLabel("Value", weighting);
    valueCaption->setObjectName("ValueCaption");
    valueCaption->setAlignment(Qt::AlignCenter);
    placeInTwips(valueCaption, 2490, 765, 600, 225);
    m_reset = button(weighting, "ResetWeights", "Reset");
    placeInTwips(m_reset, 1245, 270, 960, 375);
    m_reset->setAccessibleName("Reset all weights to 1");
    // After Reset, so that Tab follows the rows.
    m_review = new QCheckBox("Review Weighting", weighting);
    m_review->setObjectName("ReviewWeighting");
    placeInTwips(m_review, 150, 705, 2055, 285);
    m_review->setToolTip("Ask more often the notes due for review");
    m_review->setAccessibleName("Review weighting");
    m_review->setAccessibleDescription(
        "Notes missed, or not asked for some days, are asked more often; turns automatic weighting off");

    auto* select = new QGroupBox("Select Notes", this);
    select->setObjectName("SelectNotesFrame");
    placeInTwips(select, 3420, kBottomRowTop, 2190, kGroupHeight);
    QPushButton* all = button(select, "All", "All");
    // The buttons' row lines up with the weighting one.
    placeInTwips(all, 150, 270, 900, 375);
    all->setToolTip("Select All Notes");
    all->setAccessibleName("Select all notes");
    QPushButton* none = button(select, "None", "None");
    placeInTwips(none, 1140, 270, 900, 375);
    none->setToolTip("Unselect All Notes");
    none->setAccessibleName("Select no notes");

    auto* box = new QDialogButtonBox(Qt::Vertical, this);
    box->setObjectName("OkCancel");
    placeInTwips(box, 6180, kBottomRowTop + 60, 1350, kGroupHeight - 60);
    QPushButton* ok = box->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("OK");
    ok->setToolTip("Exit and Save Changes");
    ok->setAccessibleName("OK");
    ok->setAccessibleDescription("Save the selected notes and weights, and close");
    // OK is the only default button; every other button is built with autoDefault off.
    ok->setDefault(true);
    QPushButton* cancel = box->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel->setObjectName("Cancel");
    cancel->setToolTip("Cancel Changes");
    cancel->setAccessibleName("Cancel");
    cancel->setAccessibleDescription("Undo the changes to notes and weights, and close");
    cancel->setAutoDefault(false);

    connect(m_toggle, &QPushButton::clicked, this, &SelectNotesDialog::AutoWeightingToggleClick);
    connect(m_review, &QCheckBox::clicked, this, &SelectNotesDialog::ReviewWeightingClick);
    connect(m_reset, &QPushButton::clicked, this, &SelectNotesDialog::ResetWeightsClick);
    connect(all, &QPushButton::clicked, this, &SelectNotesDialog::AllClick);
    connect(none, &QPushButton::clicked, this, &SelectNotesDialog::NoneClick);
    connect(ok, &QPushButton::clicked, this, &SelectNotesDialog::OKClick);
    // Cancel goes through the overridden reject, which restores the selection before closing.
    connect(cancel, &QPushButton::clicked, this, &SelectNotesDialog::reject);
}

bool SelectNotesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are examined; everything else goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    for (int i = 0; i < kNoteCount; ++i) {
        if (m_notes[static_cast<std::size_t>(i)].weight != watched)
            continue;
        const int step = weightKeyStep(static_cast<QKeyEvent*>(event)->key());
        // Returning false lets keys such as Space and Tab reach the box, so Space still clicks it.
        if (step == 0)
            return false;
        // With automatic weighting the arrows are hidden, and so is this.
        if (m_selection.arrowsShown()) {
            if (step > 0)
                RightButtonClick(i);
            else
                LeftButtonClick(i);
        }
        // The key is consumed even with arrows hidden, so plus and minus never reach the box
        // itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int SelectNotesDialog::weightKeyStep(int key)
{
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + unshifted on many keyboards
    case Qt::Key_Up:
        return 1;
    case Qt::Key_Minus:
    case Qt::Key_Down:
        return -1;
    default: // Left and Right go on moving the focus
        return 0;
    }
}

void SelectNotesDialog::placeNoteControls()
{
    for (int i = 0; i < kNoteCount; ++i) {
        const RangeStaves::Bar bar = RangeStaves::bar(m_recorderKey, i + 1);
        // Centred under the bar, on a whole pixel.
        const int centre = twipsToPixels(kStaffLeft + bar.centre()) * kTwipsPerPixel;
        const int arrowsTop = staffTop(bar.staff) + staffHeight(bar.staff) + kControlsGap;
        const int boxLeft = centre - kWeightBoxWidth / 2;
        NoteControls& c = m_notes[static_cast<std::size_t>(i)];
        for (QWidget* w : {static_cast<QWidget*>(c.left), static_cast<QWidget*>(c.greyLeft)})
            placeInTwips(w, boxLeft - kArrowWidth, arrowsTop, kArrowWidth, kArrowHeight);
        placeInTwips(c.weight, boxLeft, arrowsTop, kWeightBoxWidth, kArrowHeight);
        for (QWidget* w : {static_cast<QWidget*>(c.right), static_cast<QWidget*>(c.greyRight)})
            placeInTwips(w, boxLeft + kWeightBoxWidth, arrowsTop, kArrowWidth, kArrowHeight);
        // On a narrow bar the Edit button shrinks to the bar width less 60, so a 500-twip bar
        // gives 440.
        const int editWidth = std::min(kEditWidth, bar.right - bar.left - 60);
        placeInTwips(c.edit, centre - editWidth / 2, arrowsTop + kArrowHeight + kControlsGap, editWidth, kEditHeight);
    }
}

void SelectNotesDialog::showRecorderType()
{
    const bool soprano = isKeyC(m_recorderKey);
    setWindowTitle(soprano ? "Fipplemate - Select Notes (Soprano/Descant Recorders)"
                           : "Fipplemate - Select Notes (Alto/Treble Recorders)");
    for (std::size_t s = 0; s < m_cStaves.size(); ++s) {
        m_cStaves[s]->setVisible(soprano);
        m_fStaves[s]->setVisible(!soprano);
    }
    // The other type's areas would give the wrong names where they overlap.
    for (std::size_t i = 0; i < m_cIcons.size(); ++i) {
        m_cIcons[i]->setEnabled(soprano);
        m_cIcons[i]->setVisible(soprano);
        m_fIcons[i]->setEnabled(!soprano);
        m_fIcons[i]->setVisible(!soprano);
    }
    placeNoteControls();
}

std::optional<NoteChoice> SelectNotesDialog::result() const
{
    // With neither OK nor an editor save there is nothing to report.
    if (!m_confirmed && !m_fingeringEdited)
        return std::nullopt;
    NoteChoice notes = m_handedIn;
    // Fingerings are taken in both cases, since the editor saved them even when the dialog itself
    // is cancelled.
    fingeringOf(notes, m_recorderKey) = m_fingering;
    if (m_confirmed) {
        activeNotesOf(notes, m_recorderKey) = m_selection.activeNotes();
        weightsOf(notes, m_recorderKey) = m_selection.weights();
        notes.autoWeighting = m_selection.autoWeighting();
        notes.reviewWeighting = m_selection.reviewWeighting();
    }
    return notes;
}

void SelectNotesDialog::LeftButtonClick(int Index)
{
    // Index + 1 turns the control-array index into the NoteIndex the selection works with.
    m_selection.leftArrow(Index + 1);
    refresh();
}

void SelectNotesDialog::RightButtonClick(int Index)
{
    m_selection.rightArrow(Index + 1);
    refresh();
}

void SelectNotesDialog::WeightReadoutClick(int Index)
{
    m_selection.clickWeightBox(Index + 1);
    refresh();
}

void SelectNotesDialog::EditButtonClick(int Index)
{
    // The guard drops a missing exchange and out-of-range indices quietly.
    if (!m_editFingering || Index < 0 || Index >= kNoteCount)
        return;
    if (std::optional<NoteTable<std::string>> edited =
            m_editFingering(this, m_store, m_recorderKey, Index + 1, m_fingering, m_handedIn.defaultFingering)) {
        // The entries of the notes; the table's unused first entry stays.
        for (int note = 1; note <= kNoteCount; ++note)
            m_fingering[at(note)] = (*edited)[at(note)];
        // Marks that result must report the fingerings even when the dialog is later cancelled.
        m_fingeringEdited = true;
    }
}

void SelectNotesDialog::AutoWeightingToggleClick()
{
    m_selection.toggleAutoWeighting();
    refresh();
}

void SelectNotesDialog::ReviewWeightingClick()
{
    m_selection.setReviewWeighting(!m_selection.reviewWeighting());
    refresh();
}

void SelectNotesDialog::ResetWeightsClick()
{
    m_selection.resetWeights();
    refresh();
}

void SelectNotesDialog::AllClick()
{
    m_selection.selectAll();
    refresh();
}

void SelectNotesDialog::NoneClick()
{
    m_selection.selectNone();
    refresh();
}

void SelectNotesDialog::OKClick()
{
    // OK is refused while canConfirm is false, and the dialog stays open after the warning.
    if (!m_selection.canConfirm()) {
        m_warn(NoteSelection::kTooFewNotesMessage);
        return;
    }
    // Set before result() is called, so result is not empty and the dereference below always has a
    // value.
    m_confirmed = true;
    PracticeSettings s;
    // Only the key and the note choice are filled in; the SelectNotes writer tag is passed to the
    // store with them.
    s.recorderKey = m_recorderKey;
    s.notes() = *result();
    // The choice still holds for this session when the file misses it; the
    // store tells the learner why it will not be there next time.
    (void)m_store.save(SettingsWriter::SelectNotes, s);
    accept();
}

void SelectNotesDialog::reject()
{
    // Flags, weights and switches go back to the handed-in state and are shown before the dialog
    // closes; m_fingering is left alone.
    m_selection.cancel();
    refresh();
    QDialog::reject();
}

QString SelectNotesDialog::noteName(int note) const
{
    return toQString(spokenWithOctave(writtenNote(m_recorderKey, note)));
}

void SelectNotesDialog::refresh()
{
    // The arrows show only with manual weighting; their grey copies take their place otherwise.
    const bool arrows = m_selection.arrowsShown();
    for (int i = 0; i < kNoteCount; ++i) {
        const int note = i + 1;
        NoteControls& c = m_notes[static_cast<std::size_t>(i)];
        const QString name = noteName(note);
        const bool active = m_selection.isActive(note);
        c.weight->setText(toQString(m_selection.weightBoxText(note)));
        const QString weightText = toQString(m_selection.weightBoxText(note));
        // An inactive note is read as "left out" instead of its box text.
        c.weight->setAccessibleName(QString("Weight of %1: %2")
                                        .arg(printedWithOctave(writtenNote(m_recorderKey, note)),
                                             active ? weightText : QString("left out")));
        c.weight->setAccessibleDescription(
            (active ? QString("Click or Space leaves the note out") : QString("Click or Space adds the note"))
            + (arrows ? QString("; plus and minus change the weight") : QString()));
        c.left->setVisible(arrows);
        c.right->setVisible(arrows);
        c.greyLeft->setVisible(!arrows);
        c.greyRight->setVisible(!arrows);

        const std::int16_t down = m_selection.weightAfterLeftArrow(note);
        const std::int16_t up = m_selection.weightAfterRightArrow(note);
        if (active) {
            const std::int16_t w = m_selection.weights()[at(note)];
            // When the left arrow would not lower the weight, it wraps to the maximum, and its
            // name tells the reader so; the right arrow is treated the same way the other way
            // round.
            c.left->setAccessibleName(down < w ? QString("Lower the weight of %1").arg(name)
                                               : QString("Set the weight of %1 to the maximum, %2").arg(name).arg(down));
            c.right->setAccessibleName(up > w ? QString("Raise the weight of %1").arg(name)
                                              : QString("Set the weight of %1 back to %2").arg(name).arg(up));
        } else {
            // On an inactive note both arrows add it, at the weight each would produce.
            c.left->setAccessibleName(
                QString("Add %1 to the practice set with the maximum weight, %2").arg(name).arg(down));
            c.right->setAccessibleName(QString("Add %1 to the practice set with weight %2").arg(name).arg(up));
        }
        c.edit->setAccessibleName(QString("Edit the fingering of %1").arg(name));
    }
    m_toggle->setText(toQString(m_selection.toggleCaption()));
    m_toggle->setAccessibleName(m_selection.autoWeighting() ? "Automatic weighting: on" : "Automatic weighting: off");
    m_review->setChecked(m_selection.reviewWeighting());
    // Reset is usable only while the arrows are shown.
    m_reset->setEnabled(arrows);
    const QString readout = toQString(m_selection.maxReadout());
    m_maxReadout->setText(readout);
    // The selection shows "-" when there is no maximum, and that case is read out in words.
    m_maxReadout->setAccessibleName(readout == "-" ? QString("No maximum weight")
                                                   : QString("Maximum weight: %1").arg(readout));
}

} // namespace fm
