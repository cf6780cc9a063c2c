#include "screens/kasir/kasir_desktop.h"

#include "data/api/kasir_api.h"
#include "data/api/nota_draft_api.h"
#include "data/api/wo_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/wo_state.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/dialog_kasir_tersimpan.h"
#include "screens/kasir/kasir_antrean.h"
#include "screens/kasir/kasir_bayar.h"
#include "screens/kasir/kasir_katalog.h"
#include "screens/kasir/kasir_nota.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/latar_depan.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/ikon_garis.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>

namespace {

using Gambar = void (*)(QPainter &);

constexpr int lebarPanelNota = 384;
constexpr int lebarCari = 360;
// Narrower than this the search field no longer shows what it is for.
constexpr int lebarCariTerpakai = 260;
constexpr int tinggiKepala = 36;
constexpr qreal radiusTombol = 12;
constexpr qreal opasitasNonaktif = 0.45;
constexpr std::chrono::seconds periodeWo{30};

using rakit::palet;

// --- line icons on the 24-unit grid --------------------------------------------------

void gambarDokumen(QPainter &p) {
    QPainterPath lembar(QPointF(14, 3));
    lembar.lineTo(6.5, 3);
    lembar.quadTo(5, 3, 5, 4.5);
    lembar.lineTo(5, 19.5);
    lembar.quadTo(5, 21, 6.5, 21);
    lembar.lineTo(17.5, 21);
    lembar.quadTo(19, 21, 19, 19.5);
    lembar.lineTo(19, 8);
    lembar.closeSubpath();
    p.drawPath(lembar);
    p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(14, 8), QPointF(19, 8)}));
    p.drawLine(QPointF(8.5, 13), QPointF(15.5, 13));
    p.drawLine(QPointF(8.5, 17), QPointF(13, 17));
}

void gambarRiwayat(QPainter &p) {
    // Most of a circle, open at the upper left where the arrow points back.
    p.drawArc(QRectF(3.5, 3.5, 17, 17), 150 * 16, -300 * 16);
    p.drawPolyline(QPolygonF({QPointF(3, 5), QPointF(4.6, 8.6), QPointF(8.3, 7.4)}));
    p.drawPolyline(QPolygonF({QPointF(12, 7.5), QPointF(12, 12), QPointF(15, 14)}));
}

using ikon_garis::gambarTambah;

// --- the header --------------------------------------------------------------------

// One line of plain text cut with an ellipsis when the row is too narrow for it.
class TeksRingkas : public QWidget {
public:
    TeksRingkas(const QFont &font, const QColor &warna, QWidget *induk)
        : QWidget(induk)
        , warna_(warna) {
        setFont(font);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void aturTeks(const QString &teks) {
        if (teks == teks_)
            return;
        teks_ = teks;
        setToolTip(teks);
        updateGeometry();
        update();
    }
    const QString &teks() const { return teks_; }

    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(teks_) + 1, fontMetrics().height()};
    }
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setPen(warna_);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(teks_, Qt::ElideRight, width()));
    }

private:
    QString teks_;
    QColor warna_;
};

// The count of saved bills after the label of "Nota Tersimpan": white on the error red.
class PilJumlah : public QLabel {
public:
    explicit PilJumlah(QWidget *induk)
        : QLabel(induk) {
        setObjectName(QStringLiteral("lencana-jumlah-draft"));
        setAlignment(Qt::AlignCenter);
        setContentsMargins(6, 0, 6, 0);
        setFixedHeight(18);
        setMinimumWidth(18);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setForegroundRole(QPalette::WindowText);
        AppTheme::aturTeks(this, 10.5, 800, palet().diAtasPrimer);
    }

protected:
    void paintEvent(QPaintEvent *e) override {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Aksen::merah().utama);
            const QRectF r(rect());
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        QLabel::paintEvent(e);
    }
};

