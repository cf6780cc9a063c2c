/*
 * Runs the cashier's shift dialog, in which a shift is opened with its starting cash, followed
 * while it runs, closed against the counted cash and then summed up. `DialogShift` derives one of
 * three views from `ditutup_` and the active shift, and its listeners on the shared shift and
 * session state all lead to `bangun()`, which either refreshes the figures in place or swaps the
 * whole view. The input fields, the counts, the busy flag and the error text belong to the dialog,
 * not to a view, so they survive a swap. Opening and closing are coroutines that set the busy flag
 * around the server call and check after each wait that the dialog still exists.
 */
#include "screens/kasir/dialog_shift.h"

#include "data/api/sesi.h"
#include "data/api/shift_api.h"
#include "data/keadaan/shift_state.h"
#include "data/pesan_galat.h"
#include "screens/bagian_layar.h"
#include "services/api_galat.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/ribuan.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/galat_medan.h"
#include "widgets/gulir_pas.h"
#include "widgets/ikon_garis.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>

namespace dialog_shift {

namespace {

using Gambar = std::function<void(QPainter &)>;

constexpr int lebarDialog = 920;
constexpr int tinggiDialog = 700;
constexpr int jarakDialog = 24;
constexpr int jarakKolom = 16;
constexpr int jarakKotak = 16;
constexpr qreal radiusKotak = 16;
// How many closed shifts the history box lists, taken from the front of the list.
constexpr int jumlahRiwayat = 6;
// Upper bound of one denomination's count. `buatPecahan()` reserves room for the text "9999", so a
// bound with more digits needs a wider label there too.
constexpr int hitungMaks = 9999;
constexpr int panjangCatatan = 200;

// The order here is the order of the tiles in the counter, and `hitung_` takes its indices from
// it.
const QList<qint64> semuaPecahan{100000, 50000, 20000, 10000, 5000, 2000, 1000, 500, 200, 100};
// Amounts of the shortcut buttons under the opening cash, laid out two to a row in this order.
const QList<qint64> jumlahCepat{100000, 200000, 500000, 1000000};

using rakit::palet;

// ---- what the figures say -------------------------------------------------------------

struct BarisAngka {
    // Both strings are ready to show: sign and currency are already part of `nilai`, so
    // `barisNilai()` does no formatting.
    QString label;
    QString nilai;
};

// A flow out of the drawer: shown as taken out when positive, as put in when negative.
QString keluar(qint64 n) {
    // The sign is written separately and the amount made absolute: 50000 gives "- " before the
    // formatted 50000, and -50000 gives "+ " before the same figure. Zero counts as positive.
    return (n >= 0 ? QStringLiteral("- ") : QStringLiteral("+ ")) + format::rupiah(qAbs(n));
}

// Mirror of `keluar()` for money coming in: 50000 gets "+ " and -50000 gets "- ".
QString masuk(qint64 n) {
    return (n >= 0 ? QStringLiteral("+ ") : QStringLiteral("- ")) + format::rupiah(qAbs(n));
}

// How the expected cash comes about; the rarer flows only when they moved money.
QList<BarisAngka> barisPerhitungan(const TotalShift &t) {
    // These first three rows stay even when their amounts are zero, so the calculation keeps a
    // fixed beginning.
    QList<BarisAngka> baris{
        {QStringLiteral("Kas awal"), format::rupiah(t.kasAwal)},
        {QStringLiteral("Penjualan tunai"),
         QStringLiteral("+ ") + format::rupiah(t.penjualanTunai())},
        {QStringLiteral("Pengeluaran tunai"), QStringLiteral("- ") + format::rupiah(t.kasKeluar)},
    };
    // `n` only decides whether the row appears; the caller has already chosen the sign and
    // formatted the text. Negative amounts pass as well, since a net flow can go either way.
    const auto tambah = [&](qint64 n, const QString &label, const QString &nilai) {
        if (n != 0)
            baris.append({label, nilai});
    };
    tambah(t.kasRetur, QStringLiteral("Retur tunai"), keluar(t.kasRetur));
    tambah(t.kasTransfer, QStringLiteral("Setoran / tarik tunai"), keluar(t.kasTransfer));
    tambah(t.kasUangMuka, QStringLiteral("Uang muka tunai (bersih)"), masuk(t.kasUangMuka));
    tambah(t.kasPiutang, QStringLiteral("Cicilan piutang tunai"),
           QStringLiteral("+ ") + format::rupiah(t.kasPiutang));
    tambah(t.kasBebas, QStringLiteral("Penerimaan gratis tunai (bersih)"), masuk(t.kasBebas));
    tambah(t.kasBon, QStringLiteral("Kas bon karyawan"), keluar(t.kasBon));
    return baris;
}

QList<BarisAngka> barisPenjualan(const TotalShift &t) {
    // A list and not a map, because its order is the order of the rows on screen.
    static const QList<std::pair<MetodeBayar, QString>> label{
        {MetodeBayar::tunai, QStringLiteral("Tunai")},
        {MetodeBayar::qris, QStringLiteral("QRIS")},
        {MetodeBayar::kartu, QStringLiteral("Kartu debit/kredit")},
        {MetodeBayar::transfer, QStringLiteral("Transfer bank")},
        {MetodeBayar::tempo, QStringLiteral("Tempo/piutang")},
    };
    QList<BarisAngka> baris{
        {QStringLiteral("Jumlah transaksi"), QString::number(t.jumlahTransaksi)}};
    // A payment method that is missing from the totals reads as 0 and is skipped like a zero one.
    // With cash at 150000 and QRIS at 0, the box shows the transaction count and "Tunai" and
    // nothing else.
    for (const auto &[metode, teks] : label)
        if (const qint64 n = t.perMetode.value(metode, 0); n > 0)
            baris.append({teks, format::rupiah(n)});
    return baris;
}

// ---- small views ----------------------------------------------------------------------

using rakit::kosongkanTata;
using rakit::label;

QLabel *paragraf(const QString &teks, QWidget *induk = nullptr) {
    QLabel *l = label(teks, 12.5, 400, palet().teksRedup, induk);
    l->setWordWrap(true);
    return l;
}

// A rounded surface in one fill with a hairline border; the boxes, the green card and
// the difference panel.
class Panel : public bagian_layar::Kotak {
public:
    // Fixes the corner radius, so callers choose just the fill and the border colour.
    Panel(const QColor &isi, const QColor &garis, QWidget *induk = nullptr)
        : Kotak(isi, garis, radiusKotak, induk) {}
};

// A white box with a bold title; the caller fills its column.
QVBoxLayout *kotak(Panel *&panel, const QString &judul, const QString &nama) {
    // The panel is made without a parent and handed out through the reference; the caller must put
    // it in a layout, which then takes ownership. The returned column already belongs to the
    // panel.
    panel = new Panel(palet().permukaan, palet().garisLembut);
    panel->setObjectName(nama);
    auto *kolom = new QVBoxLayout(panel);
    kolom->setContentsMargins(jarakKotak, jarakKotak, jarakKotak, jarakKotak);
    kolom->setSpacing(10);
    kolom->addWidget(label(judul, 14.5, 800, palet().teks, panel));
    return kolom;
}

// A one-pixel panel whose fill and border share a colour, used as a separator between rows.
QWidget *garis() {
    auto *g = new Panel(palet().garisLembut, palet().garisLembut);
    g->setFixedHeight(1);
    return g;
}

// A label at the left and its amount at the right.
QWidget *barisNilai(const BarisAngka &b, bool tebal, const QColor &warna = palet().teks) {
    // In a bold row the given colour covers the label as well as the amount; in a normal row it
    // colours the amount alone. The fixed object names let a row and its amount be found whatever
    // the text.
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("baris-nilai"));
    auto *baris = new QHBoxLayout(w);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->addWidget(label(b.label, 13, tebal ? 800 : 500, tebal ? warna : palet().teksKedua, w));
    baris->addStretch(1);
    QLabel *nilai = label(b.nilai, 13, tebal ? 800 : 600, warna, w);
    nilai->setObjectName(QStringLiteral("nilai"));
    baris->addWidget(nilai);
    return w;
}

// Adds `w` to a view that is already shown and shows it at once, as kosongkanTata hides what
// it replaces at once: no frame shows the view without either.
void tambahTampil(QLayout *tata, QWidget *w) {
    tata->addWidget(w);
    // Without this, Qt shows a widget added under a visible parent through a queued call, that is,
    // only once control is back in the event loop.
    w->show();
}

// The glyph functions set no pen of their own; they draw with what the painter carries. Both
// strokes cross at (12, 12), the point on which the minus and plus glyphs are centred too.
void gambarSilang(QPainter &p) {
    p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
    p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
}

void gambarCentang(QPainter &p) {
    p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)}));
}

