#pragma once

#include <string>

#include "common/NoteCatalogue.h"

namespace fm::test {

// Every note's fingering made distinct, so that an entry stored or shown in
// the wrong place shows.
inline NoteTable<std::string> numbered()
{
    NoteTable<std::string> t{};
    for (int i = 1; i <= kNoteCount; ++i) {
        std::string s(9, 'O');
        for (int bit = 0; bit < 5; ++bit)
            if (i & (1 << bit))
                s[static_cast<std::size_t>(1 + bit)] = 'C';
        t[i] = s;
    }
    return t;
}

} // namespace fm::test
