/*
 * Builds the update offer and the announcement cards as small widget trees that are thrown away
 * and remade rather than updated in place. Both banners follow the same path: the constructor lays
 * out a column, listens to two shared values and calls bangun(), which releases the old content,
 * asks for what is to be shown now, then hides the banner or fills it. The buttons only call into
 * pembaruan, pembaruan_desktop or pengumuman_api; a banner changes its own content nowhere but in
 * bangun().
 */
#include "screens/shell/spanduk_shell.h"

#include "data/api/pembaruan.h"
#include "data/api/pengumuman_api.h"
#include "screens/bagian_shell.h"
#include "screens/shell/layar_pembaruan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using bagian_shell::Ikon;
using bagian_shell::TeksParagraf;
using bagian_shell::TeksSebaris;

namespace {

constexpr qreal ukuranTeks = 12.5;
constexpr qreal radiusSpanduk = 10;
// Leaves 4 px above and below the 26 px high "Unduh" button.
constexpr int tinggiSpanduPembaruan = 34;
// The 4 px bottom gap belongs to the banner, so it disappears with the banner when that is hidden.
const QMargins marginSpanduk(14, 0, 14, 4);

// Constructing the layout with the widget also installs it there, which is how bangun() later
// reaches it through layout().
QVBoxLayout *kolomSpanduk(QWidget *spanduk) {
    auto *kolom = new QVBoxLayout(spanduk);
    kolom->setContentsMargins(marginSpanduk);
    kolom->setSpacing(4);
    return kolom;
}

// A rounded box in the accent's light colour, optionally with a thin border.
class KotakAksen : public QWidget {
public:
    KotakAksen(const Aksen &aksen, bool bergaris, QWidget *induk = nullptr)
        : QWidget(induk)
        , aksen_(aksen)
        , bergaris_(bergaris) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(aksen_.lembut);
        if (bergaris_)
            p.setPen(QPen(denganAlfa(aksen_.utama, 0.28), 1));
        else
            p.setPen(Qt::NoPen);
        // A 1 px pen is centred on its path, so the box is drawn half a pixel inwards: at width
        // 200 the path runs from 0.5 to 199.5 and the stroke covers 0 to 200 without being
        // clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radiusSpanduk,
                          radiusSpanduk);
    }

private:
    // A copy, so painting does not depend on how long the caller's accent lives.
    Aksen aksen_;
    bool bergaris_;
};

// The click is left to the caller, since the two banners close different things.
bagian_shell::TombolIkon *tombolTutup(const Aksen &aksen, const QString &nama, QWidget *induk) {
    auto *tombol = new bagian_shell::TombolIkon(Ikon::tutup, 16, 26, aksen.tua,
                                                denganAlfa(aksen.tua, 0.1), induk);
    tombol->setObjectName(nama);
    tombol->setToolTip(QStringLiteral("Tutup"));
    return tombol;
}

QLabel *labelPolos(const QString &teks, qreal ukuran, int bobot, const QColor &warna,
                   QWidget *induk) {
    auto *label = new QLabel(teks, induk);
    // QLabel would otherwise guess the format and could render markup found in a version text.
    label->setTextFormat(Qt::PlainText);
    AppTheme::aturTeks(label, ukuran, bobot, warna);
    return label;
}

// --- update banner ---------------------------------------------------------------

QString satuBaris(QString teks) {
    // The pair \r\n comes first, so a Windows line break becomes one space, not two: "a\r\nb"
    // gives "a b". Two breaks in a row still give two spaces.
    static const QRegularExpression jedaBaris(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    return teks.replace(jedaBaris, QStringLiteral(" "));
}

// The hover colour is written with HexArgb because plain name() drops the alpha and would give a
// solid dark fill.
QPushButton *tombolUnduh(const Aksen &aksen, QWidget *induk) {
    auto *tombol = new QPushButton(QStringLiteral("Unduh"), induk);
    tombol->setObjectName(QStringLiteral("spanduk-unduh"));
    tombol->setCursor(Qt::PointingHandCursor);
    // The banner's own compact text button, in its dark accent colour.
    tombol->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent;"
                       " border: none; border-radius: 8px; padding: 0px 10px;"
                       " min-height: 26px; max-height: 26px; min-width: 0px;"
                       " font-weight: 800; }"
                       " QPushButton:hover { background: %2; }")
            .arg(aksen.tua.name(), denganAlfa(aksen.tua, 0.1).name(QColor::HexArgb)));
    tombol->setFont(AppTheme::font(ukuranTeks, 800));
    return tombol;
}

