/*
 * Shows a fixed 1366 by 800 window with one label, and attaches the first-frame probe before the
 * event loop runs.
 */
#include "frame_pertama.h"

#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[]) {
    QApplication aplikasi(argc, argv);
    QMainWindow jendela;
    jendela.setWindowTitle(QStringLiteral("Minimal"));
    jendela.resize(1366, 800);
    jendela.setCentralWidget(new QLabel(QStringLiteral("Halo")));
    jendela.show();
    bench::pasangPenyelidikFrame();
    return aplikasi.exec();
}