// A balance: post, beam and two hanging pans.
void gambarTimbangan(QPainter &p) {
    p.drawLine(QPointF(12, 4), QPointF(12, 20));
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
    p.drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
    // One pan hangs from the beam at x = 6 and one at x = 18. The polyline runs from the rim at y
    // = 14 up to the beam at y = 7 and back down; the arc, measured in sixteenths of a degree,
    // sweeps 180 degrees from the left and so draws the lower half of the circle.
    for (const qreal x : {6.0, 18.0}) {
        p.drawPolyline(QPolygonF({QPointF(x - 3.5, 14), QPointF(x, 7), QPointF(x + 3.5, 14)}));
        p.drawArc(QRectF(x - 3.5, 10.5, 7, 7), 180 * 16, 180 * 16);
    }
}

void gambarKurang(QPainter &p) {
    p.drawLine(QPointF(7, 12), QPointF(17, 12));
}

void gambarTambah(QPainter &p) {
    p.drawLine(QPointF(7, 12), QPointF(17, 12));
    p.drawLine(QPointF(12, 7), QPointF(12, 17));
}

// A round icon on an accent: the badge of the result and the counter's steppers.
class Bulat : public QAbstractButton {
public:
    // Takes no keyboard focus, so clicking a stepper leaves the cursor in the field that had it.
    Bulat(int sisi, qreal ukuranIkon, Gambar gambar, const Aksen &aksen, QWidget *induk = nullptr)
        : QAbstractButton(induk)
        , ukuranIkon_(ukuranIkon)
        , gambar_(std::move(gambar))
        , aksen_(aksen) {
        setFixedSize(sisi, sisi);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The pressed state shows as a lightened main colour and the resting state as the accent's
        // soft one; the icon keeps its dark tone in both.
        p.setBrush(isDown() ? aksen_.utama.lighter(150) : aksen_.lembut);
        p.drawEllipse(QRectF(rect()));
        // The icon square is centred on the exact middle in floating point, so odd differences
        // between button and icon size do not push it half a pixel aside.
        QRectF kotak(0, 0, ukuranIkon_, ukuranIkon_);
        kotak.moveCenter(QRectF(rect()).center());
        ikon_garis::lukis(p, kotak, aksen_.tua, gambar_);
    }

private:
    qreal ukuranIkon_;
    Gambar gambar_;
    Aksen aksen_;
};

// An amount field: thousands as they are typed, "Rp " before them, and the refusal of what
// is not a whole amount under it.
class MedanRupiah : public QLineEdit {
public:
    // The prefix is a child label laid over the field and not part of the text, so `text()` holds
    // just what was typed and can go straight to the `ribuan` functions.
    MedanRupiah(const QString &nama, QWidget *induk)
        : QLineEdit(induk)
        , awalan_(label(QStringLiteral("Rp "), 14, 600, palet().teksKedua, this)) {
        setObjectName(nama);
        setValidator(new ribuan::RibuanFormatter(this));
        setInputMethodHints(Qt::ImhDigitsOnly);
        setFont(AppTheme::font(14, 600));
        // Clicks on the prefix reach the field beneath it and place the cursor there.
        awalan_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The label must have its final size before its width is used as the left text margin,
        // otherwise the typed digits would run under the prefix.
        awalan_->adjustSize();
        setTextMargins(awalan_->width(), 0, 0, 0);
    }

    // The line under the field, laid out by the form that shows the field.
    QLabel *buatGalat(QWidget *induk) {
        // The error label's name is built from the field's own, for example "galat-kas-awal", so
        // the constructor has to have named the field first. Each form that takes the field in
        // asks for a new label, as the label goes with the view while the field stays.
        return galat_medan::pasang(this, ribuan::galatRibuan, induk,
                                   QStringLiteral("galat-") + objectName());
    }

protected:
    void resizeEvent(QResizeEvent *e) override {
        QLineEdit::resizeEvent(e);
        // The prefix starts after the theme's left padding plus the border width and is centred
        // vertically. It is placed here because the height is known only once a layout has sized
        // the field.
        const GayaMasukan &m = AppTheme::terpasang().masukan;
        awalan_->move(m.jarakIsi.left() + qRound(m.garis.tebal),
                      (height() - awalan_->height()) / 2);
    }

private:
    QLabel *awalan_;
};

