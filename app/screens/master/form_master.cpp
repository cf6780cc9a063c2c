/*
 * Runs a form dialog from its first check to its closing result, and supplies the captioned
 * fields, drop-downs and text helpers that fill it. A save passes the number rules, then the
 * form's own check, goes out through the virtual kirimSimpan while the buttons are off, and ends
 * in ikuti, which closes the dialog, shows what changed, or asks through pilih and may save again.
 * sibuk_ keeps saving, deleting and closing from overlapping, and mungkinTersimpan_ remembers a
 * write with no certain reply until the form closes. Code that touches the form after an await
 * first checks a QPointer, since the form can be destroyed meanwhile.
 */
#include "screens/master/form_master.h"

#include "data/pesan_galat.h"
#include "screens/dialog_ragu.h"
#include "screens/master/daftar_master.h"
#include "theme/app_theme.h"
#include "theme/pilihan_masukan.h"
#include "utils/ribuan.h"
#include "utils/tugas.h"
#include "widgets/gulir_pas.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace form_master {

namespace {

using rakit::label;
using rakit::palet;

QWidget *garis(QWidget *induk) {
    auto *g = new QWidget(induk);
    g->setFixedHeight(1);
    // Without this the plain widget would not paint its Window colour, and the line would be
    // invisible.
    g->setAutoFillBackground(true);
    QPalette p = g->palette();
    p.setColor(QPalette::Window, palet().garisLembut);
    g->setPalette(p);
    return g;
}

// Takes its arguments by value, so they live in the coroutine and outlast the call that started
// it. The guard is tested only after the await, because its object may be destroyed while the
// options are on their way; `pakai` is then skipped.
QCoro::Task<void> isiSetelah(QPointer<QObject> penjaga, QCoro::Task<QList<Pilihan>> opsi,
                             std::function<void(QList<Pilihan>)> pakai) {
    try {
        QList<Pilihan> daftar = co_await std::move(opsi);
        if (penjaga)
            pakai(std::move(daftar));
    } catch (...) {
        // Nothing to offer: the drop-down keeps what it holds.
    }
}

// A question card over `konteks`: its title, its text, and two answers, the second on the
// right; a click outside answers none.
struct Pertanyaan {
    QString kunci;
    QString judul;
    QString teks;
};
// Filled by position in konfirmasiHapus, so the order of these members matters.
struct Jawaban {
    QString teks;
    QString kunci;
    JenisTombol jenis;
    bool nilai;
};

QCoro::Task<std::optional<bool>> tanya(QWidget *konteks, Pertanyaan p, Jawaban kiri,
                                       Jawaban kanan) {
    // The card is built inside the callback, which holds copies of the texts and answers and so
    // does not depend on this call's arguments.
    QCoro::Task<std::optional<bool>> t = dialog_standar::tampilDialog<bool>(
        konteks, [p, kiri, kanan](dialog_standar::Penutup<bool> penutup) -> QWidget * {
            auto *kartu = new dialog_standar::KartuLebar(420, penutup.induk());
            kartu->setObjectName(p.kunci);
            auto *kolom = new QVBoxLayout(kartu);
            kolom->setContentsMargins(24, 22, 24, 18);
            kolom->setSpacing(10);
            QLabel *j = label(p.judul, 17, 800, palet().teks, kartu);
            j->setWordWrap(true);
            kolom->addWidget(j);
            QLabel *l = label(p.teks, 13, 400, palet().teksKedua, kartu);
            l->setWordWrap(true);
            kolom->addWidget(l);
            auto *baris = new QHBoxLayout;
            baris->addStretch(1);
            for (const Jawaban &a : {kiri, kanan}) {
                auto *b = new QPushButton(a.teks, kartu);
                b->setObjectName(a.kunci);
                AppTheme::aturJenis(b, a.jenis);
                // The answer is copied into the handler: `a` refers to an element of a temporary
                // list that is gone by the time of a click.
                QObject::connect(b, &QPushButton::clicked, kartu,
                                 [penutup, nilai = a.nilai] { penutup.tutup(nilai); });
                baris->addWidget(b);
            }
            kolom->addSpacing(6);
            kolom->addLayout(baris);
            return kartu;
        });
    co_return co_await std::move(t);
}

} // namespace

