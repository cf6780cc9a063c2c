/*
 * Edits the lines of a work order in a dialog: quantities, discounts, removals and additions from
 * a searchable catalogue. The edit lives in a list of working lines, each of which remembers its
 * opening quantity, and a parallel list of row widgets shows them by position. Every change goes
 * through the dialog, which updates the line, shows its row again and refreshes the subtotal, the
 * buttons and the catalogue marks. Saving sends all lines at once and blocks editing until the
 * reply. If another desk changed the work order meanwhile, the edit is carried over to the fresh
 * copy and the dialog stays open for another save.
 */
#include "screens/work_order/dialog_ubah_item.h"

#include "data/api/master_wo_api.h"
#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "data/pesan_galat.h"
#include "screens/bagian_dialog.h"
#include "screens/bagian_layar.h"
#include "screens/dialog_baris.h"
#include "services/api_galat.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/ikon_garis.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace dialog_ubah_item {

namespace {

constexpr int lebarIsi = 620;
constexpr int tinggiIsi = 560;
// Upper limits used by ubahQty(). Services move in tenths and parts in whole units, hence the
// fraction in the first.
constexpr double qtyMaksJasa = 999.9;
constexpr double qtyMaksPart = 999;

using rakit::label;
using rakit::palet;

// A name may be longer than its row is wide: it wraps, so the amounts beside it stay in view.
QLabel *labelNama(const QString &teks, qreal ukuran, QWidget *induk) {
    return rakit::labelBungkus(teks, ukuran, 700, palet().teks, induk, QStringLiteral("nama"));
}

// The body of the dialog: its full height where the window has room, less on a small one.
class IsiDialog : public QWidget {
public:
    explicit IsiDialog(QWidget *induk)
        : QWidget(induk) {
        setMinimumHeight(tinggiMin);
        setMaximumHeight(tinggiIsi);
    }
    QSize sizeHint() const override { return {lebarIsi, tinggiIsi}; }

private:
    static constexpr int tinggiMin = 300;
};

// One editable line: an item of the work order, or an entry added here.
struct Baris {
    JenisItem jenis = JenisItem::part;
    std::optional<qint64> idKatalog;
    std::optional<qint64> idBaris;
    QString nama;
    qint64 harga = 0;
    // The quantity the line started with, 0 for a line added here. It is the floor for a finished
    // line and the reference by which berubah() and pindahKe() recognise a changed quantity.
    double qtyAwal = 0;
    bool selesai = false;
    bool baru = false;
    // A line with a package id does not take a discount of its own here: its discount button is
    // disabled and ubahDiskon() returns at once.
    std::optional<qint64> paketId;
    double qty = 1;
    std::optional<ModeDiskon> mode;
    double nilai = 0;
    // Set once the user applies a discount, even one equal to the old. It is sent along with the
    // line, and pindahKe() uses it to decide whose discount wins.
    bool diskonDiubah = false;

    bool jasa() const { return jenis == JenisItem::jasa; }
    double langkah() const { return jasa() ? 0.1 : 1; }
    // A done line keeps at least what it had when the dialog opened.
    double qtyBawah() const { return selesai ? qtyAwal : langkah(); }
    ItemNota itemNota() const {
        return {.nama = nama, .jenis = jenis, .harga = harga, .qty = qty, .mode = mode,
                .nilai = nilai};
    }
    // The line's amount after its discount, in whole rupiah. The discount is computed by ItemNota
    // from the current quantity, so it has to be asked again after each change.
    qint64 jumlah() const { return frt::totalBaris(harga, qty) - itemNota().diskon(); }

