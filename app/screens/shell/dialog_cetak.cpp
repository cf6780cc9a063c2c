/*
 * Builds the dialog that sets a printer and a paper for each kind of document, plus automatic
 * printing for receipts, and prints test pages. The dialog reads the installed printers once, in a
 * coroutine, and hands the same list to its cards. A card keeps no copy of its settings: a refresh
 * reads them from pengaturan_cetak, and a choice is saved there at once, after which a
 * notification from the store refreshes the cards. Code that resumes after a wait first checks
 * through a QPointer that its widget still exists. The icons are drawn by functions, not loaded
 * from images.
 */
#include "screens/shell/dialog_cetak.h"

#include "services/pencetak.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "theme/pilihan_masukan.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/gulir_pas.h"
#include "widgets/ikon_garis.h"
#include "widgets/kendali.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <utility>

namespace dialog_cetak {
namespace {

// The printer option that stands for no printer: the system print dialog asks every time.
// Never stored.
const QString nilaiTanya = QStringLiteral("__tanya__");

// The dialog's largest size; the width is also the one it asks for, while its height follows the
// content up to this limit.
constexpr int lebarDialog = 640;
constexpr int tinggiDialog = 640;
constexpr int jarakDialog = 24;
constexpr int jarakKartu = 16;
constexpr qreal radiusKartu = 16;
constexpr int ukuranKotakIkon = 36;
constexpr qreal radiusKotakIkon = 11;
constexpr int ukuranIkonJenis = 19;
constexpr int ukuranIkonTombol = 16;

// ---- icons ---------------------------------------------------------------------------------

// An icon drawn on a 24-unit grid, in one colour; paler on a disabled button.
using Lukisan = std::function<void(QPainter &)>;

// Keeps the drawing function and a colour rather than pixels, and runs the function anew at each
// paint, so one icon stays sharp at whatever size or screen scale it is asked for.
class IkonLukis : public QIconEngine {
public:
    IkonLukis(Lukisan lukis, QColor warna)
        : lukis_(std::move(lukis))
        , warna_(std::move(warna)) {}