KerangkaForm::KerangkaForm(const Isi &isi, dialog_standar::Penutup<QString> penutup)
    : dialog_standar::KartuLebar(isi.lebar, penutup.induk())
    , penutup_(std::move(penutup))
    , tanyaHapus_(isi.tanyaHapus)
    , teksHapus_(isi.teksHapus) {
    aturDekorasi(AppTheme::kartu(20, AppTheme::terpasang().dialog.warna));
    setMaximumHeight(720);
    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 22, 0, 16);
    kolom->setSpacing(12);
    QLabel *judul = label(isi.judul, 19, 800, palet().teks, this);
    judul->setContentsMargins(24, 0, 24, 0);
    kolom->addWidget(judul);

    gulir_ = new GulirPas(this);
    // Made without a parent and handed to the scroll area below. Its layout is the column forms
    // fill through kolomBidang().
    auto *isiGulir = new QWidget;
    bidang_ = new QVBoxLayout(isiGulir);
    bidang_->setContentsMargins(24, 4, 24, 4);
    // Belongs to no layout yet; letakkanGalatIsi moves it into the field concerned the first time
    // it is needed.
    bidang_->setSpacing(12);
    // Both lines carry the form's error key: one of them shows at a time.
    galatIsi_ = label({}, 12.5, 600, palet().galat, isiGulir);
    galatIsi_->setObjectName(isi.kunciGalat);
    galatIsi_->setWordWrap(true);
    galatIsi_->hide();
    gulir_->pasang(isiGulir);
    kolom->addWidget(gulir_, 1);
    kolom->addWidget(garis(this));
    galat_ = label({}, 12.5, 600, palet().galat, this);
    galat_->setObjectName(isi.kunciGalat);
    galat_->setWordWrap(true);
    galat_->setContentsMargins(24, 0, 24, 0);
    galat_->hide();
    kolom->addWidget(galat_);

    auto *tombol = new QHBoxLayout;
    tombol->setContentsMargins(24, 0, 24, 0);
    tombol->setSpacing(8);
    // hapus_ stays null when the form offers no deletion, so other code must test it before use.
    if (isi.tampilHapus) {
        hapus_ = new QPushButton(QStringLiteral("Hapus"), this);
        hapus_->setObjectName(isi.kunciHapus);
        AppTheme::aturJenis(hapus_, JenisTombol::bahaya);
        connect(hapus_, &QPushButton::clicked, this, [this] { tugas::jalankan(hapus()); });
        tombol->addWidget(hapus_);
    }
    tombol->addStretch(1);
    batal_ = new QPushButton(QStringLiteral("Batal"), this);
    batal_->setObjectName(isi.kunciSimpan + QStringLiteral("-batal"));
    AppTheme::aturJenis(batal_, JenisTombol::garis);
    connect(batal_, &QPushButton::clicked, this, [this] { tugas::jalankan(batal()); });
    tombol->addWidget(batal_);
    simpan_ = new QPushButton(QStringLiteral("Simpan"), this);
    simpan_->setObjectName(isi.kunciSimpan);
    AppTheme::aturJenis(simpan_, JenisTombol::isi);
    // Keeps the button from collapsing when aturSibuk empties its text to make room for the
    // spinner.
    simpan_->setMinimumWidth(96);
    auto *tataSimpan = new QHBoxLayout(simpan_);
    tataSimpan->setContentsMargins(0, 0, 0, 0);
    putaran_ = new Putaran(18, palet().diAtasPrimer, simpan_);
    tataSimpan->addWidget(putaran_, 0, Qt::AlignCenter);
    putaran_->hide();
    connect(simpan_, &QPushButton::clicked, this, [this] { tugas::jalankan(simpan(false)); });
    tombol->addWidget(simpan_);
    kolom->addLayout(tombol);
}

// The one place that sets sibuk_ and brings the buttons in line with it. "Simpan" also needs
// bolehSimpan_, so the end of a busy spell does not switch it on in a form that may not save.
void KerangkaForm::aturSibuk(bool sibuk) {
    sibuk_ = sibuk;
    for (QPushButton *b : {hapus_, batal_})
        if (b)
            b->setEnabled(!sibuk);
    simpan_->setEnabled(!sibuk && bolehSimpan_);
    simpan_->setText(sibuk ? QString() : QStringLiteral("Simpan"));
    putaran_->setVisible(sibuk);
}

