#include "screens/booking/dialog_booking.h"

#include "data/pesan_galat.h"
#include "data/ragu/waktu_klien.h"
#include "screens/bagian_dialog.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/booking/kendaraan_booking.h"
#include "screens/booking/pemilih_jadwal.h"
#include "screens/booking/rakit_booking.h"
#include "screens/dialog_ragu.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/frame_pertama.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace dialog_booking {

namespace {

using dialog_standar::Penutup;
using pemilih_jadwal::Pilih;
using pemilih_jadwal::pilihJam;
using pemilih_jadwal::pilihTanggal;
using rakit::label;
using rakit::tombol;
using rakit_booking::aturTampil;
using rakit_booking::labelSeksi;
using rakit_booking::medan;

QString jamTeks(const std::optional<QTime> &jam) {
    return jam ? jam->toString(QStringLiteral("HH:mm")) : QString();
}

// "9:5" and "09:05" alike; none when the text does not hold an hour and a minute.
std::optional<QTime> bacaJam(const std::optional<QString> &teks) {
    if (!teks)
        return std::nullopt;
    const QStringList bagian = teks->split(QLatin1Char(':'));
    bool jamOk = false;
    bool menitOk = false;
    const int j = bagian.value(0).toInt(&jamOk);
    const int m = bagian.value(1).toInt(&menitOk);
    const QTime jam(j, m);
    if (bagian.size() < 2 || !jamOk || !menitOk || !jam.isValid())
        return std::nullopt;
    return jam;
}

// ---- the dialog ----------------------------------------------------------------------------

// The scrolling body: as tall as its content, scrolling only when the window is too low. The
// content is made in its place (widget()), so that it is not styled a second time when taken in.
class GulirBadan : public QScrollArea {
public:
    explicit GulirBadan(QWidget *induk)
        : QScrollArea(induk) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        auto *isi = new QWidget(viewport());
        setWidget(isi);
        viewport()->setAutoFillBackground(false);
        isi->setAutoFillBackground(false);
        isi->installEventFilter(this);
    }

    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override { return {0, 120}; }

protected:
    // A view that appears or goes (the warning, the new-vehicle form) changes the height
    // the dialog wants.
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(o, e);
    }
};

class BookingBaru : public dialog_standar::KartuLebar {
public:
    BookingBaru(std::optional<Booking> ubah, Penutup<QString> penutup)
        : dialog_standar::KartuLebar(560, penutup.induk())
        , ubah_(std::move(ubah))
        , penutup_(std::move(penutup)) {
        setObjectName(QStringLiteral("dialog-booking"));
        aturDekorasi(AppTheme::kartu(20, AppTheme::terpasang().dialog.warna));
        setMaximumHeight(720);
        mulai();
        bangun();
        const std::optional<kiriman::Diambil<FormBooking>> diambil = ambilTertunda();
        segarkan();
        // The server is asked once the first frame is out: its reply could not come sooner,
        // and the dialog shows without waiting for the request to be made. The sample tiers
        // of design mode are there at once.
        if (ubah_)
            setelahFramePertama(this, [this] { tugas::jalankan(periksaSlot()); });
        else if (layanan::adaServer())
            setelahFramePertama(this, [this, diambil] {
                tugas::jalankan(kendaraan_->muatTipe());
                if (diambil)
                    lanjutkanAmbil(*diambil);
            });
        else
            tugas::jalankan(kendaraan_->muatTipe());
    }

protected:
    // Escape does what the close mark does, and nothing while a save is on its way.
    void keyPressEvent(QKeyEvent *e) override {
        if (e->key() != Qt::Key_Escape) {
            KartuLebar::keyPressEvent(e);
            return;
        }
        e->accept();
        if (!menyimpan_)
            tugas::jalankan(batal());
    }

private:
    void mulai() {
        const QDate hariIni = waktu_klien::hariIni();
        tanggal_ = hariIni;
        if (!ubah_)
            return;
        tanggal_ = std::max(ubah_->tanggal, hariIni);
        jam_ = bacaJam(ubah_->jam);
    }

    // ---- layout ----

