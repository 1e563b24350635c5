/*
 * Supplies the note choices' default fingerings, and maps each accidental pair to the Setup string
 * holding its preference.
 */
#include "PracticeSettings.h"

#include "common/Fingering.h"

namespace fm {

NoteTable<std::string> NoteChoice::defaultFingerings()
{
    return fm::defaultFingering();
}

const std::string& SetupChoices::preference(AccidentalPair pair) const
{
    switch (pair) {
    case AccidentalPair::AB: return abAccidental;
    case AccidentalPair::CD: return cdAccidental;
    case AccidentalPair::DE: return deAccidental;
    case AccidentalPair::FG: return fgAccidental;
    // GA, and any value outside the named pairs, falls through to gaAccidental.
    case AccidentalPair::GA: break;
    }
    return gaAccidental;
}

std::string& SetupChoices::preference(AccidentalPair pair)
{
    return const_cast<std::string&>(static_cast<const SetupChoices&>(*this).preference(pair));
}

} // namespace fm
