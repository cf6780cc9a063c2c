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

QWidget *kartuTanya(const QString &rincian, const QString &kode,
                    const kiriman::Pertanyaan &pertanyaan, Penutup<Pilihan> penutup) {
    const Palet &w = rakit::palet();
    auto *kartu = new dialog_standar::KartuLebar(440);
    kartu->setObjectName(QStringLiteral("tanya-ragu"));
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(24, 20, 24, 20);
    tata->setSpacing(10);
    tata->addWidget(dialog_kasir::judul(
        pertanyaan.judul(), std::nullopt, [penutup] { penutup.batal(); }, kartu));
    auto *kotak = new bagian_layar::Kotak(w.latarHalaman, w.garisHalus, kartu);
    auto *tataKotak = new QVBoxLayout(kotak);
    tataKotak->setContentsMargins(14, 12, 14, 12);
    auto *isi = rakit::label(rincian, 13.5, 700, w.teks, kotak, QStringLiteral("rincian-ragu"));
    isi->setWordWrap(true);
    tataKotak->addWidget(isi);
    tata->addWidget(kotak);
    auto *saran = rakit::label(pertanyaan.teks(), 13, 500, w.teksKedua, kartu);
    saran->setWordWrap(true);
    tata->addWidget(saran);
    tata->addSpacing(8);
    auto *baris = new QHBoxLayout;
    baris->setSpacing(8);
    baris->addStretch(1);
    const auto jawaban = [&](const QString &teks, const QString &kunci, Pilihan p, bool utama) {
        auto *b = rakit::tombol(teks, utama ? JenisTombol::isi : JenisTombol::garis, kunci, kartu);
        QObject::connect(b, &QPushButton::clicked, kartu, [penutup, p] { penutup.tutup(p); });
        baris->addWidget(b);
        if (utama)
            b->setFocus();
    };
    const auto baru = [&](bool utama) {
        if (pertanyaan.tawarBaru())
            jawaban(kiriman::tombolBaru, QStringLiteral("simpan-baru"), Pilihan::simpanBaru, utama);
    };
    const auto buka = [&](bool utama) {
        jawaban(kiriman::tombolBuka(kode), QStringLiteral("buka-ragu"), Pilihan::buka, utama);
    };
    // The plain choice on the right, with the keyboard. A record that only shares the name
    // is not the user's: saving anew is the one choice where the server takes it (closing
    // goes back to the input). Else the record found, as it is or with the changes.
    if (pertanyaan.temuan == kiriman::Temuan::namaSama) {
        if (pertanyaan.tawarBaru())
            baru(true);
        else
            buka(true);
    } else {
        baru(false);
        if (pertanyaan.tawarSimpanKe())
            jawaban(kiriman::tombolSimpanKe(kode), QStringLiteral("simpan-ke"), Pilihan::simpanKe,
                    true);
        else
            buka(true);
    }
    tata->addLayout(baris);
    return kartu;
}

} // namespace

QCoro::Task<std::optional<Pilihan>> tanya(QWidget *konteks, QString rincian, QString kode,
                                          kiriman::Pertanyaan pertanyaan) {
    auto dialog = dialog_standar::tampilDialog<Pilihan>(
        konteks, [rincian, kode, pertanyaan](Penutup<Pilihan> penutup) -> QWidget * {
            return kartuTanya(rincian, kode, pertanyaan, std::move(penutup));
        });
    co_return co_await std::move(dialog);
}

QCoro::Task<std::optional<Pilihan>> tanya(QWidget *konteks, QString rincian, QString kode) {
    return tanya(konteks, std::move(rincian), std::move(kode), kiriman::Pertanyaan{});
}

} // namespace dialog_ragu
