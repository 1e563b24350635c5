#include "FingeringExchange.h"

#include "notation/ui/FingeringEditorDialog.h"

namespace fm {

void editFingeringWithDialog(QWidget* owner, const std::string& recorderKey, int note,
                             NoteTable<std::string>& fingering, const NoteTable<std::string>& defaults)
{
    FingeringEditorDialog editor(owner);
    editor.SetFingering(recorderKey, note, fingering, defaults);
    editor.exec();
    editor.GetFingering(fingering);
}

} // namespace fm
