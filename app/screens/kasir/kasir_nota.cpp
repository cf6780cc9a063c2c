/*
 * Builds the bill column of the cashier screen and keeps it in step with the draft that the screen
 * currently holds. Construction lays out the header, the scrolling lines, the hint for an empty
 * bill and the summary with its pay part; after that, a change signal of the followed draft leads
 * to a refresh that reads the draft anew and pushes its values into the widgets. Buttons do not
 * edit the display directly: they call the draft or the screen. When the screen swaps its draft,
 * the signal connection moves to the new one first. Two parts hold state of their own: the
 * asynchronous voucher check, guarded by a generation counter, and the placement of the summary's
 * upper part, decided by the heights at hand.
 */
#include "screens/kasir/kasir_nota.h"

#include "data/api/kasir_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/pesan_galat.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/dialog_baris.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/kasir_bayar.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/kepala_nota.h"
#include "screens/kasir/pembayaran_dialog.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/tugas.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

using bagian_layar::AksiBaris;
using bagian_layar::Kotak;
using bagian_layar::TombolIkon;
using IkonLayar = bagian_layar::Ikon;
using kasir_desktop::Kbd;
using kepala_nota::Ikon;
using kepala_nota::LabelIkon;
using kepala_nota::radiusPanel;

namespace {

using rakit::palet;

// ---- small views -----------------------------------------------------------------------

// A filled button with its label and, when given, a key-cap: strong while it reacts,
// pale otherwise.
class TombolPadat : public QAbstractButton {
public:
    // The text is a child label and not painted by the button, so the layout can size the button
    // from label and key-cap together; the equal stretches on both sides keep the pair centred.
    // Both children let mouse events through, otherwise a click on the text or the cap would not
    // reach the button. An empty `tombol` means no key-cap.
    TombolPadat(const QColor &warna, qreal radius, qreal ukuranLabel, const QString &tombol,
                QWidget *induk)
        : QAbstractButton(induk)
        , warna_(warna)
        , radius_(radius)
        , label_(rakit::label({}, ukuranLabel, 800, palet().diAtasPrimer, this)) {
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint when the pointer enters or leaves; paintEvent reads underMouse() and
        // would otherwise show a stale hover colour.
        setAttribute(Qt::WA_Hover);
        // Reachable by Tab but not focused by a click, so pressing the button leaves the keyboard
        // where it was, for instance in the voucher field.
        setFocusPolicy(Qt::TabFocus);
        auto *baris = new QHBoxLayout(this);
        baris->setContentsMargins(12, 0, 12, 0);
        baris->setSpacing(10);
        baris->addStretch(1);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        baris->addWidget(label_);
        if (!tombol.isEmpty()) {
            auto *kbd = new Kbd(tombol, this);
            kbd->setAttribute(Qt::WA_TransparentForMouseEvents);
            baris->addWidget(kbd);
        }
        baris->addStretch(1);
    }

    // The button's own text is not painted here; it is kept equal to the label so that text() and
    // accessibility tools report what is on screen.
    void aturLabel(const QString &teks) {
        setText(teks);
        label_->setText(teks);
    }

protected:
    // Paints the background alone; label and key-cap draw themselves on top as children. The
    // disabled state is tested first, so a disabled button keeps its 32 % fill even under the
    // pointer.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        if (!isEnabled())
            p.setBrush(kaliAlfa(warna_, 0.32));
        else
            p.setBrush(underMouse() ? warna_.lighter(110) : warna_);
        p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }

private:
    QColor warna_;
    qreal radius_;
    QLabel *label_;
};

// The summary's white at 55 %, laid over a button that does not react: it looks drawn at
// 45 % opacity, its children included.
class Selubung : public QWidget {
public:
    explicit Selubung(QWidget *induk)
        : QWidget(induk) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), kaliAlfa(palet().permukaan, 0.55));
    }
};

// The small button of the summary: an outlined box with a label and a key-cap. Without an
// action it is drawn faint and does not react. The faintness is a veil of the summary's
// white over the whole button.
class TombolKecil : public QAbstractButton {
public:
    // The veil is created in the initialiser list, before the key-cap, and stays outside the
    // layout. Its stacking and its size are therefore kept by hand in changeEvent and resizeEvent.
    // It starts hidden because a new button is enabled.
    TombolKecil(const QString &tombol, QWidget *induk)
        : QAbstractButton(induk)
        , label_(rakit::label({}, 11.5, 700, palet().teksKedua, this))
        , selubung_(new Selubung(this)) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(28);
        auto *baris = new QHBoxLayout(this);
        baris->setContentsMargins(10, 0, 6, 0);
        baris->setSpacing(6);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        baris->addWidget(label_);
        auto *kbd = new Kbd(tombol, this);
        kbd->setAttribute(Qt::WA_TransparentForMouseEvents);
        baris->addWidget(kbd);
        selubung_->hide();
    }

    void aturLabel(const QString &teks) {
        setText(teks);
        label_->setText(teks);
    }

protected:
    // Qt also sends EnabledChange when a parent is disabled, so the veil follows the effective
    // state and not just direct setEnabled calls. raise() is needed because the key-cap was
    // created later and would otherwise lie above the veil, undimmed.
    void changeEvent(QEvent *e) override {
        if (e->type() == QEvent::EnabledChange) {
            selubung_->setVisible(!isEnabled());
            selubung_->raise();
        }
        QAbstractButton::changeEvent(e);
    }
    void resizeEvent(QResizeEvent *e) override {
        // No layout manages the veil; without this it would keep its first size and cover only a
        // corner of the button.
        selubung_->setGeometry(rect());
        QAbstractButton::resizeEvent(e);
    }
    void paintEvent(QPaintEvent *) override {
        rakit::lukisKotak(this,
                          underMouse() && isEnabled() ? palet().latarHalaman : palet().permukaan,
                          palet().garisLembut, 8);
    }

