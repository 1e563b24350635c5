// Draws SVG icons at the sizes a desktop shows them, for looking at them:
// fipplemate_icon_sheet OUT.png ICON.svg [ICON.svg ...]
// Each icon gets a row: 16, 32 and 64 px on a light and on a dark panel,
// then the same three again enlarged four times, pixel for pixel, so a
// blurred or vanished detail shows.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fputs("usage: fipplemate_icon_sheet OUT.png ICON.svg [ICON.svg ...]\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const int sizes[] = {16, 32, 64};
    constexpr int kZoom = 4;
    constexpr int kGap = 8;
    const int rowHeight = 64 + 64 * kZoom + 3 * kGap;
    const int width = 2 * ((16 + 32 + 64) * kZoom + 3 * kGap) + 2 * kGap;
    QImage sheet(width, rowHeight * (argc - 2), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter out(&sheet);
    for (int i = 2; i < argc; ++i) {
        QSvgRenderer svg(QString::fromLocal8Bit(argv[i]));
        if (!svg.isValid()) {
            std::fprintf(stderr, "fipplemate_icon_sheet: cannot read %s\n", argv[i]);
            return 1;
        }
        const int top = rowHeight * (i - 2) + kGap;
        int x = kGap;
        for (const QColor panel : {QColor(0xf4, 0xf4, 0xf4), QColor(0x30, 0x30, 0x30)}) {
            for (int size : sizes) {
                QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
                icon.fill(panel);
                QPainter p(&icon);
                svg.render(&p);
                p.end();
                out.drawImage(x, top, icon);
                out.drawImage(QRect(x, top + 64 + kGap, size * kZoom, size * kZoom), icon);
                x += size * kZoom + kGap;
            }
        }
    }
    out.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "fipplemate_icon_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