    void bangun() {
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(24, 20, 24, 20);
        tata->setSpacing(0);
        auto *kepala = bagian_dialog::judul(
            ubah_ ? QStringLiteral("Ubah Jadwal") : QStringLiteral("Booking Baru"), std::nullopt,
            [this] { tugas::jalankan(batal()); }, this);
        tutup_ = kepala->findChild<QToolButton *>(QStringLiteral("tutup"));
        tata->addWidget(kepala);
        tata->addSpacing(14);

        auto *gulir = new GulirBadan(this);
        QWidget *isi = gulir->widget();
        auto *kolom = new QVBoxLayout(isi);
        kolom->setContentsMargins(0, 0, 4, 0);
        kolom->setSpacing(8);
        kolom->addWidget(labelSeksi(QStringLiteral("Jadwal kedatangan"), isi));
        auto *jadwal = new QHBoxLayout;
        jadwal->setSpacing(10);
        pilihTanggal_ =
            new Pilih(pemilih_jadwal::gambarKalender, QStringLiteral("pilih-tanggal"), isi);
        pilihJam_ = new Pilih(pemilih_jadwal::gambarJam, QStringLiteral("pilih-jam"), isi, [this] {
            jam_.reset();
            segarkan();
            tugas::jalankan(periksaSlot());
        });
        QObject::connect(pilihTanggal_, &QAbstractButton::clicked, this,
                         [this] { tugas::jalankan(pilihHari()); });
        QObject::connect(pilihJam_, &QAbstractButton::clicked, this,
                         [this] { tugas::jalankan(pilihJamKedatangan()); });
        jadwal->addWidget(pilihTanggal_, 1);
        jadwal->addWidget(pilihJam_, 1);
        kolom->addLayout(jadwal);
        // The slot warning goes under the day and hour, the first time there is one.
        kolom_ = kolom;
        jadwal_ = jadwal;
        kolom->addSpacing(8);

        kolom->addWidget(labelSeksi(QStringLiteral("Kendaraan"), isi));
        if (ubah_) {
            kolom->addWidget(kartuBooking(isi));
        } else {
            kendaraan_ = kendaraan_booking::buat(
                [this](std::optional<QString> galat) { aturGalat(std::move(galat)); }, isi);
            kolom->addWidget(kendaraan_);
        }
        kolom->addSpacing(8);

        kolom->addWidget(labelSeksi(QStringLiteral("Keluhan / keperluan (opsional)"), isi));
        keluhan_ = new QPlainTextEdit(isi);
        keluhan_->setObjectName(QStringLiteral("keluhan"));
        keluhan_->setPlaceholderText(
            QStringLiteral("Mis. servis berkala 20.000 km, bunyi kaki depan"));
        keluhan_->setTabChangesFocus(true);
        keluhan_->setFixedHeight(2 * keluhan_->fontMetrics().lineSpacing() + 26);
        QObject::connect(keluhan_, &QPlainTextEdit::textChanged, this, [this] { batasiKeluhan(); });
        kolom->addWidget(keluhan_);
        kolom->addSpacing(8);
        kolom->addWidget(labelSeksi(QStringLiteral("Catatan (opsional)"), isi));
        catatan_ = medan(QStringLiteral("Mis. pelanggan minta dihubungi dulu"),
                         QStringLiteral("catatan"), 255, isi);
        kolom->addWidget(catatan_);
        kolom->addStretch(1);
        if (ubah_) {
            keluhan_->setPlainText(ubah_->keluhan);
            catatan_->setText(ubah_->catatan);
        }

        tata->addWidget(gulir, 1);
        // The failure line (made when there is one) goes between these two gaps.
        tata->addSpacing(12);
        tata->addSpacing(14);

        auto *tombolBaris = new QHBoxLayout;
        tombolBaris->setSpacing(8);
        tombolBaris->addStretch(1);
        batal_ = tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"), this);
        QObject::connect(batal_, &QPushButton::clicked, this, [this] { tugas::jalankan(batal()); });
        simpan_ = tombol(QString(), JenisTombol::isi, QStringLiteral("simpan"), this);
        QObject::connect(simpan_, &QPushButton::clicked, this,
                         [this] { tugas::jalankan(simpan()); });
        tombolBaris->addWidget(batal_);
        tombolBaris->addWidget(simpan_);
        tata->addLayout(tombolBaris);
        tataUtama_ = tata;
    }