// A header button: an icon and a label on the light colour of an accent, or on the
// near-black of the text for the dark one. Without an action (disabled) it is drawn
// at 45 % opacity and does not react.
class TombolKepala : public QAbstractButton {
public:
    // `aksen` null: the dark filled button.
    TombolKepala(const QString &label, Gambar ikon, const Aksen *aksen, QWidget *induk)
        : QAbstractButton(induk)
        , isi_(aksen ? aksen->lembut : palet().teks)
        , tinta_(aksen ? aksen->tua : palet().diAtasPrimer)
        , baris_(new QHBoxLayout(this)) {
        setText(label);
        setFixedHeight(tinggiKepala);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        baris_->setContentsMargins(12, 0, 14, 0);
        baris_->setSpacing(7);
        baris_->addWidget(new ikon_garis::Label(ikon, tinta_, 17, this));
        teks_ = new QLabel(label, this);
        teks_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Inside a button a label would take the button's text colour.
        teks_->setForegroundRole(QPalette::WindowText);
        AppTheme::aturTeks(teks_, 12.5, 700, tinta_);
        baris_->addWidget(teks_);
    }

    // Without its label the button shows only its icon (and what follows it); the label
    // stays as the tooltip.
    void aturRingkas(bool ringkas) {
        if (std::exchange(ringkas_, ringkas) == ringkas)
            return;
        teks_->setVisible(!ringkas);
        setToolTip(ringkas ? text() : QString());
    }
    bool ringkas() const { return ringkas_; }
    // The width the label takes when shown.
    int lebarLabel() const { return teks_->sizeHint().width() + baris_->spacing(); }

    // Places `w` after the label.
    void tambahkan(QWidget *w) {
        w->setParent(this);
        baris_->addWidget(w);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isi_);
        const QRectF r(rect());
        p.drawRoundedRect(r, radiusTombol, radiusTombol);
        if (isEnabled() && (isDown() || underMouse())) {
            QColor sorot = tinta_;
            sorot.setAlphaF(isDown() ? 0.16 : 0.08);
            p.setBrush(sorot);
            p.drawRoundedRect(r, radiusTombol, radiusTombol);
        }
    }

    void changeEvent(QEvent *e) override {
        if (e->type() == QEvent::EnabledChange) {
            if (isEnabled()) {
                setGraphicsEffect(nullptr);
            } else {
                auto *redup = new QGraphicsOpacityEffect(this);
                redup->setOpacity(opasitasNonaktif);
                setGraphicsEffect(redup);
            }
        }
        QAbstractButton::changeEvent(e);
    }

private:
    QColor isi_;
    QColor tinta_;
    QHBoxLayout *baris_;
    QLabel *teks_ = nullptr;
    bool ringkas_ = false;
};

// The cashier's header row. When it is too narrow for the search field to stay usable,
// the buttons give up their labels first. The choice is made on the widths with every
// label shown, so that hiding them cannot undo it.
class KepalaKasir : public QWidget {
public:
    using QWidget::QWidget;

    void aturCari(QWidget *cari) { cari_ = cari; }
    void tambahTombol(TombolKepala *tombol) { tombol_.append(tombol); }

protected:
    void resizeEvent(QResizeEvent *e) override {
        QWidget::resizeEvent(e);
        if (!cari_ || !layout())
            return;
        int lain = layout()->sizeHint().width() - cari_->sizeHint().width();
        for (const TombolKepala *t : std::as_const(tombol_))
            if (t->ringkas())
                lain += t->lebarLabel();
        const bool ringkas = width() - lain < lebarCariTerpakai;
        for (TombolKepala *t : std::as_const(tombol_))
            t->aturRingkas(ringkas);
    }

private:
    QWidget *cari_ = nullptr;
    QList<TombolKepala *> tombol_;
};

// A widget where typing goes into text: the focus rule leaves it alone wherever it is.
bool bisaDiketik(const QWidget *w) {
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QTextEdit *>(w))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(w))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QAbstractSpinBox *>(w))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QComboBox *>(w))
        return e->isEditable();
    return false;
}

} // namespace

NotaKasir::NotaKasir()
    : langsung(NotaDraft::langsung()) {}

NotaKasir::~NotaKasir() = default;

KasirDesktop::KasirDesktop(Pengguna pengguna, std::function<void()> onLihatAntrean,
                           std::function<void()> onRiwayat, QWidget *induk)
    : KasirDesktop(std::move(pengguna), std::move(onLihatAntrean), std::move(onRiwayat),
                   std::make_shared<NotaKasir>(), induk) {}

