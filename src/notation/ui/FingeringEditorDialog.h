#pragma once

#include <QDialog>

#include <array>
#include <map>
#include <optional>
#include <string>

#include "common/NoteCatalogue.h"
#include "notation/FingeringEditor.h"
#include "notation/ui/NotationDisplay.h"

class QLabel;
class QPushButton;

namespace fm {

class PictureButton;
class SettingsStore;

// Form7, "Fipplemate - Fingering": the fingering of one note of a recorder key
// as a thumb-up chart whose holes change with each click, its name, and the
// note on a staff. Back and Forward move through the 28 notes, Default
// restores the shown note's built-in fingering. OK saves the whole table
// through the store, to the key's fingering section, and gives it back;
// Cancel, Escape and the close box give nothing back and save nothing.
class FingeringEditorDialog : public QDialog {
    Q_OBJECT
public:
    // The key ("C" soprano, anything else alto), the note to open on (1..28),
    // the table to edit and the built-in defaults; entries 1..28 are copied.
    // The store saves OK's table and tells the learner when it cannot.
    FingeringEditorDialog(const std::string& recorderKey, int note, const NoteTable<std::string>& fingering,
                          const NoteTable<std::string>& defaults, SettingsStore& store, QWidget* parent = nullptr);

    // The edited table after OK, also when the file missed it; nothing
    // otherwise. QDialog::result() still gives the dialog's code.
    const std::optional<NoteTable<std::string>>& result() const { return m_result; }
    // The table being edited, clicks on the shown note not yet stored.
    const FingeringEditor& editor() const { return m_editor; }

    // Cancel: every way of closing but OK comes here.
    void reject() override;

private:
    void showNote();
    void showHole(int position);
    void clickHole(int position);
    void okay();

    FingeringEditor m_editor;
    SettingsStore& m_store;
    std::optional<NoteTable<std::string>> m_result;
    // Each position's pictures by their state ("Open", "Closed", ...).
    std::array<std::map<std::string, PictureButton*>, kHolePositionCount> m_holes;
    StaffPictures m_staff;
};

} // namespace fm