    // Takes over a stored line with its quantity as both current and opening value, so it counts
    // as unchanged. A discount type other than "persen" or "nominal" leaves the mode empty.
    static Baris dariItem(const ItemWo &i) {
        std::optional<ModeDiskon> mode;
        if (i.tipeDiskon == QLatin1String("persen"))
            mode = ModeDiskon::persen;
        else if (i.tipeDiskon == QLatin1String("nominal"))
            mode = ModeDiskon::rupiah;
        return {.jenis = i.jenis, .idKatalog = i.idKatalog, .idBaris = i.id, .nama = i.nama,
                .harga = i.harga, .qtyAwal = i.qty, .selesai = i.selesai, .paketId = i.paketId,
                .qty = i.qty, .mode = mode, .nilai = i.nilaiDiskon};
    }
    // A catalogue entry has no line id yet. The `baru` flag is what marks it as an addition in
    // berubah() and keeps it through pindahKe().
    static Baris dariKatalog(const ItemKatalog &k, double qty) {
        return {.jenis = k.jenis, .idKatalog = k.id, .nama = k.nama, .harga = k.harga,
                .qtyAwal = 0, .baru = true, .qty = qty};
    }
    BarisUbahItem keKirim() const {
        return {.jenis = jenis, .idKatalog = idKatalog, .idBaris = idBaris, .nama = nama,
                .harga = harga, .qty = qty, .diskonDiubah = diskonDiubah, .modeDiskon = mode,
                .nilaiDiskon = nilai};
    }
};

// ---- icons and small buttons ------------------------------------------------------------

enum class Ikon { kurang, tambah, hapus };

void gambar(QPainter &p, Ikon ikon) {
    switch (ikon) {
    case Ikon::tambah:
        p.drawLine(QPointF(12, 6), QPointF(12, 18));
        // A plus is the vertical stroke above and the minus stroke below, so this case runs on
        // into the next.
        [[fallthrough]];
    case Ikon::kurang:
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        return;
    case Ikon::hapus:
        // A bin: lid, body and two slats.
        p.drawLine(QPointF(5, 7), QPointF(19, 7));
        p.drawLine(QPointF(10, 7), QPointF(10.5, 4.5));
        p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
        p.drawLine(QPointF(13.5, 4.5), QPointF(14, 7));
        p.drawPolyline(QPolygonF({QPointF(7, 7), QPointF(8, 20), QPointF(16, 20), QPointF(17, 7)}));
        p.drawLine(QPointF(10.5, 10.5), QPointF(10.5, 16.5));
        p.drawLine(QPointF(13.5, 10.5), QPointF(13.5, 16.5));
        return;
    }
}

QToolButton *tombolIkon(Ikon ikon, const QColor &warna, QWidget *induk) {
    auto *t = new QToolButton(induk);
    t->setAutoRaise(true);
    t->setCursor(Qt::PointingHandCursor);
    t->setFixedSize(28, 28);
    t->setIconSize(QSize(16, 16));
    t->setIcon(ikon_garis::buat(16, [ikon, warna](QPainter &p, const QRectF &k) {
        ikon_garis::lukis(p, k, warna, [ikon](QPainter &q) { gambar(q, ikon); });
    }));
    return t;
}

QString infoBaris(const Baris &b) {
    QString teks = (b.jasa() ? QStringLiteral("Jasa · ") : QStringLiteral("Part · ")) +
                   format::rupiah(b.harga) +
                   (b.jasa() ? QStringLiteral(" / FRT") : QStringLiteral(" / unit"));
    if (b.selesai)
        teks += QStringLiteral(" · sudah selesai dikerjakan");
    if (b.baru)
        teks += QStringLiteral(" · baru");
    return teks;
}

// What one line row asks of the dialog, by the line's position.
struct AksiBaris {
    std::function<void(int)> kurangi;
    std::function<void(int)> tambah;
    std::function<void(int)> hapus;
    std::function<void(int)> diskon;
};

// One line. Rows are kept by position and shown again with whatever line is there, so a
// change of one quantity touches one row.
class BarisItem : public QWidget {
public:
    BarisItem(const AksiBaris &aksi, QWidget *induk)
        : QWidget(induk)
        , aksi_(aksi)
        , nama_(labelNama(QString(), 13, this))
        , info_(label(QString(), 11.5, 500, palet().teksRedup, this, QStringLiteral("info")))
        , diskon_(new QPushButton(this))
        , kurang_(tombolIkon(Ikon::kurang, palet().teks, this))
        , qty_(label(QString(), 13, 800, palet().teks, this, QStringLiteral("qty")))
        , tambah_(tombolIkon(Ikon::tambah, palet().teks, this))
        , jumlah_(label(QString(), 13, 800, palet().teks, this, QStringLiteral("jumlah")))
        , hapus_(tombolIkon(Ikon::hapus, palet().galat, this)) {
        AppTheme::aturJenis(diskon_, JenisTombol::teks);
        diskon_->setCursor(Qt::PointingHandCursor);
        qty_->setFixedWidth(44);
        qty_->setAlignment(Qt::AlignCenter);
        jumlah_->setFixedWidth(92);
        jumlah_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *tata = new QHBoxLayout(this);
        tata->setContentsMargins(4, 6, 4, 6);
        tata->setSpacing(6);
        auto *teks = new QVBoxLayout;
        teks->setSpacing(1);
        teks->addWidget(nama_);
        teks->addWidget(info_);
        teks->addWidget(diskon_, 0, Qt::AlignLeft);
        tata->addLayout(teks, 1);
        tata->addWidget(kurang_);
        tata->addWidget(qty_);
        tata->addWidget(tambah_);
        tata->addWidget(jumlah_);
        tata->addWidget(hapus_);
        connect(kurang_, &QAbstractButton::clicked, this, [this] { aksi_.kurangi(indeks_); });
        connect(tambah_, &QAbstractButton::clicked, this, [this] { aksi_.tambah(indeks_); });
        connect(hapus_, &QAbstractButton::clicked, this, [this] { aksi_.hapus(indeks_); });
        connect(diskon_, &QAbstractButton::clicked, this, [this] { aksi_.diskon(indeks_); });
    }

