// The work-order panel in design mode (no API client): what it shows per stage and for a
// warranty claim, the local actions, the edits' checks, the print menu, the panel at the
// window sizes people use under the banners, the reason fields, and the road from the
// cashier's "Lihat" through the panel's "Bayar" to the cashier's bill.

#include "data/api/pembaruan.h"
#include "data/api/pengumuman_api.h"
#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/wo_state.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/shell/shell_desktop.h"
#include "screens/work_order/panel_wo.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/desimal.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace uji;

namespace {

// The same user is put in the session by init and handed to the panel or the shell, so both agree
// on who is signed in and which role applies.
const Pengguna penggunaKasir{.nama = QStringLiteral("Sari"), .peran = Peran::kasir};

// The figures feed the expected texts below. "Servis" comes to 1.5 × 60000 − 5000 = 85000 and
// "Oli" to 50000, 135000 together; only "Oli" is ticked, so one line of two is done. Changing a
// value here means changing those texts too.
WorkOrder woContoh() {
    return {.kode = QStringLiteral("WO-0500"),
            .plat = QStringLiteral("B 5 C"),
            .kendaraan = QStringLiteral("Vario"),
            .pelanggan = QStringLiteral("Rina"),
            .tahap = TahapWo::dikerjakan,
            .mekanik = QStringLiteral("Andi"),
            .waktuMasuk = QDateTime(QDate(2026, 12, 15), QTime(9, 7)),
            .items = {{.nama = QStringLiteral("Servis"),
                       .jenis = JenisItem::jasa,
                       .qty = 1.5,
                       .harga = 60000,
                       .diskon = 5000},
                      {.nama = QStringLiteral("Oli"), .qty = 1, .harga = 50000, .selesai = true}}};
}

} // namespace

// The stage is a column of a data table, and QtTest carries such values in a QVariant, which has
// to know the type. The macro belongs at global scope and before the first use in the class.
Q_DECLARE_METATYPE(TahapWo)

