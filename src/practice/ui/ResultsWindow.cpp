/*
 * Builds the modal, frameless Timed Test Results page. Fixed-size black rules and labels are
 * placed in twips, and the labels are kept by object name. fill writes resultsFigures of the drill
 * into them and gives each a spoken name for screen readers. Print and Exit are buttons painted
 * from pixmaps. An accessibility factory, installed once, makes a screen reader's press click them
 * at once. Printing asks for a name and switches to a print look: white, black title, buttons
 * hidden. It hands the ResultsPrinter a callback that records the window into a QPicture, then
 * restores the look. Escape and closing act as Exit.
 */
#include "ResultsWindow.h"

#include <QAccessibleWidget>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QStringList>

#include <cmath>

#include "common/ui/TwipsPlace.h"
#include "common/Version.h"
#include "practice/DrillFigures.h"
#include "practice/ui/AnswerStatus.h"
#include "practice/ui/NameDialog.h"
#include "practice/ui/PracticeWindowDesign.h"
#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/ValueLabel.h"

namespace fm {

namespace {

// The window's background. The print look replaces it with white.
const QColor kPaper(0xFF, 0xFF, 0xC0);
// The rows below the original figures: the median time per answer, and the
// played answers' pitch.
constexpr int kRowHeight = 420;
// Room for three rows below the original figures. It is added to the window's height and to
// everything below those rows.
constexpr int kMedianRow = 3 * kRowHeight;
const QColor kTitleRed(0xC0, 0x00, 0x00);

// The picture matches the buttons' 975×495-twip geometry. It is built at the device pixel ratio,
// so the drawing uses logical pixels yet stays sharp on high-DPI screens.
QPixmap buttonPicture(bool print, qreal dpr)
{
    const QSize size(twipsToPixels(975), twipsToPixels(495));
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so it is not blurred across
    // two pixels.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    p.setPen(QPen(Qt::black, 1.2));
    if (print) { // a printer with a sheet
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 6, 12, 8));
        p.setBrush(QColor(0x90, 0x90, 0x98));
        p.drawRoundedRect(QRectF(5, 13, 20, 10), 2, 2);
    } else { // a door with an arrow
        p.setBrush(QColor(0xC8, 0xA8, 0x78));
        p.drawRect(QRectF(7, 5, 11, 22));
        p.drawLine(QPointF(21, 16), QPointF(28, 16));
        p.drawLine(QPointF(25, 13), QPointF(28, 16));
        p.drawLine(QPointF(25, 19), QPointF(28, 16));
    }
    QFont f("Liberation Sans");
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRectF(30, 0, size.width() - 32, size.height()), Qt::AlignVCenter | Qt::AlignLeft, print ? "Print" : "Exit");
    return pm;
}

// Print and Exit: ordinary buttons (a click, Enter, Space, Tab, a screen
// reader's press) drawn as the page's own pictures.
class PagePictureButton : public QPushButton {
    Q_OBJECT
public:
    PagePictureButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

    void setPicture(const QPixmap& picture) { m_picture = picture; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Only the picture is drawn, with no style. A pressed button darkens, and focus adds a
        // ring in the palette's highlight colour.
        p.drawPixmap(0, 0, m_picture);
        if (isDown())
            p.fillRect(rect().adjusted(1, 1, -1, -1), QColor(0, 0, 0, 40));
        if (hasFocus()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        }
    }
    // The second click of a double click, from learners used to the old
    // double-click buttons, must not print a second page.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    QPixmap m_picture;
};

// Qt's own button interface presses with an animated click that lands a
// tenth of a second later; a screen reader's press here acts at once.
class AccessiblePagePictureButton : public QAccessibleWidget {
public:
    explicit AccessiblePagePictureButton(QPushButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        const QString s = QAccessibleWidget::text(t);
        // With no accessible name set, the button's caption is read.
        return s.isEmpty() && t == QAccessible::Name ? button()->text() : s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // A disabled button ignores the press.
        if (action == pressAction() && button()->isEnabled())
            button()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
};

QAccessibleInterface* pagePictureButtonInterface(const QString& className, QObject* object)
{
    // Only PagePictureButton gets this interface. nullptr lets Qt use its own for every other
    // class.
    if (object && className == QLatin1String(PagePictureButton::staticMetaObject.className()))
        return new AccessiblePagePictureButton(static_cast<QPushButton*>(object));
    return nullptr;
}

// What a figure reads as, for a screen reader: "Accuracy: 95%".
QString figureName(const char* what, const std::string& figure)
{
    // For example, " 95% " with "Accuracy" reads "Accuracy: 95%". A lone "-" reads "none", and
    // "1.2 sec" reads "1.2 seconds".
    QString value = QString::fromStdString(figure).trimmed();
    if (value == "-")
        value = "none";
    if (value.endsWith(" sec"))
        value += "onds";
    if (value.startsWith('.'))
        value.prepend('0'); // ".67" reads as "sixty-seven"
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), value);
}

} // namespace