// "Tutup shift?": true only for "Ya, tutup shift".
QCoro::Task<bool> konfirmasiTutup(QWidget *konteks, qint64 kasFisik) {
    // The question repeats the counted amount so that it can be checked before it is recorded. The
    // text is finished here and copied into the builder, which then depends on nothing in this
    // coroutine.
    const QString teks = QStringLiteral("Kas fisik ") + format::rupiah(kasFisik) +
                         QStringLiteral(" akan dicatat dan shift ditutup. Setelah ini transaksi "
                                        "berikutnya butuh shift baru.");
    // Built outside the awaited call: GCC 12 destroys a capturing temporary of a co_await
    // expression twice.
    dialog_standar::Pembangun<bool> pembangun =
        [teks](dialog_standar::Penutup<bool> penutup) -> QWidget * {
        auto *kartu = new dialog_standar::KartuDialog(penutup.induk());
        kartu->setObjectName(QStringLiteral("konfirmasi-tutup-shift"));
        kartu->setMaximumWidth(440);
        auto *kolom = new QVBoxLayout(kartu);
        kolom->setContentsMargins(jarakDialog, jarakDialog, jarakDialog, jarakDialog);
        kolom->setSpacing(10);
        kolom->addWidget(label(QStringLiteral("Tutup shift?"), 18, 800, palet().teks, kartu));
        QLabel *isi = paragraf(teks, kartu);
        AppTheme::aturTeks(isi, 13, 500, palet().teksKedua);
        kolom->addWidget(isi);
        kolom->addSpacing(8);
        auto *tombol = new QHBoxLayout;
        tombol->addStretch(1);
        auto *batal = new QPushButton(QStringLiteral("Batal"), kartu);
        batal->setObjectName(QStringLiteral("batal"));
        QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(false); });
        tombol->addWidget(batal);
        auto *ya = new QPushButton(QStringLiteral("Ya, tutup shift"), kartu);
        ya->setObjectName(QStringLiteral("ya"));
        AppTheme::aturJenis(ya, JenisTombol::bahaya);
        QObject::connect(ya, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(true); });
        tombol->addWidget(ya);
        kolom->addLayout(tombol);
        // Focus starts on the answer that changes nothing, so a stray press of the space bar does
        // not close the shift.
        batal->setFocus();
        return kartu;
    };
    const std::optional<bool> jawab =
        co_await dialog_standar::tampilDialog<bool>(konteks, std::move(pembangun));
    // Dismissing the question without a button gives no value, and that counts as "no".
    co_return jawab.value_or(false);
}

// ---- the dialog -----------------------------------------------------------------------

class DialogShift : public dialog_standar::KartuLebar {
public:
    // The three input fields are created once with the dialog as parent and move in and out of the
    // views later. The result type is bool, yet `tampilkanShiftKas()` ignores the value.
    explicit DialogShift(dialog_standar::Penutup<bool> penutup)
        : dialog_standar::KartuLebar(lebarDialog, penutup.induk())
        , penutup_(std::move(penutup))
        , badan_(new GulirPas(this))
        , kasAwal_(new MedanRupiah(QStringLiteral("kas-awal"), this))
        , kasFisik_(new MedanRupiah(QStringLiteral("kas-fisik"), this))
        , catatan_(new QLineEdit(this)) {
        setObjectName(QStringLiteral("dialog-shift"));
        setMaximumSize(lebarDialog, tinggiDialog);
        // One entry per denomination, starting at zero. The counts live here and not in the tiles,
        // so a rebuilt counter shows them again.
        for (const qint64 p : semuaPecahan)
            hitung_.append({p, 0});
        catatan_->setObjectName(QStringLiteral("catatan"));
        catatan_->setMaxLength(panjangCatatan);
        catatan_->setPlaceholderText(QStringLiteral("Mis. selisih karena uang kembalian"));
        // Until a form takes them in, the fields sit directly in the dialog without a layout; left
        // visible, they would appear at its top left corner.
        for (QWidget *medan : {static_cast<QWidget *>(kasAwal_), static_cast<QWidget *>(kasFisik_),
                               static_cast<QWidget *>(catatan_)})
            medan->hide();
        // Enter does the same as the button. It arrives even while the button is disabled, which
        // is why `buka()` repeats the checks itself.
        connect(kasAwal_, &QLineEdit::returnPressed, this, [this] { tugas::jalankan(buka()); });
        // Fires for typed text and for the sums that `setPecahan()` writes, so both ways of
        // entering the cash update the difference panel.
        connect(kasFisik_, &QLineEdit::textChanged, this, [this] { segarkanSelisih(); });
        connect(kasAwal_, &QLineEdit::textChanged, this, [this] { segarkanSibuk(); });

        auto *kolom = new QVBoxLayout(this);
        kolom->setContentsMargins(jarakDialog, jarakDialog - 4, jarakDialog, jarakDialog);
        kolom->setSpacing(14);
        kolom->addLayout(barisKepala());
        kolom->addWidget(badan_, 1);

        // These listeners replace the view only if its kind changed; the running view therefore
        // keeps its form, and what is being typed there, when new totals arrive.
        shift_state::shiftAktif().dengar(this, [this] { bangun(); });
        shift_api::totalShiftAktif().dengar(this, [this] { bangun(); });
        shift_state::riwayatShift().dengar(this, [this] { bangun(); });
        // A change of user forces a rebuild: the permission decides whether the forms have fields
        // at all, while the kind of view may well stay the same.
        sesi::penggunaAktif().dengar(this, [this] { bangun(true); });
        shift_api::tutupTerselesaikan().dengar(this, [this] { ambilTutupTerselesaikan(); });
        // The first build shows what is known already. A close that was settled earlier is picked
        // up next, and last comes the load whose figures arrive later.
        bangun();
        ambilTutupTerselesaikan();
        tugas::jalankan(muatAwal());
    }

protected:
    // The field to type into is chosen as the dialog shows, when the view it belongs to
    // is known; the opener keeps a focus taken then.
    void showEvent(QShowEvent *e) override {
        dialog_standar::KartuDialog::showEvent(e);
        // `fokus_` is null when the account may not open or close a shift, because the form then
        // has no field to type into.
        if (fokus_)
            fokus_->setFocus();
    }

private:
    enum class Tampilan { hasil, belumBuka, berjalan };

    QHBoxLayout *barisKepala() {
        auto *baris = new QHBoxLayout;
        QLabel *judul = label(QStringLiteral("Shift & Kas"), 19, 800, palet().teks, this);
        judul->setObjectName(QStringLiteral("judul"));
        baris->addWidget(judul, 1);
        auto *tutup = new QToolButton(this);
        tutup->setObjectName(QStringLiteral("tutup"));
        tutup->setToolTip(QStringLiteral("Tutup"));
        tutup->setAutoRaise(true);
        tutup->setCursor(Qt::PointingHandCursor);
        tutup->setIcon(ikon_garis::buat(20, [](QPainter &p, const QRectF &k) {
            ikon_garis::lukis(p, k, palet().teksKedua, gambarSilang);
        }));
        tutup->setIconSize(QSize(20, 20));
        tutup->setFixedSize(36, 36);
        // Leaves the dialog without an answer, unlike "Selesai" in the result view, which closes
        // it with true.
        connect(tutup, &QToolButton::clicked, this, [this] { penutup_.batal(); });
        baris->addWidget(tutup);
        return baris;
    }

    // A close whose reply was lost, settled since by a read of the server: its summary takes
    // the place of what was shown, and the refusal of its press goes.
    void ambilTutupTerselesaikan() {
        // A copy on purpose: the shared value is cleared below, and a reference to it would lose
        // the summary.
        std::optional<ShiftKas> ditutup = shift_api::tutupTerselesaikan().nilai();
        if (!ditutup)
            return;
        // Taken once, so the same summary does not come up again when the dialog is next opened.
        // Should clearing it call the listener again, that nested call finds no value and returns
        // at the check above.
        shift_api::tutupTerselesaikan().setel(std::nullopt);
        ditutup_ = std::move(ditutup);
        aturGalat(std::nullopt);
        // With `ditutup_` set, this switches to the result view.
        bangun();
    }

