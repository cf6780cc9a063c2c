/*
 * Shows one work order in a side panel: a head, a scrolling body with facts, lines, down payments
 * and notes, and an action area. The constructor lays out a frame of empty places once; after that
 * bangun makes each part anew from the stored order and user, and ganti swaps it in at the same
 * place. aturWo and aturPengguna lead to such a rebuild, while busy signals and a new width only
 * refresh what can be pressed and the action rows. pertahankan wraps these changes so that scroll
 * position and keyboard focus survive them. aturTempatKaki decides, from the height left, whether
 * the actions stand under the body or scroll with it.
 */
#include "screens/work_order/panel_wo.h"

#include "data/keadaan/transaksi_state.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/lencana.h"
#include "screens/uang_muka/seksi_uang_muka.h"
#include "screens/work_order/aksi_panel_wo.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "theme/gulir.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/ikon_garis.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using Gambar = std::function<void(QPainter &)>;

// buatBarisAksi and the card's margins both use this, so the width reckoned for the buttons
// matches the one they get.
constexpr int tepiPanel = 18;
// One width for all fact labels, so the values start on one line down the panel.
constexpr int lebarLabelFakta = 86;
// Of twelve notes, the first eight in the list are shown.
constexpr int batasCatatan = 8;
constexpr int tinggiTautan = 24;
constexpr int jarakBatang = 4; // between the body and its scroll bar
// The width the body's scroll bar takes from its content.
constexpr int ruangBatang = jarakBatang + PerilakuGulirDesktop::lebarBatang;
// The least the body keeps under the head with the actions under it: its fact lines and a few
// of the lines after them. Below it the actions scroll with the body, which then has the
// actions' height too (on the smallest window under the banners it would keep too little to
// read otherwise).
constexpr int tinggiBadanMin = 200;
// The narrow panel of a small window has compact action buttons, a dialog's height and label
// with less padding: a stage's two actions still stand side by side, and the body keeps
// what the window has left.
constexpr int lebarRingkas = 360;

// The style sheet of those buttons. A style sheet's minimum height is that of the contents:
// the outlined ones have a border around them.
QString gayaRingkas() {
    // The outlined buttons get 36 - 2 = 34 for their contents, plus a border of 1 above and below:
    // 36 in all. The filled and the danger buttons get the full 36.
    constexpr int tinggi = 36;
    // A size in pixels; times 0.75 it is in points at 96 dots an inch, here 9.375.
    constexpr qreal ukuranLabel = 12.5;
    return QStringLiteral("QPushButton { min-height: %1px; padding: 0px 12px; font-size: %2pt; }\n"
                          "QPushButton[jenis=\"isi\"], QPushButton[jenis=\"bahaya\"]"
                          " { min-height: %3px; }")
        .arg(tinggi - 2)
        .arg(ukuranLabel * 0.75)
        .arg(tinggi);
}

using kartu_kirim::paragraf;
using rakit::palet;

// A small text button beside a fact or a heading ("Ubah", "Tugaskan").
QPushButton *tautan(const QString &teks, const QString &nama) {
    QPushButton *t = rakit::tombol(teks, JenisTombol::teks, nama);
    t->setFont(AppTheme::font(12, 700));
    // As tall as a fact line: the theme's button height would space the facts apart. Its text
    // ends near the body's edge, as the amounts do, and leaves the heading beside it its room.
    t->setStyleSheet(QStringLiteral("QPushButton { min-height: 0px; padding: 0px 4px; }"));
    t->setFixedHeight(tinggiTautan);
    return t;
}

// A pill: the stage, a symptom.
class Pil : public QWidget {
public:
    Pil(QString teks, const Aksen &aksen, qreal ukuran, const QString &nama,
        QWidget *induk = nullptr)
        : QWidget(induk)
        , teks_(std::move(teks))
        , aksen_(aksen)
        , font_(AppTheme::font(ukuran, 700)) {
        setObjectName(nama);
        // The text is painted and not held by a label, so a screen reader learns it from this
        // name.
        setAccessibleName(teks_);
        const QFontMetrics m(font_);
        // Leaves 10 at each side of the text and 4 above and below. The size is fixed once from
        // the text, so a new text needs a new pill.
        setFixedSize(m.horizontalAdvance(teks_) + 20, m.height() + 8);
    }
    const QString &teks() const { return teks_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(aksen_.lembut);
        const QRectF r = QRectF(rect());
        // A radius of half the height makes the ends full half circles.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(aksen_.tua);
        p.setFont(font_);
        p.drawText(r, Qt::AlignCenter, teks_);
    }

private:
    QString teks_;
    Aksen aksen_;
    QFont font_;
};

// The done box of a line: empty, or green with a tick.
class KotakCentang : public QAbstractButton {
public:
    KotakCentang(bool selesai, const QString &nama, QWidget *induk = nullptr)
        : QAbstractButton(induk) {
        setObjectName(nama);
        setCheckable(true);
        setChecked(selesai);
        setFixedSize(22, 22);
        setCursor(Qt::PointingHandCursor);
        // The box takes focus by Tab but not by a click, so the focus ring shows only for keyboard
        // use.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("Selesai"));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = palet();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The box is 18 wide within the widget's 22, which leaves room around it for the focus
        // ring.
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        const QColor hijau = Aksen::hijau().utama;
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            // A ticked box that cannot be pressed keeps its tick but fades to half strength.
            p.setBrush(isEnabled() ? hijau : denganAlfa(hijau, 0.5));
            p.drawRoundedRect(r, 5, 5);
            ikon_garis::lukis(p, r.adjusted(1, 1, -1, -1), w.diAtasPrimer, [](QPainter &q) {
                q.drawPolyline(QPolygonF({QPointF(6, 12.5), QPointF(10, 16.5), QPointF(18, 8)}));
            });
        } else {
            p.setPen(QPen(isEnabled() ? w.garis : w.garisLembut, 1.6));
            p.setBrush(w.permukaan);
            p.drawRoundedRect(r, 5, 5);
        }
        if (hasFocus()) {
            p.setPen(QPen(w.primer, 1.5));
            p.setBrush(Qt::NoBrush);
            // The inset of 0.75 is half the pen's width, so the whole stroke falls inside the
            // widget and is not clipped.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
        }
    }
};

