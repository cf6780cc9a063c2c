/*
 * Builds the window-covering page for a mandatory update and opens the update's download address
 * in the browser. The page is made from a single update record: the published record while that
 * one is mandatory, otherwise the one handed over at construction. Each change of the published
 * record leads back to the same rebuild step, which replaces the whole content instead of patching
 * labels. A click on the download button goes through the shared opening function, with the screen
 * as the place for its failure notice.
 */
#include "screens/shell/layar_pembaruan.h"

#include "data/api/bantuan_api.h"
#include "screens/bagian_layar.h"
#include "services/layanan.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>

using bagian_layar::Ikon;

namespace pembaruan_desktop {

void bukaUnduhanPembaruan(QWidget *layar, const QString &alamat) {
    // Strict parsing makes a malformed address invalid instead of quietly repairing it. An address
    // without a scheme counts as relative, so it is not handed to the browser either and ends in
    // the notice below.
    const QUrl url(alamat, QUrl::StrictMode);
    bool dibuka = false;
    if (url.isValid() && !url.isRelative()) {
        try {
            // An exception from the opener counts the same as a refusal, so it does not escape
            // into the click handler that called this.
            dibuka = bantuan_api::peluncurUrl()(url);
        } catch (...) {
            dibuka = false;
        }
    }
    // With a null `layar` there is nowhere to show the notice, so a failure then passes silently.
    if (dibuka || !layar)
        return;
    // Long enough to copy the address by hand.
    notis::tampilkan(
        layar, {.judul = QStringLiteral("Tidak dapat membuka browser. Salin alamat ini: ") + alamat,
                .lebar = 520,
                .lama = std::chrono::seconds(12)});
}

} // namespace pembaruan_desktop

namespace {

QLabel *teks(const QString &isi, qreal ukuran, int bobot, const QColor &warna) {
    auto *label = new QLabel(isi);
    // Release notes and version text come from outside the program; as plain text, any markup in
    // them is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    AppTheme::aturTeks(label, ukuran, bobot, warna);
    return label;
}

// The light box of the release notes, shown as the server wrote them.
QWidget *kotakCatatan(const QString &catatan) {
    const Palet &w = AppTheme::terpasang().warna;
    auto *kotak = new bagian_layar::Kotak(w.latarHalaman, w.garisHalus);
    kotak->setObjectName(QStringLiteral("catatan-pembaruan"));
    auto *tata = new QVBoxLayout(kotak);
    tata->setContentsMargins(16, 12, 16, 12);
    auto *label = teks(catatan, 13, 500, w.teksKedua);
    label->setObjectName(QStringLiteral("catatan-pembaruan-teks"));
    label->setAlignment(Qt::AlignLeft);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tata->addWidget(label);
    return kotak;
}

// Without a known latest version the text names no number. Otherwise both versions go in through
// one arg call, so a "%2" inside the first value is not taken for a placeholder.
QString uraian(const InfoPembaruan &info) {
    if (!info.latest)
        return QStringLiteral(
            "Versi Brenvik POS ini sudah terlalu lama. Pasang versi terbaru untuk "
            "melanjutkan.");
    return QStringLiteral("Versi %1 wajib dipasang untuk melanjutkan. Versi terpasang: %2.")
        .arg(*info.latest, QLatin1String(layanan::versiAplikasi));
}

QWidget *kartu(const InfoPembaruan &info, QWidget *layar) {
    const Palet &w = AppTheme::terpasang().warna;
    auto *kartu = new Kartu(AppTheme::kartu(24));
    kartu->setObjectName(QStringLiteral("kartu-wajib-update"));
    kartu->setFixedWidth(480);
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(36, 36, 36, 32);
    tata->setSpacing(0);
    tata->addWidget(new bagian_layar::KotakIkon(Ikon::perbarui, 56, 28), 0, Qt::AlignHCenter);
    tata->addSpacing(18);
    tata->addWidget(teks(QStringLiteral("Perbarui aplikasi"), 24, 800, w.teks));
    tata->addSpacing(8);
    auto *keterangan = teks(uraian(info), 14, 400, w.teksKedua);
    keterangan->setObjectName(QStringLiteral("uraian-pembaruan"));
    tata->addWidget(keterangan);
    if (info.catatan) {
        tata->addSpacing(18);
        tata->addWidget(kotakCatatan(*info.catatan));
    }
    tata->addSpacing(24);
    // Without a download address the card ends here: the admin line takes the place of both the
    // button and the installation hint.
    if (!info.downloadUrl) {
        auto *hubungi = teks(QStringLiteral("Hubungi admin untuk mendapatkan versi terbaru."), 13,
                             500, w.teksRedup);
        hubungi->setObjectName(QStringLiteral("hubungi-admin-pembaruan"));
        tata->addWidget(hubungi);
        return kartu;
    }
    auto *unduh = new QPushButton(bagian_layar::buat(Ikon::unduh, w.diAtasPrimer, 20),
                                  QStringLiteral("Unduh pembaruan"));
    unduh->setObjectName(QStringLiteral("tombol-perbarui"));
    AppTheme::aturJenis(unduh, JenisTombol::isi);
    unduh->setFixedHeight(48);
    unduh->setIconSize(QSize(20, 20));
    // The handler keeps its own copy, since `info` is only a reference to the screen's record,
    // which the next rebuild overwrites while it is still connected.
    const QString alamat = *info.downloadUrl;
    QObject::connect(unduh, &QPushButton::clicked, layar,
                     [layar, alamat] { pembaruan_desktop::bukaUnduhanPembaruan(layar, alamat); });
    tata->addWidget(unduh);
    tata->addSpacing(12);
    tata->addWidget(
        teks(QStringLiteral("Setelah terunduh, tutup Brenvik POS lalu jalankan "
                            "installernya. Pengaturan printer dan akun Anda tidak hilang."),
             12.5, 400, w.teksRedup));
    return kartu;
}

// The full page of one mandatory update: the window strip on top, the card centred
// and scrollable below it.
QWidget *isiWajibUpdate(const InfoPembaruan &info, QWidget *layar) {
    auto *halaman = new QWidget;
    halaman->setObjectName(QStringLiteral("layar-wajib-update"));
    auto *tata = new QVBoxLayout(halaman);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(0);
    tata->addWidget(bagian_layar::buatStripJendela());
    tata->addWidget(bagian_layar::gulirTengah(kartu(info, layar), QMargins(32, 12, 32, 40)));
    return halaman;
}

} // namespace

