#include "ResultsWindow.h"

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPicture>

#include "common/ui/TwipsPlace.h"
#include "common/Version.h"
#include "practice/ui/ClickableLabel.h"
#include "practice/DrillFigures.h"
#include "practice/ui/NameDialog.h"
#include "practice/ui/PracticeWindowDesign.h"
#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/ValueLabel.h"

namespace fm {

namespace {

const QColor kPaper(0xFF, 0xFF, 0xC0);
const QColor kTitleRed(0xC0, 0x00, 0x00);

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

} // namespace

QString askNameWithDialog(QWidget* owner)
{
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
    setFixedSize(twipsToPixels(8610), twipsToPixels(4080));
    setAutoFillBackground(true);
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
    rule(90, 120, 8400, 15);
    rule(90, 3300, 8415, 15);
    rule(90, 120, 15, 3180);
    rule(8490, 120, 15, 3180);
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
        {"Label9", 120, 3420, 3675, 375, 12, false, kProgramTitle, left},
        {"Label7", 120, 3720, 3675, 375, 12, false, "", left},
        {"Label4", 3930, 3540, 2295, 315, 9.75, false, "(Double-click on buttons)", Qt::AlignRight | Qt::AlignVCenter},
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
        m_labels[s.name] = l;
    }
    m_labels["Label1"]->setStyleSheet(QString("color: %1;").arg(kTitleRed.name()));
    // What each figure is, for screen readers and scripted checks.
    const std::pair<const char*, const char*> figures[] = {
        {"Label5", "Drill minutes"},
        {"Right", "Right answers"},
        {"Wrong", "Wrong answers"},
        {"TotalNotes", "Notes answered"},
        {"AverageResponse", "Average response time"},
        {"AverageNPS", "Average rate"},
        {"AccuracyRate", "Accuracy"},
        {"ErrorRate", "Error rate"},
        {"Label7", "Date"},
    };
    for (const auto& [name, accessibleName] : figures)
        m_labels[name]->setAccessibleName(accessibleName);
    setAccessibleName("Timed test results");

    m_print = new ClickableLabel(this);
    m_print->setObjectName("PrintButton");
    m_print->setGeometry(twipsRect(6450, 3450, 975, 495));
    m_print->setPixmap(buttonPicture(true, devicePixelRatioF()));
    m_print->setToolTip("Print the results (double-click)");
    m_print->setActivation(ClickableLabel::Activation::DoubleClick);
    m_print->setAccessibleName("Print the results");
    m_print->setAccessibleDescription("Double-click; asks for your name first");
    m_exit = new ClickableLabel(this);
    m_exit->setObjectName("Exit");
    m_exit->setGeometry(twipsRect(7530, 3450, 975, 495));
    m_exit->setPixmap(buttonPicture(false, devicePixelRatioF()));
    m_exit->setToolTip("Close the results (double-click)");
    m_exit->setActivation(ClickableLabel::Activation::DoubleClick);
    m_exit->setAccessibleName("Close the results");
    m_exit->setAccessibleDescription("Double-click");
    connect(m_print, &ClickableLabel::doubleClicked, this, &ResultsWindow::PrintDoubleClick);
    connect(m_exit, &ClickableLabel::doubleClicked, this, &ResultsWindow::ExitDoubleClick);
    fill(drill);

    if (owner) {
        const QRect o = owner->frameGeometry();
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
}

QLabel* ResultsWindow::label(const char* name) const
{
    auto it = m_labels.find(name);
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
    set("AccuracyRate", f.accuracy);
    set("ErrorRate", f.errorRate);
    set("Right", f.right);
    set("Wrong", f.wrong);
    set("TotalNotes", f.total);
    m_labels["Label7"]->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void ResultsWindow::setPrintLook(bool printing, const QString& title)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, printing ? QColor(Qt::white) : kPaper);
    setPalette(p);
    if (!m_labels.empty()) {
        m_labels["Label1"]->setText(title);
        m_labels["Label1"]->setStyleSheet(QString("color: %1;").arg(printing ? "black" : kTitleRed.name()));
        m_labels["Label4"]->setVisible(!printing);
        m_print->setVisible(!printing);
        m_exit->setVisible(!printing);
    }
}

void ResultsWindow::drawPage(QPainter& painter)
{
    // Rendered straight onto a printer the widgets would come out as one
    // bitmap; recorded as drawing commands first, they reach it as text and
    // lines. Played back, a recording grows by the device's resolution over
    // its own; undone here, as the painter is already scaled to the page.
    QPicture picture;
    render(&picture, QPoint(), QRegion(), DrawWindowBackground | DrawChildren);
    const QPaintDevice* device = painter.device();
    painter.save();
    painter.scale(qreal(picture.logicalDpiX()) / device->logicalDpiX(),
                  qreal(picture.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

void ResultsWindow::PrintDoubleClick()
{
    const QString name = m_askName ? m_askName() : QString();
    if (name.isEmpty())
        return; // cancelled: nothing printed, nothing changed
    const QString title = name == "99" ? QStringLiteral("Timed Test Results") : "Test Results for " + name;
    // The page is rendered from the widgets, so the window need not go away
    // (hiding a modal window would end its modal run).
    setPrintLook(true, title);
    const ResultsPage page{size(), [this](QPainter& painter) { drawPage(painter); }};
    const Result<ResultsPrinter::Done> outcome = m_printer.print(page);
    setPrintLook(false, "Timed Test Results");
    if (!outcome && m_warn)
        m_warn(QString::fromStdString(outcome.error().message));
}

void ResultsWindow::ExitDoubleClick()
{
    accept();
}

} // namespace fm
