/*
 * Prints a results page image on the default printer or, when no printer is installed and the user
 * agrees, saves it as a PDF file chosen in a dialog. Both paths draw through paintPage, which
 * scales the image to fit the device's viewport, keeps its aspect ratio, centres it horizontally
 * and draws it from the top edge.
 */
#include "ResultsPrinter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace fm {

bool paintPage(QPagedPaintDevice& device, const QImage& page)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect area = painter.viewport();
    QSize size = page.size();
    size.scale(area.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // For example, a 1000x2000 image in a 4000x6000 viewport scales to 3000x6000 and starts 500 in
    // from the left.
    painter.drawImage(QRect(QPoint(area.left() + (area.width() - size.width()) / 2, area.top()), size), page);
    return painter.end();
}

ResultsPrinter::Outcome SystemResultsPrinter::print(const QImage& page)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName("Fipplemate - Timed Test Results");
        if (paintPage(printer, page))
            return {true, {}};
        return {false, QString("The results could not be sent to the printer \"%1\".").arg(info.printerName())};
    }

    // Never act as if something was printed.
    const auto answer = QMessageBox::question(
        m_owner, "Fipplemate", "No printer is installed. Save the results as a PDF file instead?",
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // Declining or cancelling is a failure with an empty message, so there is no error to show.
    if (answer != QMessageBox::Yes)
        return {false, {}};
    const QString file = QFileDialog::getSaveFileName(m_owner, "Fipplemate - Save Results", "Timed Test Results.pdf",
                                                      "PDF files (*.pdf)");
    if (file.isEmpty())
        return {false, {}};
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    if (paintPage(pdf, page))
        return {true, {}};
    return {false, QString("The results could not be saved to \"%1\".").arg(file)};
}

} // namespace fm