void KerangkaForm::aturBolehSimpan(bool boleh) {
    bolehSimpan_ = boleh;
    // Applies the new permission under the present busy state, so a call made during a save does
    // not enable the button early.
    aturSibuk(sibuk_);
}

const QValidator *KerangkaForm::ribuanUntuk(QLineEdit *medan) {
    // Reuses a formatter that is already a direct child of the field, so repeated calls do not
    // pile up formatters on it.
    if (auto *ada =
            medan->findChild<ribuan::RibuanFormatter *>(QString(), Qt::FindDirectChildrenOnly))
        return ada;
    return new ribuan::RibuanFormatter(medan);
}

void KerangkaForm::aturanAngka(QLineEdit *medan, Aturan aturan) {
    aturanAngka_.append({medan, std::move(aturan)});
    // textEdited fires for the user's typing but not for setText, so a value set by the program is
    // not judged here; periksaAngka can be called for that.
    connect(medan, &QLineEdit::textEdited, this, [this, medan] { periksaAngka(medan); });
}

void KerangkaForm::periksaAngka(QLineEdit *medan) {
    for (const auto &[m, aturan] : std::as_const(aturanAngka_)) {
        if (m != medan)
            continue;
        // Beside a failure shown, which stays.
        if (const std::optional<QString> teks = aturan(medan->text())) {
            letakkanGalatIsi({*teks, medan});
            // Must follow letakkanGalatIsi, which clears this pointer. It marks the line as
            // belonging to this field's rule.
            galatAngkaDi_ = medan;
        } else if (galatAngkaDi_ == medan) {
            galatIsi_->hide();
        }
    }
}

// Rules are tried in the order they were registered, so the earliest refused field is the one
// reported.
std::optional<GalatIsi> KerangkaForm::galatAngka() const {
    for (const auto &[medan, aturan] : aturanAngka_)
        if (const std::optional<QString> teks = aturan(medan->text()))
            return GalatIsi{*teks, medan};
    return std::nullopt;
}

void KerangkaForm::tandaiServer(const QList<NilaiServer> &semua, const QStringList &berubah) {
    const QString nama = QStringLiteral("nilai-server");
    // Labels of an earlier round go first, found by their shared object name. findChildren returns
    // its own list, so deleting while looping over it is fine.
    for (QLabel *lama : findChildren<QLabel *>(nama))
        delete lama;
    for (const auto &[kunci, kontrol, teks] : semua) {
        if (!berubah.contains(kunci))
            continue;
        QWidget *tempat = kontrol->parentWidget();
        QLabel *l = label(QStringLiteral("Di server: ") +
                              (teks.isEmpty() ? QStringLiteral("(kosong)") : teks),
                          11.5, 600, palet().peringatan, tempat);
        l->setObjectName(nama);
        l->setWordWrap(true);
        // Relies on each control sitting directly in a widget with a box layout, as a Bidang has.
        // The label goes one place after the control, above any dimmed note.
        auto *tata = qobject_cast<QBoxLayout *>(tempat->layout());
        tata->insertWidget(tata->indexOf(kontrol) + 1, l);
        l->show();
    }
}

void KerangkaForm::aturGalat(const std::optional<QString> &galat) {
    // Clearing or setting the lower line also hides the one beside a field, so the two are not
    // shown together from here.
    galatIsi_->hide();
    galat_->setText(galat.value_or(QString()));
    galat_->setVisible(galat.has_value());
}

// Under the field's control, within the field (both of two fields side by side keep
// their place), scrolled into view with the field focused.
void KerangkaForm::tampilkanGalatIsi(const GalatIsi &galat) {
    aturGalat(std::nullopt);
    letakkanGalatIsi(galat);
}

void KerangkaForm::letakkanGalatIsi(const GalatIsi &galat) {
    // Any new text ends the link to a number rule; callers showing such a rule set it again
    // afterwards.
    galatAngkaDi_.clear();
    QWidget *bidang = galat.bidang->parentWidget();
    // Out of the field it was shown under before.
    if (QLayout *lama = galatIsi_->parentWidget()->layout())
        lama->removeWidget(galatIsi_);
    auto *tata = qobject_cast<QBoxLayout *>(bidang->layout());
    tata->insertWidget(tata->indexOf(galat.bidang) + 1, galatIsi_);
    galatIsi_->setText(galat.teks);
    galatIsi_->show();
    galat.bidang->setFocus();
    gulir_->tampilkan(bidang);
}

