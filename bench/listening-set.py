#!/usr/bin/env python3
"""Makes the recordings of connected playing, each NAME.wav with its
NAME.notes (the notes played, see bench/RenderNoteSet.cpp), and SET.tsv
naming them in order: "NAME<TAB>CATEGORY<TAB>KEY<TAB>what it holds", and for
a recording the detector must be told something of, "<TAB>its flags".

    bench/listening-set.py BUILD_DIR DIR [--small]

Every recording plays one fixed 28-note melody (each of the recorder's 28
notes once, steps and leaps up to two octaves), on the soprano (key C) and
the alto (key F), from every General MIDI soundfont installed: TimGM6mb,
FluidR3 and MuseScore General when its package is there. The categories:

  clean            1 s notes 0.6 s apart, at a moderate dynamic
  soft             the same, soft and further from the microphone
  vibrato          the same with the soundfont's vibrato (modulation wheel)
  white/pink -N dB the clean notes in steady noise N = 20 and 10 dB below them
  hum              the clean notes with mains hum (50 Hz and harmonics) 10 dB below
  clipped          the clean notes 24 dB louder, clipped to 16 bits
  A=442            the clean notes tuned 7.85 cents sharp
  A=415            a baroque recorder: the clean notes a semitone and 1.27
                   cents flat, heard with the detector told --a4 415
  fast 150/90      150 ms notes 90 ms apart
  fast 250/150     250 ms notes 150 ms apart
  legato           400 ms notes slurred: each starts as the last ends
  tongued repeats  each note two to four times, 30 to 60 ms stops between
  reverberant      the clean and the 250/150 melodies through sox's reverb 50
  trills           four slurred trills of about 2 s, 8 notes a second, two a
                   semitone wide and two a whole tone
  breath           noise bursts alone, no notes (white, high-passed, pink)

--small makes the golden tests' set instead: every category, but only
TimGM6mb for the soprano and FluidR3 for the alto, and a few notes each.

The notes come from BUILD_DIR/bench/fipplemate_render_note_set; sox makes,
mixes and treats everything else, as many jobs at a time as there are
cores. Everything is seeded, so the same set comes out every time.

Levels, as in bench/room-set.py: a recording's note level is the RMS of its
samples over the spans its table gives for the notes. "N dB below the
notes" is noise whose RMS over the whole recording is 10^(-N/20) of that;
a breath burst has the soprano or alto clean notes' level over its own
samples.
"""
import array
import concurrent.futures
import glob
import operator
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 44100
RECORDERS = {"soprano": "C", "alto": "F"}
MELODY = [1, 5, 8, 6, 3, 10, 13, 12, 15, 17, 20, 18, 22, 25, 24, 28, 27, 23, 19, 21, 16, 14, 11, 9, 7, 4, 2, 26]
# Trills: (lower, upper) note indices, a semitone and a whole tone apart.
TRILLS = [(4, 5), (9, 11), (16, 17), (20, 22)]
TRILL_NOTES = 16  # at 125 ms: 2 s
NOISES = [("white", 20), ("white", 10), ("pink", 20), ("pink", 10)]
HUM_BELOW = 10
# Mains hum: 50 Hz and its harmonics, odd ones strongest, with amplitudes.
HUM = [(50, 1.0), (100, 0.5), (150, 0.4), (200, 0.15), (250, 0.2), (300, 0.08), (350, 0.1)]
BURST_KINDS = ["white", "highpass", "pink"]
POOL_SECONDS = 240
SLOW = ["--held", "1000", "1000", "--gap", "600", "600"]
# A=415 in cents from 440: 1200 x log2(415 / 440).
A415_CENTS = "-101.27"


def fonts(small):
    found = {"tim": "/usr/share/sounds/sf2/TimGM6mb.sf2", "fluid": "/usr/share/sounds/sf2/FluidR3_GM.sf2"}
    for path in found.values():
        if not os.path.exists(path):
            sys.exit(f"listening-set: no {path} (packages timgm6mb-soundfont, fluid-soundfont-gm)")
    if small:
        return {"soprano": [("tim", found["tim"])], "alto": [("fluid", found["fluid"])]}
    musescore = sorted({os.path.realpath(p) for p in glob.glob("/usr/share/sounds/sf3/MuseScore_General*.sf3")})
    if musescore:
        found["musescore"] = musescore[0]
    else:
        print("listening-set: no MuseScore General soundfont (package musescore-general-soundfont-small); "
              "the set is made without it", file=sys.stderr)
    return {recorder: list(found.items()) for recorder in RECORDERS}


