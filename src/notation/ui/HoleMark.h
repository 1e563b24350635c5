#pragma once

#include <QLabel>

// A ring drawn over one position of the fingering strip: the hole that
// turned the asked note into the one heard. It lets clicks through, and its
// accessible name says which hole it marks ("Hole 3 marked").
namespace fm {

class HoleMark : public QLabel {
    Q_OBJECT

public:
    // The strip's top left corner on `parent`, twips. Starts hidden.
    HoleMark(QWidget* parent, int stripLeft, int stripTop);

    // Rings position 1..9 (thumb hole, holes two to eight, bell) in the Up
    // set or the Down (flipped) one; any other position hides the mark.
    void mark(int position, bool downSet);
    void clear();

    int position() const { return m_position; } // 0 while nothing is marked
    bool downSet() const { return m_downSet; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_stripLeft;
    int m_stripTop;
    int m_position = 0;
    bool m_downSet = false;
};

} // namespace fm
