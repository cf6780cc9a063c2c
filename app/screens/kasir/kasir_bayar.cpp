/*
 * Takes a bill from the pay command to the success dialog, and paints the buttons that choose the
 * payment method. bayar checks the bill, awaits the payment dialog and, once a transaction comes
 * back, resets the screen, starts the refreshes and awaits the success dialog. That dialog keeps
 * its own copy of the transaction and prints from it, on request or by itself, through one
 * coroutine guarded by a busy flag. Screen and dialog can both disappear while a coroutine is
 * suspended, so each is held in a QPointer and checked after the wait.
 */
#include "screens/kasir/kasir_bayar.h"

#include "data/keadaan/nota_draft.h"
#include "screens/bagian_shell.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/dialog_shift.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/pembayaran_dialog.h"
#include "services/dokumen_a4.h"
#include "services/pencetak.h"
#include "services/pengaturan_cetak.h"
#include "services/struk.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/ikon_garis.h"
#include "widgets/kendali.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <qcoro/qcorotimer.h>

namespace kasir_bayar {

namespace {

constexpr int lebarBerhasil = 380;
// Used twice in cetak: before the job so that the busy line gets painted, and after it so that
// waiting key presses are handled while the dialog still counts as busy.
constexpr std::chrono::milliseconds jedaCetak{60};

void lukisCentang(QPainter &p) {
    p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)}));
}

QLabel *labelTengah(const QString &teks, qreal ukuran, int bobot, const QColor &warna,
                    const QString &nama, QWidget *induk) {
    auto *label = new QLabel(teks, induk);
    label->setObjectName(nama);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    AppTheme::aturTeks(label, ukuran, bobot, warna);
    return label;
}

// The green badge with its check mark.
class LencanaBerhasil : public QWidget {
public:
    explicit LencanaBerhasil(QWidget *induk)
        : QWidget(induk) {
        setFixedSize(68, 68);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Aksen &hijau = Aksen::hijau();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(hijau.lembut);
        p.drawEllipse(QRectF(rect()));
        // 18 px off each side of the 68 px disc leave a 32 px box for the check mark.
        ikon_garis::lukis(p, QRectF(rect()).adjusted(18, 18, -18, -18), hijau.utama,
                          [](QPainter &q) {
                              QPen pena = q.pen();
                              pena.setWidthF(2.6);
                              q.setPen(pena);
                              lukisCentang(q);
                          });
    }
};

// Wraps the direct call as a coroutine, the form the A4 printing in kirim asks of its document
// builder. The transaction comes by value, so it lives in the coroutine's own frame.
QCoro::Task<dokumen_vektor::DokumenVektor> notaA4(Transaksi transaksi) {
    co_return dokumen_a4::notaA4(transaksi);
}

// Shows the paid transaction and prints its receipt. What the print area displays follows from
// sibuk_, pesanCetak_ and cetakOk_: cetak changes them and then calls segarkan, which alone turns
// them into visible widgets.
class DialogBerhasil : public dialog_standar::KartuLebar {
public:
    // The base class reads the parent from `penutup` first; only at the end of the body is it
    // moved on to the buttons.
    DialogBerhasil(Transaksi transaksi, dialog_standar::Penutup<bool> penutup)
        : dialog_standar::KartuLebar(lebarBerhasil, penutup.induk())
        , transaksi_(std::move(transaksi))
        , otomatis_(pengaturan_cetak::pengaturanUntuk(JenisCetak::struk).otomatis) {
        setObjectName(QStringLiteral("dialog-berhasil"));
        setFixedWidth(lebarBerhasil);
        const Palet &w = AppTheme::terpasang().warna;
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(28, 28, 28, 24);
        tata->setSpacing(6);
        tata->addWidget(new LencanaBerhasil(this), 0, Qt::AlignHCenter);
        tata->addSpacing(8);
        tata->addWidget(labelTengah(QStringLiteral("Pembayaran berhasil"), 19, 800, w.teks,
                                    QStringLiteral("judul-berhasil"), this));
        tata->addWidget(
            labelTengah(transaksi_.kode, 12.5, 600, w.teksRedup, QStringLiteral("kode"), this));
        tata->addSpacing(6);
        tata->addWidget(labelTengah(format::rupiah(transaksi_.total.total), 30, 800, w.teks,
                                    QStringLiteral("total"), this));
        tata->addWidget(labelTengah(QStringLiteral("via ") + transaksi_.labelBayar(), 13, 600,
                                    w.teksKedua, QStringLiteral("via"), this));
        const Pembayaran &b = transaksi_.pembayaran;
        // Only cash with something to give back gets this line: kembalian 5000 shows it, an exact
        // payment with 0 does not.
        if (b.metode == MetodeBayar::tunai && b.kembalian > 0)
            tata->addWidget(labelTengah(QStringLiteral("Kembalian ") + format::rupiah(b.kembalian),
                                        16, 800, Aksen::hijau().tua, QStringLiteral("kembalian"),
                                        this));
        tata->addSpacing(8);
        tata->addWidget(buatStatusCetak());
        tata->addSpacing(10);
        tata->addLayout(buatTombol(std::move(penutup)));
        // Has to come last, because it uses the print button, the busy line and the message label
        // that the two builders above create.
        segarkan();
    }

protected:
    // "Transaksi Baru" takes the focus as the dialog shows, so F9 or Enter starts the next
    // sale; the opener keeps a focus taken then.
    void showEvent(QShowEvent *e) override {
        KartuDialog::showEvent(e);
        // std::exchange gives the old value and stores false, so only the first show moves the
        // focus; a later one leaves it where the cashier put it.
        if (std::exchange(tampilPertama_, false))
            baru_->setFocus();
    }

