#pragma once

#include <QPagedPaintDevice>
#include <QSize>
#include <QString>

#include <functional>

#include "common/Result.h"

class QPainter;
class QWidget;

namespace fm {

// The results page as drawing, not as pixels, so that text and lines reach
// the paper as text and lines at the printer's own resolution. `draw` paints
// the page at `size` (the window's pixels) onto a painter already scaled to
// the paper; it is only valid while print() runs.
struct ResultsPage {
    QSize size;
    std::function<void(QPainter&)> draw;
};

// Where the results page goes. Printed (or saved), or cancelled by the
// learner: nothing happened and nothing needs saying. An error says what
// went wrong, in words for a message box.
class ResultsPrinter {
public:
    enum class Done { Printed, Cancelled };
    virtual ~ResultsPrinter() = default;
    virtual Result<Done> print(const ResultsPage& page) = 0;
};

// The default printer of the system's print service, scaled to fit the
// page. With no printer installed it offers to save the page as a PDF file.
class SystemResultsPrinter final : public ResultsPrinter {
public:
    // What it asks the learner when no printer is installed; the defaults
    // are a question box and a file dialog.
    struct Questions {
        std::function<bool()> saveAsPdf;
        std::function<QString()> pdfFile;
    };
    explicit SystemResultsPrinter(QWidget* owner);
    SystemResultsPrinter(QWidget* owner, Questions questions) : m_owner(owner), m_questions(std::move(questions)) {}
    Result<Done> print(const ResultsPage& page) override;

private:
    QWidget* m_owner;
    Questions m_questions;
};

// Draws the page onto any paint device, scaled to fit, centred at the top.
bool paintPage(QPagedPaintDevice& device, const ResultsPage& page);

} // namespace fm
