// Contact sheet of the staff box and the fingering chart for every note of
// both recorders, in both spellings and both chart orientations:
//   fipplemate_gallery OUT.png
// Columns are NoteIndex 1..28; rows are key C then key F, each with the
// table spelling and the other one, each thumb-up and thumb-down.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdio>

#include "common/NoteCatalogue.h"
#include "practice/ui/PracticeWindow.h"
#include "ToolServices.h"

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    fm::useProgramFont();
    const QFont font = QApplication::font();

    fm::tools::ToolServices tools(1);
    fm::PracticeWindow window(fm::WindowLayout::Horizontal, tools.services());
    window.Load();
    window.show();
    const auto& c = window.controls();
    // The staff box and the strip, side by side, with the window around them left out.
    const QRect staffBox = c.staff.border->geometry();
    const QRect strip = c.chart.border->geometry();
    constexpr int kBetween = 8;
    const QRect cell(0, 0, staffBox.width() + kBetween + strip.width(), std::max(staffBox.height(), strip.height()));
    constexpr int kCaption = 14;
    constexpr int kGap = 6;
    const int rows = 8;
    const QSize step(cell.width() + kGap, cell.height() + kCaption + kGap);
    const qreal dpr = window.devicePixelRatioF();

    QPixmap sheet(QSize(step.width() * fm::kNoteCount, step.height() * rows) * dpr);
    sheet.setDevicePixelRatio(dpr);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setFont(font);

    int row = 0;
    for (const char* key : {"C", "F"}) {
        window.session().settings().recorderKey = key;
        for (fm::Spelling spelling : {fm::Spelling::Table, fm::Spelling::Other}) {
            for (int flip : {0, 1}) {
                window.session().settings().flip = static_cast<std::int16_t>(flip);
                window.InitializeWindow();
                for (int note = 1; note <= fm::kNoteCount; ++note) {
                    window.ShowNote(static_cast<fm::NoteIndex>(note), spelling, true);
                    const QPoint at((note - 1) * step.width(), row * step.height());
                    const bool other = spelling == fm::Spelling::Other && fm::pairOf(key, note).has_value();
                    const QString caption = QString("%1 %2 %3 %4").arg(key).arg(note)
                                                .arg(QString::fromStdString(fm::writtenNote(key, note, other)))
                                                .arg(flip ? "down" : "up");
                    p.drawText(QRect(at, QSize(cell.width(), kCaption)), Qt::AlignLeft | Qt::AlignVCenter, caption);
                    p.drawPixmap(at + QPoint(0, kCaption), window.grab(staffBox));
                    p.drawPixmap(at + QPoint(staffBox.width() + kBetween, kCaption), window.grab(strip));
                }
                ++row;
            }
        }
    }
    p.end();
    return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