    // Automatic printing starts once the cashier can see the dialog.
    void paintEvent(QPaintEvent *e) override {
        KartuDialog::paintEvent(e);
        if (!otomatis_)
            return;
        // Cleared before the print is scheduled, as paint events come again and again and each
        // would otherwise start another receipt.
        otomatis_ = false;
        // cetak shows and hides widgets, which does not belong inside a paint event, so it starts
        // from the event loop. With the dialog as its context the timer is dropped if the dialog
        // goes first.
        QTimer::singleShot(0, this, [this] { tugas::jalankan(cetak()); });
    }

private:
    // The busy line and the message share one place; segarkan shows at most one of them, and
    // neither before the first print.
    QWidget *buatStatusCetak() {
        const Palet &w = AppTheme::terpasang().warna;
        auto *status = new QWidget(this);
        auto *tata = new QVBoxLayout(status);
        tata->setContentsMargins(0, 0, 0, 0);
        mencetak_ = new QWidget(status);
        mencetak_->setObjectName(QStringLiteral("mencetak"));
        auto *baris = new QHBoxLayout(mencetak_);
        baris->setContentsMargins(0, 0, 0, 0);
        baris->setSpacing(8);
        baris->addStretch(1);
        baris->addWidget(new Putaran(18, w.primer, mencetak_));
        auto *teks = new QLabel(QStringLiteral("Mencetak struk…"), mencetak_);
        AppTheme::aturTeks(teks, 12.5, 600, w.teksKedua);
        baris->addWidget(teks);
        baris->addStretch(1);
        tata->addWidget(mencetak_);
        pesan_ = labelTengah(QString(), 12.5, 600, w.sukses, QStringLiteral("pesan-cetak"), status);
        pesan_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        tata->addWidget(pesan_);
        return status;
    }

