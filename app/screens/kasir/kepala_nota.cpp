/*
 * Builds and runs the bill's header: title and subtitle, the clear button, and either a customer
 * search with suggestions or a chip with the chosen customer. segarkan maps the bill's state onto
 * these widgets. Typing starts a delayed search whose result passes through aturSaran to the
 * suggestion rows, and a click or Enter there leads to pilihPelanggan. That writes the customer
 * into the screen's draft and starts the reloads that depend on it. A running number ties each
 * search to the text it was made for, so late answers are dropped.
 */
#include "screens/kasir/kepala_nota.h"

#include "data/api/kasir_api.h"
#include "data/api/nota_draft_api.h"
#include "data/keadaan/nota_draft.h"
#include "screens/bagian_layar.h"
#include "screens/kasir/kasir_desktop.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"
#include "widgets/ikon_garis.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

using bagian_layar::Kotak;
using bagian_layar::LabelPotong;
using bagian_layar::TombolIkon;
using IkonLayar = bagian_layar::Ikon;
using kasir_desktop::Kbd;
using kepala_nota::Ikon;
using kepala_nota::LabelIkon;
using kepala_nota::radiusPanel;

namespace {

using ikon_garis::busurAtas;
using ikon_garis::garisPatah;
using ikon_garis::titik;

// The number of suggestion rows, built once in bangun. jalankanCari cuts its result to the same
// number, so each suggestion has a row.
constexpr int jumlahSaran = 5;
constexpr int minimalCari = 2;
// Counted from the last change of the text, so quick typing leads to one search and not one per
// letter.
constexpr std::chrono::milliseconds tundaCari{300};

using rakit::palet;

void aturTip(QWidget *w, const QString &tip) {
    if (w->toolTip() != tip)
        w->setToolTip(tip);
}

// ---- line icons ----------------------------------------------------------------------

void gambarIkon(QPainter &p, Ikon ikon) {
    switch (ikon) {
    case Ikon::cariOrang:
        p.drawEllipse(QPointF(9.5, 8), 3.4, 3.4);
        p.drawPath(busurAtas(QRectF(3, 14.5, 13, 12)));
        p.drawEllipse(QPointF(17.2, 15.2), 2.8, 2.8);
        p.drawLine(QPointF(19.3, 17.3), QPointF(21.5, 19.5));
        break;
    case Ikon::orang:
        p.drawEllipse(QPointF(12, 8), 3.8, 3.8);
        p.drawPath(busurAtas(QRectF(5, 14.5, 14, 12)));
        break;
    case Ikon::tag:
        p.drawPath(
            garisPatah({{3.5, 12.5}, {11.5, 4.5}, {19.5, 4.5}, {19.5, 12.5}, {11.5, 20.5}}, true));
        titik(p, QPointF(15.5, 8.5), 1.4);
        break;
    }
}

// One customer suggestion: the name in bold and the tier in grey at the right; the
// highlighted one on light orange.
class BarisSaran : public QAbstractButton {
public:
    explicit BarisSaran(QWidget *induk)
        : QAbstractButton(induk) {
        setObjectName(QStringLiteral("saran-pelanggan"));
        setFixedHeight(34);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        // A click picks without taking the focus from the search field.
        setFocusPolicy(Qt::NoFocus);
    }