private:
    QLabel *label_;
    Selubung *selubung_;
};

// ---- the bill lines ----------------------------------------------------------------------

// The lines of one kind under their caption.
struct Grup {
    // Holds caption and lines together, so hiding it removes the caption of an empty group as
    // well.
    QWidget *wadah = nullptr;
    bagian_layar::DaftarBaris daftar;
};

// The caption goes in as the first item of the very layout that later receives the lines.
// tinggiDuaBaris counts on this when it reads itemAt(0) as the caption's height, so nothing may be
// inserted before it.
Grup buatGrup(const QString &judul, const QString &nama, QWidget *induk) {
    Grup g;
    g.wadah = new QWidget(induk);
    g.wadah->setObjectName(nama);
    g.daftar.tata = new QVBoxLayout(g.wadah);
    g.daftar.tata->setContentsMargins(0, 4, 0, 4);
    g.daftar.tata->setSpacing(0);
    QLabel *label = rakit::label(judul, 10.5, 800, palet().teksRedup, g.wadah);
    label->setObjectName(QStringLiteral("judul-grup"));
    QFont f = label->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(f);
    g.daftar.tata->addWidget(label);
    return g;
}

// `indeks` holds positions in the whole bill, not within the group, because the line actions pass
// their index straight to the draft. `notaWo` arrives here as the general lock: segarkan also sets
// it for a payment in doubt.
void isiGrup(Grup &g, const QList<ItemNota> &items, const QList<int> &indeks, bool notaWo,
             const AksiBaris &aksi) {
    g.wadah->setVisible(!indeks.isEmpty());
    g.daftar.tampilkan(aksi, items, indeks, notaWo);
}

// ---- summary ------------------------------------------------------------------------------

struct BarisRingkasan {
    QWidget *baris = nullptr;
    QLabel *label = nullptr;
    QLabel *nilai = nullptr;
};

// Gives back the row with both labels so that a refresh can change texts and hide the row as a
// whole; Qt's parent chain owns them. `label` may be empty for rows whose caption depends on the
// bill, such as the discount and the tax.
BarisRingkasan barisRingkasan(QWidget *induk, QVBoxLayout *kolom, const QString &nama,
                              const QString &label, bool merah) {
    const QColor warnaLabel = merah ? palet().galat : palet().teksKedua;
    const QColor warnaNilai = merah ? palet().galat : palet().teks;
    BarisRingkasan r;
    r.baris = new QWidget(induk);
    r.baris->setObjectName(QStringLiteral("baris-") + nama);
    auto *tata = new QHBoxLayout(r.baris);
    tata->setContentsMargins(0, 0, 0, 0);
    r.label = rakit::label(label, 12, 500, warnaLabel, r.baris);
    r.label->setObjectName(QStringLiteral("label-") + nama);
    r.nilai = rakit::label({}, 12.5, 700, warnaNilai, r.baris);
    r.nilai->setObjectName(QStringLiteral("nilai-") + nama);
    tata->addWidget(r.label, 1);
    tata->addWidget(r.nilai);
    kolom->addWidget(r.baris);
    return r;
}

// Starts hidden and without text; segarkanRingkasan shows it when there is something to tell.
// Because it wraps, its height depends on its width, which aturTempatRincian takes into account
// through heightForWidth.
QLabel *teksGalat(QWidget *induk, const QString &nama) {
    QLabel *label = rakit::label({}, 11, 600, palet().galat, induk);
    label->setObjectName(nama);
    label->setWordWrap(true);
    label->setVisible(false);
    return label;
}

// ---- server or sample data -----------------------------------------------------------

QCoro::Task<DiskonManual> periksaVoucher(bool online, QString kode, qint64 subtotal) {
    // The server is asked only when the screen works online and a server exists; in any other case
    // the sample check answers. `kode` is taken by value, so the coroutine owns its copy across
    // the wait.
    if (online && layanan::adaServer())
        co_return co_await kasir_api::validasiVoucherApi(*layanan::api(), kode, subtotal);
    co_return kasir_api::validasiVoucherContoh(kode, subtotal);
}

} // namespace

// ---- the panel ---------------------------------------------------------------------------

struct PanelNota::Isi {
    Isi(PanelNota *panel, KasirDesktop &layar)
        : panel(panel)
        , layar(layar) {}

    PanelNota *panel;
    KasirDesktop &layar;
    // A guarded pointer: it turns null by itself when the followed draft is deleted.
    QPointer<NotaDraft> diikuti;
    // The connection to the followed draft's change signal, kept so that ikutiNota can cut it
    // before following another one.
    QMetaObject::Connection sambungan;
    // Filled in the constructor before the first refresh, since segarkanBaris hands it to both
    // groups.
    AksiBaris aksi;

    KepalaNota *kepala = nullptr;

    // lines
    QScrollArea *gulir = nullptr;
    QVBoxLayout *tataDaftar = nullptr;
    QWidget *kosong = nullptr;
    Grup jasa;
    Grup part;

