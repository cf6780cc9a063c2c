#include "screens/kasir/dialog_kasir_tersimpan.h"

#include "data/api/nota_draft_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/pesan_galat.h"
#include "screens/bagian_dialog.h"
#include "screens/dialog_ragu.h"
#include "screens/kasir/dialog_kasir.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/gulir_pas.h"
#include "widgets/ikon_garis.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace dialog_kasir {
namespace {

constexpr int lebarSimpan = 440;
constexpr int lebarDaftar = 560;
constexpr int tinggiDaftar = 560;
constexpr int lebarKonfirmasi = 420;
constexpr int jarakDialog = 24;
constexpr int jarakKartu = 8;
constexpr qreal radiusKotak = 14;

using Penutup = dialog_standar::Penutup<bool>;

// ---- small pieces

QLabel *labelGalat(QWidget *induk) {
    auto *galat = rakit::label(QString(), 12.5, 600, AppTheme::terpasang().warna.galat, induk);
    galat->setObjectName(QStringLiteral("galat"));
    galat->setWordWrap(true);
    galat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    galat->hide();
    return galat;
}

using rakit::tombol;

using dialog_standar::KartuLebar;
using dialog_standar::KartuSibuk;

// The column of a dialog card, `jarakDialog` from its edges.
QVBoxLayout *tataDialog(QWidget *kartu) {
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(jarakDialog, jarakDialog, jarakDialog, jarakDialog);
    tata->setSpacing(0);
    return tata;
}

// ---- confirmations

struct Pertanyaan {
    QString judul;
    QString teks;
    QString ya;
    JenisTombol jenisYa;
};

class DialogKonfirmasi : public KartuLebar {
public:
    DialogKonfirmasi(Penutup penutup, const Pertanyaan &p)
        : KartuLebar(lebarKonfirmasi, penutup.induk()) {
        setObjectName(QStringLiteral("konfirmasi"));
        const Palet &w = AppTheme::terpasang().warna;
        QVBoxLayout *tata = tataDialog(this);
        auto *judul = rakit::label(p.judul, 17, 800, w.teks, this);
        judul->setObjectName(QStringLiteral("judul-konfirmasi"));
        judul->setWordWrap(true);
        tata->addWidget(judul);
        tata->addSpacing(8);
        auto *teks = rakit::label(p.teks, 13, 400, w.teksKedua, this);
        teks->setObjectName(QStringLiteral("teks-konfirmasi"));
        teks->setWordWrap(true);
        tata->addWidget(teks);
        tata->addSpacing(22);

        auto *tombolTombol = new QHBoxLayout;
        tombolTombol->setSpacing(10);
        tombolTombol->addStretch(1);
        auto *batal =
            tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"), this);
        auto *ya = tombol(p.ya, p.jenisYa, QStringLiteral("ya"), this);
        connect(batal, &QPushButton::clicked, this, [penutup] { penutup.batal(); });
        connect(ya, &QPushButton::clicked, this, [penutup] { penutup.tutup(true); });
        tombolTombol->addWidget(batal);
        tombolTombol->addWidget(ya);
        tata->addLayout(tombolTombol);
        batal->setFocus();
    }
};

// True only from the confirming button; any other way out counts as "Batal".
//
// Every dialog here is started in a statement of its own and awaited after: GCC 12 destroys
// the temporaries of a co_await expression twice, and with them the captures of a builder
// made in it.
QCoro::Task<bool> tanya(QWidget *konteks, Pertanyaan p) {
    QCoro::Task<std::optional<bool>> dialog =
        dialog_standar::tampilDialog<bool>(konteks, [p](Penutup penutup) -> QWidget * {
            return new DialogKonfirmasi(std::move(penutup), p);
        });
    const std::optional<bool> jawab = co_await std::move(dialog);
    co_return jawab.value_or(false);
}

Pertanyaan pertanyaanHapus() {
    return {QStringLiteral("Hapus nota tersimpan ini?"),
            QStringLiteral("Isinya hilang dan tidak bisa dikembalikan. Part yang tertahan di nota "
                           "ini akan dilepas lagi — kas belum berubah karena nota ini belum "
                           "dibayar."),
            QStringLiteral("Ya, hapus"), JenisTombol::bahaya};
}

Pertanyaan pertanyaanGanti() {
    return {QStringLiteral("Ganti nota yang sedang dibuka?"),
            QStringLiteral("Keranjang saat ini akan diganti dengan nota tersimpan. Kalau belum "
                           "dibayar atau disimpan, isinya hilang."),
            QStringLiteral("Ya, ganti"), JenisTombol::isi};
}

// ---- saving

// The details line of a saved bill: items, who saved it and when, a work order's mark.
QString keterangan(const RingkasanDraft &d) {
    QStringList bagian{QString::number(d.jumlahItem) + QStringLiteral(" item")};
    if (d.namaKaryawan && !d.namaKaryawan->isEmpty())
        bagian << QStringLiteral("oleh ") + *d.namaKaryawan;
    // Date and time stay on one line when the details wrap.
    bagian << d.waktuUbah.toString(QStringLiteral("dd/MM")) + QChar(QChar::Nbsp) +
                  format::jam(d.waktuUbah);
    if (d.kodeWo)
        bagian << QStringLiteral("dari WO — bayar dari kartu Siap bayar");
    if (d.kodeTerbayar)
        bagian << QStringLiteral("sudah dibayar sebagai ") + *d.kodeTerbayar;
    return bagian.join(QStringLiteral(" · "));
}

// A saved bill as the check found it: its title, its details and its total.
QString rincianDraft(const RingkasanDraft &d) {
    return d.judul() + QLatin1Char('\n') + keterangan(d) + QStringLiteral(" · ") +
           format::rupiah(d.total);
}

// The label a bill is saved under at first: its saved-bill label, else its customer.
QString labelAwal(const NotaDraft &nota) {
    if (nota.draftLabel() && !nota.draftLabel()->isEmpty())
        return *nota.draftLabel();
    return nota.pelanggan() ? nota.pelanggan()->nama : QString();
}

// A rounded box in the page colour: the summary of the bill being saved.
class KotakRingkas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = AppTheme::terpasang().warna;
        rakit::lukisKotak(this, w.latarHalaman, w.garisHalus, radiusKotak);
    }
};