    void atur(const Pelanggan &p, bool sorot) {
        setText(p.nama);
        tier_ = p.tier;
        sorot_ = sorot;
        setProperty("disorot", sorot);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (sorot_ || underMouse()) {
            p.setPen(Qt::NoPen);
            // The row chosen by keyboard gets the full colour and the one under the mouse half of
            // it, so the two can be told apart when both show.
            p.setBrush(sorot_ ? Aksen::jingga().lembut : kaliAlfa(Aksen::jingga().lembut, 0.5));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        const QFont fontTier = AppTheme::font(11.5, 500);
        const int lebarTier = QFontMetrics(fontTier).horizontalAdvance(tier_);
        const QRect isi = rect().adjusted(10, 0, -10, 0);
        p.setFont(fontTier);
        p.setPen(palet().teksRedup);
        p.drawText(isi, Qt::AlignVCenter | Qt::AlignRight, tier_);
        const QFont fontNama = AppTheme::font(12.5, 700);
        p.setFont(fontNama);
        p.setPen(palet().teks);
        // The tier keeps its full width and the name gives way. In a row 300 wide the inner width
        // is 280; a tier 40 wide plus the gap of 12 leaves the name 228, and a longer name ends in
        // an ellipsis.
        const QRect kotakNama = isi.adjusted(0, 0, -(lebarTier + 12), 0);
        p.drawText(kotakNama, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(fontNama).elidedText(text(), Qt::ElideRight, kotakNama.width()));
    }

private:
    QString tier_;
    bool sorot_ = false;
};

// Asks the server when the screen is online and a server is set up, otherwise searches the sample
// customers. The text comes by value because the coroutine may still need it after the caller's
// string is gone.
QCoro::Task<QList<Pelanggan>> cariPelangganDi(bool online, QString teks) {
    if (online && layanan::adaServer())
        co_return co_await kasir_api::cariPelangganApi(*layanan::api(), teks);
    co_return kasir_api::cariPelangganContoh(teks);
}

// Down, Up and Esc of the customer field act before the screen's keys; Enter picks.
class KunciPelanggan : public QObject {
public:
    KunciPelanggan(std::function<void(int)> tekan, QObject *induk)
        : QObject(induk)
        , tekan_(std::move(tekan)) {}

protected:
    // Qt first sends ShortcutOverride to ask whether the focused widget wants a key that could be
    // a shortcut. Accepting it makes the key arrive as an ordinary KeyPress, which the second half
    // of this method then handles.
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return QObject::eventFilter(o, e);
        auto *k = static_cast<QKeyEvent *>(e);
        const bool milikField =
            k->key() == Qt::Key_Down || k->key() == Qt::Key_Up || k->key() == Qt::Key_Escape;
        const bool pilih = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (e->type() == QEvent::ShortcutOverride) {
            // Enter is not claimed at this stage, so a screen shortcut on Enter would go first.
            // Its KeyPress is handled below.
            if (!milikField)
                return false;
            e->accept();
            return true;
        }
        if (!milikField && !pilih)
            return false;
        // Returning true afterwards keeps the key from the line edit, which therefore does not
        // react to Enter or Esc itself.
        tekan_(k->key());
        return true;
    }

private:
    std::function<void(int)> tekan_;
};

} // namespace

namespace kepala_nota {

void lukisIkon(QPainter &p, Ikon ikon, const QRectF &kotak, const QColor &warna) {
    ikon_garis::lukis(p, kotak, warna, [ikon](QPainter &q) { gambarIkon(q, ikon); });
}

} // namespace kepala_nota

struct KepalaNota::Isi {
    Isi(KepalaNota *kepala, KasirDesktop &layar)
        : kepala(kepala)
        , layar(layar) {}

    KepalaNota *kepala;
    KasirDesktop &layar;
    // Kept as a pointer and compared by address in aturAksen, so it must point at one of the
    // shared Aksen objects and not at a copy.
    const Aksen *aksen = &Aksen::jingga();
    LabelPotong *judul = nullptr;
    LabelPotong *sub = nullptr;
    TombolIkon *kosongkan = nullptr;
    Kotak *kotakCari = nullptr;
    QLineEdit *pelanggan = nullptr;
    Kotak *kotakSaran = nullptr;
    QList<BarisSaran *> barisSaran;
    Kotak *chip = nullptr;
    LabelPotong *labelChip = nullptr;
    TombolIkon *lepasChip = nullptr;

    // state of the customer search
    QList<Pelanggan> saran;
    // Index into saran of the row highlighted by keyboard, -1 for none.
    int sorot = -1;
    QTimer tundaPelanggan;
    // Goes up with every change of the search text. A search remembers the value it started with
    // and is out of date once the two differ.
    int nomorCari = 0;

    void bangun();
    void segarkan(const NotaDraft &nota, bool notaWo, bool ragu);
    void aturAksen(const Aksen &a);

    void cariPelanggan(const QString &teks);
    QCoro::Task<void> jalankanCari(QString teks);
    void aturSaran(QList<Pelanggan> daftar);
    void tampilkanSaran();
    void geserSorot(int langkah);
    void tekanPelanggan(int tombol);
    void pilihPelanggan(const Pelanggan &p);
    void gantiPelanggan(std::optional<Pelanggan> p);
};

// bangun comes first because the timer's handler reads the search field it creates. The text is
// read when the timer fires, so the search uses what the field holds then.
KepalaNota::KepalaNota(KasirDesktop &layar, QWidget *induk)
    : QWidget(induk)
    , isi_(std::make_unique<Isi>(this, layar)) {
    setObjectName(QStringLiteral("kepala-nota"));
    Isi &s = *isi_;
    s.bangun();
    s.tundaPelanggan.setSingleShot(true);
    s.tundaPelanggan.setInterval(tundaCari);
    connect(&s.tundaPelanggan, &QTimer::timeout, this,
            [&s] { tugas::jalankan(s.jalankanCari(s.pelanggan->text())); });
}

