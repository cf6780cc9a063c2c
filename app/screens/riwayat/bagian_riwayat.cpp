/*
 * Builds the widgets the dialogs share and settles a change whose reply was lost. RaguKirim works
 * on two states: its own doubt flag and the dialog's busy flag, held by reference. A lost reply
 * goes through ragukan, which waits for a history reload, clears the busy flag and hands over to
 * putuskan. That either lets the dialog close through tutupBilaTercatat or ends in akhiri, which
 * redraws through segarkan.
 */
#include "screens/riwayat/bagian_riwayat.h"

#include "data/api/riwayat_api.h"
#include "data/keadaan/transaksi_state.h"
#include "data/pesan_galat.h"
#include "data/ragu/kiriman.h"
#include "screens/bagian_dialog.h"
#include "theme/app_theme.h"
#include "widgets/rakit.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <utility>

namespace bagian_riwayat {

using rakit::palet;

// Presence decides visibility, not content: an empty string that is set still shows the label.
void aturPesan(QLabel *label, const std::optional<QString> &pesan) {
    label->setText(pesan.value_or(QString()));
    label->setVisible(pesan.has_value());
}

QPlainTextEdit *kolomAlasan(QVBoxLayout *tata, QWidget *induk) {
    auto *kolom = new QVBoxLayout;
    kolom->setSpacing(6);
    kolom->addWidget(rakit::label(QStringLiteral("Alasan (wajib)"), 12, 600, palet().teksKedua,
                                  induk, QStringLiteral("label-alasan")));
    auto *medan = new QPlainTextEdit(induk);
    medan->setObjectName(QStringLiteral("alasan"));
    medan->setTabChangesFocus(true);
    medan->setFont(AppTheme::font(13));
    // Two whole lines, without a scroll bar: two lines of whole pixels, the document's
    // margin around them and the pixel the field keeps clear under them, then the
    // theme's spacing and border.
    const GayaMasukan &m = AppTheme::terpasang().masukan;
    const int garis = qMax(1, qRound(m.garis.tebal));
    // With a line spacing of 17.2 and a document margin of 4, this gives 2 * 18 + 2 * 4 + 1 = 45;
    // padding of 8 above and below and a 1 pixel border make the field 63 high.
    const int teks = 2 * qCeil(QFontMetricsF(medan->font()).lineSpacing()) +
                     2 * qCeil(medan->document()->documentMargin()) + 1;
    medan->setFixedHeight(teks + m.jarakIsi.top() + m.jarakIsi.bottom() + 2 * garis);
    kolom->addWidget(medan);
    tata->addLayout(kolom);
    return medan;
}

QWidget *judul(const QString &judul, const QString &sub, std::function<bool()> bisaTutup,
               std::function<void()> tutup, QWidget *induk) {
    return bagian_dialog::judul(
        judul, sub,
        [bisaTutup = std::move(bisaTutup), tutup = std::move(tutup)] {
            // Asked at each click, so the answer follows the dialog's current state.
            if (bisaTutup())
                tutup();
        },
        induk);
}

QString pesanRagu(const QString &kode) {
    return pesan_galat::teks(kiriman::galatTakPasti(
        riwayat_api::basi(kode) ? kiriman::teksTakPasti : kiriman::teksDimuatUlang));
}

// The flag is only bound here, not read: a member of the deriving dialog is not initialised yet
// while its base is constructed.
RaguKirim::RaguKirim(QString kode, bool &sibuk)
    : kodeNota_(std::move(kode))
    , sibukDialog_(sibuk) {}

bool RaguKirim::terkunci() const {
    return riwayat_api::basi(kodeNota_);
}

void RaguKirim::akhiri(std::optional<QString> pesan) {
    sibukDialog_ = false;
    pesan_ = std::move(pesan);
    segarkan();
}

QCoro::Task<void> RaguKirim::ragukan(QPointer<QWidget> dialog) {
    ragu_ = true;
    pesan_ = pesanRagu(kodeNota_);
    segarkan();
    co_await riwayat_api::muatUlangRiwayat();
    // The dialog may be destroyed during the wait, and this object with it, so no member is
    // touched before this check.
    if (!dialog)
        co_return;
    // Cleared first, since putuskan returns at once while the flag is set.
    sibukDialog_ = false;
    putuskan();
}

void RaguKirim::putuskan() {
    if (!ragu_ || sibukDialog_)
        return;
    // A sale still stale keeps the doubt open, so a later call can decide it.
    ragu_ = terkunci();
    const std::optional<Transaksi> t =
        ragu_ ? std::nullopt : transaksi_state::cariTransaksi(kodeNota_);
    // A sale that is still stale or not found leaves `t` empty and goes straight to akhiri;
    // pesanRagu picks the text by staleness.
    if (!t || !tutupBilaTercatat(*t))
        akhiri(pesanRagu(kodeNota_));
}

QToolButton *tombolLangkah(const QString &teks, const QString &nama, QWidget *induk) {
    auto *t = new QToolButton(induk);
    t->setObjectName(nama);
    t->setText(teks);
    t->setCursor(Qt::PointingHandCursor);
    t->setAutoRaise(true);
    t->setFont(AppTheme::font(15, 700));
    t->setFixedSize(30, 30);
    return t;
}

} // namespace bagian_riwayat
