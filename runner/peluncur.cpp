#include "peluncur.h"

#include "inti/aturan_mulai.h"
#include "inti/tata_jendela.h"
#include "sistem/sistem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFontDatabase>
#include <QLibrary>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace peluncur {

namespace {

using Pendaftar = int (*)(const char *nama);
using TitikMasuk = int (*)(int argc, char **argv, QMainWindow *jendela);

QString jalurPustaka() {
#ifdef _WIN32
    const QString nama = QStringLiteral("app.dll");
#else
    const QString nama = QStringLiteral("libapp.so");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/") + nama);
}

// On standard error (the console, or wherever the starting process sent it), not in a dialog: a
// failed start ends before the event loop runs.
void laporGagal(const QString &pesan) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(pesan));
}

const QString tidakDimuat = QStringLiteral("Berkas aplikasi tidak dapat dimuat: ");

QFunctionPointer fungsi(QLibrary &pustaka, const char *nama) {
    const QFunctionPointer f = pustaka.resolve(nama);
    if (!f)
        laporGagal(tidakDimuat + pustaka.fileName() + QStringLiteral(" tidak memiliki ") +
                   QLatin1String(nama));
    return f;
}

// The primary screen's free area (without the panels a desktop keeps on it) as Qt knows it.
QRect areaQt() {
    const QScreen *layar = QGuiApplication::primaryScreen();
    return layar ? layar->availableGeometry() : QRect();
}

// That area in its own pixels (Qt's geometry is device-independent), where the system layer has
// no answer of its own. No screen at all counts as a small one.
sistem::Layar layarDariQt() {
    const QScreen *layar = QGuiApplication::primaryScreen();
    if (!layar)
        return {};
    const qreal rasio = layar->devicePixelRatio();
    const QRect area = areaQt();
    return {qRound(area.width() * rasio), qRound(area.height() * rasio),
            qRound(tata_jendela::dpiDasar * rasio)};
}

// The main window still hidden: its title, place, size and least size, and its native window
// made now, so that the icon and the title bar's mode are there before it first shows.
void siapkanJendela(QMainWindow &jendela) {
    jendela.setWindowTitle(QStringLiteral("Brenvik POS"));
    const std::optional<sistem::Layar> dariSistem = sistem::layarUtama();
    const sistem::Layar layar = dariSistem ? *dariSistem : layarDariQt();
    // The system's answer is the whole screen from the desktop's origin.
    const QPoint asal = dariSistem ? QPoint() : areaQt().topLeft();
    const tata_jendela::Persegi tempat = tata_jendela::keLogis(
        tata_jendela::jendelaAwal({layar.lebar, layar.tinggi}, layar.dpi), layar.dpi);
    // Placed here rather than left to a window manager: without one nothing would pull a window
    // that overhangs the screen back into view.
    jendela.move(asal.x() + tempat.x, asal.y() + tempat.y);
    jendela.resize(tempat.lebar, tempat.tinggi);
    // Qt keeps the least size in device-independent pixels and scales it for whichever monitor
    // the window is on.
    const tata_jendela::Ukuran terkecil =
        tata_jendela::keLogis(tata_jendela::ukuranMinimum(layar.dpi), layar.dpi);
    jendela.setMinimumSize(terkecil.lebar, terkecil.tinggi);
    const auto pegangan = reinterpret_cast<sistem::Pegangan>(jendela.winId());
    sistem::pasangIkon(pegangan);
    sistem::terapkanTemaBarJudul(pegangan);
}

// Every native message goes past the system layer, which applies the title bar's mode again
// when the desktop's colourisation changes.
class PenyaringPesan : public QAbstractNativeEventFilter {
public:
    explicit PenyaringPesan(const QMainWindow &jendela)
        : jendela_(jendela) {}

    bool nativeEventFilter(const QByteArray &jenis, void *pesan, qintptr *) override {
        sistem::tanggapiPesan(jenis.constData(), pesan,
                              reinterpret_cast<sistem::Pegangan>(jendela_.internalWinId()));
        return false;
    }

private:
    const QMainWindow &jendela_;
};

// The window stays fully transparent until a widget of it has painted its first frame, so that
// nobody sees it empty; it appears with that frame.
class TampakDenganFramePertama : public QObject {
public:
    explicit TampakDenganFramePertama(QMainWindow &jendela)
        : jendela_(jendela) {
        jendela_.setWindowOpacity(0);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objek, QEvent *e) override {
        if (e->type() == QEvent::Paint && objek->isWidgetType() &&
            static_cast<QWidget *>(objek)->window() == &jendela_) {
            qApp->removeEventFilter(this);
            // Queued: the frame reaches the window system only after this paint has ended.
            QTimer::singleShot(0, &jendela_, [j = &jendela_] { j->setWindowOpacity(1); });
        }
        return false;
    }

private:
    QMainWindow &jendela_;
};