// ---- the panel's parts ----------------------------------------------------------------------

bool tuntas(TahapWo t) {
    // An order in either of these stages is closed; aturSeksi then no longer lets its section take
    // payments.
    return t == TahapWo::selesai || t == TahapWo::dibatalkan;
}

QString teksBaris(const ItemWo &item) {
    return item.nama + QStringLiteral("  ×") + frt::qtyTeks(item.qty);
}

QString teksJumlah(const WorkOrder &wo, const ItemWo &item) {
    if (wo.garansi)
        return QStringLiteral("Gratis");
    // The discount is taken once from the whole line, not from each piece: a line total of 100000
    // with a discount of 10000 shows 90000.
    return format::rupiah(frt::totalBaris(item.harga, item.qty) - item.diskon);
}

QString teksJudulItem(const WorkOrder &wo) {
    // Two of five lines done read "Pekerjaan & part (2/5 selesai)". Both the full build and the
    // quick path of aturWo take the heading from here, so they cannot differ.
    return QStringLiteral("Pekerjaan & part (%1/%2 selesai)")
        .arg(wo.jumlahSelesai())
        .arg(wo.items.size());
}

// `baru` differs from `lama` in nothing but done flags of its lines.
bool hanyaCentang(const WorkOrder &lama, const WorkOrder &baru) {
    // Must come first: the loop below reads the old list at each index of the new one.
    if (lama.items.size() != baru.items.size())
        return false;
    // Works on a copy given the old done flags. If that copy equals the old order, the flags were
    // the only difference; a changed price or stage still makes it unequal.
    WorkOrder salin = baru;
    for (qsizetype i = 0; i < salin.items.size(); ++i)
        salin.items[i].selesai = lama.items.at(i).selesai;
    return salin == lama;
}

// Replaces a rebuilt part at the same place of its layout.
void ganti(QBoxLayout *tata, QWidget *&lama, QWidget *baru, int regang = 0) {
    // The place is read before the old part is let go, as it could not be found afterwards. With
    // no old part the new one goes to the end of the layout.
    const int tempat = lama ? tata->indexOf(lama) : tata->count();
    bagian_shell::lepasNanti(lama);
    tata->insertWidget(tempat, baru, regang);
    // In place before it shows: showing lays the panel out, which measures its parts.
    lama = baru;
    // At once, not at the next turn of the event loop: no frame shows the part missing.
    if (tata->parentWidget()->isVisible() && !baru->testAttribute(Qt::WA_WState_ExplicitShowHide))
        baru->show();
}

} // namespace

namespace panel_wo {

QString labelAksi(AksiWo aksi, const WorkOrder &wo) {
    // Cancelling leaves the switch and takes the text after it, which also gives the function a
    // return value on every path.
    switch (aksi) {
    case AksiWo::mulai:
        return QStringLiteral("Mulai kerjakan");
    case AksiWo::menungguPart:
        return QStringLiteral("Menunggu part");
    case AksiWo::lanjutkan:
        return QStringLiteral("Lanjutkan kerja");
    case AksiWo::siapBayar:
        return QStringLiteral("Tandai siap bayar");
    case AksiWo::bayar:
        // The amount is worked out when the label is made, so it stays as it was until the action
        // row is built again.
        return QStringLiteral("Bayar ") + format::rupiah(transaksi_state::tagihanWo(wo));
    case AksiWo::selesaikanGaransi:
        return QStringLiteral("Selesaikan klaim garansi");
    case AksiWo::batalkan:
        break;
    }
    return QStringLiteral("Batalkan WO");
}

QString namaAksi(AksiWo aksi) {
    // These names do more than identify a button: pertahankan finds the rebuilt button by its
    // object name to give the focus back, so each action needs its own fixed name.
    switch (aksi) {
    case AksiWo::mulai:
        return QStringLiteral("aksi-mulai");
    case AksiWo::menungguPart:
        return QStringLiteral("aksi-menunggu-part");
    case AksiWo::lanjutkan:
        return QStringLiteral("aksi-lanjutkan");
    case AksiWo::siapBayar:
        return QStringLiteral("aksi-siap-bayar");
    case AksiWo::bayar:
        return QStringLiteral("aksi-bayar");
    case AksiWo::selesaikanGaransi:
        return QStringLiteral("aksi-selesaikan-garansi");
    case AksiWo::batalkan:
        break;
    }
    return QStringLiteral("batalkan-wo");
}

} // namespace panel_wo

namespace {

Gambar gambarAksi(AksiWo aksi) {
    switch (aksi) {
    // Starting and resuming share one icon; their labels tell them apart.
    case AksiWo::mulai:
    case AksiWo::lanjutkan:
        return ikon_garis::gambarPutar;
    case AksiWo::menungguPart:
        return ikon_garis::gambarJamPasir;
    case AksiWo::siapBayar:
        return ikon_garis::gambarCentangBulat;
    case AksiWo::bayar:
        return ikon_garis::gambarKasir;
    case AksiWo::selesaikanGaransi:
        return ikon_garis::gambarLencana;
    case AksiWo::batalkan:
        break;
    }
    return ikon_garis::gambarBlokir;
}

} // namespace

// ---- PanelWo --------------------------------------------------------------------------------

void PanelWo::Isi::bangunCatatan() {
    // Without a server bangunKerangka makes no note widgets, so there is nothing here to replace.
    if (!server)
        return;
    ganti(tataCatatan, judulCatatan, buatJudulCatatan());
    ganti(tataCatatan, daftarCatatan, buatDaftarCatatan());
    // The input row is hidden, not removed, so a draft in it stays while the user may not write.
    barisMasukan->setVisible(wo_state::bisaUbahKeluhan(wo, pengguna));
    // Set again at each rebuild, so the button stays off while a note is still being sent.
    kirim->setEnabled(!mengirimCatatan);
}