// Runs inside a catch block's handling and gives the buttons back before showing the text. When
// the reply leaves the outcome uncertain, mungkinTersimpan_ is set and stays set, so even a later
// "Batal" reloads the list.
void KerangkaForm::gagal(std::exception_ptr galat) {
    aturSibuk(false);
    if (kiriman::takPasti(galat))
        mungkinTersimpan_ = true;
    aturGalat(pesan_galat::teks(galat));
}

// Both kinds of check run before anything is sent, number rules first. `baru` is true only when
// pilih calls back after the user's answer; it is passed on to kirimSimpan.
QCoro::Task<void> KerangkaForm::simpan(bool baru) {
    if (sibuk_)
        co_return;
    if (const std::optional<GalatIsi> galat = galatAngka()) {
        tampilkanGalatIsi(*galat);
        // Lets a corrected edit of that field hide the line through periksaAngka. A refusal from
        // galatIsi() gets no such link.
        galatAngkaDi_ = galat->bidang;
        co_return;
    }
    if (const std::optional<GalatIsi> galat = galatIsi()) {
        tampilkanGalatIsi(*galat);
        co_return;
    }
    QPointer<KerangkaForm> diri(this);
    // Set before kirimSimpan is called, so a second press finds sibuk_ set and returns.
    aturSibuk(true);
    aturGalat(std::nullopt);
    QCoro::Task<std::optional<Akhir>> t = kirimSibuk(kirimSimpan(baru));
    const std::optional<Akhir> akhir = co_await std::move(t);
    // No result means kirimSibuk has already shown the failure and ended the busy state.
    if (!diri || !akhir)
        co_return;
    QCoro::Task<void> lanjut = ikuti(*akhir);
    co_await std::move(lanjut);
}

// Decides what a finished write does to the dialog. A record changed elsewhere keeps the form open
// with the explanation; a record to choose leads to pilih; the rest closes it. The closing value
// is "hapus" when the record was found deleted, otherwise "simpan", or the special notice in
// teksTersimpan_ if one was set.
QCoro::Task<void> KerangkaForm::ikuti(Akhir akhir) {
    if (akhir.berubah) {
        aturSibuk(false);
        aturGalat(akhir.berubah);
        co_return;
    }
    // The question needs both perluPilih and a record to offer; if either is lacking, the form
    // closes.
    if (akhir.akhir != kiriman::Akhir::perluPilih || !akhir.tawaran) {
        // A save after a lost deletion may find the record gone: that is what was done.
        penutup_.tutup(akhir.terhapus             ? QStringLiteral("hapus")
                       : teksTersimpan_.isEmpty() ? QStringLiteral("simpan")
                                                  : daftar_master::hasilNotis(teksTersimpan_));
        co_return;
    }
    // Busy must end before the question, because pilih may call simpan, which returns at once
    // while sibuk_ is set.
    aturSibuk(false);
    QCoro::Task<void> tanya = pilih(*akhir.tawaran, akhir.pertanyaan);
    co_await std::move(tanya);
}

// Resumes an attempt taken over from the journal by handing dialog_ragu the form's own steps:
// reading the server, the busy state, the error line and ikuti. An attempt in doubt counts as
// possibly recorded from the start, so closing the form reloads the list.
void KerangkaForm::lanjutkanPercobaan(const QString &ringkas, bool ragu) {
    if (ragu)
        mungkinTersimpan_ = true;
    dialog_ragu::Ambilan<Akhir> ambilan{
        .ringkas = ringkas,
        .periksa = [this] { return periksaSekarang(); },
        .sibuk = [this](bool sibuk) { aturSibuk(sibuk); },
        .kembalikan = [this](const QString &teks) { aturGalat(teks); },
        .tuntaskan = [this](Akhir akhir) { return ikuti(std::move(akhir)); },
        .teksGagal = kiriman::teksTemuanGagal(ringkas)};
    tugas::jalankan(dialog_ragu::periksaAmbilan(this, ragu, std::move(ambilan)));
}