    // The figures shown once the load started at opening has come in.
    QCoro::Task<void> muatAwal() {
        // The dialog can be closed during the load. The guarded pointer turns null when that
        // happens, and the members are then left untouched.
        QPointer<DialogShift> diri(this);
        co_await segarkanShift();
        if (diri)
            diri->bangun();
    }

    Tampilan tampilanSaatIni() const {
        // The result takes precedence over the active shift. After a close there is no active
        // shift any more, and without this order the summary would give way to the opening form.
        if (ditutup_)
            return Tampilan::hasil;
        return shift_state::shiftAktif().nilai() ? Tampilan::berjalan : Tampilan::belumBuka;
    }

    // A new view when its kind changed (or `paksa`), else only its figures and history.
    void bangun(bool paksa = false) {
        // Two paths: the same kind of view keeps its widgets and refreshes just the figures and
        // history, while a new kind or a forced call goes through the full exchange. The steps of
        // the exchange depend on their order: rescue the fields, drop the old pointers, build,
        // install, fill.
        const Tampilan jenis = tampilanSaatIni();
        if (jenis_ == jenis && !paksa) {
            segarkanAngka();
            segarkanRiwayat();
            return;
        }
        // The fields outlive the views they sit in.
        if (QWidget *lama = badan_->widget())
            for (QWidget *medan :
                 {static_cast<QWidget *>(kasAwal_), static_cast<QWidget *>(kasFisik_),
                  static_cast<QWidget *>(catatan_)})
                if (lama->isAncestorOf(medan)) {
                    // Hidden before it goes back to the dialog, so it does not float over the
                    // content while no view holds it. The form that takes it in next calls
                    // `show()`.
                    medan->hide();
                    medan->setParent(this);
                }
        // Must come before the builders, which write the new widgets into the same members that
        // this clears.
        lepasTampilan();
        jenis_ = jenis;
        QWidget *baru = nullptr;
        switch (jenis) {
        case Tampilan::hasil:
            baru = buatHasil();
            break;
        case Tampilan::belumBuka:
            baru = buatBelumBuka();
            break;
        case Tampilan::berjalan:
            baru = buatBerjalan();
            break;
        }
        // Replaces the old view; by now the fields have been moved out of it, so they do not go
        // with it.
        badan_->pasang(baru);
        // Moving a field into the new view took its focus away; a confirmation lying over
        // the dialog keeps its own.
        if (fokus_ && (!isVisible() || dialog_standar::isiTeratas(this) == this))
            fokus_->setFocus();
        // The builders leave their containers, button captions and error label empty. These calls
        // fill them from state held outside the view, so an error or a busy caption carries over
        // into a view built in the meantime.
        segarkanAngka();
        segarkanRiwayat();
        segarkanSibuk();
        tampilkanGalat();
        segarkanSelisih();
    }

    // Forgets the views of the view that goes.
    void lepasTampilan() {
        // The refresh functions test these pointers for null to learn whether the current view has
        // the part. One left set would point into a view that is gone, so a new view pointer needs
        // its line here too. `labelHitung_` is emptied because its positions must match the tiles
        // built next.
        angka_ = nullptr;
        riwayat_ = nullptr;
        galat_ = nullptr;
        tombolBuka_ = nullptr;
        tombolTutup_ = nullptr;
        tombolPecahan_ = nullptr;
        pecahan_ = nullptr;
        selisih_ = nullptr;
        labelSelisih_ = nullptr;
        nilaiSelisih_ = nullptr;
        labelHitung_.clear();
        fokus_ = nullptr;
    }

    // Both columns get the same stretch and so share the width equally. Adding the layouts also
    // makes the widgets inside them, so far without a parent, children of `isi`.
    QWidget *isiDuaKolom(QLayout *kiri, QLayout *kanan) {
        auto *isi = new QWidget;
        auto *baris = new QHBoxLayout(isi);
        baris->setContentsMargins(0, 0, 0, 0);
        baris->setSpacing(jarakKolom);
        baris->addLayout(kiri, 1);
        baris->addLayout(kanan, 1);
        return isi;
    }

    QVBoxLayout *kolomAtas() {
        auto *kolom = new QVBoxLayout;
        kolom->setSpacing(jarakKolom);
        // Top alignment keeps the boxes at their natural height when the other column is longer.
        kolom->setAlignment(Qt::AlignTop);
        return kolom;
    }

    // Just the empty holder: `segarkanRiwayat()` puts the box into it and can replace that box
    // without touching the rest of the view.
    QWidget *wadahRiwayat() {
        riwayat_ = new QWidget;
        riwayat_->setObjectName(QStringLiteral("wadah-riwayat"));
        auto *tata = new QVBoxLayout(riwayat_);
        tata->setContentsMargins(0, 0, 0, 0);
        return riwayat_;
    }

    // ---- not open

    QWidget *buatBelumBuka() {
        QVBoxLayout *kiri = kolomAtas();
        kiri->addWidget(buatFormBuka());
        QVBoxLayout *kanan = kolomAtas();
        kanan->addWidget(wadahRiwayat());
        return isiDuaKolom(kiri, kanan);
    }

    QWidget *buatFormBuka() {
        Panel *panel = nullptr;
        QVBoxLayout *kolom =
            kotak(panel, QStringLiteral("Buka shift"), QStringLiteral("form-buka"));
        kolom->addWidget(paragraf(QStringLiteral("Belum ada shift berjalan. Isi kas awal (uang di "
                                                 "laci saat mulai bertugas)."),
                                  panel));
        // Without the permission the form ends here. The field stays hidden in the dialog, and the
        // button, error label and focus pointers stay null, which the refresh functions allow for.
        if (!bisaKelolaShift()) {
            kolom->addWidget(tolak(QStringLiteral("Akun ini tidak punya izin membuka shift.")));
            return panel;
        }
        kolom->addLayout(rakit::berlabel(QStringLiteral("Kas awal"), kasAwal_));
        // The field was hidden when it was created or taken out of an earlier view, and adding it
        // to a layout does not undo an explicit hide.
        kasAwal_->show();
        kolom->addWidget(kasAwal_->buatGalat(panel));
        // Two to a row: four amounts up to "Rp 1.000.000" do not fit the half of the dialog.
        auto *cepat = new QGridLayout;
        cepat->setSpacing(8);
        for (const qint64 n : jumlahCepat) {
            auto *tombol = new QPushButton(format::rupiah(n), panel);
            tombol->setObjectName(QStringLiteral("cepat-%1").arg(n));
            tombol->setCursor(Qt::PointingHandCursor);
            connect(tombol, &QPushButton::clicked, this, [this, n] {
                // Writing the text fires `textChanged`, which brings the open button up to date,
                // just as typing would. The focus returns to the field so that Enter opens the
                // shift at once.
                kasAwal_->setText(format::angka(n));
                kasAwal_->setFocus();
            });
            // Read before the button is added, so it is that button's index: 0 and 1 fill the
            // first row, 2 and 3 the second.
            const int i = cepat->count();
            cepat->addWidget(tombol, i / 2, i % 2);
        }
        kolom->addLayout(cepat);
        kolom->addWidget(buatGalat(panel));
        // Made without a caption; `segarkanSibuk()` sets it, as the text depends on whether a
        // request is running.
        tombolBuka_ = new QPushButton(panel);
        tombolBuka_->setObjectName(QStringLiteral("tombol-buka"));
        AppTheme::aturJenis(tombolBuka_, JenisTombol::isi);
        connect(tombolBuka_, &QPushButton::clicked, this, [this] { tugas::jalankan(buka()); });
        kolom->addWidget(tombolBuka_);
        fokus_ = kasAwal_;
        return panel;
    }