    // summary
    BarisRingkasan nilaiJasa;
    BarisRingkasan nilaiPart;
    // Two faces share this row: the strip of an applied voucher and the entry field with its
    // button. segarkanRingkasan shows one of them at a time.
    QWidget *barisVoucher = nullptr;
    Kotak *stripVoucher = nullptr;
    QLabel *labelVoucher = nullptr;
    QWidget *isianVoucher = nullptr;
    Kotak *kotakVoucher = nullptr;
    QLineEdit *voucher = nullptr;
    TombolPadat *tombolVoucher = nullptr;
    QLabel *galatVoucher = nullptr;
    BarisRingkasan member;
    BarisRingkasan diskon;
    QLabel *galatIzin = nullptr;
    QLabel *raguBayar = nullptr;
    BarisRingkasan pajak;
    QWidget *barisTombol = nullptr;
    TombolKecil *simpan = nullptr;
    TombolKecil *tombolDiskon = nullptr;
    QLabel *total = nullptr;
    QWidget *ringkasan = nullptr;
    QVBoxLayout *tataRingkasan = nullptr;
    // What stands above the total, under the lines in their scrolling list while the panel is
    // too short for both (rincianDiGulir).
    QWidget *rincian = nullptr;
    // Records which layout holds `rincian` at the moment. It must match the real placement,
    // because aturTempatRincian derives from it whether a move is needed and which layout to take
    // the widget out of.
    bool rincianDiGulir = false;
    QWidget *bagianBayar = nullptr;
    QHBoxLayout *barisMetode = nullptr;
    QList<kasir_bayar::TombolMetode *> metode;
    // Stays null when the screen does not allow paying at construction, so it has to be tested
    // before use.
    TombolPadat *bayar = nullptr;

    // state of the voucher check
    bool cekVoucher = false;
    // The refusal of the last voucher check, shown under the field until the next check starts or
    // the voucher is reset.
    std::optional<QString> pesanVoucher;
    // Moves on at every reset of the voucher (bill emptied, saved, replaced, paid): a check
    // that began before one is not applied.
    int generasiVoucher = 0;

    QWidget *buatDaftar();
    QWidget *buatKosong();
    QWidget *buatRingkasan();
    QWidget *buatVoucher(QWidget *induk);
    QWidget *buatBagianBayar();
    void buatMetode();

    void ikutiNota();
    void segarkan();
    // `terkunci`: the lines cannot change (a work-order bill, a payment in doubt).
    void segarkanBaris(const QList<ItemNota> &items, bool terkunci);
    void segarkanRingkasan(const NotaDraft &nota, bool adaBaris, bool notaWo, bool ragu);
    void pilihMetode();
    int tinggiDuaBaris() const;
    void aturTempatRincian();

    QCoro::Task<void> terapkanVoucher();

    void tambahLangkah(int i);
};

// The order matters: the line actions are set first, then the build methods create the widgets
// that a refresh writes to, and ikutiNota comes last because it refreshes at once. The lambdas may
// hold `s` by reference since Isi lives on the heap at a fixed address for as long as the panel
// owns it.
PanelNota::PanelNota(KasirDesktop &layar, QWidget *induk)
    : QWidget(induk)
    , isi_(std::make_unique<Isi>(this, layar)) {
    setObjectName(QStringLiteral("panel-nota"));
    Isi &s = *isi_;
    // Each action asks the screen for its draft at the moment of the click instead of capturing
    // one, because the bill on screen can be replaced while the panel lives. Adding goes through
    // tambahLangkah of this panel, as a refusal there has to be told to the user.
    s.aksi = {
        .kurangi = [&s](int i) { s.layar.draft().kurangiLangkah(i); },
        .tambah = [&s](int i) { s.tambahLangkah(i); },
        .hapus = [&s](int i) { s.layar.draft().hapusBaris(i); },
        .ubahFrt =
            [&s](int i) {
                tugas::jalankan(dialog_baris::ubahFrtBaris(&s.layar, &s.layar.draft(), i));
            },
        .ubahDiskon =
            [&s](int i) {
                tugas::jalankan(dialog_baris::ubahDiskonBaris(&s.layar, &s.layar.draft(), i));
            },
    };

    auto *luar = new QVBoxLayout(this);
    luar->setContentsMargins(0, 0, 0, 0);
    auto *kartu = new Kartu(AppTheme::kartu(radiusPanel), this);
    luar->addWidget(kartu);
    auto *kolom = new QVBoxLayout(kartu);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    s.kepala = new KepalaNota(layar, this);
    kolom->addWidget(s.kepala);
    // The list and the empty hint both take the spare height, and segarkanBaris shows one of the
    // two, so the summary keeps its place at the foot in either case.
    kolom->addWidget(s.buatDaftar(), 1);
    kolom->addWidget(s.buatKosong(), 1);
    kolom->addWidget(s.buatRingkasan());

    connect(&layar, &KasirDesktop::draftDiganti, this, [&s] { s.ikutiNota(); });
    connect(&layar, &KasirDesktop::metodeBerubah, this, [&s] { s.pilihMetode(); });
    // The shop settings decide the payment methods on offer.
    kasir_api::tokoServer().dengar(this, [&s] { s.buatMetode(); });
    s.ikutiNota();
}

PanelNota::~PanelNota() = default;

// The panel's height and width both enter the decision where the summary's upper part stands, so
// it is taken again on each resize.
void PanelNota::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    isi_->aturTempatRincian();
}