// Shows the offered record and acts on the answer. The text joins code and description, with the
// note on a second line if there is one: code "A1" and description "Oli" give "A1 · Oli". Saving
// again goes back through simpan and ikuti, so a further question can follow.
QCoro::Task<void> KerangkaForm::pilih(Tawaran tawaran, kiriman::Pertanyaan pertanyaan) {
    QPointer<KerangkaForm> diri(this);
    QString rincian = tawaran.kode + QStringLiteral(" · ") + tawaran.uraian;
    if (!tawaran.catatan.isEmpty())
        rincian += QLatin1Char('\n') + tawaran.catatan;
    QCoro::Task<std::optional<dialog_ragu::Pilihan>> tanya =
        dialog_ragu::tanya(this, rincian, tawaran.kode, pertanyaan);
    const std::optional<dialog_ragu::Pilihan> pilihan = co_await std::move(tanya);
    if (!diri)
        co_return;
    if (!pilihan) {
        // Nothing chosen: the doubt stays, and the next press checks again.
        aturGalat(kiriman::teksTakPasti);
        co_return;
    }
    if (*pilihan == dialog_ragu::Pilihan::buka) {
        // Settles the doubt before closing, since the user has accepted this record as the result.
        lupakan();
        penutup_.tutup(daftar_master::hasilTampilkan(tawaran.id, tawaran.cari));
        co_return;
    }
    if (*pilihan == dialog_ragu::Pilihan::simpanKe) {
        // Stored before simpan(true), so that kirimSimpan can read it through idDipilih() and
        // update this record instead of adding one. The notice is kept for ikuti to close with.
        idDipilih_ = tawaran.id;
        teksTersimpan_ = tawaran.teksTersimpan;
    }
    QCoro::Task<void> t = simpan(true);
    co_await std::move(t);
}

QCoro::Task<void> KerangkaForm::hapus() {
    if (sibuk_)
        co_return;
    QPointer<KerangkaForm> diri(this);
    QCoro::Task<std::optional<bool>> tanya = konfirmasiHapus(this, tanyaHapus_, teksHapus_);
    const std::optional<bool> jawab = co_await std::move(tanya);
    // A click outside gives no answer and counts as "no". Busy is tested a second time because it
    // may have changed while the question was open.
    if (!diri || !jawab.value_or(false) || sibuk_)
        co_return;
    aturSibuk(true);
    aturGalat(std::nullopt);
    QCoro::Task<std::optional<Akhir>> t = kirimSibuk(kirimHapus());
    const std::optional<Akhir> akhir = co_await std::move(t);
    // Having any result is enough here, since a failure arrives as none and is already on display.
    if (diri && akhir)
        penutup_.tutup(QStringLiteral("hapus"));
}

// Turns an exception into "no result", so simpan and hapus need no handlers of their own. If the
// form is gone, the failure is dropped, as there is nowhere to show it.
QCoro::Task<std::optional<Akhir>> KerangkaForm::kirimSibuk(QCoro::Task<Akhir> kirim) {
    QPointer<KerangkaForm> diri(this);
    try {
        Akhir akhir = co_await std::move(kirim);
        co_return akhir;
    } catch (...) {
        if (diri)
            gagal(std::current_exception());
    }
    co_return std::nullopt;
}

// Used by both "Batal" and Escape. A form that took nothing over has an empty dikembalikan_, which
// is tested before it is called. Returned input is discarded only once closing is agreed and no
// save is running.
QCoro::Task<void> KerangkaForm::batal() {
    QPointer<KerangkaForm> diri(this);
    QCoro::Task<bool> boleh = dialog_ragu::bolehTutupForm(this, dikembalikan_ && dikembalikan_());
    if (!co_await std::move(boleh) || !diri || sibuk_)
        co_return;
    if (buangIsian_)
        buangIsian_();
    // A plain cancel carries no result, so an uncertain write closes with the reload value
    // instead.
    if (mungkinTersimpan_)
        penutup_.tutup(daftar_master::hasilMuatUlang);
    else
        penutup_.batal();
}

void KerangkaForm::keyPressEvent(QKeyEvent *e) {
    if (e->key() != Qt::Key_Escape) {
        dialog_standar::KartuLebar::keyPressEvent(e);
        return;
    }
    // While busy the save would end unseen; after a lost reply the list must reload.
    e->accept();
    if (!sibuk_)
        tugas::jalankan(batal());
}