    // Stands in for the fields of either form when the account lacks the permission.
    QLabel *tolak(const QString &teks) {
        QLabel *l = label(teks, 13, 600, palet().galat);
        l->setObjectName(QStringLiteral("tanpa-izin"));
        l->setWordWrap(true);
        return l;
    }

    // Each form has its own label for the server's refusal, and `tampilkanGalat()` writes the
    // stored text into it. This is separate from the line under an amount field, which concerns
    // what was typed.
    QLabel *buatGalat(QWidget *induk) {
        galat_ = label(QString(), 12.5, 600, palet().galat, induk);
        galat_->setObjectName(QStringLiteral("galat-shift"));
        galat_->setWordWrap(true);
        return galat_;
    }

    // ---- running

    QWidget *buatBerjalan() {
        QVBoxLayout *kiri = kolomAtas();
        // An empty container for the figures. Keeping it apart from the closing form means new
        // totals replace its boxes while the typed cash and note stay as they are.
        angka_ = new QWidget;
        angka_->setObjectName(QStringLiteral("angka-shift"));
        auto *tata = new QVBoxLayout(angka_);
        tata->setContentsMargins(0, 0, 0, 0);
        tata->setSpacing(jarakKolom);
        kiri->addWidget(angka_);
        QVBoxLayout *kanan = kolomAtas();
        kanan->addWidget(buatFormTutup());
        kanan->addWidget(wadahRiwayat());
        return isiDuaKolom(kiri, kanan);
    }

    // The green card and the two boxes of figures, from the totals as they stand.
    void segarkanAngka() {
        if (!angka_)
            return;
        const std::optional<ShiftKas> &shift = shift_state::shiftAktif().nilai();
        const std::optional<TotalShift> total = totalShiftSaatIni();
        // Without a shift or totals, the boxes already shown stay; the change of view is up to
        // `bangun()`.
        if (!shift || !total)
            return;
        const TotalShift &t = *total;
        QLayout *tata = angka_->layout();
        // The boxes are rebuilt from scratch because the number of rows depends on which flows are
        // not zero.
        kosongkanTata(tata);
        tambahTampil(tata, kartuBerjalan(*shift, t));

        Panel *hitung = nullptr;
        QVBoxLayout *kolom =
            kotak(hitung, QStringLiteral("Perhitungan kas"), QStringLiteral("perhitungan-kas"));
        for (const BarisAngka &b : barisPerhitungan(t))
            kolom->addWidget(barisNilai(b, false));
        kolom->addWidget(garis());
        kolom->addWidget(barisNilai(
            {QStringLiteral("Kas diharapkan"), format::rupiah(t.kasDiharapkan())}, true));
        tambahTampil(tata, hitung);

        Panel *jual = nullptr;
        kolom =
            kotak(jual, QStringLiteral("Penjualan shift ini"), QStringLiteral("penjualan-shift"));
        for (const BarisAngka &b : barisPenjualan(t))
            kolom->addWidget(barisNilai(b, false));
        kolom->addWidget(garis());
        kolom->addWidget(
            barisNilai({QStringLiteral("Total penjualan"), format::rupiah(t.omzet())}, true));
        tambahTampil(tata, jual);
        // New totals move the expected cash, so the difference to the counted amount changes even
        // though nobody typed.
        segarkanSelisih();
    }

    QWidget *kartuBerjalan(const ShiftKas &shift, const TotalShift &t) {
        const Aksen &hijau = Aksen::hijau();
        // Soft fill with a border in the main green at 35 percent opacity.
        auto *kartu = new Panel(hijau.lembut, denganAlfa(hijau.utama, 0.35));
        kartu->setObjectName(QStringLiteral("kartu-berjalan"));
        auto *kolom = new QVBoxLayout(kartu);
        kolom->setContentsMargins(18, 16, 18, 16);
        kolom->setSpacing(2);
        kolom->addWidget(label(QStringLiteral("Shift berjalan · sejak ") +
                                   format::tanggalPendek(shift.waktuBuka) + QLatin1Char(' ') +
                                   format::jam(shift.waktuBuka),
                               12, 700, hijau.tua, kartu));
        kolom->addWidget(label(shift.kasir, 14, 800, hijau.tua, kartu));
        kolom->addSpacing(10);
        kolom->addWidget(
            label(QStringLiteral("Kas diharapkan di laci"), 12, 600, hijau.tua, kartu));
        QLabel *besar = label(format::rupiah(t.kasDiharapkan()), 28, 800, hijau.tua, kartu);
        besar->setObjectName(QStringLiteral("kas-diharapkan"));
        kolom->addWidget(besar);
        return kartu;
    }

    QWidget *buatFormTutup() {
        Panel *panel = nullptr;
        QVBoxLayout *kolom =
            kotak(panel, QStringLiteral("Tutup shift"), QStringLiteral("form-tutup"));
        kolom->addWidget(
            paragraf(QStringLiteral("Hitung uang fisik di laci, lalu isi jumlahnya."), panel));
        // As in the opening form, an account without the permission sees the explanation and no
        // fields, and the pointers to the missing parts stay null.
        if (!bisaKelolaShift()) {
            kolom->addWidget(tolak(QStringLiteral("Akun ini tidak punya izin menutup shift.")));
            return panel;
        }
        kolom->addLayout(rakit::berlabel(QStringLiteral("Kas fisik di laci"), kasFisik_));
        kasFisik_->show();
        kolom->addWidget(kasFisik_->buatGalat(panel));
        fokus_ = kasFisik_;
        tombolPecahan_ = new QPushButton(panel);
        tombolPecahan_->setObjectName(QStringLiteral("tombol-pecahan"));
        tombolPecahan_->setCursor(Qt::PointingHandCursor);
        AppTheme::aturJenis(tombolPecahan_, JenisTombol::teks);
        connect(tombolPecahan_, &QPushButton::clicked, this, [this] {
            // The state is kept in the dialog, so an unfolded counter is still unfolded after a
            // forced rebuild.
            tampilPecahan_ = !tampilPecahan_;
            segarkanPecahan();
        });
        kolom->addWidget(tombolPecahan_, 0, Qt::AlignLeft);
        kolom->addWidget(buatPecahan(panel));
        // Has to follow `buatPecahan()`: it sets both the caption of the toggle and the visibility
        // of the counter, and does nothing while the counter is missing.
        segarkanPecahan();
        kolom->addLayout(rakit::berlabel(QStringLiteral("Catatan (opsional)"), catatan_));
        catatan_->show();

        // Built without texts or accent; `segarkanSelisih()` supplies both and hides the panel
        // while there is nothing to compare.
        selisih_ = new Panel(palet().permukaan, palet().garisLembut, panel);
        selisih_->setObjectName(QStringLiteral("panel-selisih"));
        auto *baris = new QHBoxLayout(selisih_);
        baris->setContentsMargins(14, 10, 14, 10);
        labelSelisih_ = label(QString(), 13, 700, palet().teks, selisih_);
        labelSelisih_->setObjectName(QStringLiteral("label-selisih"));
        nilaiSelisih_ = label(QString(), 16, 800, palet().teks, selisih_);
        nilaiSelisih_->setObjectName(QStringLiteral("nilai-selisih"));
        baris->addWidget(labelSelisih_);
        baris->addStretch(1);
        baris->addWidget(nilaiSelisih_);
        kolom->addWidget(selisih_);

        kolom->addWidget(buatGalat(panel));
        tombolTutup_ = new QPushButton(panel);
        tombolTutup_->setObjectName(QStringLiteral("tombol-tutup"));
        AppTheme::aturJenis(tombolTutup_, JenisTombol::bahaya);
        connect(tombolTutup_, &QPushButton::clicked, this, [this] { tugas::jalankan(tutup()); });
        kolom->addWidget(tombolTutup_);
        return panel;
    }

