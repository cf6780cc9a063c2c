#include "screens/work_order/antrean_desktop.h"

#include "data/master_wo_api.h"
#include "data/sesi.h"
#include "data/wo_api.h"
#include "data/wo_state.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/booking/dialog_booking.h"
#include "screens/dialog_ragu.h"
#include "screens/work_order/dialog_wo_baru.h"
#include "screens/work_order/panel_wo.h"
#include "services/layanan.h"
#include "theme/app_theme.h"
#include "theme/warna_layar.h"
#include "utils/format.h"
#include "utils/latar_depan.h"
#include "utils/tugas.h"
#include "widgets/footer_halaman.h"
#include "widgets/ikut_koneksi.h"
#include "widgets/kolam_baris.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"
#include "widgets/saat_peristiwa.h"
#include "widgets/tata_alir.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <chrono>
#include <functional>

namespace {

using bagian_layar::Ikon;

constexpr std::chrono::milliseconds periodePoll{30000};
constexpr std::chrono::milliseconds tundaCari{400};
constexpr int lebarMinTabel = 760;
constexpr int lebarKeluhan = 1100;
constexpr int lebarLama = 860;
constexpr int lebarJendelaLebar = 1280;
constexpr int tepiTabel = 16;
constexpr int jarakKolom = 12;
const QList<int> pilihanUkuran{10, 25, 50};
const QList<TahapWo> tahapTerbuka{TahapWo::antre, TahapWo::dikerjakan, TahapWo::menungguPart,
                                  TahapWo::siapBayar};

using rakit::palet;

QColor denganAlfa(QColor c, qreal alfa) {
    c.setAlphaF(c.alphaF() * alfa);
    return c;
}

// The colours of the stages, shared by the tiles, the pills and the table.
QColor warnaTahap(TahapWo t) {
    switch (t) {
    case TahapWo::antre:
        return warna_layar::tahapAntre;
    case TahapWo::dikerjakan:
        return warna_layar::tahapDikerjakan;
    case TahapWo::menungguPart:
        return warna_layar::tahapMenungguPart;
    case TahapWo::siapBayar:
        return warna_layar::tahapSiapBayar;
    case TahapWo::selesai:
        return warna_layar::tahapSelesai;
    case TahapWo::dibatalkan:
        return warna_layar::tahapDibatalkan;
    }
    return palet().teksRedup;
}

Ikon ikonTahap(TahapWo t) {
    switch (t) {
    case TahapWo::dikerjakan:
        return Ikon::perbaikan;
    case TahapWo::menungguPart:
        return Ikon::kotakPart;
    case TahapWo::siapBayar:
        return Ikon::bayar;
    default:
        return Ikon::jamPasir;
    }
}

QString teksSalam(int jam) {
    if (jam < 11)
        return QStringLiteral("Selamat pagi");
    if (jam < 15)
        return QStringLiteral("Selamat siang");
    if (jam < 18)
        return QStringLiteral("Selamat sore");
    return QStringLiteral("Selamat malam");
}

QString namaDepan(const QString &nama) {
    return nama.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

QString elide(const QFont &f, const QString &s, int lebar) {
    return QFontMetrics(f).elidedText(s, Qt::ElideRight, lebar);
}

// ---- table layout ------------------------------------------------------------------------

enum class IsiKolom { kode, plat, kendaraan, keluhan, mekanik, tahap, lama, total };

struct Kolom {
    QString judul;
    IsiKolom isi;
    int x = 0;
    int lebar = 0;
    bool operator==(const Kolom &) const = default;
};

// The columns for a table given `lebar`, laid out at least 760 wide.
QList<Kolom> susunKolom(int lebar) {
    QList<Kolom> kolom{{QStringLiteral("KODE"), IsiKolom::kode, 0, 120},
                       {QStringLiteral("PLAT"), IsiKolom::plat, 0, 100},
                       {QStringLiteral("KENDARAAN / PELANGGAN"), IsiKolom::kendaraan, 0, -3}};
    if (lebar >= lebarKeluhan)
        kolom.append({QStringLiteral("KELUHAN"), IsiKolom::keluhan, 0, -3});
    kolom.append({QStringLiteral("MEKANIK"), IsiKolom::mekanik, 0, 110});
    kolom.append({QStringLiteral("TAHAP"), IsiKolom::tahap, 0, 110});
    if (lebar >= lebarLama)
        kolom.append({QStringLiteral("LAMA"), IsiKolom::lama, 0, 96});
    kolom.append({QStringLiteral("TOTAL"), IsiKolom::total, 0, 100});

    const int tata = std::max(lebar, lebarMinTabel);
    int tetap = 0;
    int bobot = 0;
    for (const Kolom &k : kolom) {
        if (k.lebar < 0)
            bobot -= k.lebar;
        else
            tetap += k.lebar;
    }
    const int bebas =
        std::max(0, tata - 2 * tepiTabel - tetap - jarakKolom * int(kolom.size() - 1));
    int x = tepiTabel;
    for (Kolom &k : kolom) {
        if (k.lebar < 0)
            k.lebar = bebas * -k.lebar / bobot;
        k.x = x;
        x += k.lebar + jarakKolom;
    }
    return kolom;
}

bool keluhanKosong(const QString &keluhan) {
    const QString t = keluhan.trimmed();
    return t.isEmpty() || t == QStringLiteral("-");
}

// ---- small parts ---------------------------------------------------------------------------

// The header's card, painted by itself with a hairline instead of shadows: the search
// field inside is a card of its own, and the graphics effects that paint card shadows do
// not nest.
class KartuKepala : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palet().garisHalus, 1));
        p.setBrush(palet().permukaan);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    }
};

