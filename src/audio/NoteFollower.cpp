#include "audio/NoteFollower.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fm {

namespace {

constexpr double kRate = 44100;

// Periods of 16..140 samples: 315 .. 2756 Hz, the peak search's span.
constexpr int kMinLag = 16;
constexpr int kMaxLag = 140;

// Below the lowest note: mains hum and the low rumble of breath and rooms
// go, a recorder's fundamental stays.
constexpr double kHighpassHz = 200;

// A sine of amplitude A gives the block detector a magnitude of about
// kMagnitudePerAmplitude x A at most (its weighted 2048 samples; measured
// 542 to 551 x A at 440, 1046 and 2093 Hz), so the squelch means about the
// same to both.
constexpr double kMagnitudePerAmplitude = 553;

// A note's period repeats with a normalized correlation near 1 (0.95 and
// more in the synthesizer's notes), 0.9 with white noise 10 dB below;
// noise alone stays far below.
constexpr double kToneClarity = 0.8;
constexpr double kLooseClarity = 0.6; // without the tone check
// A note that sounds keeps its period down to this: in white noise 10 dB
// below the notes, a soft note's period reached only 0.7 to 0.8 at times.
constexpr double kHoldClarity = 0.5;

// The room's noise floor: a note stands this far above the quietest
// analysis windows of the last 3 s without a note.
constexpr double kFloorMarginDb = 6;
// A note that sounds holds down to this: a soft note in white noise 10 dB
// below the notes stands only 6 dB above the quietest of the noise.
constexpr double kHoldFloorMarginDb = 2;
// A tail has sunk into the room's noise once a window is this close to the
// quietest: a synthesizer's release over noise 20 dB below it lingers 4 to
// 6 dB above for a while, still a tone.
constexpr double kSunkMarginDb = 3;

// How many hops in a row must agree on a period.
constexpr int kStartHops = 2;  // a note from silence, once its attack settles
constexpr int kChangeHops = 4; // a change of note while one sounds
constexpr int kFlipHops = 10;  // a jump by an octave or a twelfth: an overtone flip lasts less (58 ms)
constexpr double kAgreeCents = 35; // hops agree when this close to the first of them

// An attack's pitch often scoops up to the note from below (by half a
// semitone in one soundfont's recorder, over 50 ms). A period found
// near the middle between two notes, or still moving, is decided only once
// it settles there or has held kLongestWaitHops hops.
constexpr double kCentreCents = 30;  // off the nearest semitone
constexpr double kSettledCents = 12; // moved over the last kSettleHops hops
constexpr int kSettleHops = 2;
constexpr int kLongestWaitHops = 12; // 70 ms
// A note out of silence is not named before this many hops of its sound
// (35 ms): its first cycles may sound its octave at full strength.
constexpr int kLeastAttackHops = 6;

// A pitch within this of the note's median is the note: vibrato of +-50
// cents stays inside, the next semitone does not.
constexpr double kSameNoteCents = 70;

// Attacks and dips, from the hops' levels: a rise of kAttackDb over the
// quietest of the last kAttackHops hops is an attack; a note that fell
// kDipDb below its loudest since its last dip and then meets an attack is
// tongued again. Breath vibrato swells far slower than an attack.
constexpr double kAttackDb = 6;
constexpr int kAttackHops = 3; // 17 ms
constexpr double kDipDb = 6;
constexpr double kRetongueDb = 4;
// An attack is still swelling while its level rose this much over the last
// kSwellHops hops; its level then levels off within a few dB.
constexpr double kSwellDb = 2.5;
constexpr int kSwellHops = 2;
// The period repeats better an octave below it: a fundamental growing in.
// A held tone repeats there within a hundredth, a little worse, not better.
constexpr double kOctaveBelowGain = 0.01;

// The note stops: kQuietHops hops below the gate or kStopDb below its
// peak (a tongue stop of 12 ms ends it), or its level decays kDecayDb below
// its peak while it still sounds (a reverberant room's tail), or no clear
// period for kNoToneHops hops.
constexpr int kQuietHops = 2;
constexpr double kStopDb = 30;
constexpr double kDecayDb = 20;
constexpr int kNoToneHops = 6; // 35 ms

// After a note ends, its pitch may go on ringing in the room for seconds
// (2.3 s in sox's reverberation at 50 %): a note at that pitch then needs
// an attack of its own.
constexpr int kRingHops = 516;
// A room's tail swells and fades by several dB as it dies away (up to 7 dB
// in 30 ms in sox's reverberation), and may seem to hold a period of its
// own; a note played into it rises further from it. The same note played
// again also comes back near its level: the tail stays far below that.
constexpr double kRingAttackDb = 10;
constexpr double kRingReturnDb = 15; // or this far over the quietest since the end, however slowly
// Such an attack counts for kAttackMemoryHops (93 ms): the tail's swells
// come and go for as long as it lasts.
constexpr int kAttackMemoryHops = 16;
// A tail lasts, but far below its note (25 to 35 dB at 0.6 s in sox's
// reverberation): a note related to the one ringing is within this of it.
constexpr double kRelatedDb = 20;
constexpr double kUnrelatedDb = 12;
constexpr double kRestrikeDb = 10;

constexpr double kNoteMemory = 64; // steady pitches kept per note (370 ms)

double decibels(double meanSquare) { return 10 * std::log10(meanSquare + 1e-20); }

double centsOf(double hz) { return 1200 * std::log2(hz / 440.0); }

double hzOf(double cents) { return 440.0 * std::exp2(cents / 1200); }

// An octave or a twelfth up or down, within a quarter tone.
bool isFlip(double fromCents, double toCents)
{
    const double d = std::abs(toCents - fromCents);
    return std::abs(d - 1200) < 50 || std::abs(d - 1902) < 50;
}

// What a note's tail may seem to hold: its pitch, drifting by up to a
// semitone as the room's resonances take over, or a whole multiple of its
// period (up to four times), within a quarter tone.
bool isRelated(double aCents, double bCents)
{
    const double d = std::abs(aCents - bCents);
    if (d <= 150)
        return true;
    for (const double multiple : {1200.0, 1902.0, 2400.0})
        if (std::abs(d - multiple) < 50)
            return true;
    return false;
}

// The median of at most kNoteMemory values, at least one.
double median(const std::vector<double>& values)
{
    std::array<double, static_cast<std::size_t>(kNoteMemory)> copy{};
    const auto n = values.size();
    std::copy(values.begin(), values.end(), copy.begin());
    const auto middle = copy.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(copy.begin(), middle, copy.begin() + static_cast<std::ptrdiff_t>(n));
    return *middle;
}

} // namespace

