// The smallest Qt Widgets program: what a start costs before any program of
// ours runs. bench/startup.sh measures Fipplemate against it.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Hello");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("Hello, world"));
    window.show();
    return app.exec();
}