    void paint(QPainter *p, const QRect &kotak, QIcon::Mode mode, QIcon::State) override {
        QColor warna = warna_;
        // The alpha is replaced, not multiplied. The drawings take any fill from the pen's colour,
        // so filled parts turn pale along with the lines.
        if (mode == QIcon::Disabled)
            warna.setAlphaF(0.38);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Moved before it is scaled; the other way round the offset of `kotak` would be scaled
        // too. In a 16-pixel box the factor is 16 / 24, so the 1.8-unit line comes out 1.2 pixels
        // wide.
        p->translate(kotak.topLeft());
        p->scale(kotak.width() / 24.0, kotak.height() / 24.0);
        p->setPen(QPen(warna, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(Qt::NoBrush);
        lukis_(*p);
        p->restore();
    }

    QPixmap pixmap(const QSize &ukuran, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(ukuran, mode, state, 1);
    }

    QPixmap scaledPixmap(const QSize &ukuran, QIcon::Mode mode, QIcon::State state,
                         qreal skala) override {
        // `ukuran` is taken as the logical size: 16 x 16 at a scale of 2 makes 32 x 32 pixels with
        // a ratio of 2, and the painting below still works in a 16 x 16 box.
        QPixmap gambar(ukuran * skala);
        gambar.setDevicePixelRatio(skala);
        // A new pixmap's content is undefined until it is filled, and the drawing covers only its
        // own lines.
        gambar.fill(Qt::transparent);
        QPainter p(&gambar);
        paint(&p, QRect(QPoint(0, 0), ukuran), mode, state);
        return gambar;
    }

    QIconEngine *clone() const override { return new IkonLukis(lukis_, warna_); }

private:
    Lukisan lukis_;
    QColor warna_;
};

// The QIcon takes ownership of the engine and deletes it with its last copy.
QIcon ikon(Lukisan lukis, const QColor &warna) {
    return QIcon(new IkonLukis(std::move(lukis), warna));
}

// A long receipt with a torn lower edge.
void lukisStruk(QPainter &p) {
    QPainterPath tepi(QPointF(6, 2.5));
    tepi.lineTo(18, 2.5);
    tepi.lineTo(18, 21.5);
    // Eight steps of 1.5 units lead from the right edge back to x = 6, in turn up to 20 and down
    // to 21.5. The even count ends the last step at (6, 21.5), right under the start, so closing
    // the path draws a straight left edge.
    for (int i = 1; i <= 8; ++i)
        tepi.lineTo(18 - 1.5 * i, i % 2 ? 20 : 21.5);
    tepi.closeSubpath();
    p.drawPath(tepi);
    p.drawLine(QPointF(9, 7), QPointF(15, 7));
    p.drawLine(QPointF(9, 10.5), QPointF(15, 10.5));
    p.drawLine(QPointF(9, 14), QPointF(12.5, 14));
}

void lukisPapanKlip(QPainter &p) {
    p.drawRoundedRect(QRectF(5, 4, 14, 18), 2, 2);
    p.save();
    // The clip is filled with the pen's colour to set it off from the outlined board; the restore
    // takes the fill away again.
    p.setBrush(p.pen().color());
    p.drawRoundedRect(QRectF(9, 2.5, 6, 3.5), 1, 1);
    p.restore();
    p.drawLine(QPointF(8.5, 11), QPointF(15.5, 11));
    p.drawLine(QPointF(8.5, 14.5), QPointF(15.5, 14.5));
    p.drawLine(QPointF(8.5, 18), QPointF(12.5, 18));
}

// A sheet with a folded corner and a total line under the items.
void lukisPenawaran(QPainter &p) {
    QPainterPath lembar(QPointF(6, 2.5));
    lembar.lineTo(14, 2.5);
    lembar.lineTo(18.5, 7);
    lembar.lineTo(18.5, 21.5);
    lembar.lineTo(6, 21.5);
    lembar.closeSubpath();
    p.drawPath(lembar);
    // Only the two inner sides of the fold: its slanting side is already part of the sheet's
    // outline.
    QPainterPath lipatan(QPointF(14, 2.5));
    lipatan.lineTo(14, 7);
    lipatan.lineTo(18.5, 7);
    p.drawPath(lipatan);
    p.drawLine(QPointF(9, 11.5), QPointF(15.5, 11.5));
    p.drawLine(QPointF(9, 15), QPointF(15.5, 15));
    p.drawLine(QPointF(12, 18.5), QPointF(15.5, 18.5));
}

void lukisPrinter(QPainter &p) {
    QPainterPath atas(QPointF(7, 8));
    atas.lineTo(7, 3);
    atas.lineTo(17, 3);
    atas.lineTo(17, 8);
    p.drawPath(atas);
    // The body's outline is left open between x = 7 and x = 17 at the bottom, where the printed
    // sheet comes out across the gap.
    QPainterPath badan(QPointF(7, 17));
    badan.lineTo(3.5, 17);
    badan.lineTo(3.5, 8);
    badan.lineTo(20.5, 8);
    badan.lineTo(20.5, 17);
    badan.lineTo(17, 17);
    p.drawPath(badan);
    p.drawRect(QRectF(7, 13.5, 10, 7.5));
}

// A circle open at the upper right, with its arrowhead pointing up.
void lukisMuatUlang(QPainter &p) {
    const QRectF lingkar(4.5, 4.5, 15, 15);
    QPainterPath busur;
    // Without this move the path would begin at (0, 0) and the arc would be joined to it by a
    // line. Angles run anticlockwise from three o'clock, so 300 degrees from 60 end at 360, the
    // point (19.5, 12), where the arrowhead sits.
    busur.arcMoveTo(lingkar, 60);
    busur.arcTo(lingkar, 60, 300);
    p.drawPath(busur);
    p.save();
    // The fill must be read from the pen before the pen is removed in the next step, since a pen
    // set to none no longer has the icon's colour.
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(19.5, 8.5), QPointF(22.5, 12.5), QPointF(16.5, 12.5)}));
    p.restore();
}

// One frame of the busy ring: three quarters of a circle starting at `sudut` degrees.
Lukisan cincin(int sudut) {
    return ikon_garis::cincin(sudut, QRectF(4, 4, 16, 16));
}

// A value outside the listed kinds gets the receipt's drawing, and aksenJenis falls back to the
// receipt's accent in the same way, so the two stay a pair.
Lukisan lukisanJenis(JenisCetak jenis) {
    switch (jenis) {
    case JenisCetak::struk:
        return lukisStruk;
    case JenisCetak::wo:
        return lukisPapanKlip;
    case JenisCetak::estimasi:
        return lukisPenawaran;
    }
    return lukisStruk;
}

const Aksen &aksenJenis(JenisCetak jenis) {
    switch (jenis) {
    case JenisCetak::struk:
        return Aksen::jingga();
    case JenisCetak::wo:
        return Aksen::ungu();
    case JenisCetak::estimasi:
        return Aksen::tosca();
    }
    return Aksen::jingga();
}

// ---- small widgets -------------------------------------------------------------------------

// The kind's icon on a rounded square of its accent.
class KotakIkon : public QWidget {
public:
    KotakIkon(JenisCetak jenis, QWidget *induk)
        : QWidget(induk)
        , aksen_(aksenJenis(jenis))
        , ikon_(ikon(lukisanJenis(jenis), aksen_.tua)) {
        setFixedSize(ukuranKotakIkon, ukuranKotakIkon);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(aksen_.lembut);
        p.drawRoundedRect(QRectF(rect()), radiusKotakIkon, radiusKotakIkon);
        // Centred in whole pixels: 19 in a box of 36 leaves 17, which falls as 8 on the left and
        // top and 9 on the right and bottom.
        QRect kotak(0, 0, ukuranIkonJenis, ukuranIkonJenis);
        kotak.moveCenter(rect().center());
        ikon_.paint(&p, kotak);
    }

private:
    // Must stay declared before `ikon_`: members are initialised in the order of declaration, and
    // the icon's colour is read from this one.
    Aksen aksen_;
    QIcon ikon_;
};

// The theme's input drop-down, whose long printer names neither widen the dialog nor run
// under the arrow.
class PilihanRingkas : public PilihanMasukan {
public:
    explicit PilihanRingkas(QWidget *induk)
        : PilihanMasukan(induk) {
        // The width asked for comes from a minimum of 8 characters instead of the longest option;
        // the expanding policy below then lets the layout hand out more.
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(AppTheme::font(13));
    }

