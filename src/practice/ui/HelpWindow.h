#pragma once

#include <QMargins>
#include <QRect>
#include <QTextBrowser>
#include <QWidget>

namespace fm {

// The page of a help window. Tab and Shift+Tab leave it for the buttons, as
// in any other control; Ctrl+Tab and Ctrl+Shift+Tab go from link to link,
// and Enter follows the link reached.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The help pages, compiled in under ":/help/", in a browser window that
// opens at the contents page or at a page asked for. Escape and Ctrl+W
// close it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    QTextBrowser* browser() const { return m_browser; }
    // Back to the contents page.
    void home();
    // `page` is a file under ":/help/", with an anchor or without:
    // "sound.html#setup". Empty means the contents page.
    void showPage(const QString& page);

    // The window of `owner`, made on first use and placed whole on the
    // screen, shown at `page` (the contents page when empty) and brought to
    // the front.
    static HelpWindow* open(QWidget* owner, const QString& page = {});

    static QString contentsPage();

    // Where a window of `wanted` size goes on the screen area `available`,
    // centred over `owner` (over the area when empty): shrunk and moved so
    // that it and its `frame` lie wholly inside. Returns the inner geometry.
    static QRect placement(QSize wanted, QMargins frame, QRect available, QRect owner);

private:
    void placeOnScreen(const QWidget* owner);

    QTextBrowser* m_browser;
};

} // namespace fm