class UjiPanelWoDesain : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> jendela;
    // Borrowed: jendela is the parent and deletes the panel with itself. Null until buka runs, and
    // it stays null in the tests that build a whole shell, which look up their own panel.
    PanelWo *panel = nullptr;

    // Looks in jendela only. Tests with a shell ask dialog_standar::isiTeratas for that window
    // instead. Null stands for no open dialog, so callers check it before they use it.
    QWidget *dialog() const { return dialog_standar::isiTeratas(jendela.get()); }
    // Polls, since a dialog need not be there right after the click. The null check comes first
    // because the condition also runs while nothing is open.
    bool dialogTerbuka(const QString &nama) const {
        return putarSampai([&] { return dialog() && dialog()->objectName() == nama; });
    }
    // Gives an empty text while there is no notice, so it can be polled from before the notice
    // appears.
    QString notisTeks() const {
        const QWidget *n = notis::aktif(jendela.get());
        const auto *judul = n ? n->findChild<QLabel *>(QStringLiteral("notis-judul")) : nullptr;
        return judul ? judul->text() : QString();
    }
    // Null when the panel shows no such control. The tests use that both ways: to reach a button
    // and to prove that a stage does not offer it.
    QAbstractButton *tombol(const QString &nama) const {
        return anakTampil<QAbstractButton>(panel, nama);
    }
    // The name is the failure message, so a missing or disabled button is told apart from others.
    // A failed check leaves this helper only; the test that called it goes on to its next line.
    void klik(QWidget *akar, const QString &nama) {
        auto *b = anakTampil<QAbstractButton>(akar, nama);
        QVERIFY2(b && b->isEnabled(), qPrintable(nama));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The panel over the shared list: it follows the list as the board does.
    void buka(const WorkOrder &wo, const Pengguna &p = penggunaKasir) {
        // The list gets its content before the listener is attached, and holds this one work
        // order, so a local action on the panel finds it there by its code.
        wo_state::daftarWo().setel({wo});
        panel = new PanelWo(wo, p, {}, {}, 420, jendela.get());
        jendela->layout()->addWidget(panel);
        // The code is captured by value because wo is only a reference and may be gone when the
        // listener runs. Each change looks the work order up afresh and hands the new copy to the
        // panel; if it is no longer in the list, the panel keeps what it had.
        wo_state::daftarWo().dengar(panel, [this, kode = wo.kode] {
            if (const auto baru = wo_state::cariWo(kode))
                panel->aturWo(*baru);
        });
        // A child added to a window that is already visible stays hidden until it is shown or the
        // event loop gets to it. Showing it here lets a test read the panel straight after buka.
        panel->show();
    }

private Q_SLOTS:
    // The tests rely on actions being carried out locally. With an API client present they would
    // exercise another road, so the run stops here in that case.
    void initTestCase() {
        QVERIFY(!layanan::api());
        AppTheme::pasang();
    }

    // Runs before each test and each data row. The window must be exposed before a test goes on,
    // as the clicks, the focus checks and the lookups of shown widgets depend on it.
    void init() {
        sesi::penggunaAktif().setel(penggunaKasir);
        jendela = std::make_unique<QWidget>();
        new QHBoxLayout(jendela.get());
        jendela->resize(1366, 800);
        jendela->show();
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
    }

    // The widgets go first, then the shared state is put back, so no panel of the finished test
    // reacts to the reset. The update banner and the announcements are global as well; left set,
    // they would take height from the shells of later tests.
    void cleanup() {
        jendela.reset();
        panel = nullptr;
        hapusTertunda();
        wo_state::setelWoAwal();
        pembaruan::infoPembaruan().setel(std::nullopt);
        pengumuman_api::daftarPengumuman().setel({});
    }

    // Reads each part of the panel against woContoh, with no waiting, since the panel is filled
    // when it is built.
    void isiPanel() {
        buka(woContoh());
        QCOMPARE(teksLabel(panel, QStringLiteral("kode-wo")), QStringLiteral("WO-0500"));
        QCOMPARE(anakTampil(panel, QStringLiteral("tahap-wo"))->accessibleName(),
                 QStringLiteral("Dikerjakan"));
        QCOMPARE(teksLabel(panel, QStringLiteral("kendaraan-wo")), QStringLiteral("B 5 C · Vario"));
        // Day, short Indonesian month name and year, then the time with a dot and leading zeros:
        // 9:07 on 15 December 2026 becomes "15 Des 2026 09.07".
        QCOMPARE(teksLabel(panel, QStringLiteral("masuk-wo")), QStringLiteral("15 Des 2026 09.07"));
        QCOMPARE(teksLabel(panel, QStringLiteral("odometer-wo")), QStringLiteral("Belum dicatat"));
        // The sample already has a mechanic, so the button offers to change him.
        QCOMPARE(tombol(QStringLiteral("tugaskan-mekanik"))->text(), QStringLiteral("Ganti"));
        QCOMPARE(teksLabel(panel, QStringLiteral("judul-item")),
                 QStringLiteral("Pekerjaan & part (1/2 selesai)"));
        const QWidget *baris = anakTampil(panel, QStringLiteral("item-0"));
        QStringList isi;
        for (const QLabel *l : baris->findChildren<QLabel *>())
            isi << l->text();
        // The whole list is compared, so an extra label or another order in the row fails too. The
        // quantity 1.5 is written with a decimal comma, and the amount is the line after its
        // discount: 90000 − 5000.
        QCOMPARE(isi, (QStringList{QStringLiteral("Servis  ×1,5"), QStringLiteral("Rp 85.000")}));
        QCOMPARE(teksLabel(panel, QStringLiteral("subtotal-wo")), QStringLiteral("Rp 135.000"));
        // No server: no notes and no deposits.
        QVERIFY(!anakTampil(panel, QStringLiteral("catatan-baru")));
        QCOMPARE(tombol(QStringLiteral("aksi-siap-bayar"))->text(),
                 QStringLiteral("Tandai siap bayar"));
        auto *cetak = qobject_cast<QPushButton *>(tombol(QStringLiteral("cetak-wo")));
        // Two documents for an ordinary work order; a warranty claim adds a third, as klaimGaransi
        // checks.
        QCOMPARE(cetak->menu()->actions().size(), 2);
        QCOMPARE(cetak->toolTip(), QStringLiteral("Cetak dokumen WO"));
    }

    // Walks one claim through two states: ready but still open, then closed with its cost. The
    // claim is never charged, so the amounts and the pay action give way to an action that
    // completes the claim.
    void klaimGaransi() {
        WorkOrder wo = woContoh();
        wo.tahap = TahapWo::siapBayar;
        wo.garansi =
            KlaimGaransi{.referensi = QStringLiteral("TRX-9"), .alasan = QStringLiteral("Bocor")};
        buka(wo);
        // The sample's first line would show this amount on an ordinary work order. No label of
        // the row may carry it here.
        for (const QLabel *l :
             anakTampil(panel, QStringLiteral("item-0"))->findChildren<QLabel *>())
            QVERIFY(l->text() != QStringLiteral("Rp 85.000"));
        QCOMPARE(teksLabel(panel, QStringLiteral("subtotal-wo")), QStringLiteral("Tidak ditagih"));
        QCOMPARE(teksLabel(panel, QStringLiteral("garansi-wo")),
                 QStringLiteral("Klaim garansi · ref TRX-9\nBocor"));
        QVERIFY(!tombol(QStringLiteral("aksi-bayar")));
        QVERIFY(tombol(QStringLiteral("aksi-selesaikan-garansi")));
        // The lines can still be edited while the claim is open; the check after the cost is set
        // shows the button going away.
        QVERIFY(tombol(QStringLiteral("ubah-item")));
        QCOMPARE(qobject_cast<QPushButton *>(tombol(QStringLiteral("cetak-wo")))
                     ->menu()
                     ->actions()
                     .size(),
                 3);

        // A cost marks the claim as completed. The copy goes straight to the panel through aturWo
        // and the shared list is left alone, so this tests only how the panel redraws itself.
        wo.garansi->beban = 42000;
        panel->aturWo(wo);
        QVERIFY(!tombol(QStringLiteral("ubah-item")));
        QCOMPARE(teksLabel(panel, QStringLiteral("garansi-wo")),
                 QStringLiteral("Klaim garansi · ref TRX-9\nBocor\nSelesai · beban Rp 42.000"));
    }

    // A field that holds no number keeps the dialog open with the text under it.
    void odometer_data() {
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QString>("notis"); // or the dialog's text, while it stays open
        QTest::addColumn<QString>("tampil");
        QTest::newRow("angka") << "45210"
                               << "Odometer diperbarui."
                               << "45.210 km";
        QTest::newRow("kosong") << ""
                                << "Isi odometer dengan angka."
                                << "Belum dicatat";
    }
    // Each row first types text that is no number, then puts the row's own value in its place and
    // submits it with Return. "45210" closes the dialog with a notice and shows "45.210 km"; the
    // empty value leaves the dialog open and the panel as it was.
    void odometer() {
        QFETCH(QString, ketik);
        QFETCH(QString, notis);
        QFETCH(QString, tampil);
        buka(woContoh());
        klik(panel, QStringLiteral("ubah-odometer"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-odometer")));
        auto *kolom = anakTampil<QLineEdit>(dialog(), QStringLiteral("odometer"));
        QVERIFY(kolom->text().isEmpty()); // none yet: the field starts empty
        // The key events below are sent to the field directly and would reach it without focus, so
        // this line is what proves a user can type at once.
        QCOMPARE(QApplication::focusWidget(), kolom);
        // Nothing typed is dropped: the field refuses it under itself, and "Simpan" waits.
        QTest::keyClicks(kolom, ketik + QStringLiteral("x12345678"));
        QCOMPARE(kolom->text(), ketik + QStringLiteral("x12345678"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("galat-odometer")), desimal::odometer.galat);
        QVERIFY(!anakTampil<QAbstractButton>(dialog(), QStringLiteral("konfirmasi"))->isEnabled());
        // Replaces the refused text in one go, which also clears the way for Return to submit.
        kolom->setText(ketik);
        QTest::keyClick(kolom, Qt::Key_Return);
        // An empty value is refused on submitting, by a message inside the dialog; a number is
        // confirmed by a notice in the window. Hence the two places to wait on. In the first,
        // dialog() is checked for null, as a dialog that closed by mistake must fail the test and
        // not crash it.
        if (ketik.isEmpty())
            QVERIFY(putarSampai([&] {
                return dialog() && teksLabel(dialog(), QStringLiteral("pesan-kirim")) == notis;
            }));
        else
            QVERIFY(putarSampai([&] { return notisTeks() == notis; }));
        QCOMPARE(teksLabel(panel, QStringLiteral("odometer-wo")), tampil);
    }

    // The counterpart of the odometer's empty row: here clearing the text is a valid edit, and the
    // panel shows "-" in its place.
    void keluhanKosongDiterima() {
        WorkOrder wo = woContoh();
        wo.keluhan = QStringLiteral("Rem bunyi");
        wo.gejala = {QStringLiteral("Rem"), QStringLiteral("Oli")};
        buka(wo);
        // The symptoms are numbered from zero, so "gejala-1" is the second of the two and its
        // presence means the list was not cut after the first.
        QVERIFY(anakTampil(panel, QStringLiteral("gejala-1")));
        klik(panel, QStringLiteral("ubah-keluhan"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-tanya")));
        // Taking the focused widget instead of a named one checks along the way that the dialog
        // puts the cursor in its field. Select all and Delete then remove "Rem bunyi".
        auto *kolom = QApplication::focusWidget();
        QTest::keyClick(kolom, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(kolom, Qt::Key_Delete);
        klik(dialog(), QStringLiteral("konfirmasi"));
        QVERIFY(putarSampai([&] { return notisTeks() == QStringLiteral("Keluhan diperbarui."); }));
        QCOMPARE(teksLabel(panel, QStringLiteral("keluhan-wo")), QStringLiteral("-"));
    }

    // One work order goes from the queue through work and ready for payment to cancelled, each
    // step using the state the one before left. The steps cannot be reordered: the actions on
    // offer depend on the stage.
    void aksiLokalSampaiSelesai() {
        WorkOrder wo = woContoh();
        wo.tahap = TahapWo::antre;
        // Without a mechanic, starting the work has to ask for one first, which is what opens the
        // picker.
        wo.mekanik.reset();
        buka(wo);
        // Design mode has sample mechanics without ids: the picker still assigns by name.
        klik(panel, QStringLiteral("aksi-mulai"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-mekanik")));
        // Read before the click, because the picker and its buttons may be gone afterwards, and
        // the name is needed for the notice and the check of the work order.
        const QString nama =
            anakTampil<QAbstractButton>(dialog(), QStringLiteral("mekanik-0"))->text();
        klik(dialog(), QStringLiteral("mekanik-0"));
        QVERIFY(putarSampai([&] {
            return notisTeks() == QStringLiteral("WO-0500 mulai dikerjakan oleh ") + nama;
        }));
        QCOMPARE(panel->wo().tahap, TahapWo::dikerjakan);
        // The mechanic is optional in the work order, and QCOMPARE wants the same type on both
        // sides, so the name is wrapped.
        QCOMPARE(panel->wo().mekanik, std::optional(nama));

        // "Oli" comes ticked in the sample, so ticking "Servis" brings the count from 1 to 2,
        // which is all of the lines.
        klik(panel, QStringLiteral("centang-0"));
        QVERIFY(putarSampai([&] { return panel->wo().jumlahSelesai() == 2; }));
        // All ticked: no question.
        klik(panel, QStringLiteral("aksi-siap-bayar"));
        QVERIFY(putarSampai([&] { return panel->wo().tahap == TahapWo::siapBayar; }));
        QVERIFY(!dialog());
        QVERIFY(tombol(QStringLiteral("aksi-bayar")));
        // The tick boxes stay in view at this stage but can no longer be changed.
        QVERIFY(!tombol(QStringLiteral("centang-0"))->isEnabled());

        // Cancelling: the reason is optional without a server.
        klik(panel, QStringLiteral("batalkan-wo"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-tanya")));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("label")), QStringLiteral("Alasan"));
        klik(dialog(), QStringLiteral("konfirmasi"));
        QVERIFY(putarSampai([&] { return panel->wo().tahap == TahapWo::dibatalkan; }));
        QCOMPARE(notisTeks(), QStringLiteral("WO-0500 dibatalkan"));
        // A cancelled work order is closed to change: the row of actions, the cancel button and
        // the odometer edit are all gone, not merely disabled.
        QVERIFY(!anakTampil(panel, QStringLiteral("baris-aksi")));
        QVERIFY(!tombol(QStringLiteral("batalkan-wo")));
        QVERIFY(!tombol(QStringLiteral("ubah-odometer")));
    }

    // On the board in the shell, under the update banner and the announcements: the actions
    // stay under the body where it keeps room to read, and the window keeps its size; at the
    // smallest window under the banners they scroll with it, so the body stays high. Every
    // control of the panel can be reached and shows whole, also for a work order ready for
    // payment (its links and "Ubah item" beside the heading of the lines).
    void diJendelaTerkecil_data() {
        QTest::addColumn<QSize>("ukuran");
        QTest::addColumn<int>("pengumuman");
        QTest::addColumn<bool>("aksiDiGulir");
        // At 1100x680 the bound falls from 200 to 160 and then 120 as the announcements go from
        // one to three, since each of them takes height from the page.
        QTest::addColumn<int>("badanMin"); // the body's least height in view
        QTest::addColumn<TahapWo>("tahap");
        const TahapWo d = TahapWo::dikerjakan;
        QTest::newRow("1366x800") << QSize(1366, 800) << 1 << false << 200 << d;
        QTest::newRow("1366x800, dua pengumuman") << QSize(1366, 800) << 2 << false << 200 << d;
        QTest::newRow("1100x680") << QSize(1100, 680) << 1 << true << 200 << d;
        QTest::newRow("1100x680, dua pengumuman") << QSize(1100, 680) << 2 << true << 160 << d;
        QTest::newRow("1100x680, tiga pengumuman") << QSize(1100, 680) << 3 << true << 120 << d;
        QTest::newRow("1366x800, siap bayar")
            << QSize(1366, 800) << 1 << false << 200 << TahapWo::siapBayar;
        QTest::newRow("1100x680, siap bayar")
            << QSize(1100, 680) << 1 << true << 200 << TahapWo::siapBayar;
    }
    // The banners, the list and the chosen work order are all set before the shell is built, so
    // its first layout already has to cope with them.
    void diJendelaTerkecil() {
        QFETCH(QSize, ukuran);
        QFETCH(int, pengumuman);
        QFETCH(bool, aksiDiGulir);
        QFETCH(int, badanMin);
        QFETCH(TahapWo, tahap);
        pembaruan::infoPembaruan().setel(
            InfoPembaruan{.latest = QStringLiteral("9.9.9"), .tersedia = true});
        QList<Pengumuman> daftar;
        for (int i = 1; i <= pengumuman; ++i)
            daftar.append({.id = i, .judul = QStringLiteral("Libur akhir tahun %1").arg(i)});
        pengumuman_api::daftarPengumuman().setel(daftar);
        WorkOrder wo = woContoh().copyWith({.tahap = tahap});
        // Four more lines make six in all, so the body has a realistic length to hold beside the
        // actions.
        for (int i = 0; i < 4; ++i)
            wo.items.append(
                {.nama = QStringLiteral("Kampas rem depan %1").arg(i), .qty = 1, .harga = 245000});
        wo_state::daftarWo().setel({wo});
        // Tells the board which work order to open when its page is chosen.
        wo_state::woDipilihAntrean().setel(wo.kode);
        ShellDesktop shell(penggunaKasir);
        shell.pilih(MenuPos::antrean);
        shell.resize(ukuran);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        PanelWo *p = nullptr;
        // The assignment inside the condition keeps the panel once it is found, so the search and
        // the wait are one step.
        QVERIFY(putarSampai(
            [&] { return (p = anakTampil<PanelWo>(&shell, QStringLiteral("panel-wo"))); }));
        QCOMPARE(semuaTampil(&shell, QStringLiteral("pengumuman-teks")).size(), pengumuman);
        QVERIFY(anakTampil(&shell, QStringLiteral("spanduk-pembaruan")));
        // Contents whose minimum size is larger than the window would push it to grow. An
        // unchanged size shows that everything fits what was asked for.
        QCOMPARE(shell.size(), ukuran);
        auto *gulir = anakTampil<QScrollArea>(p, QStringLiteral("gulir-panel"));
        // Being inside the scroll area's content widget means scrolling with the body; being
        // outside it means staying fixed below. Both the row of actions and the cancel button must
        // be on the side the row of the table names.
        for (const char *nama : {"baris-aksi", "batalkan-wo"})
            QCOMPARE(gulir->widget()->isAncestorOf(anakTampil(p, QString::fromLatin1(nama))),
                     aksiDiGulir);
        QVERIFY2(gulir->viewport()->height() >= badanMin,
                 qPrintable(QString::number(gulir->viewport()->height())));
        // The heading of the lines keeps to one line beside "Ubah item".
        auto *judul = anakTampil<QLabel>(p, QStringLiteral("judul-item"));
        // The height for an unlimited width is that of the unwrapped text. If the label is higher
        // than that, "Ubah item" has squeezed it into a second line.
        QCOMPARE(judul->height(), judul->heightForWidth(QWIDGETSIZE_MAX));
        // Nothing of the body lies beyond its right edge.
        QCOMPARE(gulir->horizontalScrollBar()->maximum(), 0);
        QStringList tombol{QStringLiteral("ubah-odometer"), QStringLiteral("tugaskan-mekanik"),
                           QStringLiteral("ubah-keluhan"),  QStringLiteral("ubah-item"),
                           QStringLiteral("cetak-wo"),      QStringLiteral("batalkan-wo")};
        // The stage decides which actions exist: payment for a work order that is ready, and
        // otherwise marking it ready or waiting for a part.
        if (tahap == TahapWo::siapBayar)
            tombol << QStringLiteral("aksi-bayar");
        else
            tombol << QStringLiteral("aksi-siap-bayar") << QStringLiteral("aksi-menunggu-part");
        for (const QString &teks : std::as_const(tombol)) {
            // Kept in a variable of its own because nama points into its bytes, and the messages
            // below use it to the end of the loop.
            const QByteArray namaLatin = teks.toLatin1();
            const char *nama = namaLatin.constData();
            auto *b = anakTampil<QPushButton>(p, teks);
            QVERIFY2(b, nama);
            // Its icon and label fit (the padding may give a little).
            QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()) +
                                       (b->icon().isNull() ? 0 : b->iconSize().width()),
                     nama);
            // Buttons outside the scrolled body are in view already. Those inside are brought in
            // without a margin, so just enough is scrolled for the corners to be tested.
            if (gulir->widget()->isAncestorOf(b))
                gulir->ensureWidgetVisible(b, 0, 0);
            // Each corner of the control is its own: nothing lies over it and no edge of
            // the panel or its body cuts it.
            const QRect r = b->rect().adjusted(1, 1, -2, -2);
            for (const QPoint &sudut :
                 {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
                // childAt gives the deepest visible widget at that point of the shell. A child of
                // the button counts as the button itself; another widget means it is covered or
                // cut off there, and null means the point lies outside the window.
                const QWidget *di = shell.childAt(b->mapTo(&shell, sudut));
                QVERIFY2(di && (di == b || b->isAncestorOf(di)), nama);
            }
        }
    }

    // The hold and cancel reasons are typed in a field tall enough for its line and its
    // hint, also where the style sheet reaches a dialog only as it is laid into the window
    // (the program styles its parts, not the whole application).
    void kolomAlasan_data() {
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("petunjuk");
        QTest::newRow("menunggu part") << QStringLiteral("aksi-menunggu-part")
                                       << QStringLiteral("Contoh: kampas rem dari supplier");
        QTest::newRow("batalkan") << QStringLiteral("batalkan-wo") << QString();
    }
    void kolomAlasan() {
        QFETCH(QString, aksi);
        QFETCH(QString, petunjuk);
        // Must come before the shell is built, so that its dialogs meet the style sheet in the
        // narrower scope.
        AppTheme::pasang(AppTheme::light(), LingkupLembar::bagian);
        // A scope guard: the deleter does not touch this, which only serves as a non-null pointer
        // so that it runs. It puts the theme back for the whole application even when a failed
        // check returns early. Being declared before the shell, it runs after the shell is
        // destroyed.
        const std::unique_ptr<QObject, void (*)(QObject *)> kembalikan(
            this, [](QObject *) { AppTheme::pasang(); });
        wo_state::daftarWo().setel({woContoh()});
        wo_state::woDipilihAntrean().setel(woContoh().kode);
        ShellDesktop shell(penggunaKasir);
        shell.pilih(MenuPos::antrean);
        shell.resize(1366, 800);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QAbstractButton *tombolAksi = nullptr;
        QVERIFY(
            putarSampai([&] { return (tombolAksi = anakTampil<QAbstractButton>(&shell, aksi)); }));
        QTest::mouseClick(tombolAksi, Qt::LeftButton);
        QPlainTextEdit *teks = nullptr;
        QVERIFY(putarSampai([&] {
            return (teks = anakTampil<QPlainTextEdit>(dialog_standar::isiTeratas(&shell),
                                                      QStringLiteral("teks")));
        }));
        QCOMPARE(teks->placeholderText(), petunjuk);
        // One line of text plus the document's margin above and below it: a line spacing of 16 and
        // a margin of 4 would need 16 + 2 × 4 = 24 pixels.
        const int baris = teks->fontMetrics().lineSpacing() +
                          2 * static_cast<int>(teks->document()->documentMargin());
        QVERIFY2(teks->viewport()->height() >= baris,
                 qPrintable(QString::number(teks->viewport()->height())));
        // A range of zero means the empty field has nothing to scroll, so its line is not partly
        // hidden.
        QCOMPARE(teks->verticalScrollBar()->maximum(), 0);
        // Leaves without confirming, so the work order is not changed, and waits until the dialog
        // is really gone before the shell is destroyed.
        QTest::keyClick(teks, Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return !dialog_standar::isiTeratas(&shell); }));
    }

    // The cashier's "Lihat" opens the page on that work order; its "Bayar" brings the
    // work order to the cashier's bill.
    void lihatPanelBayarKasir() {
        // The cashier's page needs work orders to offer "Lihat" on, so the shared list is set up
        // first.
        wo_state::setelWoAwal();
        ShellDesktop shell(penggunaKasir);
        shell.resize(1400, 860);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        // The shell opens on the cashier's page, so no page is chosen here. The search for "lihat"
        // is confined to that page to keep clear of buttons elsewhere in the shell.
        QWidget *strip = shell.findChild<QWidget *>(QStringLiteral("halaman-kasir"));
        QVERIFY(strip);
        QAbstractButton *lihat = nullptr;
        QVERIFY(putarSampai(
            [&] { return (lihat = anakTampil<QAbstractButton>(strip, QStringLiteral("lihat"))); }));
        QTest::mouseClick(lihat, Qt::LeftButton);
        QWidget *halaman = nullptr;
        QVERIFY(putarSampai(
            [&] { return (halaman = anakTampil(&shell, QStringLiteral("halaman-antrean"))); }));
        PanelWo *p = nullptr;
        QVERIFY(putarSampai(
            [&] { return (p = anakTampil<PanelWo>(halaman, QStringLiteral("panel-wo"))); }));
        const QString kode = p->wo().kode;
        // The choice passed to the board is used once: it has been cleared by the time the panel
        // is open, so a later visit does not jump back to this work order.
        QVERIFY(!wo_state::woDipilihAntrean().nilai());
        // Makes sure of the starting point. Were the work order ready already, the change below
        // would prove nothing about the panel following the list.
        QVERIFY(p->wo().tahap != TahapWo::siapBayar);
        // Changes the shared list and not the panel. The pay button is looked up directly
        // afterwards without waiting, so the panel on the board has to follow the list at once.
        wo_state::perbaruiWo(
            kode, [](const WorkOrder &w) { return w.copyWith({.tahap = TahapWo::siapBayar}); });
        QAbstractButton *bayar = anakTampil<QAbstractButton>(p, QStringLiteral("aksi-bayar"));
        QVERIFY(bayar);
        QTest::mouseClick(bayar, Qt::LeftButton);
        KasirDesktop *layar = nullptr;
        QVERIFY(putarSampai([&] {
            return (layar = anakTampil<KasirDesktop>(&shell, QStringLiteral("halaman-kasir")));
        }));
        // The bill names the work order it came from, so this shows that the same one arrived and
        // not merely that the page changed.
        QVERIFY(putarSampai([&] { return layar->draft().kodeWo() == std::optional(kode); }));
        // The handover value is cleared once the cashier's page has taken it; left behind, it
        // could bring the same work order in again.
        QVERIFY(!wo_state::woUntukKasir().nilai());
    }
};

// Supplies the QApplication that widgets need and runs the private slots as tests, with init and
// cleanup around each test and each data row.
QTEST_MAIN(UjiPanelWoDesain)
#include "panel_wo_desain_test.moc"