    // Replaces the options (text and value) when they differ and selects `nilai`.
    void atur(const QList<std::pair<QString, QString>> &pilihan, const QString &nilai) {
        // Equal options are left in place, so a refresh that changes only the selection does not
        // rebuild the list.
        if (!samaDengan(pilihan)) {
            clear();
            for (const auto &[teks, data] : pilihan) {
                addItem(teks, data);
                setItemData(count() - 1, teks, Qt::ToolTipRole);
            }
        }
        // A value that is not among the options gives index -1, which selects nothing, so the
        // caller must include the value it selects.
        setCurrentIndex(findData(nilai));
        setToolTip(currentText());
    }

    QSize sizeHint() const override { return {QComboBox::sizeHint().width(), tinggi()}; }
    QSize minimumSizeHint() const override {
        return {QComboBox::minimumSizeHint().width(), tinggi()};
    }

private:
    // The height is the font's line plus the theme's padding above and below, in place of the
    // height the combo box would work out itself.
    int tinggi() const {
        const GayaMasukan &m = AppTheme::terpasang().masukan;
        return fontMetrics().height() + m.jarakIsi.top() + m.jarakIsi.bottom();
    }

    bool samaDengan(const QList<std::pair<QString, QString>> &pilihan) const {
        // Comparing the counts first also keeps `pilihan[i]` in range below.
        if (pilihan.size() != count())
            return false;
        for (int i = 0; i < count(); ++i)
            if (itemText(i) != pilihan[i].first || itemData(i).toString() != pilihan[i].second)
                return false;
        return true;
    }
};

// ---- one card per kind ---------------------------------------------------------------------

// Saves the kind's new settings. A store that did not keep them leaves them in force for
// this run only, which the user must know.
QCoro::Task<void> simpan(QPointer<QWidget> konteks, JenisCetak jenis, PengaturanCetak baru) {
    // The parameters are taken by value because they must outlive the caller's own while the save
    // is awaited. `konteks` becomes null if the card is destroyed meanwhile, and then no notice is
    // shown.
    const bool tersimpan = co_await pengaturan_cetak::simpanPengaturanCetak(jenis, baru);
    if (tersimpan || !konteks)
        co_return;
    notis::tampilkan(konteks, {.judul = QStringLiteral("Pengaturan cetak tidak tersimpan"),
                               .sub = QStringLiteral("Pilihan ini berlaku sampai aplikasi ditutup, "
                                                     "tetapi tidak tersimpan di komputer ini."),
                               .lebar = 460,
                               .ikon = notis::Ikon::galat});
}

class KartuJenis : public QWidget {
public:
    KartuJenis(JenisCetak jenis, QWidget *induk)
        : QWidget(induk)
        , jenis_(jenis)
        , printer_(new PilihanRingkas(this))
        , kertas_(new PilihanRingkas(this))
        , tombolTes_(new QPushButton(QStringLiteral("Cetak tes"), this))
        , pesan_(new QLabel(this)) {
        setObjectName(QStringLiteral("kartu-") + pengaturan_cetak::kode(jenis));
        const Palet &w = AppTheme::terpasang().warna;
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(jarakKartu, jarakKartu, jarakKartu, jarakKartu);
        tata->setSpacing(12);
        tata->addLayout(barisJudul(w));
        tata->addLayout(barisPilihan());
        if (jenis == JenisCetak::struk) {
            sakelar_ = new Sakelar(QStringLiteral("Cetak otomatis setelah pembayaran"), this);
            sakelar_->setObjectName(QStringLiteral("otomatis"));
            tata->addWidget(sakelar_);
            // `clicked` comes from the user's click and not from setChecked, so the refresh in
            // segarkan does not save the setting again.
            connect(sakelar_, &QAbstractButton::clicked, this,
                    [this](bool nyala) { simpanUbah({.otomatis = nyala}); });
        }
        pesan_->setObjectName(QStringLiteral("pesan-tes"));
        pesan_->setWordWrap(true);
        pesan_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        pesan_->hide();
        tata->addWidget(pesan_);

        // 30 degrees every 60 ms makes 12 frames and a full turn in 720 ms; the remainder brings
        // 330 + 30 back to 0.
        putar_.setInterval(60);
        connect(&putar_, &QTimer::timeout, this, [this] {
            sudut_ = (sudut_ + 30) % 360;
            aturIkonTes();
        });
    }

