// One opening of the Progress window, timed in a fresh process: the first
// opening loads the plot module and its chart library, a second one in the
// same process does not. Prints "first_ms second_ms" (bench/progress-open.sh).
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "practice/ui/ProgressWindow.h"
#include "support/ProgressReports.h"

namespace {

double openOnce(char recorder)
{
    QElapsedTimer timer;
    timer.start();
    fm::ProgressSources sources{
        [](char r, fm::ProgressPeriod p) { return fm::Result<fm::ProgressReport>(fm::test::richReport(r, p)); }, {},
        {}};
    fm::ProgressWindowParts parts;
    parts.background = [](std::function<void()> job) { job(); };
    fm::ProgressWindow window(nullptr, recorder, sources, parts);
    window.show();
    QApplication::sendPostedEvents();
    // Painted once, the chart included.
    (void)window.grab();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const double first = openOnce('C');
    const double second = openOnce('F');
    std::printf("%.2f %.2f\n", first, second);
    return 0;
}
