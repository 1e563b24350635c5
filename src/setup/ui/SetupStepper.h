#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;
class QWidget;

namespace fm {

// One of Setup's three steppers: a left arrow, a framed box showing the
// value, a right arrow. The box's accessible name carries the value
// ("Drill timer: 5 min") and follows it, and the arrows' descriptions say it
// too, so that a screen reader on an arrow hears what it changed. The arrows step the value it is bound to by the
// rules of SetupChoices.h and show it at once; show() shows it after the
// value changed elsewhere. A child of its group, bound to a value that
// outlives it.
class SetupStepper : public QObject {
public:
    struct Rules {
        std::int16_t (*down)(std::int16_t);
        std::int16_t (*up)(std::int16_t);
        std::string (*text)(std::int16_t);
        // The figure and unit as a screen reader says them.
        std::string (*spoken)(std::int16_t);
    };
    // The design: the control names, what the value is ("drill timer",
    // which names the box and, with "Shorter" and "Longer", the arrows),
    // and the places in twips on the group. The box starts 330 twips right
    // of the left arrow, the right arrow 30 twips right of the box.
    struct Design {
        const char* downName;
        const char* boxName;
        const char* upName;
        const char* what;
        int left;
        int top;
        int boxWidth;
    };

    SetupStepper(QGroupBox* group, const Design& design, Rules rules, std::int16_t& value);

    void stepDown();
    void stepUp();
    void show();

private:
    Rules m_rules;
    std::int16_t& m_value;
    QString m_what; // "Drill timer"
    QLabel* m_box = nullptr;
    QWidget* m_down = nullptr;
    QWidget* m_up = nullptr;
};

} // namespace fm