    // Shows the current settings of the kind, with `terpasang` the installed printers (none
    // while they are being read).
    void segarkan(const std::optional<QStringList> &terpasang) {
        const PengaturanCetak p = pengaturan_cetak::pengaturanUntuk(jenis_);
        QList<std::pair<QString, QString>> pilihan{
            {QStringLiteral("Tanya setiap kali (dialog cetak)"), nilaiTanya}};
        for (const QString &nama : terpasang.value_or(QStringList()))
            pilihan.append({nama, nama});
        // A saved printer that is gone, or not read yet, stays shown and selected.
        if (p.printer && !terpasang.value_or(QStringList()).contains(*p.printer))
            pilihan.append({*p.printer, *p.printer});
        // With "A" saved and only "B" installed, the options are the ask-every-time one, "B" and
        // "A", with "A" selected. With nothing saved, the ask-every-time option is selected.
        printer_->atur(pilihan, p.printer.value_or(nilaiTanya));

        QList<std::pair<QString, QString>> kertas;
        for (KertasCetak k : pengaturan_cetak::semuaKertas())
            kertas.append({pengaturan_cetak::label(k), pengaturan_cetak::kode(k)});
        kertas_->atur(kertas, pengaturan_cetak::kode(p.kertas));

        if (sakelar_)
            sakelar_->setChecked(p.otomatis);
    }

private:
    QHBoxLayout *barisJudul(const Palet &w) {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(12);
        baris->addWidget(new KotakIkon(jenis_, this), 0, Qt::AlignVCenter);
        auto *teks = new QVBoxLayout;
        teks->setSpacing(2);
        auto *judul = rakit::label(pengaturan_cetak::label(jenis_), 14, 800, w.teks, this);
        judul->setObjectName(QStringLiteral("label-jenis"));
        auto *keterangan =
            rakit::label(pengaturan_cetak::keterangan(jenis_), 11.5, 400, w.teksRedup, this);
        keterangan->setObjectName(QStringLiteral("keterangan-jenis"));
        teks->addWidget(judul);
        teks->addWidget(keterangan);
        baris->addLayout(teks, 1);
        tombolTes_->setObjectName(QStringLiteral("cetak-tes"));
        aturIkonTes();
        tombolTes_->setIconSize(QSize(ukuranIkonTombol, ukuranIkonTombol));
        baris->addWidget(tombolTes_, 0, Qt::AlignVCenter);
        connect(tombolTes_, &QPushButton::clicked, this, [this] {
            // One test at a time per card. Each card has its own flag, so a test on one kind does
            // not hold up another.
            if (!sibuk_)
                tugas::jalankan(tes());
        });
        return baris;
    }

