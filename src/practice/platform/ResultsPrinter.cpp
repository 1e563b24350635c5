/*
 * Sends a results page to the system's default printer. With no printer installed, it asks the
 * learner whether to save a PDF and where, then paints into a PDF printer instead. Both paths go
 * through paintPage, which fits the page's own size into the device's viewport and lets the page's
 * draw callback paint in page coordinates.
 */
#include "ResultsPrinter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace fm {

bool paintPage(QPagedPaintDevice& device, const ResultsPage& page)
{
    // An empty size would leave a zero width to divide by below, and without a draw callback there
    // is nothing to paint.
    if (page.size.isEmpty() || !page.draw)
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect area = painter.viewport();
    QSizeF size = page.size;
    // KeepAspectRatio picks the smaller of the two factors. For example, an 800x600 page on a
    // 4000x5000 viewport becomes 4000x3000, giving a scale of 5.
    size.scale(area.size(), Qt::KeepAspectRatio);
    const qreal scale = size.width() / page.size.width();
    // Centres the page in the spare width and keeps the top edge, so any spare height falls below
    // the page.
    painter.translate(area.left() + (area.width() - size.width()) / 2, area.top());
    painter.scale(scale, scale);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    page.draw(painter);
    // end() reports whether the painting reached the device; that becomes the result of the print.
    return painter.end();
}

SystemResultsPrinter::SystemResultsPrinter(QWidget* owner)
    : m_owner(owner),
      m_questions{[owner] {
                      return QMessageBox::question(owner, "Fipplemate",
                                                   "No printer is installed. Save the results as a PDF file instead?",
                                                   QMessageBox::Yes | QMessageBox::No,
                                                   QMessageBox::Yes) == QMessageBox::Yes;
                  },
                  [owner] {
                      return QFileDialog::getSaveFileName(owner, "Fipplemate - Save Results",
                                                          "Timed Test Results.pdf", "PDF files (*.pdf)");
                  }}
{
}

Result<ResultsPrinter::Done> SystemResultsPrinter::print(const ResultsPage& page)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName("Fipplemate - Timed Test Results");
        if (paintPage(printer, page))
            return Done::Printed;
        return Error{
            QString("The results could not be sent to the printer \"%1\".").arg(info.printerName()).toStdString()};
    }

    // Never act as if something was printed.
    if (!m_questions.saveAsPdf || !m_questions.saveAsPdf())
        return Done::Cancelled;
    // A missing file callback and an empty file name both count as the learner cancelling.
    const QString file = m_questions.pdfFile ? m_questions.pdfFile() : QString();
    if (file.isEmpty())
        return Done::Cancelled;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    if (paintPage(pdf, page))
        return Done::Printed;
    return Error{QString("The results could not be saved to \"%1\".").arg(file).toStdString()};
}

} // namespace fm
