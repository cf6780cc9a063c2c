#include "screens/riwayat/riwayat_desktop.h"

#include "data/riwayat_api.h"
#include "data/sesi.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/pembayaran_dialog.h"
#include "screens/riwayat/dialog_riwayat.h"
#include "services/api_klien.h"
#include "services/dokumen_a4.h"
#include "services/layanan.h"
#include "services/pencetak.h"
#include "services/pengaturan_cetak.h"
#include "services/struk.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/footer_halaman.h"
#include "widgets/kendali.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

using dialog_riwayat::Baris;
using kasir_desktop::Lencana;
using rakit::tombol;

constexpr std::chrono::seconds periodeMuat{60};
constexpr std::chrono::milliseconds tundaCari{400};
constexpr int lebarPanel = 400;
constexpr int lebarTabel = 860;
constexpr int batasHari = 730;

const QList<FilterRiwayat> semuaFilter{
    FilterRiwayat::semua,    FilterRiwayat::tunai, FilterRiwayat::qris, FilterRiwayat::kartu,
    FilterRiwayat::transfer, FilterRiwayat::tempo, FilterRiwayat::batal};

// The columns of the table: title and width; 0 takes the rest.
struct Kolom {
    QString judul;
    int lebar;
};
const QList<Kolom> kolomTabel{
    {QStringLiteral("NOTA"), 120},         {QStringLiteral("JAM"), 60},
    {QStringLiteral("PELANGGAN / WO"), 0}, {QStringLiteral("ITEM"), 60},
    {QStringLiteral("BAYAR"), 90},         {QStringLiteral("STATUS"), 100},
    {QStringLiteral("TOTAL"), 120}};

using rakit::palet;

// "Today" follows the API client's clock, as the range the loader asks for does.
QDate hariIni() {
    const ApiKlien *klien = layanan::api();
    return (klien ? klien->sekarang() : QDateTime::currentDateTime()).date();
}

QString tanggal(const QDate &d) {
    return format::tanggalPendek(d.startOfDay());
}

QString labelRentang(const RentangRiwayat &r) {
    if (r.dari != r.sampai)
        return tanggal(r.dari) + QStringLiteral(" – ") + tanggal(r.sampai);
    return (riwayat_api::riwayatHariIni() ? QStringLiteral("Hari ini · ")
                                          : QStringLiteral("Tanggal · ")) +
           tanggal(r.dari);
}

// "Tunai", "QRIS", "Tempo/piutang", "Uang" (deposits): the payment caption to its first blank.
QString bayarSingkat(const Transaksi &t) {
    const QString label = t.labelBayar();
    return label.section(QLatin1Char(' '), 0, 0);
}

// ---- the table ------------------------------------------------------------------------------

class BarisTabel : public QWidget {
public:
    BarisTabel(const Transaksi &t, bool dipilih, std::function<void()> pilih, QWidget *induk)
        : QWidget(induk)
        , dipilih_(dipilih)
        , pilih_(std::move(pilih)) {
        setCursor(Qt::PointingHandCursor);
        auto *tata = new QHBoxLayout(this);
        tata->setContentsMargins(16, 10, 16, 10);
        tata->setSpacing(8);
        auto *kode = rakit::label(t.kode, 12.5, 700, palet().teks, this, QStringLiteral("kode"));
        QFont f = kode->font();
        f.setStrikeOut(t.status == StatusTransaksi::batal);
        kode->setFont(f);
        tambah(tata, kode, 0);
        tambah(tata, rakit::label(format::jam(t.waktu), 12.5, 500, palet().teksKedua, this), 1);
        auto *pelanggan = new QWidget(this);
        auto *kolom = new QVBoxLayout(pelanggan);
        kolom->setContentsMargins(0, 0, 0, 0);
        kolom->setSpacing(1);
        kolom->addWidget(rakit::label(t.pelanggan.value_or(QStringLiteral("Pelanggan umum")), 12.5,
                                      600, palet().teks, pelanggan, QStringLiteral("pelanggan")));
        if (t.kodeWo)
            kolom->addWidget(rakit::label(*t.kodeWo, 11, 500, palet().teksRedup, pelanggan,
                                          QStringLiteral("wo")));
        tambah(tata, pelanggan, 2);
        tambah(tata,
               rakit::label(QString::number(t.items.size()), 12.5, 500, palet().teksKedua, this,
                            QStringLiteral("item")),
               3);
        // Smaller, so that "Tempo/piutang" fits its column.
        tambah(tata,
               rakit::label(bayarSingkat(t), 11.5, 500, palet().teksKedua, this,
                            QStringLiteral("bayar")),
               4);
        auto *status =
            new Lencana(riwayat_desktop::labelStatus(t), riwayat_desktop::aksenStatus(t), this);
        status->setObjectName(QStringLiteral("status"));
        tambah(tata, status, 5);
        auto *total = rakit::label(format::rupiah(t.total.total), 12.5, 700, palet().teks, this,
                                   QStringLiteral("total"));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tambah(tata, total, 6);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        if (dipilih_)
            p.fillRect(rect(), bagian_shell::denganAlfa(palet().primer, 0.07));
        p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisLembut);
    }

    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && pilih_)
            // Later: the click's own handlers may still use this row, which the rebuild replaces.
            QTimer::singleShot(0, parentWidget(), pilih_);
        QWidget::mousePressEvent(e);
    }

