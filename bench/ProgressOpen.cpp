// One opening of the Progress window, timed in a fresh process: the first
// opening loads the plot module and its chart library, a second one in the
// same process does not. Prints "first_ms second_ms" (bench/progress-open.sh).
// With a history file and a period (7, 30, 90 or all), both openings read
// that file as the program does, from opening it to the window painted.
#include <QApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "practice/ProgressReport.h"

#include "practice/ui/ProgressWindow.h"
#include "support/ProgressReports.h"

namespace {

std::string g_history;
fm::ProgressPeriod g_period = fm::ProgressPeriod::Days30;

fm::Result<fm::ProgressReport> load(char recorder, fm::ProgressPeriod period)
{
    if (g_history.empty())
        return fm::test::richReport(recorder, period);
    using namespace std::chrono;
    const std::int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    auto history = fm::PracticeHistory::open(g_history, now);
    if (!history)
        return history.error();
    return fm::loadProgress(**history, recorder, period, now);
}

double openOnce(char recorder)
{
    QElapsedTimer timer;
    timer.start();
    fm::ProgressSources sources{load, {}, {}};
    fm::ProgressWindowParts parts;
    parts.background = [](std::function<void()> job) { job(); };
    fm::ProgressWindow window(nullptr, recorder, sources, parts);
    window.setPeriod(g_period);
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
    if (argc > 2) {
        g_history = argv[1];
        const std::string period = argv[2];
        g_period = period == "7"    ? fm::ProgressPeriod::Days7
                   : period == "30" ? fm::ProgressPeriod::Days30
                   : period == "90" ? fm::ProgressPeriod::Days90
                                    : fm::ProgressPeriod::Everything;
    }
    const double first = openOnce('C');
    const double second = openOnce('F');
    std::printf("%.2f %.2f\n", first, second);
    return 0;
}
