// The bill panel of the cashier screen in server mode, on real widgets against the
// loopback server: the customer search (its wait, its keys and how they win over the
// screen's, a superseded reply, failures), picking a customer, and the voucher check
// (applied, refused, unreadable, answered after its bill left the screen).

#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/kasir_nota.h"
#include "screens/kasir/kasir_nota_uji.h"
#include "support/layanan_uji.h"
#include "theme/app_theme.h"
#include "widgets/kolom_cari.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QUrlQuery>

using namespace uji;

namespace {

// Drives the cashier screen's bill panel with real key presses and clicks, then checks both what
// the widgets show and what the loopback server logged. Before each test init() sets the common
// replies, signs a cashier in, opens a fresh screen and empties the log, so a test counts its own
// requests. Replies come in through the event loop, so tests wait with putarSampai() for a logged
// request or a visible change before they assert. The server outlives the single tests, which is
// why cleanup() drops the screen and then waits for the traffic to end.
const QString jalurPelanggan = QStringLiteral("/customers");
const QString jalurVoucher = QStringLiteral("/vouchers/validate");
const QString jalurKatalog = QStringLiteral("/catalog");
const QString jalurGrosir = QStringLiteral("/catalog/wholesale");

// Customers with ids from 1; the first one is a member of 5 %.
QByteArray pelangganJson(const QStringList &nama) {
    // Only index 0 gets a discount, so picking the first suggestion is enough to check a chip that
    // shows a tier and a percentage.
    QJsonArray daftar;
    for (int i = 0; i < nama.size(); ++i)
        daftar.append(QJsonObject{
            {QStringLiteral("id"), i + 1},
            {QStringLiteral("name"), nama[i]},
            {QStringLiteral("phone"), QStringLiteral("0812")},
            {QStringLiteral("tier"), i == 0 ? QStringLiteral("Member") : QStringLiteral("Umum")},
            {QStringLiteral("discount_percent"), i == 0 ? 5 : 0}});
    return QJsonDocument(daftar).toJson(QJsonDocument::Compact);
}

// Eight is more than the five suggestions the panel shows, so the cut becomes visible.
QStringList delapanNama() {
    QStringList nama;
    for (int i = 1; i <= 8; ++i)
        nama.append(QStringLiteral("Pelanggan %1").arg(i));
    return nama;
}

// A key missing from the query gives an empty string, so comparing with QString() accepts both
// "not sent" and "sent empty".
QString nilaiKueri(const PermintaanTercatat &p, const QString &kunci) {
    return QUrlQuery(p.kueri).queryItemValue(kunci, QUrl::FullyDecoded);
}

WorkOrder woSingkat() {
    return {.kode = QStringLiteral("WO-0031"),
            .plat = QStringLiteral("D 77 KL"),
            .kendaraan = QStringLiteral("Beat"),
            .pelanggan = QStringLiteral("Darmaji Kusnadi"),
            .items = {{.nama = QStringLiteral("Ganti oli"),
                       .jenis = JenisItem::jasa,
                       .qty = 1,
                       .harga = 30000}},
            .id = 31};
}

} // namespace

// Qt Test runs the private slots as tests, except the four reserved names for set-up and clean-up;
// a slot ending in _data supplies the rows for its namesake. The helpers above the slots are plain
// members and are not run by themselves.
class UjiKasirNota : public QObject {
    Q_OBJECT
    LayananUji u;
    // Made anew by init() and owned here. A test may reset it early to close the screen; after
    // that the helpers below must not be called, since they dereference it.
    std::unique_ptr<KasirDesktop> layar;

