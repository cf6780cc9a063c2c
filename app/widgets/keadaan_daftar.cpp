/*
 * Turns the outcome of a list's loads into what the screen shows: a failure banner, a ring or an
 * empty text. mulaiMuat, berhasil and gagal each store their flags, pass the load's state to
 * koneksi_ and then call tampilkan, which works out every visibility afresh from those flags.
 * koneksi_ has to be told first, because tampilkan asks it whether the failure may be shown.
 */
#include "widgets/keadaan_daftar.h"

#include "data/pesan_galat.h"
#include "theme/aksen.h"
#include "widgets/ikut_koneksi.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

KeadaanDaftar::KeadaanDaftar(const QString &teksKosong, std::function<void()> muatUlang,
                             QWidget *induk)
    : QWidget(induk)
    , muatUlang_(std::move(muatUlang)) {
    setObjectName(QStringLiteral("spanduk-galat"));
    // A QWidget subclass paints its style sheet background only with this attribute; the name
    // selector below keeps that background off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    const Aksen &kuning = Aksen::kuning();
    setStyleSheet(QStringLiteral("#spanduk-galat{background:%1;border-radius:12px;}")
                      .arg(kuning.lembut.name()));
    auto *baris = new QHBoxLayout(this);
    baris->setContentsMargins(14, 6, 8, 6);
    auto *wadahTeks = new QWidget(this);
    QVBoxLayout *kolomTeks = rakit::tataPolos(wadahTeks, 2);
    teksGalat_ = rakit::label({}, 12.5, 600, kuning.tua, wadahTeks, QStringLiteral("teks-galat"));
    teksBasi_ = rakit::label(QStringLiteral("Data yang tampil mungkin sudah lama."), 12, 500,
                             kuning.tua, wadahTeks, QStringLiteral("teks-basi"));
    for (QLabel *l : {teksGalat_, teksBasi_}) {
        l->setWordWrap(true);
        kolomTeks->addWidget(l);
    }
    baris->addWidget(wadahTeks, 1);
    QPushButton *cobaLagi = rakit::tombol(QStringLiteral("Coba lagi"), JenisTombol::teks,
                                          QStringLiteral("coba-lagi"), this);
    connect(cobaLagi, &QPushButton::clicked, this, [this] { muatUlang_(); });
    baris->addWidget(cobaLagi);

    // A child of `induk`, not of the banner, so it can show while the banner is hidden.
    tempat_ = new QWidget(induk);
    tempat_->setObjectName(QStringLiteral("keadaan-daftar"));
    auto *kolom = rakit::tataPolos(tempat_, 0);
    kolom->setContentsMargins(0, 40, 0, 40);
    putaran_ = new Putaran(28, rakit::palet().primer, tempat_);
    putaran_->setObjectName(QStringLiteral("daftar-memuat"));
    kolom->addWidget(putaran_, 0, Qt::AlignHCenter);
    kosong_ = rakit::label(teksKosong, 13, 600, rakit::palet().teksRedup, tempat_,
                           QStringLiteral("daftar-kosong"));
    kosong_->setAlignment(Qt::AlignCenter);
    kosong_->setWordWrap(true);
    kolom->addWidget(kosong_);
    kolom->addStretch(1);

    // Must exist before the first tampilkan, which calls koneksi_->teks.
    koneksi_ = new ikut_koneksi::IkutKoneksi(
        this, [this] { muatUlang_(); }, [this] { tampilkan(); });
    tampilkan();
}

KeadaanDaftar::~KeadaanDaftar() {
    // `induk` may have deleted it first; the QPointer is then null and the delete does nothing.
    delete tempat_.data();
}

void KeadaanDaftar::aturTeksKosong(const QString &teks) {
    kosong_->setText(teks);
}

void KeadaanDaftar::mulaiMuat(bool barisTampil) {
    memuat_ = true;
    adaBaris_ = barisTampil;
    // galat_ stays set during the reload, so gagalTerakhir still tells of the old failure; memuat_
    // alone hides the banner.
    koneksi_->aturMuat(true, false);
    tampilkan();
}

void KeadaanDaftar::berhasil(bool adaBaris) {
    memuat_ = false;
    termuat_ = true;
    adaBaris_ = adaBaris;
    galat_.reset();
    koneksi_->aturMuat(false, false);
    tampilkan();
}

void KeadaanDaftar::gagal(std::exception_ptr galat) {
    memuat_ = false;
    // termuat_ and adaBaris_ are left alone, so rows from an earlier load keep their place.
    galat_ = pesan_galat::teks(galat);
    koneksi_->aturMuat(false, ikut_koneksi::tanpaKoneksi(galat));
    tampilkan();
}

void KeadaanDaftar::tampilkan() {
    // A failure the pill does not tell yet is being loaded again already.
    const std::optional<QString> galat = koneksi_->teks(galat_);
    setVisible(galat.has_value() && !memuat_);
    teksGalat_->setText(galat.value_or(QString()));
    teksBasi_->setVisible(termuat_);
    const bool kosong = !termuat_ || !adaBaris_;
    tempat_->setVisible(kosong);
    // The ring also stands in for a failure that teks holds back. After a first load fails with a
    // failure that is told, ring and empty text are both hidden and just the banner speaks.
    putaran_->setVisible(kosong && (memuat_ || (galat_ && !galat)));
    kosong_->setVisible(kosong && termuat_ && !memuat_ && !galat_);
    if (berubah_)
        berubah_();
}