QCoro::Task<std::optional<QString>>
buka(QWidget *konteks, std::function<QWidget *(dialog_standar::Penutup<QString>)> buat) {
    dialog_standar::Opsi opsi{.barrierDismissible = false, .jarakTepi = QMargins(20, 20, 20, 20)};
    QCoro::Task<std::optional<QString>> t =
        dialog_standar::tampilDialog<QString>(konteks, std::move(buat), opsi);
    co_return co_await std::move(t);
}

void isiNanti(QObject *penjaga, QCoro::Task<QList<Pilihan>> opsi,
              std::function<void(QList<Pilihan>)> pakai) {
    // The raw pointer becomes a QPointer here, which turns null if the object is destroyed before
    // the options arrive.
    tugas::jalankan(isiSetelah(penjaga, std::move(opsi), std::move(pakai)));
}

QCoro::Task<std::optional<bool>> konfirmasiHapus(QWidget *konteks, QString judul, QString teks) {
    return tanya(konteks,
                 {.kunci = QStringLiteral("konfirmasi-hapus"), .judul = judul, .teks = teks},
                 {QStringLiteral("Kembali"), QStringLiteral("konfirmasi-kembali"),
                  JenisTombol::garis, false},
                 {QStringLiteral("Hapus"), QStringLiteral("konfirmasi-hapus-ya"),
                  JenisTombol::bahaya, true});
}

// The caption takes index 0 and the optional note follows it. taruh later inserts the control at
// index 1, pushing the note to 2, so the order on screen is caption, control, note. The control's
// parent is this widget with its box layout, which the error line and the server labels depend on.
Bidang::Bidang(const QString &teksLabel, const QString &bawah, QWidget *induk)
    : QWidget(induk)
    , kolom_(new QVBoxLayout(this))
    , judul_(label(teksLabel, 12, 600, palet().teksKedua, this)) {
    kolom_->setContentsMargins(0, 0, 0, 0);
    kolom_->setSpacing(5);
    kolom_->addWidget(judul_);
    if (!bawah.isEmpty())
        kolom_->addWidget(label(bawah, 11.5, 400, palet().teksRedup, this));
}

Bidang *bidang(QBoxLayout *kolom, const QString &label, const QString &bawah) {
    // The parent is the widget the layout is installed on, so the column should already belong to
    // one.
    auto *b = new Bidang(label, bawah, kolom->parentWidget());
    kolom->addWidget(b);
    return b;
}

Berdampingan::Berdampingan(QBoxLayout *kolom) {
    auto *w = new QWidget(kolom->parentWidget());
    baris_ = new QHBoxLayout(w);
    baris_->setContentsMargins(0, 0, 0, 0);
    baris_->setSpacing(12);
    kolom->addWidget(w);
}

Bidang *Berdampingan::bidang(const QString &label, const QString &bawah) {
    auto *b = new Bidang(label, bawah, baris_->parentWidget());
    // Equal stretch shares the width evenly, and top alignment keeps captions level when an error
    // line makes one neighbour taller.
    baris_->addWidget(b, 1, Qt::AlignTop);
    return b;
}

QLineEdit *medan(Bidang *tempat, const QString &kunci, const QString &hint) {
    auto *m = tempat->taruh(new QLineEdit(tempat));
    m->setObjectName(kunci);
    m->setPlaceholderText(hint);
    return m;
}