QString askNameWithDialog(QWidget* owner)
{
    // Runs modally and returns whatever name was entered. PrintDoubleClick treats an empty name as
    // cancelled.
    NameDialog dialog(owner);
    dialog.exec();
    return dialog.GetResultsName();
}

ResultsWindow::ResultsWindow(QWidget* owner, const DrillResults& drill, ResultsPrinter& printer,
                             std::function<QString()> askName, std::function<void(const QString&)> warn)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_printer(printer), m_askName(std::move(askName)),
      m_warn(std::move(warn))
{
    setObjectName("Form10");
    setModal(true);
    // The height includes the three extra rows.
    setFixedSize(twipsToPixels(8610), twipsToPixels(4080 + kMedianRow));
    setAutoFillBackground(true);
    // Called before any labels exist, so only the paper colour is set here.
    setPrintLook(false, "Timed Test Results");

    // The frame of lines: a box with three rules across and one down.
    auto rule = [this](int left, int top, int width, int height) {
        auto* f = new QFrame(this);
        f->setGeometry(twipsRect(left, top, width, height));
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, Qt::black);
        f->setPalette(p);
    };
    // Rule calls take left, top, width and height in twips: the box's top, the rules below the
    // original figures and below the added rows, the two sides, three rules across and one down
    // the middle.
    rule(90, 120, 8400, 15);
    rule(90, 3300, 8415, 15);
    rule(90, 3300 + kMedianRow, 8415, 15);
    rule(90, 120, 15, 3180 + kMedianRow);
    rule(8490, 120, 15, 3180 + kMedianRow);
    for (int y : {900, 1560, 2640})
        rule(90, y, 8400, 15);
    rule(4170, 1560, 15, 1740);

    struct LabelPlace {
        const char* name;
        int left, top, width, height;
        double points;
        bool bold;
        const char* text;
        Qt::Alignment align;
    };
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Labels with empty text are filled in by fill. Label7 later takes the date.
    const LabelPlace places[] = {
        {"Label1", 180, 240, 8235, 615, 24, true, "Timed Test Results", centre},
        {"Label3", 180, 1110, 285, 375, 12, false, "In", centre},
        {"Label5", 480, 1080, 615, 435, 15.75, true, "", centre},
        {"Label14", 1080, 1140, 2595, 315, 12, false, "", centre},
        {"Right", 3750, 1080, 735, 435, 15.75, true, "", centre},
        {"Label6", 4560, 1140, 1005, 315, 12, false, "right and", centre},
        {"Wrong", 5550, 1080, 795, 435, 15.75, true, "", centre},
        {"Label13", 6330, 1140, 1365, 315, 12, false, "wrong out of", centre},
        {"TotalNotes", 7710, 1080, 765, 435, 15.75, true, "", centre},
        {"Label2", 150, 1680, 3975, 375, 12, false, "Your Average Response Time was:", centre},
        {"AverageResponse", 150, 2070, 3975, 435, 18, true, "", centre},
        {"Label8", 4230, 1680, 4215, 375, 12, false, "Your Average Rate was:", centre},
        {"AverageNPS", 4230, 2070, 4215, 435, 18, true, "", centre},
        {"Label10", 240, 2820, 2175, 375, 12, false, "Your Accuracy was:", centre},
        {"AccuracyRate", 2520, 2820, 1575, 315, 15.75, true, "", centre},
        {"Label15", 4260, 2820, 2295, 375, 12, false, "Your Error Rate was:", centre},
        {"ErrorRate", 6600, 2820, 1815, 315, 15.75, true, "", centre},
        {"Label16", 240, 3390, 4605, 375, 12, false, "Median time per answer:", Qt::AlignRight | Qt::AlignVCenter},
        {"MedianResponse", 4935, 3390, 1815, 315, 15.75, true, "", left},
        {"Label17", 240, 3390 + kRowHeight, 4605, 375, 12, false, "Median pitch of played notes:",
         Qt::AlignRight | Qt::AlignVCenter},
        {"MedianPitch", 4935, 3390 + kRowHeight, 3480, 315, 12, true, "", left},
        {"Label18", 240, 3390 + 2 * kRowHeight, 4605, 375, 12, false, "Notes furthest from pitch:",
         Qt::AlignRight | Qt::AlignVCenter},
        {"FurthestFromPitch", 4935, 3390 + 2 * kRowHeight, 3480, 315, 12, true, "", left},
        {"Label9", 120, 3420 + kMedianRow, 3675, 375, 12, false, kProgramTitle, left},
        {"Label7", 120, 3720 + kMedianRow, 3675, 375, 12, false, "", left},
        {"Label4", 3930, 3540 + kMedianRow, 2295, 315, 9.75, false, "(Click on buttons)",
         Qt::AlignRight | Qt::AlignVCenter},
    };
    for (const LabelPlace& s : places) {
        auto* l = new ValueLabel(s.text, this);
        l->setObjectName(s.name);
        l->setGeometry(twipsRect(s.left, s.top, s.width, s.height));
        QFont f("Liberation Sans");
        f.setPointSizeF(s.points);
        f.setBold(s.bold);
        l->setFont(f);
        l->setAlignment(s.align);
        // fill and setPrintLook look labels up by these names.
        m_labels[s.name] = l;
    }
    m_labels["Label1"]->setStyleSheet(QString("color: %1;").arg(kTitleRed.name()));
    setAccessibleName("Timed test results");

    // The static local installs the factory once per process, however many result windows open.
    // The comma expression supplies the bool.
    static const bool factoryInstalled = (QAccessible::installFactory(pagePictureButtonInterface), true);
    (void)factoryInstalled;
    auto button = [this](const char* name, const char* caption, int left, bool print) {
        auto* b = new PagePictureButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(twipsRect(left, 3450 + kMedianRow, 975, 495));
        // The picture is made at the window's pixel ratio when it is built.
        b->setPicture(buttonPicture(print, devicePixelRatioF()));
        return b;
    };
    m_print = button("PrintButton", "Print", 6450, true);
    m_print->setToolTip("Print the results");
    m_print->setAccessibleName("Print the results");
    m_print->setAccessibleDescription("Asks for your name first");
    m_exit = button("Exit", "Exit", 7530, false);
    m_exit->setToolTip("Close the results");
    m_exit->setAccessibleName("Close the results");
    m_exit->setAccessibleDescription("Escape does the same");
    // Enter closes, as OK would; Print is a Tab away.
    m_exit->setDefault(true);
    setTabOrder(m_print, m_exit);
    // A single click acts, whatever the slot's name.
    connect(m_print, &QPushButton::clicked, this, &ResultsWindow::PrintDoubleClick);
    connect(m_exit, &QPushButton::clicked, this, &ResultsWindow::ExitDoubleClick);
    fill(drill);
    m_exit->setFocus();

    // Centres the page on the owner's frame.
    if (owner) {
        const QRect o = owner->frameGeometry();
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
}

