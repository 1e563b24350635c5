#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/NoteCatalogue.h"
#include "settings/PracticeSettings.h"
#include "setup/NoteSelection.h"
#include "setup/ui/FingeringExchange.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace fm {

class SettingsStore;

// Form3: which notes of one recorder type are practised, their weights,
// automatic or review weighting, and (through the fingering editor) their fingerings.
// The Setup dialog hands in the note choice of both recorder types and the
// type to edit; the dialog changes only that type's lists. OK saves them
// through the store.
//
// Per-note controls are control arrays with index NoteIndex - 1 (0..27),
// named with the index after an underscore: "LeftButton_0" ..
// "LeftButton_27", likewise "WeightReadout_", "RightButton_" and
// "EditButton_". Under the arrows of index i lie their grey copies
// "Image<2i+1>" (left) and "Image<2i+2>" (right), Image1 to Image56. Hover
// areas are named "IconC4forC" .. "IconDE6forC" and "IconF4forF" ..
// "IconGA6forF"; staves "CStaff1".."CStaff3" and "FStaff1".."FStaff3".
//
// Everything runs on the user-interface thread; the Edit exchange blocks
// while the fingering editor is open.
class SelectNotesDialog : public QDialog {
    Q_OBJECT
public:
    // `recorderKey` is the type edited: "C" the soprano, any other text the
    // alto. The store saves OK's choice; the editor's OK saves the
    // fingerings with it. `editFingering` runs the fingering editor exchange
    // of an Edit button; `warn` shows a warning message box (the two-note
    // rule).
    SelectNotesDialog(const NoteChoice& notes, const std::string& recorderKey, SettingsStore& store,
                      QWidget* owner = nullptr, FingeringExchange editFingering = editFingeringWithDialog,
                      std::function<void(const QString&)> warn = {});

    // What the OKs kept, which they saved: after OK, the note choice with
    // the edited type's flags, weights, switch and fingerings. Otherwise,
    // when the fingering editor's OK changed fingerings, the note choice as
    // handed in with those; else nothing. The other type's lists always
    // come back as handed in. QDialog::result() still gives the dialog's
    // code.
    std::optional<NoteChoice> result() const;

    // What the controls do; Index is the control-array index 0..27.
    void LeftButtonClick(int Index);
    void RightButtonClick(int Index);
    void WeightReadoutClick(int Index);
    void EditButtonClick(int Index);
    void AutoWeightingToggleClick();
    void ReviewWeightingClick();
    void ResetWeightsClick();
    void AllClick();
    void NoneClick();
    // With fewer than two active notes it warns and stays open; otherwise
    // it saves and closes.
    void OKClick();

    const NoteSelection& selection() const { return m_selection; }

    // What a key on a focused weight box does: +1 as the right arrow, -1 as
    // the left arrow, 0 nothing (the key goes on to the box).
    static int weightKeyStep(int key);

public slots:
    // Cancel, Escape and the close box: flags, weights and the switch go
    // back to what was handed in, and nothing is saved. Fingerings stay:
    // the editor saved them.
    void reject() override;

protected:
    // The weight boxes' keys.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct NoteControls {
        QToolButton* left = nullptr;
        QToolButton* weight = nullptr;
        QToolButton* right = nullptr;
        QPushButton* edit = nullptr;
        QLabel* greyLeft = nullptr;
        QLabel* greyRight = nullptr;
    };

    void build();
    // Shows the staves and hover areas of the edited type, and places the
    // note controls under its bars.
    void showRecorderType();
    void placeNoteControls();
    // Shows the selection: weight boxes, arrows, read-out, toggle, names.
    void refresh();
    QString noteName(int note) const;

    const NoteChoice m_handedIn;
    const std::string m_recorderKey;
    SettingsStore& m_store;
    NoteSelection m_selection;
    // The edited type's fingerings, as the editor's OK left them.
    NoteTable<std::string> m_fingering;
    bool m_fingeringEdited = false;
    bool m_confirmed = false;
    FingeringExchange m_editFingering;
    std::function<void(const QString&)> m_warn;

    std::array<NoteControls, kNoteCount> m_notes;
    std::array<QLabel*, 3> m_cStaves{};
    std::array<QLabel*, 3> m_fStaves{};
    std::array<QLabel*, kNoteCount> m_cIcons{};
    std::array<QLabel*, kNoteCount> m_fIcons{};
    QPushButton* m_toggle = nullptr;
    QCheckBox* m_review = nullptr;
    QLabel* m_maxReadout = nullptr;
    QPushButton* m_reset = nullptr;
};

} // namespace fm