// Can be called again to change or remove the text: the old label goes first and the margins
// return to zero, so an empty `imbuhan` leaves a bare field. The label ignores the mouse, so
// clicks reach the field beneath it.
void pasangImbuhan(QLineEdit *m, const QString &imbuhan, bool awalan) {
    const QString nama = QStringLiteral("imbuhan");
    delete m->findChild<QLabel *>(nama, Qt::FindDirectChildrenOnly);
    m->setTextMargins(0, 0, 0, 0);
    if (imbuhan.isEmpty())
        return;
    QLabel *l = label(imbuhan, 13, 600, palet().teksRedup, m);
    l->setObjectName(nama);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // For text 20 pixels wide, `lebar` is 22 and the reserved margin 24. As a suffix in a field
    // 200 wide, the label starts at 200 - 12 - 22 = 166.
    const int lebar = l->fontMetrics().horizontalAdvance(imbuhan) + 2;
    constexpr int tepi = 12;
    l->setFixedWidth(lebar);
    if (awalan)
        m->setTextMargins(lebar + 2, 0, 0, 0);
    else
        m->setTextMargins(0, 0, lebar + 2, 0);
    l->setAlignment(Qt::AlignVCenter | (awalan ? Qt::AlignLeft : Qt::AlignRight));
    // Placed now and on every resize of the field.
    const auto letak = [m, l, awalan, lebar] {
        l->setGeometry(awalan ? tepi : m->width() - tepi - lebar, 0, lebar, m->height());
    };
    letak();
    class Pengawas : public QObject {
    public:
        Pengawas(std::function<void()> f, QObject *induk)
            : QObject(induk)
            , f_(std::move(f)) {}
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
                f_();
            // Only watches; the field still handles the event itself.
            return false;
        }

    private:
        std::function<void()> f_;
    };
    // The filter is a child of the label, so replacing the label also removes the filter, and
    // `letak` cannot run with a dead pointer.
    m->installEventFilter(new Pengawas(letak, l));
    l->show();
}

QComboBox *pilihan(Bidang *tempat, const QString &kunci) {
    // In the look and at the height of the themed text fields beside and above it.
    auto *k = tempat->taruh(new PilihanMasukan(tempat));
    k->setObjectName(kunci);
    return k;
}

// Signals are blocked during the refill, so listeners hear neither the emptying nor the new
// selection; a caller that depends on the choice has to act on it itself.
void isiPilihan(QComboBox *kotak, const QList<Pilihan> &opsi, std::optional<qint64> id) {
    const QSignalBlocker diam(kotak);
    kotak->clear();
    for (const Pilihan &p : opsi)
        kotak->addItem(p.nama, p.id);
    // Set explicitly because adding items may select the first one. An id that is not among the
    // options makes findData return -1, which leaves nothing selected, the same as no id.
    kotak->setCurrentIndex(id ? kotak->findData(*id) : -1);
}

namespace {

// The part of `baru` that an edit of `lama` put in: what lies between the text both share at
// their start and at their end.
std::pair<qsizetype, qsizetype> sisipan(const QString &lama, const QString &baru) {
    qsizetype awal = 0;
    const qsizetype batas = std::min(lama.size(), baru.size());
    while (awal < batas && lama[awal] == baru[awal])
        ++awal;
    qsizetype akhir = 0;
    // The bound stops the shared end from overlapping the shared start. From "aa" to "aaa" the
    // start already covers two letters, leaving [2, 3) as the insertion.
    while (akhir < batas - awal && lama[lama.size() - 1 - akhir] == baru[baru.size() - 1 - akhir])
        ++akhir;
    return {awal, baru.size() - akhir};
}

} // namespace

// Only the inserted range is raised, so stored text around it keeps its case. With `perKata`,
// "budi " becoming "budi s" gives the range [5, 6); the character before it is a space, so the
// result is "budi S" and "budi" stays lower case.
void kapitalkanKetikan(QLineEdit *medan, bool perKata) {
    // What the field held before the user's edit: a validator would also rewrite a text set by
    // the program, so the edit is compared with this instead.
    // The two latest texts, whichever of the two signals of an edit comes first.
    auto riwayat = std::make_shared<std::pair<QString, QString>>(QString(), medan->text());
    QObject::connect(medan, &QLineEdit::textChanged, medan, [riwayat](const QString &teks) {
        *riwayat = {riwayat->second, teks};
    });
    QObject::connect(medan, &QLineEdit::textEdited, medan, [medan, riwayat, perKata](QString teks) {
        // If textChanged has already run, the newest entry equals `teks` and the older one is the
        // text before the edit; if not, the newest entry is.
        const QString &lama = riwayat->second == teks ? riwayat->first : riwayat->second;
        const auto [awal, akhir] = sisipan(lama, teks);
        for (qsizetype i = awal; i < akhir; ++i)
            if (!perKata || i == 0 || teks[i - 1].isSpace())
                teks[i] = teks[i].toUpper();
        if (teks == medan->text())
            return;
        const int kursor = medan->cursorPosition();
        // setText does not emit textEdited, so this handler does not call itself. It does move the
        // cursor to the end, hence the restore after it.
        medan->setText(teks);
        medan->setCursorPosition(kursor);
    });
}

} // namespace form_master