NoteFollower::NoteFollower() : m_period(kWindow, kMinLag, kMaxLag, kRate)
{
    // Butterworth high-pass (RBJ's cookbook, Q = 1/sqrt 2).
    const double w = 2 * std::numbers::pi * kHighpassHz / kRate;
    const double alpha = std::sin(w) / std::numbers::sqrt2;
    const double a0 = 1 + alpha;
    m_b0 = (1 + std::cos(w)) / 2 / a0;
    m_b1 = -(1 + std::cos(w)) / a0;
    m_b2 = m_b0;
    m_a1 = -2 * std::cos(w) / a0;
    m_a2 = (1 - alpha) / a0;
    m_noteCents.reserve(static_cast<std::size_t>(kNoteMemory));
    m_noteLevels.reserve(static_cast<std::size_t>(kNoteMemory));
    reset();
}

void NoteFollower::reset()
{
    m_z1 = m_z2 = 0;
    m_window.assign(kWindow, 0.0F);
    m_hopSquares.fill(0);
    m_hopsHeard = 0;
    m_filled = 0;
    m_hop = {};
    m_levelCount = 0;
    m_floorLevels.clear();
    m_floorNext = 0;
    m_floorDb = -200;
    m_candidate = {};
    m_sounding = false;
    m_reported = false;
    m_noteCents.clear();
    m_peakDb = -200;
    m_noteLevels.clear();
    m_dipped = false;
    m_quietHops = m_noToneHops = 0;
    m_ringLeft = 0;
    m_sinceOnset = 1000;
    m_sinceEnd = 1000;
    m_soundHops = 0;
}

void NoteFollower::hear(std::span<const std::int16_t> samples, NoteDetector::Thresholds thresholds,
                        const Report& report)
{
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = samples[i];
        const double y = m_b0 * x + m_z1;
        m_z1 = m_b1 * x - m_a1 * y + m_z2;
        m_z2 = m_b2 * x - m_a2 * y;
        m_window[static_cast<std::size_t>(kWindow - kHop + m_filled)] = static_cast<float>(y);
        if (++m_filled < kHop)
            continue;
        analyseHop(thresholds);
        step(i + 1, report);
        std::copy(m_window.begin() + kHop, m_window.end(), m_window.begin());
        m_filled = 0;
    }
}