    // Binds the row to position `i` and fills it from the line. The clicks report indeks_, so a
    // row must be shown again whenever its line moves; the object names carry the position too.
    void tampilkan(const Baris &b, int i) {
        indeks_ = i;
        const QString n = QString::number(i);
        diskon_->setObjectName(QStringLiteral("ubah-item-diskon-") + n);
        kurang_->setObjectName(QStringLiteral("ubah-item-kurang-") + n);
        tambah_->setObjectName(QStringLiteral("ubah-item-tambah-") + n);
        hapus_->setObjectName(QStringLiteral("ubah-item-hapus-") + n);
        nama_->setText(b.nama);
        info_->setText(infoBaris(b));
        const std::optional<QString> keterangan = b.itemNota().labelDiskon();
        // A package line shows its discount only if it has one, and then as a disabled button.
        // Other lines always show the button, with "+ Diskon" when there is nothing to describe.
        diskon_->setVisible(!b.paketId || keterangan);
        diskon_->setEnabled(!b.paketId);
        diskon_->setText(keterangan.value_or(QStringLiteral("+ Diskon")));
        // Minus works only if a full step stays at or above the floor. For a finished service that
        // opened at 1.5: at 1.6 the result 1.5 is allowed, at 1.5 the result 1.4 is not. The small
        // tolerance absorbs the rounding error of subtracting 0.1 in floating point.
        kurang_->setEnabled(b.qty - b.langkah() >= b.qtyBawah() - 0.0001);
        qty_->setText(frt::qtyTeks(b.qty));
        jumlah_->setText(format::rupiah(b.jumlah()));
        hapus_->setEnabled(!b.selesai);
        hapus_->setToolTip(b.selesai ? QStringLiteral("Sudah selesai dikerjakan, tidak bisa dihapus")
                                     : QStringLiteral("Hapus"));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisHalus);
    }

private:
    // A reference to the dialog's own handlers, so all rows share one set instead of each copying
    // four functions.
    const AksiBaris &aksi_;
    // The position given to the handlers; -1 until tampilkan() has run.
    int indeks_ = -1;
    QLabel *nama_;
    QLabel *info_;
    QPushButton *diskon_;
    QToolButton *kurang_;
    QLabel *qty_;
    QToolButton *tambah_;
    QLabel *jumlah_;
    QToolButton *hapus_;
};