private:
    static void tambah(QHBoxLayout *tata, QWidget *w, int kolom) {
        const int lebar = kolomTabel.at(kolom).lebar;
        if (lebar > 0) {
            w->setFixedWidth(lebar);
            tata->addWidget(w, 0, Qt::AlignVCenter);
        } else {
            w->setMinimumWidth(80);
            tata->addWidget(w, 1, Qt::AlignVCenter);
        }
    }

    bool dipilih_;
    std::function<void()> pilih_;
};

QWidget *kepalaTabel(QWidget *induk) {
    auto *kepala = new QWidget(induk);
    kepala->setObjectName(QStringLiteral("kepala-tabel"));
    auto *tata = new QHBoxLayout(kepala);
    tata->setContentsMargins(16, 10, 16, 10);
    tata->setSpacing(8);
    for (const Kolom &k : kolomTabel) {
        auto *label = rakit::label(k.judul, 11, 800, palet().teksRedup, kepala);
        if (k.lebar > 0) {
            label->setFixedWidth(k.lebar);
            tata->addWidget(label);
        } else {
            label->setMinimumWidth(80);
            tata->addWidget(label, 1);
        }
        if (&k == &kolomTabel.last())
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return kepala;
}

// ---- the detail panel -----------------------------------------------------------------------

struct AksiPanel {
    std::function<void()> tutup;
    std::function<void()> cetak;
    std::function<void()> retur;
    std::function<void()> batalkan;
};

QString waktuTeks(const QDateTime &t) {
    return format::tanggalPendek(t) + QLatin1Char(' ') + format::jam(t);
}

QString teksBatal(const Transaksi &t) {
    QString teks = QStringLiteral("Dibatalkan oleh ") + t.batalOleh.value_or(QStringLiteral("-"));
    if (t.waktuBatal)
        teks += QStringLiteral(" · ") + waktuTeks(*t.waktuBatal);
    return teks + QStringLiteral("\nAlasan: ") + t.alasanBatal.value_or(QStringLiteral("-"));
}

QString teksRetur(const ReturTransaksi &r) {
    QStringList baris{r.kode + QStringLiteral(" · ") + waktuTeks(r.waktu)};
    for (const ItemRetur &i : r.items)
        baris << QStringLiteral("• %1 × %2").arg(i.nama, frt::qtyTeks(i.qty));
    for (const ItemNota &p : r.pengganti)
        baris << QStringLiteral("↔ %1 × %2").arg(p.nama, frt::qtyTeks(p.qty));
    if (r.kreditPiutang > 0)
        baris << QStringLiteral("Mengurangi piutang ") + format::rupiah(r.kreditPiutang);
    QString uang = r.nilaiBersih >= 1  ? QStringLiteral("Refund")
                   : r.nilaiBersih < 0 ? QStringLiteral("Pelanggan bayar tambahan")
                                       : QStringLiteral("Impas (tanpa uang berpindah)");
    if (r.nilaiBersih != 0)
        uang += QLatin1Char(' ') + format::rupiah(std::abs(r.nilaiBersih));
    if (r.akun)
        uang += QStringLiteral(" · ") + *r.akun;
    baris << uang << QStringLiteral("Alasan: ") + r.alasan;
    return baris.join(QLatin1Char('\n'));
}

} // namespace

namespace riwayat_desktop {

// Built for one sale and kept while that sale stays the same, so that a reload or a
// keystroke in the search leaves its body where it was scrolled to; what may change
// meanwhile (a print under way, a copy left stale, the user's rights) only switches its
// buttons.
class PanelDetail : public QWidget {
public:
    PanelDetail(Transaksi transaksi, AksiPanel aksi, QWidget *induk)
        : QWidget(induk)
        , transaksi_(std::move(transaksi))
        , aksi_(std::move(aksi)) {
        const Transaksi &t = transaksi_;
        setObjectName(QStringLiteral("panel-detail"));
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(20, 18, 20, 16);
        tata->setSpacing(8);
        tata->addLayout(buatKepala(t));
        tata->addWidget(rakit::label(waktuTeks(t.waktu) + QStringLiteral(" · ") + t.kasir, 12, 500,
                                     palet().teksRedup, this, QStringLiteral("waktu")));
        auto *gulir = new QScrollArea(this);
        gulir->setWidgetResizable(true);
        gulir->setFrameShape(QFrame::NoFrame);
        gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *badan = new QWidget(gulir);
        badan_ = new QVBoxLayout(badan);
        // Room for the scroll bar, which lies over the content's right edge.
        badan_->setContentsMargins(0, 4, 14, 4);
        badan_->setSpacing(4);
        isiBadan(t);
        badan_->addStretch(1);
        dialog_riwayat::bersihkanLatar(gulir, badan);
        gulir->setWidget(badan);
        tata->addWidget(gulir, 1);
        tata->addLayout(buatTombol());
        catatanBasi_ = tambahCatatan(
            tata,
            QStringLiteral("Riwayat gagal dimuat ulang setelah perubahan terakhir. Muat ulang "
                           "dulu sebelum retur atau void."),
            QStringLiteral("catatan-basi"));
        catatanRetur_ =
            tambahCatatan(tata, QStringLiteral("Nota yang sudah punya retur tidak bisa di-void."),
                          QStringLiteral("catatan-retur"));
    }

