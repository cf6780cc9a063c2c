/*
 * Builds the contents of two catalogue dialogs as cards that report back through a
 * `Penutup<bool>`: a question before the vehicle kind changes, and a priced list of what a package
 * contains. Each builder makes a `KartuDialog` under `penutup.induk()`, fills one vertical layout
 * from top to bottom, and lets its buttons close the dialog with true or false. Nothing here
 * changes the bill: the builders show the data they are handed, and acting on the answer is left
 * to whoever opened the dialog.
 */
#include "screens/kasir/dialog_katalog.h"

#include "screens/kasir/kisi_katalog.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialog_katalog {

namespace {

constexpr int lebarDialogIsi = 460;
constexpr int lebarDialogUnit = 420;

using kisi_katalog::Garis;
using kisi_katalog::gulirBening;
using rakit::label;
using rakit::palet;

// The object name identifies the button apart from its visible text, and `AppTheme::aturJenis`
// gives it the look of its kind. The caller still has to put it in a layout and connect it.
QPushButton *tombolDialog(const QString &teks, const QString &nama, JenisTombol jenis,
                          QWidget *induk) {
    auto *tombol = new QPushButton(teks, induk);
    tombol->setObjectName(nama);
    AppTheme::aturJenis(tombol, jenis);
    return tombol;
}

// One component as a row: name and quantity at the left, prices at the right. The name takes the
// spare width and wraps, while the prices are aligned to the top so that they stay level with its
// first line.
QWidget *barisKomponen(const KomponenPaket &k, QWidget *induk) {
    const Palet &w = palet();
    auto *baris = new QWidget(induk);
    baris->setObjectName(QStringLiteral("isi-paket-baris"));
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 4, 0, 4);
    tata->setSpacing(10);
    QLabel *nama = label(k.nama + QStringLiteral("  × ") + frt::qtyTeks(k.qty), 13, 500, w.teks,
                         baris, QStringLiteral("isi-paket-nama"));
    nama->setWordWrap(true);
    tata->addWidget(nama, 1);
    // The struck-out gross price appears only beside a real discount. With `kotor` 50000, `diskon`
    // 5000 and `porsi` 45000 the row shows 50000 struck out and then 45000; with `diskon` 0 it
    // shows `porsi` alone.
    if (k.diskon > 0) {
        QLabel *kotor = label(format::rupiah(k.kotor), 12, 500, w.petunjuk, baris,
                              QStringLiteral("isi-paket-kotor"));
        // `font()` returns a copy, so the strike-out has to be handed back with `setFont` and
        // leaves other labels alone.
        QFont coret = kotor->font();
        coret.setStrikeOut(true);
        kotor->setFont(coret);
        tata->addWidget(kotor, 0, Qt::AlignTop);
    }
    tata->addWidget(
        label(format::rupiah(k.porsi), 13, 800, w.teks, baris, QStringLiteral("isi-paket-porsi")),
        0, Qt::AlignTop);
    return baris;
}

} // namespace

// The card names the kind being changed to and spells out what the bill loses, then offers the two
// answers at the right edge.
QWidget *buatTanyaUnit(JenisUnit unit, dialog_standar::Penutup<bool> penutup) {
    const Palet &w = palet();
    auto *kartu = new dialog_standar::KartuDialog(penutup.induk());
    kartu->setObjectName(QStringLiteral("dialog-ganti-unit"));
    kartu->setFixedWidth(lebarDialogUnit);
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(24, 22, 24, 20);
    tata->setSpacing(10);
    tata->addWidget(label(QStringLiteral("Ganti ke %1?").arg(kasir::labelUnit(unit)), 17, 800,
                          w.teks, kartu, QStringLiteral("ganti-unit-judul")));
    QLabel *teks = label(QStringLiteral("Harga jasa berbeda untuk motor dan mobil, jadi jasa dan "
                                        "isi paket yang sudah ada di nota akan dihapus (part "
                                        "biasa tetap)."),
                         13, 400, w.teksKedua, kartu, QStringLiteral("ganti-unit-teks"));
    teks->setWordWrap(true);
    tata->addWidget(teks);
    tata->addSpacing(8);
    auto *tombol = new QHBoxLayout;
    tombol->setSpacing(8);
    tombol->addStretch(1);
    QPushButton *batal = tombolDialog(QStringLiteral("Batal"), QStringLiteral("ganti-unit-batal"),
                                      JenisTombol::garis, kartu);
    QPushButton *ganti = tombolDialog(QStringLiteral("Ganti"), QStringLiteral("ganti-unit-ganti"),
                                      JenisTombol::isi, kartu);
    tombol->addWidget(batal);
    tombol->addWidget(ganti);
    tata->addLayout(tombol);
    // The closer is captured by value because this function has returned long before a button is
    // clicked. With the card as context object, the connection ends when the card is destroyed.
    QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(false); });
    QObject::connect(ganti, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(true); });
    return kartu;
}