    // The denomination counter: ten tiles, two to a row.
    QWidget *buatPecahan(QWidget *induk) {
        // The loop index ties a tile, its entry in `hitung_` and its label in `labelHitung_`
        // together, so the labels must be appended in exactly this order.
        pecahan_ = new QWidget(induk);
        pecahan_->setObjectName(QStringLiteral("hitung-pecahan"));
        auto *kisi = new QGridLayout(pecahan_);
        kisi->setContentsMargins(0, 0, 0, 0);
        kisi->setSpacing(8);
        const Palet &w = palet();
        // A neutral accent put together from the palette for the steppers: `lembut` is the resting
        // fill, `tua` the icon colour and `utama` the base of the pressed fill.
        const Aksen langkah{.lembut = w.isiNonaktif, .tua = w.teksKedua, .utama = w.garis};
        for (int i = 0; i < hitung_.size(); ++i) {
            const qint64 nilai = hitung_[i].first;
            auto *ubin = new Panel(palet().latarHalaman, palet().garisHalus, pecahan_);
            ubin->setObjectName(QStringLiteral("pecahan-%1").arg(nilai));
            auto *baris = new QHBoxLayout(ubin);
            baris->setContentsMargins(12, 6, 8, 6);
            baris->setSpacing(6);
            baris->addWidget(label(format::angka(nilai), 13, 700, palet().teks, ubin));
            baris->addStretch(1);
            auto *kurang = new Bulat(26, 14, gambarKurang, langkah, ubin);
            kurang->setObjectName(QStringLiteral("kurang"));
            connect(kurang, &QAbstractButton::clicked, this, [this, i] { setPecahan(i, -1); });
            baris->addWidget(kurang);
            // Starts from the stored count and not from zero, so a rebuilt view agrees with the
            // sum already in the cash field.
            QLabel *jumlah = label(QString::number(hitung_[i].second), 13, 800, palet().teks, ubin);
            jumlah->setObjectName(QStringLiteral("hitung"));
            jumlah->setAlignment(Qt::AlignCenter);
            // Room for four digits from the start, so the steppers do not shift as a count grows
            // from 9 to 10 or 100.
            jumlah->setMinimumWidth(
                QFontMetrics(jumlah->font()).horizontalAdvance(QStringLiteral("9999")) + 4);
            baris->addWidget(jumlah);
            labelHitung_.append(jumlah);
            auto *tambah = new Bulat(26, 14, gambarTambah, langkah, ubin);
            tambah->setObjectName(QStringLiteral("tambah"));
            connect(tambah, &QAbstractButton::clicked, this, [this, i] { setPecahan(i, 1); });
            baris->addWidget(tambah);
            kisi->addWidget(ubin, i / 2, i % 2);
        }
        return pecahan_;
    }

    void segarkanPecahan() {
        if (!pecahan_)
            return;
        // Folding the counter away hides it and no more: the counts and the sum in the cash field
        // remain.
        pecahan_->setVisible(tampilPecahan_);
        tombolPecahan_->setText(tampilPecahan_ ? QStringLiteral("Sembunyikan hitung pecahan")
                                               : QStringLiteral("Hitung per pecahan"));
    }

    // A count moves by `langkah` within 0 to 9999; the physical cash becomes the sum.
    void setPecahan(int indeks, int langkah) {
        int &jumlah = hitung_[indeks].second;
        // Clamping makes a step at either end harmless: minus at 0 stays 0 and plus at 9999 stays
        // 9999.
        jumlah = std::clamp(jumlah + langkah, 0, hitungMaks);
        if (indeks < labelHitung_.size())
            labelHitung_[indeks]->setText(QString::number(jumlah));
        // The sum is taken afresh over all denominations, so two notes of 100000 and three of 5000
        // give 215000. It replaces whatever was typed into the cash field by hand.
        qint64 total = 0;
        for (const auto &[nilai, n] : std::as_const(hitung_))
            total += nilai * n;
        // When every count is zero the field is emptied instead of showing 0. Setting the text
        // also triggers `segarkanSelisih()` through `textChanged`.
        kasFisik_->setText(total > 0 ? format::angka(total) : QString());
    }

    // No value means that the text gives no amount. It is kept apart from 0, because an empty
    // drawer can be recorded while a missing count cannot.
    std::optional<qint64> fisikAngka() const { return ribuan::nominal(kasFisik_->text()); }
    // Turns unreadable text into 0 as well as an empty field, so `bisaBuka()` has to be checked
    // first, as `buka()` does.
    qint64 awalAngka() const { return ribuan::nominal(kasAwal_->text()).value_or(0); }
    // An empty opening cash is none; a refused one is never taken as none.
    bool bisaBuka() const { return !ribuan::galatRibuan(kasAwal_->text()); }

