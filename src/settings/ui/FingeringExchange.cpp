#include "FingeringExchange.h"

namespace fm {

void editFingeringWithDialog(QWidget* owner, const std::string& recorderKey, int note,
                             NoteTable<std::string>& fingering, const NoteTable<std::string>& defaults)
{
    // TODO: open the fingering editor
    (void)owner;
    (void)recorderKey;
    (void)note;
    (void)fingering;
    (void)defaults;
}

} // namespace fm
