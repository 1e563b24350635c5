// The practice window listening to sound in pieces of any size: the notes
// in a piece are handled in order, and a sound of the window's own drops the
// rest of its piece.
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "practice/ui/PracticeWindow.h"
#include "support/TestServices.h"
#include "support/Tone.h"

using namespace fm;

namespace {

constexpr double kLoud = 10000; // well above the default squelch

double hzOfNote(NoteIndex note)
{
    return test::sopranoHz(note);
}

std::vector<std::int16_t> tonesApart(const std::vector<double>& hz)
{
    return test::tonesApart(hz, kLoud);
}

} // namespace

class ListeningPiecesWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestServices> m_env;
    std::unique_ptr<PracticeWindow> m_window;

    // Note Driller on the soprano, listening with the plain detector.
    PracticeWindow& listen(bool soundOnError)
    {
        m_window = std::make_unique<PracticeWindow>(WindowLayout::Horizontal, m_env->services());
        m_window->Load();
        PracticeSettings& s = m_window->session().settings();
        s.recorderKey = "C";
        s.autoNoiseFloor = s.toneCheck = s.judgeWhilePlaying = s.followFastPlaying = false;
        s.soundOnError = soundOnError;
        // Two notes, so that the pool asks them in turn.
        s.cActiveNotes.fill(false);
        s.cActiveNotes[8] = s.cActiveNotes[13] = true;
        m_window->InitializeWindow();
        m_window->EnterNoteDriller();
        m_window->show();
        QTest::mouseClick(m_window->findChild<QWidget*>("InputButtons"), Qt::LeftButton);
        return *m_window;
    }
    QString text(const char* name) { return m_window->findChild<QLabel*>(name)->text(); }
    // Entries of the MIDI and wait log that start so.
    int logged(const char* start)
    {
        const auto& log = m_env->output.log;
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [start](const std::string& m) { return m.starts_with(start); }));
    }
    int notesSounded() { return logged("open "); }

private slots:
    void init() { m_env = std::make_unique<test::TestServices>(); }
    void cleanup()
    {
        m_window.reset();
        m_env.reset();
    }

    // One recording, cut as the block detector takes it (4096), as the
    // window takes it when it follows fast playing (512), in pieces that
    // split blocks unevenly (300), and in one piece: the same judgements.
    void piecesOfAnySizeAreJudgedAlike_data()
    {
        QTest::addColumn<int>("piece");
        QTest::newRow("blocks") << kBlockSamples;
        QTest::newRow("512") << 512;
        QTest::newRow("300") << 300;
        QTest::newRow("all at once") << 0;
    }
    void piecesOfAnySizeAreJudgedAlike()
    {
        QFETCH(int, piece);
        auto& w = listen(false);
        // Blocks are what the plain detector needs.
        QCOMPARE(m_env->microphone.openedPieces, std::vector<int>{kBlockSamples});
        const NoteIndex first = w.session().currentNote();
        const NoteIndex second = first == 8 ? 13 : 8;
        // Right, right, a semitone off, right.
        const std::vector<std::int16_t> sound =
            tonesApart({hzOfNote(first), hzOfNote(second), hzOfNote(first + 1), hzOfNote(first)});
        m_env->microphone.feedInPieces(sound, piece == 0 ? sound.size() : static_cast<std::size_t>(piece));
        QCOMPARE(text("Label4"), " 3 ( 75%)");
        QCOMPARE(text("Label5"), " 1 ( 25%)");
        QCOMPARE(text("Label6"), " 4");
        QCOMPARE(w.session().currentNote(), second);
        QCOMPARE(logged("wait 200"), 3); // the wrong note's blinks
    }

    // A wrong note and then the right one, in one piece. The error note is
    // the window's own sound: what it heard is dropped, the right note with
    // it, as it was no answer to the question then asked. The blinks make
    // no sound, and the right note counts.
    void theWindowsOwnSoundDropsTheRestOfThePiece_data()
    {
        QTest::addColumn<QString>("soundOnError");
        QTest::addColumn<int>("right");
        QTest::newRow("error note") << "Yes" << 0;
        QTest::newRow("blinks") << "No" << 1;
    }
    void theWindowsOwnSoundDropsTheRestOfThePiece()
    {
        QFETCH(QString, soundOnError);
        QFETCH(int, right);
        auto& w = listen(soundOnError == "Yes");
        const NoteIndex asked = w.session().currentNote();
        const std::vector<std::int16_t> sound = tonesApart({hzOfNote(asked + 1), hzOfNote(asked)});
        m_env->microphone.feedInPieces(sound, sound.size());
        QCOMPARE(w.session().numInCorrect(), 1);
        QCOMPARE(int(w.session().numCorrect()), right);
        QCOMPARE(notesSounded(), 1 - right);

        // What is played afterwards is heard, whatever the piece size.
        const NoteIndex now = w.session().currentNote();
        m_env->microphone.feedInPieces(tonesApart({hzOfNote(now)}), 512);
        QCOMPARE(int(w.session().numCorrect()), right + 1);
    }
};

QTEST_MAIN(ListeningPiecesWindowTest)
#include "ListeningPiecesWindowTest.moc"