// While the save is on its way the dialog stays: closing it then would lose whether the
// bill was saved.
class DialogSimpanNota : public KartuSibuk {
public:
    DialogSimpanNota(Penutup penutup, QPointer<NotaDraft> nota)
        : KartuSibuk(lebarSimpan, penutup.induk())
        , penutup_(std::move(penutup))
        , nota_(std::move(nota))
        , nama_(new QLineEdit(this))
        , galat_(labelGalat(this)) {
        setObjectName(QStringLiteral("dialog-simpan-nota"));
        const Palet &w = AppTheme::terpasang().warna;
        const bool perbarui = nota_->draftId().has_value();
        const QString namaDialog =
            perbarui ? QStringLiteral("Perbarui Nota Tersimpan") : QStringLiteral("Simpan Nota");
        setAccessibleName(namaDialog);
        QVBoxLayout *tata = tataDialog(this);
        tata->addWidget(bagian_dialog::judul(
            namaDialog, std::nullopt, [this] { tutupBilaBebas(); }, this));
        tata->addSpacing(8);
        auto *info = rakit::label(
            QStringLiteral("Nota disimpan dulu tanpa dibayar — kas belum berubah, tapi part di "
                           "dalamnya ditahan (tidak bisa terjual/dipakai WO lain). Lanjutkan kapan "
                           "saja lewat tombol Nota Tersimpan."),
            12.5, 400, w.teksRedup, this);
        info->setObjectName(QStringLiteral("keterangan"));
        info->setWordWrap(true);
        tata->addWidget(info);
        tata->addSpacing(18);

        auto *labelNama =
            rakit::label(QStringLiteral("Nama / catatan (opsional)"), 12, 600, w.teksKedua, this);
        labelNama->setBuddy(nama_);
        tata->addWidget(labelNama);
        tata->addSpacing(6);
        nama_->setObjectName(QStringLiteral("nama-nota"));
        nama_->setPlaceholderText(QStringLiteral("Contoh: Pak Budi — diambil jam 16.00"));
        nama_->setMaxLength(100);
        nama_->setText(labelAwal(*nota_));
        // A new saved bill's save left in doubt (by a bill gone, a sign-out or a restart) is
        // this dialog's now: its next save reads the saved bills first.
        const std::optional<nota_draft_api::SimpanDiambil> diambil =
            perbarui ? std::nullopt : nota_draft_api::ambilAlihSimpan(*nota_);
        if (diambil && diambil->label)
            nama_->setText(*diambil->label);
        connect(nama_, &QLineEdit::returnPressed, this, [this] { mulaiSimpan(); });
        tata->addWidget(nama_);
        tata->addSpacing(14);
        tata->addWidget(ringkasan(w));
        tata->addSpacing(8);
        tata->addWidget(galat_);
        if (diambil)
            rakit::tampilkanGalat(galat_, diambil->teks);
        tata->addSpacing(14);

        auto *tombolTombol = new QHBoxLayout;
        tombolTombol->setSpacing(10);
        tombolTombol->addStretch(1);
        batal_ = tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"), this);
        simpan_ = tombol(perbarui ? QStringLiteral("Perbarui") : QStringLiteral("Simpan Nota"),
                         JenisTombol::isi, QStringLiteral("simpan"), this);
        connect(batal_, &QPushButton::clicked, this, [this] { tutupBilaBebas(); });
        connect(simpan_, &QPushButton::clicked, this, [this] { mulaiSimpan(); });
        tombolTombol->addWidget(batal_);
        tombolTombol->addWidget(simpan_);
        tata->addLayout(tombolTombol);
        nama_->setFocus();
    }

private:
    // The bill's line count and total; they follow the bill, which a saved bill changed at
    // another desk replaces while the dialog is open.
    QWidget *ringkasan(const Palet &w) {
        auto *kotak = new KotakRingkas(this);
        auto *baris = new QHBoxLayout(kotak);
        baris->setContentsMargins(16, 12, 16, 12);
        auto *jumlah = rakit::label(QString(), 13, 600, w.teksKedua, kotak);
        jumlah->setObjectName(QStringLiteral("jumlah-baris"));
        auto *total = rakit::label(QString(), 16, 800, w.teks, kotak);
        total->setObjectName(QStringLiteral("total-nota"));
        baris->addWidget(jumlah, 1);
        baris->addWidget(total);
        const auto isi = [this, jumlah, total] {
            if (!nota_)
                return;
            jumlah->setText(QString::number(nota_->items().size()) + QStringLiteral(" baris"));
            total->setText(format::rupiah(nota_->total().total));
        };
        isi();
        connect(nota_, &NotaDraft::berubah, kotak, isi);
        return kotak;
    }

