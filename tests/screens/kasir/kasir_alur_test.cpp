// The cashier's day at the counter, end to end on the real screen against the loopback
// back office, by keyboard only: a bill built from the catalogue with a customer and a
// discount and saved with F7; and a cash sale from F9 to the success dialog, with the
// reloads that follow it.

#include "data/api/wo_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/shift_state.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/kasir_nota.h"
#include "support/bayar_uji.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/widget_uji.h"
#include "widgets/dialog_standar.h"
#include "widgets/kolom_cari.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>

using namespace uji;

namespace {

// The loopback returns this same list for every search, so the totals in the tests follow from it:
// 30 000 + 75 000 = 105 000, plus 11 % tax of 11 550 gives 116 550. Changing a price here means
// changing the sale reply and the expected totals too.
const QByteArray katalog = R"([
    {"id":1,"type":"jasa","name":"Ganti oli","price":30000},
    {"id":2,"type":"part","name":"Oli mesin 1 L","price":75000,"stock":10,"reserved":0}])";

Pengguna penggunaKasir() {
    return {.nama = QStringLiteral("Rina Kasir"),
            .peran = Peran::kasir,
            .izin = QSet<QString>{QStringLiteral("kasir.read"), QStringLiteral("kasir.create")},
            .id = 7};
}

// A body that is not a JSON object comes back as an empty object, so a broken request shows up as
// a failed comparison of its fields.
QJsonObject objek(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

// Keys go to whatever has the focus at that moment, as they would from a real keyboard. A test
// must therefore wait for the focus to settle after a dialog closes or a screen is rebuilt before
// it calls this.
void tekan(int tombol, Qt::KeyboardModifiers mod = {}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(tombol), mod);
}

} // namespace

// One loopback service lives for the whole run: its routes are laid once in initTestCase and stay
// in place between tests. Each test gets a new window and screen from init and an emptied request
// log, and drives the screen through tambahDariKatalog and tekan, then compares what the log
// recorded with what the screen shows.
class UjiKasirAlur : public QObject, DenganJendela {
    Q_OBJECT
    LayananUji u;
    // Clears itself when the screen is destroyed, whether by bangunLayar or together with its
    // window.
    QPointer<KasirDesktop> layar;

    // The same path serves different purposes by method: POST on /sales is the sale while GET is
    // the history reload, and /drafts is split likewise. Requests keep the order in which the
    // service logged them, so first() is the earliest.
    QList<PermintaanTercatat> log(const QString &jalur, const QByteArray &metode) const {
        QList<PermintaanTercatat> hasil;
        for (const PermintaanTercatat &p : u.log(jalur))
            if (p.metode == metode)
                hasil.append(p);
        return hasil;
    }

    // Tab from the focused widget until `cocok` holds for the focused one.
    bool tabSampai(const std::function<bool(QWidget *)> &cocok) {
        // The focused widget is tested before any Tab is sent, so nothing moves if it already
        // matches. The limit of 60 ends the walk when the focus chain goes round without a match.
        for (int i = 0; i < 60; ++i) {
            if (QWidget *f = QApplication::focusWidget(); f && cocok(f))
                return true;
            tekan(Qt::Key_Tab);
        }
        return false;
    }
    // An empty name or label matches any button, which lets a caller search by text alone where
    // the buttons come from server data.
    bool tabKeTombol(const QString &nama, const QString &label = {}) {
        return tabSampai([&](QWidget *f) {
            auto *b = qobject_cast<QAbstractButton *>(f);
            return b && (nama.isEmpty() || f->objectName() == nama) &&
                   (label.isEmpty() || b->text() == label);
        });
    }