KasirDesktop::KasirDesktop(Pengguna pengguna, std::function<void()> onLihatAntrean,
                           std::function<void()> onRiwayat, std::shared_ptr<NotaKasir> nota,
                           QWidget *induk)
    : QWidget(induk)
    , pengguna_(std::move(pengguna))
    , onLihatAntrean_(std::move(onLihatAntrean))
    , onRiwayat_(std::move(onRiwayat))
    , online_(layanan::adaServer())
    , nota_(std::move(nota))
    , draft_(nota_->langsung.get()) {
    setObjectName(QStringLiteral("halaman-kasir"));
    // The screen itself is the root of its focus: a click on anything in it that takes
    // no focus of its own gives the focus here, where the function keys work.
    setFocusPolicy(Qt::ClickFocus);

    auto *baris = new QHBoxLayout(this);
    baris->setContentsMargins(16, 12, 16, 16);
    baris->setSpacing(12);
    auto *kiri = new QVBoxLayout;
    kiri->setContentsMargins(0, 0, 0, 0);
    kiri->setSpacing(0);
    baris->addLayout(kiri, 1);
    // The bill panel first: the left column's panels may reach it while they are made.
    panelNota_ = new PanelNota(*this, this);
    panelNota_->setFixedWidth(lebarPanelNota);
    baris->addWidget(panelNota_);

    kiri->addWidget(buatKepala());
    kiri->addWidget(new PeringatanShift(this));
    if (pengguna_.bisa(QStringLiteral("wo.read")))
        kiri->addWidget(new StripAntrean(*this, this));
    kiri->addSpacing(4);
    panelKatalog_ = new PanelKatalog(*this, this);
    kiri->addWidget(panelKatalog_, 1);

    connect(this, &KasirDesktop::draftDiganti, this, &KasirDesktop::perbaruiTombolKepala);
    connect(this, &KasirDesktop::jumlahDraftBerubah, this, &KasirDesktop::perbaruiLencanaDraft);
    // Every read of the saved bills counts, the save dialog's check after a lost reply too.
    nota_draft_api::jumlahDraft().dengar(this, [this] { Q_EMIT jumlahDraftBerubah(); });
    pasangTombolFungsi();
    mulai();
}

