// A stand-in for the application library in the program's tests. It notes the services the
// program registers, and its entry point reports what the program handed it (the arguments, the
// services registered so far, the window as it stood) as one JSON line on standard output. It
// then puts a view in the window and, once the window has come into view (or after five
// seconds without), adds whether the view had painted by then and closes the window. Steered
// by the environment: KELVORA_PALSU_TAMPILKAN=1 shows the window from the entry point, as the
// application does; KELVORA_PALSU_TOLAK=<name> refuses that service; KELVORA_PALSU_HASIL=<n>
// makes the entry point answer n at once. Built with TANPA_TITIK_MASUK it has no entry point.

#include <QElapsedTimer>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

namespace {

QJsonArray &terdaftar() {
    static QJsonArray daftar;
    return daftar;
}

} // namespace

extern "C" Q_DECL_EXPORT int kelvora_daftarkan_platform(const char *nama) {
    terdaftar().append(QString::fromUtf8(nama));
    return qEnvironmentVariable("KELVORA_PALSU_TOLAK") == QString::fromUtf8(nama) ? 1 : 0;
}

#ifndef TANPA_TITIK_MASUK
namespace {

void lapor(const QJsonObject &laporan) {
    std::printf("%s\n", QJsonDocument(laporan).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

class PencatatCat : public QObject {
public:
    bool dicat = false;

protected:
    bool eventFilter(QObject *objek, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            dicat = true;
        return QObject::eventFilter(objek, e);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT int kelvora_main(int argc, char **argv, QMainWindow *jendela) {
    QJsonArray argumen;
    for (int i = 0; i < argc; ++i)
        argumen.append(QString::fromUtf8(argv[i]));
    QJsonObject laporan{
        {QStringLiteral("argumen"), argumen},
        {QStringLiteral("argvBerakhirNull"), argv[argc] == nullptr},
        {QStringLiteral("layanan"), terdaftar()},
        {QStringLiteral("judul"), jendela->windowTitle()},
        {QStringLiteral("x"), jendela->x()},
        {QStringLiteral("y"), jendela->y()},
        {QStringLiteral("lebar"), jendela->width()},
        {QStringLiteral("tinggi"), jendela->height()},
        {QStringLiteral("lebarMin"), jendela->minimumWidth()},
        {QStringLiteral("tinggiMin"), jendela->minimumHeight()},
        {QStringLiteral("tampilSaatMasuk"), jendela->isVisible()},
        {QStringLiteral("opasitasSaatMasuk"), jendela->windowOpacity()},
    };
    const int hasil = qEnvironmentVariableIntValue("KELVORA_PALSU_HASIL");
    if (hasil != 0) {
        lapor(laporan);
        return hasil;
    }
    auto *tampilan = new QLabel(QStringLiteral("palsu"));
    auto *pencatat = new PencatatCat;
    pencatat->setParent(tampilan);
    tampilan->installEventFilter(pencatat);
    jendela->setCentralWidget(tampilan);
    if (qEnvironmentVariableIntValue("KELVORA_PALSU_TAMPILKAN"))
        jendela->show();

    auto *periksa = new QTimer(jendela);
    QElapsedTimer sejak;
    sejak.start();
    QObject::connect(periksa, &QTimer::timeout, jendela, [=]() mutable {
        const bool tampak = jendela->isVisible() && jendela->windowOpacity() == 1.0;
        if (!tampak && sejak.elapsed() < 5000)
            return;
        periksa->stop();
        laporan[QStringLiteral("tampak")] = tampak;
        laporan[QStringLiteral("dicatSebelumTampak")] = pencatat->dicat;
        lapor(laporan);
        jendela->close();
    });
    periksa->start(10);
    return 0;
}
#endif
