#pragma once

#include <QWidget>

class QTextBrowser;

namespace fm {

// The help pages, compiled in under ":/help/", in a browser window that
// opens at the contents page.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    QTextBrowser* browser() const { return m_browser; }
    // Back to the contents page.
    void home();

    // The window of `owner`, made on first use, shown at the contents page
    // and brought to the front.
    static HelpWindow* open(QWidget* owner);

    static QString contentsPage();

private:
    QTextBrowser* m_browser;
};

} // namespace fm
