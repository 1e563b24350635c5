#pragma once

#include <QLabel>

namespace fm {

// An image or text control that takes clicks and double clicks, as the
// mode pictures, the mode labels, the replay picture and Label11 do.
// Screen readers see it as a button (or a radio button) they can press;
// Tab reaches it, and Space or Enter presses it.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

    // What the control acts on: most take a click, a few only a double click.
    enum class Activation { Click, DoubleClick };
    void setActivation(Activation activation) { m_activation = activation; }
    Activation activation() const { return m_activation; }

    // A mode label reads as a radio button, chosen or not; screen readers
    // hear the change.
    void setRadio(bool chosen);
    void setChosen(bool chosen);
    bool isRadio() const { return m_radio; }
    bool isChosen() const { return m_chosen; }

    // Does what the click or double click does, when enabled: a screen
    // reader's press, or Space or Enter.
    void activate();

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Activation m_activation = Activation::Click;
    bool m_radio = false;
    bool m_chosen = false;
};

} // namespace fm
