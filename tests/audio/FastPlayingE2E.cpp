// Connected playing end to end, on a private PulseAudio server
// (with-pulseaudio.sh): recorder phrases rendered by the synthesizer are
// played into the virtual microphone while the practice window follows
// fast playing, and every note is judged or shown as its own answer.
#include <QProcess>
#include <QTest>

#include <vector>

#include "audio/platform/MicrophoneInput.h"
#include "practice/ui/PracticeWindow.h"
#include "support/ListeningWindow.h"

using namespace fm;

namespace {

// The listening window, following fast playing.
struct FollowingWindow : test::ListeningWindow {
    FollowingWindow() { window->session().settings().followFastPlaying = true; }
    void listen() { QTest::mouseClick(window->findChild<QWidget*>("InputButtons"), Qt::LeftButton); }
};

// A neighbour of `note` within the recorder's 28 notes, `step` semitones away.
NoteIndex neighbour(NoteIndex note, int step)
{
    return static_cast<NoteIndex>(note + step <= kNoteCount ? note + step : note - step);
}

} // namespace

class FastPlayingE2E : public QObject {
    Q_OBJECT

private slots:
    // A wrong note slid into the right one without a break: the wrong one is
    // judged wrong, then the right one right.
    void wrongThenRightSlur()
    {
        QVERIFY2(qEnvironmentVariableIsSet("PULSE_SERVER"), "run under with-pulseaudio.sh");
        FollowingWindow f;
        f.listen();
        auto& session = f.window->session();
        QVERIFY(f.microphone.isOpen());
        QCOMPARE(f.microphone.pieceSamples(), kFastPlayingPieceSamples);
        const NoteIndex asked = session.currentNote();
        const NoteIndex wrong = neighbour(asked, 2);
        QTest::qWait(800); // the capture settles
        QProcess player;
        QVERIFY(f.play(test::recorderPhrase({{midiNote("C", wrong), 400}, {midiNote("C", asked), 900}}), player));
        QTRY_VERIFY_WITH_TIMEOUT(session.total() >= 2, 15000);
        player.waitForFinished(10000);
        QTest::qWait(300);
        QCOMPARE(session.numInCorrect(), 1);
        QCOMPARE(session.numCorrect(), 1);
        QCOMPARE(session.total(), 2);
        QVERIFY(session.currentNote() != asked || session.total() == 2);
        QVERIFY(f.env.warnings.empty());
    }

    // A trill of two notes at eight notes a second in Pick-a-Note: every
    // note shows as it is played.
    void trillIsShownNoteByNote()
    {
        FollowingWindow f;
        f.window->EnterPickaNote();
        f.listen();
        auto& session = f.window->session();
        QVERIFY(f.microphone.isOpen());
        const NoteIndex lower = 10;
        const NoteIndex upper = neighbour(lower, 2);
        std::vector<std::pair<int, int>> trill;
        for (int k = 0; k < 16; ++k)
            trill.push_back({midiNote("C", k % 2 ? upper : lower), 125});
        // The note shown, each time it changes: looked at after the window
        // has taken each piece of sound (its handler was connected first).
        std::vector<NoteIndex> shown;
        QObject::connect(&f.microphone, &MicrophoneInput::blockReady, [&] {
            if (!shown.empty() && session.currentNote() != shown.back())
                shown.push_back(session.currentNote());
        });
        QTest::qWait(800);
        shown.push_back(session.currentNote());
        QProcess player;
        QVERIFY(f.play(test::recorderPhrase(trill), player));
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == QProcess::NotRunning, 15000);
        QTest::qWait(1000);
        // From the note shown before, through the trill's sixteen notes.
        std::vector<NoteIndex> played;
        for (int k = 0; k < 16; ++k)
            played.push_back(k % 2 ? upper : lower);
        shown.erase(shown.begin());
        if (!shown.empty() && shown.front() == upper)
            shown.insert(shown.begin(), lower); // the first note was already the one shown
        QString seen;
        for (NoteIndex n : shown)
            seen += QString::number(n) + " ";
        // At least 15 of the 16 notes, alternating.
        QVERIFY2(shown.size() >= 15, qPrintable(seen));
        for (std::size_t k = 1; k < shown.size(); ++k)
            QVERIFY2(shown[k] != shown[k - 1] && (shown[k] == lower || shown[k] == upper), qPrintable(seen));
    }
};

QTEST_MAIN(FastPlayingE2E)
#include "FastPlayingE2E.moc"
