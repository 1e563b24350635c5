#!/usr/bin/env python3
"""Makes the recordings for listening in real rooms, each NAME.wav with its
NAME.notes (the notes played, see bench/RenderNoteSet.cpp), and SET.tsv
naming them in order: "NAME<TAB>CATEGORY<TAB>KEY<TAB>what it holds".

    bench/room-set.py BUILD_DIR DIR

The notes come from BUILD_DIR/bench/fipplemate_render_note_set with two
Debian soundfonts; sox makes the noise. Everything is seeded, so the same
set comes out every time.

Levels: a recording's note level is the RMS of its samples over the spans
its table gives for the notes (onset to end), i.e. over the sounding notes
only; the rests are silent. "N dB below the notes" is noise whose RMS over
the whole recording is 10^(-N/20) of that. A burst "as loud as a note" has
that RMS over its own samples.
"""
import array
import os
import random
import subprocess
import sys
import tempfile
import wave

RATE = 44100
FONTS = {"tim": "/usr/share/sounds/sf2/TimGM6mb.sf2", "fluid": "/usr/share/sounds/sf2/FluidR3_GM.sf2"}
RECORDERS = {"soprano": ("C", 11), "alto": ("F", 21)}
# Note lengths and rests (ms) of the recordings of notes alone.
HELD, GAP, NOTES = (200, 1000), (300, 700), 20
STYLES = {
    # style: (seed offset, renderer flags, what)
    "plain": (0, ["--velocity", "100"], "notes at a moderate dynamic"),
    "soft": (1, ["--velocity", "40", "--gain", "0.5"], "soft notes, further from the microphone"),
    "vibrato": (2, ["--velocity", "100", "--modulation", "64"], "notes with the soundfont's vibrato"),
}
NOISES = [("white", 20), ("white", 10), ("pink", 20), ("pink", 10)]
BURST_KINDS = ["white", "highpass", "pink"]


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2 and w.getframerate() == RATE, path
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def write_wav(path, samples):
    data = array.array("h", samples)
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def rms(samples):
    return (sum(s * s for s in samples) / len(samples)) ** 0.5 if samples else 0.0


def read_table(path):
    lines = open(path).read().splitlines()
    return lines[0], [tuple(map(float, line.split())) for line in lines[1:] if line.strip()]


def note_rms(samples, notes):
    """The RMS over the notes' spans only."""
    total = count = 0
    for onset, end, _ in notes:
        span = samples[round(onset * RATE):round(end * RATE)]
        total += sum(s * s for s in span)
        count += len(span)
    return (total / count) ** 0.5


def sox_noise(path, seconds, kind):
    """Steady noise from sox (the same every run: -R seeds it)."""
    effects = {"white": ["whitenoise"], "pink": ["pinknoise"], "highpass": ["whitenoise"]}[kind]
    command = ["sox", "-R", "-D", "-n", "-r", str(RATE), "-c", "1", "-b", "16", path,
               "synth", f"{seconds:.3f}", *effects, "vol", "0.3"]
    if kind == "highpass":
        command += ["highpass", "1000"]
    subprocess.run(command, check=True)
    return read_wav(path)


def mix(notes, noise, gain):
    """notes + gain * noise, and how many samples had to be clipped."""
    out = array.array("h", bytes(2 * len(notes)))
    clipped = 0
    for i, (a, b) in enumerate(zip(notes, noise)):
        s = a + round(gain * b)
        if s > 32767 or s < -32768:
            clipped += 1
            s = max(-32768, min(32767, s))
        out[i] = s
    return out, clipped


def fitted(piece, level):
    """A burst: `piece` scaled to RMS `level`, with 5 ms fades against clicks."""
    fade = RATE * 5 // 1000
    shaped = [s * min(1.0, (i + 1) / fade, (len(piece) - i) / fade) for i, s in enumerate(piece)]
    gain = level / rms(shaped)
    return [round(s * gain) for s in shaped]


class Noises:
    """Long stretches of each noise to cut pieces from, so that no two
    recordings or bursts hear the same noise."""

    def __init__(self, work):
        self.pool = {kind: sox_noise(os.path.join(work, kind + ".wav"), 120, kind) for kind in ("white", "pink", "highpass")}
        self.at = {kind: 0 for kind in self.pool}

    def take(self, kind, count):
        pool = self.pool[kind]
        if self.at[kind] + count > len(pool):
            self.at[kind] = 0
        start = self.at[kind]
        self.at[kind] += count
        return pool[start:start + count]