    // The difference panel and the close button follow the physical cash and the totals.
    void segarkanSelisih() {
        // The button needs an amount and no running request. This is set before the check on the
        // panel below, so it holds whether or not the panel can be shown.
        if (tombolTutup_)
            tombolTutup_->setEnabled(!sibuk_ && fisikAngka().has_value());
        if (!selisih_)
            return;
        const std::optional<qint64> fisik = fisikAngka();
        const std::optional<TotalShift> t = totalShiftSaatIni();
        // Both sides of the comparison are needed; if either is missing, the panel disappears
        // rather than keep an old result.
        selisih_->setVisible(fisik && t);
        if (!fisik || !t)
            return;
        // Counted minus expected: 480000 counted against 500000 expected gives -20000, shown in
        // red as "Kurang" with 20000. A positive result is yellow and "Lebih", and zero is green
        // with a tick.
        const qint64 d = *fisik - t->kasDiharapkan();
        const Aksen &aksen = d == 0 ? Aksen::hijau() : d < 0 ? Aksen::merah() : Aksen::kuning();
        selisih_->aturWarna(aksen.lembut, denganAlfa(aksen.utama, 0.4));
        labelSelisih_->setText(d == 0  ? QStringLiteral("Kas pas")
                               : d < 0 ? QStringLiteral("Kurang")
                                       : QStringLiteral("Lebih"));
        // The amount goes without a sign because the label beside it already says which way it
        // differs.
        nilaiSelisih_->setText(d == 0 ? QStringLiteral("✓") : format::rupiah(qAbs(d)));
        for (QLabel *l : {labelSelisih_, nilaiSelisih_}) {
            // Only the text colour changes; the rest of the label's palette is copied over
            // unchanged.
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, aksen.tua);
            l->setPalette(p);
        }
    }

    // Brings captions and enabled states in line with `sibuk_` in whichever view is shown. The
    // close button's enabled state is left to `segarkanSelisih()`, as it also depends on the
    // counted cash.
    void segarkanSibuk() {
        if (tombolBuka_) {
            tombolBuka_->setText(sibuk_ ? QStringLiteral("Membuka…")
                                        : QStringLiteral("Buka Shift"));
            tombolBuka_->setEnabled(!sibuk_ && bisaBuka());
        }
        if (tombolTutup_)
            tombolTutup_->setText(sibuk_ ? QStringLiteral("Menutup…")
                                         : QStringLiteral("Tutup Shift"));
        segarkanSelisih();
    }

    void aturSibuk(bool sibuk) {
        sibuk_ = sibuk;
        segarkanSibuk();
    }

    void aturGalat(std::optional<QString> galat) {
        // The text is stored before it is shown, so it is kept even if the current view has no
        // error label, and a view built later can display it.
        teksGalat_ = std::move(galat);
        tampilkanGalat();
    }

    void tampilkanGalat() {
        if (!galat_)
            return;
        galat_->setText(teksGalat_.value_or(QString()));
        galat_->setVisible(teksGalat_.has_value());
    }

    QCoro::Task<void> buka() {
        // Repeats the button's conditions because Enter in the field leads here too. `bisaBuka()`
        // also ensures that `awalAngka()` below does not turn refused text into 0.
        if (sibuk_ || !bisaBuka())
            co_return;
        QPointer<DialogShift> diri(this);
        aturSibuk(true);
        // An error from an earlier attempt goes as soon as a new one starts.
        aturGalat(std::nullopt);
        const std::optional<Pengguna> &pengguna = sesi::penggunaAktif().nilai();
        // The name recorded as the shift's cashier; with nobody signed in, the generic word is
        // used.
        const QString kasir = pengguna ? pengguna->nama : QStringLiteral("Kasir");
        std::optional<QString> galat;
        try {
            co_await shift_api::aksiBukaShift(awalAngka(), kasir);
            // Cleared on success only, so after a failure the typed amount is still there for
            // another try. The dialog may have been closed during the request, hence the check.
            if (diri)
                diri->kasAwal_->clear();
        } catch (...) {
            // Whatever went wrong, the form must not stay busy.
            galat = pesan_galat::teks(std::current_exception());
        }
        if (!diri)
            co_return;
        // Reached after success and failure alike; on success `galat` is empty and hides the
        // label. The change to the running view is not made here but comes through the listener on
        // the active shift.
        aturGalat(galat);
        aturSibuk(false);
    }

    QCoro::Task<void> tutup() {
        // Read once, before the question: the amount that was confirmed is the one that is sent,
        // even if the field changes in the meantime.
        const std::optional<qint64> fisik = fisikAngka();
        if (sibuk_ || !fisik)
            co_return;
        QPointer<DialogShift> diri(this);
        const bool ya = co_await konfirmasiTutup(this, *fisik);
        // Everything is checked again because the wait for the answer can be long: the dialog may
        // be gone, or another request may have started while the question was open.
        if (!diri || !ya || sibuk_)
            co_return;
        aturSibuk(true);
        aturGalat(std::nullopt);
        std::optional<ShiftKas> ditutup;
        std::optional<QString> galat;
        try {
            // The note is sent as typed, with its length already limited by the field.
            ditutup = co_await shift_api::aksiTutupShift(catatan_->text(), *fisik);
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        if (!diri)
            co_return;
        // Set before `bangun()`, which chooses the result view by it. After a failure it is empty,
        // and the form stays with the amount and the note still filled in.
        ditutup_ = ditutup;
        aturGalat(galat);
        aturSibuk(false);
        if (ditutup_)
            bangun();
    }

    // ---- the result

    QWidget *buatHasil() {
        // Requires `ditutup_`; `bangun()` calls this only for the `hasil` kind, which is chosen
        // just when it is set.
        const ShiftKas &s = *ditutup_;
        // The difference comes from the closed shift's own record and is not recalculated from the
        // two amounts shown. An absent value is read as 0 and therefore displayed as a match.
        const qint64 selisih = s.selisih.value_or(0);
        auto *isi = new QWidget;
        isi->setObjectName(QStringLiteral("hasil-shift"));
        auto *luar = new QHBoxLayout(isi);
        luar->addStretch(1);
        auto *kolom = new QVBoxLayout;
        kolom->setSpacing(10);
        const bool pas = selisih == 0;
        // The badge tells a match from a difference but not its direction: a tick on green, or a
        // balance on yellow for too much and too little alike. The last row below carries the
        // direction, with red for a shortage.
        auto *lencana = new Bulat(64, 30, pas ? Gambar(gambarCentang) : Gambar(gambarTimbangan),
                                  pas ? Aksen::hijau() : Aksen::kuning(), isi);
        lencana->setObjectName(pas ? QStringLiteral("lencana-pas")
                                   : QStringLiteral("lencana-selisih"));
        // `Bulat` is a button, but here it is only a picture, so it must not react to the mouse.
        lencana->setAttribute(Qt::WA_TransparentForMouseEvents);
        kolom->addWidget(lencana, 0, Qt::AlignHCenter);
        QLabel *judul = label(QStringLiteral("Shift ditutup"), 18, 800, palet().teks, isi);
        judul->setObjectName(QStringLiteral("judul-hasil"));
        kolom->addWidget(judul, 0, Qt::AlignHCenter);
        kolom->addSpacing(6);
        kolom->addWidget(barisNilai(
            {QStringLiteral("Kas diharapkan"), format::rupiah(s.kasDiharapkan.value_or(0))},
            false));
        kolom->addWidget(barisNilai(
            {QStringLiteral("Kas fisik"), format::rupiah(s.kasAkhir.value_or(0))}, false));
        kolom->addWidget(garis());
        if (pas)
            kolom->addWidget(barisNilai({QStringLiteral("Selisih"), QStringLiteral("Pas ✓")}, true,
                                        palet().sukses));
        else
            kolom->addWidget(
                barisNilai({selisih < 0 ? QStringLiteral("Kurang") : QStringLiteral("Lebih"),
                            format::rupiah(qAbs(selisih))},
                           true, selisih < 0 ? palet().galat : palet().peringatan));
        kolom->addSpacing(8);
        auto *selesai = new QPushButton(QStringLiteral("Selesai"), isi);
        selesai->setObjectName(QStringLiteral("selesai"));
        AppTheme::aturJenis(selesai, JenisTombol::isi);
        connect(selesai, &QPushButton::clicked, this, [this] { penutup_.tutup(true); });
        kolom->addWidget(selesai);
        fokus_ = selesai;
        // The stretches at both sides centre this fixed-width column; without a width of its own,
        // the rows would spread their labels and amounts across the whole dialog.
        auto *batas = new QWidget(isi);
        batas->setLayout(kolom);
        batas->setFixedWidth(360);
        luar->addWidget(batas);
        luar->addStretch(1);
        return isi;
    }

    // ---- the closed sessions

    void segarkanRiwayat() {
        if (!riwayat_)
            return;
        QLayout *tata = riwayat_->layout();
        // The box is built anew on each refresh, so it follows the list as it grows and drops the
        // "none yet" text after the first closed shift.
        kosongkanTata(tata);
        Panel *panel = nullptr;
        QVBoxLayout *kolom =
            kotak(panel, QStringLiteral("Riwayat shift"), QStringLiteral("riwayat-shift"));
        const QList<ShiftKas> &semua = shift_state::riwayatShift().nilai();
        if (semua.isEmpty())
            kolom->addWidget(paragraf(QStringLiteral("Belum ada shift yang ditutup."), panel));
        // `mid` copes with a shorter list: with two closed shifts it gives two rows.
        for (const ShiftKas &s : semua.mid(0, jumlahRiwayat))
            kolom->addWidget(barisRiwayat(s));
        tambahTampil(tata, panel);
    }

    static QWidget *barisRiwayat(const ShiftKas &s) {
        const Palet &w = palet();
        auto *baris = new QWidget;
        baris->setObjectName(QStringLiteral("baris-riwayat"));
        auto *tata = new QHBoxLayout(baris);
        tata->setContentsMargins(0, 4, 0, 4);
        auto *teks = new QVBoxLayout;
        teks->setSpacing(2);
        // Only the opening carries a date; the closing adds just its time of day after a dash, and
        // is left out when the record has none.
        QString waktu =
            format::tanggalPendek(s.waktuBuka) + QLatin1Char(' ') + format::jam(s.waktuBuka);
        if (s.waktuTutup)
            waktu += QStringLiteral(" – ") + format::jam(*s.waktuTutup);
        QLabel *judul = label(waktu, 13, 700, w.teks, baris);
        judul->setObjectName(QStringLiteral("waktu"));
        teks->addWidget(judul);
        // A missing closing amount shows as "-", so it is not mistaken for a drawer counted at 0.
        QLabel *akhir = label(QStringLiteral("Kas akhir ") +
                                  (s.kasAkhir ? format::rupiah(*s.kasAkhir) : QStringLiteral("-")),
                              12, 500, w.teksRedup, baris);
        akhir->setObjectName(QStringLiteral("kas-akhir"));
        teks->addWidget(akhir);
        tata->addLayout(teks, 1);
        const qint64 d = s.selisih.value_or(0);
        // The sign is written here and the amount passed as positive: -15000 becomes "-" before
        // the formatted 15000, in the error colour, and 15000 becomes "+" before it in the warning
        // colour.
        QLabel *selisih =
            d == 0  ? label(QStringLiteral("Pas"), 13, 800, w.sukses, baris)
            : d < 0 ? label(QStringLiteral("-") + format::rupiah(-d), 13, 800, w.galat, baris)
                    : label(QStringLiteral("+") + format::rupiah(d), 13, 800, w.peringatan, baris);
        selisih->setObjectName(QStringLiteral("selisih"));
        tata->addWidget(selisih);
        return baris;
    }

    dialog_standar::Penutup<bool> penutup_;
    GulirPas *badan_;
    // These three fields have the dialog as parent whenever no view holds them. `bangun()` must
    // bring them back before a view is replaced, so a further field of this sort has to join the
    // lists there and in the constructor.
    MedanRupiah *kasAwal_;
    MedanRupiah *kasFisik_;
    QLineEdit *catatan_;
    // Empty until the first build, so that the first `bangun()` never takes the refresh-only path.
    std::optional<Tampilan> jenis_;

    // In the view shown, null when it has none.
    QWidget *angka_ = nullptr;
    QWidget *riwayat_ = nullptr;
    QLabel *galat_ = nullptr;
    QPushButton *tombolBuka_ = nullptr;
    QPushButton *tombolTutup_ = nullptr;
    QPushButton *tombolPecahan_ = nullptr;
    QWidget *pecahan_ = nullptr;
    Panel *selisih_ = nullptr;
    QLabel *labelSelisih_ = nullptr;
    QLabel *nilaiSelisih_ = nullptr;
    QList<QLabel *> labelHitung_;
    QWidget *fokus_ = nullptr; // what takes the focus when the view is shown

    // Shared by opening and closing, so just one of the two requests can run from this dialog at a
    // time.
    bool sibuk_ = false;
    bool tampilPecahan_ = false;
    QList<std::pair<qint64, int>> hitung_; // denomination and count, largest first
    // Kept apart from the label that shows it, because the label goes with its view.
    std::optional<QString> teksGalat_;
    // While set, it decides the view, and the result stays on screen whatever the active shift is.
    std::optional<ShiftKas> ditutup_;
};

} // namespace

