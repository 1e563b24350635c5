#pragma once

#include <functional>
#include <string>

#include "common/NoteCatalogue.h"

class QWidget;

namespace fm {

// The fingering editor exchange of an Edit button: hands the editor the
// recorder type, the note (NoteIndex 1..28), the fingering table and the
// built-in defaults, shows it modally over `owner`, and reads the table back
// into `fingering`, whichever button closed the editor. The editor saves
// the table itself on its own OK.
using FingeringExchange =
    std::function<void(QWidget* owner, const std::string& recorderKey, int note, NoteTable<std::string>& fingering,
                       const NoteTable<std::string>& defaults)>;

// The exchange with the real fingering editor dialog.
void editFingeringWithDialog(QWidget* owner, const std::string& recorderKey, int note,
                             NoteTable<std::string>& fingering, const NoteTable<std::string>& defaults);

} // namespace fm