    void tutupBilaBebas() {
        if (!sibuk_)
            penutup_.batal();
    }

    void mulaiSimpan() {
        if (!sibuk_)
            tugas::jalankan(simpan());
    }

    // The bill's guard reads the saved bills before anything goes out again after a lost
    // reply; a saved bill that may be this one is shown, and the cashier decides. A saved
    // bill changed at another desk is shown beside the bill, which is not sent: the bill
    // becomes the fresh copy with the cashier's own changes, and the next press saves that.
    QCoro::Task<void> simpan(bool sebagaiBaru = false) {
        if (!nota_) {
            penutup_.batal();
            co_return;
        }
        QPointer<DialogSimpanNota> diri(this);
        aturSibuk(true);
        rakit::tampilkanGalat(galat_, std::nullopt);
        const QString teks = nama_->text().trimmed();
        const std::optional<QString> label =
            teks.isEmpty() ? std::nullopt : std::optional<QString>(teks);
        const std::optional<QString> labelDulu = nota_->draftLabel();
        std::optional<nota_draft_api::HasilSimpanNota> hasil;
        std::optional<QString> galat;
        try {
            auto tugasSimpan = nota_draft_api::simpanNota(nota_, label, sebagaiBaru);
            hasil = co_await std::move(tugasSimpan);
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        if (!diri)
            co_return;
        aturSibuk(false);
        if (galat) {
            rakit::tampilkanGalat(galat_, galat);
            co_return;
        }
        if (const auto *diubah = std::get_if<nota_draft_api::DraftDiubah>(&*hasil)) {
            // A name the cashier left as it was follows the fresh copy.
            if (teks == labelDulu.value_or(QString()))
                nama_->setText(diubah->label.value_or(QString()));
            rakit::tampilkanGalat(galat_, diubah->teks);
            co_return;
        }
        const auto &tersimpan = std::get<kiriman::Hasil<RingkasanDraft>>(*hasil);
        if (tersimpan.akhir != kiriman::Akhir::perluPilih) {
            penutup_.tutup(true);
            co_return;
        }
        co_await pilih(tersimpan.rekaman);
    }

    // "Perbarui <name>": that saved bill is this bill's; it is saved into it, so what the
    // bill holds now is what the saved bill holds. It keeps its name unless the cashier
    // typed another one (an empty name keeps the stored one on every path).
    QCoro::Task<void> pilih(RingkasanDraft ada) {
        QPointer<DialogSimpanNota> diri(this);
        auto pertanyaan = dialog_ragu::tanya(
            this, rincianDraft(ada),
            dialog_ragu::Kata{.judul = kiriman::judulMungkin,
                              .saran = QStringLiteral(
                                  "Nota tersimpan ini mungkin yang tadi tersimpan. Perbarui "
                                  "dengan isi nota sekarang, atau simpan sebagai nota baru."),
                              .buka = QStringLiteral("Perbarui ") + ada.judul(),
                              .simpanBaru = kiriman::tombolBaru});
        const std::optional<dialog_ragu::Pilihan> pilihan = co_await std::move(pertanyaan);
        if (!diri || !pilihan || sibuk_ || !nota_)
            co_return;
        if (*pilihan == dialog_ragu::Pilihan::buka) {
            nota_draft_api::penjagaDraft(*nota_).lupakan();
            nota_->pasangDraft(ada.id, ada.label);
        }
        co_await simpan(*pilihan == dialog_ragu::Pilihan::simpanBaru);
    }

    void aturSibuk(bool sibuk) {
        sibuk_ = sibuk;
        batal_->setEnabled(!sibuk);
        simpan_->setEnabled(!sibuk);
    }

    Penutup penutup_;
    QPointer<NotaDraft> nota_;
    QLineEdit *nama_;
    QLabel *galat_;
    QPushButton *batal_ = nullptr;
    QPushButton *simpan_ = nullptr;
};

// ---- the list

// An open bin with two slits.
void lukisTempatSampah(QPainter &p) {
    p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
    p.drawPolyline(
        QPolygonF({QPointF(9, 6.5), QPointF(9, 3.5), QPointF(15, 3.5), QPointF(15, 6.5)}));
    p.drawPolyline(
        QPolygonF({QPointF(6, 6.5), QPointF(7.2, 20.5), QPointF(16.8, 20.5), QPointF(18, 6.5)}));
    p.drawLine(QPointF(10, 10.5), QPointF(10, 16.5));
    p.drawLine(QPointF(14, 10.5), QPointF(14, 16.5));
}

// One saved bill: its title and details on the left, its total and actions on the right.
class KartuDraft : public QWidget {
public:
    KartuDraft(const RingkasanDraft &d, QWidget *induk)
        : QWidget(induk) {
        setObjectName(QStringLiteral("kartu-draft"));
        const Palet &w = AppTheme::terpasang().warna;
        auto *baris = new QHBoxLayout(this);
        baris->setContentsMargins(16, 12, 12, 12);
        baris->setSpacing(12);

        auto *kiri = new QVBoxLayout;
        kiri->setSpacing(3);
        auto *judul = rakit::label(d.judul(), 14, 800, w.teks, this);
        judul->setObjectName(QStringLiteral("judul-draft"));
        judul->setWordWrap(true);
        auto *rinci = rakit::label(keterangan(d), 11.5, 500, w.teksRedup, this);
        rinci->setObjectName(QStringLiteral("keterangan-draft"));
        rinci->setWordWrap(true);
        kiri->addWidget(judul);
        kiri->addWidget(rinci);
        baris->addLayout(kiri, 1);

        auto *total = rakit::label(format::rupiah(d.total), 14, 800, w.teks, this);
        total->setObjectName(QStringLiteral("total-draft"));
        baris->addWidget(total, 0, Qt::AlignVCenter);
        // A bill paid here waits only for its deletion: nothing to resume or pay.
        lanjutkan_ =
            tombol(d.kodeTerbayar ? QStringLiteral("Sudah dibayar") : QStringLiteral("Lanjutkan"),
                   JenisTombol::isi, QStringLiteral("lanjutkan"), this);
        lanjutkan_->setEnabled(!d.kodeWo && !d.kodeTerbayar);
        baris->addWidget(lanjutkan_, 0, Qt::AlignVCenter);

        hapus_ = new QToolButton(this);
        hapus_->setObjectName(QStringLiteral("hapus"));
        hapus_->setToolTip(QStringLiteral("Hapus"));
        hapus_->setAutoRaise(true);
        hapus_->setCursor(Qt::PointingHandCursor);
        hapus_->setFixedSize(34, 34);
        hapus_->setIconSize(QSize(18, 18));
        const QColor merah = w.galat;
        hapus_->setIcon(ikon_garis::buat(18, [merah](QPainter &p, const QRectF &kotak) {
            ikon_garis::lukis(p, kotak, merah, lukisTempatSampah);
        }));
        hapus_->setVisible(!d.kodeTerbayar);
        baris->addWidget(hapus_, 0, Qt::AlignVCenter);
    }