KasirDesktop::~KasirDesktop() {
    disconnect(dengarWo_);
    disconnect(dengarFokus_);
    if (timerWo_)
        timerWo_->stop();
    // The panels hold the bills by reference: they go before the bills do.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

QWidget *KasirDesktop::buatKepala() {
    auto *kepala = new KepalaKasir(this);
    kepala->setObjectName(QStringLiteral("kepala-kasir"));
    auto *baris = new QHBoxLayout(kepala);
    baris->setContentsMargins(0, 0, 0, 10);
    baris->setSpacing(8);

    auto *judul = new QVBoxLayout;
    judul->setSpacing(0);
    auto *teksJudul = new QLabel(QStringLiteral("Kasir"), kepala);
    teksJudul->setObjectName(QStringLiteral("judul-kasir"));
    AppTheme::aturTeks(teksJudul, 20, 800, palet().teks);
    judul->addWidget(teksJudul);
    auto *namaToko = new TeksRingkas(AppTheme::font(12, 500), palet().teksRedup, kepala);
    namaToko->setObjectName(QStringLiteral("nama-toko"));
    namaToko_ = namaToko;
    perbaruiNamaToko();
    judul->addWidget(namaToko);
    baris->addLayout(judul);

    // The search field takes what the row leaves, up to its maximum; only the rest
    // goes to the space before it, which pushes it to the right.
    baris->addStretch(1);
    cari_ = new KolomCari(QStringLiteral("Cari jasa, part, SKU, barcode"), lebarCari, kepala);
    cari_->aturTrailing(new kasir_desktop::Kbd(QStringLiteral("F2")));
    cari_->medan()->setText(nota_->katalog.cari);
    connect(cari_->medan(), &QLineEdit::textChanged, this,
            [this](const QString &teks) { nota_->katalog.cari = teks; });
    kepala->aturCari(cari_);
    baris->addWidget(cari_, 1000);
    baris->addSpacing(4);

    if (boleBayar()) {
        auto *simpan = new TombolKepala(QStringLiteral("Nota Tersimpan"), gambarDokumen,
                                        &Aksen::biru(), kepala);
        simpan->setObjectName(QStringLiteral("tombol-nota-tersimpan"));
        lencanaDraft_ = new PilJumlah(simpan);
        simpan->tambahkan(lencanaDraft_);
        perbaruiLencanaDraft();
        connect(simpan, &QAbstractButton::clicked, this,
                [this] { tugas::jalankan(bukaNotaTersimpan()); });
        kepala->tambahTombol(simpan);
        baris->addWidget(simpan);
    }
    auto *riwayat =
        new TombolKepala(QStringLiteral("Riwayat"), gambarRiwayat, &Aksen::ungu(), kepala);
    riwayat->setObjectName(QStringLiteral("tombol-riwayat"));
    riwayat->setEnabled(static_cast<bool>(onRiwayat_));
    connect(riwayat, &QAbstractButton::clicked, this, [this] {
        if (onRiwayat_)
            onRiwayat_();
    });
    kepala->tambahTombol(riwayat);
    baris->addWidget(riwayat);
    auto *manual = new TombolKepala(QStringLiteral("Item Manual"), gambarTambah, nullptr, kepala);
    manual->setObjectName(QStringLiteral("tombol-item-manual"));
    connect(manual, &QAbstractButton::clicked, this, [this] {
        if (!tolakUbah(*draft_))
            tugas::jalankan(dialog_kasir::tampilkanDialogItemManual(this, draft_));
    });
    tombolItemManual_ = manual;
    perbaruiTombolKepala();
    kepala->tambahTombol(manual);
    baris->addWidget(manual);
    return kepala;
}

void KasirDesktop::pasangTombolFungsi() {
    const auto ikat = [this](Qt::Key tombol, auto aksi) {
        auto *s = new QShortcut(QKeySequence(tombol), this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        // A held key repeats its press; the action runs once per press.
        s->setAutoRepeat(false);
        connect(s, &QShortcut::activated, this, [this, aksi] {
            if (bolehTombolFungsi())
                aksi();
        });
    };
    ikat(Qt::Key_F2, [this] { cari_->medan()->setFocus(Qt::ShortcutFocusReason); });
    ikat(Qt::Key_F3, [this] { panelNota_->fokusPelanggan(); });
    ikat(Qt::Key_F4, [this] { tugas::jalankan(diskon()); });
    ikat(Qt::Key_F7, [this] { tugas::jalankan(simpanNota()); });
    ikat(Qt::Key_F8, [this] { setMetode(MetodeBayar::tunai); });
    ikat(Qt::Key_F9, [this] { tugas::jalankan(bayar()); });
    ikat(Qt::Key_Escape, [this] { escape(); });
}

void KasirDesktop::mulai() {
    if (online_) {
        tugas::jalankan(muatToko());
        kasir_api::tokoServer().dengar(this, [this] { perbaruiNamaToko(); });
    }
    panelKatalog_->mulai();
    if (online_ && pengguna_.bisa(QStringLiteral("wo.read"))) {
        tugas::jalankan(wo_api::muatUlangWo());
        timerWo_ = new QTimer(this);
        timerWo_->setObjectName(QStringLiteral("timer-wo"));
        timerWo_->setInterval(periodeWo);
        auto *latarDepan = new LatarDepan(timerWo_);
        connect(timerWo_, &QTimer::timeout, this, [latarDepan] {
            if (latarDepan->aktif())
                tugas::jalankan(wo_api::muatUlangWo());
        });
        timerWo_->start();
    }
    if (boleBayar())
        tugas::jalankan(segarkanJumlahDraft());
    dengarWo_ = wo_state::woUntukKasir().dengar(this, [this] { ambilWoDariLuar(); });
    dengarFokus_ = connect(qApp, &QApplication::focusChanged, this, [this] { pulihkanFokus(); });
}

void KasirDesktop::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (sudahTampil_)
        return;
    sudahTampil_ = true;
    if (!dialog_standar::isiTeratas(this))
        setFocus(Qt::OtherFocusReason);
    // After the first frame: a work order handed over before this screen existed, else a
    // bill whose payment is in doubt.
    QTimer::singleShot(0, this, [this] {
        ambilWoDariLuar();
        pulihkanRagu();
    });
}

QCoro::Task<void> KasirDesktop::muatToko() {
    QPointer<KasirDesktop> layar(this);
    co_await kasir_api::muatToko(layanan::api());
    if (layar)
        perbaruiNamaToko();
}

void KasirDesktop::perbaruiNamaToko() {
    static_cast<TeksRingkas *>(namaToko_)->aturTeks(kasir_api::namaToko());
}

void KasirDesktop::perbaruiTombolKepala() {
    tombolItemManual_->setEnabled(!notaWo());
}

void KasirDesktop::perbaruiLencanaDraft() {
    if (!lencanaDraft_)
        return;
    lencanaDraft_->setText(QString::number(jumlahDraft()));
    lencanaDraft_->setVisible(jumlahDraft() > 0);
}

bool KasirDesktop::boleBayar() const {
    return pengguna_.bisa(QStringLiteral("kasir.create"));
}

bool KasirDesktop::notaWo() const {
    return draft_->kodeWo().has_value();
}

void KasirDesktop::setMetode(MetodeBayar metode) {
    if (metode_ == metode)
        return;
    metode_ = metode;
    Q_EMIT metodeBerubah();
}

bool KasirDesktop::bolehTombolFungsi() const {
    return isVisible() && !dialog_standar::isiTeratas(this);
}

void KasirDesktop::escape() {
    // The customer field's own Esc closes its suggestions; the search stays.
    if (QApplication::focusWidget() == panelNota_->kolomPelanggan())
        return;
    QLineEdit *medan = cari_->medan();
    if (medan->text().isEmpty())
        return;
    // Erased as an edit, not set: the catalogue searches again as after any edit.
    medan->selectAll();
    medan->del();
}

void KasirDesktop::pulihkanFokus() {
    if (fokusTertunda_)
        return;
    fokusTertunda_ = true;
    QTimer::singleShot(0, this, [this] {
        fokusTertunda_ = false;
        periksaFokus();
    });
}

void KasirDesktop::periksaFokus() {
    // Not on screen, or something lies over it: a dialog, a menu, another window.
    if (!isVisible() || !window()->isActiveWindow() || dialog_standar::isiTeratas(this) ||
        QApplication::activePopupWidget())
        return;
    QWidget *fokus = QApplication::focusWidget();
    if (fokus && (fokus == this || isAncestorOf(fokus) || bisaDiketik(fokus)))
        return;
    setFocus(Qt::OtherFocusReason);
}

// The screen's notices stand under the catalogue: across the whole of a narrow window they
// would lie over the bill's method buttons.
void KasirDesktop::toast(const QString &judul, const QString &sub, bool galat) {
    if (isVisible())
        notis::tampilkan(this, {.judul = judul,
                                .sub = sub,
                                .lebar = 380,
                                .lama = std::chrono::milliseconds(galat ? 3200 : 1600),
                                .ikon = galat ? notis::Ikon::galat : notis::Ikon::sukses,
                                .tengahDi = panelKatalog_});
}

void KasirDesktop::beritahu(const QString &judul, const QString &sub) {
    if (isVisible())
        notis::tampilkan(this, {.judul = judul,
                                .sub = sub,
                                .lebar = 420,
                                .lama = std::chrono::milliseconds(8000),
                                .ikon = notis::Ikon::galat,
                                .tengahDi = panelKatalog_});
}

bool KasirDesktop::tolakUbah(const NotaDraft &nota) {
    if (!nota.bayarRagu())
        return false;
    toast(QStringLiteral("Nota dikunci"), kasir_desktop::teksNotaRagu, true);
    return true;
}

void KasirDesktop::kosongkan() {
    if (notaWo()) {
        // The sale may be recorded: the cashier must not take it for an unpaid bill.
        if (draft_->bayarRagu())
            beritahu(kasir_desktop::judulTutupWoRagu(*draft_->kodeWo()),
                     kasir_desktop::teksTutupWoRagu);
        kembaliKeLangsung();
        return;
    }
    if (tolakUbah(*draft_))
        return;
    draft_->kosongkan();
    bersihkanVoucher();
}

QCoro::Task<void> KasirDesktop::simpanNota() {
    if (!boleBayar() || draft_->items().isEmpty() || notaWo() || tolakUbah(*draft_))
        co_return;
    QPointer<KasirDesktop> layar(this);
    QPointer<NotaDraft> nota(draft_);
    const bool tersimpan = co_await dialog_kasir::tampilkanSimpanNota(this, draft_);
    if (!layar || !tersimpan)
        co_return;
    // A work order handed over meanwhile is on screen now; the saved bill is still the
    // direct-sale bill, and it is the one emptied.
    if (nota) {
        nota->kosongkan();
        if (nota == draft_)
            bersihkanVoucher();
    }
    toast(QStringLiteral("Nota disimpan"),
          QStringLiteral("Bisa dilanjutkan dari tombol Nota Tersimpan."));
    tugas::jalankan(segarkanJumlahDraft());
    if (online_)
        tugas::jalankan(muatKatalog());
}

QCoro::Task<void> KasirDesktop::bukaNotaTersimpan() {
    // A resumed bill takes the direct-sale bill's place.
    if (!boleBayar() || tolakUbah(langsung()))
        co_return;
    QPointer<KasirDesktop> layar(this);
    const bool konfirmasi = !draft_->items().isEmpty() && !notaWo();
    std::unique_ptr<NotaDraft> baru =
        co_await dialog_kasir::tampilkanNotaTersimpan(this, konfirmasi);
    if (!layar)
        co_return;
    if (baru) {
        // A saved bill whose payment is in doubt comes back as it was paid.
        const bool ragu = baru->bayarRagu().has_value();
        gantiLangsung(std::move(baru));
        if (ragu)
            beritahu(kasir_desktop::judulNotaKembali,
                     kasir_desktop::teksNotaKembali(NotaDraft::jumlahRaguTertunda()));
        else
            toast(QStringLiteral("Nota dilanjutkan"),
                  QStringLiteral("Harga sesuai saat disimpan; harga & stok dicek ulang saat "
                                 "pembayaran."));
    }
    // The list may have deleted bills, also when none was resumed.
    tugas::jalankan(segarkanJumlahDraft());
}

QCoro::Task<void> KasirDesktop::diskon() {
    if (draft_->items().isEmpty() || tolakUbah(*draft_))
        co_return;
    co_await dialog_kasir::tampilkanDialogDiskon(this, draft_);
}

int KasirDesktop::jumlahDraft() const {
    return boleBayar() ? static_cast<int>(nota_draft_api::jumlahDraft().nilai()) : 0;
}

QCoro::Task<void> KasirDesktop::segarkanJumlahDraft() {
    if (!boleBayar())
        co_return;
    try {
        // The count comes through nota_draft_api::jumlahDraft.
        co_await nota_draft_api::daftarDraftApi();
    } catch (...) {
        // The badge keeps its number.
    }
}

QCoro::Task<void> KasirDesktop::bayar() {
    return kasir_bayar::bayar(*this);
}

QCoro::Task<void> KasirDesktop::muatKatalog() {
    // Also asked for by a panel made before the catalogue.
    if (panelKatalog_)
        co_await panelKatalog_->muatKatalog();
}

void KasirDesktop::muatWo(const WorkOrder &wo) {
    tampilkanNotaWo(NotaDraft::dariWo(wo));
}

void KasirDesktop::tampilkanNotaWo(std::unique_ptr<NotaDraft> nota) {
    std::unique_ptr<NotaDraft> lama = std::exchange(notaWo_, std::move(nota));
    draft_ = notaWo_.get();
    bersihkanVoucher();
    Q_EMIT draftDiganti();
    buangNanti(std::move(lama));
}

void KasirDesktop::gantiLangsung(std::unique_ptr<NotaDraft> nota) {
    std::unique_ptr<NotaDraft> lama = std::exchange(nota_->langsung, std::move(nota));
    draft_ = nota_->langsung.get();
    bersihkanVoucher();
    Q_EMIT draftDiganti();
    buangNanti(std::move(notaWo_));
    buangNanti(std::move(lama));
    // The catalogue's prices follow the new bill's vehicle kind and customer.
    if (online_)
        tugas::jalankan(muatKatalog());
}

void KasirDesktop::pulihkanRagu() {
    if (!online_ || !boleBayar() || notaWo() || !langsung().items().isEmpty() ||
        langsung().bayarRagu())
        return;
    std::unique_ptr<NotaDraft> nota = NotaDraft::kembalikanRagu();
    const qsizetype sisa = NotaDraft::jumlahRaguTertunda();
    if (!nota) {
        if (sisa > 0)
            beritahu(kasir_desktop::judulNotaMenunggu(sisa), kasir_desktop::teksNotaMenunggu);
        return;
    }
    if (nota->kodeWo())
        tampilkanNotaWo(std::move(nota));
    else
        gantiLangsung(std::move(nota));
    beritahu(kasir_desktop::judulNotaKembali, kasir_desktop::teksNotaKembali(sisa));
}

void KasirDesktop::ambilWoDariLuar() {
    // A screen on its way out leaves the work order to the next cashier screen.
    if (!isVisible())
        return;
    const std::optional<WorkOrder> wo = wo_state::woUntukKasir().nilai();
    if (!wo)
        return;
    // Emptied first: the notice of that change finds the slot empty.
    wo_state::woUntukKasir().setel(std::nullopt);
    muatWo(*wo);
}

void KasirDesktop::kembaliKeLangsung() {
    draft_ = nota_->langsung.get();
    bersihkanVoucher();
    Q_EMIT draftDiganti();
    buangNanti(std::move(notaWo_));
}

void KasirDesktop::buangNanti(std::unique_ptr<NotaDraft> nota) {
    if (!nota)
        return;
    // Held by the screen meanwhile, so that it goes with the screen at the latest.
    nota->setParent(this);
    nota.release()->deleteLater();
}

void KasirDesktop::bersihkanVoucher() {
    if (panelNota_)
        panelNota_->bersihkanVoucher();
}

void KasirDesktop::lihatAntrean() {
    if (onLihatAntrean_)
        onLihatAntrean_();
}

namespace kasir_desktop {

const QString teksNotaRagu =
    QStringLiteral("Pembayaran nota ini mungkin sudah tercatat, jadi nota dikunci. Tekan Bayar "
                   "(F9) untuk memastikan: pembayaran yang sama dikirim ulang dan tidak tercatat "
                   "dua kali.");

const QString judulNotaKembali = QStringLiteral("Pembayaran nota ini mungkin sudah tercatat");

QString teksNotaKembali(qsizetype sisa) {
    QString teks = QStringLiteral("Nota dikembalikan seperti saat dibayar dan dikunci. "
                                  "Membayarnya mengirim pembayaran yang sama, jadi server "
                                  "menjawab dengan penjualan yang sudah dicatatnya.");
    if (sisa > 0)
        teks += QStringLiteral(" Masih ada %1 nota lain yang menunggu.").arg(sisa);
    return teks;
}

QString judulNotaMenunggu(qsizetype jumlah) {
    return QStringLiteral("Ada %1 nota yang pembayarannya mungkin sudah tercatat").arg(jumlah);
}

const QString teksNotaMenunggu =
    QStringLiteral("Nota itu dibuka lagi di kasir setelah nota ini selesai.");

QString judulTutupWoRagu(const QString &kodeWo) {
    return QStringLiteral("Pembayaran ") + kodeWo + QStringLiteral(" mungkin sudah tercatat");
}

const QString teksTutupWoRagu =
    QStringLiteral("Tagihannya tetap dikunci. Buka lagi Work Order ini di kasir dan tekan Bayar "
                   "(F9): pembayaran yang sama dikirim ulang dan tidak tercatat dua kali.");

Kbd::Kbd(const QString &tombol, QWidget *induk)
    : QLabel(tombol, induk) {
    setObjectName(QStringLiteral("kbd"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(6, 0, 6, 0);
    setFixedHeight(20);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Also on a button, whose text colour a child label would take otherwise.
    setForegroundRole(QPalette::WindowText);
    AppTheme::aturTeks(this, 10.5, 700, palet().teksKedua);
}

void Kbd::paintEvent(QPaintEvent *e) {
    rakit::lukisKotak(this, palet().latarHalaman, palet().garisLembut, 5);
    QLabel::paintEvent(e);
}

} // namespace kasir_desktop
