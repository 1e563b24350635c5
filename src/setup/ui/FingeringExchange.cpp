/*
 * Runs the real fingering editor dialog modally over the owner and hands back whatever the editor
 * reports when it closes.
 */
#include "FingeringExchange.h"

#include "notation/ui/FingeringEditorDialog.h"

namespace fm {

std::optional<NoteTable<std::string>> editFingeringWithDialog(QWidget* owner, SettingsStore& store,
                                                              const std::string& recorderKey, int note,
                                                              const NoteTable<std::string>& fingering,
                                                              const NoteTable<std::string>& defaults)
{
    FingeringEditorDialog editor(recorderKey, note, fingering, defaults, store, owner);
    // exec blocks until the editor closes, so the result is read only once the learner has
    // finished with it.
    editor.exec();
    return editor.result();
}

} // namespace fm