// Defined here, where Isi is a complete type, as the unique_ptr needs that to delete it.
KepalaNota::~KepalaNota() = default;

void KepalaNota::segarkan(const NotaDraft &nota, bool notaWo, bool ragu) {
    isi_->segarkan(nota, notaWo, ragu);
}

// Does nothing while the search box is hidden, which is the case when the bill has a customer.
void KepalaNota::fokusPelanggan() {
    if (isi_->kotakCari->isVisible())
        isi_->pelanggan->setFocus(Qt::ShortcutFocusReason);
}

QLineEdit *KepalaNota::kolomPelanggan() const {
    return isi_->pelanggan;
}

// A fade from the accent's light colour, rounded at the top like the panel card.
void KepalaNota::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bentuk;
    // The shape reaches one radius below the widget, so its lower rounded corners fall outside the
    // clip and the bottom edge stays straight.
    bentuk.addRoundedRect(QRectF(0, 0, width(), height() + radiusPanel), radiusPanel, radiusPanel);
    QLinearGradient gradien(QPointF(0, 0), QPointF(0, height()));
    gradien.setColorAt(0, isi_->aksen->lembut);
    gradien.setColorAt(1, palet().permukaan);
    p.setClipRect(rect());
    p.fillPath(bentuk, gradien);
}

void KepalaNota::Isi::aturAksen(const Aksen &a) {
    if (aksen == &a)
        return;
    aksen = &a;
    kepala->update();
}

// Creates all widgets once; later calls only change their text, state and visibility. The search
// box and the chip are both left visible here, so segarkan has to run before the header is shown
// to settle which of them stands.
void KepalaNota::Isi::bangun() {
    auto *kolom = new QVBoxLayout(kepala);
    // Close: on the smallest window the bill panel holds its head, two lines and its summary.
    kolom->setContentsMargins(16, 10, 14, 8);
    kolom->setSpacing(6);

    auto *atas = new QHBoxLayout;
    auto *teks = new QVBoxLayout;
    teks->setSpacing(2);
    judul = new LabelPotong(15, 800, palet().teks, kepala);
    judul->setObjectName(QStringLiteral("judul-nota"));
    sub = new LabelPotong(11.5, 500, palet().teksRedup, kepala);
    sub->setObjectName(QStringLiteral("sub-nota"));
    teks->addWidget(judul);
    teks->addWidget(sub);
    atas->addLayout(teks, 1);
    kosongkan = new TombolIkon(IkonLayar::hapus, 32, 18, palet().teksKedua, QColor(), kepala);
    kosongkan->setObjectName(QStringLiteral("tombol-kosongkan"));
    QObject::connect(kosongkan, &QAbstractButton::clicked, kepala, [this] { layar.kosongkan(); });
    atas->addWidget(kosongkan, 0, Qt::AlignTop);
    kolom->addLayout(atas);

    kotakCari = new Kotak(palet().permukaan, palet().garisLembut, 10, kepala);
    kotakCari->setObjectName(QStringLiteral("kotak-pelanggan"));
    kotakCari->setFixedHeight(38);
    auto *baris = new QHBoxLayout(kotakCari);
    baris->setContentsMargins(10, 0, 8, 0);
    baris->setSpacing(8);
    baris->addWidget(new LabelIkon(Ikon::cariOrang, 18, palet().petunjuk, kotakCari));
    pelanggan = new QLineEdit(kotakCari);
    pelanggan->setObjectName(QStringLiteral("kolom-pelanggan"));
    pelanggan->setProperty("gaya", QStringLiteral("polos"));
    pelanggan->setFrame(false);
    pelanggan->setPlaceholderText(QStringLiteral("Cari pelanggan (opsional)"));
    pelanggan->setFont(AppTheme::font(12.5));
    // The filter belongs to the header and passes on just five keys: Down, Up, Esc and the two
    // Enter keys.
    pelanggan->installEventFilter(new KunciPelanggan([this](int t) { tekanPelanggan(t); }, kepala));
    QObject::connect(pelanggan, &QLineEdit::textChanged, kepala,
                     [this](const QString &t) { cariPelanggan(t); });
    baris->addWidget(pelanggan, 1);
    baris->addWidget(new Kbd(QStringLiteral("F3"), kotakCari));
    kolom->addWidget(kotakCari);

    kotakSaran = new Kotak(palet().permukaan, palet().garisLembut, 10, kepala);
    kotakSaran->setObjectName(QStringLiteral("daftar-saran"));
    auto *daftar = new QVBoxLayout(kotakSaran);
    daftar->setContentsMargins(4, 4, 4, 4);
    daftar->setSpacing(0);
    for (int k = 0; k < jumlahSaran; ++k) {
        auto *b = new BarisSaran(kotakSaran);
        // The row knows its index, not its customer, so the list is looked up at the time of the
        // click. A copy is handed over because picking empties saran while pilihPelanggan still
        // holds its argument by reference.
        QObject::connect(b, &QAbstractButton::clicked, kepala, [this, k] {
            if (k < saran.size())
                pilihPelanggan(Pelanggan(saran[k]));
        });
        daftar->addWidget(b);
        barisSaran.append(b);
    }
    kotakSaran->setVisible(false);
    kolom->addWidget(kotakSaran);

    chip = new Kotak(Aksen::biru().lembut, kaliAlfa(Aksen::biru().utama, 0.3), 10, kepala);
    chip->setObjectName(QStringLiteral("chip-pelanggan"));
    chip->setFixedHeight(38);
    auto *isiChip = new QHBoxLayout(chip);
    isiChip->setContentsMargins(10, 0, 6, 0);
    isiChip->setSpacing(8);
    isiChip->addWidget(new LabelIkon(Ikon::orang, 18, Aksen::biru().tua, chip));
    labelChip = new LabelPotong(12.5, 700, Aksen::biru().tua, chip);
    labelChip->setObjectName(QStringLiteral("label-pelanggan"));
    isiChip->addWidget(labelChip, 1);
    lepasChip = new TombolIkon(IkonLayar::silang, 24, 14, Aksen::biru().tua, QColor(), chip);
    lepasChip->setObjectName(QStringLiteral("lepas-pelanggan"));
    lepasChip->setToolTip(QStringLiteral("Lepas pelanggan"));
    QObject::connect(lepasChip, &QAbstractButton::clicked, kepala,
                     [this] { gantiPelanggan(std::nullopt); });
    isiChip->addWidget(lepasChip);
    kolom->addWidget(chip);
}

