#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QTimer;

namespace fm {

// After a played answer, for a short while: how far the note was from
// pitch, as a needle on a scale of a semitone with the in-tune zone in the
// middle and in words ("12 cents sharp", "in tune"), and for a wrong note
// which finger may have slipped ("Hole 3 open?"). Screen readers read the
// words as its value, and hear them when they change.
class PlayingFeedback : public QWidget {
    Q_OBJECT
public:
    // How long it stays (ms).
    static constexpr int kShowMs = 2000;

    explicit PlayingFeedback(QWidget* parent = nullptr);

    // The played note's deviation in cents; none shows no figure (a note
    // too short or unsteady to tell). Starts the while it stays.
    void showPitch(std::optional<double> cents);
    // One line under the pitch, or none; starts the while too.
    void showSlip(const QString& text);
    void clearAll();

    // What it says now: "12 cents sharp. Hole 3 open?", or empty.
    QString words() const;
    std::optional<double> cents() const { return m_cents; }
    const QString& slip() const { return m_slip; }
    const QTimer* timer() const { return m_timer; }

signals:
    // The while is over and it shows nothing.
    void cleared();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    QTimer* m_timer;
    std::optional<double> m_cents;
    QString m_pitchText;
    QString m_slip;
};

} // namespace fm