    const Transaksi &transaksi() const { return transaksi_; }

    // `boleUbah`: the user may void and return. `basi`: an action's reload failed, so the
    // copy shown may predate it.
    void atur(bool boleUbah, bool basi, bool mencetak) {
        const Transaksi &t = transaksi_;
        const bool ubah = boleUbah && !basi;
        const bool lunas = t.status == StatusTransaksi::lunas;
        cetak_->setEnabled(!mencetak);
        retur_->setVisible(ubah && transaksi_state::bisaRetur(t));
        void_->setVisible(ubah && lunas && t.retur.isEmpty());
        catatanBasi_->setVisible(boleUbah && basi);
        catatanRetur_->setVisible(ubah && lunas && !t.retur.isEmpty());
    }

protected:
    void paintEvent(QPaintEvent *) override {
        rakit::lukisKotak(this, palet().permukaan, palet().garisHalus, 16);
    }

private:
    QHBoxLayout *buatKepala(const Transaksi &t) {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        baris->addWidget(rakit::label(t.kode, 18, 800, palet().teks, this, QStringLiteral("kode")));
        auto *status =
            new Lencana(riwayat_desktop::labelStatus(t), riwayat_desktop::aksenStatus(t), this);
        status->setObjectName(QStringLiteral("status"));
        baris->addWidget(status);
        baris->addStretch(1);
        auto *tutup = new bagian_shell::TombolIkon(bagian_shell::Ikon::tutup, 18, 32,
                                                   palet().teksKedua, palet().latarHalaman, this);
        tutup->setObjectName(QStringLiteral("tutup-panel"));
        tutup->setToolTip(QStringLiteral("Tutup"));
        connect(tutup, &QAbstractButton::clicked, this, [this] { later(aksi_.tutup); });
        baris->addWidget(tutup);
        return baris;
    }

    // The panel is rebuilt by what its buttons start; they run once the click is over.
    void later(const std::function<void()> &f) {
        if (f)
            QTimer::singleShot(0, parentWidget(), f);
    }

    void baris(const QString &label, const QString &nilai, bool tebal = false, QColor warna = {}) {
        badan_->addWidget(new Baris(label, nilai, tebal, warna));
    }

    void judulKelompok(const QString &teks) {
        badan_->addSpacing(8);
        badan_->addWidget(rakit::label(teks, 11, 800, palet().teksRedup, nullptr));
    }

    void barisItem(const ItemNota &i) {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("item"));
        auto *tata = new QHBoxLayout(w);
        tata->setContentsMargins(0, 3, 0, 3);
        auto *kiri = new QVBoxLayout;
        kiri->setSpacing(1);
        auto *nama = rakit::label(i.nama, 12.5, 600, palet().teks, w, QStringLiteral("nama"));
        nama->setWordWrap(true);
        kiri->addWidget(nama);
        const QString harga = format::rupiah(i.harga);
        kiri->addWidget(
            rakit::label(i.jenis == JenisItem::jasa
                             ? QStringLiteral("Jasa · %1 FRT × %2").arg(frt::qtyTeks(i.qty), harga)
                             : QStringLiteral("%1 × %2").arg(frt::qtyTeks(i.qty), harga),
                         11.5, 500, palet().teksRedup, w, QStringLiteral("rincian")));
        if (const std::optional<QString> diskon = i.labelDiskon())
            kiri->addWidget(
                rakit::label(*diskon, 11.5, 600, palet().sukses, w, QStringLiteral("diskon")));
        tata->addLayout(kiri, 1);
        tata->addWidget(rakit::label(format::rupiah(frt::totalBaris(i.harga, i.qty) - i.diskon()),
                                     12.5, 700, palet().teks, w, QStringLiteral("jumlah")),
                        0, Qt::AlignTop);
        badan_->addWidget(w);
    }

    void kelompok(const Transaksi &t, JenisItem jenis, const QString &judul) {
        bool ada = false;
        for (const ItemNota &i : t.items) {
            if (i.jenis != jenis)
                continue;
            if (!std::exchange(ada, true))
                judulKelompok(judul);
            barisItem(i);
        }
    }