    QHBoxLayout *barisPilihan() {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(12);
        printer_->setObjectName(QStringLiteral("printer"));
        kertas_->setObjectName(QStringLiteral("kertas"));
        baris->addLayout(rakit::berlabel(QStringLiteral("Printer"), printer_), 3);
        baris->addLayout(rakit::berlabel(QStringLiteral("Kertas"), kertas_), 2);
        // `activated` is sent only for a choice made by the user, not for setCurrentIndex, so
        // filling the drop-down saves nothing.
        connect(printer_, &QComboBox::activated, this, [this](int i) {
            const QString nilai = printer_->itemData(i).toString();
            // The marker is turned back into an empty optional here, the reverse of the value_or
            // in segarkan, and so does not reach the settings.
            simpanUbah({.printer = nilai == nilaiTanya ? std::optional<QString>()
                                                       : std::optional<QString>(nilai)});
        });
        connect(kertas_, &QComboBox::activated, this, [this](int i) {
            // The index is looked up in semuaKertas(), so the options must be filled in that same
            // order, as segarkan does.
            simpanUbah({.kertas = pengaturan_cetak::semuaKertas().value(i)});
        });
        return baris;
    }

    // The change is applied to the settings as they are at the click.
    void simpanUbah(const PengaturanCetak::Salin &ubah) {
        // `this` becomes a QPointer in simpan, so the dialog may be closed while the save is still
        // running.
        tugas::jalankan(
            simpan(this, jenis_, pengaturan_cetak::pengaturanUntuk(jenis_).salin(ubah)));
    }

    // The test page goes out like a real document of the kind: to its saved printer on its
    // paper, or through the system print dialog.
    QCoro::Task<void> tes() {
        QPointer<KartuJenis> diri(this);
        const JenisCetak jenis = jenis_;
        const PengaturanCetak p = pengaturan_cetak::pengaturanUntuk(jenis);
        // Set before the first wait: a QCoro task runs at once up to that point, so the card is
        // already busy when control returns to the event loop.
        aturSibuk(true);
        tampilkanPesan(std::nullopt, true);
        const QStringList baris =
            contoh(jenis, pengaturan_cetak::kolom(p.kertas), QDateTime::currentDateTime());
        const QString nama = QStringLiteral("Tes cetak ") + pengaturan_cetak::label(jenis);
        const HasilCetak hasil = co_await pencetak::cetakTeks(baris, jenis, nama);
        // The dialog can be closed while the page is printing; the button, the timer and the
        // message then no longer exist.
        if (!diri)
            co_return;
        aturSibuk(false);
        tampilkanPesan(hasil.pesan, hasil.ok);
    }

    void aturSibuk(bool sibuk) {
        sibuk_ = sibuk;
        sudut_ = 0;
        tombolTes_->setEnabled(!sibuk);
        if (sibuk)
            putar_.start();
        else
            putar_.stop();
        // Comes last, because the icon is chosen from the `sibuk_` and `sudut_` set above.
        aturIkonTes();
    }

    // The printer, or while a test print is on its way the spinning ring.
    void aturIkonTes() {
        const QColor &warna = AppTheme::terpasang().warna.primer;
        tombolTes_->setIcon(sibuk_ ? ikon(cincin(sudut_), warna) : ikon(lukisPrinter, warna));
    }