    // Between the gaps above the buttons, the first time a failure is shown.
    void bangunGalat() {
        galat_ = label(QString(), 12.5, 600, AppTheme::terpasang().warna.galat, this,
                       QStringLiteral("galat"));
        galat_->setWordWrap(true);
        galat_->setContentsMargins(12, 8, 12, 8);
        galat_->setStyleSheet(
            QStringLiteral("background:%1;border-radius:10px;").arg(Aksen::merah().lembut.name()));
        // Before the last gap and the buttons' row.
        tataUtama_->insertWidget(tataUtama_->count() - 2, galat_);
    }

    void bangunPeringatan() {
        const Aksen &kuning = Aksen::kuning();
        peringatan_ = new QWidget(kolom_->parentWidget());
        peringatan_->setObjectName(QStringLiteral("peringatan-jam"));
        peringatan_->setAttribute(Qt::WA_StyledBackground);
        peringatan_->setStyleSheet(
            QStringLiteral("#peringatan-jam{background:%1;border-radius:10px;}")
                .arg(kuning.lembut.name()));
        auto *baris = new QHBoxLayout(peringatan_);
        baris->setContentsMargins(12, 10, 12, 10);
        baris->setSpacing(10);
        baris->addWidget(
            new bagian_shell::LabelIkon(bagian_shell::Ikon::info, 18, kuning.tua, peringatan_), 0,
            Qt::AlignTop);
        teksPeringatan_ = label(QString(), 12.5, 600, kuning.tua, peringatan_,
                                QStringLiteral("teks-peringatan-jam"));
        teksPeringatan_->setWordWrap(true);
        baris->addWidget(teksPeringatan_, 1);
        kolom_->insertWidget(kolom_->indexOf(jadwal_) + 1, peringatan_);
    }

    QWidget *kartuBooking(QWidget *induk) const {
        const Palet &w = AppTheme::terpasang().warna;
        auto *kartu = new bagian_layar::Kotak(w.latarHalaman, w.garisHalus, induk);
        kartu->setObjectName(QStringLiteral("kartu-booking"));
        auto *tata = new QVBoxLayout(kartu);
        tata->setContentsMargins(14, 12, 14, 12);
        tata->setSpacing(3);
        const auto sambung = [](const QString &a, const QString &b) {
            return b.isEmpty() ? a : a + QStringLiteral(" · ") + b;
        };
        tata->addWidget(label(sambung(ubah_->plat, ubah_->kendaraan), 14, 800, w.teks, kartu));
        tata->addWidget(
            label(sambung(ubah_->namaPelanggan, ubah_->telepon), 12.5, 500, w.teksRedup, kartu));
        tata->addWidget(
            label(ubah_->kode + QStringLiteral(" · kendaraan & pelanggan tidak bisa diganti"), 11.5,
                  500, w.teksRedup, kartu));
        return kartu;
    }

    // ---- what is shown follows the state ----

    void segarkan() {
        const bool adaJam = jam_.has_value();
        pilihTanggal_->atur(format::tanggalPendek(tanggal_.startOfDay()), false, false);
        pilihJam_->atur(adaJam ? jamTeks(jam_) : QStringLiteral("Jam (opsional)"), !adaJam, adaJam);
        pilihJam_->aturHapusAktif(!menyimpan_);
        if (!bentrok_.isEmpty() && !peringatan_)
            bangunPeringatan();
        aturTampil(peringatan_, !bentrok_.isEmpty());
        if (!bentrok_.isEmpty()) {
            QStringList plat;
            for (const BentrokJam &b : bentrok_)
                plat.append(b.plat);
            teksPeringatan_->setText(QStringLiteral("Jam %1 sudah ada %2 booking: %3. Tetap boleh "
                                                    "disimpan bila bay dan mekanik cukup.")
                                         .arg(jamTeks(jam_))
                                         .arg(bentrok_.size())
                                         .arg(plat.join(QStringLiteral(", "))));
        }
        if (galatTeks_ && !galat_)
            bangunGalat();
        if (galat_) {
            galat_->setText(galatTeks_.value_or(QString()));
            galat_->setVisible(galatTeks_.has_value());
        }
        simpan_->setText(menyimpan_ ? QStringLiteral("Menyimpan…")
                         : ubah_    ? QStringLiteral("Simpan Jadwal")
                                    : QStringLiteral("Simpan Booking"));
        for (QWidget *t : {static_cast<QWidget *>(simpan_), static_cast<QWidget *>(batal_),
                           static_cast<QWidget *>(tutup_)})
            if (t)
                t->setEnabled(!menyimpan_);
    }

