// The yardstick for start-up: a bare Qt window of Kladdenblatt's size that
// paints a checkerboard and does nothing else.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {
class TSchachbrett : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int f = 0; f < 8; ++f) {
            for (int r = 0; r < 8; ++r) {
                p.fillRect(10 + 49 * f, 50 + 49 * r, 48, 48,
                           (f + r) % 2 != 0 ? Qt::black : Qt::white);
            }
        }
    }
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TSchachbrett fenster;
    fenster.setWindowTitle(QStringLiteral("Leeres Fenster"));
    fenster.resize(414, 450);
    fenster.show();
    return QApplication::exec();
}
