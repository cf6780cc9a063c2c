// The kelvora program: creates the Qt application and the main window, loads the
// application library from the data folder beside the program and hands it the
// window. It holds no logic of its own.

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QMainWindow>
#include <QMessageBox>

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

int main(int argc, char *argv[]) {
    QApplication aplikasi(argc, argv);
    QMainWindow jendela;
    jendela.setWindowTitle(QStringLiteral("Brenvik POS"));
    jendela.resize(1366, 800);

    QLibrary pustaka(jalurPustaka());
    auto masuk = reinterpret_cast<TitikMasuk>(pustaka.resolve("kelvora_main"));
    if (!masuk) {
        QMessageBox::critical(nullptr, QStringLiteral("Brenvik POS"),
                              QStringLiteral("Berkas aplikasi tidak dapat dimuat: ") + pustaka.errorString());
        return 1;
    }
    // The arguments go on without the program path.
    const int hasil = masuk(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv, &jendela);
    return hasil != 0 ? hasil : aplikasi.exec();
}