    void isiBadan(const Transaksi &t) {
        if (t.pelanggan)
            baris(QStringLiteral("Pelanggan"), *t.pelanggan);
        if (t.kodeWo)
            baris(QStringLiteral("Work order"), *t.kodeWo);
        if (t.status == StatusTransaksi::batal)
            badan_->addWidget(dialog_riwayat::kotakAksen(teksBatal(t), Aksen::merah(),
                                                         QStringLiteral("kotak-batal"), nullptr));
        kelompok(t, JenisItem::jasa, QStringLiteral("JASA SERVIS"));
        kelompok(t, JenisItem::part, QStringLiteral("SPAREPART & BAHAN"));
        badan_->addSpacing(8);
        isiTotal(t);
        badan_->addSpacing(8);
        isiBayar(t);
        if (!t.retur.isEmpty()) {
            judulKelompok(QStringLiteral("Riwayat retur"));
            for (const ReturTransaksi &r : t.retur)
                badan_->addWidget(dialog_riwayat::kotakAksen(
                    teksRetur(r), Aksen::kuning(), QStringLiteral("kotak-retur"), nullptr));
        }
    }

    void isiTotal(const Transaksi &t) {
        const TotalNota &n = t.total;
        baris(QStringLiteral("Jasa servis"), format::rupiah(n.subtotalJasa));
        baris(QStringLiteral("Sparepart & bahan"), format::rupiah(n.subtotalPart));
        if (n.diskonOtomatis > 0)
            baris(QStringLiteral("Diskon otomatis"),
                  QStringLiteral("-") + format::rupiah(n.diskonOtomatis), false, palet().galat);
        if (n.diskonManual > 0)
            baris(t.diskonManual ? t.diskonManual->label() : QStringLiteral("Diskon manual"),
                  QStringLiteral("-") + format::rupiah(n.diskonManual), false, palet().galat);
        baris(QStringLiteral("PPN %1%").arg(format::persenTeks(n.pajakPersen)),
              format::rupiah(n.pajak));
        auto *garis = new QFrame;
        garis->setFrameShape(QFrame::HLine);
        garis->setStyleSheet(QStringLiteral("color: %1;").arg(palet().garisLembut.name()));
        badan_->addWidget(garis);
        baris(QStringLiteral("TOTAL"), format::rupiah(n.total), true);
    }

    void isiBayar(const Transaksi &t) {
        const Pembayaran &b = t.pembayaran;
        baris(QStringLiteral("Pembayaran"), t.labelBayar());
        if (t.uangMuka > 0)
            baris(QStringLiteral("Uang muka dipakai"), format::rupiah(t.uangMuka));
        if (b.metode == MetodeBayar::tunai && !b.lunasDariUangMuka) {
            baris(QStringLiteral("Diterima"), format::rupiah(b.jumlah));
            baris(QStringLiteral("Kembali"), format::rupiah(b.kembalian));
        }
        if (b.akunBank)
            baris(QStringLiteral("Rekening"),
                  b.akunBank->bank + QLatin1Char(' ') + b.akunBank->noRekening);
        if (b.mesinEdc)
            baris(QStringLiteral("Mesin EDC"), b.mesinEdc->label);
    }

    QHBoxLayout *buatTombol() {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        const auto buat = [this, baris](const QString &teks, JenisTombol jenis, const QString &nama,
                                        const std::function<void()> &aksi) {
            auto *t = tombol(teks, jenis, nama, this);
            connect(t, &QPushButton::clicked, this, [this, aksi] { later(aksi); });
            baris->addWidget(t, 1);
            return t;
        };
        cetak_ =
            buat(QStringLiteral("Cetak"), JenisTombol::garis, QStringLiteral("cetak"), aksi_.cetak);
        cetak_->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::printer, palet().primer, 16));
        retur_ = buat(QStringLiteral("⇄  Retur"), JenisTombol::garis, QStringLiteral("retur"),
                      aksi_.retur);
        void_ = buat(QStringLiteral("⊘  Void"), JenisTombol::bahaya, QStringLiteral("void"),
                     aksi_.batalkan);
        return baris;
    }

    QLabel *tambahCatatan(QVBoxLayout *tata, const QString &teks, const QString &nama) {
        auto *catatan = rakit::label(teks, 11.5, 600, palet().peringatan, this, nama);
        catatan->setWordWrap(true);
        tata->addWidget(catatan);
        return catatan;
    }

    const Transaksi transaksi_;
    AksiPanel aksi_;
    QVBoxLayout *badan_ = nullptr;
    QPushButton *cetak_ = nullptr;
    QPushButton *retur_ = nullptr;
    QPushButton *void_ = nullptr;
    QLabel *catatanBasi_ = nullptr;
    QLabel *catatanRetur_ = nullptr;
};

} // namespace riwayat_desktop

