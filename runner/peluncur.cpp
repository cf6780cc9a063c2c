#include "peluncur.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QMainWindow>
#include <QMessageBox>

namespace peluncur {

namespace {

using TitikMasuk = int (*)(int, char **, QMainWindow *);

QString jalurPustaka() {
#ifdef _WIN32
    const QString nama = QStringLiteral("app.dll");
#else
    const QString nama = QStringLiteral("libapp.so");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/") + nama);
}

} // namespace

int luncurkan(int argc, char *argv[], const std::function<void(QMainWindow &)> &sebelumLoop) {
    QApplication aplikasi(argc, argv);
    QMainWindow jendela;
    jendela.setWindowTitle(QStringLiteral("Brenvik POS"));
    jendela.resize(1366, 800);

    QLibrary pustaka(jalurPustaka());
    auto masuk = reinterpret_cast<TitikMasuk>(pustaka.resolve("kelvora_main"));
    if (!masuk) {
        QMessageBox::critical(nullptr, QStringLiteral("Brenvik POS"),
                              QStringLiteral("Berkas aplikasi tidak dapat dimuat: ") +
                                  pustaka.errorString());
        return 1;
    }
    // The arguments go on without the program path.
    const int hasil = masuk(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv, &jendela);
    if (hasil != 0)
        return hasil;
    if (sebelumLoop)
        sebelumLoop(jendela);
    return aplikasi.exec();
}

} // namespace peluncur