void PanelWo::Isi::bangunKerangka() {
    // Runs once, before the first bangun. The empty widgets made here only hold the places that
    // ganti needs to find in the layouts.
    auto *luar = new QVBoxLayout(panel);
    luar->setContentsMargins(0, 0, 0, 0);
    auto *kartu = new Kartu(AppTheme::kartu(20), panel);
    kartu->setObjectName(QStringLiteral("kartu-panel"));
    luar->addWidget(kartu);
    tataKartu = new QVBoxLayout(kartu);
    tataKartu->setContentsMargins(tepiPanel, 16, tepiPanel, 14);
    tataKartu->setSpacing(10);
    // Places of the rebuilt parts.
    kepala = new QWidget(kartu);
    tataKartu->addWidget(kepala);

    gulir = new QScrollArea(kartu);
    gulir->setObjectName(QStringLiteral("gulir-panel"));
    gulir->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling and a content widget that follows the viewport's width, long
    // texts wrap instead of running out of sight.
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->setWidgetResizable(true);
    gulir->viewport()->setAutoFillBackground(false);
    auto *isiGulir = new QWidget;
    tataGulir = new QVBoxLayout(isiGulir);
    tataGulir->setContentsMargins(0, 0, jarakBatang, 0);
    tataGulir->setSpacing(12);
    gulir->setWidget(isiGulir);
    // Set after setWidget, which turns it on: the card's white shows through.
    isiGulir->setAutoFillBackground(false);
    // The stretch gives the body all the height that the head and the actions leave.
    tataKartu->addWidget(gulir, 1);
    kaki = new QWidget(kartu);
    // The action rows have their own container, so aturTempatKaki can move both in one step.
    tataKaki = new QVBoxLayout(kaki);
    tataKaki->setContentsMargins(0, 0, 0, 0);
    tataKaki->setSpacing(tataKartu->spacing());
    barisAksi = new QWidget(kaki);
    tataKaki->addWidget(barisAksi);
    barisBawah = new QWidget(kaki);
    tataKaki->addWidget(barisBawah);
    tataKartu->addWidget(kaki);
    rincian = new QWidget(isiGulir);
    tataGulir->addWidget(rincian);

    if (!server) {
        // The stretch keeps the details at the top of a tall panel; without a server no note block
        // follows them.
        tataGulir->addStretch(1);
        return;
    }
    blokCatatan = new QWidget(isiGulir);
    tataCatatan = new QVBoxLayout(blokCatatan);
    tataCatatan->setContentsMargins(0, 4, 0, 0);
    tataCatatan->setSpacing(8);
    judulCatatan = new QWidget(blokCatatan);
    tataCatatan->addWidget(judulCatatan);
    barisMasukan = new QWidget(blokCatatan);
    auto *baris = new QHBoxLayout(barisMasukan);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    masukan = new QLineEdit(barisMasukan);
    masukan->setObjectName(QStringLiteral("catatan-baru"));
    masukan->setPlaceholderText(QStringLiteral("Tulis catatan…"));
    masukan->setFont(AppTheme::font(13));
    baris->addWidget(masukan, 1);
    kirim = rakit::tombol(QStringLiteral("Kirim"), JenisTombol::isi,
                          QStringLiteral("kirim-catatan"), barisMasukan);
    baris->addWidget(kirim);
    tataCatatan->addWidget(barisMasukan);
    daftarCatatan = new QWidget(blokCatatan);
    tataCatatan->addWidget(daftarCatatan);
    // The Enter key and the button start the same task, so a note goes out the same way from both.
    const auto kirimkan = [this] { tugas::jalankan(kirimCatatanBaru()); };
    connect(masukan, &QLineEdit::returnPressed, panel, kirimkan);
    connect(kirim, &QPushButton::clicked, panel, kirimkan);
    tataGulir->addWidget(blokCatatan);
    // Takes up the spare height under the notes. aturTempatKaki adds the action area after it,
    // which pushes that area to the bottom.
    tataGulir->addStretch(1);
}

void PanelWo::Isi::pertahankan(const std::function<void()> &ubah) {
    QWidget *fokus = QApplication::focusWidget();
    // The name is kept besides the pointer because `ubah` may replace the focused widget by a new
    // one of the same name. Focus outside the panel gives an empty name and is left alone.
    const QString namaFokus = fokus && panel->isAncestorOf(fokus) ? fokus->objectName() : QString();
    QScrollBar *batang = gulir->verticalScrollBar();
    const int posisi = batang->value();
    ubah();
    // Lays the new content out before the position goes back: setValue clamps to the range the bar
    // has at that moment.
    gulir->widget()->layout()->activate();
    batang->setValue(posisi);
    // Nothing to do if the focus was elsewhere or is still on the same enabled widget. The
    // comparison comes first, so `fokus` is followed only when it is still the focus widget.
    if (namaFokus.isEmpty() || (QApplication::focusWidget() == fokus && fokus->isEnabled()))
        return;
    // The first widget of that name that can be seen and used gets the focus. If the button is
    // gone or disabled, the focus stays where the change left it.
    for (QWidget *w : panel->findChildren<QWidget *>(namaFokus))
        if (w->isVisibleTo(panel) && w->isEnabled()) {
            w->setFocus();
            return;
        }
}

void PanelWo::Isi::bangun() {
    // The order matters: aturSeksi counts on the details being in place, and bangunAksi comes last
    // because it measures the new head to place the actions.
    pertahankan([this] {
        ganti(tataKartu, kepala, buatKepala());
        ganti(tataGulir, rincian, buatRincian());
        aturSeksi();
        bangunCatatan();
        bangunAksi();
    });
}