    // F2, the search typed, and the first card's "Tambah" reached with Tab and pressed.
    void tambahDariKatalog(const QString &cari, const QString &namaItem) {
        // The screen has already loaded the catalogue once, so a log that is merely not empty
        // proves nothing. The count is taken before the first key, and the wait below looks for
        // growth beyond it.
        const qsizetype sebelum = u.log(QStringLiteral("/catalog")).size();
        tekan(Qt::Key_F2);
        QVERIFY(layar->kolomCari()->medan()->hasFocus());
        QTest::keyClicks(layar->kolomCari()->medan(), cari);
        QVERIFY(putarSampai([&] { return u.log(QStringLiteral("/catalog")).size() > sebelum; }));
        // The request being logged does not mean its reply has been handled; Tab must not walk
        // over cards that are about to be replaced.
        QVERIFY(putarSampai(LayananUji::sepi));
        // The "Tambah" buttons share one object name and both items come back for any search, so
        // the right card is recognised by the name label beside the button. A failed QVERIFY here
        // leaves only this helper; the calling test goes on to its next statement.
        QVERIFY(tabSampai([&](QWidget *f) {
            if (f->objectName() != QStringLiteral("kartu-tambah"))
                return false;
            const QWidget *kartu = f->parentWidget();
            return teksLabel(kartu, QStringLiteral("kartu-nama")) == namaItem;
        }));
        tekan(Qt::Key_Space);
    }

    // The amounts belong to the cash test: 150 000 tendered less 116 550 is 33 450 change. The
    // time is read from the service's clock on each request, not when the route is laid.
    void ruteJual() {
        // Stamped as the back office records it, on its clock.
        u.rute("POST", QStringLiteral("/sales"), [this](const PermintaanTercatat &) {
            return Jawaban::data(QStringLiteral(R"({"id":501,"code":"INV-501","total":116550,
                                                    "change":33450,"paid_at":"%1"})")
                                     .arg(u.sekarang.toUTC().toString(Qt::ISODate))
                                     .toUtf8());
        });
    }

