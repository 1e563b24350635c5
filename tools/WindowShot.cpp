// Renders the practice window in both designs to PNG files, for looking at
// them without a desktop: fipplemate_window_shot OUTDIR
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPixmap>

#include <cstdio>

#include "practice/PracticeWindow.h"
#include "practice/Random.h"
#include "practice/Wait.h"
#include "audio/MIDIFunctions.h"
#include "audio/SystemMidiOutput.h"

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QFont font("Liberation Sans");
    font.setPointSize(8);
    app.setFont(font);
    const QDir out(QString::fromLocal8Bit(argv[1]));

    fm::SystemMidiOutput output(fm::SystemMidiOutput::Audio::Offline);
    fm::MIDIFunctions midi(output);
    fm::SleepWait wait;
    fm::SeededRandom random(7);
    for (auto layout : {fm::WindowLayout::Vertical, fm::WindowLayout::Horizontal}) {
        fm::PracticeWindow window(layout, fm::PracticeServices{random, wait, midi, {}, {}});
        window.Load();
        window.show();
        const QString name = window.objectName();
        window.grab().save(out.filePath(name + ".png"));
        if (layout == fm::WindowLayout::Horizontal) {
            window.Label11DoubleClick();
            window.grab().save(out.filePath(name + "-diagnostics.png"));
        }
    }
    return 0;
}
