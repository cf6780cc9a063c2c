#include "screens/dialog_ragu.h"

#include "data/kiriman.h"
#include "screens/bagian_layar.h"
#include "screens/kasir/dialog_kasir.h"
#include "widgets/dialog_standar.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialog_ragu {

namespace {

using dialog_standar::Penutup;

QWidget *kartuTanya(const QString &rincian, const QString &teksAmbil, Penutup<Pilihan> penutup) {
    const Palet &w = rakit::palet();
    auto *kartu = new dialog_standar::KartuLebar(440);
    kartu->setObjectName(QStringLiteral("tanya-ragu"));
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(24, 20, 24, 20);
    tata->setSpacing(10);
    tata->addWidget(dialog_kasir::judul(
        kiriman::judulMungkin, std::nullopt, [penutup] { penutup.batal(); }, kartu));
    auto *kotak = new bagian_layar::Kotak(w.latarHalaman, w.garisHalus, kartu);
    auto *tataKotak = new QVBoxLayout(kotak);
    tataKotak->setContentsMargins(14, 12, 14, 12);
    auto *isi = rakit::label(rincian, 13.5, 700, w.teks, kotak, QStringLiteral("rincian-ragu"));
    isi->setWordWrap(true);
    tataKotak->addWidget(isi);
    tata->addWidget(kotak);
    auto *saran = rakit::label(kiriman::teksMungkin, 13, 500, w.teksKedua, kartu);
    saran->setWordWrap(true);
    tata->addWidget(saran);
    tata->addSpacing(8);
    auto *baris = new QHBoxLayout;
    baris->setSpacing(8);
    baris->addStretch(1);
    auto *baru = rakit::tombol(kiriman::tombolBaru, JenisTombol::garis,
                               QStringLiteral("simpan-baru"), kartu);
    auto *buka = rakit::tombol(teksAmbil, JenisTombol::isi, QStringLiteral("buka-ragu"), kartu);
    QObject::connect(baru, &QPushButton::clicked, kartu,
                     [penutup] { penutup.tutup(Pilihan::simpanBaru); });
    QObject::connect(buka, &QPushButton::clicked, kartu,
                     [penutup] { penutup.tutup(Pilihan::buka); });
    baris->addWidget(baru);
    baris->addWidget(buka);
    tata->addLayout(baris);
    buka->setFocus();
    return kartu;
}

} // namespace

QCoro::Task<std::optional<Pilihan>> tanya(QWidget *konteks, QString rincian, QString kode) {
    return tanyaDengan(konteks, std::move(rincian), kiriman::tombolBuka(kode));
}

QCoro::Task<std::optional<Pilihan>> tanyaDengan(QWidget *konteks, QString rincian,
                                                QString teksAmbil) {
    auto dialog = dialog_standar::tampilDialog<Pilihan>(
        konteks, [rincian, teksAmbil](Penutup<Pilihan> penutup) -> QWidget * {
            return kartuTanya(rincian, teksAmbil, std::move(penutup));
        });
    co_return co_await std::move(dialog);
}

} // namespace dialog_ragu
