/*
 * Builds a modal dialog with a hole chart, a staff preview and navigation buttons, and keeps them
 * in step with a FingeringEditor that holds the working table. Each click or button press changes
 * the editor first; showNote or showHole then redraws from the editor's state, so the widgets keep
 * no fingering of their own. For each position the constructor stacks one PictureButton per state
 * that position has, all in the same place, and showHole shows the one matching the editor's
 * letter. OK confirms the editor, keeps its table as the result, saves it through the store and
 * accepts; every other way of closing ends in reject, which cancels the editor.
 */
#include "FingeringEditorDialog.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QtGlobal>

#include "common/ui/TwipsPlace.h"
#include "common/Twips.h"
#include "common/ui/DialogSupport.h"
#include "common/ui/PictureButton.h"
#include "notation/FingeringChart.h"
#include "notation/ui/NotationPictures.h"
#include "settings/PracticeSettings.h"
#include "settings/SettingsStore.h"

namespace fm {

namespace {

// Design places, twips.
constexpr int kClientWidth = 3735;
constexpr int kClientHeight = 5430;
constexpr int kStripLeft = 225;
constexpr int kStripTop = 180;
constexpr int kStaffLeft = 1320;
constexpr int kStaffTop = 180;
// Hole picture tops by position 1..9.
constexpr std::array<int, kHolePositionCount> kHoleTops{450, 1245, 1755, 2265, 2985, 3480, 4020, 4440, 4800};

// The letter a picture stands for, to name what clicking it does.
char letterOf(const std::string& state)
{
    // "Pinched" and "Half" both give 'H', so the editorHoleState test in the constructor decides
    // which of the two a position gets.
    return state == "Open" ? 'O' : state == "Closed" ? 'C' : 'H';
}

// A filled triangle pointing left or right, for Back and Forward.
QIcon triangle(bool pointsLeft, qreal dpr)
{
    // The pixmap is sized in device pixels and tagged with dpr, so the painter below works in the
    // 14 by 16 logical units.
    const QSize size(14, 16);
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Pointing left, the tip sits at x 1 and the base at x 12; pointing right, the tip is at x 13
    // and the base at x 2. The tip is at mid height (8) and the base runs from y 1 to y 15.
    const qreal tip = pointsLeft ? 1 : size.width() - 1;
    const qreal base = pointsLeft ? size.width() - 2 : 2;
    const QPointF corners[3]{{tip, size.height() / 2.0}, {base, 1}, {base, size.height() - 1.0}};
    p.drawPolygon(corners, 3);
    return QIcon(pm);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect place, const QString& accessibleName)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Enter belongs to OK, whichever button has the focus.
    b->setAutoDefault(false);
    b->setGeometry(place);
    b->setAccessibleName(accessibleName);
    return b;
}

} // namespace

FingeringEditorDialog::FingeringEditorDialog(const std::string& recorderKey, int note,
                                             const NoteTable<std::string>& fingering,
                                             const NoteTable<std::string>& builtIn, SettingsStore& store,
                                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_store(store)
{
    setObjectName("Form7");
    setWindowTitle("Fipplemate - Fingering");
    setModal(true);
    // The design sizes are in twips and become pixels here, so the client area is fixed at the
    // design's 3735 by 5430 twips.
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    useGreyBackground(this);

    // Read once so every picture below is drawn at the screen's density.
    const qreal dpr = devicePixelRatioF();
    auto* strip = new QLabel(this);
    strip->setObjectName("Image1");
    strip->setGeometry(twipsRect(kStripLeft, kStripTop, kChartWidth, kChartHeight));
    strip->setPixmap(NotationPictures::blankStrip(false, dpr));
    strip->setAccessibleName("Fingering chart");
    strip->setAccessibleDescription("Thumb hole at the top");

    // The pictures of a position lie on one another; one shows at a time.
    for (int position = 1; position <= kHolePositionCount; ++position) {
        // holePositions and kHoleTops are indexed from 0, positions from 1.
        const HolePosition& hp = holePositions()[static_cast<std::size_t>(position - 1)];
        for (const char* state : {"Open", "Closed", "Pinched", "Half"}) {
            // Only a state that its own letter maps back to gets a picture. editorHoleState gives
            // one state for 'H', so at most one of Pinched and Half is built for a position.
            if (editorHoleState(position, letterOf(state)) != std::string_view(state))
                continue;
            auto* hole = new PictureButton(this);
            // The name joins the position's stem and the state, such as the stem followed by
            // "Open".
            hole->setObjectName(QString::fromStdString(std::string(hp.stem) + state));
            hole->setGeometry(
                twipsRect(kStripLeft, kHoleTops[static_cast<std::size_t>(position - 1)], kChartWidth, hp.height));
            hole->setPicture(NotationPictures::hole(position, state, false, dpr));
            hole->setAccessibleName(toQString(holeAccessibleName(position, letterOf(state))));
            // Hidden until showHole picks the state the editor holds.
            hole->hide();
            // The position is captured by value, so each button reports its own position.
            connect(hole, &PictureButton::clicked, this, [this, position] { clickHole(position); });
            m_holes[static_cast<std::size_t>(position - 1)][state] = hole;
        }
    }

    // Letters and lettered signs share one place (1507, 300) in this design.
    m_staff = buildEditorStaffBox(this, kStaffLeft, kStaffTop, {1507, 300, 1507, 300});
    // buildEditorStaffBox leaves the staff picture hidden, and the editor always shows it.
    m_staff.staff->show();

    auto* hint = new QLabel("Click on the finger holes to customize fingering for this note", this);
    hint->setObjectName("Label1");
    hint->setGeometry(twipsRect(1260, 2940, 2235, 915));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);

    QPushButton* back = button(this, "Back", {}, twipsRect(1320, 4080, 435, 495), "Previous note");
    back->setIcon(triangle(true, dpr));
    back->setToolTip("Previous note");
    QPushButton* defaults = button(this, "Default", "Default", twipsRect(1860, 4080, 975, 495), "Default fingering");
    defaults->setToolTip("Use the usual fingering for this note");
    QPushButton* forward = button(this, "Forward", {}, twipsRect(2940, 4080, 435, 495), "Next note");
    forward->setIcon(triangle(false, dpr));
    forward->setToolTip("Next note");
    QPushButton* ok = button(this, "Okay", "OK", twipsRect(1320, 4680, 975, 495), "OK");
    ok->setAccessibleDescription("Save the fingerings of all notes");
    ok->setDefault(true);
    QPushButton* cancel = button(this, "Cancel", "Cancel", twipsRect(2400, 4680, 975, 495), "Cancel");
    cancel->setAccessibleDescription("Forget the changes");

    // Each navigation button changes the editor's note or table, then redraws the whole note.
    connect(back, &QPushButton::clicked, this, [this] {
        m_editor.back();
        showNote();
    });
    connect(forward, &QPushButton::clicked, this, [this] {
        m_editor.forward();
        showNote();
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        m_editor.useDefault();
        showNote();
    });
    connect(ok, &QPushButton::clicked, this, &FingeringEditorDialog::okay);
    connect(cancel, &QPushButton::clicked, this, &FingeringEditorDialog::reject);

    // Centred on the owner's frame; without a parent the window system places it.
    if (parent) {
        const QRect owner = parent->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }

    // The editor opens only after every widget exists, as showNote reads both.
    m_editor.open(recorderKey, note, fingering, builtIn);
    showNote();
}