void PanelNota::fokusPelanggan() {
    isi_->kepala->fokusPelanggan();
}

QLineEdit *PanelNota::kolomPelanggan() const {
    return isi_->kepala->kolomPelanggan();
}

// Raising the generation makes a check that is still waiting discard its answer when it resumes.
// `cekVoucher` is left alone, so the button shows the check as running until that answer is in. A
// voucher already applied to the draft is not touched; this clears the entry field and its
// message.
void PanelNota::bersihkanVoucher() {
    ++isi_->generasiVoucher;
    isi_->voucher->clear();
    isi_->pesanVoucher.reset();
    isi_->segarkan();
}

// ---- building ----------------------------------------------------------------------------

QWidget *PanelNota::Isi::buatDaftar() {
    gulir = new QScrollArea(panel);
    gulir->setObjectName(QStringLiteral("daftar-baris"));
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->setWidgetResizable(true);
    gulir->viewport()->setAutoFillBackground(false);
    auto *isi = new QWidget;
    tataDaftar = new QVBoxLayout(isi);
    tataDaftar->setContentsMargins(14, 2, 12, 8);
    tataDaftar->setSpacing(4);
    jasa = buatGrup(QStringLiteral("JASA"), QStringLiteral("grup-jasa"), isi);
    part = buatGrup(QStringLiteral("SPAREPART"), QStringLiteral("grup-part"), isi);
    tataDaftar->addWidget(jasa.wadah);
    tataDaftar->addWidget(part.wadah);
    // Takes up the spare height, so a short bill stays at the top of the list instead of being
    // spread over it.
    tataDaftar->addStretch(1);
    gulir->setWidget(isi);
    // The scroll area fills its content with the window colour; the lines stand on the card.
    isi->setAutoFillBackground(false);
    return gulir;
}

QWidget *PanelNota::Isi::buatKosong() {
    kosong = new QWidget(panel);
    kosong->setObjectName(QStringLiteral("nota-kosong"));
    auto *kolom = new QVBoxLayout(kosong);
    // Little room above and below: on the smallest window under the shell's banners it
    // shares the panel with the whole summary.
    kolom->setContentsMargins(24, 4, 24, 4);
    kolom->addStretch(1);
    auto *kotak = new Kotak(palet().latarHalaman, palet().garisLembut, 16, kosong);
    auto *isi = new QVBoxLayout(kotak);
    isi->setContentsMargins(20, 14, 20, 14);
    isi->setSpacing(6);
    isi->addWidget(
        new bagian_shell::LabelIkon(bagian_shell::Ikon::riwayat, 30, palet().petunjuk, kotak), 0,
        Qt::AlignHCenter);
    isi->addSpacing(4);
    for (const auto &[teks, bobot] :
         {std::pair(QStringLiteral("Belum ada jasa atau part di nota ini."), 700),
          std::pair(QStringLiteral("Pilih dari katalog."), 500)}) {
        QLabel *label = rakit::label(teks, 12, bobot, palet().teksKedua, kotak);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        isi->addWidget(label);
    }
    kolom->addWidget(kotak);
    kolom->addStretch(1);
    return kosong;
}

// The strip and the parts of the entry face are all 32 pixels high, so applying or removing a
// voucher swaps them without moving the rows below.
QWidget *PanelNota::Isi::buatVoucher(QWidget *induk) {
    barisVoucher = new QWidget(induk);
    barisVoucher->setObjectName(QStringLiteral("baris-voucher"));
    auto *tata = new QVBoxLayout(barisVoucher);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(0);

    stripVoucher = new Kotak(Aksen::jingga().lembut, QColor(), 8, barisVoucher);
    stripVoucher->setObjectName(QStringLiteral("strip-voucher"));
    stripVoucher->setFixedHeight(32);
    auto *strip = new QHBoxLayout(stripVoucher);
    strip->setContentsMargins(10, 0, 4, 0);
    strip->setSpacing(8);
    strip->addWidget(new LabelIkon(Ikon::tag, 16, Aksen::jingga().tua, stripVoucher));
    labelVoucher = rakit::label({}, 12, 700, Aksen::jingga().tua, stripVoucher);
    labelVoucher->setObjectName(QStringLiteral("label-voucher"));
    strip->addWidget(labelVoucher, 1);
    auto *lepas =
        new TombolIkon(IkonLayar::silang, 24, 14, Aksen::jingga().tua, QColor(), stripVoucher);
    lepas->setObjectName(QStringLiteral("lepas-voucher"));
    lepas->setToolTip(QStringLiteral("Lepas voucher"));
    // A voucher is stored in the draft's manual discount, together with its code, so removing the
    // voucher means clearing that discount as a whole.
    QObject::connect(lepas, &QAbstractButton::clicked, panel,
                     [this] { layar.draft().setDiskon(std::nullopt); });
    strip->addWidget(lepas);
    tata->addWidget(stripVoucher);

    isianVoucher = new QWidget(barisVoucher);
    auto *isian = new QHBoxLayout(isianVoucher);
    isian->setContentsMargins(0, 0, 0, 0);
    isian->setSpacing(8);
    kotakVoucher = new Kotak(palet().permukaan, palet().garisLembut, 8, isianVoucher);
    kotakVoucher->setFixedHeight(32);
    auto *kolomKode = new QHBoxLayout(kotakVoucher);
    kolomKode->setContentsMargins(10, 0, 8, 0);
    voucher = new QLineEdit(kotakVoucher);
    voucher->setObjectName(QStringLiteral("kolom-voucher"));
    voucher->setProperty("gaya", QStringLiteral("polos"));
    voucher->setFrame(false);
    voucher->setPlaceholderText(QStringLiteral("KODE VOUCHER"));
    voucher->setFont(AppTheme::font(12, 600));
    // Enter and the button below start the same check; a second start while one is running returns
    // at once, so pressing both does no harm.
    QObject::connect(voucher, &QLineEdit::returnPressed, panel,
                     [this] { tugas::jalankan(terapkanVoucher()); });
    kolomKode->addWidget(voucher);
    isian->addWidget(kotakVoucher, 1);
    tombolVoucher = new TombolPadat(palet().teks, 8, 11.5, QString(), isianVoucher);
    tombolVoucher->setObjectName(QStringLiteral("tombol-voucher"));
    tombolVoucher->setFixedHeight(32);
    tombolVoucher->setMinimumWidth(72);
    QObject::connect(tombolVoucher, &QAbstractButton::clicked, panel,
                     [this] { tugas::jalankan(terapkanVoucher()); });
    isian->addWidget(tombolVoucher);
    tata->addWidget(isianVoucher);
    return barisVoucher;
}