// Either permission is enough, and the same answer governs both opening and closing.
bool bisaKelolaShift() {
    return sesi::bisaIzin(QStringLiteral("tutup-shift.create")) ||
           sesi::bisaIzin(QStringLiteral("kasir.create"));
}

QCoro::Task<void> tampilkanShiftKas(QWidget *konteks) {
    // The answer is dropped: the dialog does its work through the shared shift state. The builder
    // captures nothing, so it can stand inside the awaited expression, unlike the one in
    // `konfirmasiTutup()`.
    co_await dialog_standar::tampilDialog<bool>(
        konteks, [](dialog_standar::Penutup<bool> penutup) -> QWidget * {
            return new DialogShift(std::move(penutup));
        });
}

QCoro::Task<void> segarkanShift() {
    // Hands on the task itself, so waiting for this is waiting for the API call.
    return shift_api::segarkanShift();
}

std::optional<TotalShift> totalShiftSaatIni() {
    // The total has three sources: none without an active shift, the local calculation when there
    // is no server, and otherwise the totals held by the shift API.
    const std::optional<ShiftKas> &aktif = shift_state::shiftAktif().nilai();
    if (!aktif)
        return std::nullopt;
    if (!layanan::adaServer())
        return shift_state::totalShift(*aktif);
    // Until the server's totals have arrived, a total holding just the opening cash stands in. A
    // shift opened with 200000 therefore shows its boxes at once, with 200000 as "Kas awal",
    // instead of an empty column.
    return shift_api::totalShiftAktif().nilai().value_or(TotalShift{.kasAwal = aktif->kasAwal});
}

} // namespace dialog_shift
