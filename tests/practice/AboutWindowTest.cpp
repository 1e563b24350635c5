/*
 * Tests the about dialog with QtTest. The dialog is built with no parent and a callback that
 * receives any link it is asked to open, so no real browser is started. It checks the dialog's
 * widget names, texts, font, top-to-bottom order and accessible names. It also checks that
 * activating the link reaches the callback while the dialog stays open, and that the Close button,
 * Escape and Return each hide the dialog without opening anything.
 */
#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "common/Version.h"
#include "practice/ui/AboutDialog.h"

using namespace fm;

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void showsTitleVersionRuleLinkAndClose()
    {
        // The empty callback swallows any link activation during the layout checks.
        AboutDialog about(nullptr, [](const QUrl&) {});
        QCOMPARE(about.objectName(), QString("Form6"));
        QCOMPARE(about.windowTitle(), QString("Fipplemate - About"));
        auto* title = about.findChild<QLabel*>("Label1");
        QVERIFY(title);
        QCOMPARE(title->text(), QString(kProgramTitle));
        QVERIFY(title->font().bold());
        QVERIFY(title->accessibleDescription().contains(QString(kProgramVersion)));
        QVERIFY(!about.findChild<QLabel*>("Label2")->text().isEmpty());
        auto* rule = about.findChild<QFrame*>("Line1");
        QVERIFY(rule);
        QCOMPARE(rule->frameShape(), QFrame::HLine);
        auto* link = about.findChild<QLabel*>("Label3");
        QVERIFY(link->text().contains(QString(kProjectAddress)));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        auto* licence = about.findChild<QLabel*>("Label4");
        QVERIFY(licence->text().contains("GPL 3 or later"));
        // The whole line shows in the narrow window.
        QVERIFY(licence->fontMetrics().horizontalAdvance(licence->text()) <= licence->width());
        // Top to bottom: title, line, rule, link, licence, Close.
        auto* close = about.findChild<QPushButton*>("Command1");
        // Each widget's bottom must lie at or above the next one's top, so no two overlap in the
        // expected order.
        QVERIFY(title->geometry().bottom() <= about.findChild<QLabel*>("Label2")->geometry().top());
        QVERIFY(about.findChild<QLabel*>("Label2")->geometry().bottom() <= rule->geometry().top());
        QVERIFY(rule->geometry().bottom() <= link->geometry().top());
        QVERIFY(link->geometry().bottom() <= licence->geometry().top());
        QVERIFY(licence->geometry().bottom() <= close->geometry().top());
        QVERIFY(close->geometry().bottom() < about.height());
    }

    void everyControlHasAnAccessibleName()
    {
        AboutDialog about(nullptr, [](const QUrl&) {});
        for (QWidget* w : about.findChildren<QWidget*>())
            if (qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w))
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }

    void theLinkOpensTheProjectPageAndTheDialogStays()
    {
        QList<QUrl> opened;
        AboutDialog about(nullptr, [&](const QUrl& url) { opened << url; });
        about.show();
        // The dialog must be really shown before signals and key events are sent to it.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* link = about.findChild<QLabel*>("Label3");
        // Emits the label's signal directly, standing in for a click on the link.
        emit link->linkActivated(QString(kProjectAddress));
        QCOMPARE(opened, QList<QUrl>{QUrl(QString(kProjectAddress))});
        QVERIFY(about.isVisible());
        // The label hands on the href it was given, so the text must carry it.
        QVERIFY(link->text().contains(QStringLiteral("href=\"%1\"").arg(kProjectAddress)));
    }

    // 0 means clicking the Close button; any other value is a Qt key code sent to the dialog.
    void keysAndCloseShutIt_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Close") << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void keysAndCloseShutIt()
    {
        QFETCH(int, how);
        QList<QUrl> opened;
        AboutDialog about(nullptr, [&](const QUrl& url) { opened << url; });
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // Makes the dialog the active window before the click or key is sent.
        about.activateWindow();
        if (how == 0)
            QTest::mouseClick(about.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        else
            QTest::keyClick(&about, Qt::Key(how));
        QVERIFY(!about.isVisible());
        // None of the three ways of closing may open the link.
        QVERIFY(opened.isEmpty());
    }
};

QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