QWidget *barPembaruan(const InfoPembaruan &info, QWidget *induk) {
    const Aksen &aksen = Aksen::biru();
    auto *bar = new KotakAksen(aksen, false, induk);
    bar->setFixedHeight(tinggiSpanduPembaruan);
    auto *baris = new QHBoxLayout(bar);
    baris->setContentsMargins(12, 0, 4, 0);
    baris->setSpacing(8);
    baris->addWidget(new bagian_shell::LabelIkon(Ikon::pembaruan, 16, aksen.tua, bar));
    auto *versi =
        labelPolos(QStringLiteral("Versi %1 tersedia").arg(info.latest.value_or(QString())),
                   ukuranTeks, 800, aksen.tua, bar);
    versi->setObjectName(QStringLiteral("spanduk-versi"));
    baris->addWidget(versi);
    // The notes or, without them, an empty stretch take the spare width; either way the buttons
    // stay at the right edge.
    if (info.catatan) {
        auto *catatan = new TeksSebaris(QStringLiteral("· ") + satuBaris(*info.catatan),
                                        AppTheme::font(ukuranTeks, 500), aksen.tua, bar);
        catatan->setObjectName(QStringLiteral("spanduk-catatan"));
        baris->addWidget(catatan, 1);
    } else {
        baris->addStretch(1);
    }
    if (info.downloadUrl) {
        auto *unduh = tombolUnduh(aksen, bar);
        // The address is captured by value because info refers to a local of bangun() that is gone
        // by the time of a click. With bar as context, the connection ends when bar is destroyed.
        QObject::connect(unduh, &QPushButton::clicked, bar, [bar, alamat = *info.downloadUrl] {
            pembaruan_desktop::bukaUnduhanPembaruan(bar, alamat);
        });
        baris->addWidget(unduh);
    }
    auto *tutup = tombolTutup(aksen, QStringLiteral("spanduk-tutup"), bar);
    QObject::connect(tutup, &QAbstractButton::clicked, bar, [] { pembaruan::tutupSpandu(); });
    baris->addWidget(tutup);
    return bar;
}

// --- announcement banner -----------------------------------------------------------

struct GayaTingkat {
    // Held by reference, so the accent must outlive this value.
    const Aksen &aksen;
    Ikon ikon;
};

// Info is the fallback after the switch, so a value outside the enumerators also gets the blue
// style.
GayaTingkat gayaTingkat(TingkatPengumuman tingkat) {
    switch (tingkat) {
    case TingkatPengumuman::penting:
        return {Aksen::merah(), Ikon::galat};
    case TingkatPengumuman::peringatan:
        return {Aksen::kuning(), Ikon::peringatan};
    case TingkatPengumuman::info:
        break;
    }
    return {Aksen::biru(), Ikon::info};
}

QWidget *kartuPengumuman(const Pengumuman &p, QWidget *induk) {
    const GayaTingkat gaya = gayaTingkat(p.tingkat);
    auto *kartu = new KotakAksen(gaya.aksen, true, induk);
    kartu->setObjectName(QStringLiteral("pengumuman-%1").arg(p.id));
    auto *baris = new QHBoxLayout(kartu);
    baris->setContentsMargins(12, 7, 5, 7);
    baris->setSpacing(10);
    baris->addWidget(new bagian_shell::LabelIkon(gaya.ikon, 18, gaya.aksen.tua, kartu), 0,
                     Qt::AlignTop);
    // The title's length goes along with the joined text and tells where the title ends: "Tutup"
    // with the body "Besok" gives "Tutup  ·  Besok" and 5. Without a body it covers the whole
    // text.
    const QString teks = p.isi ? p.judul + QStringLiteral("  ·  ") + *p.isi : p.judul;
    auto *isi = new TeksParagraf(teks, int(p.judul.size()), ukuranTeks, gaya.aksen.tua, kartu);
    isi->setObjectName(QStringLiteral("pengumuman-teks"));
    baris->addWidget(isi, 1, Qt::AlignVCenter);
    auto *tutup = tombolTutup(gaya.aksen, QStringLiteral("pengumuman-tutup-%1").arg(p.id), kartu);
    // Captures a copy of the announcement, as p refers into the list that bangun() holds only
    // while it runs.
    QObject::connect(tutup, &QAbstractButton::clicked, kartu,
                     [p] { pengumuman_api::tutupPengumuman(p); });
    baris->addWidget(tutup, 0, Qt::AlignTop);
    return kartu;
}

} // namespace

// --- SpanduPembaruan -----------------------------------------------------------------

SpanduPembaruan::SpanduPembaruan(QWidget *induk)
    : QWidget(induk) {
    setObjectName(QStringLiteral("spanduk-pembaruan"));
    // Must come before bangun(), which adds the content to this layout.
    kolomSpanduk(this);
    pembaruan::infoPembaruan().dengar(this, [this] { bangun(); });
    pembaruan::versiSpanduDitutup().dengar(this, [this] { bangun(); });
    bangun();
}

void SpanduPembaruan::bangun() {
    // Released before the early return, so old content also goes when there is nothing left to
    // offer.
    bagian_shell::lepasNanti(isi_);
    const std::optional<InfoPembaruan> info = pembaruan::infoSpandu();
    setHidden(!info);
    if (!info)
        return;
    isi_ = barPembaruan(*info, this);
    layout()->addWidget(isi_);
    // A child made after its parent became visible starts out hidden, so it is shown explicitly.
    isi_->show();
}

// --- SpandukPengumuman ---------------------------------------------------------------

SpandukPengumuman::SpandukPengumuman(QWidget *induk)
    : QWidget(induk) {
    setObjectName(QStringLiteral("spanduk-pengumuman"));
    kolomSpanduk(this);
    pengumuman_api::daftarPengumuman().dengar(this, [this] { bangun(); });
    pengumuman_api::pengumumanDitutup().dengar(this, [this] { bangun(); });
    bangun();
}

void SpandukPengumuman::bangun() {
    bagian_shell::lepasNanti(isi_);
    const QList<Pengumuman> tampil = pengumuman_api::pengumumanTampil();
    setHidden(tampil.isEmpty());
    if (tampil.isEmpty())
        return;
    // One container holds all the cards, so the next rebuild can release them with a single call.
    isi_ = new QWidget(this);
    auto *kolom = new QVBoxLayout(isi_);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(4);
    for (const Pengumuman &p : tampil)
        kolom->addWidget(kartuPengumuman(p, isi_));
    layout()->addWidget(isi_);
    isi_->show();
}
