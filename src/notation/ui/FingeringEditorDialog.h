#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <string>

#include "common/NoteCatalogue.h"
#include "notation/FingeringEditor.h"
#include "notation/ui/NotationDisplay.h"

class QLabel;
class QPushButton;

namespace fm {

class PictureButton;

// Form7, "Fipplemate - Fingering": the fingering of one note of a recorder key
// as a thumb-up chart whose holes change with each click, its name, and the
// note on a staff. Back and Forward move through the 28 notes, Default
// restores the shown note's built-in fingering. OK writes the whole table to
// the key's fingering section of the settings file; Cancel, Escape and the
// close box give the table back as it came and write nothing.
class FingeringEditorDialog : public QDialog {
    Q_OBJECT
public:
    // `warn` shows a failure to save (a warning box captioned "Fipplemate"
    // when none is given).
    explicit FingeringEditorDialog(QWidget* parent = nullptr, std::function<void(const QString&)> warn = {});

    // The key ("C" soprano, anything else alto), the note to open on (1..28),
    // the table to edit and the built-in defaults; entries 1..28 are copied.
    void SetFingering(const std::string& passRecorderKey, int passFingerPos,
                      const NoteTable<std::string>& passFingering, const NoteTable<std::string>& passDefaultFingering);
    // Copies the working table's entries 1..28 out: the edited table after
    // OK, the table as it came after Cancel. Works after the dialog closed.
    void GetFingering(NoteTable<std::string>& passFingering) const;

    // Cancel: every way of closing but OK comes here.
    void reject() override;

private:
    void showNote();
    void showHole(int position);
    void clickHole(int position);
    void okay();

    FingeringEditor m_editor;
    std::function<void(const QString&)> m_warn;
    // Each position's pictures by their state ("Open", "Closed", ...).
    std::array<std::map<std::string, PictureButton*>, kHolePositionCount> m_holes;
    StaffPictures m_staff;
};

} // namespace fm
