// What a screen reader gets from the practice window: the figures with what
// they count, kept current with their events; a judged answer announced
// ("Right", "Wrong, that was F sharp"); the note the microphone heard; and a
// tree without duplicates, where nothing outside the window shows.
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <vector>

#include "common/ui/AccessibleEvents.h"
#include "practice/ui/AnswerStatus.h"
#include "practice/ui/PracticeWindow.h"
#include "support/Answers.h"
#include "support/Find.h"
#include "support/TestServices.h"
#include "support/Tone.h"

using namespace fm;

namespace {

struct Seen {
    QObject* object;
    QAccessible::Event type;
    QString name; // the object's accessible name as the event arrived
};
std::vector<Seen> g_events;

void record(QAccessibleEvent* event)
{
    QAccessibleInterface* i = event->accessibleInterface();
    g_events.push_back({event->object(), event->type(), i ? i->text(QAccessible::Name) : QString()});
}

QAccessibleInterface* accessible(QWidget* window, const char* name)
{
    return QAccessible::queryAccessibleInterface(test::findIn(window, name));
}

QString nameOf(QWidget* window, const char* name)
{
    return accessible(window, name)->text(QAccessible::Name);
}

// Events of that type about that object, in order, with the name each time.
QStringList namesAt(QObject* object, QAccessible::Event type)
{
    QStringList out;
    for (const Seen& s : g_events)
        if (s.object == object && s.type == type)
            out << s.name;
    return out;
}

// A tone of the soprano's note, three blocks long, then a block of silence.
std::vector<std::int16_t> played(NoteIndex note)
{
    return test::tonesApart({test::sopranoHz(note)}, 10000);
}

} // namespace

class ScreenReaderWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestServices> m_env;
    std::unique_ptr<PracticeWindow> m_window;

    // Note Driller on the soprano, asking only `note`, spelled as `fg`
    // (the F#/Gb preference) says.
    PracticeWindow& open(WindowLayout layout = WindowLayout::Horizontal, NoteIndex note = 0, const char* fg = "Either")
    {
        m_env = std::make_unique<test::TestServices>();
        m_window = std::make_unique<PracticeWindow>(layout, m_env->services());
        m_window->Load();
        PracticeSettings& s = m_window->session().settings();
        s.recorderKey = "C";
        s.autoNoiseFloor = s.toneCheck = s.judgeWhilePlaying = s.followFastPlaying = false;
        s.fgAccidental = fg;
        if (note != 0) {
            s.cActiveNotes.fill(false);
            s.cActiveNotes[static_cast<std::size_t>(note)] = true;
        }
        m_window->InitializeWindow();
        m_window->EnterNoteDriller();
        m_window->show();
        g_events.clear();
        return *m_window;
    }

