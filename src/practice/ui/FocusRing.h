#pragma once

#include <QPointer>
#include <QWidget>

namespace fm {

// A clear ring around the practice window's button that has the keyboard
// focus. The style's own mark is a faint line that hardly shows on the
// picture buttons; this one lies over the button's edge in the highlight
// colour and takes no clicks. Clickable labels draw their own.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    explicit FocusRing(QWidget* window);

    // The button it rings now, or nullptr.
    QWidget* ringed() const { return m_ringed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);

    QPointer<QWidget> m_ringed;
};

} // namespace fm