def run(command):
    """Runs a command; returns its stderr (sox warns there of clipping)."""
    done = subprocess.run(command, check=True, stderr=subprocess.PIPE, text=True)
    return done.stderr


def clipped_count(warnings):
    return sum(int(n) for n in re.findall(r"clipped (\d+) samples", warnings))


def read_table(path):
    lines = open(path).read().splitlines()
    return [tuple(map(float, line.split())) for line in lines[1:] if line.strip()]


def frames(path):
    with wave.open(path, "rb") as w:
        return w.getnframes()


def note_level(path):
    """RMS over the notes' spans, as a share of full scale."""
    with wave.open(path + ".wav", "rb") as w:
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        samples.byteswap()
    total = count = 0
    for onset, end, _ in read_table(path + ".notes"):
        span = samples[round(onset * RATE):round(end * RATE)]
        total += sum(map(operator.mul, span, span))
        count += len(span)
    return (total / count) ** 0.5 / 32768


def sox_rms(path):
    out = run(["sox", path, "-n", "stat"])
    return float(re.search(r"RMS\s+amplitude:\s+([0-9.]+)", out).group(1))


def excerpt(melody, start, count):
    """`count` notes of the melody from `start` on, going round."""
    return [melody[(start + k) % len(melody)] for k in range(count)]


def phrases(groups):
    return " / ".join(" ".join(map(str, group)) for group in groups)


class Maker:
    def __init__(self, build, out, work, workers):
        self.renderer = os.path.join(build, "bench", "fipplemate_render_note_set")
        self.out, self.work = out, work
        self.pool = concurrent.futures.ThreadPoolExecutor(workers)
        self.shuffle = random.Random(25)

    def path(self, name):
        return os.path.join(self.out, name)

    def all(self, jobs):
        """Runs the jobs (callables) side by side; their results in order."""
        return [job.result() for job in [self.pool.submit(job) for job in jobs]]

    def render(self, name, soundfont, key, melody, seed, flags):
        return lambda: run([self.renderer, "--recording", self.path(name), "--soundfont", soundfont, "--key", key,
                            "--melody", melody, "--seed", str(seed), *flags])

    def copy_table(self, source, name):
        shutil.copyfile(self.path(source) + ".notes", self.path(name) + ".notes")

    def mix(self, source, name, noise, gain):
        """source + gain * a piece of the noise pool, from a seeded offset."""
        length = frames(self.path(source) + ".wav")
        offset = self.shuffle.randrange(POOL_SECONDS * RATE - length)

        def job():
            self.copy_table(source, name)
            piece = f"|sox {noise} -p trim {offset}s {length}s"
            return clipped_count(run(["sox", "-R", "-D", "-m", "-v", "1", self.path(source) + ".wav", "-v",
                                      f"{gain:.6f}", piece, self.path(name) + ".wav"]))
        return job

    def treat(self, source, name, effects, guard=False):
        """source through sox's effects; with `guard`, with headroom inside
        them, so that only the result would clip."""
        def job():
            self.copy_table(source, name)
            return clipped_count(run(["sox", "-R", "-D", *(["-G"] if guard else []), self.path(source) + ".wav",
                                      self.path(name) + ".wav", *effects]))
        return job

    def pools(self):
        """Long stretches of each noise and of hum to cut pieces from, with
        their RMS."""
        made = {}
        for kind in ("white", "pink", "highpass", "hum"):
            made[kind] = os.path.join(self.work, kind + ".wav")
        def synth(kind, channels, *effects):
            # A null input of as many channels as the synth effect makes.
            return lambda: run(["sox", "-R", "-D", "-r", str(RATE), "-c", str(channels), "-n", "-b", "16", "-c", "1",
                                made[kind], "synth", str(POOL_SECONDS), *effects])
        self.all([
            synth("white", 1, "whitenoise", "vol", "0.3"),
            synth("pink", 1, "pinknoise", "vol", "0.3"),
            synth("highpass", 1, "whitenoise", "vol", "0.3", "highpass", "1000"),
            synth("hum", len(HUM), *[w for f, _ in HUM for w in ("sine", str(f))],
                  "remix", ",".join(f"{c + 1}v{a * 0.3 / len(HUM):.4f}" for c, (_, a) in enumerate(HUM))),
        ])
        return made, dict(zip(made, self.all([lambda p=p: sox_rms(p) for p in made.values()])))

    def breath(self, name, key, level, seconds, pools, rms):
        """Bursts of 0.5 to 1 s at `level`, 0.5 to 1.5 s of silence between,
        the kinds in turn."""
        pieces, at, kinds = [], 0.5, []
        while True:
            kind = BURST_KINDS[len(kinds) % len(BURST_KINDS)]
            length = round(self.shuffle.uniform(0.5, 1.0) * RATE)
            rest = round(self.shuffle.uniform(0.5, 1.5) * RATE)
            if at * RATE + length + RATE // 2 > seconds * RATE:
                break
            offset = self.shuffle.randrange(POOL_SECONDS * RATE - length)
            pieces.append((kind, offset, length, rest))
            at += (length + rest) / RATE
            kinds.append(kind)

        def job():
            bursts = []
            for n, (kind, offset, length, rest) in enumerate(pieces):
                burst = os.path.join(self.work, f"{name}_{n}.wav")
                run(["sox", "-R", "-D", pools[kind], burst, "trim", f"{offset}s", f"{length}s",
                     "vol", f"{level / rms[kind]:.6f}", "fade", "t", "0.005", f"{length}s", "0.005",
                     "pad", "0.5" if n == 0 else "0", f"{rest}s"])
                bursts.append(burst)
            run(["sox", "-R", "-D", *bursts, self.path(name) + ".wav", "pad", "0", "10", "trim", "0",
                 f"{seconds * RATE}s"])
            with open(self.path(name) + ".notes", "w") as table:
                table.write(f"key {key}\n")
        what = (f"{len(kinds)} noise bursts (white, high-passed at 1 kHz, pink in turn) as loud as the clean "
                "notes, silence between; no notes")
        return job, what