    void aturGalat(std::optional<QString> teks) {
        galatTeks_ = std::move(teks);
        segarkan();
    }

    void batasiKeluhan() {
        constexpr int maks = 1000;
        const QString teks = keluhan_->toPlainText();
        if (teks.size() <= maks)
            return;
        const QSignalBlocker blok(keluhan_);
        keluhan_->setPlainText(teks.left(maks));
        keluhan_->moveCursor(QTextCursor::End);
    }

    // ---- day, hour and the slot ----

    QCoro::Task<void> pilihHari() {
        QPointer<BookingBaru> diri(this);
        const QDate hariIni = waktu_klien::hariIni();
        auto dialog =
            pilihTanggal(this, std::max(tanggal_, hariIni), hariIni, hariIni.addDays(365));
        const std::optional<QDate> hari = co_await std::move(dialog);
        if (!diri || !hari || menyimpan_)
            co_return;
        tanggal_ = *hari;
        segarkan();
        co_await periksaSlot();
    }

    QCoro::Task<void> pilihJamKedatangan() {
        QPointer<BookingBaru> diri(this);
        auto dialog = pilihJam(this, jam_.value_or(QTime(9, 0)));
        const std::optional<QTime> jam = co_await std::move(dialog);
        if (!diri || !jam || menyimpan_)
            co_return;
        jam_ = QTime(jam->hour(), jam->minute());
        segarkan();
        co_await periksaSlot();
    }

    QCoro::Task<void> periksaSlot() {
        QPointer<BookingBaru> diri(this);
        const int nomor = ++nomorSlot_;
        if (!jam_) {
            if (!bentrok_.isEmpty()) {
                bentrok_.clear();
                segarkan();
            }
            co_return;
        }
        QList<BentrokJam> hasil;
        try {
            auto tugasCek = booking_api::bookingRepo()->cekJamSama(
                tanggal_, jamTeks(jam_), ubah_ ? std::optional<qint64>(ubah_->id) : std::nullopt);
            hasil = co_await std::move(tugasCek);
        } catch (...) {
            hasil.clear();
        }
        if (!diri || nomor != nomorSlot_)
            co_return;
        bentrok_ = hasil;
        segarkan();
    }

    // ---- saving ----

    FormBooking form() const {
        const std::optional<QString> jam = jam_ ? std::optional(jamTeks(jam_)) : std::nullopt;
        FormBooking f{.tanggal = tanggal_,
                      .jam = jam,
                      .keluhan = keluhan_->toPlainText(),
                      .catatan = catatan_->text()};
        kendaraan_->isiForm(f);
        return f;
    }

    void mulaiSimpan() {
        menyimpan_ = true;
        galatTeks_.reset();
        segarkan();
    }

    void gagalSimpan(std::exception_ptr galat) {
        menyimpan_ = false;
        aturGalat(pesan_galat::teks(std::move(galat)));
    }

    QCoro::Task<void> simpan() {
        if (menyimpan_)
            co_return;
        if (ubah_)
            co_await simpanJadwal();
        else
            co_await simpanBaru();
    }

    // The booking is read before the new schedule goes out: a change made at another desk
    // since is shown beside the input, which stays, and the next press applies the input to
    // the booking as it is now. After a lost reply that could not be checked, the next press
    // reads first too, and what any such attempt sent counts as this dialog's own.
    QCoro::Task<void> simpanJadwal() {
        QPointer<BookingBaru> diri(this);
        mulaiSimpan();
        const booking_api::JadwalBooking baru = isianJadwal();
        std::optional<booking_api::JadwalDiubah> diubah;
        try {
            auto tugasUbah = booking_api::aksiUbahJadwal(*ubah_, baru, raguJadwal_);
            diubah = co_await std::move(tugasUbah);
        } catch (...) {
            if (!diri)
                co_return;
            if (kiriman::takPasti(std::current_exception()))
                raguJadwal_.append(baru);
            gagalSimpan(std::current_exception());
            co_return;
        }
        if (!diri)
            co_return;
        if (!diubah) {
            penutup_.tutup(ubah_->kode);
            co_return;
        }
        // What the user typed stays; what they left as it was follows the fresh copy.
        const booking_api::JadwalBooking segar = tampilanJadwal(diubah->kini);
        tampilkanJadwal(booking_api::JadwalBooking::terapkan(tampilanJadwal(*ubah_), baru, segar));
        ubah_ = diubah->kini;
        menyimpan_ = false;
        aturGalat(diubah->teks);
    }

