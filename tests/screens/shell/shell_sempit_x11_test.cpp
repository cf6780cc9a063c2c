// The shell at the smallest window (1100 × 680) as X11 lays it out (scripts/lib/xvfb-uji), in
// design mode: what a user reads or acts on stands whole in view, with no scrolling and no
// text cut: the cashier's bill of a tier customer (its totals, voucher, "Simpan Nota" and
// "Diskon" beside two whole lines, also with the lock note of a payment in doubt), the
// history's codes and "Cetak" with and without a sale's detail, the manual item's refusals,
// and the work-order board's columns, its age and total among them, beside its panel too.

#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/transaksi_state.h"
#include "data/keadaan/wo_state.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/riwayat/riwayat_desktop.h"
#include "screens/shell/shell_desktop.h"
#include "screens/work_order/antrean_desktop.h"
#include "screens/work_order/bagian_antrean.h"
#include "services/layanan.h"
#include "support/nota_uji.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/nota_hitung.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>

using namespace uji;
using bagian_antrean::TeksSel;

namespace {

QString teksKotak(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What of a label's text its box cuts off: every line whole across, a wrapped text in as
// many lines as its width makes.
QString labelTerpotong(const QLabel *l) {
    const QRect isi = l->contentsRect();
    if (l->wordWrap())
        return l->heightForWidth(l->width()) > l->height()
                   ? QStringLiteral("%1 tinggi %2, perlu %3")
                         .arg(l->text())
                         .arg(l->height())
                         .arg(l->heightForWidth(l->width()))
                   : QString();
    for (const QString &baris : l->text().split(QLatin1Char('\n')))
        if (l->fontMetrics().horizontalAdvance(baris) > isi.width())
            return QStringLiteral("%1 lebar %2").arg(baris).arg(isi.width());
    const int perlu = l->fontMetrics().height() * int(l->text().count(QLatin1Char('\n')) + 1);
    return perlu > isi.height() ? QStringLiteral("%1 tinggi %2").arg(l->text()).arg(isi.height())
                                : QString();
}

// Why `w` is not shown whole in its window as it stands, without scrolling: hidden, cut by
// any widget it lies in (a scroll area's view among them), covered by another, or its texts
// (its own, its labels') cut; empty when it is whole.
QString tidakUtuh(const QWidget *w) {
    if (!w || !w->isVisible() || w->rect().isEmpty())
        return QStringLiteral("tidak tampil");
    const QString nama = w->objectName();
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect r(w->mapTo(p, QPoint()), w->size());
        if (!p->rect().contains(r))
            return QStringLiteral("%1 %2 terpotong oleh %3 %4")
                .arg(nama, teksKotak(r), p->objectName(), teksKotak(p->rect()));
        if (p->isWindow())
            break;
    }
    const QRect r = w->rect().adjusted(1, 1, -2, -2);
    for (const QPoint &sudut : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        const QWidget *di = w->window()->childAt(w->mapTo(w->window(), sudut));
        // A widget the mouse passes through (a row's label) leaves its row there.
        if (!di || (di != w && !w->isAncestorOf(di) && !di->isAncestorOf(w)))
            return nama + QStringLiteral(" tertutup ") + (di ? di->objectName() : QString());
    }
    if (const auto *t = qobject_cast<const QPushButton *>(w);
        t && t->width() < t->sizeHint().width())
        return QStringLiteral("%1 lebar %2, perlu %3")
            .arg(nama)
            .arg(t->width())
            .arg(t->sizeHint().width());
    QList<const QLabel *> label;
    if (const auto *l = qobject_cast<const QLabel *>(w))
        label.append(l);
    for (const QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible())
            label.append(l);
    for (const QLabel *l : std::as_const(label))
        if (const QString cacat = labelTerpotong(l); !cacat.isEmpty())
            return nama + QStringLiteral(": ") + cacat;
    return {};
}

// Waits for `w` (looked up again on every pass) to be laid out whole; the reason when it never is.
template <typename F> QString tungguUtuh(F cari) {
    QString cacat;
    putarSampai([&] { return (cacat = tidakUtuh(cari())).isEmpty(); });
    return cacat;
}

} // namespace

