#!/usr/bin/env python3
"""Scores the notes fipplemate-detect reported against the notes played.

    bench/score-notes.py NOTES_DIR HEARD_DIR [--rests] [--delay] [--lead SECONDS]
                         [--set SET_FILE [--categories]]

Every HEARD_DIR/NAME.heard (the detector's output) is scored against
NOTES_DIR/NAME.notes (bench/RenderNoteSet.cpp): the reported notes are lined
up with the played ones in order (fewest edits; a report may only stand for
a note that started at most --lead after it and ended at most 1.5 s before
it), then counted as right, wrong (another note), missed or extra. A
recording that holds no notes makes every report extra.

--rests adds the column "in rests": the extra reports made while nothing
was played, from 0.3 s after a note's end (the plain detector reports a
note within three blocks of its end) to the next note's onset.

--lead sets how long after a report its note may start (default 0.2 s,
for times that stood for the start of a block). For reports timed when
they were made (fipplemate-detect's time now) it is 0: a report cannot
stand for a note that had not started; otherwise a repeated pitch lets a
report stand for the next note, before its onset.

--delay adds the delay from onset to naming of the rightly heard notes
(the report's time less the note's onset): its median and 90th percentile
(linear between ranks) in ms, per recording and, over all their notes, per
category.

--set names the recordings in order with a category each (lines of
"NAME<TAB>CATEGORY..."); totals per category and over all follow the
table, with the share right (of the notes played). --categories prints
only these totals.
"""
import math
import os
import statistics
import sys

BLOCK = 0.2  # a report's block ends at most this long after its time
LATE = 1.5   # a report may come this long after its note's end
SETTLED = 0.3  # after this long past a note's end, a report is in the rest


def read_played(path):
    lines = open(path).read().splitlines()
    return [tuple(map(float, line.split())) for line in lines[1:] if line.strip()]


def read_heard(path):
    heard = []
    for line in open(path).read().splitlines()[1:]:
        f = line.split("\t")
        heard.append((float(f[0]), None if f[4] == "-" else int(f[4])))
    return heard


def score(played, heard, lead=BLOCK):
    """(right, wrong, missed, extra, extra reports in rests, delays of the
    right reports from their notes' onsets)."""
    def may(k, r):
        onset, end, _ = played[k]
        t = heard[r][0]
        return onset < t + lead and t < end + LATE

    # Fewest edits; among alignments with as few, the one whose reports
    # come soonest after their notes' ends, so that a note reported twice
    # keeps its first report and the later one is the extra.
    n, m = len(played), len(heard)
    best = [[None] * (m + 1) for _ in range(n + 1)]  # (edits, lateness), step
    best[0][0] = ((0, 0.0), None)
    for k in range(n + 1):
        for r in range(m + 1):
            options = []
            if k > 0 and r > 0 and may(k - 1, r - 1):
                edits, late = best[k - 1][r - 1][0]
                same = heard[r - 1][1] == int(played[k - 1][2])
                late += max(0.0, heard[r - 1][0] - played[k - 1][1])
                options.append(((edits + (not same), late), "right" if same else "wrong"))
            if k > 0:
                options.append(((best[k - 1][r][0][0] + 1, best[k - 1][r][0][1]), "missed"))
            if r > 0:
                options.append(((best[k][r - 1][0][0] + 1, best[k][r - 1][0][1]), "extra"))
            if options:
                best[k][r] = min(options, key=lambda option: option[0])
    counts = {"right": 0, "wrong": 0, "missed": 0}
    extras = []
    delays = []
    k, r = n, m
    while k > 0 or r > 0:
        step = best[k][r][1]
        if step == "extra":
            extras.append(heard[r - 1][0])
            r -= 1
            continue
        counts[step] += 1
        if step == "right":
            delays.append(heard[r - 1][0] - played[k - 1][0])
        k -= 1
        if step != "missed":
            r -= 1

    def in_rest(t):
        # The report's block [t, t + one block) lies wholly in a rest.
        return all(t + 0.093 <= onset or t >= end + SETTLED for onset, end, _ in played)

    return (counts["right"], counts["wrong"], counts["missed"], len(extras), sum(in_rest(t) for t in extras),
            delays[::-1])


def percentile(values, share):
    ordered = sorted(values)
    at = (len(ordered) - 1) * share
    low, high = math.floor(at), math.ceil(at)
    return ordered[low] + (ordered[high] - ordered[low]) * (at - low)


def delay_columns(delays):
    if not delays:
        return f" {'-':>9} {'-':>7}"
    return f" {1000 * statistics.median(delays):9.0f} {1000 * percentile(delays, 0.9):7.0f}"


def main(argv):
    args = argv[1:]
    def switch(name):
        if name in args:
            args.remove(name)
            return True
        return False

    rests = switch("--rests")
    delay = switch("--delay")
    only_categories = switch("--categories")
    set_file = None
    if "--set" in args:
        at = args.index("--set")
        set_file = args[at + 1]
        del args[at:at + 2]
    lead = BLOCK
    if "--lead" in args:
        at = args.index("--lead")
        lead = float(args[at + 1])
        del args[at:at + 2]
    if len(args) != 2 or (only_categories and not set_file):
        sys.exit(__doc__)
    notes_dir, heard_dir = args

    if set_file:
        entries = [line.split("\t")[:2] for line in open(set_file).read().splitlines() if line.strip()]
    else:
        names = sorted(f[:-len(".heard")] for f in os.listdir(heard_dir) if f.endswith(".heard"))
        entries = [[name, ""] for name in names]
    width = max([20] + [len(name) for name, _ in entries])

    delay_head = f" {'delay med':>9} {'p90':>7}" if delay else ""
    head = f"{'recording':<{width}} {'notes':>5} {'right':>5} {'wrong':>5} {'missed':>6} {'extra':>5}"
    if rests:
        head += f" {'in rests':>8}"
    if not only_categories:
        print(head + delay_head)
    totals = {}
    delays = {}
    order = []
    for name, category in entries:
        played = read_played(os.path.join(notes_dir, name + ".notes"))
        heard = read_heard(os.path.join(heard_dir, name + ".heard"))
        right, wrong, missed, extra, in_rests, right_delays = score(played, heard, lead)
        row = (len(played), right, wrong, missed, extra, in_rests)
        line = f"{name:<{width}} {row[0]:5d} {right:5d} {wrong:5d} {missed:6d} {extra:5d}"
        if rests:
            line += f" {in_rests:8d}"
        if delay:
            line += delay_columns(right_delays)
        if not only_categories:
            print(line)
        for key in (category, "all"):
            if key not in totals:
                totals[key] = [0] * len(row)
                delays[key] = []
                order.append(key)
            totals[key] = [a + b for a, b in zip(totals[key], row)]
            delays[key] += right_delays
    if not set_file:
        return
    order.remove("all")
    order.append("all")
    if not only_categories:
        print()
    head = f"{'category':<{width}} {'notes':>5} {'right':>5} {'wrong':>5} {'missed':>6} {'extra':>5}"
    if rests:
        head += f" {'in rests':>8}"
    print(head + "  share right" + delay_head)
    for key in order:
        notes, right, wrong, missed, extra, in_rests = totals[key]
        line = f"{key:<{width}} {notes:5d} {right:5d} {wrong:5d} {missed:6d} {extra:5d}"
        if rests:
            line += f" {in_rests:8d}"
        share = f"{100 * right / notes:5.1f} %" if notes else "    -"
        if delay:
            share = f"{share:>11}" + delay_columns(delays[key])
        print(line + "  " + share)


if __name__ == "__main__":
    main(sys.argv)
