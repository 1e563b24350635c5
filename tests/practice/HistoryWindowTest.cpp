/*
 * Tests that the practice window feeds its sessions and judged answers into a HistoryRecorder, and
 * that a new window reads its review boxes back from the history file. init gives each test fresh
 * services and a recorder writing to a new file in one temporary directory. open() hands that
 * recorder to a window in Note Driller. sessions() and answers() flush the recorder and reopen the
 * file, so each check reads what reached the file, not what the recorder holds in memory.
 */
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "practice/HistoryRecorder.h"
#include "practice/ReviewBoxes.h"
#include "practice/ui/PracticeWindow.h"
#include "support/Answers.h"
#include "support/TestServices.h"

using namespace fm;

// The practice window hands its sessions and judged answers to the history,
// and holds the history's messages back while a drill runs.
class HistoryWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestServices> m_env;
    QTemporaryDir m_dir;
    std::string m_file;
    std::unique_ptr<HistoryRecorder> m_history;
    std::unique_ptr<PracticeWindow> m_window;

    PracticeWindow& open()
    {
        PracticeServices services = m_env->services();
        // The window gets a raw pointer, so the recorder must outlive it; cleanup resets the
        // window first to keep that order.
        services.history = m_history.get();
        m_window = std::make_unique<PracticeWindow>(WindowLayout::Horizontal, services);
        m_window->Load();
        // Set after Load so the loaded settings can't override it; the tests move the clock on by
        // 61 seconds to run a drill past this limit.
        m_window->session().settings().drillTimer = 60;
        m_window->EnterNoteDriller();
        m_window->show();
        return *m_window;
    }
    void answer(bool right) { m_window->AnswerClick(test::answerButton(*m_window, right)); }
    std::vector<HistorySession> sessions()
    {
        m_history->flush();
        auto h = PracticeHistory::open(m_file, 0);
        // A file that can't be opened yields an empty list, so the checks that follow fail on
        // counts rather than here.
        return h ? *(*h)->sessions() : std::vector<HistorySession>{};
    }
    std::vector<HistoryAnswer> answers()
    {
        m_history->flush();
        auto h = PracticeHistory::open(m_file, 0);
        return h ? *(*h)->answers() : std::vector<HistoryAnswer>{};
    }