namespace {

// ---- the date picker ------------------------------------------------------------------------

QCoro::Task<std::optional<QDate>> tampilkanTanggal(QWidget *konteks, QString bantuan, QDate awal,
                                                   QDate min, QDate maks) {
    dialog_standar::Pembangun<QDate> pembangun =
        [=](dialog_standar::Penutup<QDate> penutup) -> QWidget * {
        auto *kartu = new dialog_standar::KartuLebar(380);
        kartu->setObjectName(QStringLiteral("dialog-tanggal"));
        auto *tata = new QVBoxLayout(kartu);
        tata->setContentsMargins(22, 20, 22, 18);
        tata->setSpacing(12);
        tata->addWidget(dialog_kasir::judul(
            bantuan, std::nullopt, [penutup] { penutup.batal(); }, kartu));
        auto *kalender = new QCalendarWidget(kartu);
        kalender->setObjectName(QStringLiteral("kalender"));
        kalender->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        kalender->setFirstDayOfWeek(Qt::Monday);
        kalender->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        kalender->setDateRange(min, maks);
        kalender->setSelectedDate(std::clamp(awal, min, maks));
        tata->addWidget(kalender);
        auto *baris = new QHBoxLayout;
        baris->addStretch(1);
        auto *batal =
            tombol(QStringLiteral("Batal"), JenisTombol::teks, QStringLiteral("batal"), kartu);
        QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.batal(); });
        auto *ok =
            tombol(QStringLiteral("Pilih"), JenisTombol::isi, QStringLiteral("pilih"), kartu);
        QObject::connect(ok, &QPushButton::clicked, kartu,
                         [penutup, kalender] { penutup.tutup(kalender->selectedDate()); });
        QObject::connect(kalender, &QCalendarWidget::activated, kartu,
                         [penutup](QDate d) { penutup.tutup(d); });
        baris->addWidget(batal);
        baris->addWidget(ok);
        tata->addLayout(baris);
        kalender->setFocus();
        return kartu;
    };
    co_return co_await dialog_standar::tampilDialog<QDate>(konteks, std::move(pembangun));
}

} // namespace

namespace riwayat_desktop {

QString labelStatus(const Transaksi &t) {
    if (t.status == StatusTransaksi::batal)
        return QStringLiteral("Dibatalkan");
    return t.retur.isEmpty() ? QStringLiteral("Lunas") : QStringLiteral("Ada retur");
}

const Aksen &aksenStatus(const Transaksi &t) {
    if (t.status == StatusTransaksi::batal)
        return Aksen::merah();
    return t.retur.isEmpty() ? Aksen::hijau() : Aksen::kuning();
}

} // namespace riwayat_desktop

RiwayatDesktop::RiwayatDesktop(Pengguna pengguna, QWidget *induk)
    : QWidget(induk)
    , pengguna_(std::move(pengguna))
    , server_(layanan::api() != nullptr) {
    setObjectName(QStringLiteral("halaman-riwayat"));
    auto *tata = new QVBoxLayout(this);
    tata->setContentsMargins(24, 20, 24, 20);
    tata->setSpacing(12);
    tata->addWidget(buatKepala());
    tata->addWidget(buatSaring());
    banner_ = new bagian_layar::Kotak(Aksen::kuning().lembut, Aksen::kuning().utama, this);
    banner_->setObjectName(QStringLiteral("banner-keadaan"));
    auto *tataBanner = new QHBoxLayout(banner_);
    tataBanner->setContentsMargins(12, 8, 12, 8);
    tataBanner->setSpacing(8);
    tataBanner->addWidget(new bagian_shell::LabelIkon(bagian_shell::Ikon::peringatan, 18,
                                                      Aksen::kuning().tua, banner_));
    teksBanner_ = rakit::label({}, 12.5, 600, Aksen::kuning().tua, banner_, QStringLiteral("teks"));
    teksBanner_->setWordWrap(true);
    tataBanner->addWidget(teksBanner_, 1);
    tata->addWidget(banner_);

    auto *badan = new QHBoxLayout;
    badan->setSpacing(16);
    auto *gulir = new QScrollArea(this);
    gulir->setObjectName(QStringLiteral("tabel"));
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto *tabel = new Kartu(AppTheme::kartu(16), gulir);
    tabel->setMinimumWidth(lebarTabel);
    auto *kolom = new QVBoxLayout(tabel);
    kolom->setContentsMargins(0, 4, 0, 8);
    kolom->setSpacing(0);
    kolom->addWidget(kepalaTabel(tabel));
    auto *garis = new QFrame(tabel);
    garis->setFrameShape(QFrame::HLine);
    garis->setStyleSheet(QStringLiteral("color: %1;").arg(palet().garisLembut.name()));
    kolom->addWidget(garis);
    auto *wadahBaris = new QWidget(tabel);
    wadahBaris->setObjectName(QStringLiteral("baris-tabel"));
    barisTabel_ = new QVBoxLayout(wadahBaris);
    barisTabel_->setContentsMargins(0, 0, 0, 0);
    barisTabel_->setSpacing(0);
    kolom->addWidget(wadahBaris);
    kosong_ = rakit::label(QStringLiteral("Tidak ada transaksi yang cocok."), 13, 500,
                           palet().teksRedup, tabel, QStringLiteral("kosong"));
    kosong_->setAlignment(Qt::AlignCenter);
    kosong_->setMinimumHeight(120);
    kolom->addWidget(kosong_);
    footer_ = new FooterHalaman({.total = 0,
                                 .halaman = 1,
                                 .perHalaman = ukuran_,
                                 .pilihanUkuran = {10, 25, 50},
                                 .label = QStringLiteral("nota")},
                                tabel);
    connect(footer_, &FooterHalaman::halamanDipilih, this, [this](int h) { aturHalaman(h); });
    connect(footer_, &FooterHalaman::ukuranDipilih, this, [this](int n) { aturUkuran(n); });
    kolom->addWidget(footer_);
    kolom->addStretch(1);
    gulir->setWidget(tabel);
    badan->addWidget(gulir, 1);
    wadahPanel_ = new QWidget(this);
    wadahPanel_->setFixedWidth(lebarPanel);
    auto *tataPanel = new QVBoxLayout(wadahPanel_);
    tataPanel->setContentsMargins(0, 0, 0, 0);
    badan->addWidget(wadahPanel_);
    tata->addLayout(badan, 1);

    transaksi_state::daftarTransaksi().dengar(this, [this] { jadwalkan(); });
    riwayat_api::ringkasanRiwayat().dengar(this, [this] { jadwalkan(); });
    // The void and return actions follow a permission refresh.
    sesi::ikutiPenyegaran(this, pengguna_, [this] { jadwalkan(); });
    riwayat_api::keadaanRiwayat().dengar(this, [this] {
        const KeadaanRiwayat &k = riwayat_api::keadaanRiwayat().nilai();
        if (!k.memuat && !k.galat)
            basi_.clear();
        jadwalkan();
    });
    if (server_) {
        riwayat_api::queryRiwayat() = QueryRiwayat{};
        tugas::jalankan(riwayat_api::muatUlangRiwayat());
        timer_ = new QTimer(this);
        timer_->setObjectName(QStringLiteral("timer-riwayat"));
        timer_->setInterval(periodeMuat);
        connect(timer_, &QTimer::timeout, this, [this] {
            if (latarDepan_)
                tugas::jalankan(riwayat_api::muatUlangRiwayat());
        });
        timer_->start();
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState keadaan) {
                    latarDepan_ = keadaan == Qt::ApplicationActive;
                });
    }
    bangun();
}