// notaWo marks a work-order bill and ragu a bill in doubt. Doubt locks the customer, in the search
// box as well as on the chip. This can run at any time without disturbing a search, since it
// leaves the typed text and the suggestions as they are.
void KepalaNota::Isi::segarkan(const NotaDraft &nota, bool notaWo, bool ragu) {
    aturAksen(notaWo ? Aksen::ungu() : Aksen::jingga());
    if (notaWo) {
        // The code is read without a check, so notaWo may be true only for a bill that has one.
        judul->setText(QStringLiteral("Tagihan ") + *nota.kodeWo());
        sub->setText(nota.label().value_or(QString()));
        kosongkan->aturIkon(IkonLayar::silang);
        aturTip(kosongkan, QStringLiteral("Nota baru"));
    } else {
        // The title and the line under it are settled separately: a saved draft without a label
        // still reads "Nota Baru", with the saved text below.
        const QString label = nota.draftLabel().value_or(QString());
        judul->setText(label.isEmpty() ? QStringLiteral("Nota Baru") : label);
        sub->setText(nota.draftId() ? QStringLiteral("Nota tersimpan \u00b7 dilanjutkan")
                                    : QStringLiteral("Penjualan langsung"));
        kosongkan->aturIkon(IkonLayar::hapus);
        aturTip(kosongkan, QStringLiteral("Kosongkan nota"));
    }
    const std::optional<Pelanggan> &p = nota.pelanggan();
    kotakCari->setVisible(!p);
    kotakCari->setEnabled(!ragu);
    // Leaving a work-order bill keeps its doubt with the work order.
    kosongkan->setEnabled(notaWo || !ragu);
    // Must agree with the condition in tampilkanSaran, which sets the same visibility when the
    // suggestions change rather than the bill.
    kotakSaran->setVisible(!p && !saran.isEmpty());
    chip->setVisible(p.has_value());
    if (p) {
        QString teks = p->nama + QStringLiteral(" \u00b7 ") + p->tier;
        // A customer with 10 percent gets "(10%)" after name and tier; with 0 the brackets are
        // left out.
        if (p->diskonPersen >= 1)
            teks += QStringLiteral(" (") + QString::number(p->diskonPersen) + QStringLiteral("%)");
        labelChip->setText(teks);
    }
    // On a work-order bill the customer cannot be released here, whether or not the bill is in
    // doubt.
    lepasChip->setVisible(!notaWo && !ragu);
}