    // Button and shortcut lead to the same action in both pairs. The closing handlers each keep
    // their own copy of `penutup`, which therefore outlasts this call.
    QHBoxLayout *buatTombol(dialog_standar::Penutup<bool> penutup) {
        const Palet &w = AppTheme::terpasang().warna;
        auto *baris = new QHBoxLayout;
        baris->setSpacing(10);
        tombolCetak_ = new QPushButton(QStringLiteral("Cetak Struk   F6"), this);
        tombolCetak_->setObjectName(QStringLiteral("cetak-struk"));
        tombolCetak_->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::printer, w.primer, 16));
        tombolCetak_->setIconSize(QSize(16, 16));
        connect(tombolCetak_, &QPushButton::clicked, this, [this] { tugas::jalankan(cetak()); });
        baru_ = new QPushButton(QStringLiteral("Transaksi Baru   F9"), this);
        baru_->setObjectName(QStringLiteral("transaksi-baru"));
        AppTheme::aturJenis(baru_, JenisTombol::isi);
        connect(baru_, &QPushButton::clicked, this, [penutup] { penutup.tutup(true); });
        baris->addWidget(tombolCetak_, 1);
        baris->addWidget(baru_, 1);

        const auto tombol = [this](Qt::Key kunci, auto aksi) {
            auto *s = new QShortcut(QKeySequence(kunci), this);
            // The keys work only while the focus is inside this dialog, so they do not act for
            // other widgets of the window.
            s->setContext(Qt::WidgetWithChildrenShortcut);
            // A key still held from the payment must not act again here.
            s->setAutoRepeat(false);
            connect(s, &QShortcut::activated, this, aksi);
        };
        tombol(Qt::Key_F6, [this] { tugas::jalankan(cetak()); });
        tombol(Qt::Key_F9, [penutup] { penutup.tutup(true); });
        return baris;
    }

    void segarkan() {
        const Palet &w = AppTheme::terpasang().warna;
        tombolCetak_->setEnabled(!sibuk_);
        mencetak_->setVisible(sibuk_);
        pesan_->setVisible(!sibuk_ && pesanCetak_.has_value());
        pesan_->setText(pesanCetak_.value_or(QString()));
        // Set on each refresh, because a reprint after a failure can turn the message from the
        // error colour to the success colour, or the other way round.
        AppTheme::aturTeks(pesan_, 12.5, 600, cetakOk_ ? w.sukses : w.galat);
    }

    // Every print reads the settings afresh, so a change made meanwhile counts. A print to a
    // named printer holds the event loop until the job is handed over: the dialog shows
    // that it prints before, and keys pressed meanwhile (F6 again) meet it still busy.
    QCoro::Task<void> cetak() {
        // The button, F6 and the automatic print all end up here, so this one test keeps two jobs
        // from running at once.
        if (sibuk_)
            co_return;
        QPointer<DialogBerhasil> diri(this);
        const PengaturanCetak p = pengaturan_cetak::pengaturanUntuk(JenisCetak::struk);
        sibuk_ = true;
        // The result of the earlier print goes away now, so it cannot be taken for the result of
        // this one.
        pesanCetak_.reset();
        segarkan();
        co_await QCoro::sleepFor(jedaCetak);
        // The dialog may have been closed during the wait; from here on its members may be touched
        // only if it still exists.
        if (!diri)
            co_return;
        const HasilCetak hasil = co_await kirim(p);
        // sibuk_ stays true through this second wait: an F6 pressed during the job is delivered
        // now and ends at the test above instead of printing again.
        co_await QCoro::sleepFor(jedaCetak);
        if (!diri)
            co_return;
        sibuk_ = false;
        pesanCetak_ = hasil.pesan;
        cetakOk_ = hasil.ok;
        segarkan();
    }

    QCoro::Task<HasilCetak> kirim(PengaturanCetak p) const {
        // Copied into the coroutine's frame before anything is awaited, so the rest of the job
        // does not depend on the dialog still being there.
        const Transaksi t = transaksi_;
        if (p.kertas == KertasCetak::a4) {
            // Built before the co_await: GCC 12 destroys a converted temporary there twice.
            pencetak::PembuatDokumen pembuat = [t] { return notaA4(t); };
            co_return co_await pencetak::cetakPdfA4(std::move(pembuat), JenisCetak::struk,
                                                    QStringLiteral("Nota ") + t.kode);
        }
        // Other paper is printed as text, laid out for the number of columns of that paper. The
        // job kind stays JenisCetak::struk in both branches, the one whose settings were read.
        co_return co_await pencetak::cetakTeks(
            struk::susunStruk(t, pengaturan_cetak::kolom(p.kertas)), JenisCetak::struk,
            QStringLiteral("Struk ") + t.kode);
    }

    const Transaksi transaksi_;
    // True only until the automatic print has been scheduled.
    bool otomatis_;
    bool sibuk_ = false;
    // Empty means there is no result to show: nothing printed yet, or a print under way.
    std::optional<QString> pesanCetak_;
    bool cetakOk_ = true;
    bool tampilPertama_ = true;
    QPushButton *tombolCetak_ = nullptr;
    QPushButton *baru_ = nullptr;
    QWidget *mencetak_ = nullptr;
    QLabel *pesan_ = nullptr;
};

} // namespace

TombolMetode::TombolMetode(MetodeBayar metode, bool dipilih, QWidget *induk)
    : QAbstractButton(induk)
    , metode_(metode)
    , dipilih_(dipilih) {
    setText(pembayaran_dialog::labelMetodeSingkat(metode));
    setFont(AppTheme::font(11.5, 700));
    setFixedHeight(50);
    setCursor(Qt::PointingHandCursor);
    // The screen keeps the focus for its keys; the method also follows F8.
    setFocusPolicy(Qt::NoFocus);
}

