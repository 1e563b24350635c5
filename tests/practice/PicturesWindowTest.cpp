// The pictures compiled in from resources/: every one loads, has the size the
// practice window's design places it at, and is drawn at the screen's pixel
// ratio.
#include <QDirIterator>
#include <QImage>
#include <QTest>

#include <functional>

#include "practice/ui/Pictures.h"

using namespace fm;

// Registers the std::function type with Qt's meta-type system, so QTest can hold it in a data
// column.
Q_DECLARE_METATYPE(std::function<QPixmap(qreal)>)

namespace {

// One picture: its resource base name and its size in design, device-independent, pixels.
struct Expected {
    const char* name;
    QSize size;
};

// Every picture of the resource file and its size in design pixels.
const Expected kPictures[] = {
    {"fipplemate", {64, 64}},    {"radio-off", {13, 13}},      {"radio-on", {13, 13}},
    {"clock-running", {32, 32}}, {"clock-sleeping", {32, 32}}, {"clock-grayed", {32, 32}},
    {"view-notes", {40, 28}},    {"view-fingering", {40, 28}}, {"view-both", {40, 28}},
    {"input-buttons", {40, 28}}, {"input-mic", {40, 28}},      {"replay-up", {27, 25}},
    {"replay-down", {27, 25}},
};

// Counts fully opaque pixels; a picture with none is taken to draw nothing.
int opaquePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) == 255;
    return n;
}

// Converts to one 32-bit ARGB format, so qAlpha reads and image comparisons see the pixels the
// same way whatever format the pixmap holds.
QImage imageOf(const QPixmap& pm)
{
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Checks Pictures against kPictures: the resource list, sizes and ratios, that no two pictures
// match, the per-state helpers, and the application icon.
class PicturesWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The table and the resource file list the same pictures, so none goes
    // untested and none the code asks for is missing.
    void tableListsEveryPictureOfTheResources()
    {
        QVERIFY(!Pictures::picture("radio-on", 1).isNull()); // registers the resources
        QStringList shipped;
        // completeBaseName drops only the last suffix, so each file yields the bare name used in
        // kPictures.
        for (QDirIterator it(":/pictures"); it.hasNext();)
            shipped << QFileInfo(it.next()).completeBaseName();
        QStringList expected;
        for (const Expected& e : kPictures)
            expected << e.name;
        shipped.sort();
        expected.sort();
        QCOMPARE(shipped, expected);
    }

    // One row per picture at ratios 1 and 2.
    void rendersAtItsSizeAndRatio_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("dpr");
        for (qreal dpr : {1.0, 2.0})
            for (const Expected& e : kPictures)
                QTest::addRow("%s at %g", e.name, dpr) << QString::fromLatin1(e.name) << e.size << dpr;
    }
    void rendersAtItsSizeAndRatio()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(qreal, dpr);
        const QPixmap pm = Pictures::picture(name, dpr);
        QVERIFY(!pm.isNull());
        // The physical size scales with the ratio, e.g. view-notes at 2 is 80 by 56 pixels.
        QCOMPARE(pm.size(), size * dpr);
        QCOMPARE(pm.devicePixelRatio(), dpr);
        // Dividing by the ratio must give back the design size.
        QCOMPARE(pm.deviceIndependentSize().toSize(), size);
        QVERIFY2(opaquePixels(imageOf(pm)) > 0, "nothing drawn");
    }

    // Compares every pair once at ratio 1, so two names backed by the same image fail here.
    void noPictureIsACopyOfAnother()
    {
        for (std::size_t i = 0; i < std::size(kPictures); ++i)
            for (std::size_t j = i + 1; j < std::size(kPictures); ++j)
                QVERIFY2(imageOf(Pictures::picture(kPictures[i].name, 1)) != imageOf(Pictures::picture(kPictures[j].name, 1)),
                         qPrintable(QString("%1 and %2").arg(kPictures[i].name, kPictures[j].name)));
    }

    // Each state the window asks for comes from its own file.
    void eachStateDrawsItsOwnPicture_data()
    {
        // Each row pairs a helper call with the resource name whose pixels it must reproduce.
        QTest::addColumn<std::function<QPixmap(qreal)>>("draw");
        QTest::addColumn<QString>("file");
        using Pictures::ClockState;
        using Pictures::ViewIcon;
        QTest::newRow("radio off") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::radio(false, d); }) << "radio-off";
        QTest::newRow("radio on") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::radio(true, d); }) << "radio-on";
        QTest::newRow("clock running") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::clock(ClockState::Running, d); }) << "clock-running";
        QTest::newRow("clock sleeping") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::clock(ClockState::Sleeping, d); }) << "clock-sleeping";
        QTest::newRow("clock grayed") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::clock(ClockState::Grayed, d); }) << "clock-grayed";
        QTest::newRow("view notes") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::viewMode(ViewIcon::Notes, d); }) << "view-notes";
        QTest::newRow("view fingering") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::viewMode(ViewIcon::Fingering, d); }) << "view-fingering";
        QTest::newRow("view both") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::viewMode(ViewIcon::Both, d); }) << "view-both";
        QTest::newRow("input buttons") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::inputButtons(d); }) << "input-buttons";
        QTest::newRow("input mic") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::inputMic(d); }) << "input-mic";
        QTest::newRow("replay up") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::replay(false, d); }) << "replay-up";
        QTest::newRow("replay down") << std::function<QPixmap(qreal)>([](qreal d) { return Pictures::replay(true, d); }) << "replay-down";
    }
    void eachStateDrawsItsOwnPicture()
    {
        QFETCH(std::function<QPixmap(qreal)>, draw);
        QFETCH(QString, file);
        // At ratio 2 the helper's pixels must equal those of the named picture.
        QCOMPARE(imageOf(draw(2)), imageOf(Pictures::picture(file, 2)));
    }

    void applicationIconHasSmallAndLargeSizes()
    {
        const QIcon icon = Pictures::applicationIcon();
        // Both the small and the large size must give a pixmap of exactly that size with something
        // drawn.
        for (int side : {16, 256}) {
            const QPixmap pm = icon.pixmap(QSize(side, side));
            QCOMPARE(pm.size(), QSize(side, side));
            QVERIFY(opaquePixels(imageOf(pm)) > 0);
        }
    }
};

QTEST_MAIN(PicturesWindowTest)
#include "PicturesWindowTest.moc"
