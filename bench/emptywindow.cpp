// The start-up anchor: an empty QWidget window of the demo's size, shown
// and left to the event loop. Built with VELQ_BENCH_LABEL it holds one
// QLabel as well: the least any window that shows text pays, since the
// first text sets Qt's fonts up (font configuration, font database, a font
// engine), which the empty window never does.

#include <QApplication>
#include <QWidget>
#ifdef VELQ_BENCH_LABEL
#include <QLabel>
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1260, 760);
#ifdef VELQ_BENCH_LABEL
    QLabel label(QStringLiteral("VizOdov Drive"), &window);
    label.move(20, 12);
#endif
    window.show();
    return app.exec();
}