// Title, tariff line, optional note, scrolling component list, total and buttons, in that order.
// Only the list gets a stretch factor, so it takes up the spare height while the parts around it
// keep theirs.
QWidget *buatIsiPaket(const DetailPaket &d, JenisUnit unit, bool bisaTambah,
                      dialog_standar::Penutup<bool> penutup) {
    const Palet &w = palet();
    auto *kartu = new dialog_standar::KartuDialog(penutup.induk());
    kartu->setObjectName(QStringLiteral("dialog-isi-paket"));
    kartu->setFixedWidth(lebarDialogIsi);
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(24, 22, 24, 20);
    tata->setSpacing(6);
    QLabel *judul = label(d.nama, 17, 800, w.teks, kartu, QStringLiteral("isi-paket-judul"));
    judul->setWordWrap(true);
    tata->addWidget(judul);
    // The three values go into one `arg` call, which replaces the placeholders in a single pass;
    // with chained calls, a "%2" inside a package code would be taken for a placeholder.
    tata->addWidget(
        label(QStringLiteral("%1 · tarif %2 %3")
                  .arg(kodeAtauPaket(d.kode), kasir::labelUnit(unit), format::rupiah(d.harga)),
              12.5, 500, w.teksRedup, kartu, QStringLiteral("isi-paket-tarif")));
    // A note that is absent, empty or only whitespace adds no label and so leaves no gap;
    // otherwise it is shown untrimmed.
    if (d.catatan && !d.catatan->trimmed().isEmpty()) {
        QLabel *catatan =
            label(*d.catatan, 12.5, 400, w.teksKedua, kartu, QStringLiteral("isi-paket-catatan"));
        catatan->setWordWrap(true);
        tata->addWidget(catatan);
    }
    tata->addSpacing(6);
    tata->addWidget(new Garis(kartu));

    // A long package scrolls inside the dialog instead of pushing the buttons away.
    auto *daftar = new QWidget;
    auto *tataDaftar = new QVBoxLayout(daftar);
    tataDaftar->setContentsMargins(0, 4, 0, 4);
    tataDaftar->setSpacing(0);
    for (const KomponenPaket &k : d.komponen)
        tataDaftar->addWidget(barisKomponen(k, daftar));
    // The trailing stretch keeps the rows of a short package together at the top of the scroll
    // area.
    tataDaftar->addStretch(1);
    tata->addWidget(gulirBening(daftar, false, kartu), 1);

    tata->addWidget(new Garis(kartu));
    auto *total = new QHBoxLayout;
    total->addWidget(label(QStringLiteral("Total paket"), 13, 700, w.teksKedua, kartu));
    total->addStretch(1);
    total->addWidget(
        label(format::rupiah(d.total), 16, 800, w.teks, kartu, QStringLiteral("isi-paket-total")));
    tata->addLayout(total);
    if (d.diAtasNormal) {
        QLabel *catatan =
            label(QStringLiteral("Tarif paket di atas harga normal isinya, jadi tanpa potongan."),
                  12, 500, w.peringatan, kartu, QStringLiteral("isi-paket-di-atas-normal"));
        catatan->setWordWrap(true);
        tata->addWidget(catatan);
    }
    tata->addSpacing(10);
    auto *tombol = new QHBoxLayout;
    tombol->setSpacing(8);
    tombol->addStretch(1);
    QPushButton *tutup = tombolDialog(QStringLiteral("Tutup"), QStringLiteral("isi-paket-tutup"),
                                      JenisTombol::garis, kartu);
    tombol->addWidget(tutup);
    // "Tutup" answers false, so a true result always means that the package is to be added.
    QObject::connect(tutup, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(false); });
    if (bisaTambah) {
        QPushButton *tambah =
            tombolDialog(QStringLiteral("Tambah Paket"), QStringLiteral("isi-paket-tambah"),
                         JenisTombol::isi, kartu);
        tombol->addWidget(tambah);
        QObject::connect(tambah, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(true); });
    }
    tata->addLayout(tombol);
    return kartu;
}

// Only a truly empty code is replaced; one made of spaces is returned as it stands.
QString kodeAtauPaket(const QString &kode) {
    return kode.isEmpty() ? QStringLiteral("Paket") : kode;
}

} // namespace dialog_katalog