void NoteFollower::analyseHop(NoteDetector::Thresholds thresholds)
{
    // Each hop's sum of squares, once; the window's is the last few hops'.
    double hopSquares = 0;
    for (int i = kWindow - kHop; i < kWindow; ++i) {
        const double s = m_window[static_cast<std::size_t>(i)];
        hopSquares += s * s;
    }
    std::rotate(m_hopSquares.begin(), m_hopSquares.begin() + 1, m_hopSquares.end());
    m_hopSquares.back() = hopSquares;
    double windowSquares = 0;
    for (const double h : m_hopSquares)
        windowSquares += h;
    Hop hop;
    hop.levelDb = decibels(hopSquares / kHop);
    hop.windowDb = decibels(windowSquares / kWindow);

    // An attack: the level jumped over the quietest of the last hops.
    if (m_levelCount > 0) {
        const int n = std::min(m_levelCount, kAttackHops);
        double quietest = hop.levelDb;
        for (int k = 0; k < n; ++k)
            quietest = std::min(quietest, m_levels[static_cast<std::size_t>(kLevelMemory - 1 - k)]);
        hop.rise = hop.levelDb - quietest;
        hop.swell = hop.levelDb - m_levels[static_cast<std::size_t>(kLevelMemory - std::min(m_levelCount, kSwellHops))];
        hop.onset = hop.rise >= kAttackDb;
    }
    std::rotate(m_levels.begin(), m_levels.begin() + 1, m_levels.end());
    m_levels.back() = hop.levelDb;
    m_levelCount = std::min(m_levelCount + 1, kLevelMemory);

    // This hop alone is silence: below the squelch or the room's noise.
    hop.silent = std::sqrt(2 * hopSquares / kHop) * kMagnitudePerAmplitude <= thresholds.squelch ||
                 (m_options.autoNoiseFloor && floorKnown() && hop.levelDb < m_floorDb);

    // The squelch as a mean square in dB: a sine whose magnitude reaches it.
    const double squelchAmplitude = thresholds.squelch / kMagnitudePerAmplitude;
    m_squelchDb = decibels(squelchAmplitude * squelchAmplitude / 2);
    // Loud enough: the squelch, as a sine's amplitude, and the room's floor.
    const double amplitude = std::sqrt(2 * windowSquares / kWindow);
    bool loud = amplitude * kMagnitudePerAmplitude > thresholds.squelch;
    if (m_options.autoNoiseFloor && floorKnown())
        loud = loud && hop.windowDb > m_floorDb + (m_sounding ? kHoldFloorMarginDb : kFloorMarginDb);
    if (loud) {
        const PeriodMeasure period = m_period.measure(m_window);
        hop.frequency = period.frequency;
        hop.clarity = period.clarity;
        hop.octaveBelow = period.octaveBelow;
        const double least = m_options.toneCheck ? kToneClarity : kLooseClarity;
        const bool inRange = period.frequency > 0 && pitchBand(period.frequency).has_value();
        hop.tone = inRange && period.clarity >= least;
        hop.held = inRange && period.clarity >= std::min(least, kHoldClarity);
    }
    m_hop = hop;

    // The floor follows the windows heard while no note sounds or rings:
    // a note's own release would raise it to the level of its tail.
    // A window not yet filled since the start holds silence, not the room.
    m_hopsHeard = std::min(m_hopsHeard + 1, kWindow / kHop);
    if (m_options.autoNoiseFloor && !m_sounding && m_ringLeft == 0 && !hop.tone && m_hopsHeard >= kWindow / kHop) {
        if (static_cast<int>(m_floorLevels.size()) < kFloorHops) {
            m_floorLevels.push_back(hop.windowDb);
        } else {
            m_floorLevels[static_cast<std::size_t>(m_floorNext)] = hop.windowDb;
            m_floorNext = (m_floorNext + 1) % kFloorHops;
        }
        m_floorDb = *std::min_element(m_floorLevels.begin(), m_floorLevels.end());
    }
}

bool NoteFollower::floorKnown() const
{
    // A recording may start with a note: its attack's first hops are no
    // measure of the room.
    return static_cast<int>(m_floorLevels.size()) >= kFloorLeastHops;
}

