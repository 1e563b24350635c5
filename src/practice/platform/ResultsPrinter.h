#pragma once

#include <QImage>
#include <QPagedPaintDevice>
#include <QString>

#include <functional>

#include "common/Result.h"

class QWidget;

namespace fm {

// Where the results page goes. Printed (or saved), or cancelled by the
// learner: nothing happened and nothing needs saying. An error says what
// went wrong, in words for a message box.
class ResultsPrinter {
public:
    enum class Done { Printed, Cancelled };
    virtual ~ResultsPrinter() = default;
    virtual Result<Done> print(const QImage& page) = 0;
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
    Result<Done> print(const QImage& page) override;

private:
    QWidget* m_owner;
    Questions m_questions;
};

// Draws the page onto any paint device, scaled to fit, centred at the top.
bool paintPage(QPagedPaintDevice& device, const QImage& page);

} // namespace fm