def main(argv):
    args = argv[1:]
    small = "--small" in args
    if small:
        args.remove("--small")
    if len(args) != 2:
        sys.exit(__doc__)
    build, out = args
    if not shutil.which("sox"):
        sys.exit("listening-set: sox missing (package sox)")
    by_recorder = fonts(small)
    os.makedirs(out, exist_ok=True)
    workers = max(1, len(os.sched_getaffinity(0)))
    rows = []
    with tempfile.TemporaryDirectory() as work:
        maker = Maker(build, out, work, workers)
        pools, rms = maker.pools()
        notes = 5 if small else len(MELODY)
        trills = TRILLS[1:3] if small else TRILLS
        renders, derived, clean_of = [], [], {}
        plan = [
            # name, category, renderer flags, what
            ("clean", "clean", [*SLOW, "--velocity", "100"], "1 s notes 0.6 s apart"),
            ("soft", "soft", [*SLOW, "--velocity", "40", "--gain", "0.5"],
             "soft 1 s notes 0.6 s apart, further from the microphone"),
            ("vibrato", "vibrato", [*SLOW, "--velocity", "100", "--modulation", "64"],
             "1 s notes 0.6 s apart with vibrato"),
            ("a442", "A=442", [*SLOW, "--velocity", "100", "--tune", "7.85"], "1 s notes 0.6 s apart tuned to A=442"),
            ("fast150", "fast 150/90", ["--held", "150", "150", "--gap", "90", "90", "--velocity", "100"],
             "150 ms notes 90 ms apart"),
            ("fast250", "fast 250/150", ["--held", "250", "250", "--gap", "150", "150", "--velocity", "100"],
             "250 ms notes 150 ms apart"),
            ("legato", "legato", ["--held", "400", "400", "--gap", "600", "600", "--legato", "--velocity", "100"],
             "400 ms notes slurred"),
        ]
        for recorder, key in RECORDERS.items():
            for f, (font, soundfont) in enumerate(by_recorder[recorder]):
                base = f"{font}_{recorder}"
                seed = 100 * f + (0 if recorder == "soprano" else 50)
                # The full set plays the whole melody; the small one a
                # different excerpt in each recording.
                tunes = (excerpt(MELODY, k * notes, notes) for k in range(len(plan) + 1))
                for (suffix, category, flags, what), tune in zip(plan, tunes):
                    name = f"{base}_{suffix}"
                    renders.append(maker.render(name, soundfont, key, " ".join(map(str, tune)), seed, flags))
                    rows.append((name, category, key, f"{recorder}, {font}: {what}"))
                times = random.Random(seed)
                repeated = [n for n in next(tunes)[:3 if small else notes] for _ in range(times.randint(2, 4))]
                name = f"{base}_repeats"
                renders.append(maker.render(name, soundfont, key, " ".join(map(str, repeated)), seed,
                                            ["--held", "180", "260", "--gap", "30", "60", "--velocity", "100"]))
                rows.append((name, "tongued repeats", key,
                             f"{recorder}, {font}: {len(repeated)} notes of 180 to 260 ms, each pitch 2 to 4 times, "
                             "30 to 60 ms stops"))
                name = f"{base}_trills"
                renders.append(maker.render(name, soundfont, key,
                                            phrases([[a, b] * (TRILL_NOTES // 2) for a, b in trills]), seed,
                                            ["--held", "125", "125", "--gap", "600", "600", "--legato",
                                             "--velocity", "100"]))
                rows.append((name, "trills", key,
                             f"{recorder}, {font}: {len(trills)} slurred trills of {TRILL_NOTES} notes, "
                             "8 a second, " + ", ".join(f"{a}-{b}" for a, b in trills)))
                # After the others, so that their excerpts stay what they
                # were; round the melody's end to its start, its lowest note.
                name = f"{base}_a415"
                tune = excerpt(MELODY, len(MELODY) - 3, notes)
                renders.append(maker.render(name, soundfont, key, " ".join(map(str, tune)), seed,
                                            [*SLOW, "--velocity", "100", "--tune", A415_CENTS]))
                rows.append((name, "A=415", key, f"{recorder}, {font}: 1 s notes 0.6 s apart tuned to A=415",
                             "--a4 415"))
                clean_of.setdefault(recorder, f"{base}_clean")
                derived.append((base, recorder, font, key))

        maker.all(renders)

        jobs, extra_rows = [], []
        for base, recorder, font, key in derived:
            level = note_level(maker.path(f"{base}_clean"))
            for kind, below in NOISES:
                name = f"{base}_{kind}{below}"
                gain = level * 10 ** (-below / 20) / rms[kind]
                jobs.append(maker.mix(f"{base}_clean", name, pools[kind], gain))
                extra_rows.append((name, f"{kind} -{below} dB", key,
                                   f"{recorder}, {font}: the clean notes in steady {kind} noise {below} dB below them"))
            name = f"{base}_hum"
            jobs.append(maker.mix(f"{base}_clean", name, pools["hum"], level * 10 ** (-HUM_BELOW / 20) / rms["hum"]))
            extra_rows.append((name, "hum", key, f"{recorder}, {font}: the clean notes with mains hum "
                               f"(50 Hz and harmonics) {HUM_BELOW} dB below them"))
            name = f"{base}_clipped"
            jobs.append(maker.treat(f"{base}_clean", name, ["gain", "24"]))
            extra_rows.append((name, "clipped", key, f"{recorder}, {font}: the clean notes 24 dB louder, clipped"))
            for source, category, what in (("clean", "reverberant 1000/600", "1 s notes 0.6 s apart"),
                                           ("fast250", "reverberant 250/150", "250 ms notes 150 ms apart")):
                name = f"{base}_reverb_{source}"
                jobs.append(maker.treat(f"{base}_{source}", name, ["reverb", "50"], guard=True))
                extra_rows.append((name, category, key, f"{recorder}, {font}: {what} through sox reverb 50"))
        for recorder, key in RECORDERS.items():
            job, what = maker.breath(f"breath_{recorder}", key, note_level(maker.path(clean_of[recorder])),
                                     10 if small else 20, pools, rms)
            jobs.append(job)
            extra_rows.append((f"breath_{recorder}", "breath", key, f"{clean_of[recorder]} level: {what}"))
        for row, clipped in zip(extra_rows, maker.all(jobs)):
            rows.append(row if not clipped else (*row[:3], f"{row[3]} ({clipped} samples clipped)"))

    order = ["clean", "soft", "vibrato", "white -20 dB", "white -10 dB", "pink -20 dB", "pink -10 dB", "hum",
             "clipped", "A=442", "A=415", "fast 250/150", "fast 150/90", "legato", "tongued repeats", "reverberant 1000/600",
             "reverberant 250/150", "trills", "breath"]
    rows.sort(key=lambda row: order.index(row[1]))
    with open(os.path.join(out, "SET.tsv"), "w") as listing:
        for row in rows:
            listing.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main(sys.argv)