// The upper part gets a container of its own, `rincian`, because aturTempatRincian moves it as one
// block between this layout and the scrolling list. `ringkasan` and `tataRingkasan` have to exist
// before buatBagianBayar runs, which uses the first as parent and reads the spacing of the second.
QWidget *PanelNota::Isi::buatRingkasan() {
    ringkasan = new QWidget(panel);
    ringkasan->setObjectName(QStringLiteral("ringkasan-nota"));
    // Spaced closely: on the smallest window the summary of a tier customer's bill, under the
    // lock note of a payment in doubt, stands whole beside two whole lines.
    tataRingkasan = new QVBoxLayout(ringkasan);
    tataRingkasan->setContentsMargins(16, 4, 16, 8);
    tataRingkasan->setSpacing(2);
    rincian = new QWidget(ringkasan);
    rincian->setObjectName(QStringLiteral("rincian-nota"));
    auto *kolom = new QVBoxLayout(rincian);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(tataRingkasan->spacing());
    tataRingkasan->addWidget(rincian);
    auto *garisAtas = new QWidget(rincian);
    garisAtas->setFixedHeight(1);
    garisAtas->setAutoFillBackground(true);
    // A palette made from one colour uses it for the window role too; together with
    // autoFillBackground this turns the one-pixel widget into a drawn line.
    garisAtas->setPalette(QPalette(palet().garisHalus));
    kolom->addWidget(garisAtas);

    nilaiJasa = barisRingkasan(rincian, kolom, QStringLiteral("jasa"),
                               QStringLiteral("Jasa Servis"), false);
    nilaiPart =
        barisRingkasan(rincian, kolom, QStringLiteral("part"), QStringLiteral("Sparepart"), false);
    kolom->addWidget(buatVoucher(rincian));
    galatVoucher = teksGalat(rincian, QStringLiteral("galat-voucher"));
    kolom->addWidget(galatVoucher);
    member = barisRingkasan(rincian, kolom, QStringLiteral("member"),
                            QStringLiteral("Diskon Member"), true);
    // Created without a caption: segarkanRingkasan takes it from the discount itself, which can
    // change with the bill. The tax row below does the same with its rate.
    diskon = barisRingkasan(rincian, kolom, QStringLiteral("diskon"), QString(), true);
    galatIzin = teksGalat(rincian, QStringLiteral("galat-izin-diskon"));
    kolom->addWidget(galatIzin);
    pajak = barisRingkasan(rincian, kolom, QStringLiteral("pajak"), QString(), false);

    barisTombol = new QWidget(rincian);
    barisTombol->setObjectName(QStringLiteral("tombol-ringkasan"));
    auto *tombol = new QHBoxLayout(barisTombol);
    tombol->setContentsMargins(0, 0, 0, 0);
    tombol->setSpacing(6);
    tombol->addStretch(1);
    simpan = new TombolKecil(QStringLiteral("F7"), barisTombol);
    simpan->setObjectName(QStringLiteral("tombol-simpan"));
    simpan->aturLabel(QStringLiteral("Simpan Nota"));
    QObject::connect(simpan, &QAbstractButton::clicked, panel,
                     [this] { tugas::jalankan(layar.simpanNota()); });
    tombol->addWidget(simpan);
    tombolDiskon = new TombolKecil(QStringLiteral("F4"), barisTombol);
    tombolDiskon->setObjectName(QStringLiteral("tombol-diskon"));
    QObject::connect(tombolDiskon, &QAbstractButton::clicked, panel,
                     [this] { tugas::jalankan(layar.diskon()); });
    tombol->addWidget(tombolDiskon);
    kolom->addWidget(barisTombol);
    tataRingkasan->addWidget(buatBagianBayar());
    return ringkasan;
}

