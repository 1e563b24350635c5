#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/NoteCatalogue.h"
#include "setup/NoteSelection.h"
#include "setup/ui/FingeringExchange.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace fm {

// Form3: which notes of one recorder type are practised, their weights,
// automatic weighting, and (through the fingering editor) their fingerings.
// The Setup dialog hands in the lists of both recorder types; the dialog
// works on those of the type set by SetRecorderKey, which comes first, and
// hands back only those. OK writes them to the settings file.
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
    // `editFingering` runs the fingering editor exchange of an Edit button;
    // `warn` shows a warning message box (the two-note rule, a failed save).
    explicit SelectNotesDialog(QWidget* owner = nullptr, FingeringExchange editFingering = editFingeringWithDialog,
                               std::function<void(const QString&)> warn = {});

    // "C" is the soprano recorder, any other text the alto.
    void SetRecorderKey(const std::string& PassRecorderKey);
    void SetActiveNotes(const NoteTable<std::string>& PassC_ActiveNotes,
                        const NoteTable<std::string>& PassF_ActiveNotes);
    void SetFingering(const NoteTable<std::string>& PassC_Fingering, const NoteTable<std::string>& PassF_Fingering,
                      const NoteTable<std::string>& PassDefaultFingering);
    void SetWeight(const NoteTable<std::int16_t>& PassWeightC, const NoteTable<std::int16_t>& PassWeightF);
    void SetAutoWeighting(const std::string& PassAutoWeighting);

    // Each fills only the caller's list of the edited type.
    void GetActiveNotes(NoteTable<std::string>& PassC_ActiveNotes, NoteTable<std::string>& PassF_ActiveNotes) const;
    void GetWeight(NoteTable<std::int16_t>& PassWeightC, NoteTable<std::int16_t>& PassWeightF) const;
    void GetFingering(NoteTable<std::string>& PassC_Fingering, NoteTable<std::string>& PassF_Fingering) const;
    std::string GetAutoWeighting() const;

    // What the controls do; Index is the control-array index 0..27.
    void LeftButtonClick(int Index);
    void RightButtonClick(int Index);
    void WeightReadoutClick(int Index);
    void EditButtonClick(int Index);
    void AutoWeightingToggleClick();
    void ResetWeightsClick();
    void AllClick();
    void NoneClick();
    // With fewer than two active notes it warns and stays open; otherwise
    // it saves and closes.
    void OKClick();

    const NoteSelection& selection() const { return m_selection; }

public slots:
    // Cancel, Escape and the close box: flags, weights and the switch go
    // back to what was handed in. Fingerings stay: the editor saved them.
    void reject() override;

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
    void placeNoteControls();
    // Shows the selection: weight boxes, arrows, read-out, toggle, names.
    void refresh();
    QString noteName(int note) const;

    NoteSelection m_selection;
    std::string m_recorderKey = "C";
    NoteTable<std::string> m_fingering;
    NoteTable<std::string> m_defaultFingering;
    FingeringExchange m_editFingering;
    std::function<void(const QString&)> m_warn;

    std::array<NoteControls, kNoteCount> m_notes;
    std::array<QLabel*, 3> m_cStaves{};
    std::array<QLabel*, 3> m_fStaves{};
    std::array<QLabel*, kNoteCount> m_cIcons{};
    std::array<QLabel*, kNoteCount> m_fIcons{};
    QPushButton* m_toggle = nullptr;
    QLabel* m_maxReadout = nullptr;
    QPushButton* m_reset = nullptr;
};

} // namespace fm
