// A played answer's pitch and the finger that slipped, in the practice
// window: tones fed to the scripted microphone with the default listening.
#include <QAccessible>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

#include "notation/ui/HoleMark.h"
#include "practice/FingerSlip.h"
#include "practice/ui/PlayingFeedback.h"
#include "practice/ui/PracticeWindow.h"
#include "support/TestServices.h"
#include "support/Tone.h"

using namespace fm;
using fm::test::Tone;

namespace {

constexpr double kLoud = 10000;

double hzOfMidi(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

} // namespace

class PlayingFeedbackWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestServices> m_env;
    std::unique_ptr<PracticeWindow> m_window;

    PracticeWindow& open(WindowLayout layout = WindowLayout::Horizontal)
    {
        m_window = std::make_unique<PracticeWindow>(layout, m_env->services());
        m_window->Load();
        m_window->session().settings().soundOnError = false;
        m_window->InitializeWindow();
        m_window->EnterNoteDriller();
        m_window->show();
        QTest::mouseClick(m_window->findChild<QWidget*>("InputButtons"), Qt::LeftButton);
        return *m_window;
    }
    PlayingFeedback* feedback() { return m_window->findChild<PlayingFeedback*>("PlayingFeedback"); }
    HoleMark* mark() { return m_window->findChild<HoleMark*>("HoleMark"); }
    // A soprano note held `blocks` blocks (93 ms each) `cents` off, then silence.
    void play(NoteIndex note, double cents, int blocks = 8)
    {
        Tone tone(hzOfMidi(midiNote("C", note) + cents / 100), kLoud);
        for (int i = 0; i < blocks; ++i)
            m_env->microphone.feed(tone.block());
        for (int i = 0; i < 3; ++i)
            m_env->microphone.feed(std::vector<std::int16_t>(kBlockSamples, 0));
    }
    QString accessibleValue(QWidget* w)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Value) : QString();
    }

private slots:
    void init() { m_env = std::make_unique<test::TestServices>(); }
    void cleanup()
    {
        m_window.reset();
        m_env.reset();
    }

    // A right note 20 cents sharp or 25 flat, or within ten: the scale and
    // the words, which screen readers read too; in both designs.
    void pitchShows_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<double>("cents");
        QTest::addColumn<QString>("words");
        for (int layout : {0, 1}) {
            const char* design = layout ? "horizontal" : "vertical";
            QTest::addRow("%s, 20 cents sharp", design) << layout << 20.0 << "20 cents sharp";
            QTest::addRow("%s, 25 cents flat", design) << layout << -25.0 << "25 cents flat";
            QTest::addRow("%s, in tune", design) << layout << 4.0 << "in tune";
        }
    }
    void pitchShows()
    {
        QFETCH(int, layout);
        QFETCH(double, cents);
        QFETCH(QString, words);
        auto& w = open(layout ? WindowLayout::Horizontal : WindowLayout::Vertical);
        const NoteIndex asked = w.session().currentNote();
        play(asked, cents);
        QCOMPARE(w.session().numCorrect(), 1);
        QVERIFY(feedback()->cents());
        QVERIFY2(std::fabs(*feedback()->cents() - cents) < 3, qPrintable(QString::number(*feedback()->cents())));
        QCOMPARE(feedback()->words(), words);
        QCOMPARE(accessibleValue(feedback()), words);
        QVERIFY(feedback()->isVisible());
        QVERIFY(feedback()->timer()->isActive());
        // It goes after its while.
        QTRY_VERIFY_WITH_TIMEOUT(feedback()->words().isEmpty(), PlayingFeedback::kShowMs + 1000);
    }

    // Switched off in Microphone Setup: no figure, the answer still judged.
    void intonationSwitchedOff()
    {
        auto& w = open();
        w.session().settings().showIntonation = false;
        play(w.session().currentNote(), 20);
        QCOMPARE(w.session().numCorrect(), 1);
        QVERIFY(!feedback()->cents());
        QVERIFY(feedback()->words().isEmpty());
    }

    // A wrong note a hole away: the hint names the hole and the chart
    // rings it while the hint shows; a button answer takes both away.
    void slipNamesAndRingsTheHole()
    {
        auto& w = open();
        NoteIndex asked = 0, heard = 0;
        std::optional<FingerSlip> slip;
        for (NoteIndex a = 1; a <= kNoteCount && !slip; ++a)
            for (NoteIndex h = 1; h <= kNoteCount && !slip; ++h)
                if (const auto s = diagnoseSlip(a, h, w.session().currentFingering()); s && s->position >= 2) {
                    asked = a;
                    heard = h;
                    slip = s;
                }
        QVERIFY(slip);
        w.ShowNote(asked, Spelling::Unset, false);
        play(heard, 0);
        QCOMPARE(w.session().numInCorrect(), 1);
        QCOMPARE(feedback()->slip(), QString::fromStdString(slip->text));
        QVERIFY(feedback()->words().endsWith(QString::fromStdString(slip->text)));
        QVERIFY(mark()->isVisible());
        // Answered with a button instead: the played answer's hint goes.
        for (AnswerButton b : allAnswerButtons()) {
            const auto indices = buttonIndices("C", b);
            if (std::find(indices.begin(), indices.end(), asked) != indices.end()) {
                w.AnswerClick(b);
                break;
            }
        }
        QVERIFY(feedback()->slip().isEmpty());
        QVERIFY(!mark()->isVisible());
    }
};

QTEST_MAIN(PlayingFeedbackWindowTest)
#include "PlayingFeedbackWindowTest.moc"
