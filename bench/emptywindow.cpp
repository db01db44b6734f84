// The start-up anchor: an empty QWidget window of the demo's size, shown
// and left to the event loop.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1260, 760);
    window.show();
    return app.exec();
}
