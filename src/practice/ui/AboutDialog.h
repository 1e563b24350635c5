#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

#include "common/Version.h"

namespace fm {

// Form6: the program's name and version, what it is, and the project link.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // Opens a link; the system's browser unless a test stands in for it.
    using LinkOpener = std::function<void(const QUrl&)>;

    explicit AboutDialog(QWidget* owner, LinkOpener open = {});
};

} // namespace fm