RiwayatDesktop::~RiwayatDesktop() = default;

QWidget *RiwayatDesktop::buatKepala() {
    auto *kepala = new QWidget(this);
    auto *baris = new QHBoxLayout(kepala);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    auto *judul = new QVBoxLayout;
    judul->setSpacing(2);
    judul->addWidget(rakit::label(QStringLiteral("Riwayat Transaksi"), 20, 800, palet().teks,
                                  kepala, QStringLiteral("judul-halaman")));
    labelRentang_ =
        rakit::label({}, 12.5, 500, palet().teksRedup, kepala, QStringLiteral("label-rentang"));
    judul->addWidget(labelRentang_);
    baris->addLayout(judul, 1);
    if (!server_)
        return kepala;
    const auto tombolTanggal = [this, kepala](const QString &nama, bool dari) {
        auto *t = tombol({}, JenisTombol::garis, nama, kepala);
        t->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::booking, palet().teksKedua, 16));
        connect(t, &QPushButton::clicked, this,
                [this, dari] { tugas::jalankan(pilihTanggal(dari)); });
        return t;
    };
    tanggalDari_ = tombolTanggal(QStringLiteral("tanggal-dari"), true);
    tanggalSampai_ = tombolTanggal(QStringLiteral("tanggal-sampai"), false);
    baris->addWidget(tanggalDari_);
    baris->addWidget(rakit::label(QStringLiteral("–"), 13, 600, palet().teksKedua, kepala));
    baris->addWidget(tanggalSampai_);
    hariIni_ =
        tombol(QStringLiteral("Hari ini"), JenisTombol::teks, QStringLiteral("hari-ini"), kepala);
    connect(hariIni_, &QPushButton::clicked, this, [this] {
        terpilih_.reset();
        halaman_ = 1;
        salinQuery();
        tugas::jalankan(riwayat_api::pilihRentangRiwayat({hariIni(), hariIni()}));
        jadwalkan();
    });
    baris->addWidget(hariIni_);
    putar_ = new Putaran(18, palet().primer, kepala);
    putar_->setObjectName(QStringLiteral("memuat"));
    baris->addWidget(putar_);
    muatUlang_ = tombol({}, JenisTombol::garis, QStringLiteral("muat-ulang"), kepala);
    muatUlang_->setToolTip(QStringLiteral("Muat ulang"));
    muatUlang_->setIcon(
        bagian_shell::buatIkon(bagian_shell::Ikon::pembaruan, palet().teksKedua, 16));
    connect(muatUlang_, &QPushButton::clicked, this, [this] { muatServer(); });
    baris->addWidget(muatUlang_);
    return kepala;
}