void PanelWo::Isi::segarkanSibuk() {
    // The lighter refresh for busy states: boxes and links are only enabled or disabled in place,
    // and just the action rows are made anew.
    pertahankan([this] {
        aturAktif();
        bangunAksi();
    });
}

bool PanelWo::Isi::ringkas() const {
    // The limit itself counts as narrow: 360 is compact, 361 is not.
    return lebar <= lebarRingkas;
}

void PanelWo::Isi::bangunAksi() {
    // Remembers the state these rows are built for; the listener in the constructor compares
    // against it to see whether they are out of date.
    tahapRagu = wo_api::tahapBelumPasti(wo.kode);
    // Before the rows are made: they measure their buttons under it.
    const QString gaya = ringkas() ? gayaRingkas() : QString();
    // Setting a style sheet restyles the whole area, so an unchanged one is not set again.
    if (kaki->styleSheet() != gaya)
        kaki->setStyleSheet(gaya);
    ganti(tataKaki, barisAksi, buatBarisAksi());
    ganti(tataKaki, barisBawah, buatBarisBawah());
    aturTempatKaki();
}

// Decided on heights that do not depend on where the action area is (its rows are laid
// out for the narrower width inside the body either way), so it cannot swing back.
void PanelWo::Isi::aturTempatKaki() {
    // Runs after each rebuild of the actions and whenever the panel is resized or shown, so it
    // must give the same answer for the same heights.
    const QMargins m = tataKartu->contentsMargins();
    const int lebarIsi = lebar - m.left() - m.right();
    // Wrapped texts make the head's height depend on its width, so it is asked for the width
    // inside the card's margins.
    const int tinggiKepala = kepala->hasHeightForWidth() ? kepala->heightForWidth(lebarIsi)
                                                         : kepala->sizeHint().height();
    const int diLuarBadan = m.top() + m.bottom() + tinggiKepala + tataKartu->spacing();
    // The board gives the panel what the window has left. The panel asks for no more than
    // the head and a body to scroll with the action area in it: with the action area under
    // the body counted, the smallest window under its banners would grow taller.
    panel->setMinimumHeight(diLuarBadan + gulir->minimumSizeHint().height());
    // The height the body would have with the actions under it. With 120 outside the body, actions
    // of 100 and a spacing of 10, a panel of 600 leaves 370 and keeps them there; one of 420
    // leaves 190, below 200, and they scroll with the body.
    const int badan =
        panel->height() - diLuarBadan - kaki->sizeHint().height() - tataKartu->spacing();
    const bool diGulir = badan < tinggiBadanMin;
    // Most calls end here, and nothing is moved while the answer stays the same.
    if (diGulir == kakiDiGulir)
        return;
    // Set before the move: the lambda reads it as the new place, and a nested call during the move
    // finds the decision already taken.
    kakiDiGulir = diGulir;
    pertahankan([this] {
        (kakiDiGulir ? tataKartu : tataGulir)->removeWidget(kaki);
        // After the body's stretch: a short body still leaves it at the bottom.
        (kakiDiGulir ? tataGulir : tataKartu)->addWidget(kaki);
        // A widget that gets a new parent is hidden by Qt, so it is shown again here at once.
        kaki->show();
    });
}

void PanelWo::Isi::aturAktif() {
    // Ticking needs both the right to do so and no work order call under way.
    const bool bolehCentang =
        wo_state::bisaCentangItemDesktop(wo, pengguna) && !wo_api::woSibuk().nilai();
    for (QAbstractButton *kotak : std::as_const(kotakCentang))
        kotak->setEnabled(bolehCentang);
    // The links follow sibuk() instead, the same test the action buttons use.
    for (QAbstractButton *t : std::as_const(tautanTerbuka))
        t->setEnabled(!sibuk());
}

QPushButton *PanelWo::Isi::tautanUbah(const QString &teks, const QString &nama,
                                      std::function<QCoro::Task<void>()> kerja) {
    QPushButton *t = tautan(teks, nama);
    t->setEnabled(!sibuk());
    // The task's function moves into the click handler and lives as long as the link, so each
    // press can start it afresh.
    connect(t, &QPushButton::clicked, panel,
            [this, kerja = std::move(kerja)] { jalankanSatu(kerja); });
    // Listed so that aturAktif can switch the link without a rebuild; buatRincian empties the list
    // before new links are made.
    tautanTerbuka.append(t);
    return t;
}

QWidget *PanelWo::Isi::buatKepala() {
    const Palet &w = palet();
    // This local hides the member of the same name, which still points to the old head until ganti
    // swaps the two.
    auto *kepala = new QWidget;
    kepala->setObjectName(QStringLiteral("kepala-panel"));
    auto *kolom = new QVBoxLayout(kepala);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(4);
    auto *atas = new QHBoxLayout;
    atas->setSpacing(8);
    atas->addWidget(rakit::label(wo.kode, 20, 800, w.teks, kepala, QStringLiteral("kode-wo")));
    atas->addWidget(new Pil(work_order::labelTahap(wo.tahap), lencana::aksenTahap(wo.tahap), 11.5,
                            QStringLiteral("tahap-wo"), kepala));
    if (wo.garansi) {
        auto *lencana = new QLabel(kepala);
        lencana->setObjectName(QStringLiteral("lencana-garansi"));
        lencana->setPixmap(
            ikon_garis::ikon(ikon_garis::gambarLencana, Aksen::hijau().utama, 18).pixmap(18, 18));
        lencana->setToolTip(QStringLiteral("Klaim garansi — tidak ditagih"));
        atas->addWidget(lencana);
    }
    atas->addStretch(1);
    auto *tutupTombol = new bagian_shell::TombolIkon(bagian_shell::Ikon::tutup, 16, 30, w.teksKedua,
                                                     w.garisLembut, kepala);
    tutupTombol->setObjectName(QStringLiteral("tutup-panel"));
    tutupTombol->setToolTip(QStringLiteral("Tutup"));
    tutupTombol->setCursor(Qt::PointingHandCursor);
    // The handler holds its own copy of `tutup`, and an empty one makes the button do nothing,
    // where calling it would throw.
    connect(tutupTombol, &QAbstractButton::clicked, panel, [f = tutup] {
        if (f)
            f();
    });
    atas->addWidget(tutupTombol);
    kolom->addLayout(atas);
    kolom->addWidget(paragraf(wo.plat + QStringLiteral(" · ") + wo.kendaraan, 14, 700, w.teks,
                              kepala, QStringLiteral("kendaraan-wo")));
    kolom->addWidget(
        rakit::label(wo.pelanggan, 12.5, 500, w.teksRedup, kepala, QStringLiteral("pelanggan-wo")));
    return kepala;
}

