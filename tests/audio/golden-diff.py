#!/usr/bin/env python3
"""Says which notes moved between two outputs of fipplemate-detect.

    tests/audio/golden-diff.py GOLDEN.heard NEW.heard [PLAYED.notes]

The reports are lined up by their note indices in order; then each change
is one line: a note reported at another time, a report lost, a new one, a
note heard as another (a report within 0.25 s of the old one), or the same
note and time with other figures. With
the table of the notes played (bench/RenderNoteSet.cpp), each line also
names the note that was sounding, or had last sounded, at the report.
"""
import difflib
import sys

NEAR = 0.25  # s: reports this close stand for the same sound


def read(path):
    lines = open(path).read().splitlines()
    return lines[0] if lines else "", [line.split("\t") for line in lines[1:] if line.strip()]


def played_at(played, time):
    """The played note sounding at `time`, or the last one before it."""
    before = [note for note in played if note[0] <= time]
    if not before:
        return ""
    onset, end, index = before[-1]
    return f"  [played: note {int(index)}, {onset:.3f}-{end:.3f} s]"


def note(report):
    return "no note" if report[4] == "-" else f"note {report[4]}"


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(__doc__)
    golden_head, golden = read(argv[1])
    new_head, new = read(argv[2])
    played = []
    if len(argv) == 4:
        played = [tuple(map(float, line.split())) for line in open(argv[3]).read().splitlines()[1:] if line.strip()]

    def where(report):
        return played_at(played, float(report[0]))

    if golden_head != new_head:
        print(f"  header: {golden_head!r} -> {new_head!r}")
    matcher = difflib.SequenceMatcher(None, [r[4] for r in golden], [r[4] for r in new], autojunk=False)
    for op, a0, a1, b0, b1 in matcher.get_opcodes():
        if op == "equal":
            for was, now in zip(golden[a0:a1], new[b0:b1]):
                if was[0] != now[0]:
                    shift = 1000 * (float(now[0]) - float(was[0]))
                    print(f"  moved: {note(was)} at {was[0]} s -> {now[0]} s ({shift:+.0f} ms){where(was)}")
                elif was != now:
                    print(f"  same time, other figures: {note(was)} at {was[0]} s: "
                          f"{' '.join(was[1:4] + was[5:])} -> {' '.join(now[1:4] + now[5:])}{where(was)}")
            continue
        # Within a changed stretch, a report pairs with the other side's
        # nearest one in time, if near enough to be the same sound.
        lines, left = [], list(new[b0:b1])
        for was in golden[a0:a1]:
            near = min(left, key=lambda now: abs(float(now[0]) - float(was[0])), default=None)
            if near is not None and abs(float(near[0]) - float(was[0])) <= NEAR:
                left.remove(near)
                lines.append((float(was[0]), f"heard as another: {note(was)} at {was[0]} s -> {note(near)} at "
                                             f"{near[0]} s{where(was)}"))
            else:
                lines.append((float(was[0]), f"lost: {note(was)} at {was[0]} s{where(was)}"))
        lines += [(float(now[0]), f"new: {note(now)} at {now[0]} s{where(now)}") for now in left]
        for _, line in sorted(lines):
            print("  " + line)

if __name__ == "__main__":
    main(sys.argv)