void KepalaNota::Isi::cariPelanggan(const QString &teks) {
    // Every change supersedes the search still on its way.
    ++nomorCari;
    // Needed when the text becomes too short: a search still waiting from the longer text would
    // otherwise run.
    tundaPelanggan.stop();
    // Spaces at the ends do not count, so " a " has length 1 and just clears the list, while "ab"
    // starts the delay.
    if (teks.trimmed().size() >= minimalCari)
        tundaPelanggan.start();
    else
        aturSaran({});
}

// Runs one search and shows its result, unless the text has changed or the header is gone by then.
// The number is taken before the first wait, while it still belongs to this text.
QCoro::Task<void> KepalaNota::Isi::jalankanCari(QString teks) {
    const int nomor = nomorCari;
    // Isi dies with the header, so after the wait its members may be touched only if this pointer
    // still holds.
    const QPointer<KepalaNota> hidup(kepala);
    QList<Pelanggan> hasil;
    try {
        hasil = co_await cariPelangganDi(layar.online(), teks);
    } catch (...) {
        // Whatever went wrong, the cashier simply gets no suggestions.
        hasil.clear();
    }
    // The order matters: nomorCari is itself a member and may be read only once the header is
    // known to live. Example: a search started at 3, another letter made it 4, so the answer to 3
    // is dropped even if it comes last.
    if (!hidup || nomor != nomorCari)
        co_return;
    aturSaran(hasil.mid(0, jumlahSaran));
}

// The one place where the suggestions are replaced. The highlight goes back to none, since its old
// index would point at a different customer; Enter then picks nothing until an arrow key has been
// pressed.
void KepalaNota::Isi::aturSaran(QList<Pelanggan> daftar) {
    saran = std::move(daftar);
    sorot = -1;
    tampilkanSaran();
}

void KepalaNota::Isi::tampilkanSaran() {
    // With three suggestions rows 0 to 2 are filled and rows 3 and 4 hidden. The loop runs over
    // the rows, so a list longer than that would be cut without notice.
    for (qsizetype k = 0; k < barisSaran.size(); ++k) {
        barisSaran[k]->setVisible(k < saran.size());
        if (k < saran.size())
            barisSaran[k]->atur(saran[k], k == sorot);
    }
    kotakSaran->setVisible(!saran.isEmpty() && !layar.draft().pelanggan());
}

void KepalaNota::Isi::geserSorot(int langkah) {
    // With an empty list the upper bound below would be -1, under the lower one, which std::clamp
    // does not allow.
    if (saran.isEmpty())
        return;
    // The highlight stops at both ends and does not wrap. From -1, Down gives 0, and Up gives -2,
    // which is clamped to 0 as well, so either key starts at the first row.
    sorot = std::clamp(sorot + langkah, 0, int(saran.size()) - 1);
    tampilkanSaran();
}

void KepalaNota::Isi::tekanPelanggan(int tombol) {
    switch (tombol) {
    case Qt::Key_Down:
        geserSorot(+1);
        break;
    case Qt::Key_Up:
        geserSorot(-1);
        break;
    case Qt::Key_Escape:
        // Closes the list but keeps the typed text; the next change of the text searches again.
        aturSaran({});
        break;
    // The key filter lets nothing but the two Enter keys get this far. Without a highlighted row
    // Enter has no effect.
    default: // Enter
        if (sorot >= 0 && sorot < saran.size())
            pilihPelanggan(Pelanggan(saran[sorot]));
        break;
    }
}

void KepalaNota::Isi::pilihPelanggan(const Pelanggan &p) {
    gantiPelanggan(p);
    // Clearing the field fires textChanged, and so cariPelanggan: it raises the search number and
    // stops the timer, which keeps a search still on its way from filling the list again after the
    // pick.
    pelanggan->clear();
    aturSaran({});
}

// Sets the customer, or releases it when given nullopt from the chip's button. The draft is
// changed before the two tasks start, so both work with the new customer. Neither is waited for,
// so prices may follow a moment after the name.
void KepalaNota::Isi::gantiPelanggan(std::optional<Pelanggan> p) {
    NotaDraft &nota = layar.draft();
    nota.setPelanggan(std::move(p));
    // The parts' wholesale and customer prices, and the catalogue's, follow the customer.
    if (layar.online())
        tugas::jalankan(nota_draft_api::segarkanTingkatDraft(&nota));
    // Runs offline too, unlike the refresh of the draft's prices above.
    tugas::jalankan(layar.muatKatalog());
}