QWidget *PanelWo::Isi::buatFakta(const QString &label, const QString &nilai, const QString &nama,
                                 QPushButton *tautanFakta) {
    const Palet &w = palet();
    auto *baris = new QWidget;
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(8);
    QLabel *kiri = paragraf(label, 12.5, 500, w.teksRedup, baris);
    // The fixed width lines the values up across facts, and a longer label such as "Catatan
    // internal" wraps within it.
    kiri->setFixedWidth(lebarLabelFakta);
    QLabel *isi = paragraf(nilai, 13, 600, w.teks, baris, nama);
    // Beside a link, a one-line fact stands level with the link's text.
    for (QLabel *l : {kiri, isi}) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (tautanFakta)
            l->setMinimumHeight(tinggiTautan);
    }
    // Label, value and link are aligned at the top, so a value of several lines keeps the other
    // two beside its first line.
    tata->addWidget(kiri, 0, Qt::AlignTop);
    tata->addWidget(isi, 1, Qt::AlignTop);
    if (tautanFakta)
        tata->addWidget(tautanFakta, 0, Qt::AlignTop);
    return baris;
}

QWidget *PanelWo::Isi::buatKeluhan(bool bolehUbah) {
    const Palet &w = palet();
    auto *kotak = new bagian_layar::Kotak(w.latarHalaman, w.garisHalus);
    kotak->setObjectName(QStringLiteral("kotak-keluhan"));
    auto *kolom = new QVBoxLayout(kotak);
    kolom->setContentsMargins(12, 10, 12, 12);
    kolom->setSpacing(6);
    auto *atas = new QHBoxLayout;
    atas->addWidget(rakit::label(QStringLiteral("KELUHAN"), 11, 800, w.teksRedup, kotak));
    atas->addStretch(1);
    // Without the right to change the complaint there is no link at all, rather than a disabled
    // one.
    if (bolehUbah)
        atas->addWidget(tautanUbah(QStringLiteral("Ubah"), QStringLiteral("ubah-keluhan"),
                                   [this] { return ubahKeluhan(); }));
    kolom->addLayout(atas);
    if (!wo.gejala.isEmpty()) {
        // Index 4, the fifth symptom, goes to row 1, column 1.
        auto *chip = new QGridLayout;
        chip->setSpacing(4);
        // Three a row: the panel is narrow and symptom labels are short.
        for (qsizetype i = 0; i < wo.gejala.size(); ++i)
            chip->addWidget(new Pil(wo.gejala.at(i), Aksen::kuning(), 11,
                                    QStringLiteral("gejala-%1").arg(i), kotak),
                            static_cast<int>(i / 3), static_cast<int>(i % 3), Qt::AlignLeft);
        // The empty fourth column takes the spare width, so the pills stand close together at the
        // left.
        chip->setColumnStretch(3, 1);
        kolom->addLayout(chip);
    }
    kolom->addWidget(paragraf(wo.keluhan, 13, 500, w.teks, kotak, QStringLiteral("keluhan-wo")));
    return kotak;
}

QWidget *PanelWo::Isi::buatGaransi() {
    // Dereferences the claim unchecked; buatRincian calls this only for an order that has one.
    const KlaimGaransi &g = *wo.garansi;
    QString teks = QStringLiteral("Klaim garansi");
    if (g.referensi)
        teks += QStringLiteral(" · ref ") + *g.referensi;
    // The reason starts a line of its own. A full text has three lines: the claim with its
    // reference, the reason, and the cost borne.
    teks += u'\n' + g.alasan;
    // The cost line appears only once the claim has a cost; until then the box ends with the
    // reason.
    if (g.beban)
        teks += QStringLiteral("\nSelesai · beban ") + format::rupiah(*g.beban);
    auto *kotak = new bagian_layar::Kotak(Aksen::hijau().lembut, Aksen::hijau().utama);
    kotak->setObjectName(QStringLiteral("kotak-garansi"));
    auto *kolom = new QVBoxLayout(kotak);
    kolom->setContentsMargins(12, 10, 12, 10);
    kolom->addWidget(
        paragraf(teks, 12.5, 600, Aksen::hijau().tua, kotak, QStringLiteral("garansi-wo")));
    return kotak;
}

QWidget *PanelWo::Isi::buatBarisItem(int indeks, bool bolehCentang) {
    const Palet &w = palet();
    const ItemWo &item = wo.items.at(indeks);
    auto *baris = new QWidget;
    baris->setObjectName(QStringLiteral("item-%1").arg(indeks));
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 2, 0, 2);
    tata->setSpacing(10);
    auto *kotak = new KotakCentang(item.selesai, QStringLiteral("centang-%1").arg(indeks), baris);
    kotak->setEnabled(bolehCentang && !wo_api::woSibuk().nilai());
    // The boxes are appended in line order, so box i belongs to item i. aturWo relies on this when
    // it updates ticks in place.
    kotakCentang.append(kotak);
    // The index is captured, not the item, because aturWo may replace the whole order while this
    // row stays.
    connect(kotak, &QAbstractButton::clicked, panel, [this, indeks, kotak] {
        // Qt has already toggled the box when `clicked` arrives, so this turns it back. The tick
        // then shows once aturWo brings the order with the line changed.
        kotak->setChecked(!kotak->isChecked()); // the list, not the click, says what is done
        tugas::jalankan(centang(indeks));
    });
    tata->addWidget(kotak, 0, Qt::AlignTop);
    tata->addWidget(paragraf(teksBaris(item), 13, 500, w.teks, baris), 1);
    tata->addWidget(rakit::label(teksJumlah(wo, item), 13, 700, w.teks, baris), 0, Qt::AlignTop);
    return baris;
}

