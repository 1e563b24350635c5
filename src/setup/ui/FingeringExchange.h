#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/NoteCatalogue.h"

class QWidget;

namespace fm {

class SettingsStore;

// The fingering editor exchange of an Edit button: shows the editor modally
// over `owner` on the note (NoteIndex 1..28) of the recorder type's
// fingering table, with the built-in defaults. Gives back the edited table
// when the editor's OK closed it, having saved it through `store`; nothing
// when any other way closed it.
using FingeringExchange = std::function<std::optional<NoteTable<std::string>>(
    QWidget* owner, SettingsStore& store, const std::string& recorderKey, int note,
    const NoteTable<std::string>& fingering, const NoteTable<std::string>& defaults)>;

// The exchange with the real fingering editor dialog.
std::optional<NoteTable<std::string>> editFingeringWithDialog(QWidget* owner, SettingsStore& store,
                                                              const std::string& recorderKey, int note,
                                                              const NoteTable<std::string>& fingering,
                                                              const NoteTable<std::string>& defaults);

} // namespace fm
