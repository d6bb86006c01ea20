// The floor of start-up for any Qt widgets program: one 1280 x 1024 window, painted once, and
// the program ends. scripts/bench measures the program's first frame against it, whole process
// against whole process on the same X server.
//
// Usage: bare_qt_window   (needs a display, as the program does)
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class PaintedOnce : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::darkCyan);
        // Ends once this paint has been sent to the server, as the program's first frame ends.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    PaintedOnce window;
    window.resize(1280, 1024);
    window.show();
    return QApplication::exec();
}