QWidget *PanelWo::Isi::buatRincian() {
    const Palet &w = palet();
    const bool bolehUbah = wo_state::bisaUbahKeluhan(wo, pengguna);
    const bool bolehCentang = wo_state::bisaCentangItemDesktop(wo, pengguna);
    // The old pointers belong to the details about to be replaced; kept, they would let aturAktif
    // reach into deleted widgets.
    kotakCentang.clear();
    tautanTerbuka.clear();
    auto *rincian = new QWidget;
    rincian->setObjectName(QStringLiteral("rincian-wo"));
    auto *kolom = new QVBoxLayout(rincian);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(6);

    kolom->addWidget(
        buatFakta(QStringLiteral("Masuk"),
                  format::tanggalPendek(wo.waktuMasuk) + u' ' + format::jam(wo.waktuMasuk),
                  QStringLiteral("masuk-wo")));
    QPushButton *ubahOdo = bolehUbah
                               ? tautanUbah(QStringLiteral("Ubah"), QStringLiteral("ubah-odometer"),
                                            [this] { return ubahOdometer(); })
                               : nullptr;
    // A reading that is absent or 0 is shown as not recorded.
    kolom->addWidget(buatFakta(QStringLiteral("Odometer"),
                               wo.odometer && *wo.odometer >= 1 ? format::kilometer(*wo.odometer)
                                                                : QStringLiteral("Belum dicatat"),
                               QStringLiteral("odometer-wo"), ubahOdo));
    // Stays null without the right to assign, and buatFakta then makes a plain fact without the
    // link's height.
    QPushButton *tugaskanTombol = nullptr;
    if (wo_state::bisaTugaskanMekanik(wo, pengguna))
        tugaskanTombol =
            tautanUbah(wo.mekanik ? QStringLiteral("Ganti") : QStringLiteral("Tugaskan"),
                       QStringLiteral("tugaskan-mekanik"), [this] { return tugaskan(); });
    kolom->addWidget(buatFakta(QStringLiteral("Mekanik"),
                               wo.mekanik.value_or(QStringLiteral("Belum ditugaskan")),
                               QStringLiteral("mekanik-wo"), tugaskanTombol));
    // Bay, note and internal note take a row only when the order has them, unlike the facts above,
    // which show a replacement text.
    if (wo.bay)
        kolom->addWidget(buatFakta(QStringLiteral("Bay"), *wo.bay, QStringLiteral("bay-wo")));
    if (wo.catatan)
        kolom->addWidget(
            buatFakta(QStringLiteral("Catatan"), *wo.catatan, QStringLiteral("alasan-wo")));
    if (wo.catatanInternal)
        kolom->addWidget(buatFakta(QStringLiteral("Catatan internal"), *wo.catatanInternal,
                                   QStringLiteral("catatan-internal-wo")));
    kolom->addSpacing(6);
    kolom->addWidget(buatKeluhan(bolehUbah));
    if (wo.garansi)
        kolom->addWidget(buatGaransi());

    kolom->addSpacing(6);
    auto *barisJudul = new QHBoxLayout;
    // Wrapped: in the narrow panel "Ubah item" beside it keeps its whole label.
    judulItem =
        paragraf(teksJudulItem(wo), 13.5, 800, w.teks, rincian, QStringLiteral("judul-item"));
    // The heading is kept in a member so that a tick can change its count without a rebuild.
    barisJudul->addWidget(judulItem, 1);
    if (wo_state::bisaUbahItem(wo, pengguna)) {
        QPushButton *ubah = tautanUbah(QStringLiteral("Ubah item"), QStringLiteral("ubah-item"),
                                       [this] { return ubahItem(); });
        ubah->setIcon(ikon_garis::ikon(ikon_garis::gambarPensil, w.primer, 14));
        barisJudul->addWidget(ubah);
    }
    kolom->addLayout(barisJudul);
    for (int i = 0; i < wo.items.size(); ++i)
        kolom->addWidget(buatBarisItem(i, bolehCentang));
    // Explains the greyed boxes, but only while the order is being worked on; in other stages the
    // hint would not apply.
    if (!bolehCentang && wo.tahap == TahapWo::dikerjakan)
        kolom->addWidget(
            paragraf(QStringLiteral("Item hanya dicentang oleh mekanik yang mengerjakan."), 12, 500,
                     w.teksRedup, rincian, QStringLiteral("info-centang")));
    auto *subtotal = new QHBoxLayout;
    subtotal->setContentsMargins(0, 6, 0, 0);
    subtotal->addWidget(rakit::label(QStringLiteral("Subtotal"), 13.5, 700, w.teksKedua, rincian),
                        1);
    // A warranty order shows that nothing is charged, in line with the "Gratis" on each of its
    // lines.
    subtotal->addWidget(
        rakit::label(wo.garansi ? QStringLiteral("Tidak ditagih") : format::rupiah(wo.total()),
                     14.5, 800, w.teks, rincian, QStringLiteral("subtotal-wo")));
    kolom->addLayout(subtotal);
    return rincian;
}