// The lock note, the total, the methods and the pay button: always in view.
QWidget *PanelNota::Isi::buatBagianBayar() {
    bagianBayar = new QWidget(ringkasan);
    auto *kolom = new QVBoxLayout(bagianBayar);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(tataRingkasan->spacing());
    raguBayar = teksGalat(bagianBayar, QStringLiteral("nota-ragu"));
    // The text is fixed at build time; a refresh merely shows or hides it.
    raguBayar->setText(kasir_desktop::teksNotaRagu);
    kolom->addWidget(raguBayar);
    auto *pemisah = new QWidget(bagianBayar);
    pemisah->setFixedHeight(1);
    pemisah->setAutoFillBackground(true);
    pemisah->setPalette(QPalette(palet().garisLembut));
    kolom->addWidget(pemisah);

    auto *barisTotal = new QHBoxLayout;
    QLabel *judulTotal =
        rakit::label(QStringLiteral("TOTAL"), 11, 800, palet().teksRedup, bagianBayar);
    QFont f = judulTotal->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    judulTotal->setFont(f);
    barisTotal->addWidget(judulTotal, 1, Qt::AlignVCenter);
    total = rakit::label({}, 22, 800, palet().teks, bagianBayar);
    total->setObjectName(QStringLiteral("label-total"));
    barisTotal->addWidget(total);
    kolom->addLayout(barisTotal);

    barisMetode = new QHBoxLayout;
    barisMetode->setSpacing(6);
    kolom->addLayout(barisMetode);
    // Needs `barisMetode` and `bagianBayar` in place, since the buttons are put into the one and
    // parented to the other. The same method runs again when the shop settings change.
    buatMetode();

    // Asked once, while building: without the right to take payments the button does not exist at
    // all, whereas the save button is hidden by the refresh.
    if (layar.boleBayar()) {
        bayar = new TombolPadat(palet().primer, 12, 14, QStringLiteral("F9"), bagianBayar);
        bayar->setObjectName(QStringLiteral("tombol-bayar"));
        bayar->setFixedHeight(48);
        QObject::connect(bayar, &QAbstractButton::clicked, panel,
                         [this] { tugas::jalankan(layar.bayar()); });
        kolom->addWidget(bayar);
    }
    return bagianBayar;
}

void PanelNota::Isi::buatMetode() {
    for (kasir_bayar::TombolMetode *lama : std::as_const(metode)) {
        // The old buttons may be running the click that led here.
        barisMetode->removeWidget(lama);
        // deleteLater leaves the widget alive until control is back in the event loop; hidden, it
        // does not show through the new buttons in the meantime.
        lama->hide();
        lama->deleteLater();
    }
    metode.clear();
    // The offered methods decide the buttons, the screen decides which one is marked. If the
    // screen's current method is not on offer, no button starts out marked.
    for (const MetodeBayar m : pembayaran_dialog::metodeTersedia()) {
        auto *b = new kasir_bayar::TombolMetode(m, m == layar.metode(), bagianBayar);
        b->setObjectName(QStringLiteral("tombol-metode"));
        // Equal shares of the width, whatever each label needs.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The click hands the method to the screen; the marks are redrawn by pilihMetode when the
        // screen reports the change, so a method chosen elsewhere, say by a key, shows up in the
        // same way.
        QObject::connect(b, &QAbstractButton::clicked, panel, [this, m] { layar.setMetode(m); });
        barisMetode->addWidget(b, 1);
        metode.append(b);
    }
}

// ---- following the bill --------------------------------------------------------------------

void PanelNota::Isi::ikutiNota() {
    // The previous bill may be gone already; its connection went with it.
    QObject::disconnect(sambungan);
    // Cutting the old connection first matters also when the same draft is followed again:
    // otherwise one change would trigger two refreshes.
    diikuti = &layar.draft();
    // With the panel as context, the connection ends when either the draft or the panel is
    // destroyed.
    sambungan = QObject::connect(diikuti, &NotaDraft::berubah, panel, [this] { segarkan(); });
    segarkan();
}

// The one refresh for all parts of the panel. Placement comes last because it measures what the
// steps before have set: which lines exist, how high they are, and which messages are visible. A
// work-order bill and a payment in doubt lock the lines alike, but the summary gets the two apart,
// as it treats them differently.
void PanelNota::Isi::segarkan() {
    const NotaDraft &nota = layar.draft();
    const QList<ItemNota> items = nota.items();
    const bool notaWo = nota.kodeWo().has_value();
    const bool ragu = nota.bayarRagu().has_value();
    kepala->segarkan(nota, notaWo, ragu);
    segarkanBaris(items, notaWo || ragu);
    segarkanRingkasan(nota, !items.isEmpty(), notaWo, ragu);
    aturTempatRincian();
}

// The height the list needs to show its first two lines whole under their groups' titles:
// a locked line is shorter than one with its steppers and discount link.
int PanelNota::Isi::tinggiDuaBaris() const {
    int tinggi = tataDaftar->contentsMargins().top();
    int sisa = 2;
    // With one service and three parts, the first group adds its top margin, caption and one line,
    // then its bottom margin 4 and the gap 4, and the second group adds its top margin, caption
    // and one line. At 14 pixels a caption and 50 a line, that is 2 + 68 + 8 + 68 = 146. With two
    // services, `sisa` is 0 after the first group and the parts are skipped.
    for (const Grup *g : {&jasa, &part}) {
        // isHidden() tells what was set on the widget itself; isVisible() would be false for
        // everything until the window is shown, and the first measurement happens before that.
        if (g->wadah->isHidden() || sisa == 0)
            continue;
        const QVBoxLayout *tata = g->daftar.tata;
        tinggi += tata->contentsMargins().top() + tata->itemAt(0)->sizeHint().height();
        for (const QWidget *b : g->daftar.baris)
            if (!b->isHidden() && sisa > 0) {
                tinggi += b->sizeHint().height();
                --sisa;
            }
        if (sisa > 0)
            tinggi += tata->contentsMargins().bottom() + tataDaftar->spacing();
    }
    return tinggi;
}