    PanelNota *panel() const { return layar->panelNota(); }
    // The bill on the screen at the moment of the call. After muatWo() this is another object, so
    // a test that needs the earlier bill must keep its own pointer to it.
    NotaDraft &nota() const { return layar->draft(); }
    QLineEdit *kolomPelanggan() const { return panel()->kolomPelanggan(); }
    QLineEdit *kolomVoucher() const {
        return panel()->findChild<QLineEdit *>(QStringLiteral("kolom-voucher"));
    }
    QAbstractButton *tombolVoucher() const {
        return panel()->findChild<QAbstractButton *>(QStringLiteral("tombol-voucher"));
    }
    QStringList saran() const {
        QStringList nama;
        for (QAbstractButton *b :
             semuaTampil<QAbstractButton>(panel(), QStringLiteral("saran-pelanggan")))
            nama.append(b->text());
        return nama;
    }
    // Index of the highlighted suggestion, read from the "disorot" property of the shown rows; -1
    // when none is highlighted.
    int sorot() const {
        const QList<QAbstractButton *> baris =
            semuaTampil<QAbstractButton>(panel(), QStringLiteral("saran-pelanggan"));
        for (int i = 0; i < baris.size(); ++i)
            if (baris[i]->property("disorot").toBool())
                return i;
        return -1;
    }
    // Types into the customer field and waits for the suggestions of that search.
    bool cari(const QString &teks) {
        kolomPelanggan()->setFocus();
        // Counted before typing, so that a request from an earlier search can't end the wait. The
        // text needs at least two characters after trimming, or no search is sent and the wait
        // fails.
        const qsizetype sebelum = u.log(jalurPelanggan).size();
        QTest::keyClicks(kolomPelanggan(), teks);
        return putarSampai([&] { return u.log(jalurPelanggan).size() > sebelum; }) &&
               putarSampai([&] { return !saran().isEmpty(); });
    }
    void tekan(Qt::Key tombol) { QTest::keyClick(kolomPelanggan(), tombol); }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji kasir_nota"));
    }

    // Replies still on their way land before the program ends.
    void cleanupTestCase() { QVERIFY(putarSampai(LayananUji::sepi)); }

    void init() {
        // What the screen's start and the catalogue ask for: empty lists.
        for (const QString &jalur :
             {jalurKatalog, QStringLiteral("/catalog/categories"), QStringLiteral("/drafts")})
            u.rute("GET", jalur, Jawaban::data("[]"));
        u.rute("GET", jalurGrosir, Jawaban::data("{}"));
        // The routes and the signed-in user must be in place before bukaKasir(), because the
        // screen sends requests as soon as it starts.
        u.rute("GET", jalurPelanggan, Jawaban::data(pelangganJson(delapanNama())));
        sesi::penggunaAktif().setel(penggunaKasir());
        layar = bukaKasir();
        // bukaKasir() gives null when the window doesn't become active; without an active window
        // the focus checks would mean nothing.
        QVERIFY(layar);
        // Drops what the screen asked for while opening, so the tests can count from zero.
        u.server.bersihkanLog();
    }

    void cleanup() {
        layar.reset();
        // Objects released with deleteLater() stay until their deferred delete is handled; this
        // does it now, before the wait for the traffic.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A reply the test left on its way must not reach the next test's log.
        QVERIFY(putarSampai(LayananUji::sepi));
        sesi::penggunaAktif().setel(std::nullopt);
    }

    void cariMenungguJedaDanDuaHuruf() {
        kolomPelanggan()->setFocus();
        QTest::keyClicks(kolomPelanggan(), QStringLiteral(" r "));
        // That nothing is sent can only be shown by waiting, here longer than the pause measured
        // below.
        QTest::qWait(500);
        QVERIFY(u.log(jalurPelanggan).isEmpty()); // one character after trimming: no search

        QElapsedTimer jam;
        // Removes the trailing space: " r " becomes " r", and with the two keys that follow "
        // ran", which is searched as "ran".
        QTest::keyClick(kolomPelanggan(), Qt::Key_Backspace);
        QTest::keyClicks(kolomPelanggan(), QStringLiteral("a"));
        jam.start(); // from the last key, which starts the pause
        QTest::keyClicks(kolomPelanggan(), QStringLiteral("n"));
        QVERIFY(putarSampai([&] { return !u.log(jalurPelanggan).isEmpty(); }));
        // Only a lower limit, since a busy machine can make the wait longer but not shorter.
        QVERIFY2(jam.elapsed() >= 280, qPrintable(QString::number(jam.elapsed())));
        QCOMPARE(u.log(jalurPelanggan).size(), 1); // one search for the whole burst of keys
        QCOMPARE(nilaiKueri(u.log(jalurPelanggan).first(), QStringLiteral("q")),
                 QStringLiteral("ran"));

        // Eight results: the first five, none highlighted; Enter then picks nothing.
        QVERIFY(putarSampai([&] { return !saran().isEmpty(); }));
        QCOMPARE(saran(), delapanNama().mid(0, 5));
        QCOMPARE(sorot(), -1);
        tekan(Qt::Key_Return);
        QVERIFY(!nota().pelanggan());

        // Back to one character: the suggestions go at once and nothing is sent.
        QTest::keyClick(kolomPelanggan(), Qt::Key_Backspace);
        // The first Backspace leaves "ra", still long enough to search; this one leaves "r" before
        // that pause has run out, so the pending search must be dropped as well.
        QTest::keyClick(kolomPelanggan(), Qt::Key_Backspace);
        QCOMPARE(saran(), QStringList());
        QTest::qWait(450);
        QCOMPARE(u.log(jalurPelanggan).size(), 1);
    }

    void tombolSorot_data() {
        QTest::addColumn<QList<int>>("tombol");
        QTest::addColumn<int>("sorot");
        QTest::newRow("Up tanpa sorot: yang pertama") << QList<int>{Qt::Key_Up} << 0;
        QTest::newRow("Down tanpa sorot: yang pertama") << QList<int>{Qt::Key_Down} << 0;
        QTest::newRow("Down, Down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 1;
        // Seven presses on five rows: the first highlights index 0, the next four reach index 4,
        // and the last two must neither move on nor wrap round.
        QTest::newRow("Down di baris terakhir tetap") << QList<int>(7, Qt::Key_Down) << 4;
        QTest::newRow("Up di baris pertama tetap")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << 0;
    }
    void tombolSorot() {
        QFETCH(QList<int>, tombol);
        QFETCH(int, sorot);
        QVERIFY(cari(QStringLiteral("pe")));
        for (const int t : tombol)
            tekan(Qt::Key(t));
        // The fetched column hides the method of the same name, hence this->.
        QCOMPARE(this->sorot(), sorot);
        QCOMPARE(saran().size(), 5);
    }

    // Down, Up and Esc belong to the field while it has the focus; the function keys
    // still reach the screen from inside it.
    void tombolKolomMenangDariLayar() {
        // Text in the catalogue search, so that the end of the test can show that Escape in the
        // customer field left it alone.
        layar->kolomCari()->medan()->setText(QStringLiteral("oli"));
        QVERIFY(cari(QStringLiteral("pe")));
        for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Escape, Qt::Key_F2, Qt::Key_F9}) {
            // Qt sends ShortcutOverride to the focused widget before it looks for a shortcut;
            // accepting it makes the key an ordinary key press for that widget.
            QKeyEvent override(QEvent::ShortcutOverride, k, Qt::NoModifier);
            // A new event counts as accepted, so without this every key would seem to belong to
            // the field.
            override.ignore();
            QApplication::sendEvent(kolomPelanggan(), &override);
            const bool milikKolom = k == Qt::Key_Down || k == Qt::Key_Up || k == Qt::Key_Escape;
            QVERIFY2(override.isAccepted() == milikKolom, qPrintable(QKeySequence(k).toString()));
        }
        tekan(Qt::Key_Down);
        QCOMPARE(sorot(), 0);
        tekan(Qt::Key_Escape);
        QCOMPARE(saran(), QStringList());
        QCOMPARE(kolomPelanggan()->text(), QStringLiteral("pe"));
        QCOMPARE(layar->kolomCari()->medan()->text(), QStringLiteral("oli"));
        QVERIFY(kolomPelanggan()->hasFocus());
    }

    void pilihPelangganMemuatKatalogDanGrosir() {
        // The bill needs a part with a server id: that 41 is what the wholesale request must carry
        // in "ids".
        nota().tambah({.kunci = QStringLiteral("p41"),
                       .nama = QStringLiteral("Kampas rem"),
                       .jenis = JenisItem::part,
                       .harga = 45000,
                       .stok = 10,
                       .id = 41});
        QVERIFY(cari(QStringLiteral("pe")));
        // Forgets the search just made, so the later check on the customer log covers only what
        // picking a customer sends.
        u.server.bersihkanLog();
        tekan(Qt::Key_Down);
        tekan(Qt::Key_Return);

        QCOMPARE(nota().pelanggan()->idApi, 1);
        QCOMPARE(kolomPelanggan()->text(), QString());
        QCOMPARE(saran(), QStringList());
        // The field is hidden while a customer is set and the chip takes its place; tampil() finds
        // shown widgets only.
        QVERIFY(!tampil(panel(), QStringLiteral("kolom-pelanggan")));
        QCOMPARE(teksDi(panel(), QStringLiteral("label-pelanggan")),
                 QStringLiteral("Pelanggan 1 \u00b7 Member (5%)"));
        // The parts' prices and the catalogue's follow the customer.
        QVERIFY(putarSampai([&] { return !u.log(jalurGrosir).isEmpty(); }));
        const PermintaanTercatat grosir = u.log(jalurGrosir).first();
        QCOMPARE(nilaiKueri(grosir, QStringLiteral("ids")), QStringLiteral("41"));
        QCOMPARE(nilaiKueri(grosir, QStringLiteral("customer_id")), QStringLiteral("1"));
        QVERIFY(putarSampai([&] { return !u.log(jalurKatalog).isEmpty(); }));
        QVERIFY(u.log(jalurPelanggan).isEmpty()); // clearing the field searches nothing

        // The close mark of the chip: no customer, and the prices follow again.
        u.server.bersihkanLog();
        klik(tampil(panel(), QStringLiteral("lepas-pelanggan")));
        QVERIFY(!nota().pelanggan());
        QVERIFY(tampil(panel(), QStringLiteral("kolom-pelanggan")));
        QVERIFY(putarSampai([&] { return !u.log(jalurGrosir).isEmpty(); }));
        QCOMPARE(nilaiKueri(u.log(jalurGrosir).first(), QStringLiteral("customer_id")), QString());
        QVERIFY(putarSampai([&] { return !u.log(jalurKatalog).isEmpty(); }));
    }

    // A slow reply to an earlier text arrives after the reply to the later one.
    void balasanTersusulDibuang() {
        // Chosen by query: the reply to "ra" is held back until it is released, any other text is
        // answered at once.
        u.rute("GET", jalurPelanggan, [](const PermintaanTercatat &p) {
            const bool lama = nilaiKueri(p, QStringLiteral("q")) == QStringLiteral("ra");
            const Jawaban j = Jawaban::data(pelangganJson(
                {lama ? QStringLiteral("Jawaban lama") : QStringLiteral("Jawaban baru")}));
            return lama ? ServerApiUji::tahan(j) : j;
        });
        // Has to stay a named local that lives until the test returns, early returns of a failed
        // check included: a reply still held would keep cleanup() waiting for the traffic to end.
        const auto lepas = u.server.lepasSaatKeluar();
        kolomPelanggan()->setFocus();
        QTest::keyClicks(kolomPelanggan(), QStringLiteral("ra"));
        // The first request must be out before more is typed; otherwise both bursts would fall
        // into one pause and make a single search for "rang".
        QVERIFY(putarSampai([&] { return u.log(jalurPelanggan).size() == 1; }));
        QTest::keyClicks(kolomPelanggan(), QStringLiteral("ng"));
        QVERIFY(
            putarSampai([&] { return saran() == QStringList{QStringLiteral("Jawaban baru")}; }));
        // Released only once the newer suggestions show, which fixes the order: new reply first,
        // old one second.
        u.server.lepasTertahan();
        QVERIFY(putarSampai(LayananUji::sepi)); // the slow one has come and gone
        QCOMPARE(saran(), QStringList{QStringLiteral("Jawaban baru")});
    }

    void cariGagalTanpaSaran_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("badan");
        QTest::addColumn<bool>("putus");
        QTest::newRow("ditolak server")
            << 500 << QByteArray(R"({"code":"x","message":"Rusak"})") << false;
        // A successful status, but the id is text where a number belongs, so the reply can't be
        // read as a customer.
        QTest::newRow("bentuk lain") << 200 << QByteArray(R"({"data":[{"id":"satu"}]})") << false;
        QTest::newRow("koneksi putus") << 200 << QByteArray() << true;
    }
    void cariGagalTanpaSaran() {
        QFETCH(int, status);
        QFETCH(QByteArray, badan);
        QFETCH(bool, putus);
        // Without suggestions already on show, an empty list after the failure would prove
        // nothing.
        QVERIFY(cari(QStringLiteral("pe"))); // suggestions of an earlier search
        Jawaban j = Jawaban::json(status, badan);
        if (putus)
            j.gangguan = Gangguan::putus;
        u.rute("GET", jalurPelanggan, j);
        QTest::keyClick(kolomPelanggan(), Qt::Key_N);
        // A dropped connection may be tried once more by the network stack.
        QVERIFY(putarSampai([&] { return u.log(jalurPelanggan).size() >= 2; }));
        QVERIFY(putarSampai([&] { return saran().isEmpty(); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        // A failed search only takes the suggestions away; the cashier gets no notice.
        QVERIFY(notisTampil(layar.get()).isEmpty());
    }

    void voucherDiterapkan() {
        nota().tambahManual(150000, JenisItem::part, QStringLiteral("Ban luar"), 1);
        // The voucher is checked against the subtotal after line discounts: 150000 - 10000 =
        // 140000.
        nota().setDiskonBaris(0, ModeDiskon::rupiah, 10000);
        u.rute("GET", jalurVoucher,
               ServerApiUji::tunda(
                   Jawaban::data(R"({"mode":"persen","value":10.7,"code":"HEMAT10"})"), 300));
        // Sent trimmed and in capitals with the inner space kept: " hemat 10" becomes "HEMAT 10",
        // which the raw query below shows as HEMAT+10.
        QTest::keyClicks(kolomVoucher(), QStringLiteral(" hemat 10"));
        QTest::mouseClick(tombolVoucher(), Qt::LeftButton);
        // The 300 ms delay of the reply keeps the check running long enough to see the busy
        // button.
        QCOMPARE(tombolVoucher()->text(), QStringLiteral("Memeriksa\u2026"));
        QVERIFY(!tombolVoucher()->isEnabled());
        QTest::keyClick(kolomVoucher(), Qt::Key_Return); // no second check meanwhile

        QVERIFY(putarSampai([&] { return nota().diskonManual().has_value(); }));
        QCOMPARE(u.log(jalurVoucher).size(), 1);
        const PermintaanTercatat p = u.log(jalurVoucher).first();
        QCOMPARE(p.kueri, QStringLiteral("code=HEMAT+10&subtotal=140000"));
        QCOMPARE(nota().diskonManual()->kodeVoucher, QStringLiteral("HEMAT10"));
        // The fraction is cut off, not rounded: 10.7 becomes 10, and 10 % of 140000 gives the
        // 14.000 shown below.
        QCOMPARE(nota().diskonManual()->nilai, 10);
        // The notice repeats the code as sent, "HEMAT 10", while the bill and its label take the
        // server's spelling, "HEMAT10".
        QCOMPARE(notisTampil(layar.get()),
                 (QStringList{QStringLiteral("Voucher diterapkan"), QStringLiteral("HEMAT 10")}));
        QCOMPARE(teksDi(panel(), QStringLiteral("label-voucher")),
                 QStringLiteral("Voucher HEMAT10"));
        QCOMPARE(teksDi(panel(), QStringLiteral("nilai-diskon")), QStringLiteral("-Rp 14.000"));
        QCOMPARE(kolomVoucher()->text(), QString());
        QCOMPARE(tombolVoucher()->text(), QStringLiteral("Terapkan"));
    }

    void voucherGagal_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("badan");
        QTest::addColumn<QString>("pesan"); // empty: the check ends without a word
        QTest::newRow("ditolak server")
            << 409 << QByteArray(R"({"code":"voucher","message":"Voucher sudah habis."})")
            << QStringLiteral("Voucher sudah habis.");
        QTest::newRow("tanpa value")
            << 200 << QByteArray(R"({"data":{"mode":"persen","code":"A"}})") << QString();
        QTest::newRow("bukan objek") << 200 << QByteArray(R"({"data":[1,2]})") << QString();
    }
    void voucherGagal() {
        QFETCH(int, status);
        QFETCH(QByteArray, badan);
        QFETCH(QString, pesan);
        nota().tambahManual(150000, JenisItem::part, QStringLiteral("Ban luar"), 1);
        u.rute("GET", jalurVoucher, ServerApiUji::tunda(Jawaban::json(status, badan), 200));
        QTest::keyClicks(kolomVoucher(), QStringLiteral("hemat10"));
        QTest::keyClick(kolomVoucher(), Qt::Key_Return);
        QCOMPARE(tombolVoucher()->text(), QStringLiteral("Memeriksa\u2026"));

        // The button's text marks the end of the check, because two of the rows bring no message
        // to wait for.
        QVERIFY(putarSampai([&] { return tombolVoucher()->text() == QStringLiteral("Terapkan"); }));
        QVERIFY(tombolVoucher()->isEnabled());
        QVERIFY(!nota().diskonManual());
        // Unlike after a success, the typed code stays in the field.
        QCOMPARE(kolomVoucher()->text(), QStringLiteral("hemat10"));
        // teksDi() gives an empty string when no such label shows, so this also covers the rows
        // without a message.
        QCOMPARE(teksDi(panel(), QStringLiteral("galat-voucher")), pesan);
        const QStringList notis = notisTampil(layar.get());
        if (pesan.isEmpty())
            QCOMPARE(notis, QStringList());
        else
            QCOMPARE(notis, (QStringList{QStringLiteral("Voucher tidak bisa dipakai"), pesan}));

        // The next check starts by taking the last refusal away.
        u.rute("GET", jalurVoucher, ServerApiUji::tunda(Jawaban::json(status, badan), 300));
        QTest::keyClick(kolomVoucher(), Qt::Key_Return);
        // Read while the delayed reply is still on its way, so the empty text comes from starting
        // the check and not from its result.
        QCOMPARE(teksDi(panel(), QStringLiteral("galat-voucher")), QString());
        QVERIFY(putarSampai([&] { return tombolVoucher()->isEnabled(); }));
    }

    // The reply comes after its bill left the screen, or after the screen went.
    void voucherSetelahNotaBerganti_data() {
        QTest::addColumn<bool>("tutupLayar");
        QTest::newRow("nota WO menggantikan") << false;
        QTest::newRow("layar ditutup") << true;
    }
    void voucherSetelahNotaBerganti() {
        QFETCH(bool, tutupLayar);
        nota().tambahManual(150000, JenisItem::part, QStringLiteral("Ban luar"), 1);
        u.rute("GET", jalurVoucher,
               ServerApiUji::tunda(
                   Jawaban::data(R"({"mode":"rupiah","value":25000,"code":"POTONG25"})"), 300));
        QTest::keyClicks(kolomVoucher(), QStringLiteral("POTONG25"));
        QTest::keyClick(kolomVoucher(), Qt::Key_Return);
        // The request must have reached the server before the bill changes, or there would be no
        // late reply to test.
        QVERIFY(putarSampai([&] { return !u.log(jalurVoucher).isEmpty(); }));
        if (tutupLayar) {
            layar.reset();
            QVERIFY(putarSampai(LayananUji::sepi)); // the reply lands on nothing
            // Nothing is left to inspect; the point is that a reply after the screen's destruction
            // does no harm.
            return;
        }
        // Keeps hold of the direct bill while the work order is shown. The QPointer turns null if
        // that bill is deleted, so the check below also proves it survived.
        QPointer<NotaDraft> langsung = &nota();
        layar->muatWo(woSingkat());
        QVERIFY(putarSampai(LayananUji::sepi));
        // The late voucher may land on neither bill: not on the work order now shown, nor on the
        // direct one it was asked for.
        QVERIFY(!nota().diskonManual());
        QVERIFY(langsung && !langsung->diskonManual());
        QVERIFY(notisTampil(layar.get()).isEmpty());
        layar->kembaliKeLangsung();
        // Though the reply was dropped, the panel must not stay in its checking state: back on the
        // direct bill the button works again and the field is empty.
        QCOMPARE(tombolVoucher()->text(), QStringLiteral("Terapkan"));
        QVERIFY(tombolVoucher()->isEnabled());
        QCOMPARE(kolomVoucher()->text(), QString());
    }
};

// Supplies main() with the application object; the .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(UjiKasirNota)
#include "kasir_nota_test.moc"