private Q_SLOTS:
    void initTestCase() {
        u.pasang(QStringLiteral("brenvik-uji-kasir-alur"));
        u.rute("GET", QStringLiteral("/shop"),
               Jawaban::data(R"({"name":"Bengkel Uji","tax_percent":11})"));
        u.rute("GET", QStringLiteral("/catalog"), Jawaban::data(katalog));
        u.rute("GET", QStringLiteral("/catalog/categories"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/catalog/wholesale"), Jawaban::data("{}"));
        // The customer's own discount is 0, so picking him leaves the total alone and the later
        // drop comes from the manual discount only.
        u.rute("GET", QStringLiteral("/customers"),
               Jawaban::data(R"([{"id":5,"name":"Budi Santoso","phone":"0812",
                                  "tier":"Umum","discount_percent":0}])"));
        // The label becomes the text of the button by which the discount test finds this reason.
        u.rute("GET", QStringLiteral("/discount-reasons"),
               Jawaban::data(R"([{"id":3,"label":"Pelanggan setia"}])"));
        u.rute("GET", QStringLiteral("/drafts"), Jawaban::data("[]"));
        u.rute("POST", QStringLiteral("/drafts"), Jawaban::data(R"({"id":77})"));
        u.rute("GET", QStringLiteral("/payment-refs"), Jawaban::data(R"({"banks":[],"edc":[]})"));
        u.rute("GET", QStringLiteral("/deposits/available"), Jawaban::data(R"({"rows":[]})"));
        u.rute("GET", QStringLiteral("/sales"), Jawaban::data(R"({"rows":[],"total":0})"));
        ruteJual();
        u.rute("GET", QStringLiteral("/cash-sessions/current"), Jawaban::data("null"));
        u.rute("GET", QStringLiteral("/cash-sessions"), Jawaban::data(R"({"rows":[]})"));
    }

    void init() {
        uji::jurnalKosong();
        // penjualanRaguTinggalDiNota replaces this route with a lambda holding references to its
        // local variables. Laying it again here keeps that lambda from being called once those
        // variables are gone.
        ruteJual();
        // Emptied before the screen is built, so the wait at the end of init sees the catalogue
        // request of this screen and not one left by the previous test.
        u.server.bersihkanLog();
        // The window holds the screen as the shell does: dialogs lie beside the screen, not in it.
        jendela = std::make_unique<QWidget>();
        layar = new KasirDesktop(penggunaKasir(), {}, {}, jendela.get());
        jendela->resize(1366, 768);
        layar->setGeometry(jendela->rect());
        jendela->show();
        jendela->activateWindow();
        // Qt reports no focus widget until the window is active, and every key press in the tests
        // depends on one.
        QVERIFY(QTest::qWaitForWindowActive(jendela.get()));
        QVERIFY(putarSampai([&] { return !u.log(QStringLiteral("/catalog")).isEmpty(); }));
    }
    void cleanup() {
        // The window goes first, then the outstanding traffic is waited out, so that nothing from
        // this test lands in the next one's log.
        jendela.reset();
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    // F2 and the catalogue, F3 and a customer, F4 and a 10 % discount with its reason, F7
    // and a name: what the server receives and what the bill shows on the way.
    void notaLengkapDenganKeyboard() {
        tambahDariKatalog(QStringLiteral("oli"), QStringLiteral("Ganti oli"));
        tambahDariKatalog(QStringLiteral("mesin"), QStringLiteral("Oli mesin 1 L"));
        QCOMPARE(layar->draft().items().size(), 2);
        // 105 000 and 11 % tax.
        QCOMPARE(teksLabel(layar->panelNota(), QStringLiteral("label-total")),
                 QStringLiteral("Rp 116.550"));

        tekan(Qt::Key_F3);
        QVERIFY(layar->panelNota()->kolomPelanggan()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bu"));
        QVERIFY(putarSampai([&] { return !u.log(QStringLiteral("/customers")).isEmpty(); }));
        // Down has a suggestion to move to only once the list is visible; the logged request alone
        // comes too early.
        QVERIFY(putarSampai([&] { return anakTampil(layar->panelNota(), "saran-pelanggan"); }));
        tekan(Qt::Key_Down);
        tekan(Qt::Key_Return);
        QVERIFY(layar->draft().pelanggan().has_value());
        QCOMPARE(layar->draft().pelanggan()->idApi, std::optional<qint64>(5));

        // The customer pick reloaded the catalogue; focus comes back to the screen.
        QVERIFY(putarSampai([&] {
            return !layar->panelNota()->kolomPelanggan()->isVisible() ||
                   !layar->panelNota()->kolomPelanggan()->hasFocus();
        }));
        tekan(Qt::Key_F4);
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QVERIFY(putarSampai([&] { return !u.log(QStringLiteral("/discount-reasons")).isEmpty(); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        // No unit is chosen, and the total checked below shows that the 10 is taken as a
        // percentage.
        QTest::keyClicks(anakTampil<QLineEdit>(dialog(), QStringLiteral("nilai")),
                         QStringLiteral("10"));
        QVERIFY(tabKeTombol({}, QStringLiteral("Pelanggan setia")));
        tekan(Qt::Key_Space);
        QVERIFY(tabKeTombol({}, QStringLiteral("Terapkan Diskon")));
        tekan(Qt::Key_Space);
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
        QVERIFY(layar->draft().diskonManual().has_value());
        // 105 000 − 10 % = 94 500, and 11 % tax on that.
        QCOMPARE(teksLabel(layar->panelNota(), QStringLiteral("label-total")),
                 QStringLiteral("Rp 104.895"));

        // The dialog being gone and the focus being back in the screen are separate events; F7
        // sent between them would not reach the screen.
        QVERIFY(putarSampai(
            [&] { return !dialog() && layar->isAncestorOf(QApplication::focusWidget()); }));
        tekan(Qt::Key_F7);
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        auto *nama = anakTampil<QLineEdit>(dialog(), QStringLiteral("nama-nota"));
        QVERIFY(nama && nama->hasFocus());
        // Selects whatever the field already holds, so the typed name replaces it instead of being
        // appended.
        QTest::keyClick(nama, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nama, QStringLiteral("Pak Budi"));
        tekan(Qt::Key_Return);
        QVERIFY(putarSampai([&] { return !log(QStringLiteral("/drafts"), "POST").isEmpty(); }));
        const QJsonObject badan = objek(log(QStringLiteral("/drafts"), "POST").first().badan);
        QCOMPARE(badan.value(u"label").toString(), QStringLiteral("Pak Budi"));
        // The tax on 94 500 is 10 395, so the saved total is the 104 895 shown on the bill.
        QCOMPARE(badan.value(u"total").toInteger(), 104895);
        const QJsonObject cart = badan.value(u"cart").toObject();
        QCOMPARE(cart.value(u"items").toArray().size(), 2);
        // The log fills when the request arrives, but the bill empties later, hence another wait.
        // Customer and discount are then expected to be gone at the same moment.
        QVERIFY(putarSampai([&] { return layar->draft().items().isEmpty(); }));
        QVERIFY(!layar->draft().pelanggan().has_value());
        QVERIFY(!layar->draft().diskonManual().has_value());
    }

    // F9 on a bill, the cash typed, Enter: the sale body, the change shown, the bill
    // emptied, the reloads after the sale, and F9 again for the next customer.
    void penjualanTunaiDenganKeyboard() {
        tambahDariKatalog(QStringLiteral("oli"), QStringLiteral("Ganti oli"));
        tambahDariKatalog(QStringLiteral("mesin"), QStringLiteral("Oli mesin 1 L"));
        QVERIFY(putarSampai([&] { return layar->isAncestorOf(QApplication::focusWidget()); }));
        // Adding the items has already loaded the catalogue. Clearing the log here makes the
        // reload checks after the sale count only requests sent from now on.
        u.server.bersihkanLog();

        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QVERIFY(putarSampai([&] { return !u.log(QStringLiteral("/payment-refs")).isEmpty(); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        auto *uang = anakTampil<QLineEdit>(dialog(), QStringLiteral("uang-diterima"));
        QVERIFY(uang);
        uang->setFocus();
        QTest::keyClicks(uang, QStringLiteral("150000"));
        QTest::keyClick(uang, Qt::Key_Return);

        QVERIFY(putarSampai([&] { return !log(QStringLiteral("/sales"), "POST").isEmpty(); }));
        const QJsonObject badan = objek(log(QStringLiteral("/sales"), "POST").first().badan);
        QCOMPARE(badan.value(u"expected_total").toInteger(), 116550);
        QCOMPARE(badan.value(u"payment").toObject().value(u"method").toString(),
                 QStringLiteral("cash"));
        QCOMPARE(badan.value(u"payment").toObject().value(u"tendered").toInteger(), 150000);
        QCOMPARE(badan.value(u"lines").toArray().size(), 2);
        // Only the length is fixed, since the id differs per sale. The lost-reply test relies on
        // this id to recognise a repeated sale.
        QCOMPARE(badan.value(u"client_request_id").toString().size(), 24);

        QVERIFY(putarSampai([&] {
            return anakTampil(dialog(), QStringLiteral("dialog-berhasil")) ||
                   namaDialog() == QStringLiteral("dialog-berhasil");
        }));
        // Checked without a wait: the bill must already be empty when the success dialog appears.
        QVERIFY(layar->draft().items().isEmpty());
        // The history, the catalogue, the saved-bill count and the cash session reload.
        QVERIFY(putarSampai([&] {
            return !log(QStringLiteral("/sales"), "GET").isEmpty() &&
                   !u.log(QStringLiteral("/catalog")).isEmpty() &&
                   !log(QStringLiteral("/drafts"), "GET").isEmpty() &&
                   !u.log(QStringLiteral("/cash-sessions/current")).isEmpty();
        }));
        // All label texts are gathered so that a failure prints what the dialog did show.
        QStringList semua;
        for (const QLabel *l : dialog()->findChildren<QLabel *>())
            semua.append(l->text());
        QVERIFY2(semua.contains(QStringLiteral("Kembalian Rp 33.450")),
                 qPrintable(semua.join('|')));

        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
        QCOMPARE(layar->metode(), MetodeBayar::tunai);
    }

    // The reply of a sale is lost after the server recorded it, the cashier presses Esc,
    // and the page is built afresh for new rights: the bill says it is locked and why,
    // refuses to be saved or added to, and F9 posts the same sale again, which the server
    // answers with the one it recorded. One sale in all.
    void penjualanRaguTinggalDiNota() {
        // Stands in for the server's memory: a new id gets the next number, 501 for the first and
        // 502 for a second, while a known id keeps its own. One entry at the end means one sale
        // was recorded.
        QHash<QString, int> tercatat; // the back office's sales by client request id
        bool putus = true;
        u.rute("POST", QStringLiteral("/sales"), [&](const PermintaanTercatat &p) {
            const QString id = objek(p.badan).value(u"client_request_id").toString();
            if (!tercatat.contains(id))
                tercatat.insert(id, 501 + static_cast<int>(tercatat.size()));
            // The sale is entered above before the connection is cut, which is the case under
            // test: recorded on the server, unknown to the cashier.
            if (putus) {
                Jawaban j;
                j.gangguan = Gangguan::putus;
                return j;
            }
            return Jawaban::data(QStringLiteral(R"({"id":%1,"code":"INV-%1","total":116550,
                                     "change":0,"paid_at":"%2"})")
                                     .arg(tercatat.value(id))
                                     .arg(u.sekarang.toUTC().toString(Qt::ISODate))
                                     .toUtf8());
        });
        // Held outside the screen so the bill and its lock outlive bangunLayar. The screen made by
        // init has no share in it, so it is replaced before any item is added.
        const auto notaKasir = std::make_shared<NotaKasir>();
        const auto bangunLayar = [&] {
            delete layar;
            layar = new KasirDesktop(penggunaKasir(), {}, {}, notaKasir, jendela.get());
            layar->setGeometry(jendela->rect());
            // A child added to a window that is already visible stays hidden until it is shown
            // itself.
            layar->show();
        };
        bangunLayar();
        QVERIFY(putarSampai([&] { return !u.log(QStringLiteral("/catalog")).isEmpty(); }));
        tambahDariKatalog(QStringLiteral("oli"), QStringLiteral("Ganti oli"));
        tambahDariKatalog(QStringLiteral("mesin"), QStringLiteral("Oli mesin 1 L"));
        QVERIFY(putarSampai([&] { return layar->isAncestorOf(QApplication::focusWidget()); }));

        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QVERIFY(putarSampai(LayananUji::sepi));
        klikTombol(dialog(), QStringLiteral("cepat-pas"));
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("galat")); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        tekan(Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
        // Kept now because the log is cleared before the retry, which must send an equal body.
        const QJsonObject pertama = objek(log(QStringLiteral("/sales"), "POST").first().badan);

        // The new screen never saw the failure, so the lock it shows can come only from the shared
        // bill.
        bangunLayar();
        QCOMPARE(teksLabel(layar->panelNota(), QStringLiteral("nota-ragu")),
                 kasir_desktop::teksNotaRagu);
        QVERIFY(!anakTampil(layar->panelNota(), QStringLiteral("tombol-simpan"))->isEnabled());
        QVERIFY(putarSampai([&] { return layar->isAncestorOf(QApplication::focusWidget()); }));
        tekan(Qt::Key_F7);
        QVERIFY(putarSampai([&] { return anakTampil(jendela.get(), QStringLiteral("notis")); }));
        QCOMPARE(teksLabel(jendela.get(), QStringLiteral("notis-judul")),
                 QStringLiteral("Nota dikunci"));
        QVERIFY(!dialog());
        tambahDariKatalog(QStringLiteral("oli"), QStringLiteral("Ganti oli"));
        // A repeated item could add a line or raise the quantity of the existing one; both are
        // checked, and both must stay as they were.
        QCOMPARE(layar->draft().items().size(), 2);
        QCOMPARE(layar->draft().items().first().qty, 1);

        putus = false;
        // From here the log holds only the retry, so the count of one POST below leaves out the
        // first attempt.
        u.server.bersihkanLog();
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("galat")), uji::teksMungkinTercatat);
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] {
            return namaDialog() == QStringLiteral("dialog-berhasil");
        }));
        QCOMPARE(log(QStringLiteral("/sales"), "POST").size(), 1);
        // Equality covers client_request_id as well; with a new id the server would have recorded
        // a second sale as 502.
        QCOMPARE(objek(log(QStringLiteral("/sales"), "POST").first().badan), pertama);
        QCOMPARE(tercatat.size(), 1);
        QCOMPARE(teksLabel(dialog(), QStringLiteral("kode")), QStringLiteral("INV-501"));
        QVERIFY(layar->draft().items().isEmpty());
        QVERIFY(!anakTampil(layar->panelNota(), QStringLiteral("nota-ragu")));
    }
};

QTEST_MAIN(UjiKasirAlur)
#include "kasir_alur_test.moc"