private slots:
    void init()
    {
        m_env = std::make_unique<test::TestServices>();
        m_file = QDir(m_dir.path()).filePath(QString::fromLatin1(PracticeHistory::FileName)).toStdString();
        // m_dir lives as long as the test object and is shared by every test function, so a file
        // left by an earlier test is removed here.
        QFile::remove(QString::fromStdString(m_file));
        HistoryRecorder::Options o;
        o.path = m_file;
        o.period = std::chrono::milliseconds{0}; // written when the test flushes
        m_history = std::make_unique<HistoryRecorder>(o, HistoryRecorder::Notify{});
        m_history->start();
    }
    void cleanup()
    {
        m_window.reset();
        m_history.reset();
        m_env.reset();
    }

    void noteDrillerAnswersGoInOneSessionUntilTheModeIsLeft()
    {
        auto& w = open();
        answer(false);
        answer(true);
        auto got = answers();
        QCOMPARE(got.size(), std::size_t{2});
        QCOMPARE(got[0].attempt, 1);
        QVERIFY(!got[0].right);
        QCOMPARE(got[1].attempt, 2);
        QVERIFY(got[1].right);
        // Both answers carry one session id, and their attempts count up 1, 2 in the order given.
        QCOMPARE(got[0].sessionId, got[1].sessionId);
        QVERIFY(!sessions().at(0).endMs); // still running

        // Leaving Note Driller is what closes its session. The click that follows checks that an
        // unjudged press adds no answer.
        w.EnterPickaNote();
        w.AnswerClick(AnswerButton::C); // Pick-a-Note judges nothing
        const auto ended = sessions();
        QCOMPARE(ended.size(), std::size_t{1});
        QCOMPARE(ended[0].mode, HistoryMode::NoteDriller);
        QVERIFY(ended[0].endMs);
        QCOMPARE(answers().size(), std::size_t{2});

        // Follow Me takes no answers and leaves no session.
        w.EnterFollowMe();
        w.EnterNoteDriller();
        // Still one session: entering Note Driller again, with no answer given, adds none.
        QCOMPARE(sessions().size(), std::size_t{1});
    }

    void aDrillThatRanOutKeepsItsScoreEvenWithoutAnswers()
    {
        auto& w = open();
        // The first drill has two answers and the second none. Each drill must end with score 2
        // and then score 0, not with an empty score, plus an end time.
        for (int answered : {2, 0}) {
            w.StartClick();
            for (int i = 0; i < answered; ++i)
                answer(true);
            m_env->clock.seconds += 61;
            w.Timer2Tick();
            const auto all = sessions();
            QVERIFY(!all.empty());
            QCOMPARE(all.back().mode, HistoryMode::TimedDrill);
            QCOMPARE(all.back().score, std::optional<int>(answered));
            QVERIFY(all.back().endMs);
        }
        // Answers given during a drill are tagged as the drill's, though the window sits in Note
        // Driller.
        for (const HistoryAnswer& a : answers())
            QCOMPARE(a.mode, HistoryMode::TimedDrill);
        // A drill stopped early without answers leaves nothing.
        const std::size_t before = sessions().size();
        w.StartClick();
        w.StopClick();
        QCOMPARE(sessions().size(), before);
    }

    // What the window counted is what the file and its export hold.
    void aDrillsAnswersReachTheFileAndTheExportAsCounted()
    {
        auto& w = open();
        w.StartClick();
        for (bool right : {true, false, false, true, true, false, true})
            answer(right);
        const QString shownRight = w.findChild<QLabel*>("Label4")->text().trimmed();
        const QString shownWrong = w.findChild<QLabel*>("Label5")->text().trimmed();
        m_env->clock.seconds += 61;
        w.Timer2Tick();

        int right = 0, wrong = 0;
        for (const HistoryAnswer& a : answers())
            (a.right ? right : wrong) += 1;
        QVERIFY2(shownRight.startsWith(QString::number(right) + " "), qPrintable(shownRight));
        QVERIFY2(shownWrong.startsWith(QString::number(wrong) + " "), qPrintable(shownWrong));

        const QString csv = QDir(m_dir.path()).filePath("answers.csv");
        const Status exported = w.progressSources().exportCsv(csv.toStdString());
        QVERIFY2(exported.ok(), exported.ok() ? "" : exported.error().message.c_str());
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        const QList<QByteArray> header = lines.first().trimmed().split(',');
        // The column is found by its header name, so the check doesn't depend on column order.
        const qsizetype rightColumn = header.indexOf("right");
        QVERIFY(rightColumn >= 0);
        int csvRight = 0, csvWrong = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].trimmed().isEmpty())
                continue;
            (lines[i].trimmed().split(',').at(rightColumn) == "1" ? csvRight : csvWrong) += 1;
        }
        QCOMPARE(csvRight, right);
        QCOMPARE(csvWrong, wrong);
    }

    // A new window takes up the boxes where the file left them, with the
    // answers judged while it read them on top.
    void reviewBoxesComeFromTheFile()
    {
        {
            // The history is written straight to the file before any window opens. The block ends
            // h's life before open() reads the same file.
            auto h = PracticeHistory::open(m_file, 0);
            QVERIFY(h.ok());
            const auto session = (*h)->startSession(1000, HistoryMode::NoteDriller, 'C');
            QVERIFY(session.ok());
            std::vector<HistoryAnswer> past;
            for (int i = 0; i < 3; ++i) {
                HistoryAnswer a;
                a.timeMs = 2000 + i;
                a.sessionId = *session;
                a.recorder = 'C';
                a.noteIndex = 5;
                a.midiNote = 76;
                a.right = true;
                past.push_back(a);
            }
            QVERIFY((*h)->addAnswers(past).ok());
        }
        auto& w = open();
        // QTRY_COMPARE polls because the boxes may arrive after open() returns. Note 5, with three
        // right answers, must be in box 4, while note 6, never answered, is in box 1.
        QTRY_COMPARE(w.session().review().box('C', 5), 4);
        QCOMPARE(w.session().review().box('C', 6), 1);
    }

    void messagesWaitForTheDrillsEnd()
    {
        auto& w = open();
        w.historyMessage("first");
        // Outside a drill, a message goes straight to the warnings.
        QCOMPARE(m_env->warnings, std::vector<QString>{"first"});
        w.StartClick();
        w.historyMessage("second");
        answer(true);
        QCOMPARE(m_env->warnings.size(), std::size_t{1});
        m_env->clock.seconds += 61;
        w.Timer2Tick();
        // The message held during the drill is shown only once the timer ends the drill, and it
        // comes after the first.
        QCOMPARE(m_env->warnings, (std::vector<QString>{"first", "second"}));
    }
};

QTEST_MAIN(HistoryWindowTest)
#include "HistoryWindowTest.moc"