// One catalogue entry: a tap on the row adds a whole unit, on the icon a fine step.
class BarisKatalog : public QAbstractButton {
public:
    BarisKatalog(const ItemKatalog &k, std::function<void(bool)> tambah, QWidget *induk)
        : QAbstractButton(induk)
        , entri_(k)
        , nama_(labelNama(k.nama, 12.5, this))
        , info_(label(QString(), 11.5, 500, palet().teksRedup, this, QStringLiteral("info")))
        , qty_(label(QString(), 12, 800, Aksen::jingga().tua, this, QStringLiteral("qty")))
        , plus_(tombolIkon(Ikon::tambah, palet().primer, this)) {
        // Entries without a catalogue id are told apart by name, the same fallback cocok() uses.
        const QString kunci = k.id ? QString::number(*k.id) : k.nama;
        setObjectName(QStringLiteral("ubah-item-katalog-") + kunci);
        plus_->setObjectName(QStringLiteral("ubah-item-plus-") + kunci);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        // The labels let the mouse through, so a tap on the text counts as a tap on the row. The
        // plus icon is left out because it has its own click.
        for (QWidget *w : {static_cast<QWidget *>(nama_), static_cast<QWidget *>(info_),
                           static_cast<QWidget *>(qty_)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *tata = new QHBoxLayout(this);
        tata->setContentsMargins(8, 5, 4, 5);
        auto *teks = new QVBoxLayout;
        teks->setSpacing(1);
        teks->addWidget(nama_);
        teks->addWidget(info_);
        tata->addLayout(teks, 1);
        tata->addWidget(qty_);
        tata->addWidget(plus_);
        // The flag asks for a fine step: false from the row, true from the icon.
        // DialogUbahItem::tambah() decides what that means for the kind of item.
        connect(this, &QAbstractButton::clicked, this, [tambah] { tambah(false); });
        connect(plus_, &QAbstractButton::clicked, this, [tambah] { tambah(true); });
    }

    const ItemKatalog &entri() const { return entri_; }

    // `cocok` is the line the entry is on, if any.
    void tampilkan(const Baris *cocok, JenisUnit unit) {
        const ItemKatalog &k = entri_;
        // Stock less what is reserved, never below zero: 5 in stock with 7 reserved gives 0. An
        // entry without a stock figure stays empty, which is different from 0.
        const std::optional<qint64> tersedia =
            k.stok ? std::optional<qint64>(std::max<qint64>(*k.stok - k.dipesan, 0)) : std::nullopt;
        // An empty optional does not equal 0, so an entry without a stock figure is not treated as
        // sold out.
        const bool habis = tersedia == 0;
        const bool tanpaTarif = k.jenis == JenisItem::jasa && k.harga < 1;
        // A sold-out part can still be tapped when it is on a line already. A service without a
        // price for this kind of vehicle cannot be tapped in either case.
        const bool mati = (habis && !cocok) || tanpaTarif;
        QString info;
        QColor warna = palet().teksRedup;
        if (tanpaTarif) {
            info = QStringLiteral("Belum ada tarif untuk ") + kasir::kodeUnit(unit);
        } else if (k.jenis == JenisItem::jasa) {
            info = QStringLiteral("Jasa · ") + format::rupiah(k.harga) + QStringLiteral(" / FRT");
        } else if (habis) {
            info = QStringLiteral("Stok habis");
            warna = palet().galat;
        } else {
            info = QStringLiteral("Part · ") + format::rupiah(k.harga);
            if (tersedia)
                info += QStringLiteral(" · stok ") + QString::number(*tersedia);
        }
        info_->setText(info);
        AppTheme::aturTeks(info_, 11.5, habis ? 600 : 500, warna);
        AppTheme::aturTeks(nama_, 12.5, 700, mati ? palet().petunjuk : palet().teks);
        qty_->setVisible(cocok != nullptr);
        if (cocok)
            qty_->setText(QStringLiteral("× ") + frt::qtyTeks(cocok->qty));
        setEnabled(!mati);
    }

protected:
    // Only the hover background is painted here; the child widgets draw the content. WA_Hover, set
    // in the constructor, makes the row repaint when the pointer enters or leaves.
    void paintEvent(QPaintEvent *) override {
        if (!underMouse() || !isEnabled())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palet().latarHalaman);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    ItemKatalog entri_;
    QLabel *nama_;
    QLabel *info_;
    QLabel *qty_;
    QToolButton *plus_;
};

// A scroll area whose content (widget()) is made in its place, so that it is styled once.
QScrollArea *gulir(const QString &nama, QWidget *induk) {
    auto *g = new QScrollArea(induk);
    g->setObjectName(nama);
    g->setFrameShape(QFrame::NoFrame);
    g->setWidgetResizable(true);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->viewport()->setAutoFillBackground(false);
    auto *isi = new QWidget(g->viewport());
    g->setWidget(isi);
    isi->setAutoFillBackground(false);
    return g;
}

// Takes every row out of `tata` and deletes it once the events running in it are done.
template <typename T> void buangSemua(QVBoxLayout *tata, QList<T *> &rows) {
    for (T *r : std::as_const(rows)) {
        tata->removeWidget(r);
        // Deletion waits for the event loop, so the row is hidden now; otherwise it could be seen
        // next to its replacement until then.
        r->hide();
        r->deleteLater();
    }
    rows.clear();
}

// ---- the dialog -------------------------------------------------------------------------

class DialogUbahItem : public dialog_standar::KartuSibuk {
public:
    // The order matters: the lines and handlers exist before the rows that use them, and bangun()
    // makes the layouts and the search field that tambahRow(), segarkan() and muat() rely on. The
    // extra 48 in the width is the 24 pixel margin on each side of the body.
    DialogUbahItem(WorkOrder wo, dialog_standar::Penutup<bool> penutup)
        : dialog_standar::KartuSibuk(lebarIsi + 48, penutup.induk())
        , wo_(std::move(wo))
        , penutup_(std::move(penutup)) {
        setObjectName(QStringLiteral("dialog-ubah-item"));
        for (const ItemWo &i : wo_.items)
            baris_.append(Baris::dariItem(i));
        aksi_ = {
            .kurangi = [this](int i) { ubahQty(i, baris_[i].qty - baris_[i].langkah()); },
            .tambah = [this](int i) { ubahQty(i, baris_[i].qty + baris_[i].langkah()); },
            .hapus = [this](int i) { hapus(i); },
            .diskon = [this](int i) { tugas::jalankan(ubahDiskon(i)); },
        };
        bangun();
        for (int i = 0; i < baris_.size(); ++i)
            tambahRow(i);
        segarkan();
        tugas::jalankan(muat());
        cari_->setFocus();
    }

private:
    // Only "mobil" selects the car; any other value is priced as a motorcycle.
    JenisUnit unit() const {
        return wo_.jenisKendaraan == QLatin1String("mobil") ? JenisUnit::mobil : JenisUnit::motor;
    }
    // Without a server, or for a work order that has no id, the catalogue comes from the built-in
    // sample.
    bool online() const { return layanan::adaServer() && wo_.id; }

    // Makes the fixed parts of the dialog once, without any line or catalogue rows. Those are
    // added later into tataBaris_ and tataKatalog_.
    void bangun() {
        const Palet &w = palet();
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(24, 20, 24, 24);
        tata->setSpacing(10);
        tata->addWidget(bagian_dialog::judul(
            QStringLiteral("Ubah item · ") + wo_.kode, std::nullopt, [this] { batal(); }, this));
        auto *isi = new IsiDialog(this);
        auto *kolom = new QVBoxLayout(isi);
        kolom->setContentsMargins(0, 0, 0, 0);
        kolom->setSpacing(8);
        QLabel *catatan = label(
            QStringLiteral("Item yang sudah dicentang selesai tidak bisa dihapus atau dikurangi. "
                           "Diskon baris yang ada dipertahankan; item baru memakai harga katalog "
                           "saat ini. Perubahan tercatat di Catatan Mekanik."),
            11.5, 500, w.teksRedup, isi, QStringLiteral("ubah-item-catatan"));
        catatan->setWordWrap(true);
        kolom->addWidget(catatan);

        gulirBaris_ = gulir(QStringLiteral("ubah-item-baris"), isi);
        QWidget *wadahBaris = gulirBaris_->widget();
        tataBaris_ = new QVBoxLayout(wadahBaris);
        tataBaris_->setContentsMargins(0, 0, 8, 0);
        tataBaris_->setSpacing(0);
        kosong_ = label(QStringLiteral("Belum ada item."), 12.5, 600, w.teksRedup, wadahBaris,
                        QStringLiteral("ubah-item-kosong"));
        kosong_->setAlignment(Qt::AlignCenter);
        tataBaris_->addWidget(kosong_);
        // The stretch takes up the spare height, so a few lines stay together at the top. Rows are
        // inserted before it by position, never appended after it.
        tataBaris_->addStretch(1);
        kolom->addWidget(gulirBaris_, 5);

        auto *garis = new bagian_layar::Kotak(w.garisLembut, {}, isi);
        garis->setFixedHeight(1);
        kolom->addWidget(garis);

        auto *saring = new QHBoxLayout;
        saring->setSpacing(8);
        for (const JenisItem j : {JenisItem::jasa, JenisItem::part}) {
            auto *c = new bagian_dialog::PilihChip(j == JenisItem::jasa ? QStringLiteral("Jasa")
                                                                        : QStringLiteral("Part"),
                                                   j == jenis_, Aksen::jingga(), isi);
            c->setObjectName(QStringLiteral("ubah-item-jenis-") + work_order::kodeJenis(j));
            connect(c, &QAbstractButton::clicked, this, [this, j] { pilihJenis(j); });
            chipJenis_.append({j, c});
            saring->addWidget(c);
        }
        // A plain field: the search card's own shadow cannot paint inside the dialog's.
        cari_ = new QLineEdit(isi);
        cari_->setObjectName(QStringLiteral("ubah-item-cari"));
        cari_->setPlaceholderText(QStringLiteral("Cari jasa atau part untuk ditambahkan…"));
        // The search waits until typing has paused for 350 ms, as each keystroke starts the timer
        // again. Typing "oli" quickly leads to one search, not three.
        tunda_.setSingleShot(true);
        tunda_.setInterval(350);
        connect(&tunda_, &QTimer::timeout, this, [this] { tugas::jalankan(muat()); });
        connect(cari_, &QLineEdit::textEdited, this, [this] { tunda_.start(); });
        saring->addWidget(cari_, 1);
        kolom->addLayout(saring);

        auto *katalog = new QWidget(isi);
        auto *kolomKatalog = new QVBoxLayout(katalog);
        kolomKatalog->setContentsMargins(0, 0, 0, 0);
        galatKatalog_ = label(QString(), 12.5, 600, w.galat, katalog,
                              QStringLiteral("ubah-item-galat-katalog"));
        galatKatalog_->setWordWrap(true);
        galatKatalog_->setAlignment(Qt::AlignCenter);
        kolomKatalog->addWidget(galatKatalog_);
        putar_ = new Putaran(24, w.primer, katalog);
        kolomKatalog->addWidget(putar_, 0, Qt::AlignCenter);
        tanpaHasil_ = label(QStringLiteral("Tidak ada hasil."), 12.5, 600, w.teksRedup, katalog,
                            QStringLiteral("ubah-item-tanpa-hasil"));
        tanpaHasil_->setAlignment(Qt::AlignCenter);
        kolomKatalog->addWidget(tanpaHasil_);
        gulirKatalog_ = gulir(QStringLiteral("ubah-item-daftar-katalog"), katalog);
        tataKatalog_ = new QVBoxLayout(gulirKatalog_->widget());
        tataKatalog_->setContentsMargins(0, 0, 8, 0);
        tataKatalog_->setSpacing(0);
        tataKatalog_->addStretch(1);
        kolomKatalog->addWidget(gulirKatalog_, 1);
        kolom->addWidget(katalog, 4);
        tata->addWidget(isi);

        galat_ = label(QString(), 12.5, 600, w.galat, this, QStringLiteral("ubah-item-galat"));
        galat_->setWordWrap(true);
        tata->addWidget(galat_);

        auto *aksi = new QHBoxLayout;
        subtotal_ = label(QString(), 14, 800, w.teks, this, QStringLiteral("ubah-item-subtotal"));
        aksi->addWidget(subtotal_);
        aksi->addStretch(1);
        batal_ = new QPushButton(QStringLiteral("Batal"), this);
        batal_->setObjectName(QStringLiteral("ubah-item-batal"));
        connect(batal_, &QPushButton::clicked, this, [this] { batal(); });
        aksi->addWidget(batal_);
        simpan_ = new QPushButton(this);
        simpan_->setObjectName(QStringLiteral("ubah-item-simpan"));
        AppTheme::aturJenis(simpan_, JenisTombol::isi);
        connect(simpan_, &QPushButton::clicked, this, [this] { tugas::jalankan(simpan()); });
        aksi->addWidget(simpan_);
        tata->addLayout(aksi);
    }

    // ---- the lines

    void tambahRow(int i) {
        auto *row = new BarisItem(aksi_, gulirBaris_->widget());
        // Before the "none" text and the stretch at the end.
        tataBaris_->insertWidget(i, row);
        row->tampilkan(baris_[i], i);
        // A child made after its parent became visible starts hidden, so it is shown explicitly.
        row->show();
        row_.insert(i, row);
    }

    // The one place where an existing line's quantity changes. The wish is held between the line's
    // floor and the limit of its kind, then rounded for that kind: a part at 999 asked for 1000
    // stays at 999. Nothing changes while a save is running.
    void ubahQty(int i, double mau) {
        if (sibuk_ || i < 0 || i >= baris_.size())
            return;
        Baris &b = baris_[i];
        const double maks = b.jasa() ? qtyMaksJasa : qtyMaksPart;
        b.qty = frt::bulatQty(b.jasa(), std::clamp(mau, b.qtyBawah(), maks));
        row_[i]->tampilkan(b, i);
        segarkan();
    }

    // Removes the line and its widget together so that both lists stay in step. Finished lines are
    // refused here as well as by the disabled button.
    void hapus(int i) {
        if (sibuk_ || i < 0 || i >= baris_.size() || baris_[i].selesai)
            return;
        baris_.removeAt(i);
        BarisItem *row = row_.takeAt(i);
        tataBaris_->removeWidget(row);
        row->hide();
        // The click that asked for this is still running in that row.
        row->deleteLater();
        for (int j = i; j < row_.size(); ++j)
            row_[j]->tampilkan(baris_[j], j);
        pesanSimpan_.reset();
        segarkan();
    }

    // Opens the discount dialog for one line and takes its result through a callback. The dialog
    // may be closed before that callback runs, so it works through a guarded pointer and checks
    // the position again.
    QCoro::Task<void> ubahDiskon(int i) {
        if (sibuk_ || i < 0 || i >= baris_.size() || baris_[i].paketId)
            co_return;
        QPointer<DialogUbahItem> diri(this);
        auto terapkan = [diri, i](std::optional<ModeDiskon> mode, double nilai) {
            if (!diri || i >= diri->baris_.size())
                return;
            Baris &b = diri->baris_[i];
            b.mode = mode;
            // Without a mode the value is cleared too, so no amount is left behind on a line that
            // has no discount.
            b.nilai = mode ? nilai : 0;
            b.diskonDiubah = true;
            diri->pesanSimpan_.reset();
            diri->row_[i]->tampilkan(b, i);
            diri->segarkan();
        };
        auto tugasDiskon = dialog_baris::tampilkanDialogDiskonBaris(this, baris_[i].itemNota(),
                                                                    std::move(terapkan));
        co_await std::move(tugasDiskon);
    }

    // The first line of the entry's kind on the same catalogue id, or without one, the
    // same name.
    int cocok(const ItemKatalog &k) const {
        for (int i = 0; i < baris_.size(); ++i) {
            const Baris &b = baris_[i];
            if (b.jenis != k.jenis)
                continue;
            if (k.id ? b.idKatalog == k.id : b.nama == k.nama)
                return i;
        }
        return -1;
    }

    // Adds to the line that already has the entry, or starts a new one. The fine step counts for
    // services only: a service at 1 goes to 2 by the row and to 1.1 by the icon, while a part
    // gains one unit either way.
    void tambah(const ItemKatalog &k, bool halus) {
        if (sibuk_)
            return;
        pesanSimpan_.reset();
        const bool jasa = k.jenis == JenisItem::jasa;
        if (const int i = cocok(k); i >= 0) {
            ubahQty(i, baris_[i].qty + (jasa && halus ? 0.1 : 1));
            return;
        }
        baris_.append(Baris::dariKatalog(k, jasa && halus ? 0.1 : 1));
        tambahRow(static_cast<int>(baris_.size()) - 1);
        segarkan();
        // The new line is where the user looks next.
        QPointer<BarisItem> baru(row_.last());
        // Queued, so that the layout gets a chance to place the new row before the list scrolls to
        // it. The guarded pointer covers a row that is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, baru] {
                if (baru)
                    gulirBaris_->ensureWidgetVisible(baru);
            },
            Qt::QueuedConnection);
    }