    // What the reschedule fields hold.
    booking_api::JadwalBooking isianJadwal() const {
        return {.tanggal = tanggal_,
                .jam = jam_ ? std::optional(jamTeks(jam_)) : std::nullopt,
                .keluhan = keluhan_->toPlainText(),
                .catatan = catatan_->text()};
    }

    // What the reschedule fields show for `b` as they open: a past day becomes today.
    static booking_api::JadwalBooking tampilanJadwal(const Booking &b) {
        const std::optional<QTime> jam = bacaJam(b.jam);
        return {.tanggal = std::max(b.tanggal, waktu_klien::hariIni()),
                .jam = jam ? std::optional(jamTeks(jam)) : std::nullopt,
                .keluhan = b.keluhan,
                .catatan = b.catatan};
    }

    void tampilkanJadwal(const booking_api::JadwalBooking &j) {
        tanggal_ = j.tanggal;
        jam_ = bacaJam(j.jam);
        if (keluhan_->toPlainText() != j.keluhan)
            keluhan_->setPlainText(j.keluhan);
        if (catatan_->text() != j.catatan)
            catatan_->setText(j.catatan);
    }

    // After a save whose reply was lost the guard reads the server before anything is sent
    // again; a booking there that may be this one is shown, and the user decides.
    QCoro::Task<void> simpanBaru(bool sebagaiBaru = false) {
        QPointer<BookingBaru> diri(this);
        if (const std::optional<QString> galat = kendaraan_->galatIsian()) {
            aturGalat(galat);
            co_return;
        }
        mulaiSimpan();
        std::optional<kiriman::Hasil<Booking>> hasil;
        try {
            auto tugasSimpan = penjaga_.simpan(form(), sebagaiBaru);
            hasil = co_await std::move(tugasSimpan);
        } catch (...) {
            if (diri)
                gagalSimpan(std::current_exception());
            co_return;
        }
        if (diri)
            co_await tuntaskan(*hasil);
    }

    // The booking a save made or a check found closes the dialog; one that may be this one
    // is shown, and the user decides.
    QCoro::Task<void> tuntaskan(kiriman::Hasil<Booking> hasil) {
        QPointer<BookingBaru> diri(this);
        if (hasil.akhir != kiriman::Akhir::perluPilih) {
            penutup_.tutup(hasil.rekaman.kode);
            co_return;
        }
        menyimpan_ = false;
        segarkan();
        const Booking &ada = hasil.rekaman;
        auto pertanyaan = dialog_ragu::tanya(this, rincianBooking(ada), ada.kode);
        const std::optional<dialog_ragu::Pilihan> pilihan = co_await std::move(pertanyaan);
        if (!diri || !pilihan || menyimpan_)
            co_return;
        if (*pilihan == dialog_ragu::Pilihan::simpanBaru) {
            co_await simpanBaru(true);
            co_return;
        }
        // Taken as the one saved: the doubt is settled, in the journal too.
        penjaga_.lupakan();
        penutup_.tutup(ada.kode);
    }

    // A save in doubt (its input waits in the journal) and input given back from the journal
    // (only here) ask before closing.
    QCoro::Task<void> batal() {
        QPointer<BookingBaru> diri(this);
        QCoro::Task<bool> boleh = dialog_ragu::bolehTutupForm(
            this, dialog_ragu::tanyaTutupForm(
                      penjaga_.ragu(), penjaga_.isianDikembalikan(),
                      {QStringLiteral("Booking"), QStringLiteral("Booking Baru")}));
        if (!co_await std::move(boleh) || !diri || menyimpan_)
            co_return;
        penjaga_.buangIsian();
        penutup_.batal();
    }

    // ---- a save an earlier dialog, session or process left in doubt ----

