#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QTimer;

namespace fm {

// Form9: the 3-2-1 countdown before a timed drill and Follow Me. Modal; it
// closes itself after three ticks of its one-second timer.
class CountdownWindow : public QDialog {
    Q_OBJECT
public:
    explicit CountdownWindow(QWidget* owner);

    // The window got the focus: count from 3.
    void begin();
    void tick();
    int counter() const { return m_counter; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showCounter(std::int16_t counter);

    QLabel* m_label;
    QTimer* m_timer;
    std::int16_t m_counter = 3;
};

} // namespace fm