QLabel* ResultsWindow::label(const char* name) const
{
    auto it = m_labels.find(name);
    // Unknown names give nullptr.
    return it == m_labels.end() ? nullptr : it->second;
}

void ResultsWindow::fill(const DrillResults& drill)
{
    const ResultsFigures f = resultsFigures(drill);
    auto set = [this](const char* name, const std::string& text) { m_labels[name]->setText(QString::fromStdString(text)); };
    set("Label5", f.minutes);
    set("Label14", f.minutesCaption);
    set("AverageResponse", f.averageResponse);
    set("AverageNPS", f.averageRate);
    set("MedianResponse", f.medianResponse);
    set("MedianPitch", f.medianPitch);
    set("FurthestFromPitch", f.furthestFromPitch);
    // The notes as the staff writes them, with their signs.
    QStringList furthest;
    // Each entry is the note with its signs, then its signed cents. A non-empty list replaces the
    // plain figure.
    for (const PlayedPitch& p : drill.pitch.furthest)
        furthest << noteWithSigns(p.written) + " " + QString::fromStdString(signedCents(p.cents));
    if (!furthest.isEmpty())
        m_labels["FurthestFromPitch"]->setText(furthest.join(", "));
    set("AccuracyRate", f.accuracy);
    set("ErrorRate", f.errorRate);
    set("Right", f.right);
    set("Wrong", f.wrong);
    set("TotalNotes", f.total);
    // The date uses the system locale's short format.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    m_labels["Label7"]->setText(date);

    // Each figure reads whole, with what it is, for screen readers: the
    // accessible name is what they (and scripted checks) read of a label.
    const bool answered = f.accuracy != "-";
    auto withShare = [answered](const char* what, const std::string& count, const std::string& share) {
        const QString n = figureName(what, count);
        // For example "Right answers: 19 (95%)".
        return answered ? QStringLiteral("%1 (%2)").arg(n, QString::fromStdString(share).trimmed()) : n;
    };
    // The spoken unit follows the caption shown: minutes when the caption starts with "minutes",
    // otherwise minute.
    const bool plural = QString::fromStdString(f.minutesCaption).startsWith("minutes");
    const QString minutes = QString::fromStdString(f.minutes).trimmed();
    const std::pair<const char*, QString> names[] = {
        {"Label5", QStringLiteral("Drill length: %1 %2").arg(minutes, QString(plural ? "minutes" : "minute"))},
        {"Right", withShare("Right answers", f.right, f.accuracy)},
        {"Wrong", withShare("Wrong answers", f.wrong, f.errorRate)},
        {"TotalNotes", figureName("Notes answered", f.total)},
        {"AverageResponse", figureName("Average response", f.averageResponse)},
        {"AverageNPS", figureName("Average rate", f.averageRate)},
        {"MedianResponse", figureName("Median time per answer", f.medianResponse)},
        {"MedianPitch", figureName("Median pitch of played notes", f.medianPitch)},
        {"FurthestFromPitch", furthest.isEmpty() ? figureName("Notes furthest from pitch", f.furthestFromPitch)
                                                 : "Notes furthest from pitch: " + furthest.join(", ")},
        {"AccuracyRate", figureName("Accuracy", f.accuracy)},
        {"ErrorRate", figureName("Error rate", f.errorRate)},
        {"Label7", "Date: " + date},
    };
    for (const auto& [name, accessibleName] : names)
        m_labels[name]->setAccessibleName(accessibleName);
}

