#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "audio/MicrophoneSetup.h"

class QLabel;

namespace fm {

// Microphone Setup's scope ("Scope", 540 x 286 pixels): the grid, the red
// squelch line and the blue peak-height line with their labels (Label7,
// Label4), the spectrum of a block in black, the blue marker where a note
// was named, and the name itself (Label1). It draws into a picture of its
// own and shows that; the labels on it let mouse presses through to
// `pressed`.
class ScopeView final : public QWidget {
public:
    explicit ScopeView(QWidget* parent);

    // A press of a mouse button at pixel row y.
    std::function<void(Qt::MouseButton, int y)> pressed;

    // The pitch standard (A4 in Hz) the grey band limits stand at, from
    // the next picture on.
    void setPitchStandard(double a4) { m_a4 = a4; }

    // The picture without a spectrum, for these thresholds and this zoom;
    // the accessible name tells both thresholds.
    void showThresholds(Thresholds t, int divisor);
    // A block's spectrum over the same picture, and the marker of the note
    // named in it, if any.
    void showBlock(Thresholds t, int divisor, const std::vector<double>& magnitude, std::optional<double> ended);
    // Label1; empty when no note is heard.
    void showNoteName(const QString& name);

    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void drawStatic(Thresholds t, int divisor);

    QImage m_picture;
    double m_a4 = kDefaultPitchStandard;
    ScopeBars m_bars;
    QLabel* m_label1 = nullptr;
    QLabel* m_label7 = nullptr;
    QLabel* m_label4 = nullptr;
};

} // namespace fm