void FingeringEditorDialog::reject()
{
    // The editor drops its changes before QDialog::reject sets the Rejected code and hides the
    // dialog.
    m_editor.cancel();
    QDialog::reject();
}

void FingeringEditorDialog::showNote()
{
    for (int position = 1; position <= kHolePositionCount; ++position)
        showHole(position);

    const std::string& key = m_editor.recorderKey();
    const int note = m_editor.editorNote();
    drawNoteName(m_staff, editorNoteName(key, note));
    // The columns are set first: drawStaff then moves the pictures only vertically before showing
    // them.
    placeStaffPictures(m_staff, editorStaffPlacement(key, kStaffLeft, kStaffTop));
    drawStaff(m_staff, editorStaffPreview(key, note, kStaffTop));
    const QString spoken = toQString(editorSpokenNote(key, note));
    // The spoken name follows the note, as the name pictures themselves carry no note.
    m_staff.staff->setAccessibleName("Staff showing " + spoken);
    m_staff.noteUp->setAccessibleName(spoken);
    m_staff.noteDown->setAccessibleName(spoken);
    setAccessibleDescription("Fingering of " + spoken);
}

// The picture of the position's letter shows, the others hide; a picture
// that had the keyboard focus hands it on to the one that replaces it.
void FingeringEditorDialog::showHole(int position)
{
    // A null state leaves no picture of this position showing.
    const char* shown = editorHoleState(position, m_editor.hole(position));
    auto& pictures = m_holes[static_cast<std::size_t>(position - 1)];
    // Focus is read before anything hides; hiding the focused picture first would let Qt pass the
    // focus elsewhere.
    bool hadFocus = false;
    for (const auto& [state, picture] : pictures)
        hadFocus = hadFocus || picture->hasFocus();
    PictureButton* now = nullptr;
    if (shown) {
        now = pictures.at(shown);
        now->show();
        if (hadFocus)
            now->setFocus(Qt::TabFocusReason);
    }
    // Hiding comes after the new picture shows and takes the focus.
    for (const auto& [state, picture] : pictures)
        if (picture != now)
            picture->hide();
}

void FingeringEditorDialog::clickHole(int position)
{
    // The editor decides the next state; only this position is redrawn.
    m_editor.clickHole(position);
    showHole(position);
}

void FingeringEditorDialog::okay()
{
    // Confirming stores the shown note's clicks, so working() below includes them.
    m_editor.confirm();
    m_result = m_editor.working();
    PracticeSettings s;
    // Only the key and the one fingering table it selects are filled; the Fingering writer picks
    // what the store writes.
    s.recorderKey = m_editor.recorderKey();
    (isKeyC(s.recorderKey) ? s.cFingering : s.fFingering) = *m_result;
    // The store tells the learner; the edited table still goes back to the
    // caller, only the file missed it.
    const Status saved = m_store.save(SettingsWriter::Fingering, s);
    // A failed save only logs here; the result is kept and the dialog still accepts.
    if (!saved)
        qWarning("%s", SettingsStore::failureMessage(SettingsWriter::Fingering, m_store.location(),
                                                     saved.error().message)
                           .c_str());
    accept();
}

} // namespace fm