    // Decides whether there is anything to save. Equal counts are not enough: removing one line
    // and adding another keeps the count, but the added one is marked `baru`. Quantities are
    // compared with a tolerance because steps of 0.1 are not exact; 1.1 taken back to 1 counts as
    // unchanged.
    bool berubah() const {
        if (baris_.size() != wo_.items.size())
            return true;
        return std::any_of(baris_.begin(), baris_.end(), [](const Baris &b) {
            return b.baru || b.diskonDiubah || std::abs(b.qty - b.qtyAwal) > 0.001;
        });
    }

    qint64 total() const {
        qint64 n = 0;
        for (const Baris &b : baris_)
            n += b.jumlah();
        return n;
    }

    // ---- the catalogue

    void pilihJenis(JenisItem j) {
        if (j == jenis_)
            return;
        jenis_ = j;
        for (const auto &[jj, c] : std::as_const(chipJenis_))
            c->aturDipilih(jj == j);
        tugas::jalankan(muat());
    }

    // Loads the catalogue for the current kind and search text. The sample is filled in directly;
    // a server search may overlap with a later one, and only the latest may touch the dialog. Rows
    // from the previous search stay until new ones arrive.
    QCoro::Task<void> muat() {
        const QString teks = cari_->text();
        if (!online()) {
            aturHasil(master_wo_api::katalogContoh(jenis_, teks));
            co_return;
        }
        QPointer<DialogUbahItem> diri(this);
        // Each search takes a number. If search 4 starts while 3 is on its way, the reply to 3
        // finds nomor_ at 4 and is dropped.
        const int ini = ++nomor_;
        memuat_ = true;
        galatKatalog_->clear();
        adaGalatKatalog_ = false;
        segarkanKatalog();
        std::optional<QList<ItemKatalog>> hasil;
        QString galat;
        try {
            hasil = co_await master_wo_api::cariKatalogApi(*layanan::api(), jenis_, teks, unit(),
                                                           {.idPelanggan = wo_.idPelanggan});
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        // The dialog may have been closed during the wait, so `diri` is tested before any member
        // is read. An outdated reply also leaves memuat_ alone, since the newer search is still
        // loading.
        if (!diri || ini != nomor_)
            co_return;
        memuat_ = false;
        if (hasil) {
            aturHasil(std::move(*hasil));
            co_return;
        }
        adaGalatKatalog_ = true;
        galatKatalog_->setText(galat);
        segarkanKatalog();
    }

    // Replaces all catalogue rows with the given entries, in their order. Each row's callback
    // holds its own copy of the entry and so does not depend on the `hasil` list.
    void aturHasil(QList<ItemKatalog> hasil) {
        memuat_ = false;
        buangSemua(tataKatalog_, rowKatalog_);
        for (const ItemKatalog &k : hasil) {
            auto *r = new BarisKatalog(
                k, [this, k](bool halus) { tambah(k, halus); }, gulirKatalog_->widget());
            tataKatalog_->insertWidget(static_cast<int>(rowKatalog_.size()), r);
            r->show();
            rowKatalog_.append(r);
        }
        segarkanKatalog();
    }

    // Shows exactly one of error, spinner, "no result" and list. An error wins over the rest, and
    // the spinner appears only when there are no older rows to keep showing. It also runs after
    // every edit of the lines, because the quantity marks and the sold-out state depend on them.
    void segarkanKatalog() {
        const bool adaHasil = !rowKatalog_.isEmpty();
        galatKatalog_->setVisible(adaGalatKatalog_);
        putar_->setVisible(!adaGalatKatalog_ && memuat_ && !adaHasil);
        tanpaHasil_->setVisible(!adaGalatKatalog_ && !memuat_ && !adaHasil);
        gulirKatalog_->setVisible(!adaGalatKatalog_ && adaHasil);
        for (BarisKatalog *r : std::as_const(rowKatalog_)) {
            const int i = cocok(r->entri());
            // The pointer into baris_ is used only during this call; the list may move its
            // elements at the next change.
            r->tampilkan(i >= 0 ? &baris_[i] : nullptr, unit());
        }
    }

    // ---- saving and closing

    void segarkan() {
        kosong_->setVisible(baris_.isEmpty());
        subtotal_->setText(QStringLiteral("Subtotal ") + format::rupiah(total()));
        rakit::tampilkanPesan(galat_, pesanSimpan_, !tersimpan_);
        batal_->setEnabled(!sibuk_);
        simpan_->setText(sibuk_ ? QStringLiteral("Menyimpan…") : QStringLiteral("Simpan"));
        simpan_->setEnabled(!sibuk_ && berubah());
        segarkanKatalog();
    }

    // Closing is refused while a save is running, so its outcome can still be shown here.
    void batal() {
        if (!sibuk_)
            penutup_.tutup(false);
    }

    // Sends the whole list and handles three outcomes: saved closes the dialog with true; already
    // saved reloads the lines and says so; a failure shows its message and keeps the edit. After
    // every wait the dialog is checked for being gone before a member is used.
    QCoro::Task<void> simpan() {
        if (sibuk_)
            co_return;
        // An empty list is refused here and nothing is sent. The lines are still unsaved, so the
        // message must count as a failure.
        if (baris_.isEmpty()) {
            tersimpan_ = false;
            pesanSimpan_ = QStringLiteral("Work order harus punya minimal satu jasa atau part.");
            segarkan();
            co_return;
        }
        QPointer<DialogUbahItem> diri(this);
        // Set before the first wait, so a second click or an edit finds the dialog busy from the
        // start.
        sibuk_ = true;
        pesanSimpan_.reset();
        segarkan();
        QList<BarisUbahItem> kirim;
        for (const Baris &b : std::as_const(baris_))
            kirim.append(b.keKirim());
        std::optional<QString> galat;
        std::optional<WorkOrder> segar;
        bool sudahAda = false;
        try {
            sudahAda =
                co_await wo_api::aksiUbahItem(wo_, std::move(kirim)) == wo_api::HasilUbah::sudahAda;
        } catch (const wo_api::WoBerubah &e) {
            // This failure brings the work order as the server has it now. It is kept aside and
            // applied after the wait, once the dialog is known to be still there.
            galat = pesan_galat::teks(e);
            segar = e.segar;
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        if (!diri)
            co_return;
        if (sudahAda) {
            co_await ambilTersimpan(); // still busy: nothing is edited meanwhile
            if (!diri)
                co_return;
        }
        sibuk_ = false;
        // The edit is moved onto the fresh copy but not sent again: the message is shown and the
        // user presses save once more.
        if (segar)
            pindahKe(*segar);
        if (!galat && !sudahAda) {
            penutup_.tutup(true);
            co_return;
        }
        // The lines the server holds already are these (an earlier save whose reply was
        // lost): nothing was sent, and the dialog says so.
        tersimpan_ = sudahAda;
        pesanSimpan_ = sudahAda ? QStringLiteral("Item ini sudah tersimpan.") : galat;
        segarkan();
    }

    // The server holds the edit already: its lines, with their ids, replace the dialog's, so
    // none is still shown as new and a further edit starts from what is saved. A copy that
    // could not be read leaves the lines as they are.
    QCoro::Task<void> ambilTersimpan() {
        QPointer<DialogUbahItem> diri(this);
        const WorkOrder segar = co_await wo_api::muatWoSegar(wo_);
        if (!diri || segar == wo_)
            co_return;
        // wo_ is replaced along with the lines, since berubah() compares the two. Nothing then
        // counts as changed and the save button goes off.
        wo_ = segar;
        baris_.clear();
        for (const ItemWo &i : segar.items)
            baris_.append(Baris::dariItem(i));
        tampilkanSemua();
    }

    // Rebuilds every row after baris_ was replaced as a whole. It does not refresh the subtotal or
    // the buttons; simpan() calls segarkan() after both paths that lead here.
    void tampilkanSemua() {
        buangSemua(tataBaris_, row_);
        for (int i = 0; i < baris_.size(); ++i)
            tambahRow(i);
    }

    // The user's edit made on `segar`, the lines as another desk left them: the lines the
    // user removed stay removed, a quantity or discount the user changed stays changed, the
    // new lines stay added, and every other line is as the server holds it now.
    void pindahKe(const WorkOrder &segar) {
        // Tells whether a line was in the copy this edit started from. A line missing from the
        // dialog but found there was removed by the user; one missing from both was added at
        // another desk and is kept.
        const auto punyaDasar = [this](const ItemWo &i) {
            return std::any_of(wo_.items.begin(), wo_.items.end(),
                               [&i](const ItemWo &d) { return i.id && d.id == i.id; });
        };
        QList<Baris> hasil;
        for (const ItemWo &i : segar.items) {
            // Lines are matched by their stored id. New lines have none and are carried over
            // separately below.
            const auto punya = std::find_if(baris_.begin(), baris_.end(), [&i](const Baris &b) {
                return !b.baru && i.id && b.idBaris == i.id;
            });
            if (punya == baris_.end() && punyaDasar(i))
                continue;
            Baris b = Baris::dariItem(i);
            // The server's quantity becomes the new opening value, and the user's wins only if it
            // was changed. Opened at 2, set to 3 here and to 5 elsewhere: the line shows 3 with 5
            // as its opening value, so it still counts as a change. Left at 2 here, it becomes 5.
            if (punya != baris_.end() && std::abs(punya->qty - punya->qtyAwal) > 0.001)
                b.qty = punya->qty;
            if (punya != baris_.end() && punya->diskonDiubah) {
                b.mode = punya->mode;
                b.nilai = punya->nilai;
                b.diskonDiubah = true;
            }
            hasil.append(b);
        }
        // Lines added here go after the server's, in the order they were added.
        for (const Baris &b : std::as_const(baris_))
            if (b.baru)
                hasil.append(b);
        // Replaced last, because punyaDasar() compares against the old copy during the loop above.
        wo_ = segar;
        baris_ = hasil;
        tampilkanSemua();
    }

    // The copy the edit is based on. It is sent with the save and replaced whenever a fresher one
    // is taken over, always together with baris_.
    WorkOrder wo_;
    dialog_standar::Penutup<bool> penutup_;
    // The working lines; row_ holds their widgets at the same positions, and the two lists must
    // grow and shrink together.
    QList<Baris> baris_;
    AksiBaris aksi_;
    JenisItem jenis_ = JenisItem::jasa;
    bool memuat_ = false;
    bool adaGalatKatalog_ = false;
    // Number of the latest server search, by which muat() recognises outdated replies.
    int nomor_ = 0;
    std::optional<QString> pesanSimpan_;
    bool tersimpan_ = false; // the message says the lines are saved already: no failure

    QVBoxLayout *tataBaris_ = nullptr;
    QList<BarisItem *> row_;
    QLabel *kosong_ = nullptr;
    QScrollArea *gulirBaris_ = nullptr;
    QList<std::pair<JenisItem, bagian_dialog::PilihChip *>> chipJenis_;
    QLineEdit *cari_ = nullptr;
    QTimer tunda_;
    QLabel *galatKatalog_ = nullptr;
    Putaran *putar_ = nullptr;
    QLabel *tanpaHasil_ = nullptr;
    QVBoxLayout *tataKatalog_ = nullptr;
    QScrollArea *gulirKatalog_ = nullptr;
    QList<BarisKatalog *> rowKatalog_;
    QLabel *galat_ = nullptr;
    QLabel *subtotal_ = nullptr;
    QPushButton *batal_ = nullptr;
    QPushButton *simpan_ = nullptr;
};

} // namespace

// Gives true only when a save closed the dialog. Cancelling gives false, and so does a dialog that
// ends without an answer. A tap outside does not dismiss it, so an edit is not lost by accident.
QCoro::Task<bool> tampilkanUbahItem(QWidget *konteks, WorkOrder wo) {
    dialog_standar::Pembangun<bool> pembangun =
        [wo = std::move(wo)](dialog_standar::Penutup<bool> penutup) -> QWidget * {
        return new DialogUbahItem(wo, std::move(penutup));
    };
    const std::optional<bool> jawab = co_await dialog_standar::tampilDialog<bool>(
        konteks, std::move(pembangun), {.barrierDismissible = false});
    co_return jawab.value_or(false);
}

} // namespace dialog_ubah_item