void PanelWo::Isi::aturSeksi() {
    // The section needs an order the server knows by its id; otherwise it is hidden.
    const bool ada = server && wo.id;
    if (!ada) {
        if (seksi)
            seksi->hide();
        return;
    }
    const bool bolehTerima = !tuntas(wo.tahap);
    // Made once and then handed the next order, so it outlives the rebuilds of the parts around
    // it.
    if (!seksi) {
        seksi = new SeksiUangMuka(*wo.id, wo.kode, bolehTerima, wo.tahap, gulir->widget());
        // Place 1 is right after the details, which ganti keeps at place 0, and before the notes.
        tataGulir->insertWidget(1, seksi);
    } else {
        seksi->atur(*wo.id, wo.kode, bolehTerima, wo.tahap);
    }
    seksi->show();
}

QWidget *PanelWo::Isi::buatJudulCatatan() {
    auto *judul = new QWidget;
    auto *baris = new QHBoxLayout(judul);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    baris->addWidget(
        rakit::label(QStringLiteral("Catatan mekanik"), 13.5, 800, palet().teks, judul));
    if (memuatCatatan)
        baris->addWidget(rakit::label(QStringLiteral("Memuat…"), 11.5, 500, palet().teksRedup,
                                      judul, QStringLiteral("memuat-catatan")));
    baris->addStretch(1);
    return judul;
}

QWidget *PanelWo::Isi::buatDaftarCatatan() {
    const Palet &w = palet();
    auto *daftar = new QWidget;
    daftar->setObjectName(QStringLiteral("daftar-catatan"));
    auto *kolom = new QVBoxLayout(daftar);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(8);
    // While the notes still load, an empty list says nothing yet, so the text waits until loading
    // is over.
    if (catatan.isEmpty() && !memuatCatatan)
        kolom->addWidget(rakit::label(QStringLiteral("Belum ada catatan."), 12.5, 400, w.teksRedup,
                                      daftar, QStringLiteral("tanpa-catatan")));
    for (qsizetype i = 0; i < std::min<qsizetype>(catatan.size(), batasCatatan); ++i) {
        const CatatanWo &c = catatan.at(i);
        auto *satu = new QWidget(daftar);
        satu->setObjectName(QStringLiteral("catatan-%1").arg(i));
        auto *tata = new QVBoxLayout(satu);
        tata->setContentsMargins(0, 0, 0, 0);
        tata->setSpacing(2);
        tata->addWidget(paragraf(c.teks, 13, 500, w.teks, satu));
        tata->addWidget(rakit::label(c.oleh + QStringLiteral(" · ") +
                                         format::tanggalPendek(c.waktu) + u' ' +
                                         format::jam(c.waktu),
                                     11.5, 400, w.teksRedup, satu));
        kolom->addWidget(satu);
    }
    return daftar;
}

QWidget *PanelWo::Isi::buatBarisAksi() {
    QList<AksiWo> aksi = aksiTersedia();
    // Cancelling has its place in the bottom row, made by buatBarisBawah from the same list.
    aksi.removeAll(AksiWo::batalkan);
    auto *baris = new QWidget(kaki);
    baris->setObjectName(QStringLiteral("baris-aksi"));
    // An explicit hide sets the flag that ganti checks, so an empty row is not shown again when it
    // is put in place.
    if (aksi.isEmpty())
        baris->hide();
    auto *grid = new QGridLayout(baris);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const Palet &w = palet();
    QList<QPushButton *> tombolAksi;
    for (qsizetype i = 0; i < aksi.size(); ++i) {
        const AksiWo a = aksi.at(i);
        // The first action offered is the filled one, so the order of aksiTersedia decides which
        // stands out.
        const bool utama = i == 0;
        QPushButton *t =
            rakit::tombol(panel_wo::labelAksi(a, wo), utama ? JenisTombol::isi : JenisTombol::garis,
                          panel_wo::namaAksi(a), baris);
        t->setIcon(ikon_garis::ikon(gambarAksi(a), utama ? w.diAtasPrimer : w.teks));
        t->setEnabled(!sibuk());
        connect(t, &QPushButton::clicked, panel, [this, a] { laksanakan(a); });
        // Applies the style sheet now: the size hints added up below would otherwise miss the
        // compact padding and font.
        t->ensurePolished();
        tombolAksi.append(t);
    }
    // Side by side when their labels fit in the width the body leaves beside its scroll bar,
    // else one a row.
    int perlu = -grid->spacing();
    // The sum starts one gap below zero because n buttons have n - 1 gaps: widths of 150 and 130
    // with a gap of 8 give 288.
    for (const QPushButton *t : std::as_const(tombolAksi))
        perlu += t->sizeHint().width() + grid->spacing();
    // The scroll bar's room is taken off even when the actions stand outside the body, so their
    // height is the same in both places and aturTempatKaki gets a steady answer.
    const bool berdua = tombolAksi.size() > 1 && perlu <= lebar - 2 * tepiPanel - ruangBatang;
    const int kolom = berdua ? 2 : 1;
    // The grid has two columns in either case: in pairs a button spans 3 - 2 = 1 of them, one a
    // row it spans 3 - 1 = 2.
    for (qsizetype i = 0; i < tombolAksi.size(); ++i)
        grid->addWidget(tombolAksi.at(i), static_cast<int>(i / kolom), static_cast<int>(i % kolom),
                        1, 3 - kolom);
    return baris;
}