void ResultsWindow::setPrintLook(bool printing, const QString& title)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, printing ? QColor(Qt::white) : kPaper);
    setPalette(p);
    // The constructor calls this before the labels and buttons exist, so only the palette changes
    // then.
    if (!m_labels.empty()) {
        m_labels["Label1"]->setText(title);
        m_labels["Label1"]->setStyleSheet(QString("color: %1;").arg(printing ? "black" : kTitleRed.name()));
        m_labels["Label4"]->setVisible(!printing);
        // Hiding the focused button hands the focus on; it comes back after.
        if (printing)
            m_focusBeforePrint = focusWidget();
        m_print->setVisible(!printing);
        m_exit->setVisible(!printing);
        if (!printing && m_focusBeforePrint)
            m_focusBeforePrint->setFocus();
    }
}

void ResultsWindow::drawPage(QPainter& painter)
{
    // Rendered straight onto a printer the widgets would come out as one
    // bitmap; recorded as drawing commands first, they reach it as text and
    // lines. Played back, a recording grows by the device's resolution over
    // its own; undone here, as the painter is already scaled to the page.
    QPicture picture;
    // The window's background is included, so the page shows white in the print look.
    render(&picture, QPoint(), QRegion(), DrawWindowBackground | DrawChildren);
    const QPaintDevice* device = painter.device();
    painter.save();
    // For example, a 96-dpi recording on a 600-dpi printer scales by 96/600 = 0.16, cancelling the
    // 600/96 growth.
    painter.scale(qreal(picture.logicalDpiX()) / device->logicalDpiX(),
                  qreal(picture.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

void ResultsWindow::PrintDoubleClick()
{
    // With no name callback the name is empty, and nothing is printed.
    const QString name = m_askName ? m_askName() : QString();
    if (name.isEmpty())
        return; // cancelled: nothing printed, nothing changed
    // Any other name gives "Test Results for" and the name.
    const QString title = name == "99" ? QStringLiteral("Timed Test Results") : "Test Results for " + name;
    // The page is rendered from the widgets, so the window need not go away
    // (hiding a modal window would end its modal run).
    setPrintLook(true, title);
    // The page is the window's own size.
    const ResultsPage page{size(), [this](QPainter& painter) { drawPage(painter); }};
    const Result<ResultsPrinter::Done> outcome = m_printer.print(page);
    // The look is restored whether the print succeeded, failed or was cancelled.
    setPrintLook(false, "Timed Test Results");
    // Only a failure is reported, and only when a warn callback was given.
    if (!outcome && m_warn)
        m_warn(QString::fromStdString(outcome.error().message));
}

void ResultsWindow::ExitDoubleClick()
{
    // Exec returns Accepted even for Escape, since reject comes here too.
    accept();
}

void ResultsWindow::reject()
{
    // Escape and Alt+F4 act as Exit.
    ExitDoubleClick();
}

} // namespace fm

#include "ResultsWindow.moc"