    // No message hides the label, which takes it out of the layout as well; tes() uses this to
    // clear the last result before a new test.
    void tampilkanPesan(const std::optional<QString> &pesan, bool ok) {
        const Palet &w = AppTheme::terpasang().warna;
        pesan_->setVisible(pesan.has_value());
        pesan_->setText(pesan.value_or(QString()));
        AppTheme::aturTeks(pesan_, 12, 600, ok ? w.sukses : w.galat);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = AppTheme::terpasang().warna;
        rakit::lukisKotak(this, w.permukaan, w.garisHalus, radiusKartu);
    }

private:
    JenisCetak jenis_;
    PilihanRingkas *printer_;
    PilihanRingkas *kertas_;
    QPushButton *tombolTes_;
    // Null for the kinds other than the receipt, so it is checked before use.
    Sakelar *sakelar_ = nullptr;
    QLabel *pesan_;
    QTimer putar_;
    int sudut_ = 0;
    bool sibuk_ = false;
};

// ---- the dialog ----------------------------------------------------------------------------

SumberPrinter &sumberPrinter() {
    // Holds the replacement source, if one was given; empty, it stands for
    // pencetak::daftarPrinter.
    static SumberPrinter sumber;
    return sumber;
}

QCoro::Task<QStringList> bacaPrinter() {
    // A copy, kept for the whole wait: replacing the source meanwhile must not destroy the
    // function whose coroutine is still running.
    const SumberPrinter sumber = sumberPrinter() ? sumberPrinter() : pencetak::daftarPrinter;
    try {
        // Awaited inside the `try`, so that a failure after the source has suspended is caught
        // too, not only one thrown by the call itself.
        co_return co_await sumber();
    } catch (...) {
        // A list that cannot be read counts as empty; the saved printers stay selectable.
    }
    co_return QStringList();
}

class DialogPengaturanCetak : public dialog_standar::KartuDialog {
public:
    explicit DialogPengaturanCetak(dialog_standar::Penutup<bool> penutup)
        : dialog_standar::KartuDialog(penutup.induk())
        , peringatan_(new QLabel(this)) {
        setObjectName(QStringLiteral("dialog-cetak"));
        setMaximumSize(lebarDialog, tinggiDialog);
        const Palet &w = AppTheme::terpasang().warna;
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(jarakDialog, jarakDialog, jarakDialog, jarakDialog);
        tata->setSpacing(0);
        // `penutup` is moved away here; the parent widget was taken from it earlier, in the base
        // class's initialiser.
        tata->addLayout(barisKepala(std::move(penutup), w));
        tata->addSpacing(4);
        auto *bantuan =
            rakit::label(QStringLiteral("Pilih printer untuk tiap jenis dokumen — boleh "
                                        "sama, boleh berbeda. Pengaturan tersimpan di "
                                        "komputer ini."),
                         12.5, 400, w.teksRedup, this);
        bantuan->setObjectName(QStringLiteral("bantuan"));
        bantuan->setWordWrap(true);
        tata->addWidget(bantuan);
        tata->addSpacing(16);

        auto *gulir = new GulirPas(this);
        gulir->setObjectName(QStringLiteral("daftar-kartu"));
        // Made where it is shown: its drop-downs are polished as they are made, and moving
        // them there afterwards would polish them a second time.
        auto *isi = new QWidget(gulir->viewport());
        auto *daftar = new QVBoxLayout(isi);
        daftar->setContentsMargins(0, 0, 0, 0);
        daftar->setSpacing(12);
        for (JenisCetak j : pengaturan_cetak::semuaJenis()) {
            kartu_.append(new KartuJenis(j, isi));
            daftar->addWidget(kartu_.last());
        }
        gulir->pasang(isi);
        tata->addWidget(gulir, 1);

        peringatan_->setObjectName(QStringLiteral("peringatan-printer"));
        peringatan_->setText(QStringLiteral("Tidak ada printer terbaca. Pasang printer di Windows, "
                                            "lalu tekan \"Muat ulang printer\"."));
        AppTheme::aturTeks(peringatan_, 12, 600, w.peringatan);
        peringatan_->setWordWrap(true);
        // The gap above the warning belongs to the label and so disappears with it; spacing added
        // to the layout would remain while it is hidden.
        peringatan_->setContentsMargins(0, 12, 0, 0);
        tata->addWidget(peringatan_);

        pengaturan_cetak::pengaturanCetak().dengar(this, [this] { segarkan(); });
        // Started once the cards exist: muat() refreshes them before its first wait, so they show
        // the saved settings even while the printers are being read.
        tugas::jalankan(muat());
    }