// A text of a painted row or heading, cut to its place once for its value and width, not
// on every paint.
struct TeksSel {
    QRect kotak;
    QFont font;
    QColor warna;
    int rata = Qt::AlignLeft;
    QString isi;
};

void tulis(QPainter &p, const TeksSel &t) {
    p.setFont(t.font);
    p.setPen(t.warna);
    p.drawText(t.kotak, t.rata | Qt::AlignVCenter, t.isi);
}

// A stage tile: icon, count and label; the tile of the current filter is selected.
class UbinTahap : public QAbstractButton {
public:
    UbinTahap(std::optional<TahapWo> tahap, QWidget *induk)
        : QAbstractButton(induk)
        , tahap_(tahap) {
        setObjectName(tahap ? QStringLiteral("ubin-") + work_order::kodeTahap(*tahap)
                            : QStringLiteral("ubin-semua"));
        setText(tahap ? work_order::labelTahap(*tahap) : QStringLiteral("Semua"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(172, 58);
        const int x = tahap ? 52 : 14;
        label_ = {QRect(x, 32, width() - x - 10, 18), AppTheme::font(11.5, 600), palet().teksKedua,
                  Qt::AlignLeft, elide(AppTheme::font(11.5, 600), text(), width() - x - 10)};
    }

    void atur(qint64 jumlah, bool terpilih) {
        if (jumlah_ == jumlah && terpilih_ == terpilih)
            return;
        jumlah_ = jumlah;
        terpilih_ = terpilih;
        setProperty("jumlah", jumlah);
        setProperty("terpilih", terpilih);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor warna = tahap_ ? warnaTahap(*tahap_) : palet().primer;
        const QRectF kotak = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        p.setPen(QPen(terpilih_ ? warna : palet().garisHalus, terpilih_ ? 1.5 : 1));
        p.setBrush(terpilih_      ? denganAlfa(warna, 0.10)
                   : underMouse() ? palet().latarHalaman
                                  : palet().permukaan);
        p.drawRoundedRect(kotak, 14, 14);
        int x = 14;
        if (tahap_) {
            const QRectF lingkar(x, 15, 28, 28);
            p.setPen(Qt::NoPen);
            p.setBrush(denganAlfa(warna, 0.14));
            p.drawEllipse(lingkar);
            bagian_layar::lukis(p, ikonTahap(*tahap_), lingkar.adjusted(6, 6, -6, -6), warna);
            x += 38;
        }
        p.setPen(terpilih_ ? warna : palet().teks);
        p.setFont(AppTheme::font(18, 800));
        p.drawText(QRect(x, 8, width() - x - 10, 26), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(jumlah_));
        tulis(p, label_);
    }

private:
    std::optional<TahapWo> tahap_;
    TeksSel label_;
    qint64 jumlah_ = -1;
    bool terpilih_ = false;
};

// One work order of the table, painted in the columns of the table.
class BarisWo : public QAbstractButton {
public:
    explicit BarisWo(QWidget *induk)
        : QAbstractButton(induk) {
        setObjectName(QStringLiteral("baris-wo"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
    }

    // Repaints only when something it shows changed, the time since check-in included.
    void tampilkan(const WorkOrder &wo, bool dipilih, const QList<Kolom> &kolom,
                   bool sebarisKeluhan) {
        const bool isiSama = wo_ == wo && kolom_ == kolom && sebarisKeluhan_ == sebarisKeluhan;
        if (isiSama && dipilih_ == dipilih) {
            if (!lama_.kotak.isEmpty() && teksLama() != lamaUtuh_)
                update();
            return;
        }
        dipilih_ = dipilih;
        setProperty("dipilih", dipilih);
        if (!isiSama) {
            wo_ = wo;
            kolom_ = kolom;
            sebarisKeluhan_ = sebarisKeluhan;
            setText(wo.kode);
            setFixedHeight(sebarisKeluhan ? 72 : 60);
            // Cut at the next paint: the rows scrolled out of sight are not measured.
            tersusun_ = false;
        }
        update();
    }

    const WorkOrder &wo() const { return wo_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (dipilih_)
            p.fillRect(rect(), denganAlfa(palet().primer, 0.07));
        else if (underMouse())
            p.fillRect(rect(), palet().latarHalaman);
        p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisHalus);
        if (!tersusun_)
            susun();
        for (const TeksSel &t : teks_)
            tulis(p, t);
        if (!pil_.isi.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(denganAlfa(pil_.warna, 0.12));
            p.drawRoundedRect(pil_.kotak, 11, 11);
            tulis(p, pil_);
        }
        if (!lama_.kotak.isEmpty()) {
            // Reckoned as it is drawn; cut again only when the text changed.
            const QString durasi = teksLama();
            if (durasi != lamaUtuh_) {
                lamaUtuh_ = durasi;
                lama_.isi = elide(lama_.font, durasi, lama_.kotak.width());
            }
            tulis(p, lama_);
        }
    }

private:
    QString teksLama() const {
        const qint64 ms =
            wo_.waktuMasuk.isValid()
                ? std::max<qint64>(0, wo_.waktuMasuk.msecsTo(QDateTime::currentDateTime()))
                : 0;
        return format::durasi(std::chrono::milliseconds(ms));
    }

    // The texts of every column for the current values and columns.
    void susun() {
        tersusun_ = true;
        teks_.clear();
        pil_ = {};
        lama_ = {};
        lamaUtuh_.clear();
        const int tinggi = sebarisKeluhan_ ? 72 : 60;
        const int tengah = tinggi / 2;
        const auto tambah = [this](const Kolom &k, const QFont &f, const QColor &warna,
                                   const QString &s, int y, int t, int rata = Qt::AlignLeft) {
            teks_.append({QRect(k.x, y, k.lebar, t), f, warna, rata, elide(f, s, k.lebar)});
        };
        for (const Kolom &k : std::as_const(kolom_)) {
            switch (k.isi) {
            case IsiKolom::kode:
                tambah(k, font_.tebal, palet().teks, wo_.kode, 0, tinggi);
                break;
            case IsiKolom::plat:
                tambah(k, font_.biasa, palet().teks, wo_.plat, 0, tinggi);
                break;
            case IsiKolom::kendaraan: {
                const bool keluhan = sebarisKeluhan_ && !keluhanKosong(wo_.keluhan);
                const int atas = keluhan ? tengah - 27 : tengah - 18;
                tambah(k, font_.biasa, palet().teks, wo_.kendaraan, atas, 18);
                tambah(k, font_.kecil, palet().teksRedup, wo_.pelanggan, atas + 18, 17);
                if (keluhan)
                    tambah(k, font_.kecil, palet().teksKedua,
                           wo_.keluhan.section(QLatin1Char('\n'), 0, 0), atas + 35, 17);
                break;
            }
            case IsiKolom::keluhan: {
                const QStringList dua =
                    bagian_shell::potongBaris(font_.kecil, wo_.keluhan.simplified(), k.lebar, 2);
                const int t = QFontMetrics(font_.kecil).height();
                int y = tengah - t * int(dua.size()) / 2;
                for (const QString &b : dua) {
                    tambah(k, font_.kecil, palet().teksKedua, b, y, t);
                    y += t;
                }
                break;
            }
            case IsiKolom::mekanik:
                if (wo_.mekanik && !wo_.mekanik->isEmpty())
                    tambah(k, font_.biasa, palet().teks, *wo_.mekanik, 0, tinggi);
                else
                    tambah(k, font_.kecil, palet().teksRedup, QStringLiteral("Belum ditugaskan"), 0,
                           tinggi);
                break;
            case IsiKolom::tahap:
                pil_ = pil(wo_.tahap, QPoint(k.x, tengah));
                break;
            case IsiKolom::lama:
                lama_ = {QRect(k.x, 0, k.lebar, tinggi),
                         font_.kecil,
                         palet().teksKedua,
                         Qt::AlignLeft,
                         {}};
                break;
            case IsiKolom::total:
                tambah(k, font_.tebal, palet().teks, format::rupiah(wo_.total()), 0, tinggi,
                       Qt::AlignRight);
                break;
            }
        }
    }

    // A stage pill: the label in the stage colour, bold, on a 12 % tint of it.
    TeksSel pil(TahapWo t, QPoint kiriTengah) const {
        const QString label = work_order::labelTahap(t);
        const int lebar = QFontMetrics(font_.pil).horizontalAdvance(label) + 18;
        return {QRect(kiriTengah.x(), kiriTengah.y() - 11, lebar, 22), font_.pil, warnaTahap(t),
                Qt::AlignHCenter, label};
    }

    struct Font {
        QFont tebal = AppTheme::font(12.5, 800);
        QFont biasa = AppTheme::font(12.5, 500);
        QFont kecil = AppTheme::font(11, 500);
        QFont pil = AppTheme::font(11, 700);
    };
    const Font font_;
    WorkOrder wo_;
    bool dipilih_ = false;
    QList<Kolom> kolom_;
    bool sebarisKeluhan_ = false;
    bool tersusun_ = false;
    QList<TeksSel> teks_;
    TeksSel pil_;
    TeksSel lama_;
    QString lamaUtuh_;
};

// The headings of the table.
class KepalaTabel : public QWidget {
public:
    explicit KepalaTabel(QWidget *induk)
        : QWidget(induk) {
        setObjectName(QStringLiteral("kepala-tabel"));
        setFixedHeight(38);
        font_.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    }

    void aturKolom(const QList<Kolom> &kolom) {
        QStringList judul;
        teks_.clear();
        for (const Kolom &k : kolom) {
            judul.append(k.judul);
            teks_.append({QRect(k.x, 0, k.lebar, height()), font_, palet().teksRedup,
                          k.isi == IsiKolom::total ? Qt::AlignRight : Qt::AlignLeft,
                          elide(font_, k.judul, k.lebar)});
        }
        setProperty("kolom", judul);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisHalus);
        for (const TeksSel &t : teks_)
            tulis(p, t);
    }

private:
    QFont font_ = AppTheme::font(10.5, 800);
    QList<TeksSel> teks_;
};

// The reload button: a turning ring while a full load runs, the refresh icon, or the
// error icon with the failure as its tooltip.
class TombolMuatUlang : public QAbstractButton {
public:
    explicit TombolMuatUlang(QWidget *induk)
        : QAbstractButton(induk) {
        setObjectName(QStringLiteral("muat-ulang"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFixedSize(40, 40);
        putar_.setStartValue(0.0);
        putar_.setEndValue(360.0);
        putar_.setDuration(900);
        putar_.setLoopCount(-1);
        connect(&putar_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    // `galat`: the failure as the board tells it.
    void atur(bool memuat, const std::optional<QString> &galat) {
        memuat_ = memuat;
        galat_ = !memuat && galat.has_value();
        setEnabled(!memuat);
        setToolTip(galat_ ? *galat : QStringLiteral("Muat ulang"));
        setProperty("galat", galat_);
        if (memuat_)
            putar_.start();
        else
            putar_.stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palet().garisHalus, 1));
        p.setBrush(underMouse() && isEnabled() ? palet().latarHalaman : palet().permukaan);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QRectF ikon(11, 11, 18, 18);
        if (memuat_) {
            p.setPen(QPen(palet().primer, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(ikon.adjusted(1, 1, -1, -1), int(-putar_.currentValue().toDouble() * 16),
                      270 * 16);
            return;
        }
        bagian_layar::lukis(p, galat_ ? Ikon::galat : Ikon::muatUlang, ikon,
                            galat_ ? palet().galat : palet().teksKedua);
    }

private:
    bool memuat_ = false;
    bool galat_ = false;
    QVariantAnimation putar_;
};

} // namespace

// ---- the board -------------------------------------------------------------------------

struct AntreanDesktop::Isi {
    AntreanDesktop *layar;
    Pengguna pengguna;
    std::function<void()> bayar;
    const bool online = layanan::api() != nullptr;

    // state
    std::optional<TahapWo> tahap;
    std::optional<QString> kodeDipilih;
    int halaman = 1;
    int ukuran = 25;
    QList<WorkOrder> rows;
    qint64 total = 0;
    QMap<TahapWo, qint64> hitungan;
    bool memuat = false;
    int nomorMuat = 0;
    std::optional<QDateTime> waktuTerlihat;
    QTimer *poll = nullptr; // server mode
    LatarDepan *latarDepan = nullptr;
    ikut_koneksi::IkutKoneksi *koneksi = nullptr;

    // views
    QLabel *salam = nullptr;
    QLabel *sapa = nullptr;
    QLabel *ringkas = nullptr;
    KolomCari *cari = nullptr;
    QPushButton *woBaru = nullptr;
    TombolMuatUlang *muatUlang = nullptr;
    QList<UbinTahap *> ubin;
    QProgressBar *bar = nullptr;
    Kartu *kartuTabel = nullptr;
    QScrollArea *gulir = nullptr;
    QWidget *isiTabel = nullptr;
    KepalaTabel *kepalaTabel = nullptr;
    std::optional<KolamBaris<BarisWo>> baris;
    QLabel *kosong = nullptr;
    FooterHalaman *footer = nullptr;
    QHBoxLayout *tataBawah = nullptr;
    PanelWo *panel = nullptr;
    QList<Kolom> kolom;
    int lebarKolom = -1;

    QWidget *buatKepala();
    QWidget *buatBar();
    QWidget *buatTabel();
    void mulai();

    void muat();
    // The shared list's load, as the reload button tells it.
    void ikutiKeadaanWo();
    void segarkanMuatUlang();
    QCoro::Task<void> muatServer(int nomor);
    void muatTiruan();
    static bool cocok(const WorkOrder &wo, const QString &teks);
    void saatWoBerubah();
    void saatCentang();
    void saatDipilihDariLuar();
    void pilihTahap(std::optional<TahapWo> t);
    QCoro::Task<void> woBaruDibuka();

    void segarkan();
    void segarkanKepala();
    void segarkanTabel();
    BarisWo *buatBaris(QWidget *induk);
    void tataTabel();
    void segarkanPanel();
    int lebarPanel() const;
};

AntreanDesktop::AntreanDesktop(Pengguna pengguna, std::function<void()> bayar, QWidget *induk)
    : QWidget(induk)
    , isi_(new Isi{.layar = this, .pengguna = std::move(pengguna), .bayar = std::move(bayar)}) {
    setObjectName(QStringLiteral("halaman-antrean"));
    Isi &s = *isi_;
    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(20, 16, 20, 16);
    kolom->setSpacing(0);
    kolom->addWidget(s.buatKepala());
    kolom->addWidget(s.buatBar());
    s.tataBawah = new QHBoxLayout;
    s.tataBawah->setSpacing(16);
    s.tataBawah->addWidget(s.buatTabel(), 1);
    kolom->addLayout(s.tataBawah, 1);
    s.mulai();
}

AntreanDesktop::~AntreanDesktop() {
    if (isi_->poll)
        isi_->poll->stop();
    // The views call into the state: they go while it is still there.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

KolomCari *AntreanDesktop::kolomCari() const {
    return isi_->cari;
}

PanelWo *AntreanDesktop::panel() const {
    return isi_->panel;
}

void AntreanDesktop::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    if (isi_->panel)
        isi_->panel->aturLebar(isi_->lebarPanel());
}

QWidget *AntreanDesktop::Isi::buatKepala() {
    auto *kartu = new KartuKepala(layar);
    kartu->setObjectName(QStringLiteral("kepala-antrean"));
    auto *kolom = new QVBoxLayout(kartu);
    kolom->setContentsMargins(20, 16, 20, 16);
    kolom->setSpacing(14);
    auto *atas = new QHBoxLayout;
    atas->setSpacing(10);
    auto *teks = new QVBoxLayout;
    teks->setSpacing(2);
    salam = rakit::label({}, 12, 600, palet().teksKedua, kartu, QStringLiteral("salam-antrean"));
    teks->addWidget(salam);
    sapa = rakit::label({}, 18, 800, palet().teks, kartu, QStringLiteral("sapa-antrean"));
    ringkas =
        rakit::label({}, 12.5, 500, palet().teksRedup, kartu, QStringLiteral("ringkas-antrean"));
    teks->addWidget(sapa);
    teks->addWidget(ringkas);
    atas->addLayout(teks, 1);

    cari = new KolomCari(QStringLiteral("Cari kode, plat, atau pelanggan\u2026"), 300, kartu);
    cari->setObjectName(QStringLiteral("cari-antrean"));
    cari->aturTunda(online ? tundaCari : std::chrono::milliseconds(0));
    QObject::connect(cari, &KolomCari::diubah, layar, [this] { halaman = 1; });
    QObject::connect(cari, &KolomCari::cariDiminta, layar, [this] { muat(); });
    atas->addWidget(cari, 1, Qt::AlignVCenter);
    woBaru = new QPushButton(bagian_layar::buat(Ikon::tambah, palet().diAtasPrimer, 18),
                             QStringLiteral("WO Baru"), kartu);
    woBaru->setObjectName(QStringLiteral("wo-baru"));
    woBaru->setCursor(Qt::PointingHandCursor);
    AppTheme::aturJenis(woBaru, JenisTombol::isi);
    QObject::connect(woBaru, &QAbstractButton::clicked, layar,
                     [this] { tugas::jalankan(woBaruDibuka()); });
    atas->addWidget(woBaru, 0, Qt::AlignVCenter);
    muatUlang = new TombolMuatUlang(kartu);
    QObject::connect(muatUlang, &QAbstractButton::clicked, layar, [this] {
        if (online)
            tugas::jalankan(wo_api::muatUlangWo(true));
    });
    atas->addWidget(muatUlang, 0, Qt::AlignVCenter);
    kolom->addLayout(atas);

    auto *wadahUbin = new QWidget(kartu);
    auto *barisUbin = new TataAlir(wadahUbin, 10);
    ubin.append(new UbinTahap(std::nullopt, kartu));
    for (const TahapWo t : tahapTerbuka)
        ubin.append(new UbinTahap(t, kartu));
    for (qsizetype i = 0; i < ubin.size(); ++i) {
        barisUbin->addWidget(ubin[i]);
        const std::optional<TahapWo> t =
            i == 0 ? std::nullopt : std::optional<TahapWo>(tahapTerbuka[i - 1]);
        QObject::connect(ubin[i], &QAbstractButton::clicked, layar, [this, t] { pilihTahap(t); });
    }
    kolom->addWidget(wadahUbin);
    return kartu;
}

// The loading bar lies in the gap between the header and the table: showing it moves
// nothing, so the board is neither laid out nor painted again around it.
QWidget *AntreanDesktop::Isi::buatBar() {
    auto *jarak = new QWidget(layar);
    jarak->setFixedHeight(12);
    auto *tata = new QVBoxLayout(jarak);
    tata->setContentsMargins(0, 5, 0, 5);
    bar = new QProgressBar(jarak);
    bar->setObjectName(QStringLiteral("bar-muat"));
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(2);
    QSizePolicy tetap = bar->sizePolicy();
    tetap.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(tetap);
    bar->setVisible(false);
    tata->addWidget(bar);
    return jarak;
}

QWidget *AntreanDesktop::Isi::buatTabel() {
    kartuTabel = new Kartu(AppTheme::kartu(20), layar);
    kartuTabel->setObjectName(QStringLiteral("kartu-tabel"));
    auto *kolom = new QVBoxLayout(kartuTabel);
    kolom->setContentsMargins(0, 4, 0, 8);
    kolom->setSpacing(0);
    gulir = new QScrollArea(kartuTabel);
    gulir->setObjectName(QStringLiteral("gulir-mendatar"));
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setWidgetResizable(false);
    gulir->viewport()->setAutoFillBackground(false);
    isiTabel = new QWidget(gulir->viewport());
    isiTabel->setAutoFillBackground(false);
    auto *tata = new QVBoxLayout(isiTabel);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(0);
    kepalaTabel = new KepalaTabel(isiTabel);
    tata->addWidget(kepalaTabel);
    auto *tataBaris = new QVBoxLayout;
    tataBaris->setSpacing(0);
    tata->addLayout(tataBaris);
    baris.emplace(tataBaris, KolamBaris<BarisWo>::Nama::milikBaris);
    tata->addStretch(1);
    gulir->setWidget(isiTabel);
    kolom->addWidget(gulir, 1);
    // Watched on the viewport, not the card: a page laid out while hidden gets its resize
    // events as it shows, the card's before the viewport's, and the table takes the
    // viewport's width.
    new SaatPeristiwa(gulir->viewport(), QEvent::Resize, [this] { tataTabel(); });
    kosong = new QLabel(QStringLiteral("Tidak ada WO yang cocok."), gulir->viewport());
    kosong->setObjectName(QStringLiteral("antrean-kosong"));
    AppTheme::aturTeks(kosong, 13, 600, palet().teksRedup);
    kosong->setAlignment(Qt::AlignCenter);
    kosong->hide();
    footer = new FooterHalaman({.total = 0,
                                .halaman = 1,
                                .perHalaman = ukuran,
                                .pilihanUkuran = pilihanUkuran,
                                .label = QStringLiteral("WO"),
                                .jarakSisi = 16},
                               kartuTabel);
    QObject::connect(footer, &FooterHalaman::halamanDipilih, layar, [this](int h) {
        halaman = h;
        muat();
    });
    QObject::connect(footer, &FooterHalaman::ukuranDipilih, layar, [this](int n) {
        ukuran = n;
        halaman = 1;
        muat();
    });
    kolom->addWidget(footer);
    return kartuTabel;
}

void AntreanDesktop::Isi::mulai() {
    kodeDipilih = wo_state::woDipilihAntrean().nilai();
    wo_state::woDipilihAntrean().setel(std::nullopt);
    wo_state::woDipilihAntrean().dengar(layar, [this] { saatDipilihDariLuar(); });
    wo_state::daftarWo().dengar(layar, [this] { saatWoBerubah(); });
    wo_api::centangTerakhir().dengar(layar, [this] { saatCentang(); });
    koneksi = new ikut_koneksi::IkutKoneksi(
        layar, [] { tugas::jalankan(wo_api::muatUlangWo(true)); }, [this] { segarkanMuatUlang(); });
    wo_api::keadaanWo().dengar(layar, [this] {
        ikutiKeadaanWo();
        saatWoBerubah();
    });
    sesi::ikutiPenyegaran(layar, pengguna, [this] {
        if (panel)
            panel->aturPengguna(pengguna);
        segarkanKepala();
    });
    ikutiKeadaanWo();
    if (online) {
        waktuTerlihat = wo_api::keadaanWo().nilai().waktu;
        latarDepan = new LatarDepan(layar);
        poll = new QTimer(layar);
        poll->setObjectName(QStringLiteral("timer-poll"));
        poll->setInterval(periodePoll);
        QObject::connect(poll, &QTimer::timeout, layar, [this] {
            if (latarDepan->aktif())
                muat();
        });
        poll->start();
        muat();
        // A work order whose save an earlier dialog, session or process left in doubt.
        tugas::jalankan(
            dialog_ragu::selesaikanTertunda(layar, {master_wo_api::jurnalBuatWo().jenis}));
    } else {
        QTimer::singleShot(0, layar, [this] { muat(); });
    }
    segarkan();
}

// ---- loading -----------------------------------------------------------------------------

void AntreanDesktop::Isi::ikutiKeadaanWo() {
    const KeadaanWo &k = wo_api::keadaanWo().nilai();
    koneksi->aturMuat(k.memuat, k.tanpaKoneksi);
    segarkanMuatUlang();
}

void AntreanDesktop::Isi::segarkanMuatUlang() {
    const KeadaanWo &k = wo_api::keadaanWo().nilai();
    muatUlang->atur(k.memuat, koneksi->teks(k.galat));
}

void AntreanDesktop::Isi::muat() {
    ++nomorMuat;
    if (online)
        tugas::jalankan(muatServer(nomorMuat));
    else
        muatTiruan();
}

QCoro::Task<void> AntreanDesktop::Isi::muatServer(int nomor) {
    QPointer<AntreanDesktop> hidup(layar);
    memuat = true;
    bar->setVisible(true);
    try {
        HalamanWo h = co_await wo_api::muatHalamanWo(halaman, cari->medan()->text(), tahap, ukuran);
        if (!hidup || nomor != nomorMuat)
            co_return;
        memuat = false;
        const int terakhir = footer_halaman::jumlahHalaman(int(h.total), ukuran);
        if (halaman > terakhir) {
            // The work orders thinned out under this page: show the last one that exists.
            halaman = terakhir;
            muat();
            co_return;
        }
        rows = std::move(h.rows);
        total = h.total;
        hitungan = std::move(h.hitungan);
    } catch (...) {
        if (!hidup || nomor != nomorMuat)
            co_return;
        memuat = false;
    }
    segarkan();
}

bool AntreanDesktop::Isi::cocok(const WorkOrder &wo, const QString &teks) {
    if (teks.isEmpty())
        return true;
    for (const QString &s :
         {wo.kode, wo.plat, wo.kendaraan, wo.pelanggan, wo.mekanik.value_or(QString())})
        if (s.toLower().contains(teks))
            return true;
    return false;
}

void AntreanDesktop::Isi::muatTiruan() {
    const QString teks = cari->medan()->text().trimmed().toLower();
    QList<WorkOrder> tampil;
    hitungan.clear();
    for (const TahapWo t : tahapTerbuka)
        hitungan.insert(t, 0);
    for (const WorkOrder &wo : wo_state::daftarWo().nilai()) {
        if (wo.tahap == TahapWo::selesai || wo.tahap == TahapWo::dibatalkan)
            continue;
        ++hitungan[wo.tahap];
        if ((!tahap || wo.tahap == *tahap) && cocok(wo, teks))
            tampil.append(wo);
    }
    total = tampil.size();
    const int dipakai = std::clamp(halaman, 1, footer_halaman::jumlahHalaman(int(total), ukuran));
    rows = tampil.mid(qsizetype(dipakai - 1) * ukuran, ukuran);
    segarkan();
}

void AntreanDesktop::Isi::saatWoBerubah() {
    if (online) {
        const std::optional<QDateTime> &waktu = wo_api::keadaanWo().nilai().waktu;
        if (waktu == waktuTerlihat)
            return;
        waktuTerlihat = waktu;
    }
    muat();
}

// A tick made or undone does not reload the page: the page's copy gets it, and the
// panel the copy with it (or the shared list's, which has it already).
void AntreanDesktop::Isi::saatCentang() {
    const std::optional<wo_api::CentangWo> &centang = wo_api::centangTerakhir().nilai();
    if (!online || !centang)
        return;
    for (WorkOrder &wo : rows)
        wo = wo_api::denganCentang(wo, *centang);
    segarkanPanel();
}

void AntreanDesktop::Isi::saatDipilihDariLuar() {
    const std::optional<QString> kode = wo_state::woDipilihAntrean().nilai();
    if (!kode)
        return;
    wo_state::woDipilihAntrean().setel(std::nullopt);
    kodeDipilih = kode;
    segarkanTabel();
    segarkanPanel();
}

void AntreanDesktop::Isi::pilihTahap(std::optional<TahapWo> t) {
    tahap = t;
    halaman = 1;
    segarkanKepala();
    muat();
}

QCoro::Task<void> AntreanDesktop::Isi::woBaruDibuka() {
    QPointer<AntreanDesktop> hidup(layar);
    const std::optional<dialog_wo_baru::WoTersimpan> hasil =
        co_await dialog_wo_baru::tampilkanWoBaru(layar);
    if (!hidup || !hasil)
        co_return;
    kodeDipilih = hasil->wo.kode;
    tahap.reset();
    halaman = 1;
    cari->medan()->setText(QString());
    muat();
    notis::sembunyikan(layar);
    // A work order an earlier save had made is named with what it was, long enough to read.
    notis::tampilkan(layar,
                     {.judul = hasil->temuan.value_or(hasil->wo.kode + QStringLiteral(" dibuat")),
                      .lebar = hasil->temuan ? 460 : 380,
                      .lama = std::chrono::milliseconds(hasil->temuan ? 4000 : 1600),
                      .ikon = notis::Ikon::sukses});
}

// ---- views -------------------------------------------------------------------------------

void AntreanDesktop::Isi::segarkan() {
    bar->setVisible(online && memuat);
    segarkanKepala();
    segarkanTabel();
    segarkanPanel();
}

void AntreanDesktop::Isi::segarkanKepala() {
    qint64 aktif = 0;
    for (const TahapWo t : tahapTerbuka)
        aktif += hitungan.value(t, 0);
    salam->setText(teksSalam(QTime::currentTime().hour()) + QLatin1Char(','));
    sapa->setText(QStringLiteral("Halo, ") + namaDepan(pengguna.nama));
    ringkas->setText(aktif == 0
                         ? QStringLiteral("Belum ada work order aktif \u2014 santai dulu")
                         : QString::number(aktif) + QStringLiteral(" work order sedang berjalan"));
    woBaru->setVisible(pengguna.bisa(QStringLiteral("wo.create")));
    ubin[0]->atur(aktif, !tahap);
    for (qsizetype i = 0; i < tahapTerbuka.size(); ++i)
        ubin[i + 1]->atur(hitungan.value(tahapTerbuka[i], 0), tahap == tahapTerbuka[i]);
}

void AntreanDesktop::Isi::segarkanTabel() {
    tataTabel();
    kosong->setVisible(rows.isEmpty());
    footer->atur(
        {.total = int(total),
         .halaman = std::clamp(halaman, 1, footer_halaman::jumlahHalaman(int(total), ukuran)),
         .perHalaman = ukuran,
         .pilihanUkuran = pilihanUkuran,
         .label = QStringLiteral("WO"),
         .jarakSisi = 16});
}

BarisWo *AntreanDesktop::Isi::buatBaris(QWidget *induk) {
    auto *b = new BarisWo(induk);
    QObject::connect(b, &QAbstractButton::clicked, layar, [this, b] {
        kodeDipilih = b->wo().kode;
        segarkanTabel();
        segarkanPanel();
    });
    return b;
}

// Lays the table out for the width the card is given (at least 760 wide, scrolling
// sideways below that) with the rows of the page in the columns of that width.
void AntreanDesktop::Isi::tataTabel() {
    const int lebar = kartuTabel->width();
    if (lebar != lebarKolom) {
        lebarKolom = lebar;
        kolom = susunKolom(lebar);
        kepalaTabel->aturKolom(kolom);
    }
    const bool sebarisKeluhan = lebar < lebarKeluhan;
    baris->tampilkan(
        rows.size(), [this](QWidget *induk) { return buatBaris(induk); },
        [&](BarisWo *b, qsizetype i) {
            b->tampilkan(rows[i], kodeDipilih == rows[i].kode, kolom, sebarisKeluhan);
        });
    const bool sempit = lebar < lebarMinTabel;
    gulir->setHorizontalScrollBarPolicy(sempit ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int lebarIsi = std::max(lebarMinTabel, gulir->viewport()->width());
    isiTabel->setFixedWidth(sempit ? lebarMinTabel : lebarIsi);
    isiTabel->layout()->invalidate();
    isiTabel->setFixedHeight(
        std::max(isiTabel->layout()->sizeHint().height(), gulir->viewport()->height()));
    kosong->setGeometry(QRect(QPoint(0, 38), gulir->viewport()->size() - QSize(0, 38)));
    kosong->raise();
}

int AntreanDesktop::Isi::lebarPanel() const {
    return layar->window()->width() >= lebarJendelaLebar ? 420 : 360;
}

void AntreanDesktop::Isi::segarkanPanel() {
    std::optional<WorkOrder> wo;
    if (kodeDipilih) {
        const auto cocokKode = [this](const WorkOrder &w) { return w.kode == *kodeDipilih; };
        auto it = std::find_if(rows.begin(), rows.end(), cocokKode);
        if (it != rows.end()) {
            wo = *it;
        } else {
            const QList<WorkOrder> &semua = wo_state::daftarWo().nilai();
            auto jt = std::find_if(semua.begin(), semua.end(), cocokKode);
            if (jt != semua.end())
                wo = *jt;
        }
    }
    if (!wo) {
        if (panel) {
            panel->hide();
            panel->deleteLater();
            panel = nullptr;
        }
        return;
    }
    if (panel) {
        if (!(panel->wo() == *wo))
            panel->aturWo(*wo);
        return;
    }
    panel = new PanelWo(
        *wo, pengguna,
        [this] {
            kodeDipilih.reset();
            segarkanTabel();
            segarkanPanel();
        },
        bayar, lebarPanel(), layar);
    tataBawah->addWidget(panel);
}