double NoteFollower::noteCents() const
{
    return m_noteCents.empty() ? m_startCents : median(m_noteCents);
}

void NoteFollower::startNote(double cents, std::size_t at, const Report& report)
{
    m_sounding = true;
    m_reported = false;
    m_startCents = cents;
    m_noteCents.clear();
    m_noteCents.push_back(cents);
    m_peakDb = m_hop.levelDb;
    m_noteLevels.clear();
    m_dipped = false;
    m_quietHops = m_noToneHops = 0;
    m_candidate = {};
    if (m_options.judgeWhilePlaying) {
        m_reported = true;
        report(hzOf(cents) / kHzPerIndex, at);
    }
}

void NoteFollower::endNote(std::size_t at, const Report& report)
{
    if (!m_sounding)
        return;
    const double cents = noteCents();
    if (!m_reported)
        report(hzOf(cents) / kHzPerIndex, at);
    m_sounding = false;
    m_reported = false;
    m_ringCents = cents;
    m_ringLeft = kRingHops;
    m_ringPeakDb = m_peakDb;
    m_tailSunk = false;
    m_sinceEnd = 0;
    m_candidate = {};
}

void NoteFollower::step(std::size_t at, const Report& report)
{
    const Hop& hop = m_hop;
    m_sinceOnset = hop.onset ? 0 : std::min(m_sinceOnset + 1, 1000);
    if (m_ringLeft > 0)
        --m_ringLeft;
    m_sinceEnd = std::min(m_sinceEnd + 1, 1000);
    // The steepest rise and the quietest hop since the note ended, over
    // the last kAttackMemoryHops hops.
    std::rotate(m_recent.begin(), m_recent.begin() + 1, m_recent.end());
    m_recent.back() = {hop.rise, hop.levelDb};
    m_riseSinceEnd = -200;
    m_leastSinceEndDb = hop.levelDb;
    for (int k = 0; k < std::min(m_sinceEnd, kAttackMemoryHops); ++k) {
        const auto& r = m_recent[static_cast<std::size_t>(kAttackMemoryHops - 1 - k)];
        m_riseSinceEnd = std::max(m_riseSinceEnd, r.first);
        m_leastSinceEndDb = std::min(m_leastSinceEndDb, r.second);
    }
    const double cents = hop.tone ? centsOf(hop.frequency) : 0;

    // Counts hops in a row that agree on a period; true once there are `need`.
    const auto agree = [&](int need) {
        if (!hop.tone) {
            m_candidate = {};
            return false;
        }
        if (m_candidate.hops == 0 || std::abs(cents - m_candidate.firstCents) > kAgreeCents) {
            m_candidate = {};
            m_candidate.firstCents = cents;
        }
        m_candidate.cents[static_cast<std::size_t>(m_candidate.hops % 16)] = cents;
        ++m_candidate.hops;
        if (m_candidate.hops < need)
            return false;
        if (m_candidate.hops >= kLongestWaitHops)
            return true;
        // Still swelling: the attack, whose first cycles may sound an
        // overtone, and whose fundamental may still be growing in below.
        if (hop.swell >= kSwellDb || hop.octaveBelow > kOctaveBelowGain)
            return false;
        const double settledFrom = m_candidate.cents[static_cast<std::size_t>((m_candidate.hops - kSettleHops) % 16)];
        const double offCentre = std::abs(cents - 100 * std::round(cents / 100));
        return offCentre <= kCentreCents && std::abs(cents - settledFrom) <= kSettledCents;
    };
    // The pitch the candidate settled on: the median of its last hops.
    const auto candidateCents = [&] {
        std::array<double, kSettleHops> last{};
        for (int k = 0; k < kSettleHops; ++k)
            last[static_cast<std::size_t>(k)] =
                m_candidate.cents[static_cast<std::size_t>((m_candidate.hops - 1 - k + 16) % 16)];
        std::sort(last.begin(), last.end());
        return last[kSettleHops / 2];
    };

    if (!m_sounding) {
        // Out of silence, the first hops of sound are an attack's.
        m_soundHops = hop.silent ? 0 : std::min(m_soundHops + 1, 1000);
        if (m_soundHops < kLeastAttackHops) {
            agree(kStartHops);
            return;
        }
        // A tail that has sunk into the noise of a room loud enough to
        // have a floor above the squelch rings no more.
        if (m_ringLeft > 0 && floorKnown() && m_floorDb > m_squelchDb &&
            hop.windowDb <= m_floorDb + kSunkMarginDb)
            m_tailSunk = true;
        if (!agree(kStartHops))
            return;
        const double next = candidateCents();
        // Sunk into the noise, a tail can still swell out of it at its
        // pitch: a note there needs an attack of its own, nothing more.
        if (m_ringLeft > 0 && m_tailSunk) {
            if (isRelated(next, m_ringCents) && hop.levelDb - m_leastSinceEndDb < kAttackDb)
                return;
            startNote(next, at, report);
            return;
        }
        // The last note still ringing in the room, or a period its tail
        // seems to hold (a whole multiple of its own), is no new note
        // without an attack; the same note played again comes back near
        // its level.
        const bool attacked = m_riseSinceEnd >= kRingAttackDb || hop.levelDb - m_leastSinceEndDb >= kRingReturnDb;
        // Any other note in the tail is as loud as the note before, or attacked.
        if (m_ringLeft > 0 && !attacked && hop.levelDb < m_ringPeakDb - kUnrelatedDb)
            return;
        if (m_ringLeft > 0 && isRelated(next, m_ringCents)) {
            if (hop.levelDb < m_ringPeakDb - kRelatedDb || !attacked)
                return;
            if (std::abs(next - m_ringCents) <= kSameNoteCents &&
                (m_sinceOnset > m_sinceEnd || hop.levelDb < m_ringPeakDb - kRestrikeDb))
                return;
        }
        startNote(next, at, report);
        return;
    }

    // A note sounds.
    m_peakDb = std::max(m_peakDb, hop.levelDb);
    if (static_cast<double>(m_noteLevels.size()) >= kNoteMemory)
        m_noteLevels.erase(m_noteLevels.begin());
    m_noteLevels.push_back(hop.levelDb);
    const bool quiet = hop.silent || hop.levelDb < m_peakDb - kStopDb;
    m_quietHops = quiet ? m_quietHops + 1 : 0;
    m_noToneHops = hop.held ? 0 : m_noToneHops + 1;
    // The sound fell away: what follows at first is the room's tail. A
    // period lost while the sound goes on is a change between notes.
    if (m_quietHops >= kQuietHops || hop.levelDb < m_peakDb - kDecayDb) {
        endNote(at, report);
        return;
    }
    if (m_noToneHops >= kNoToneHops) {
        endNote(at, report);
        if (hop.levelDb > m_peakDb - kDipDb)
            m_ringLeft = 0; // the sound goes on: between two notes, not a tail
        return;
    }
    // Tongued again: a dip below the note's usual level, then an attack
    // that brings it back. A room's tail swells back too after the note
    // stops, but stays below; vibrato that swells by 6 dB and more (one
    // soundfont's) swings around the usual level, not below it.
    const double usual = median(m_noteLevels);
    if (hop.levelDb <= usual - kDipDb) {
        m_dipLeastDb = m_dipped ? std::min(m_dipLeastDb, hop.levelDb) : hop.levelDb;
        m_dipped = true;
    }
    if (m_dipped && m_sinceOnset <= kSwellHops && hop.levelDb - m_dipLeastDb >= kAttackDb &&
        hop.levelDb >= usual - kRetongueDb) {
        endNote(at, report);
        m_ringLeft = 0; // this attack is the next note's
        agree(kStartHops);
        return;
    }
    if (!hop.held)
        return;
    const double median = noteCents();
    const double heldCents = centsOf(hop.frequency);
    if (std::abs(heldCents - median) <= kSameNoteCents) {
        m_candidate = {};
        if (static_cast<double>(m_noteCents.size()) >= kNoteMemory)
            m_noteCents.erase(m_noteCents.begin());
        m_noteCents.push_back(heldCents);
        return;
    }
    if (!hop.tone)
        return;
    // Another period: a new note once it holds.
    const bool flip = m_candidate.hops > 0 && isFlip(median, m_candidate.firstCents);
    if (agree(flip || isFlip(median, cents) ? kFlipHops : kChangeHops)) {
        const double next = candidateCents();
        endNote(at, report);
        startNote(next, at, report);
    }
}

std::optional<double> NoteFollower::finish()
{
    std::optional<double> sounding;
    if (m_sounding && !m_reported)
        sounding = hzOf(noteCents()) / kHzPerIndex;
    reset();
    return sounding;
}

} // namespace fm