// Decided on heights that do not depend on where the part above the total is, so it cannot
// swing back. Where the panel cannot hold its head, that part and the payment part with room
// for two lines, that part goes under the lines into their scrolling list; the payment part
// stays in view either way. An empty bill keeps it: its hint can be short.
void PanelNota::Isi::aturTempatRincian() {
    const QMargins m = tataRingkasan->contentsMargins();
    // At the width they are given: the lock note's lines are as many as that width makes.
    const int lebar = panel->width() - m.left() - m.right();
    const auto tinggi = [lebar](const QWidget *w) {
        return w->hasHeightForWidth() ? w->heightForWidth(lebar) : w->sizeHint().height();
    };
    // The height left for the lines if `rincian` stays in the summary. Example: a panel of 700
    // with a head of 120, margins of 4 + 8, `rincian` 200, spacing 2 and a payment part of 180
    // leaves 186; if two lines need 146, it stays. At a panel height of 650 only 136 is left and
    // it moves into the list.
    const int daftar = panel->height() - kepala->sizeHint().height() - m.top() - m.bottom() -
                       tinggi(rincian) - tataRingkasan->spacing() - tinggi(bagianBayar);
    const bool diGulir = !gulir->isHidden() && daftar < tinggiDuaBaris();
    // Most refreshes end here; moving the block without need would hide and show it and disturb
    // the keyboard focus.
    if (diGulir == rincianDiGulir)
        return;
    // From here on `diGulir` names the destination, so the block still sits in the other layout
    // and is taken out of that one.
    rincianDiGulir = diGulir;
    // The voucher field is inside the block, and a widget loses the focus when its parent changes.
    // The holder is remembered before the move and gets the focus back after it, so typing can go
    // on.
    QWidget *fokus = QApplication::focusWidget();
    const bool fokusDiRincian = fokus && rincian->isAncestorOf(fokus);
    (diGulir ? tataRingkasan : tataDaftar)->removeWidget(rincian);
    if (diGulir)
        tataDaftar->addWidget(rincian); // after the stretch: at the list's foot
    else
        tataRingkasan->insertWidget(0, rincian);
    // Adding it to a layout of another widget changes its parent, which hides it in Qt; it has to
    // be shown again explicitly.
    rincian->show();
    if (fokusDiRincian)
        fokus->setFocus();
}

void PanelNota::Isi::segarkanBaris(const QList<ItemNota> &items, bool terkunci) {
    QList<int> barisJasa;
    QList<int> barisPart;
    for (int i = 0; i < items.size(); ++i)
        (items[i].jenis == JenisItem::jasa ? barisJasa : barisPart).append(i);
    isiGrup(jasa, items, barisJasa, terkunci, aksi);
    isiGrup(part, items, barisPart, terkunci, aksi);
    // aturTempatRincian reads this hidden flag as the sign of an empty bill, so it must be set
    // before the placement is decided.
    gulir->setVisible(!items.isEmpty());
    kosong->setVisible(items.isEmpty());
}

void PanelNota::Isi::segarkanRingkasan(const NotaDraft &nota, bool adaBaris, bool notaWo,
                                       bool ragu) {
    const TotalNota t = nota.total();
    nilaiJasa.nilai->setText(format::rupiah(t.subtotalJasa));
    nilaiPart.nilai->setText(format::rupiah(t.subtotalPart));

    const std::optional<DiskonManual> &dm = nota.diskonManual();
    // A voucher and a discount given by hand share the same slot of the draft; the presence of a
    // voucher code tells them apart.
    const bool adaVoucher = dm && dm->kodeVoucher;
    // A work-order bill offers neither voucher entry nor the save and discount buttons. A discount
    // it already carries still shows in its row below, which does not depend on the kind of bill.
    barisVoucher->setVisible(!notaWo);
    stripVoucher->setVisible(adaVoucher);
    isianVoucher->setVisible(!adaVoucher);
    if (adaVoucher)
        labelVoucher->setText(QStringLiteral("Voucher ") + *dm->kodeVoucher);
    voucher->setEnabled(adaBaris && !ragu);
    kotakVoucher->aturWarna(adaBaris ? palet().permukaan : palet().isiNonaktif,
                            palet().garisLembut);
    tombolVoucher->aturLabel(cekVoucher ? QStringLiteral("Memeriksa\u2026")
                                        : QStringLiteral("Terapkan"));
    // Besides needing a line and no payment in doubt, the button is off while a check runs, and
    // its label says so. The field stays editable then; the running check works on the code it
    // read at its start.
    tombolVoucher->setEnabled(adaBaris && !cekVoucher && !ragu);
    galatVoucher->setVisible(pesanVoucher.has_value());
    galatVoucher->setText(pesanVoucher.value_or(QString()));

    // The row is hidden at zero, so the text set next, a minus sign before a zero amount, does not
    // reach the user.
    member.baris->setVisible(t.diskonOtomatis > 0);
    member.nilai->setText(QStringLiteral("-") + format::rupiah(t.diskonOtomatis));
    diskon.baris->setVisible(dm && t.diskonManual > 0);
    diskon.label->setText(dm ? dm->label() : QString());
    diskon.nilai->setText(QStringLiteral("-") + format::rupiah(t.diskonManual));
    // A discount may have been allowed against a smaller base: the bill cannot be paid
    // until it is within what this user may give again.
    const std::optional<QString> tolakIzin = dialog_kasir::galatIzinDiskon(nota);
    galatIzin->setVisible(tolakIzin.has_value());
    galatIzin->setText(tolakIzin.value_or(QString()));
    raguBayar->setVisible(ragu);
    pajak.label->setText(QStringLiteral("PPN ") + format::persenTeks(t.pajakPersen) +
                         QLatin1Char('%'));
    pajak.nilai->setText(format::rupiah(t.pajak));

    barisTombol->setVisible(!notaWo);
    simpan->setVisible(layar.boleBayar());
    simpan->setEnabled(adaBaris && !ragu);
    // Only a discount given by hand is offered for changing; with a voucher in the slot the label
    // stays the plain one.
    tombolDiskon->aturLabel(dm && !dm->kodeVoucher ? QStringLiteral("Ubah Diskon")
                                                   : QStringLiteral("Diskon"));
    tombolDiskon->setEnabled(adaBaris && !ragu);

    total->setText(format::rupiah(t.total));
    if (bayar) {
        bayar->aturLabel(adaBaris ? QStringLiteral("Bayar ") + format::rupiah(t.total)
                                  : QStringLiteral("Bayar"));
        // Paying needs at least one line and a discount within the user's permission. Unlike
        // saving, discount and voucher, it is not switched off by a payment in doubt; how to
        // proceed then is left to the screen's bayar().
        bayar->setEnabled(adaBaris && !tolakIzin);
    }
}