QWidget *PanelWo::Isi::buatBarisBawah() {
    const Palet &w = palet();
    auto *baris = new QWidget(kaki);
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(8);
    QPushButton *cetakTombol = rakit::tombol(QStringLiteral("Cetak WO"), JenisTombol::garis,
                                             QStringLiteral("cetak-wo"), baris);
    cetakTombol->setIcon(ikon_garis::ikon(ikon_garis::gambarPrinter, w.teks));
    cetakTombol->setToolTip(QStringLiteral("Cetak dokumen WO"));
    // Fixed when the row is made; the listener on cetakBerjalan builds the row again when printing
    // starts or ends.
    cetakTombol->setEnabled(!aksi_panel_wo::cetakBerjalan().nilai());
    // The menu is a child of its button and goes with it at each rebuild.
    auto *menu = new QMenu(cetakTombol);
    menu->setObjectName(QStringLiteral("menu-cetak"));
    for (const cetak_wo::DokumenWo d : cetak_wo::dokumenUntuk(wo)) {
        QAction *pilihan = menu->addAction(cetak_wo::labelDokumen(d));
        connect(pilihan, &QAction::triggered, panel, [this, d] {
            // Asked again at the choice, since a print may have begun while the menu was open.
            if (aksi_panel_wo::cetakBerjalan().nilai())
                return;
            // The task takes guarded pointers, which turn null if the panel or its host is deleted
            // while the print runs.
            tugas::jalankan(
                aksi_panel_wo::cetak(wo, d, QPointer<QWidget>(panel),
                                     QPointer<QWidget>(dialog_standar::inangUntuk(panel))));
        });
    }
    cetakTombol->setMenu(menu);
    // The menu arrow would sit on the rounded corner.
    cetakTombol->setStyleSheet(
        QStringLiteral("QPushButton::menu-indicator { image: none; width: 0px; }"));
    tata->addWidget(cetakTombol);
    tata->addStretch(1);
    // The row is always there for printing; the cancel button joins it only when the order can
    // still be cancelled.
    if (aksiTersedia().contains(AksiWo::batalkan)) {
        QPushButton *batal =
            rakit::tombol(panel_wo::labelAksi(AksiWo::batalkan, wo), JenisTombol::bahaya,
                          panel_wo::namaAksi(AksiWo::batalkan), baris);
        batal->setIcon(ikon_garis::ikon(ikon_garis::gambarBlokir, w.diAtasPrimer));
        batal->setEnabled(!sibuk());
        connect(batal, &QPushButton::clicked, panel, [this] { laksanakan(AksiWo::batalkan); });
        tata->addWidget(batal);
    }
    return baris;
}

// ---- public ---------------------------------------------------------------------------------

PanelWo::PanelWo(WorkOrder wo, Pengguna pengguna, std::function<void()> tutup,
                 std::function<void()> bayar, int lebar, QWidget *induk)
    : QWidget(induk)
    , isi_(new Isi{.panel = this,
                   .wo = std::move(wo),
                   .pengguna = std::move(pengguna),
                   .tutup = std::move(tutup),
                   .bayar = std::move(bayar),
                   .lebar = lebar}) {
    setObjectName(QStringLiteral("panel-wo"));
    setFixedWidth(lebar);
    // The frame comes first, as bangun swaps its parts into the places made there.
    isi_->bangunKerangka();
    isi_->bangun();
    // Work order calls and printing both change what may be pressed, so either one refreshes the
    // action rows.
    wo_api::woSibuk().dengar(this, [this] { isi_->segarkanSibuk(); });
    aksi_panel_wo::cetakBerjalan().dengar(this, [this] { isi_->segarkanSibuk(); });
    wo_api::keadaanWo().dengar(this, [this] {
        // The notice does not say which order it concerns. The rows are rebuilt only if the doubt
        // about this order's stage differs from the one they were built with.
        if (wo_api::tahapBelumPasti(isi_->wo.kode) != isi_->tahapRagu)
            isi_->segarkanSibuk();
    });
    // The panel is complete before the notes are asked for, so it can be used while they load.
    tugas::jalankan(isi_->muatCatatan());
}

PanelWo::~PanelWo() = default;

void PanelWo::aturWo(WorkOrder wo) {
    // Taken before the new order is moved in, because both codes are needed to tell another order
    // from a newer state of the same one.
    const bool lain = wo.kode != isi_->wo.kode;
    if (!lain && wo == isi_->wo)
        return;
    // A tick changes the done boxes and the count only: the lines stay.
    if (!lain && hanyaCentang(isi_->wo, wo)) {
        isi_->wo = std::move(wo);
        // Both lists have the same length here, as hanyaCentang requires it. setChecked does not
        // emit `clicked`, so no tick is sent back.
        for (qsizetype i = 0; i < isi_->kotakCentang.size(); ++i)
            isi_->kotakCentang.at(i)->setChecked(isi_->wo.items.at(i).selesai);
        isi_->judulItem->setText(teksJudulItem(isi_->wo));
        return;
    }
    if (lain) {
        // Must run before the move below: `wo` still has its code, and isi_->wo is still the order
        // being left.
        isi_->gantiDrafCatatan(wo.kode);
        // Emptied before the rebuild, so the notes of the previous order never stand under the new
        // one.
        isi_->catatan.clear();
    }
    isi_->wo = std::move(wo);
    isi_->bangun();
    // Only another order loads its notes; a new state of the same order keeps those already there.
    if (lain)
        tugas::jalankan(isi_->muatCatatan());
}

void PanelWo::aturPengguna(Pengguna pengguna) {
    if (pengguna == isi_->pengguna)
        return;
    isi_->pengguna = std::move(pengguna);
    // Rights decide about links, boxes, the note input and the actions, so a new user needs the
    // full rebuild.
    isi_->bangun();
}

void PanelWo::aturLebar(int lebar) {
    if (lebar == isi_->lebar)
        return;
    // Stored before the width is set: that can cause a resize, and aturTempatKaki reckons with the
    // stored width.
    isi_->lebar = lebar;
    setFixedWidth(lebar);
    isi_->segarkanSibuk(); // the action buttons may no longer fit two a row
}

void PanelWo::resizeEvent(QResizeEvent *e) {
    // A new height can move the actions into the body or out of it, even when the width stays the
    // same.
    QWidget::resizeEvent(e);
    isi_->aturTempatKaki();
}

// Until the panel first shows, its parts are hidden and measure nothing.
void PanelWo::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    isi_->aturTempatKaki();
}

const WorkOrder &PanelWo::wo() const {
    // The reference follows the panel: after aturWo it reads the new order, so a caller that needs
    // the old one must copy it.
    return isi_->wo;
}

bool PanelWo::aksiBerjalan() const {
    return isi_->aksiBerjalan;
}
