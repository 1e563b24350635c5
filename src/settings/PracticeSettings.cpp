#include "PracticeSettings.h"

#include "common/Fingering.h"

namespace fm {

NoteTable<std::string> PracticeSettings::defaultFingerings()
{
    return fm::defaultFingering();
}

const std::string& PracticeSettings::preference(AccidentalPair pair) const
{
    switch (pair) {
    case AccidentalPair::AB: return abAccidental;
    case AccidentalPair::CD: return cdAccidental;
    case AccidentalPair::DE: return deAccidental;
    case AccidentalPair::FG: return fgAccidental;
    case AccidentalPair::GA: break;
    }
    return gaAccidental;
}

} // namespace fm