void TombolMetode::aturDipilih(bool dipilih) {
    if (dipilih_ == dipilih)
        return;
    dipilih_ = dipilih;
    update();
}

QSize TombolMetode::sizeHint() const {
    // At least 60 wide, else the text with 12 px to spare: a text of 40 gives 60, one of 70 gives
    // 82.
    return {qMax(60, fontMetrics().horizontalAdvance(text()) + 12), 50};
}

void TombolMetode::paintEvent(QPaintEvent *) {
    const Palet &w = AppTheme::terpasang().warna;
    const Aksen &a = pembayaran_dialog::aksenMetode(metode_);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal tebal = dipilih_ ? 1.5 : 1;
    // The frame is drawn half its thickness inwards, so that both the 1 px and the 1.5 px stroke
    // stay inside the button.
    const qreal s = tebal / 2;
    p.setPen(QPen(dipilih_ ? a.utama : w.garisLembut, tebal));
    p.setBrush(dipilih_ ? a.lembut : w.permukaan);
    p.drawRoundedRect(QRectF(rect()).adjusted(s, s, -s, -s), 12, 12);
    constexpr qreal ikon = 18;
    const QRectF kotak((width() - ikon) / 2, 8, ikon, ikon);
    pembayaran_dialog::lukisIkonMetode(p, kotak, dipilih_ ? a.tua : a.utama, metode_);
    p.setPen(dipilih_ ? a.tua : w.teksRedup);
    p.setFont(font());
    // The icon ends at y = 26, so in the fixed height of 50 the text gets 28 to 46. A label wider
    // than the button less 2 px a side is cut with an ellipsis.
    p.drawText(QRectF(2, kotak.bottom() + 2, width() - 4, height() - kotak.bottom() - 6),
               Qt::AlignHCenter | Qt::AlignTop,
               fontMetrics().elidedText(text(), Qt::ElideRight, width() - 4));
}

QCoro::Task<void> bayar(KasirDesktop &layar) {
    // Repeated here because bayar can be called from more than one place, whatever the state of
    // the pay button.
    if (layar.draft().items().isEmpty() || !layar.boleBayar())
        co_return;
    // A discount given against a smaller base may now be more than this user may give.
    if (const std::optional<QString> tolak = dialog_kasir::galatIzinDiskon(layar.draft())) {
        layar.toast(*tolak, {}, true);
        co_return;
    }
    QPointer<KasirDesktop> diri(&layar);
    // Noted before the dialog opens: the bill may have changed by the time it closes, and the
    // answer is needed for the bill being paid.
    const bool notaWo = layar.notaWo();
    const std::optional<Transaksi> transaksi =
        co_await pembayaran_dialog::tampilkanPembayaran(&layar, &layar.draft(), layar.metode());
    // No transaction means that nothing was paid: the bill and its voucher stay as they are. If
    // the screen is gone there is nothing left to reset.
    if (!transaksi || !diri)
        co_return;
    if (notaWo)
        diri->kembaliKeLangsung();
    diri->bersihkanVoucher();
    if (diri->online())
        tugas::jalankan(diri->muatKatalog());
    // Started without waiting, like the catalogue and shift refreshes beside it, so the cashier
    // sees the success dialog without a delay.
    tugas::jalankan(diri->segarkanJumlahDraft());
    tugas::jalankan(dialog_shift::segarkanShift());
    // Comes back only when the dialog has closed, which is why the screen is checked once more
    // afterwards.
    co_await tampilkanBerhasil(diri, *transaksi);
    // Another bill whose payment is in doubt may be waiting for this one to be done.
    if (diri)
        diri->pulihkanRagu();
}

// The transaction is taken by value and copied again into the builder, so the dialog does not rely
// on the caller's data. The dialog's result is not used: however it closes, the caller simply goes
// on.
QCoro::Task<void> tampilkanBerhasil(QWidget *konteks, Transaksi transaksi) {
    // Built before the co_await: GCC 12 mishandles temporaries inside its expression.
    dialog_standar::Pembangun<bool> pembangun =
        [transaksi](dialog_standar::Penutup<bool> penutup) -> QWidget * {
        return new DialogBerhasil(transaksi, std::move(penutup));
    };
    co_await dialog_standar::tampilDialog<bool>(konteks, std::move(pembangun));
}

} // namespace kasir_bayar
