// The reference of the start-up benchmark: the minimal program's window with nothing in it but
// the login's texts in design mode, each in the size and weight the login screen gives it, in the
// UI font's five files from the data folder, and wrapped where the login wraps them. No style
// sheet, icons, painting or application code: what any program drawing that screen pays for its
// text (the font files, a font engine per size and weight, shaping and rasterising the glyphs).

#include "frame_pertama.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

namespace {

struct Teks {
    const char *isi;
    qreal ukuran; // pixels
    int bobot;
    bool bungkus = false;
};

// The brand panel's texts, in the window's left column.
constexpr Teks merek[] = {
    {"B", 20, 800},
    {"Brenvik\nKelvora", 44, 800},
    {"Work Order, kasir, dan pembelian — semua transaksi bengkel dalam satu layar lebar yang "
     "cepat dan rapi.",
     16.5, 500, true},
    {"Work Order", 13, 600},
    {"Kasir", 13, 600},
    {"Riwayat", 13, 600},
    {"Pembelian", 13, 600},
    {"Versi 1.0.44", 12.5, 500},
};
// The card's and the support link's, in the right column.
constexpr Teks kartu[] = {
    {"Selamat datang kembali", 24, 800},
    {"Masuk dengan akun karyawan bengkel Anda untuk mulai bertugas.", 13.5, 400, true},
    {"Mode desain (data tiruan): tekan Masuk untuk lanjut.", 13, 600, true},
    {"Butuh bantuan? ", 13, 500},
    {"Hubungi admin", 13, 700},
};

QFont fontUi(const QString &keluarga, qreal ukuran, int bobot) {
    QFont f(keluarga);
    f.setPointSizeF(ukuran * 0.75); // as the theme sets it: a size in pixels at 96 dpi
    f.setWeight(static_cast<QFont::Weight>(bobot));
    return f;
}

QVBoxLayout *kolom(const QString &keluarga, std::span<const Teks> daftar) {
    auto *tata = new QVBoxLayout;
    for (const Teks &t : daftar) {
        auto *label = new QLabel(QString::fromUtf8(t.isi));
        label->setFont(fontUi(keluarga, t.ukuran, t.bobot));
        label->setWordWrap(t.bungkus);
        tata->addWidget(label);
    }
    return tata;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication aplikasi(argc, argv);
    const QDir font(QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets/fonts"));
    QString keluarga;
    for (const char *berat : {"Regular", "Medium", "SemiBold", "Bold", "ExtraBold"}) {
        const int id = QFontDatabase::addApplicationFont(
            font.filePath(QStringLiteral("PlusJakartaSans-%1.ttf").arg(QLatin1String(berat))));
        if (id < 0) {
            std::fputs("gagal: font UI tidak ada di folder data\n", stdout);
            return 1;
        }
        keluarga = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    QMainWindow jendela;
    jendela.setWindowTitle(QStringLiteral("Minimal"));
    jendela.resize(1366, 800);
    auto *isi = new QWidget;
    auto *tata = new QHBoxLayout(isi);
    tata->addLayout(kolom(keluarga, merek), 5);
    QVBoxLayout *kanan = kolom(keluarga, kartu);
    auto *masuk = new QPushButton(QStringLiteral("Masuk"));
    masuk->setFont(fontUi(keluarga, 14, 700));
    kanan->insertWidget(3, masuk);
    tata->addLayout(kanan, 4);
    jendela.setCentralWidget(isi);
    jendela.show();
    bench::pasangPenyelidikFrame();
    return aplikasi.exec();
}