QWidget *RiwayatDesktop::buatSaring() {
    auto *saring = new QWidget(this);
    auto *baris = new QHBoxLayout(saring);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    cari_ = new KolomCari(QStringLiteral("Cari kode, pelanggan, atau plat"), 300, saring);
    cari_->aturTunda(tundaCari);
    cari_->medan()->setClearButtonEnabled(true);
    // Only an edit of the text goes back to page 1; moving the cursor changes nothing.
    connect(cari_, &KolomCari::diubah, this, [this] {
        halaman_ = 1;
        jadwalkan();
    });
    connect(cari_, &KolomCari::cariDiminta, this, [this] {
        if (server_)
            muatServer();
    });
    baris->addWidget(cari_, 1);
    for (int i = 0; i < semuaFilter.size(); ++i) {
        const FilterRiwayat f = semuaFilter.at(i);
        auto *chip = new dialog_kasir::PilihChip(filter_riwayat::label(f), f == filter_,
                                                 Aksen::biru(), saring);
        chip->setObjectName(QStringLiteral("filter-%1").arg(i));
        connect(chip, &QAbstractButton::clicked, this, [this, f] { aturFilter(f); });
        chip_.append(chip);
        baris->addWidget(chip);
    }
    baris->addStretch(1);
    return saring;
}

bool RiwayatDesktop::boleUbah() const {
    return pengguna_.bisa(QStringLiteral("riwayat-transaksi.update"));
}

void RiwayatDesktop::jadwalkan() {
    if (std::exchange(terjadwal_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        if (terjadwal_)
            bangun();
    });
}

void RiwayatDesktop::bangun() {
    terjadwal_ = false;
    bangunKepala();
    for (int i = 0; i < chip_.size(); ++i)
        chip_.at(i)->aturDipilih(semuaFilter.at(i) == filter_);
    const std::optional<QString> &galat = riwayat_api::keadaanRiwayat().nilai().galat;
    teksBanner_->setText(galat.value_or(QString()));
    banner_->setVisible(galat.has_value());
    if (server_) {
        bangunTabel(transaksi_state::daftarTransaksi().nilai(),
                    static_cast<int>(riwayat_api::ringkasanRiwayat().nilai().total));
    } else {
        const QList<Transaksi> cocok =
            transaksi_state::cariRiwayat(filter_, cari_->medan()->text());
        const int total = static_cast<int>(cocok.size());
        halaman_ = std::clamp(halaman_, 1, footer_halaman::jumlahHalaman(total, ukuran_));
        bangunTabel(cocok.mid((halaman_ - 1) * ukuran_, ukuran_), total);
    }
    bangunPanel();
}

void RiwayatDesktop::bangunKepala() {
    const RentangRiwayat r = riwayat_api::rentangRiwayat();
    labelRentang_->setText(labelRentang(r));
    if (!server_)
        return;
    tanggalDari_->setText(tanggal(r.dari));
    tanggalSampai_->setText(tanggal(r.sampai));
    hariIni_->setVisible(!riwayat_api::riwayatHariIni());
    const bool memuat = riwayat_api::keadaanRiwayat().nilai().memuat;
    putar_->setVisible(memuat);
    muatUlang_->setEnabled(!memuat);
}

void RiwayatDesktop::bangunTabel(const QList<Transaksi> &rows, int total) {
    QWidget *wadah = barisTabel_->parentWidget();
    // Replaced in one go, without a repaint of each step.
    wadah->setUpdatesEnabled(false);
    rakit::hapusIsiTata(barisTabel_);
    for (const Transaksi &t : rows) {
        auto *baris = new BarisTabel(
            t, terpilih_ == t.kode, [this, kode = t.kode] { pilih(kode); }, wadah);
        baris->setObjectName(QStringLiteral("baris-") + t.kode);
        barisTabel_->addWidget(baris);
    }
    wadah->setUpdatesEnabled(true);
    kosong_->setVisible(rows.isEmpty());
    const int halaman = std::clamp(halaman_, 1, footer_halaman::jumlahHalaman(total, ukuran_));
    footer_->atur({.total = total,
                   .halaman = halaman,
                   .perHalaman = ukuran_,
                   .pilihanUkuran = {10, 25, 50},
                   .label = QStringLiteral("nota")});
}

void RiwayatDesktop::bangunPanel() {
    const std::optional<Transaksi> t =
        terpilih_ ? transaksi_state::cariTransaksi(*terpilih_) : std::nullopt;
    wadahPanel_->setVisible(t.has_value());
    if (panel_ && (!t || panel_->transaksi() != *t)) {
        delete panel_;
        panel_ = nullptr;
    }
    if (!t)
        return;
    if (!panel_) {
        panel_ = new riwayat_desktop::PanelDetail(
            *t,
            {.tutup = [this] { pilih(std::nullopt); },
             .cetak = [this, t = *t] { tugas::jalankan(cetak(t)); },
             .retur = [this, t = *t] { tugas::jalankan(retur(t)); },
             .batalkan = [this, t = *t] { tugas::jalankan(batalkan(t)); }},
            wadahPanel_);
        wadahPanel_->layout()->addWidget(panel_);
        // At once: the show a layout schedules for a new child can wait behind a busy event
        // loop, and until then the selected sale's panel is missing.
        panel_->show();
    }
    panel_->atur(boleUbah(), basi_.contains(t->kode), mencetak_);
}

