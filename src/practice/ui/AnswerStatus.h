#pragma once

#include <QLabel>
#include <QString>

#include <string>
#include <string_view>

class QTimer;

namespace fm {

// A written note with the signs the staff uses: "F#5" gives "F♯5", "Bb4"
// "B♭4".
QString noteWithSigns(std::string_view written);
// A written note as a screen reader should say it, without its octave:
// "F#5" gives "F sharp", "Bb4" "B flat", "C5" "C".
QString spokenNote(std::string_view written);

// What the last answer was, for screen readers, and the note the microphone
// heard, for the learner to see. It shows only the note heard, for a short
// while; its accessible name is the last announcement ("Right", "Wrong, that
// was F sharp"), and every announcement reaches screen readers as a
// notification that shows, which they speak wherever the focus is.
class AnswerStatus : public QLabel {
    Q_OBJECT
public:
    // How long the note heard stays (ms).
    static constexpr int kHeardMs = 2000;

    explicit AnswerStatus(QWidget* parent = nullptr);

    void announce(const QString& words);
    const QString& announcement() const { return m_announcement; }

    // "Heard: F♯5" for kHeardMs.
    void showHeard(std::string_view written);
    void clearHeard();
    const QTimer* heardTimer() const { return m_heardTimer; }

private:
    QString m_announcement;
    QTimer* m_heardTimer;
};

} // namespace fm
