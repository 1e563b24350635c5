#!/usr/bin/python3
# The probe of bench/ui-stall.sh: asks the program of process PID, through
# its accessibility interface, for its window's place on screen every
# INTERVAL ms for SECONDS, and times each answer. Qt answers accessibility
# calls on the window's own thread, so an answer late by N ms means that
# thread was busy for N ms.
#   ui-stall-probe.py PID SECONDS [INTERVAL_MS]
# Prints one line: calls, median and maximum answer time in ms, and how many
# took longer than 50 ms. Needs the system python with python3-gi and
# gir1.2-atspi-2.0, inside a session from gui-session.sh.
import statistics
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find_window(pid, deadline):
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                return app.get_child_at_index(0)
        time.sleep(0.2)
    sys.exit("ui-stall-probe: process %d has no window on the accessibility bus" % pid)


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit("usage: ui-stall-probe.py PID SECONDS [INTERVAL_MS]")
    pid, seconds = int(argv[1]), float(argv[2])
    interval = (float(argv[3]) if len(argv) == 4 else 10.0) / 1000.0
    # A stalled program must be waited for, not given up on: the wait is the figure.
    Atspi.set_timeout(30000, 30000)
    control = find_window(pid, time.monotonic() + 30)
    times = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        start = time.perf_counter()
        # Never cached on the client side: every call reaches the program.
        control.get_extents(Atspi.CoordType.SCREEN)
        times.append((time.perf_counter() - start) * 1000.0)
        time.sleep(interval)
    over = sum(1 for t in times if t > 50.0)
    print("calls %d  median %.1f ms  max %.1f ms  over 50 ms: %d" % (len(times), statistics.median(times), max(times), over))


if __name__ == "__main__":
    main(sys.argv)