private slots:
    void init() { observeAccessibleEvents(record); }
    void cleanup()
    {
        observeAccessibleEvents(nullptr);
        m_window.reset();
        m_env.reset();
    }

    // The score, the clock and the average read with their figures, and
    // say so when they change.
    void figuresReadWithWhatTheyCount()
    {
        PracticeWindow& w = open();
        QCOMPARE(nameOf(&w, "Label4"), "Right answers: 0 (0%)");
        QCOMPARE(nameOf(&w, "Label14"), "Drill clock: 5 min 0 sec");
        QCOMPARE(nameOf(&w, "Label15"), "Average response: 0 sec");
        for (bool right : {true, true, true, false})
            w.AnswerClick(test::answerButton(w, right));
        QCOMPARE(nameOf(&w, "Label4"), "Right answers: 3 (75%)");
        QCOMPARE(nameOf(&w, "Label5"), "Wrong answers: 1 (25%)");
        QCOMPARE(nameOf(&w, "Label6"), "Total answers: 4");
        QCOMPARE(accessible(&w, "Label5")->text(QAccessible::Value), "1 ( 25%)");
        // Each change told as it came, the last wrong one once.
        QCOMPARE(namesAt(test::findIn(&w, "Label6"), QAccessible::NameChanged),
                 (QStringList{"Total answers: 1", "Total answers: 2", "Total answers: 3", "Total answers: 4"}));
        QCOMPARE(namesAt(test::findIn(&w, "Label5"), QAccessible::NameChanged), QStringList{"Wrong answers: 1 (25%)"});
        QCOMPARE(namesAt(test::findIn(&w, "Label5"), QAccessible::ValueChanged).size(), 1);

        // The drill clock as it runs.
        m_env->clock.seconds = 0;
        QTest::mouseClick(test::findIn(&w, "Start"), Qt::LeftButton);
        m_env->clock.seconds += 65;
        w.Timer2Tick();
        QVERIFY2(nameOf(&w, "Label14").startsWith("Drill clock: 3 min 5"), qPrintable(nameOf(&w, "Label14")));
        QVERIFY(!namesAt(test::findIn(&w, "Label14"), QAccessible::NameChanged).isEmpty());
    }

    // A judged answer is announced, through the status's name and its
    // notification showing, whatever has the focus; the note named is the
    // one asked, spelled as shown.
    void judgedAnswersAreAnnounced_data()
    {
        QTest::addColumn<int>("note");
        QTest::addColumn<QString>("fg");
        QTest::addColumn<int>("wrongButton");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("F sharp") << 7 << "F-Sharp" << int(AnswerButton::G) << "Wrong, that was F sharp";
        QTest::newRow("G flat") << 7 << "G-Flat" << int(AnswerButton::G) << "Wrong, that was G flat";
        QTest::newRow("F") << 6 << "Either" << int(AnswerButton::E) << "Wrong, that was F";
        QTest::newRow("high C") << 13 << "Either" << int(AnswerButton::D) << "Wrong, that was C";
    }
    void judgedAnswersAreAnnounced()
    {
        QFETCH(int, note);
        QFETCH(QString, fg);
        QFETCH(int, wrongButton);
        QFETCH(QString, wrong);
        PracticeWindow& w = open(WindowLayout::Horizontal, static_cast<NoteIndex>(note), qPrintable(fg));
        QWidget* status = test::findIn(&w, "AnswerStatus");
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(status);
        QCOMPARE(i->role(), QAccessible::Notification);

        w.AnswerClick(static_cast<AnswerButton>(wrongButton));
        QCOMPARE(i->text(QAccessible::Name), wrong);
        w.AnswerClick(static_cast<AnswerButton>(wrongButton));
        w.AnswerClick(test::answerButton(w, true));
        QCOMPARE(namesAt(status, QAccessible::NameChanged), (QStringList{wrong, wrong, "Right"}));
        QCOMPARE(namesAt(status, QAccessible::ObjectShow), (QStringList{wrong, wrong, "Right"}));
        // Nothing of it shows on the window: the name is for screen readers.
        QVERIFY(static_cast<QLabel*>(status)->text().isEmpty());
    }

    // Only judged answers are announced: a pick, a reset, a key with no
    // note asked say nothing.
    void onlyJudgedAnswersAreAnnounced()
    {
        PracticeWindow& w = open();
        QObject* status = test::findIn(&w, "AnswerStatus");
        w.AnswerClick(test::answerButton(w, true));
        QTest::mouseClick(test::findIn(&w, "Reset"), Qt::LeftButton);
        QTest::mouseClick(test::findIn(&w, "PickaNote_False"), Qt::LeftButton);
        w.AnswerClick(AnswerButton::C);
        QTest::mouseClick(test::findIn(&w, "Label10"), Qt::LeftButton);
        // After a reset the first right answer is one again.
        w.AnswerClick(test::answerButton(w, true));
        QCOMPARE(namesAt(status, QAccessible::ObjectShow), (QStringList{"Right", "Right"}));
    }

    // Answering by microphone, the note heard shows beside the chart, as
    // written on the staff, for a while; the announcement is the same.
    void theNoteHeardShowsForAWhile_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("playedNote");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("announced");
        for (WindowLayout l : {WindowLayout::Vertical, WindowLayout::Horizontal}) {
            const char* form = l == WindowLayout::Vertical ? "Form1" : "Form8";
            QTest::addRow("%s, right", form) << int(l) << 7 << 7 << QString("Heard: F♯4") << "Right";
            QTest::addRow("%s, wrong", form) << int(l) << 7 << 8 << QString("Heard: G4") << "Wrong, that was F sharp";
        }
    }
    void theNoteHeardShowsForAWhile()
    {
        QFETCH(int, layout);
        QFETCH(int, asked);
        QFETCH(int, playedNote);
        QFETCH(QString, heard);
        QFETCH(QString, announced);
        PracticeWindow& w = open(static_cast<WindowLayout>(layout), static_cast<NoteIndex>(asked), "F-Sharp");
        w.session().settings().soundOnError = false; // a blink, no sound of its own
        QTest::mouseClick(test::findIn(&w, "InputButtons"), Qt::LeftButton);
        auto* status = static_cast<AnswerStatus*>(test::findIn(&w, "AnswerStatus"));
        m_env->microphone.feed(played(static_cast<NoteIndex>(playedNote)));
        QCOMPARE(int(w.session().total()), 1);
        QCOMPARE(status->text(), heard);
        QCOMPARE(status->announcement(), announced);
        QVERIFY(status->isVisible());
        // Whole within the window, over nothing else that shows.
        QVERIFY(w.rect().contains(status->geometry()));
        const QFontMetrics fm(status->font());
        QVERIFY2(fm.horizontalAdvance(status->text()) <= status->width(), "the text fits");
        for (QWidget* other : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != status && other->isVisible() && other->objectName() != "Background")
                QVERIFY2(!other->geometry().intersects(status->geometry()), qPrintable(other->objectName()));

        QVERIFY(status->heardTimer()->isActive());
        QCOMPARE(status->heardTimer()->interval(), AnswerStatus::kHeardMs);
        QMetaObject::invokeMethod(const_cast<QTimer*>(status->heardTimer()), "timeout", Qt::DirectConnection);
        QVERIFY(status->text().isEmpty());
    }

    // Each mode once, as a radio button showing the choice; the pictures
    // beside the captions are left out. The window is a frame.
    void eachModeIsOneRadioButton()
    {
        PracticeWindow& w = open();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
        QCOMPARE(window->role(), QAccessible::Window);
        QStringList radios;
        for (int k = 0; k < window->childCount(); ++k) {
            QAccessibleInterface* c = window->child(k);
            QCOMPARE(window->indexOfChild(c), k);
            if (c->role() == QAccessible::RadioButton)
                radios << c->text(QAccessible::Name) + (c->state().checked ? " (checked)" : "");
            // None repeats a mode.
            QVERIFY2(!c->text(QAccessible::Name).contains("Note Driller") || c->object() == test::findIn(&w, "Label10"),
                     qPrintable(c->object()->objectName()));
        }
        QCOMPARE(radios, (QStringList{"Note Driller (checked)", "Follow Me", "Pick-a-Note"}));
        QCOMPARE(window->indexOfChild(accessible(&w, "FollowMe_True")), -1);

        QTest::mouseClick(test::findIn(&w, "PickaNote_False"), Qt::LeftButton);
        QVERIFY(!accessible(&w, "Label10")->state().checked);
        QVERIFY(!accessible(&w, "Label16")->state().checked);
        QVERIFY(accessible(&w, "Label8")->state().checked);
        QVERIFY(accessible(&w, "Label8")->state().checkable);
    }

    // The read-outs lie outside the window until Label11 grows it: only
    // then do they show.
    void diagnosticsShowOnlyInsideTheWindow_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("Form1") << static_cast<int>(WindowLayout::Vertical);
        QTest::newRow("Form8") << static_cast<int>(WindowLayout::Horizontal);
    }
    void diagnosticsShowOnlyInsideTheWindow()
    {
        QFETCH(int, layout);
        PracticeWindow& w = open(static_cast<WindowLayout>(layout));
        const char* const readouts[] = {"NoteStringReadout", "NextNoteReadout", "NumberCheckedReadout",
                                        "NoteStringReadoutCaption"};
        auto showingOutside = [&w] {
            QStringList out;
            for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (c->isVisible() && !w.rect().contains(c->geometry()) && c->objectName() != "Background")
                    out << c->objectName();
            return out;
        };
        QCOMPARE(showingOutside(), QStringList());
        for (const char* r : readouts)
            QVERIFY2(!test::findIn(&w, r)->isVisible(), r);
        QTest::mouseDClick(test::findIn(&w, "Label11"), Qt::LeftButton);
        for (const char* r : readouts)
            QVERIFY2(test::findIn(&w, r)->isVisible(), r);
        QCOMPARE(showingOutside(), QStringList());
        QTest::mouseDClick(test::findIn(&w, "Label11"), Qt::LeftButton);
        for (const char* r : readouts)
            QVERIFY2(!test::findIn(&w, r)->isVisible(), r);
    }
};

QTEST_MAIN(ScreenReaderWindowTest)
#include "ScreenReaderWindowTest.moc"