void RiwayatDesktop::pilih(const std::optional<QString> &kode) {
    terpilih_ = kode;
    jadwalkan();
}

void RiwayatDesktop::salinQuery() const {
    riwayat_api::queryRiwayat() = {.halaman = halaman_,
                                   .ukuranHalaman = ukuran_,
                                   .cari = cari_->medan()->text(),
                                   .filter = filter_};
}

void RiwayatDesktop::muatServer() {
    if (!server_)
        return;
    salinQuery();
    tugas::jalankan(riwayat_api::muatUlangRiwayat());
}

void RiwayatDesktop::aturFilter(FilterRiwayat f) {
    filter_ = f;
    halaman_ = 1;
    terpilih_.reset();
    muatServer();
    jadwalkan();
}

void RiwayatDesktop::aturHalaman(int halaman) {
    halaman_ = halaman;
    terpilih_.reset();
    muatServer();
    jadwalkan();
}

void RiwayatDesktop::aturUkuran(int ukuran) {
    ukuran_ = ukuran;
    halaman_ = 1;
    terpilih_.reset();
    muatServer();
    jadwalkan();
}

QCoro::Task<void> RiwayatDesktop::pilihTanggal(bool dari) {
    QPointer<RiwayatDesktop> diri(this);
    const RentangRiwayat r = riwayat_api::rentangRiwayat();
    const QDate hari = hariIni();
    const std::optional<QDate> d = co_await tampilkanTanggal(
        this, dari ? QStringLiteral("Dari tanggal") : QStringLiteral("Sampai tanggal"),
        dari ? r.dari : r.sampai, hari.addDays(-batasHari), hari);
    if (!diri || !d)
        co_return;
    RentangRiwayat baru = r;
    if (dari) {
        baru.dari = *d;
        baru.sampai = std::max(baru.sampai, *d);
    } else {
        baru.sampai = *d;
        baru.dari = std::min(baru.dari, *d);
    }
    terpilih_.reset();
    halaman_ = 1;
    salinQuery();
    tugas::jalankan(riwayat_api::pilihRentangRiwayat(baru));
    jadwalkan();
}

void RiwayatDesktop::toast(const QString &teks, bool galat) {
    notis::tampilkan(this, {.judul = teks, .lebar = 420, .latarGalat = galat});
}

// One print at a time; every print reads the receipt settings afresh.
QCoro::Task<void> RiwayatDesktop::cetak(Transaksi t) {
    if (mencetak_)
        co_return;
    QPointer<RiwayatDesktop> diri(this);
    mencetak_ = true;
    jadwalkan();
    const PengaturanCetak p = pengaturan_cetak::pengaturanUntuk(JenisCetak::struk);
    HasilCetak hasil;
    if (p.kertas == KertasCetak::a4) {
        // Built before the co_await: GCC 12 destroys a converted temporary there twice.
        pencetak::PembuatDokumen pembuat = [t]() -> QCoro::Task<dokumen_vektor::DokumenVektor> {
            co_return dokumen_a4::notaA4(t);
        };
        hasil = co_await pencetak::cetakPdfA4(std::move(pembuat), JenisCetak::struk,
                                              QStringLiteral("Nota ") + t.kode);
    } else {
        const int kolom = pengaturan_cetak::kolom(p.kertas);
        hasil = co_await pencetak::cetakTeks(struk::susunStruk(t, kolom, kolom >= 70),
                                             JenisCetak::struk, QStringLiteral("Struk ") + t.kode);
    }
    if (!diri)
        co_return;
    mencetak_ = false;
    jadwalkan();
    toast(hasil.pesan, !hasil.ok);
}

void RiwayatDesktop::tandaiBasi(const QString &kode) {
    // The reload the action waited for failed: the copy on screen predates the change.
    if (riwayat_api::keadaanRiwayat().nilai().galat)
        basi_.insert(kode);
    jadwalkan();
}

QCoro::Task<void> RiwayatDesktop::batalkan(Transaksi t) {
    QPointer<RiwayatDesktop> diri(this);
    const bool hasil = co_await dialog_riwayat::tampilkanVoid(this, t);
    if (!diri || !hasil)
        co_return;
    tandaiBasi(t.kode);
    toast(QStringLiteral("Nota %1 dibatalkan (void).").arg(t.kode), false);
}

QCoro::Task<void> RiwayatDesktop::retur(Transaksi t) {
    QPointer<RiwayatDesktop> diri(this);
    const std::optional<QString> kode = co_await dialog_riwayat::tampilkanRetur(this, t);
    if (!diri || !kode)
        co_return;
    tandaiBasi(t.kode);
    toast(QStringLiteral("Retur %1 dicatat.").arg(*kode), false);
}