    // A new booking takes over the oldest booking of the journal that no other form holds:
    // its input fills the dialog.
    std::optional<kiriman::Diambil<FormBooking>> ambilTertunda() {
        if (ubah_ || !layanan::adaServer())
            return std::nullopt;
        std::optional<kiriman::Diambil<FormBooking>> diambil = penjaga_.ambilAlih();
        if (diambil)
            isiDari(diambil->isi);
        return diambil;
    }

    void isiDari(const FormBooking &f) {
        tanggal_ = f.tanggal;
        jam_ = bacaJam(f.jam);
        keluhan_->setPlainText(f.keluhan);
        catatan_->setText(f.catatan);
        kendaraan_->isiDari(f);
    }

    // Still in doubt, the server is read at once: found, it closes the dialog as saved; may
    // be, the user is asked; not there, the input waits here to be sent. Found not recorded
    // by an earlier check, the input is only given back.
    void lanjutkanAmbil(const kiriman::Diambil<FormBooking> &diambil) {
        tugas::jalankan(periksaSlot());
        dialog_ragu::Ambilan<kiriman::Hasil<Booking>> ambilan{
            .ringkas = booking_api::jurnalBaru().ringkas(diambil.isi),
            .periksa = [this, isi = diambil.isi] { return penjaga_.periksaSekarang(isi); },
            .sibuk =
                [this](bool sibuk) {
                    if (sibuk)
                        mulaiSimpan();
                    else
                        menyimpan_ = false;
                },
            .kembalikan = [this](const QString &teks) { aturGalat(teks); },
            .tuntaskan = [this](kiriman::Hasil<Booking> hasil) { return tuntaskan(hasil); }};
        tugas::jalankan(dialog_ragu::periksaAmbilan(this, diambil.ragu, std::move(ambilan)));
    }

    static QString rincianBooking(const Booking &b) {
        QStringList baris{b.kode + QStringLiteral(" · ") + b.plat,
                          format::tanggalPendek(b.tanggal.startOfDay()) + QStringLiteral(", ") +
                              b.jam.value_or(QStringLiteral("jam bebas"))};
        if (!b.namaPelanggan.isEmpty())
            baris.last() += QStringLiteral(" · ") + b.namaPelanggan;
        if (!b.keluhan.isEmpty())
            baris.append(b.keluhan);
        return baris.join(QLatin1Char('\n'));
    }

    std::optional<Booking> ubah_;
    // What each reschedule whose reply was lost sent: the booking may hold any of them.
    QList<booking_api::JadwalBooking> raguJadwal_;
    Penutup<QString> penutup_;

    QDate tanggal_;
    std::optional<QTime> jam_;
    bool menyimpan_ = false;
    // Lives with the input: a second press after a lost reply checks the server first.
    booking_api::PenjagaBaru penjaga_ = booking_api::penjagaBaru();
    std::optional<QString> galatTeks_;
    QList<BentrokJam> bentrok_;
    int nomorSlot_ = 0;

    QToolButton *tutup_ = nullptr;
    Pilih *pilihTanggal_ = nullptr;
    Pilih *pilihJam_ = nullptr;
    QVBoxLayout *kolom_ = nullptr;
    QHBoxLayout *jadwal_ = nullptr;
    QWidget *peringatan_ = nullptr;
    QLabel *teksPeringatan_ = nullptr;
    kendaraan_booking::BagianKendaraan *kendaraan_ = nullptr;
    QPlainTextEdit *keluhan_ = nullptr;
    QLineEdit *catatan_ = nullptr;
    QLabel *galat_ = nullptr;
    QVBoxLayout *tataUtama_ = nullptr;
    QPushButton *batal_ = nullptr;
    QPushButton *simpan_ = nullptr;
};

} // namespace

QCoro::Task<std::optional<QString>> tampilkanBookingBaru(QWidget *konteks,
                                                         std::optional<Booking> ubah) {
    dialog_standar::Opsi opsi{.barrierDismissible = false, .jarakTepi = QMargins(20, 20, 20, 20)};
    auto dialog = dialog_standar::tampilDialog<QString>(
        konteks,
        [ubah](Penutup<QString> penutup) -> QWidget * {
            return new BookingBaru(ubah, std::move(penutup));
        },
        opsi);
    co_return co_await std::move(dialog);
}

} // namespace dialog_booking