    // As wide as allowed, as tall as the content at that width.
    QSize sizeHint() const override { return {lebarDialog, heightForWidth(lebarDialog)}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override {
        // A layout without height-for-width gives no usable height for a width, so its size hint
        // is used instead. At a width of 640 the two margins of 24 leave 592 for the wrapping
        // texts.
        return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(lebar)
                                             : layout()->totalSizeHint().height();
    }

private:
    QHBoxLayout *barisKepala(dialog_standar::Penutup<bool> penutup, const Palet &w) {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(4);
        auto *judul = rakit::label(QStringLiteral("Pengaturan Cetak"), 19, 800, w.teks, this);
        judul->setObjectName(QStringLiteral("judul"));
        baris->addWidget(judul, 1);

        auto *muatUlang = new QPushButton(QStringLiteral("Muat ulang printer"), this);
        muatUlang->setObjectName(QStringLiteral("muat-ulang-printer"));
        AppTheme::aturJenis(muatUlang, JenisTombol::teks);
        muatUlang->setIcon(ikon(lukisMuatUlang, w.primer));
        muatUlang->setIconSize(QSize(ukuranIkonTombol, ukuranIkonTombol));
        connect(muatUlang, &QPushButton::clicked, this, [this] { tugas::jalankan(muat()); });
        baris->addWidget(muatUlang);

        auto *tutup = new QToolButton(this);
        tutup->setObjectName(QStringLiteral("tutup"));
        tutup->setToolTip(QStringLiteral("Tutup"));
        tutup->setAutoRaise(true);
        tutup->setCursor(Qt::PointingHandCursor);
        tutup->setIcon(ikon(ikon_garis::gambarSilang, w.teksKedua));
        tutup->setIconSize(QSize(20, 20));
        tutup->setFixedSize(36, 36);
        // Closing counts as a cancel but undoes nothing, since each choice was saved when it was
        // made. The lambda keeps its own copy of `penutup`, as the parameter is gone by the time
        // of the click.
        connect(tutup, &QToolButton::clicked, this, [penutup] { penutup.batal(); });
        baris->addWidget(tutup);
        return baris;
    }

    // Reads the installed printers again; while they are read the cards offer none and the
    // warning stays hidden. Only the latest read counts.
    QCoro::Task<void> muat() {
        QPointer<DialogPengaturanCetak> diri(this);
        // If a second read starts as number 3 while number 2 is still waiting, number 2 finds 3 in
        // `permintaan_` and drops its list, even when it finishes last.
        const int nomor = ++permintaan_;
        printer_.reset();
        segarkan();
        const QStringList nama = co_await bacaPrinter();
        // `diri` is tested first, because `permintaan_` is a member and cannot be read once the
        // dialog is gone.
        if (!diri || nomor != permintaan_)
            co_return;
        printer_ = nama;
        segarkan();
    }

    void segarkan() {
        for (KartuJenis *k : std::as_const(kartu_))
            k->segarkan(printer_);
        // Shown only after a finished read that found nothing; a failed read arrives as an empty
        // list and shows it too.
        peringatan_->setVisible(printer_ && printer_->isEmpty());
    }

    QList<KartuJenis *> kartu_;
    QLabel *peringatan_;
    // Empty optional: being read. Empty list: read, with no printer found. The warning depends on
    // keeping the two apart.
    std::optional<QStringList> printer_;
    int permintaan_ = 0;
};

} // namespace

// Finishes when the dialog closes; its bool result is dropped, as the settings are already saved
// by then.
QCoro::Task<void> tampilkanPengaturanCetak(QWidget *konteks) {
    co_await dialog_standar::tampilDialog<bool>(
        konteks, [](dialog_standar::Penutup<bool> penutup) -> QWidget * {
            return new DialogPengaturanCetak(std::move(penutup));
        });
}

// The time is passed in, so the text depends only on the arguments and the labels. Nothing is
// wrapped here: the longest of the three sentence lines has 29 characters and needs a paper of at
// least that many columns.
QStringList contoh(JenisCetak jenis, int lebar, const QDateTime &waktu) {
    // A rule exactly as wide as the paper's columns: at 32 columns it is 32 dashes, so a printer
    // that fits fewer shows it by cutting or breaking the line.
    const QString garis(lebar, QLatin1Char('-'));
    return {garis,
            QStringLiteral("TES CETAK - ") + pengaturan_cetak::label(jenis).toUpper(),
            garis,
            QStringLiteral("Kalau baris ini tercetak rapi"),
            QStringLiteral("dan tidak terpotong, printer"),
            QStringLiteral("sudah siap dipakai."),
            QString(),
            QStringLiteral("Waktu : ") + format::tanggalJam(waktu),
            QStringLiteral("Lebar : %1 karakter").arg(lebar),
            garis};
}

// Takes effect at the next read; one already running keeps its own copy. An empty function brings
// the default source back.
void gantiSumberPrinter(SumberPrinter sumber) {
    sumberPrinter() = std::move(sumber);
}

} // namespace dialog_cetak
