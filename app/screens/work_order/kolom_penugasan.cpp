/*
 * Builds the assignment column and keeps three choices in step with its widgets: a mechanic or the
 * queue, an estimate, and a typed note. bangun makes the widgets and must run before segarkan,
 * aturRingkasan or isiDari, which use them unchecked. Mechanic cards come later, through
 * segarkanMaster, once the master data are there. A tap changes only the stored choice and calls
 * bersama_.segarkan(); segarkan then draws the cards and chips from what is stored. tulisKe writes
 * the choices into a request, while isiDari and terapkanMaster read them back from one.
 */
#include "screens/work_order/kolom_penugasan.h"

#include "screens/bagian_layar.h"
#include "screens/lencana.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "theme/gulir.h"
#include "widgets/medan.h"
#include "widgets/pilihan_kartu.h"
#include "widgets/rakit.h"
#include "widgets/tata_alir.h"
#include "widgets/wadah_lukis.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace dialog_wo_baru {
namespace {

using bagian_layar::Ikon;
using lencana::Lencana;
using letak_tunda::letakDi;
using medan::keterangan;
using pilihan_kartu::PilihanKartu;
using rakit::palet;

constexpr int lebarKanan = 320;
// The right margin of the assignment column: room for its scroll bar and a gap.
constexpr int tepiKanan = 20;

// The internal note is the note typed, then the estimate chosen.
const QString pemisahCatatan = QStringLiteral(" \u2022 ");
// catatanGabung writes this prefix and isiDari cuts it off again, so both must use the same text.
const QString awalEstimasi = QStringLiteral("Estimasi keluar: ");
// A chip's label is also the value kept in estimasi_ and written to isi.eta. A restored estimate
// marks a chip only when it equals one of these texts exactly.
const QStringList pilihanEstimasi{QStringLiteral("\u00b1 1 jam"), QStringLiteral("\u00b1 2 jam"),
                                  QStringLiteral("Hari ini"), QStringLiteral("Besok")};

// A round mark with a letter (a mechanic) or an icon (the queue) filling `r`, at the origin.
void lukisTanda(QPainter &p, const QRectF &r, const QString &huruf, std::optional<Ikon> ikon) {
    // The icon has a fixed blue accent; a letter picks its own, so equal letters get equal
    // colours.
    const Aksen &a = ikon ? Aksen::biru() : Aksen::untuk(huruf);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(a.lembut);
    p.drawEllipse(r);
    if (ikon) {
        // The icon's place is fixed, not worked out from `r`: 8 + 18 + 8 centres it in a mark 34
        // wide.
        bagian_layar::lukis(p, *ikon, QRectF(8, 8, 18, 18), a.tua);
        return;
    }
    p.setPen(a.tua);
    p.setFont(AppTheme::font(13, 800));
    p.drawText(r.toRect(), Qt::AlignCenter, huruf);
}

PilihanKartu::Tanda tanda(const QString &huruf, std::optional<Ikon> ikon) {
    // The letter and icon are captured by value, because the card paints long after this call has
    // returned.
    return [huruf, ikon](QPainter &p, const QRectF &r) { lukisTanda(p, r, huruf, ikon); };
}

} // namespace