// The window's pixel buffer, made at the window's size before the first frame, with each of its
// pages touched once on a thread of its own while the application builds its first view. The
// first frame fills the whole buffer, and a page's first touch is a fault that costs the UI
// thread several microseconds on a virtual machine: some ten milliseconds for a large window.
// Nothing paints into the buffer before the event loop runs (the window is not exposed before
// then), and `selesaikan` is called before it: whatever is left untouched by then is left to
// the first frame. The image is held meanwhile, so that a buffer Qt replaces stays valid.
class SentuhPenyangga {
public:
    explicit SentuhPenyangga(QMainWindow &jendela) {
        QBackingStore *penyangga = jendela.backingStore();
        if (!penyangga)
            return;
        penyangga->resize(jendela.size());
        auto *gambar = dynamic_cast<QImage *>(penyangga->paintDevice());
        if (!gambar || gambar->isNull())
            return;
        uchar *awal = gambar->bits(); // before the copy below: this does not detach
        const qsizetype ukuran = gambar->sizeInBytes();
        penahan_ = *gambar;
        utas_ = std::jthread([awal, ukuran](const std::stop_token &berhenti) {
            constexpr qsizetype halaman = 4096;
            for (qsizetype i = 0; i < ukuran && !berhenti.stop_requested(); i += halaman)
                awal[i] = 0;
        });
        sistem::jauhkanDariProsesorIni(utas_);
    }

    void selesaikan() {
        if (utas_.joinable())
            sistem::tanpaBatas(utas_);
        utas_ = {}; // asks the thread to stop and joins it
        penahan_ = QImage();
    }

private:
    QImage penahan_;
    std::jthread utas_; // after the image: joined before it is let go
};

// Waits for a helper of the start, letting it onto this thread's processor meanwhile.
void tunggu(std::jthread &pembantu) {
    if (!pembantu.joinable())
        return;
    sistem::tanpaBatas(pembantu);
    pembantu.join();
}

// argv's shape for the entry point: pointers into `argumen`, then a null pointer.
std::vector<char *> argvDari(std::vector<std::string> &argumen) {
    std::vector<char *> hasil;
    for (std::string &a : argumen)
        hasil.push_back(a.data());
    hasil.push_back(nullptr);
    return hasil;
}

} // namespace

int luncurkan(int argc, char *argv[], const std::function<void(QMainWindow &)> &sebelumLoop) {
    sistem::siapkanZonaWaktu();
    sistem::siapkanKonsol();
    const sistem::SesiCom com;
    // Read before Qt takes its own options out of argv: the application gets every argument, as
    // it does on Windows, where they come from the whole command line.
    std::vector<std::string> argumen = sistem::argumenBarisPerintah(argc, argv);
    QApplication aplikasi(argc, argv);
    // Never unloaded: the application's objects live until the process ends.
    QLibrary pustaka(jalurPustaka());
    // The library and the libraries it needs load on a thread of their own while this one
    // prepares the window and reads the system's font list, which the first frame needs too:
    // each takes several milliseconds, and neither needs the other. The font configuration is
    // read here too, on the thread already running: a second helper, started on a processor
    // that sleeps, came later than this thread reading it itself.
    bool dimuat = false;
    std::jthread pemuat([&pustaka, &dimuat] { dimuat = pustaka.load(); });
    sistem::jauhkanDariProsesorIni(pemuat);
    QMainWindow jendela;
    siapkanJendela(jendela);
    PenyaringPesan penyaring(jendela);
    aplikasi.installNativeEventFilter(&penyaring);
    QFontDatabase::families();
    tunggu(pemuat);
    if (!dimuat) {
        laporGagal(tidakDimuat + pustaka.errorString());
        return aturan_mulai::gagalMulai;
    }
    const auto daftarkan =
        reinterpret_cast<Pendaftar>(fungsi(pustaka, "kelvora_daftarkan_platform"));
    if (!daftarkan)
        return aturan_mulai::gagalMulai;
    const auto masuk = reinterpret_cast<TitikMasuk>(fungsi(pustaka, "kelvora_main"));
    if (!masuk)
        return aturan_mulai::gagalMulai;
    for (const char *nama : layananPlatform) {
        if (daftarkan(nama) != 0) {
            laporGagal(QStringLiteral("Layanan platform tidak dapat didaftarkan: ") +
                       QLatin1String(nama));
            return aturan_mulai::gagalMulai;
        }
    }

    SentuhPenyangga sentuh(jendela);
    const TampakDenganFramePertama tampak(jendela);
    std::vector<char *> argvAplikasi = argvDari(argumen);
    const int hasil = masuk(static_cast<int>(argumen.size()), argvAplikasi.data(), &jendela);
    if (hasil != 0) {
        laporGagal(QStringLiteral("Aplikasi gagal dimulai (kode %1).").arg(hasil));
        return aturan_mulai::gagalMulai;
    }
    // Qt draws no frame of a hidden window. The application shows it itself as it prepares it;
    // one that does not still gets it shown, and its first frame, here.
    if (!jendela.isVisible())
        jendela.show();
    if (sebelumLoop)
        sebelumLoop(jendela);
    sentuh.selesaikan();
    return aplikasi.exec();
}

} // namespace peluncur
