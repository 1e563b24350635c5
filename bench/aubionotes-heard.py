#!/usr/bin/env python3
"""Turns aubionotes' output into fipplemate-detect's (the lines
bench/score-notes.py reads), so the two are scored alike.

    aubionotes -i FILE.wav | bench/aubionotes-heard.py KEY > FILE.heard

aubionotes prints a line "MIDI_NOTE ONSET_S OFFSET_S" for each note (and
lines of one number, which are no notes). Each becomes a line with its
onset as the time, no peak position ("-"), the note's frequency, no band
("-") and the recorder's note index in KEY (C or F), "-" outside the
recorder's 28 notes. aubionotes works offline: its onset is when the note
started, not when it was known.
"""
import sys

LOWEST_MIDI = {"C": 72, "F": 65}  # note index 1, as common/NoteCatalogue's midiNote
NOTE_COUNT = 28


def main(argv):
    if len(argv) != 2 or argv[1] not in LOWEST_MIDI:
        sys.exit(__doc__)
    lowest = LOWEST_MIDI[argv[1]]
    print("time_s\tposition\tfrequency_hz\tband\tnote_index")
    for line in sys.stdin:
        fields = line.split()
        if len(fields) != 3:
            continue
        midi = round(float(fields[0]))
        index = midi - lowest + 1
        frequency = 440 * 2 ** ((midi - 69) / 12)
        print(f"{float(fields[1]):.3f}\t-\t{frequency:.2f}\t-\t{index if 1 <= index <= NOTE_COUNT else '-'}")


if __name__ == "__main__":
    main(sys.argv)