    QPushButton *lanjutkan() const { return lanjutkan_; }
    QToolButton *hapus() const { return hapus_; }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = AppTheme::terpasang().warna;
        rakit::lukisKotak(this, w.permukaan, w.garisHalus, radiusKotak);
    }

private:
    QPushButton *lanjutkan_;
    QToolButton *hapus_;
};

class DialogNotaTersimpan : public KartuLebar {
public:
    DialogNotaTersimpan(Penutup penutup, std::shared_ptr<std::unique_ptr<NotaDraft>> hasil,
                        bool konfirmasi)
        : KartuLebar(lebarDaftar, penutup.induk())
        , penutup_(std::move(penutup))
        , hasil_(std::move(hasil))
        , konfirmasi_(konfirmasi)
        , galat_(labelGalat(this))
        , memuat_(new QProgressBar(this))
        , kosong_(new QLabel(this))
        , daftar_(new GulirPas(this)) {
        daftar_->setObjectName(QStringLiteral("daftar-draft"));
        setObjectName(QStringLiteral("dialog-nota-tersimpan"));
        setMaximumHeight(tinggiDaftar);
        setAccessibleName(QStringLiteral("Nota Tersimpan"));
        const Palet &w = AppTheme::terpasang().warna;
        QVBoxLayout *tata = tataDialog(this);
        tata->addWidget(bagian_dialog::judul(
            QStringLiteral("Nota Tersimpan"), QStringLiteral("Belum dibayar"),
            [p = penutup_] { p.batal(); }, this));
        galat_->setContentsMargins(0, 8, 0, 0);
        tata->addWidget(galat_);
        tata->addSpacing(16);

        memuat_->setObjectName(QStringLiteral("memuat"));
        memuat_->setRange(0, 0); // busy indicator
        memuat_->setTextVisible(false);
        memuat_->setFixedWidth(160);
        tata->addWidget(memuat_, 0, Qt::AlignHCenter);

        kosong_->setObjectName(QStringLiteral("kosong"));
        kosong_->setText(
            QStringLiteral("Belum ada nota tersimpan. Isi keranjang lalu tekan Simpan Nota (F7)."));
        AppTheme::aturTeks(kosong_, 13, 500, w.teksRedup);
        kosong_->setAlignment(Qt::AlignCenter);
        kosong_->setWordWrap(true);
        kosong_->setContentsMargins(0, 20, 0, 20);
        kosong_->hide();
        tata->addWidget(kosong_);

        daftar_->hide();
        tata->addWidget(daftar_, 1);
        tugas::jalankan(selesaikanTertunda());
    }

private:
    // Saves of new saved bills left in doubt that no bill holds are settled first, so the
    // list shows what they made, and the cashier is told what was found.
    QCoro::Task<void> selesaikanTertunda() {
        QPointer<DialogNotaTersimpan> diri(this);
        const QList<jurnal_ragu::Laporan> laporan =
            co_await nota_draft_api::selesaikanSimpanTertunda();
        if (!diri)
            co_return;
        QStringList teks;
        for (const jurnal_ragu::Laporan &l : laporan)
            teks.append(l.teks);
        if (!teks.isEmpty())
            notis::tampilkan(this, {.judul = teks.join(QLatin1Char(' ')),
                                    .lama = std::chrono::milliseconds(6400)});
        co_await muat();
    }

