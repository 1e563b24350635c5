// What a played answer tells beyond right or wrong, end to end on a private
// PulseAudio server (with-pulseaudio.sh): recorder notes rendered sharp, at
// the baroque pitch standard, or a finger away from the note asked are
// played into the virtual microphone while the practice window listens.
#include <QTest>

#include <cmath>
#include <vector>

#include "audio/platform/MicrophoneInput.h"
#include "practice/FingerSlip.h"
#include "practice/ui/PlayingFeedback.h"
#include "practice/ui/PracticeWindow.h"
#include "support/ListeningWindow.h"

using namespace fm;

namespace {

// The listening window, with what a played answer shows.
struct ListeningWindow : test::ListeningWindow {
    PlayingFeedback* feedback() const { return window->findChild<PlayingFeedback*>("PlayingFeedback"); }
    void listen() { QTest::mouseClick(window->findChild<QWidget*>("InputButtons"), Qt::LeftButton); }
};

} // namespace

class PlayingFeedbackE2E : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(qEnvironmentVariableIsSet("PULSE_SERVER"), "run under with-pulseaudio.sh"); }

    // A right note blown 20 cents sharp is judged right and shown 20
    // cents sharper than the same note played as the soundfont has it
    // (its notes are a few cents off, some more than ten).
    void sharpNoteShowsSharp()
    {
        ListeningWindow f;
        f.listen();
        QVERIFY(f.microphone.isOpen());
        auto& session = f.window->session();
        const NoteIndex asked = session.currentNote();
        std::optional<double> shown;
        QString words;
        QObject::connect(&f.microphone, &MicrophoneInput::blockReady, [&] {
            if (f.feedback()->cents()) {
                shown = f.feedback()->cents();
                words = f.feedback()->words();
            }
        });
        QTest::qWait(800); // the capture settles
        std::optional<double> asMade;
        for (const double detune : {0.0, 20.0}) {
            shown.reset();
            f.window->ShowNote(asked, Spelling::Unset, false);
            QVERIFY(f.play(test::recorderPhrase({{midiNote("C", asked), 1200}}, 600, detune)));
            QTRY_VERIFY_WITH_TIMEOUT(shown.has_value(), 5000);
            if (!asMade)
                asMade = shown;
        }
        QCOMPARE(session.numCorrect(), 2);
        QCOMPARE(session.total(), 2);
        qInfo("the note as the soundfont has it shows %+.1f cents, played 20 cents sharp %+.1f", *asMade, *shown);
        QVERIFY2(std::fabs(*shown - *asMade - 20) < 4, qPrintable(QString::number(*shown - *asMade)));
        QCOMPARE(words, QString::fromStdString(intonationText(*shown)));
        QVERIFY(f.env.warnings.empty());
    }

    // An instrument at A=415 is judged right at its standard, and one
    // semitone low at 440.
    void baroqueStandard()
    {
        for (const int standard : {415, 440}) {
            ListeningWindow f;
            f.window->session().settings().pitchStandard = standard;
            f.listen();
            QVERIFY(f.microphone.isOpen());
            auto& session = f.window->session();
            const NoteIndex asked = session.currentNote();
            QTest::qWait(800);
            QVERIFY(f.play(test::recorderPhrase({{midiNote("C", asked), 1000}}, 600, -101.27)));
            QTRY_VERIFY_WITH_TIMEOUT(session.total() >= 1, 5000);
            QTest::qWait(300);
            QCOMPARE(session.total(), 1);
            QCOMPARE(session.numCorrect(), standard == 415 ? 1 : 0);
        }
    }

    // A note a finger away from the one asked: the hole is named and
    // ringed on the chart.
    void slipNamesTheHole()
    {
        ListeningWindow f;
        auto& session = f.window->session();
        // The first note with a neighbour one finger hole away.
        NoteIndex asked = 0, heard = 0;
        std::optional<FingerSlip> slip;
        for (NoteIndex a = 1; a <= kNoteCount && !slip; ++a)
            for (NoteIndex h = 1; h <= kNoteCount && !slip; ++h)
                if (const auto s = diagnoseSlip(a, h, session.currentFingering()); s && s->position >= 2 && s->position <= 8) {
                    asked = a;
                    heard = h;
                    slip = s;
                }
        QVERIFY(slip);
        f.window->ShowNote(asked, Spelling::Unset, false);
        QCOMPARE(session.currentNote(), asked);
        f.listen();
        QVERIFY(f.microphone.isOpen());
        QString shownSlip;
        QObject::connect(&f.microphone, &MicrophoneInput::blockReady, [&] {
            if (!f.feedback()->slip().isEmpty())
                shownSlip = f.feedback()->slip();
        });
        auto* mark = f.window->findChild<QWidget*>("HoleMark");
        QVERIFY(mark);
        bool marked = false;
        QObject::connect(&f.microphone, &MicrophoneInput::blockReady, [&] { marked = marked || mark->isVisible(); });
        QTest::qWait(800);
        QVERIFY(f.play(test::recorderPhrase({{midiNote("C", heard), 1000}}, 600)));
        QTRY_VERIFY_WITH_TIMEOUT(session.total() >= 1, 5000);
        QCOMPARE(session.numInCorrect(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(shownSlip, QString::fromStdString(slip->text), 3000);
        QVERIFY(marked);
        // Its while over, the chart is plain again.
        QTRY_VERIFY_WITH_TIMEOUT(!mark->isVisible(), PlayingFeedback::kShowMs + 2000);
    }
};

QTEST_MAIN(PlayingFeedbackE2E)
#include "PlayingFeedbackE2E.moc"