// The save button: its label, or a small white turning ring while a save runs.
class TombolSimpan : public QPushButton {
public:
    explicit TombolSimpan(QWidget *induk)
        : QPushButton(QStringLiteral("Simpan Work Order"), induk) {
        setObjectName(QStringLiteral("simpan-wo"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(44);
        AppTheme::aturJenis(this, JenisTombol::isi);
        putar_.setStartValue(0.0);
        putar_.setEndValue(360.0);
        putar_.setDuration(900);
        // A loop count of -1 repeats until stop(), so the ring turns for as long as the save
        // lasts.
        putar_.setLoopCount(-1);
        // A step only asks for a repaint; paintEvent reads the current angle itself.
        connect(&putar_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    void aturSibuk(bool sibuk) {
        // aturRingkasan calls this on every refresh, so an unchanged state leaves the label and
        // the animation alone.
        if (sibuk_ == sibuk)
            return;
        sibuk_ = sibuk;
        setProperty("sibuk", sibuk);
        // The label is emptied because the base class would otherwise paint it under the ring.
        setText(sibuk ? QString() : QStringLiteral("Simpan Work Order"));
        if (sibuk)
            putar_.start();
        else
            putar_.stop();
    }

protected:
    void paintEvent(QPaintEvent *e) override {
        // The base class paints the button's face first; the ring goes on top of it.
        QPushButton::paintEvent(e);
        if (!sibuk_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palet().diAtasPrimer, 2.2, Qt::SolidLine, Qt::RoundCap));
        QRectF cincin(0, 0, 18, 18);
        cincin.moveCenter(QRectF(rect()).center());
        // drawArc counts in sixteenths of a degree, counter-clockwise, so the minus turns the ring
        // clockwise: at 90 degrees the start is -1440. The arc spans 270 degrees and leaves a
        // quarter open, which makes the turning visible.
        const int awal = int(-putar_.currentValue().toDouble() * 16);
        p.drawArc(cincin, awal, 270 * 16);
    }

private:
    bool sibuk_ = false;
    QVariantAnimation putar_;
};

KolomPenugasan::KolomPenugasan(Bersama &bersama, std::function<void()> simpan, QObject *induk)
    : QObject(induk)
    , bersama_(bersama)
    , kirim_(std::move(simpan)) {}

void KolomPenugasan::segarkan() {
    // Card i stands for mechanic i of the master list. The queue takes precedence: while antre_ is
    // set no mechanic card is marked, whatever mekanik_ holds.
    for (int i = 0; i < kartuMekanik_.size(); ++i)
        kartuMekanik_[i]->aturTerpilih(!antre_ && mekanik_ == i);
    kartuAntre_->aturTerpilih(antre_);
    // An empty estimasi_ equals no text, so every chip is then unchecked.
    for (QPushButton *c : chipEstimasi_)
        c->setChecked(estimasi_ == c->text());
}

void KolomPenugasan::segarkanMaster() {
    segarkanBlok(blokMekanik_, !bersama_.master, bersama_);
    // The builder is handed over with the test for the master data because bangunMekanik
    // dereferences them without a check.
    rakit::tampilBila(daftarMekanik_, bersama_.master.has_value(),
                      [this] { return bangunMekanik(); });
}

void KolomPenugasan::aturRingkasan(const Ringkasan &r) {
    ringKendaraan_->aturTeks(r.kendaraan);
    ringPelanggan_->aturTeks(r.pelanggan.isEmpty() ? QStringLiteral("-") : r.pelanggan);
    ringPekerjaan_->aturTeks(r.pekerjaan);
    ringBiaya_->aturTeks(r.biaya);
    // A message goes before a missing item: with both set, only `pesan` is shown. With neither,
    // the status line is hidden.
    const bool galat = r.pesan.has_value();
    status_->setVisible(galat || r.kurang);
    aturTeks(status_, galat ? *r.pesan : r.kurang.value_or(QString()));
    // The property is unset at first and reads as false, which matches the muted colour bangun
    // gave the label. The style is therefore set again only when the kind of text changes.
    if (status_->property("galat").toBool() != galat) {
        status_->setProperty("galat", galat);
        AppTheme::aturTeks(status_, 11.5, 600, galat ? palet().galat : palet().teksRedup);
    }
    simpan_->aturSibuk(r.menyimpan);
    // The button stays disabled during a save even when the form is complete, so a second press
    // cannot send it twice.
    simpan_->setEnabled(r.siap && !r.menyimpan);
}

std::optional<QString> KolomPenugasan::namaMekanik() const {
    // No name comes back for the queue, for no choice, or while the master data are absent. An
    // index outside the list would give an empty name, since value() falls back to a default
    // entry.
    if (!antre_ && mekanik_ && bersama_.master)
        return bersama_.master->mekanik.value(*mekanik_).nama;
    return std::nullopt;
}

void KolomPenugasan::tulisKe(IsiBuatWo &isi) const {
    isi.catatanInternal = catatanGabung();
    isi.eta = estimasi_;
    // Without a chosen mechanic, idMekanik keeps whatever the caller had in `isi`; it is not
    // cleared here.
    if (bersama_.master && !antre_ && mekanik_)
        isi.idMekanik = bersama_.master->mekanik.value(*mekanik_).id;
}

void KolomPenugasan::isiDari(const IsiBuatWo &isi) {
    estimasi_ = isi.eta;
    // The internal note without the estimate that catatanGabung put after it.
    QString catatan = isi.catatanInternal;
    // The note is cut only if it really ends with this estimate. "ganti oli • Estimasi keluar:
    // Besok" with eta "Besok" becomes "ganti oli"; a note holding the estimate alone becomes
    // empty.
    if (isi.eta && catatan.endsWith(awalEstimasi + *isi.eta)) {
        catatan.chop((awalEstimasi + *isi.eta).size());
        if (catatan.endsWith(pemisahCatatan))
            catatan.chop(pemisahCatatan.size());
    }
    catatan_->setText(catatan);
    // An attempt without a mechanic's id counts as the queue. With an id, the mechanic is found
    // later by terapkanMaster, as the list may not be loaded yet.
    antre_ = !isi.idMekanik;
}

void KolomPenugasan::terapkanMaster(const IsiBuatWo &isi) {
    // Needs the master data to be present. The id is turned into a place in the list, since
    // mekanik_ holds an index; without a match mekanik_ stays as it was.
    for (qsizetype i = 0; i < bersama_.master->mekanik.size(); ++i)
        if (isi.idMekanik && bersama_.master->mekanik.at(i).id == isi.idMekanik)
            mekanik_ = i;
}

QString KolomPenugasan::catatanGabung() const {
    // Joining a list puts the separator only between two parts: "tunggu" and "Besok" give "tunggu
    // • Estimasi keluar: Besok", one part stands alone, and none gives an empty string.
    QStringList bagian;
    const QString catatan = catatan_->text().trimmed();
    if (!catatan.isEmpty())
        bagian.append(catatan);
    if (estimasi_)
        bagian.append(awalEstimasi + *estimasi_);
    return bagian.join(pemisahCatatan);
}

QWidget *KolomPenugasan::bangun(QWidget *dialog) {
    auto *kolomKanan = new WadahLukis(dialog);
    kolomKanan->setFixedWidth(lebarKanan);
    auto *luar = new QVBoxLayout(kolomKanan);
    luar->setContentsMargins(0, 0, 0, 0);
    luar->setSpacing(0);

    QScrollArea *area =
        gulir(kolomKanan, lebarKanan, [this](WadahLukis *kolom) { buatIsi(kolom); });
    QWidget *isi = area->widget();
    // The cast relies on buatIsi having given the scrolled widget a QVBoxLayout.
    auto *kolom = static_cast<QVBoxLayout *>(isi->layout());
    // With more mechanics than it shows, the column's scroll bar stands in its right margin:
    // the cards keep their width and their titles ("Masuk antrean tanpa mekanik") stay whole.
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, isi, [kolom](int, int maks) {
        QMargins m = kolom->contentsMargins();
        // Margin and bar together make tepiKanan in both cases, so the content's width does not
        // change when the bar comes or goes.
        m.setRight(maks > 0 ? tepiKanan - PerilakuGulirDesktop::lebarBatang : tepiKanan);
        kolom->setContentsMargins(m);
    });
    luar->addWidget(area, 1);
    luar->addItem(kolomKanan->garis(palet().garisHalus));

    // The summary under the column, its texts painted by the column.
    auto *bawah = new QVBoxLayout;
    bawah->setContentsMargins(14, 12, tepiKanan, 16);
    bawah->setSpacing(4);
    // Adds one label and value row, and returns the value's text so that aturRingkasan can fill it
    // later. Its captures are references to locals, so it must not outlive bangun.
    const auto barisRingkasan = [&](const QString &label) {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(10);
        baris->addItem(kolomKanan->teks(label, AppTheme::font(11.5, 500), palet().teksRedup));
        TeksLukis *nilai = kolomKanan->teks(QString(), AppTheme::font(12, 700), palet().teks,
                                            TeksLukis::Bentuk::potong);
        baris->addItem(nilai);
        baris->setStretch(1, 1);
        bawah->addLayout(baris);
        return nilai;
    };
    ringKendaraan_ = barisRingkasan(QStringLiteral("Kendaraan"));
    ringPelanggan_ = barisRingkasan(QStringLiteral("Pelanggan"));
    ringPekerjaan_ = barisRingkasan(QStringLiteral("Pekerjaan"));
    auto *barisBiaya = new QHBoxLayout;
    barisBiaya->addItem(kolomKanan->teks(QStringLiteral("Estimasi biaya"),
                                         AppTheme::font(12.5, 700), palet().teks));
    barisBiaya->addStretch(1);
    ringBiaya_ = kolomKanan->teks(QString(), AppTheme::font(15, 800), palet().teks);
    barisBiaya->addItem(ringBiaya_);
    bawah->addSpacing(2);
    bawah->addLayout(barisBiaya);
    status_ = rakit::labelBungkus(QString(), 11.5, 600, palet().teksRedup, kolomKanan,
                                  QStringLiteral("status-wo-baru"));
    bawah->addWidget(status_);
    simpan_ = new TombolSimpan(kolomKanan);
    // kirim_ is called unchecked, so the constructor must be given a callable `simpan`; an empty
    // std::function would throw here.
    connect(simpan_, &QAbstractButton::clicked, this, [this] { kirim_(); });
    bawah->addWidget(simpan_);
    luar->addLayout(bawah);
    return kolomKanan;
}

// The scrolled part of the right column: the mechanics and the estimate, and the note.
void KolomPenugasan::buatIsi(WadahLukis *isi) {
    auto *kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(14, 16, tepiKanan, 12);
    // Close enough that with a workshop's few mechanics the column shows whole in the
    // smallest window, "Catatan internal" above the summary.
    kolom->setSpacing(6);
    kolom->addItem(judulSeksi(isi, QStringLiteral("Penugasan")));
    blokMekanik_ = buatBlokMaster(kolom);
    // The queue card is passed through a function because it is created a few lines further down
    // and kartuAntre_ is still null here.
    tempatkanGalatMaster(
        blokMekanik_, [this] { return kartuAntre_; }, bersama_);
    // Keeps the place between the block and the queue card, where bangunMekanik puts its cards
    // later.
    letakMekanik_ = letakDi(kolom);
    kartuAntre_ = new PilihanKartu(
        tanda(QString(), Ikon::jamPasir), QStringLiteral("Masuk antrean tanpa mekanik"),
        QStringLiteral("Mekanik mengambil sendiri dari antrean"), nullptr, isi);
    kartuAntre_->setObjectName(QStringLiteral("pilihan-antre"));
    connect(kartuAntre_, &QAbstractButton::clicked, this, [this] {
        // Queue and mechanic exclude each other: choosing one clears or overrides the other.
        antre_ = true;
        mekanik_.reset();
        bersama_.segarkan();
    });
    kolom->addWidget(kartuAntre_);

    kolom->addSpacing(4);
    kolom->addItem(judulSeksi(isi, QStringLiteral("Estimasi keluar")));
    auto *alir = new TataAlir(nullptr, 6);
    kolom->addLayout(alir);
    for (const QString &pilihan : pilihanEstimasi) {
        QPushButton *c = chip(pilihan, QStringLiteral("chip-estimasi"), isi);
        alir->addWidget(c);
        chipEstimasi_.append(c);
        connect(c, &QAbstractButton::clicked, this, [this, pilihan] {
            // Pressing the chosen chip again takes the estimate back, so it stays optional.
            if (estimasi_ == pilihan)
                estimasi_.reset();
            else
                estimasi_ = pilihan;
            bersama_.segarkan();
        });
    }
    kolom->addSpacing(4);
    kolom->addItem(keterangan(isi, QStringLiteral("Catatan internal")));
    catatan_ = new QLineEdit(isi);
    catatan_->setObjectName(QStringLiteral("kolom-catatan"));
    catatan_->setPlaceholderText(QStringLiteral("mis. pelanggan menunggu di tempat"));
    kolom->addWidget(catatan_);
    kolom->addStretch(1);
}

QWidget *KolomPenugasan::bangunMekanik() {
    // Needs the master data and may run only once for a column: it appends to kartuMekanik_
    // without clearing, and segarkan relies on card i being mechanic i.
    auto *wadah = new QWidget(letakMekanik_.induk());
    auto *tataMekanik = new QVBoxLayout(wadah);
    tataMekanik->setContentsMargins(0, 0, 0, 0);
    tataMekanik->setSpacing(6);
    letakMekanik_.isi(wadah);
    const QList<MekanikMaster> &daftar = bersama_.master->mekanik;
    for (qsizetype i = 0; i < daftar.size(); ++i) {
        const MekanikMaster &m = daftar[i];
        // "budi" gives "B"; a mechanic without a name gets a question mark.
        const QString huruf = m.nama.isEmpty() ? QStringLiteral("?") : m.nama.left(1).toUpper();
        // A status other than tersedia or sibuk falls to yellow and, below, to "Hampir".
        const Aksen &aksen = m.status == StatusMekanik::tersedia ? Aksen::hijau()
                             : m.status == StatusMekanik::sibuk  ? Aksen::merah()
                                                                 : Aksen::kuning();
        const QString status = m.status == StatusMekanik::tersedia ? QStringLiteral("Tersedia")
                               : m.status == StatusMekanik::sibuk  ? QStringLiteral("Sibuk")
                                                                   : QStringLiteral("Hampir");
        auto *kartu = new PilihanKartu(tanda(huruf, std::nullopt), m.nama, m.catatan,
                                       new Lencana(status, aksen, nullptr), wadah);
        kartu->setObjectName(QStringLiteral("kartu-mekanik"));
        tataMekanik->addWidget(kartu);
        kartuMekanik_.append(kartu);
        connect(kartu, &QAbstractButton::clicked, this, [this, i] {
            // The index is captured, not the mechanic: namaMekanik and tulisKe look it up in the
            // master list again, so that list must keep its order while a choice stands.
            mekanik_ = i;
            antre_ = false;
            bersama_.segarkan();
        });
    }
    return wadah;
}

} // namespace dialog_wo_baru