    // Only the latest load is shown. While none has arrived the progress indicator stands in
    // for the list; a failed load leaves the list as it was, with the reason above it.
    QCoro::Task<void> muat() {
        QPointer<DialogNotaTersimpan> diri(this);
        const int nomor = ++permintaan_;
        QList<RingkasanDraft> daftar;
        std::optional<QString> galat;
        try {
            daftar = co_await nota_draft_api::daftarDraftApi();
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        if (!diri || nomor != permintaan_)
            co_return;
        if (galat) {
            rakit::tampilkanGalat(galat_, galat);
            // Nothing more is on its way: a turning indicator would say otherwise.
            memuat_->hide();
            co_return;
        }
        tampilkanDaftar(daftar);
    }

    void tampilkanDaftar(const QList<RingkasanDraft> &daftar) {
        memuat_->hide();
        kosong_->setVisible(daftar.isEmpty());
        daftar_->setVisible(!daftar.isEmpty());
        auto *isi = new QWidget;
        auto *tata = new QVBoxLayout(isi);
        tata->setContentsMargins(0, 0, 0, 0);
        tata->setSpacing(jarakKartu);
        for (const RingkasanDraft &d : daftar) {
            auto *kartu = new KartuDraft(d, isi);
            const qint64 id = d.id;
            connect(kartu->lanjutkan(), &QPushButton::clicked, this,
                    [this, id] { mulai([this, id] { return lanjutkan(id); }); });
            connect(kartu->hapus(), &QToolButton::clicked, this,
                    [this, id] { mulai([this, id] { return hapus(id); }); });
            tata->addWidget(kartu);
        }
        tata->addStretch(1);
        daftar_->pasang(isi);
    }

    // One action at a time: a second click while one runs is ignored. The action ends the
    // busy state itself.
    void mulai(const std::function<QCoro::Task<void>()> &aksi) {
        if (sibuk_)
            return;
        sibuk_ = true;
        tugas::jalankan(aksi());
    }

    QCoro::Task<void> hapus(qint64 id) {
        QPointer<DialogNotaTersimpan> diri(this);
        const bool ya = co_await tanya(this, pertanyaanHapus());
        if (!diri)
            co_return;
        if (!ya) {
            sibuk_ = false;
            co_return;
        }
        rakit::tampilkanGalat(galat_, std::nullopt);
        // After a lost reply the list read back tells whether the bill is gone.
        std::optional<QList<RingkasanDraft>> dimuat;
        std::optional<QString> galat;
        try {
            auto tugasHapus = kiriman::ubahLaluPastikan(
                [id] { return nota_draft_api::hapusDraftApi(id); },
                [id, &dimuat]() -> QCoro::Task<bool> {
                    dimuat = co_await nota_draft_api::daftarDraftApi();
                    co_return std::none_of(dimuat->cbegin(), dimuat->cend(),
                                           [id](const RingkasanDraft &d) { return d.id == id; });
                });
            co_await std::move(tugasHapus);
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        if (!diri)
            co_return;
        sibuk_ = false;
        rakit::tampilkanGalat(galat_, galat);
        // Whatever the outcome the list shows what the server holds: a refusal may say
        // the bill was deleted at another desk.
        if (dimuat) {
            ++permintaan_;
            tampilkanDaftar(*dimuat);
        } else {
            tugas::jalankan(muat());
        }
    }

    QCoro::Task<void> lanjutkan(qint64 id) {
        QPointer<DialogNotaTersimpan> diri(this);
        if (konfirmasi_) {
            const bool ya = co_await tanya(this, pertanyaanGanti());
            if (!diri)
                co_return;
            if (!ya) {
                sibuk_ = false;
                co_return;
            }
        }
        rakit::tampilkanGalat(galat_, std::nullopt);
        std::unique_ptr<NotaDraft> nota;
        std::optional<QString> galat;
        try {
            nota = co_await nota_draft_api::muatDraftApi(id);
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        if (!diri)
            co_return;
        sibuk_ = false;
        if (galat) {
            rakit::tampilkanGalat(galat_, galat);
            tugas::jalankan(muat());
            co_return;
        }
        *hasil_ = std::move(nota);
        penutup_.tutup(true);
    }

    Penutup penutup_;
    std::shared_ptr<std::unique_ptr<NotaDraft>> hasil_;
    bool konfirmasi_;
    QLabel *galat_;
    QProgressBar *memuat_;
    QLabel *kosong_;
    GulirPas *daftar_;
    int permintaan_ = 0;
    bool sibuk_ = false;
};

} // namespace

QCoro::Task<bool> tampilkanSimpanNota(QWidget *konteks, NotaDraft *nota) {
    if (!nota)
        co_return false;
    QPointer<NotaDraft> tetap(nota);
    // A click beside the dialog must not lose a save on its way.
    const dialog_standar::Opsi opsi{.barrierDismissible = false};
    QCoro::Task<std::optional<bool>> dialog = dialog_standar::tampilDialog<bool>(
        konteks,
        [tetap](Penutup penutup) -> QWidget * {
            return new DialogSimpanNota(std::move(penutup), tetap);
        },
        opsi);
    const std::optional<bool> tersimpan = co_await std::move(dialog);
    co_return tersimpan.value_or(false);
}

QCoro::Task<std::unique_ptr<NotaDraft>> tampilkanNotaTersimpan(QWidget *konteks, bool konfirmasi) {
    auto hasil = std::make_shared<std::unique_ptr<NotaDraft>>();
    QCoro::Task<std::optional<bool>> dialog = dialog_standar::tampilDialog<bool>(
        konteks, [hasil, konfirmasi](Penutup penutup) -> QWidget * {
            return new DialogNotaTersimpan(std::move(penutup), hasil, konfirmasi);
        });
    const std::optional<bool> dilanjutkan = co_await std::move(dialog);
    if (!dilanjutkan.value_or(false))
        co_return std::unique_ptr<NotaDraft>();
    co_return std::move(*hasil);
}

} // namespace dialog_kasir