def render(build, base, font, key, seed, flags, held=HELD, gap=GAP, notes=NOTES):
    subprocess.run([os.path.join(build, "bench", "fipplemate_render_note_set"), "--recording", base,
                    "--soundfont", FONTS[font], "--key", key, "--notes", str(notes), "--held", str(held[0]),
                    str(held[1]), "--gap", str(gap[0]), str(gap[1]), "--seed", str(seed), *flags], check=True)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    build, out = argv[1], argv[2]
    for path in FONTS.values():
        if not os.path.exists(path):
            sys.exit(f"room-set: no {path} (packages timgm6mb-soundfont, fluid-soundfont-gm)")
    os.makedirs(out, exist_ok=True)
    rows = []
    with tempfile.TemporaryDirectory() as work:
        noises = Noises(work)
        shuffle = random.Random(7)

        # Notes alone, and the plain ones in steady noise.
        for font in FONTS:
            for recorder, (key, seed) in RECORDERS.items():
                for style, (offset, flags, what) in STYLES.items():
                    name = f"{font}_{recorder}_{style}"
                    render(build, os.path.join(out, name), font, key, seed + offset, flags)
                    rows.append((name, "clean" if style == "plain" else style, key, f"{recorder}, {font}: {what}"))
                name = f"{font}_{recorder}_plain"
                samples = read_wav(os.path.join(out, name + ".wav"))
                header, notes = read_table(os.path.join(out, name + ".notes"))
                level = note_rms(samples, notes)
                for kind, below in NOISES:
                    noise = noises.take(kind, len(samples))
                    gain = level * 10 ** (-below / 20) / rms(noise)
                    mixed, clipped = mix(samples, noise, gain)
                    noisy = f"{name}_{kind}{below}"
                    write_wav(os.path.join(out, noisy + ".wav"), mixed)
                    with open(os.path.join(out, noisy + ".notes"), "w") as table:
                        table.write(open(os.path.join(out, name + ".notes")).read())
                    what = f"{recorder}, {font}: the plain notes in steady {kind} noise {below} dB below them"
                    if clipped:
                        what += f" ({clipped} samples clipped)"
                    rows.append((noisy, f"{kind} -{below} dB", key, what))

        # Bursts alone: 20 s, each burst 0.5 to 1 s as loud as the plain
        # soprano notes, with silence between.
        _, reference = read_table(os.path.join(out, "tim_soprano_plain.notes"))
        level = note_rms(read_wav(os.path.join(out, "tim_soprano_plain.wav")), reference)
        track = [0] * (RATE // 2)
        kinds = []
        while True:
            kind = BURST_KINDS[len(kinds) % len(BURST_KINDS)]
            length = round(shuffle.uniform(0.5, 1.0) * RATE)
            rest = round(shuffle.uniform(0.5, 1.5) * RATE)
            if len(track) + length + RATE // 2 > 20 * RATE:
                break
            track += fitted(noises.take(kind, length), level)
            track += [0] * min(rest, 20 * RATE - len(track))
            kinds.append(kind)
        track += [0] * (20 * RATE - len(track))
        write_wav(os.path.join(out, "bursts_alone.wav"), track)
        with open(os.path.join(out, "bursts_alone.notes"), "w") as table:
            table.write("key C\n")
        rows.append(("bursts_alone", "bursts alone", "C",
                     f"{len(kinds)} noise bursts (white, high-passed at 1 kHz, pink in turn) "
                     "as loud as a note, silence between; no notes"))

        # Notes with a burst in each rest: rests of 1.6 to 2.2 s, the burst
        # 0.4 s after the note's end, at least 0.3 s before the next.
        for font, recorder in (("tim", "soprano"), ("fluid", "alto")):
            key, seed = RECORDERS[recorder]
            name = f"{font}_{recorder}_bursts"
            base = os.path.join(out, name)
            render(build, base, font, key, seed + 5, ["--velocity", "100"], held=(300, 900), gap=(1600, 2200),
                   notes=15)
            samples = read_wav(base + ".wav")
            _, notes = read_table(base + ".notes")
            level = note_rms(samples, notes)
            bursts = [0] * len(samples)
            for n, (_, end, _) in enumerate(notes[:-1]):
                start = round((end + 0.4) * RATE)
                room = notes[n + 1][0] - end - 0.7
                length = round(shuffle.uniform(0.5, min(1.0, room)) * RATE)
                kind = BURST_KINDS[n % len(BURST_KINDS)]
                bursts[start:start + length] = fitted(noises.take(kind, length), level)
            mixed, clipped = mix(samples, bursts, 1.0)
            write_wav(base + ".wav", mixed)
            what = f"{recorder}, {font}: {len(notes)} notes with a burst as loud as them in each rest"
            if clipped:
                what += f" ({clipped} samples clipped)"
            rows.append((name, "notes + bursts", key, what))

    with open(os.path.join(out, "SET.tsv"), "w") as listing:
        for row in rows:
            listing.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main(sys.argv)