class UjiShellSempitX11 : public QObject {
    Q_OBJECT
    std::unique_ptr<ShellDesktop> shell;

    void buka(MenuPos pos) {
        shell = std::make_unique<ShellDesktop>(sesi::penggunaAktif().nilai().value());
        // The window cannot grow past the screen: each page must fit what it is given.
        shell->setFixedSize(1100, 680);
        shell->move(0, 0);
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        shell->pilih(pos);
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        QVERIFY(!layanan::api());
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1100, 680));
        sesi::penggunaAktif().setel(
            Pengguna{.nama = QStringLiteral("Rina"), .peran = Peran::kasir, .id = 3});
    }

    void cleanup() {
        shell.reset();
        hapusTertunda();
    }

    // The bill of a tier customer with four lines: the first two lines whole with their
    // amounts and links, and under them, in view, every row of the summary, the voucher,
    // the save and discount buttons, the total and the pay button; a payment in doubt adds its
    // lock note and locks the lines.
    void kasirPelangganTier_data() {
        QTest::addColumn<bool>("ragu");
        QTest::newRow("pelanggan tier") << false;
        QTest::newRow("pelanggan tier, pembayaran diragukan") << true;
    }
    void kasirPelangganTier() {
        QFETCH(bool, ragu);
        buka(MenuPos::kasir);
        auto *layar = shell->findChild<KasirDesktop *>();
        QVERIFY(layar);
        NotaDraft &nota = layar->draft();
        uji::isiNotaPelangganTier(nota);
        auto *panel = layar->findChild<QWidget *>(QStringLiteral("panel-nota"));
        QVERIFY(tertata(anakTampil(panel, QStringLiteral("baris-member"))));
        QStringList nama{"baris-jasa",   "baris-part",  "kolom-voucher", "tombol-voucher",
                         "baris-member", "baris-pajak", "tombol-simpan", "tombol-diskon",
                         "label-total",  "tombol-bayar"};
        if (ragu) {
            nota.penahanRagu()->setel(BayarRagu{.total = nota.total()});
            nama.prepend(QStringLiteral("nota-ragu"));
        }
        for (const QString &n : std::as_const(nama)) {
            const QString cacat = tungguUtuh([&] { return anakTampil(panel, n); });
            QVERIFY2(cacat.isEmpty(), qPrintable(cacat));
        }
        const QList<QWidget *> baris = semuaTampil<QWidget>(panel, QStringLiteral("baris-nota"));
        QCOMPARE(baris.size(), 4);
        const QString bagian = ragu ? QStringLiteral("qty-tetap") : QStringLiteral("link-diskon");
        for (QWidget *b : baris.mid(0, 2))
            for (const auto &cari :
                 {std::function<QWidget *()>([b] { return b; }),
                  std::function<QWidget *()>([&, b] { return anakTampil(b, bagian); })}) {
                const QString cacat = tungguUtuh(cari);
                QVERIFY2(cacat.isEmpty(), qPrintable(cacat));
            }
    }

    // Codes of the server's length, alike but for their last digits: each whole in the NOTA
    // column, without the detail and with it, where the panel's code and its buttons are whole
    // too.
    void riwayatKode_data() {
        QTest::addColumn<bool>("detail");
        QTest::newRow("tanpa detail") << false;
        QTest::newRow("dengan detail") << true;
    }
    void riwayatKode() {
        QFETCH(bool, detail);
        QList<Transaksi> daftar;
        for (int i = 1; i <= 12; ++i) {
            const QList<ItemNota> items{
                {.nama = QStringLiteral("Busi"), .harga = 1250000 * i, .qty = 2}};
            daftar.append({.kode = QStringLiteral("INV-261217-%1").arg(i, 6, 10, QLatin1Char('0')),
                           .waktu = QDateTime::currentDateTime(),
                           .items = items,
                           .total = nota_hitung::hitungNota(items, 11)});
        }
        transaksi_state::daftarTransaksi().setel(daftar);
        buka(MenuPos::riwayat);
        auto *layar = shell->findChild<RiwayatDesktop *>();
        QVERIFY(layar);
        const QString dipilih = QStringLiteral("INV-261217-000003");
        QWidget *baris = nullptr;
        QVERIFY(putarSampai(
            [&] { return baris = anakTampil(layar, QStringLiteral("baris-") + dipilih); }));
        if (detail) {
            QTest::mouseClick(baris, Qt::LeftButton, {}, QPoint(20, 10));
            const auto panel = [&] { return anakTampil(layar, QStringLiteral("panel-detail")); };
            QVERIFY(putarSampai([&] { return panel() != nullptr; }));
            for (const char *n : {"kode", "cetak", "retur", "void"}) {
                const QString cacat =
                    tungguUtuh([&] { return anakTampil(panel(), QLatin1String(n)); });
                QVERIFY2(cacat.isEmpty(), qPrintable(cacat));
            }
            QCOMPARE(teksLabel(panel(), "kode"), dipilih);
        }
        auto *gulir = layar->findChild<QScrollArea *>(QStringLiteral("tabel"));
        QVERIFY(putarSampai([&] { return !gulir->horizontalScrollBar()->isVisible(); }));
        const QRect tampak(gulir->viewport()->mapTo(shell.get(), QPoint()),
                           gulir->viewport()->size());
        int utuh = 0;
        for (const Transaksi &t : std::as_const(daftar)) {
            QWidget *b = anakTampil(layar, QStringLiteral("baris-") + t.kode);
            QVERIFY(b);
            if (!tampak.contains(QRect(b->mapTo(shell.get(), QPoint()), b->size())))
                continue; // below the view: the list scrolls down to it
            auto *kode = anakTampil<QLabel>(b, QStringLiteral("kode"));
            const QString cacat = tungguUtuh([&] { return kode; });
            QVERIFY2(cacat.isEmpty(), qPrintable(cacat));
            QCOMPARE(kode->text().remove(QLatin1Char('\n')), t.kode);
            ++utuh;
        }
        QVERIFY(utuh >= 6);
    }

    // The board's table beside the work order's panel or without it: no sideways scroll bar,
    // every heading and every cell as the row shows it whole (the age and the total among
    // them), each column inside the table's view.
    void antreanKolom_data() {
        QTest::addColumn<bool>("panel");
        QTest::newRow("tanpa panel") << false;
        QTest::newRow("dengan panel") << true;
    }
    void antreanKolom() {
        QFETCH(bool, panel);
        QList<WorkOrder> daftar;
        for (int i = 1; i <= 12; ++i) {
            WorkOrder wo{.kode = QStringLiteral("WO-2612%1").arg(i, 2, 10, QLatin1Char('0')),
                         .plat = QStringLiteral("D 4410 SN%1").arg(i),
                         .kendaraan = QStringLiteral("Honda Vario 160"),
                         .pelanggan = QStringLiteral("Budi Santoso"),
                         .keluhan = QStringLiteral("Rem bunyi"),
                         .tahap = TahapWo::menungguPart,
                         .mekanik = QStringLiteral("Agus"),
                         .waktuMasuk = QDateTime::currentDateTime().addSecs(-3600 * 126 - 60 * 17)};
            wo.items.append(ItemWo{.nama = QStringLiteral("Overhaul"),
                                   .jenis = JenisItem::jasa,
                                   .qty = 1,
                                   .harga = 88888000});
            daftar.append(wo);
        }
        wo_state::daftarWo().setel(daftar);
        buka(MenuPos::antrean);
        auto *papan = shell->findChild<AntreanDesktop *>();
        QVERIFY(papan);
        // The rows and the heading are painted widgets of their own class, without meta-object.
        const auto semuaBaris = [&] {
            QList<bagian_antrean::BarisWo *> baris;
            for (QWidget *w : papan->findChildren<QWidget *>(QStringLiteral("baris-wo")))
                baris.append(dynamic_cast<bagian_antrean::BarisWo *>(w));
            return baris;
        };
        QVERIFY(putarSampai([&] { return !semuaBaris().isEmpty(); }));
        if (panel) {
            QTest::mouseClick(semuaBaris().first(), Qt::LeftButton);
            QVERIFY(putarSampai([&] { return anakTampil(papan, QStringLiteral("panel-wo")); }));
        }
        auto *gulir = papan->findChild<QScrollArea *>(QStringLiteral("gulir-mendatar"));
        auto *kepala = dynamic_cast<bagian_antrean::KepalaTabel *>(
            papan->findChild<QWidget *>(QStringLiteral("kepala-tabel")));
        QVERIFY(kepala);
        const auto sempurna = [&](const QList<TeksSel> &sel, const QStringList &harus) {
            QStringList isi;
            for (const TeksSel &t : sel) {
                if (t.kotak.right() >= gulir->viewport()->width())
                    return QStringLiteral("%1 di luar tampilan: %2").arg(t.isi, teksKotak(t.kotak));
                if (t.isi.endsWith(QChar(0x2026)))
                    return QStringLiteral("%1 terpotong").arg(t.isi);
                isi.append(t.isi);
            }
            for (const QString &h : harus)
                if (!isi.contains(h))
                    return QStringLiteral("tidak ada %1 dalam %2")
                        .arg(h, isi.join(QLatin1Char('|')));
            return QString();
        };
        QString cacat;
        const QStringList judul{"LAMA", "TOTAL"};
        QVERIFY2(
            putarSampai([&] { return (cacat = sempurna(kepala->selTampil(), judul)).isEmpty(); }),
            qPrintable(cacat));
        QVERIFY(gulir->verticalScrollBar()->isVisible()); // its width counted too
        QVERIFY(!gulir->horizontalScrollBar()->isVisible());
        QCOMPARE(gulir->widget()->width(), gulir->viewport()->width());
        int dilihat = 0;
        for (const bagian_antrean::BarisWo *b : semuaBaris()) {
            if (b->visibleRegion().isEmpty())
                continue; // scrolled out of view: not painted yet
            const WorkOrder &wo = b->wo();
            const QStringList harus{wo.kode, wo.plat, format::rupiah(wo.total()),
                                    b->property("lama").toString()};
            QVERIFY2(
                putarSampai([&] { return (cacat = sempurna(b->selTampil(), harus)).isEmpty(); }),
                qPrintable(cacat));
            ++dilihat;
        }
        QVERIFY(dilihat >= 3);
    }

    // A refusal under a field of the manual item stands whole, its last word too, whichever
    // field refuses, and both at once.
    void itemManualPenolakan_data() {
        QTest::addColumn<QString>("harga");
        QTest::addColumn<QString>("qty");
        QTest::newRow("harga") << "2.5"
                               << "1";
        QTest::newRow("jumlah FRT") << "20.000"
                                    << "2.5.1";
        QTest::newRow("keduanya") << "2.5"
                                  << "2.5.1";
    }
    void itemManualPenolakan() {
        QFETCH(QString, harga);
        QFETCH(QString, qty);
        buka(MenuPos::kasir);
        klikTombol(shell.get(), QStringLiteral("tombol-item-manual"));
        QWidget *d = nullptr;
        QVERIFY(putarSampai([&] { return d = dialog_standar::isiTeratas(shell.get()); }));
        for (const auto &[nama, teks] :
             {std::pair(QStringLiteral("harga"), harga), std::pair(QStringLiteral("qty"), qty)}) {
            auto *k = anakTampil<QLineEdit>(d, nama);
            QVERIFY(k);
            k->clear();
            QTest::keyClicks(k, teks);
        }
        for (const char *n : {"galat-harga", "galat-qty"}) {
            auto *galat = d->findChild<QLabel *>(QLatin1String(n));
            if (galat->isHidden())
                continue;
            const QString cacat = tungguUtuh([&] { return galat; });
            QVERIFY2(cacat.isEmpty(), qPrintable(cacat));
        }
        QVERIFY(!d->findChild<QLabel *>(QStringLiteral("galat-harga"))->isHidden() ||
                !d->findChild<QLabel *>(QStringLiteral("galat-qty"))->isHidden());
        for (const char *n : {"batal", "tambah"})
            QVERIFY2(tidakUtuh(anakTampil(d, QLatin1String(n))).isEmpty(), n);
    }
};

QTEST_MAIN(UjiShellSempitX11)
#include "shell_sempit_x11_test.moc"