// Goes over all the buttons and not just the chosen one, so the mark of the previous method is
// cleared in the same pass.
void PanelNota::Isi::pilihMetode() {
    for (kasir_bayar::TombolMetode *b : std::as_const(metode))
        b->aturDipilih(b->metode() == layar.metode());
}

// ---- voucher -------------------------------------------------------------------------------

QCoro::Task<void> PanelNota::Isi::terapkanVoucher() {
    // One check at a time: the flag is set before the first wait and cleared right after it, so a
    // second Enter or click in between ends here.
    if (cekVoucher)
        co_return;
    // Codes are compared without regard to stray blanks or case: " abc1 " is sent as "ABC1". The
    // field keeps what was typed until the voucher is accepted.
    const QString kode = voucher->text().trimmed().toUpper();
    if (kode.isEmpty()) {
        layar.toast(QStringLiteral("Ketik dulu kode vouchernya"), {}, true);
        co_return;
    }
    const QPointer<NotaDraft> untuk(&layar.draft());
    const TotalNota t = untuk->total();
    // The check gets the sum of the two subtotals shown in the summary, not the bill's total:
    // services of 150000 and parts of 50000 give 200000.
    const qint64 subtotal = t.subtotalJasa + t.subtotalPart;
    // Taken before the wait; comparing it with the member afterwards shows whether the voucher was
    // reset in the meantime.
    const int generasi = generasiVoucher;
    cekVoucher = true;
    // The old refusal goes away at once, and the refresh puts the running check on the button
    // before the wait begins.
    pesanVoucher.reset();
    segarkan();

    // The panel can be destroyed during the wait, and this object with it. After resuming, `hidup`
    // is a local of the coroutine and can still be read, so it must be tested before any member is
    // touched.
    const QPointer<PanelNota> hidup(panel);
    // At most one of the two is filled: a discount on success, a message when the API refuses. If
    // both stay empty, the check ends silently.
    std::optional<DiskonManual> hasil;
    std::optional<QString> tolak;
    try {
        hasil = co_await periksaVoucher(layar.online(), kode, subtotal);
    } catch (const ApiException &e) {
        tolak = pesan_galat::teks(e);
    } catch (...) {
        // A reply of another shape ends the check without a word; the bill stays.
    }
    if (!hidup)
        co_return;
    // Cleared even when the answer is going to be dropped; otherwise no further check could start
    // in this panel.
    cekVoucher = false;
    // Only for the bill it was asked for, while it is on screen and its voucher was not
    // reset meanwhile.
    const bool berlaku = untuk && untuk == &layar.draft() && generasi == generasiVoucher;
    if (berlaku && hasil) {
        // The field is emptied before the discount is set, so the code is not still standing there
        // when the voucher is later removed and the entry face returns.
        voucher->clear();
        untuk->setDiskon(*hasil);
        layar.toast(QStringLiteral("Voucher diterapkan"), kode);
    } else if (berlaku && tolak) {
        pesanVoucher = tolak;
        layar.toast(QStringLiteral("Voucher tidak bisa dipakai"), *tolak, true);
    }
    // Also needed when the answer was dropped or failed, since nothing else would then take the
    // button out of its checking state.
    segarkan();
}

// ---- line actions --------------------------------------------------------------------------

void PanelNota::Isi::tambahLangkah(int i) {
    // The draft decides whether another step fits and changes nothing visible here when it does;
    // the toast is for the refusal. With a limit of 3 the text ends in "hanya 3."; a line without
    // a limit would read 0. value(i) yields an empty item for an index out of range instead of
    // failing.
    NotaDraft &nota = layar.draft();
    if (nota.tambahLangkah(i))
        return;
    const ItemNota b = nota.items().value(i);
    layar.toast(QStringLiteral("Stok tidak cukup"),
                QStringLiteral("Sisa stok \"") + b.nama + QStringLiteral("\" hanya ") +
                    QString::number(b.batasStok.value_or(0)) + QLatin1Char('.'),
                true);
}