LayarWajibUpdate::LayarWajibUpdate(InfoPembaruan info, QWidget *induk)
    : QWidget(induk)
    , info_(std::move(info)) {
    setObjectName(QStringLiteral("lapisan-wajib-update"));
    AppTheme::pasangLembar(this);
    // Opaque: the pointer over the window lands here, and nothing below shows through.
    setAutoFillBackground(true);
    QPalette p = palette();
    // The automatic fill paints with the palette's Window role, so the page colour has to be set
    // there.
    p.setColor(QPalette::Window, AppTheme::terpasang().warna.latarHalaman);
    setPalette(p);
    auto *tata = new QVBoxLayout(this);
    tata->setContentsMargins(0, 0, 0, 0);
    // The screen's own notices lie above it; those of the application below it.
    dialog_standar::jadikanInang(this);
    pembaruan::infoPembaruan().dengar(this, [this] { bangunIsi(); });
    bangunIsi();
}

void LayarWajibUpdate::bangunIsi() {
    const std::optional<InfoPembaruan> &sekarang = pembaruan::infoPembaruan().nilai();
    // A published record that is missing or no longer mandatory falls back to `info_`, so
    // withdrawing the demand does not empty the screen.
    const InfoPembaruan &baru = sekarang && sekarang->wajib ? *sekarang : info_;
    // An unchanged record keeps the existing widgets, and with them the scroll position and
    // selected text. The check on `isi_` lets the first call build even if the record equals the
    // default one in `tampil_`.
    if (isi_ && baru == tampil_)
        return;
    tampil_ = baru;
    // Null on the first call, which delete permits. Later, deleting the old page also takes it out
    // of the layout, so the new one does not end up stacked below it.
    delete isi_;
    isi_ = isiWajibUpdate(tampil_, this);
    layout()->addWidget(isi_);
}
