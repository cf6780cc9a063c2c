// The catalogue panel in server mode, on the real cashier screen against the loopback
// back-office server: what each load asks for, the wait of the search, replies that
// come late or out of order, failures with "Coba lagi", the categories of each kind,
// the empty and loading bodies, paging over the server's reply, the package tab and its
// searches, the package contents dialog and additions, the stock line of the server's
// entries, a code entered whole as a barcode scanner sends it, and a bill that comes on
// screen with another vehicle kind.

#include "data/contoh/mock_wo.h"
#include "data/keadaan/nota_draft.h"
#include "screens/kasir/kasir_katalog_uji.h"
#include "support/layanan_uji.h"
#include "theme/app_theme.h"
#include "utils/frt.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

using namespace uji;
using namespace uji_katalog;

// Lets kueriKatalog_data keep the vehicle kind in a column and QFETCH read it back with its own
// type.
Q_DECLARE_METATYPE(JenisUnit)

namespace {

const QString jalurKatalog = QStringLiteral("/catalog");
const QString jalurKategori = QStringLiteral("/catalog/categories");
const QString jalurPaket = QStringLiteral("/catalog/packages");
// The number is the id of the first package in paketDua, whose card the tests click. Changing one
// without the other would send the detail request to a path with no route.
const QString jalurDetail = QStringLiteral("/catalog/packages/7");

// One decoded value of a logged query ("" when absent).
QString nilaiKueri(const PermintaanTercatat &p, const QString &kunci) {
    for (const QString &bagian : p.kueri.split(QLatin1Char('&'))) {
        const qsizetype sama = bagian.indexOf(QLatin1Char('='));
        // The plus signs are turned into spaces before the percent codes are decoded. In the other
        // order a real plus, sent as %2B, would end up as a space. "oli+%26+rem" comes out as "oli
        // & rem".
        if (bagian.left(sama) == kunci)
            return QUrl::fromPercentEncoding(
                bagian.mid(sama + 1).replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8());
    }
    return {};
}

// The defaults give a part that can be sold: a price, 10 in stock and nothing reserved. Tests name
// just the values their case is about.
QJsonObject entri(qint64 id, const QString &nama, const QString &jenis = QStringLiteral("part"),
                  qint64 harga = 25000, std::optional<qint64> stok = 10, qint64 dipesan = 0) {
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("type"), jenis},
                  {QStringLiteral("name"), nama},
                  {QStringLiteral("price"), harga},
                  {QStringLiteral("reserved"), dipesan}};
    // Without a figure the key is left out altogether. A missing stock and a stock of 0 are
    // different cases for the card: "Stok belum tercatat" against "Stok habis".
    if (stok)
        o.insert(QStringLiteral("stock"), *stok);
    return o;
}

// Returns the bare bytes, so that pindaiKode_data can keep a reply in a column and the test can
// count its entries again later.
QByteArray tulis(const QJsonArray &a) {
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

Jawaban daftar(const QList<QJsonObject> &isi) {
    QJsonArray a;
    for (const QJsonObject &o : isi)
        a.append(o);
    return Jawaban::data(tulis(a));
}

// Parts "Part 01" to "Part <n>".
Jawaban banyak(int n) {
    // The number is padded to two digits, so entry 1 is "Part 01" and entry 50 is "Part 50".
    // namaBanyak() builds its names with the same pattern, and the two must be changed together.
    QList<QJsonObject> isi;
    for (int i = 1; i <= n; ++i)
        isi.append(entri(i, QStringLiteral("Part %1").arg(i, 2, 10, QLatin1Char('0'))));
    return daftar(isi);
}

// Both ends are included: namaBanyak(49, 50) gives "Part 49" and "Part 50", the second page of 50
// entries at 48 a page.
QStringList namaBanyak(int dari, int sampai) {
    QStringList nama;
    for (int i = dari; i <= sampai; ++i)
        nama.append(QStringLiteral("Part %1").arg(i, 2, 10, QLatin1Char('0')));
    return nama;
}

// The id 6 of "Rem" is what the expected queries carry as category_id=6.
const QByteArray kategoriDua = R"([{"id":5,"name":"Oli"},{"id":6,"name":"Rem"}])";

// The second package has an empty code on purpose: its card must then say "Paket · 3 item" where
// the first says "PKG-1001 · 2 item".
const QByteArray paketDua = R"([
    {"id":7,"code":"PKG-1001","name":"Paket Servis Ringan","price":140000,"item_count":2},
    {"id":8,"code":"","name":"Paket Rem","price":95000,"item_count":3}])";

// Ganti oli (service 11) and two litres of oil (part 21) for 140.000 against 180.000.
const QByteArray detailPotongan = R"({
    "package":{"id":7,"code":"PKG-1001","name":"Paket Servis Ringan",
               "note":"Servis rutin","price":140000},
    "normal_total":180000,"total":140000,"tarif_di_atas_normal":false,
    "items":[
        {"type":"jasa","id":11,"name":"Ganti oli","qty":1,"unit":30000,
         "gross":30000,"portion":23333,"discount":6667},
        {"type":"part","id":21,"name":"Oli mesin 1 L","qty":2,"unit":75000,
         "gross":150000,"portion":116667,"discount":33333,"stock":8,"reserved":1}]})";

// Priced above its contents: every share is the gross, no note, no code.
const QByteArray detailDiAtas = R"({
    "package":{"id":7,"code":"","name":"Paket Aki","note":" ","price":300000},
    "normal_total":250000,"total":250000,"tarif_di_atas_normal":true,
    "items":[
        {"type":"jasa","id":12,"name":"Jasa pasang aki","qty":1,"unit":30000,
         "gross":30000,"portion":30000,"discount":0},
        {"type":"part","id":22,"name":"Aki 45 Ah","qty":1,"unit":220000,
         "gross":220000,"portion":220000,"discount":0,"stock":3}]})";

// A reply that cuts the connection instead of answering. The panel must report it as "Tidak ada
// koneksi ke server.", unlike an error that the server words itself.
Jawaban putus() {
    Jawaban j;
    j.gangguan = Gangguan::putus;
    return j;
}

} // namespace

// The server fixture u lives for the whole run, while j is built by the tests themselves and not
// by init(). The screen starts loading when it is built, so a test has to set its routes before
// that.
class UjiKasirKatalog : public QObject {
    Q_OBJECT
    LayananUji u;
    // Declared after the server fixture, so it is destroyed before it if a screen is still there
    // at the end.
    std::unique_ptr<Jendela> j;

    PanelKatalog *panel() const { return j->panel(); }
    // Counts requests for this exact path. Those for categories and packages begin with the same
    // text but are logged apart, so a size of 1 means one catalogue load.
    QList<PermintaanTercatat> logKatalog() const { return u.log(jalurKatalog); }
    void bukaTab(const QString &tab) {
        klik(tombol(panel(), QStringLiteral("katalog-tab-") + tab));
    }

    // The screen, once the start's loads have been answered.
    bool buka() {
        // Routes set after this call miss the first load. The wait covers the catalogue's reply,
        // but for the categories just their request; tests that click a chip must wait until it
        // shows.
        j = std::make_unique<Jendela>();
        return putarSampai([&] {
            return !logKatalog().isEmpty() && !u.log(jalurKategori).isEmpty() && !memuat(panel());
        });
    }
    // The argument is the total number of catalogue requests in the log, not the number of new
    // ones. Looking at the spinner alone could succeed before the new load has even begun.
    bool selesaiMuat(qsizetype permintaan) const {
        return putarSampai([&] { return logKatalog().size() >= permintaan && !memuat(panel()); });
    }
    // Adds to what the field already holds, so "ol" followed by "i" makes "oli". Nothing is
    // cleared first.
    void ketik(const QString &teks) {
        j->cari()->setFocus();
        QTest::keyClicks(j->cari(), teks);
    }
    // Gives null when no dialog opens in time, so the caller has to check the result.
    QWidget *dialog() const {
        QWidget *d = nullptr;
        putarSampai([&] { return (d = dialogTerbuka(j->layar)); });
        return d;
    }
    // A code as a barcode scanner sends it, with the Enter after it, until its search has
    // been answered and taken in.
    bool pindai(const QString &kode) {
        // Counts the catalogue requests that asked for this very code. Comparing with the count
        // from before the scan makes a second scan of the same code wait for its own reply and not
        // be satisfied by the first one.
        const auto dicari = [&] {
            const QList<PermintaanTercatat> log = logKatalog();
            return std::count_if(log.begin(), log.end(), [&](const PermintaanTercatat &p) {
                return nilaiKueri(p, QStringLiteral("q")) == kode;
            });
        };
        const qsizetype sebelum = dicari();
        // A notice left from an earlier step is closed, so that what the test reads afterwards
        // comes from this scan. The typing relies on an empty field, which a successful scan
        // leaves behind.
        tutupNotis(j->layar);
        ketik(kode);
        QTest::keyClick(j->cari(), Qt::Key_Return);
        return putarSampai([&] { return dicari() > sebelum && LayananUji::sepi(); });
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji kasir_katalog"));
        // The counterpart of the design-mode test: without a client the panel would show the
        // sample data and send no requests at all.
        QVERIFY(layanan::api());
    }
    void cleanupTestCase() {
        // Requests still under way are allowed to finish before the client's storage is removed,
        // and the removal itself is waited for.
        QVERIFY(putarSampai(LayananUji::sepi));
        tunggu(layanan::api()->penyimpanan()->hapus());
    }

    void init() {
        // Gives the three lists an empty reply as the starting point of each test. A later rute()
        // for the same path takes its place, and this also undoes the routes of the test before.
        u.rute("GET", jalurKatalog, Jawaban::data("[]"));
        u.rute("GET", jalurKategori, Jawaban::data("[]"));
        u.rute("GET", jalurPaket, Jawaban::data("[]"));
        // Cleared so that tests can compare the number of logged requests with fixed figures, such
        // as 1 after the first load.
        u.server.bersihkanLog();
    }

    void cleanup() {
        // The screen is gone before init() changes the routes for the next row, so no old panel
        // can ask with the new ones.
        j.reset();
        hapusTertunda();
    }

    // What the catalogue load asks for: kind of entry, the direct-sale bill's vehicle
    // kind, the bill's customer, the chosen category and the search as typed.
    void kueriKatalog_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<JenisUnit>("unit");
        QTest::addColumn<qint64>("pelanggan"); // 0: none
        QTest::addColumn<QString>("kategori");
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QString>("kueri");
        // The expected text is the complete query, so the order of its parts counts as well.
        // limit=50 is the largest list the panel asks for in one load.
        QTest::newRow("awal") << "jasa" << JenisUnit::motor << qint64(0) << ""
                              << ""
                              << "q=&type=jasa&kind=motor&with_tiers=1&limit=50";
        QTest::newRow("part") << "part" << JenisUnit::motor << qint64(0) << ""
                              << ""
                              << "q=&type=part&kind=motor&with_tiers=1&limit=50";
        QTest::newRow("mobil") << "jasa" << JenisUnit::mobil << qint64(0) << ""
                               << ""
                               << "q=&type=jasa&kind=mobil&with_tiers=1&limit=50";
        QTest::newRow("pelanggan") << "jasa" << JenisUnit::motor << qint64(42) << ""
                                   << ""
                                   << "q=&type=jasa&kind=motor&with_tiers=1&customer_id=42"
                                      "&limit=50";
        // category_id comes last, after the limit, and is present once a chip other than "Semua"
        // has been chosen.
        QTest::newRow("kategori") << "part" << JenisUnit::motor << qint64(0) << "Rem"
                                  << ""
                                  << "q=&type=part&kind=motor&with_tiers=1&limit=50&category_id=6";
        // The leading space is cut off, the inner spaces become plus signs and the ampersand
        // becomes %26; sent as it is, it would end the value of q after "oli".
        QTest::newRow("semuanya") << "part" << JenisUnit::mobil << qint64(42) << "Rem"
                                  << " oli & rem"
                                  << "q=oli+%26+rem&type=part&kind=mobil&with_tiers=1"
                                     "&customer_id=42&limit=50&category_id=6";
    }
    void kueriKatalog() {
        QFETCH(QString, tab);
        QFETCH(JenisUnit, unit);
        QFETCH(qint64, pelanggan);
        QFETCH(QString, kategori);
        QFETCH(QString, cari);
        QFETCH(QString, kueri);
        u.rute("GET", jalurKategori, Jawaban::data(kategoriDua));
        QVERIFY(buka());
        QCOMPARE(u.log(jalurKategori).last().kueri, QStringLiteral("type=jasa"));
        // The tab comes before the category because a change of tab drops the chosen chip. In the
        // other order the last query would lack category_id.
        if (tab != QLatin1String("jasa")) {
            bukaTab(tab);
            QVERIFY(selesaiMuat(2));
            QCOMPARE(u.log(jalurKategori).last().kueri, QStringLiteral("type=") + tab);
        }
        // The bill is still empty at this point, so the switch goes through without its question.
        if (unit == JenisUnit::mobil) {
            klik(tombol(panel(), QStringLiteral("katalog-unit-mobil")));
            QVERIFY(selesaiMuat(logKatalog().size() + 1));
        }
        // The customer is set on the bill directly, not through the screen's own fields, so the
        // reload that carries customer_id is asked for explicitly and awaited.
        if (pelanggan) {
            j->layar->draft().setPelanggan(Pelanggan{.kunci = QStringLiteral("c42"),
                                                     .nama = QStringLiteral("Budi"),
                                                     .idApi = pelanggan});
            tunggu(j->layar->muatKatalog());
        }
        if (!kategori.isEmpty()) {
            // The categories come with a request of their own and may arrive after the catalogue,
            // so the chip has to be waited for.
            QVERIFY(putarSampai([&] { return chip(panel(), kategori); }));
            klik(chip(panel(), kategori));
            QVERIFY(selesaiMuat(logKatalog().size() + 1));
        }
        if (!cari.isEmpty()) {
            const qsizetype sebelum = logKatalog().size();
            ketik(cari);
            QVERIFY(selesaiMuat(sebelum + 1));
        }
        QCOMPARE(logKatalog().last().kueri, kueri);
    }

    // Typing waits 300 ms after the last key and asks once with the whole text; a text
    // set again unchanged asks nothing.
    void cariMenunggu() {
        QVERIFY(buka());
        // Removes the start's own loads from the log, so that the first catalogue request found
        // below is the search.
        u.server.bersihkanLog();
        QElapsedTimer jam;
        ketik(QStringLiteral("ol"));
        jam.start(); // from the last key, which starts the pause
        ketik(QStringLiteral("i"));
        QVERIFY(putarSampai([&] { return !logKatalog().isEmpty(); }));
        QVERIFY2(jam.elapsed() >= 285, qPrintable(QString::number(jam.elapsed())));
        QTest::qWait(400); // longer than the wait again: no second request
        // One request for three keys: "o" and "ol" were replaced before their pause ran out.
        QCOMPARE(logKatalog().size(), 1);
        QCOMPARE(nilaiKueri(logKatalog().first(), QStringLiteral("q")), QStringLiteral("oli"));
        // Sets the text the field already has and then selects it. Neither changes the text, so no
        // new pause may start.
        j->cari()->setText(QStringLiteral("oli"));
        j->cari()->selectAll();
        QTest::qWait(400); // longer than the wait: the same text asks nothing
        QCOMPARE(logKatalog().size(), 1);
        // The categories follow the kind, not the search.
        QVERIFY(u.log(jalurKategori).isEmpty());
    }

    // Two searches whose replies cross: only the newer one is shown, the spinner stays
    // until it arrives, and the older one changes nothing when it lands.
    void balasanBasi_data() {
        QTest::addColumn<bool>("baruLambat");
        QTest::newRow("yang lama lambat") << false;
        QTest::newRow("yang baru lambat") << true;
    }
    void balasanBasi() {
        QFETCH(bool, baruLambat);
        // The reply depends on the search text: "a" is held back in both rows, "ab" just when the
        // newer reply is to be the slow one. The load at the start gets an empty list.
        u.rute("GET", jalurKatalog, [=](const PermintaanTercatat &p) {
            const QString q = nilaiKueri(p, QStringLiteral("q"));
            if (q == QLatin1String("a"))
                return ServerApiUji::tahan(daftar({entri(1, QStringLiteral("Lama"))}));
            if (q == QLatin1String("ab")) {
                const Jawaban baru = daftar({entri(2, QStringLiteral("Baru"))});
                return baruLambat ? ServerApiUji::tahan(baru) : baru;
            }
            return Jawaban::data("[]");
        });
        // Has to stay alive to the end of the test. Held replies are let go when it leaves scope,
        // also after a check that fails and returns early.
        const auto lepas = u.server.lepasSaatKeluar();
        QVERIFY(buka());
        ketik(QStringLiteral("a"));
        // The first request is the start's load, the second the search for "a". Waiting for it
        // before the next key keeps the two searches apart; typed in one go they would merge into
        // a single request for "ab".
        QVERIFY(putarSampai([&] { return logKatalog().size() == 2; }));
        ketik(QStringLiteral("b"));
        QVERIFY(putarSampai([&] { return logKatalog().size() == 3; }));
        if (baruLambat) {
            // The older reply lands first, while the newer one is still on its way.
            QVERIFY(u.server.lepasSatu());
            // One reply is still held and nothing else is under way, so the older reply has been
            // taken in completely. Only then does it mean something that the list has not changed.
            QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1 && u.hanyaTertahan(); }));
            QVERIFY(memuat(panel()));
            QVERIFY(!namaKartu(kartuItem(panel())).contains(QStringLiteral("Lama")));
            u.server.lepasTertahan();
        }
        // Both flags are gathered on each turn of the wait. A check at the end alone would miss
        // the old list flashing up briefly, or the spinner going out before the new list is there.
        bool lamaTampil = false;
        bool putaranHilangDulu = false;
        QVERIFY(putarSampai(
            [&] {
                const QStringList nama = namaKartu(kartuItem(panel()));
                lamaTampil |= nama.contains(QStringLiteral("Lama"));
                if (nama != QStringList{QStringLiteral("Baru")}) {
                    putaranHilangDulu |= !memuat(panel());
                    return false;
                }
                return true;
            },
            3000));
        QVERIFY(!lamaTampil);
        QVERIFY(!putaranHilangDulu);
        QVERIFY(!memuat(panel()));
        // The superseded reply comes in too, and changes nothing.
        u.server.lepasTertahan();
        // In the row with the slow older reply this is the moment it arrives, after the newer list
        // is already shown. The checks that follow prove that it neither replaces the list nor
        // brings the spinner back.
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(namaKartu(kartuItem(panel())), QStringList{"Baru"});
        QVERIFY(!memuat(panel()));
        QCOMPARE(pesan(panel()), QString());
    }

    // A failed load shows its text with "Coba lagi" in place of the grid, keeps the list
    // it had underneath, and the retry shows the new list.
    void galatDanCobaLagi_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("gagal");
        QTest::addColumn<QString>("pesan");
        // Two tabs times three failures make six rows. The texts differ by cause: a dropped
        // connection has a fixed text, a refusal shows the server's own words, and an unreadable
        // reply names the kind of data.
        for (const QString &tab : {QStringLiteral("jasa"), QStringLiteral("paket")}) {
            const QString data =
                tab == QLatin1String("jasa") ? QStringLiteral("katalog") : QStringLiteral("paket");
            QTest::addRow("%s, putus", qPrintable(tab)) << tab << "putus"
                                                        << "Tidak ada koneksi ke server.";
            QTest::addRow("%s, ditolak", qPrintable(tab)) << tab << "ditolak"
                                                          << "Server sedang sibuk.";
            QTest::addRow("%s, tak terbaca", qPrintable(tab))
                << tab << "rusak" << QStringLiteral("Data %1 tidak dapat dibaca.").arg(data);
        }
    }
    void galatDanCobaLagi() {
        QFETCH(QString, tab);
        QFETCH(QString, gagal);
        QFETCH(QString, pesan);
        const bool paket = tab == QLatin1String("paket");
        const QString jalur = paket ? jalurPaket : jalurKatalog;
        const Jawaban awal =
            paket ? Jawaban::data(paketDua)
                  : daftar({entri(1, QStringLiteral("Busi")), entri(2, QStringLiteral("Aki"))});
        u.rute("GET", jalur, awal);
        QVERIFY(buka());
        if (paket)
            bukaTab(tab);
        const auto jumlahKartu = [&] {
            return (paket ? kartuPaket(panel()) : kartuItem(panel())).size();
        };
        QVERIFY(putarSampai([&] { return jumlahKartu() == 2; }));

        // The last case is valid JSON but an object where a list is expected, so it tests the
        // reading of the reply and not the parser.
        u.rute("GET", jalur,
               gagal == QLatin1String("putus") ? putus()
               : gagal == QLatin1String("ditolak")
                   ? Jawaban::galat(503, QStringLiteral("sibuk"),
                                    QStringLiteral("Server sedang sibuk."))
                   : Jawaban::data(R"({"rows":[]})"));
        // Typing is what starts the failing load, so the count is taken first. The text "x" also
        // serves at the end, where the retry must send it again.
        const qsizetype sebelum = u.log(jalur).size();
        ketik(QStringLiteral("x"));
        QVERIFY(putarSampai([&] { return uji_katalog::pesan(panel()) == pesan; }));
        // A dropped connection is tried again by the network stack itself.
        const qsizetype setelahGagal = u.log(jalur).size();
        QVERIFY(setelahGagal > sebelum);
        QVERIFY(anakTampil(panel(), QStringLiteral("katalog-coba-lagi")));
        QVERIFY(!memuat(panel()));
        // The two checks belong together: no card is visible, yet the footer still counts the 2
        // entries of the first load. The old list is covered by the message, not thrown away.
        QCOMPARE(jumlahKartu(), 0);
        QCOMPARE(footer(panel())->isi().total, 2);

        u.rute("GET", jalur,
               paket ? Jawaban::data(R"([{"id":9,"name":"Paket Aki","price":300000}])")
                     : daftar({entri(3, QStringLiteral("Lampu"))}));
        // The route was changed to a working one just before. The comparison with setelahGagal
        // shows that one click sends one request.
        klik(anakTampil(panel(), QStringLiteral("katalog-coba-lagi")));
        QVERIFY(putarSampai([&] { return jumlahKartu() == 1; }));
        QCOMPARE(uji_katalog::pesan(panel()), QString());
        QCOMPARE(u.log(jalur).size(), setelahGagal + 1);
        QCOMPARE(nilaiKueri(u.log(jalur).last(), QStringLiteral("q")), QStringLiteral("x"));
    }

    // The categories of a kind are shown only when they are that kind's: a late reply for
    // the kind left changes nothing, and until the kind's own arrive no chip shows.
    void kategoriPerJenis() {
        // Each category reply is held back, and its content depends on the kind asked for. The
        // test can so decide when the services' reply lands, namely after the tab has moved on to
        // parts.
        u.rute("GET", jalurKategori, [](const PermintaanTercatat &p) {
            return ServerApiUji::tahan(p.kueri == QLatin1String("type=jasa")
                                           ? Jawaban::data(R"([{"id":1,"name":"Berkala"}])")
                                           : Jawaban::data(R"([{"id":2,"name":"Filter"}])"));
        });
        const auto lepas = u.server.lepasSaatKeluar();
        j = std::make_unique<Jendela>();
        QVERIFY(putarSampai([&] { return !u.log(jalurKategori).isEmpty(); }));
        QCOMPARE(chipTampil(panel()), QStringList());
        bukaTab(QStringLiteral("part"));
        QCOMPARE(chipTampil(panel()), QStringList());
        // The services' categories land after the kind was left.
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 2; }));
        // Lets go of one reply, the services', which was asked for first. The parts' reply stays
        // held, so a chip that appeared now could only come from the wrong kind.
        QVERIFY(u.server.lepasSatu());
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1 && u.hanyaTertahan(); }));
        QCOMPARE(chipTampil(panel()), QStringList());
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return !chipTampil(panel()).isEmpty(); }));
        QCOMPARE(chipTampil(panel()), (QStringList{"Semua", "Filter"}));
        QVERIFY(chip(panel(), QStringLiteral("Semua"))->isChecked());
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(chipTampil(panel()), (QStringList{"Semua", "Filter"}));

        // A kind whose server has none shows no row at all, not even "Semua".
        u.rute("GET", jalurKategori, Jawaban::data("[]"));
        bukaTab(QStringLiteral("jasa"));
        // The third request, after services, parts and services again: coming back to a kind asks
        // the server anew, so the "Berkala" of the first reply does not return.
        QVERIFY(putarSampai([&] { return u.log(jalurKategori).size() == 3; }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(chipTampil(panel()), QStringList());
        QVERIFY(!anakTampil(panel(), QStringLiteral("katalog-chip-kiri")));
        QVERIFY(!anakTampil(panel(), QStringLiteral("katalog-chip-kanan")));
    }

    // "Memuat…" with the spinner while the first load runs; an empty reply with an empty
    // search names the empty text between the quotes.
    void kosongDanMemuat() {
        u.rute("GET", jalurKatalog, ServerApiUji::tahan(Jawaban::data("[]")));
        const auto lepas = u.server.lepasSaatKeluar();
        // The screen is built here and not with buka(), which waits for the spinner to go out;
        // with the reply held back that would run into its time limit.
        j = std::make_unique<Jendela>();
        QVERIFY(putarSampai([&] { return !logKatalog().isEmpty(); }));
        QCOMPARE(pesan(panel()), QStringLiteral("Memuat…"));
        QVERIFY(memuat(panel()));
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return !memuat(panel()); }));
        QCOMPARE(pesan(panel()), QStringLiteral("Tidak ada item yang cocok dengan “”."));
        QVERIFY(!anakTampil(panel(), QStringLiteral("katalog-coba-lagi")));
        QCOMPARE(footer(panel())->teksRentang(), QStringLiteral("Tidak ada item"));
    }

    // Paging runs over the server's reply: 50 entries at 48 are two pages; page 2 and
    // then size 12 is page 1 of 5.
    void halaman() {
        u.rute("GET", jalurKatalog, banyak(50));
        QVERIFY(buka());
        FooterHalaman *f = footer(panel());
        // The page size at the start is 24, so 50 entries fill the first page.
        QCOMPARE(kartuItem(panel()).size(), 24);
        klik(tombol(f, QStringLiteral("ukuran-48")));
        QCOMPARE(kartuItem(panel()).size(), 48);
        QCOMPARE(f->teksRentang(), QStringLiteral("Menampilkan 1–48 dari 50 item"));
        QVERIFY(anakTampil(f, QStringLiteral("halaman-2")));
        QVERIFY(!anakTampil(f, QStringLiteral("halaman-3")));
        // The second page holds what is left of 50 after 48, the two entries 49 and 50.
        klik(tombol(f, QStringLiteral("halaman-2")));
        QCOMPARE(namaKartu(kartuItem(panel())), namaBanyak(49, 50));
        klik(tombol(f, QStringLiteral("ukuran-12")));
        // A change of size goes back to the first page and does not look for the entries shown
        // before. At 12 a page, 50 entries need 5 pages, the last with 2 entries.
        QCOMPARE(f->isi().halaman, 1);
        QCOMPARE(f->isi().perHalaman, 12);
        QCOMPARE(namaKartu(kartuItem(panel())), namaBanyak(1, 12));
        QVERIFY(anakTampil(f, QStringLiteral("halaman-5")));
        QVERIFY(!anakTampil(f, QStringLiteral("halaman-6")));
        // Paging asks the server nothing.
        QCOMPARE(logKatalog().size(), 1);
        // Cards sit at most 320 wide, 10 apart, 108 high.
        const QList<QWidget *> k = kartuItem(panel());
        QVERIFY(k[0]->width() <= 320);
        QCOMPARE(k[0]->height(), 108);
        // QRect::right() is the last pixel inside the card, one less than x plus width, hence the
        // extra 1. With a card at 0 that is 300 wide, right() is 299; the next at 310 gives 310 -
        // 299 - 1 = 10.
        QCOMPARE(k[1]->x() - k[0]->geometry().right() - 1, 10);
    }

    // A page beyond the last, after a reload shrinks the list, shows the last page; the
    // page asked for is kept and comes back with a longer list.
    void halamanDijepit() {
        u.rute("GET", jalurKatalog, banyak(50));
        QVERIFY(buka());
        FooterHalaman *f = footer(panel());
        klik(tombol(f, QStringLiteral("ukuran-12")));
        klik(tombol(f, QStringLiteral("halaman-5")));
        QCOMPARE(namaKartu(kartuItem(panel())), namaBanyak(49, 50));
        u.rute("GET", jalurKatalog, banyak(20));
        // Loads again without touching the footer, so the page asked for is still 5. Twenty
        // entries at 12 a page make 2 pages, and the second shows entries 13 to 20.
        tunggu(j->layar->muatKatalog());
        QCOMPARE(namaKartu(kartuItem(panel())), namaBanyak(13, 20));
        QCOMPARE(f->isi().halaman, 2);
        QCOMPARE(f->teksRentang(), QStringLiteral("Menampilkan 13–20 dari 20 item"));
        u.rute("GET", jalurKatalog, banyak(50));
        tunggu(j->layar->muatKatalog());
        // Nobody clicked a page in between: 5 comes back by itself, because the shorter list
        // limited what was shown and not what was asked for.
        QCOMPARE(f->isi().halaman, 5);
        QCOMPARE(namaKartu(kartuItem(panel())), namaBanyak(49, 50));
    }

    // The package tab loads packages (not the catalogue), searches them after the wait, and
    // back on the same kind the catalogue and categories load again for the search text,
    // with "Semua" chosen.
    void tabPaket() {
        u.rute("GET", jalurKategori, Jawaban::data(kategoriDua));
        u.rute("GET", jalurPaket, [](const PermintaanTercatat &p) {
            return nilaiKueri(p, QStringLiteral("q")).isEmpty()
                       ? Jawaban::data(paketDua)
                       : Jawaban::data(R"([{"id":8,"name":"Paket Rem","price":95000}])");
        });
        QVERIFY(buka());
        QVERIFY(putarSampai([&] { return chip(panel(), QStringLiteral("Rem")); }));
        // Chooses a category before leaving, so that the end of the test can show it was dropped,
        // although the kind is "jasa" before and after.
        klik(chip(panel(), QStringLiteral("Rem")));
        QVERIFY(selesaiMuat(2));
        u.server.bersihkanLog();

        bukaTab(QStringLiteral("paket"));
        QVERIFY(putarSampai([&] { return kartuPaket(panel()).size() == 2; }));
        // With an empty search the package query has no q at all, while the catalogue sends an
        // empty one.
        QCOMPARE(u.log(jalurPaket).last().kueri, QStringLiteral("kind=motor"));
        QCOMPARE(chipTampil(panel()), QStringList());
        const QList<QWidget *> k = kartuPaket(panel());
        QCOMPARE(teks(k[0], QStringLiteral("kartu-kode")), QStringLiteral("PKG-1001 · 2 item"));
        QCOMPARE(teks(k[1], QStringLiteral("kartu-kode")), QStringLiteral("Paket · 3 item"));
        QCOMPARE(teks(k[1], QStringLiteral("kartu-harga")), QStringLiteral("Rp 95.000"));
        QCOMPARE(k[0]->height(), 132);

        ketik(QStringLiteral("rem"));
        QVERIFY(putarSampai([&] { return kartuPaket(panel()).size() == 1; }));
        QCOMPARE(u.log(jalurPaket).last().kueri, QStringLiteral("q=rem&kind=motor"));
        // The log was cleared before the tab was opened, so neither the tab nor the typing has
        // asked for the catalogue. The search text applies to the list in view.
        QVERIFY(logKatalog().isEmpty());

        bukaTab(QStringLiteral("jasa"));
        QVERIFY(selesaiMuat(1));
        QCOMPARE(logKatalog().size(), 1);
        // The text typed on the package tab goes along as q. The category chosen earlier does not:
        // category_id=6 is missing.
        QCOMPARE(logKatalog().last().kueri,
                 QStringLiteral("q=rem&type=jasa&kind=motor&with_tiers=1&limit=50"));
        QVERIFY(putarSampai([&] { return u.log(jalurKategori).size() == 1; }));
        QVERIFY(putarSampai([&] { return chip(panel(), QStringLiteral("Semua")); }));
        QVERIFY(chip(panel(), QStringLiteral("Semua"))->isChecked());
        QVERIFY(!chip(panel(), QStringLiteral("Rem"))->isChecked());
    }

    // The contents dialog from the server's split: struck gross values only where there is
    // a discount, the note when not blank, the above-normal remark.
    void isiPaket_data() {
        QTest::addColumn<QByteArray>("detail");
        QTest::addColumn<QString>("tarif");
        QTest::addColumn<QString>("catatan");
        // One text per row in the form name, gross, share, parted by a bar. An empty middle part
        // means that the row has no struck gross value.
        QTest::addColumn<QStringList>("baris");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("diAtas");
        // The shares follow the gross values: 30.000 × 140.000 / 180.000 is 23.333 and 150.000 ×
        // 140.000 / 180.000 is 116.667, rounded, and together they give the 140.000 of the total.
        QTest::newRow("dengan potongan") << detailPotongan << "PKG-1001 · tarif Motor Rp 140.000"
                                         << "Servis rutin"
                                         << QStringList{"Ganti oli  × 1|Rp 30.000|Rp 23.333",
                                                        "Oli mesin 1 L  × 2|Rp 150.000|Rp 116.667"}
                                         << "Rp 140.000" << false;
        // The tariff line shows the package's price of 300.000, the total the sum of its contents,
        // 250.000. The note is a single space and must count as none, and the empty code is
        // replaced by "Paket".
        QTest::newRow("di atas normal")
            << detailDiAtas << "Paket · tarif Motor Rp 300.000"
            << "" << QStringList{"Jasa pasang aki  × 1||Rp 30.000", "Aki 45 Ah  × 1||Rp 220.000"}
            << "Rp 250.000" << true;
    }
    void isiPaket() {
        QFETCH(QByteArray, detail);
        QFETCH(QString, tarif);
        QFETCH(QString, catatan);
        QFETCH(QStringList, baris);
        QFETCH(QString, total);
        QFETCH(bool, diAtas);
        u.rute("GET", jalurPaket, Jawaban::data(paketDua));
        u.rute("GET", jalurDetail, Jawaban::data(detail));
        QVERIFY(buka());
        bukaTab(QStringLiteral("paket"));
        QVERIFY(putarSampai([&] { return kartuPaket(panel()).size() == 2; }));
        klik(tombol(kartuPaket(panel()).first(), QStringLiteral("kartu-info")));
        QWidget *d = dialog();
        QVERIFY(d);
        QCOMPARE(u.log(jalurDetail).last().kueri, QStringLiteral("kind=motor"));
        QCOMPARE(teks(d, QStringLiteral("isi-paket-tarif")), tarif);
        // Searched without teks(), because for a package without a note the label may be missing
        // altogether; that is compared as an empty text.
        const QLabel *c = d->findChild<QLabel *>(QStringLiteral("isi-paket-catatan"));
        QCOMPARE(c ? c->text() : QString(), catatan);
        QStringList tampil;
        for (const QWidget *b : d->findChildren<QWidget *>(QStringLiteral("isi-paket-baris"))) {
            const QLabel *kotor = b->findChild<QLabel *>(QStringLiteral("isi-paket-kotor"));
            QVERIFY(!kotor || kotor->font().strikeOut());
            tampil.append(teks(b, QStringLiteral("isi-paket-nama")) + QLatin1Char('|') +
                          (kotor ? kotor->text() : QString()) + QLatin1Char('|') +
                          teks(b, QStringLiteral("isi-paket-porsi")));
        }
        QCOMPARE(tampil, baris);
        QCOMPARE(teks(d, QStringLiteral("isi-paket-total")), total);
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("isi-paket-di-atas-normal")) != nullptr,
                 diAtas);
        klik(tombol(d, QStringLiteral("isi-paket-tutup")));
        QVERIFY(putarSampai([&] { return !dialogTerbuka(j->layar); }));
        // Opening and closing the dialog is just a look at the package; the bill must stay empty.
        QVERIFY(j->layar->draft().items().isEmpty());
    }

    // Adding a package loads its detail afresh; a component already on the bill refuses it
    // with the bill's reason, a failed load says so, and nothing is added then.
    void tambahPaket_data() {
        QTest::addColumn<QString>("sudahAda");
        QTest::addColumn<QByteArray>("detail");
        // The status chooses the detail's reply: 200 sends the bytes of the row, 0 cuts the
        // connection, and another number is sent as an error with the server's text.
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("notis");
        QTest::addColumn<int>("baris");
        QTest::newRow("ditambahkan")
            << "" << detailPotongan << 200
            << QStringList{"Paket \"Paket Servis Ringan\" ditambahkan", "2 item · Rp 140.000"} << 2;
        QTest::newRow("di atas normal")
            << "" << detailDiAtas << 200
            << QStringList{"Paket \"Paket Aki\" ditambahkan",
                           "2 item · Rp 250.000 (tarif paket di atas harga normal isinya)"}
            << 2;
        // The addition is all or nothing. The oil in the package is not on the bill yet, but
        // because "Ganti oli" is, neither is added and the count stays at 1.
        QTest::newRow("komponen sudah di nota")
            << "Ganti oli" << detailPotongan << 200
            << QStringList{"Tidak bisa menambah paket",
                           "\"Ganti oli\" sudah ada di nota ini. Hapus dulu barisnya, atau "
                           "selesaikan/kosongkan nota ini sebelum tambah paket."}
            << 1;
        QTest::newRow("ditolak server")
            << "" << QByteArray() << 410 << QStringList{"Gagal memuat paket", "Paket tidak aktif."}
            << 0;
        QTest::newRow("tanpa koneksi")
            << "" << QByteArray() << 0
            << QStringList{"Gagal memuat paket", "Tidak ada koneksi ke server."} << 0;
        // The reply can be parsed, but "package" is a number instead of an object. The notice then
        // gives the general "Coba lagi.".
        QTest::newRow("tak terbaca") << "" << QByteArray(R"({"package":1})") << 200
                                     << QStringList{"Gagal memuat paket", "Coba lagi."} << 0;
    }
    void tambahPaket() {
        QFETCH(QString, sudahAda);
        QFETCH(QByteArray, detail);
        QFETCH(int, status);
        QFETCH(QStringList, notis);
        QFETCH(int, baris);
        // The entry has the id and name of the service inside detailPotongan. That makes the line
        // added from its card the same item as the one in the package.
        u.rute("GET", jalurKatalog,
               daftar({entri(11, QStringLiteral("Ganti oli"), "jasa", 30000)}));
        u.rute("GET", jalurPaket, Jawaban::data(paketDua));
        u.rute("GET", jalurDetail,
               status == 200 ? Jawaban::data(detail)
               : status == 0 ? putus()
                             : Jawaban::galat(status, QStringLiteral("paket_nonaktif"),
                                              QStringLiteral("Paket tidak aktif.")));
        QVERIFY(buka());
        if (!sudahAda.isEmpty())
            klik(
                tombol(kartuBernama(kartuItem(panel()), sudahAda), QStringLiteral("kartu-tambah")));
        bukaTab(QStringLiteral("paket"));
        QVERIFY(putarSampai([&] { return kartuPaket(panel()).size() == 2; }));
        // Adding from the card leaves a notice of its own. Without closing it the wait below would
        // end at once and read the wrong text.
        tutupNotis(j->layar);
        klik(tombol(kartuPaket(panel()).first(), QStringLiteral("kartu-tambah")));
        QVERIFY(putarSampai([&] { return !notisTampil(j->layar).isEmpty(); }));
        const QStringList tampil = notisTampil(j->layar);
        QCOMPARE(tampil, notis);
        QCOMPARE(j->layar->draft().items().size(), baris);
        // A read cut off is tried once more.
        QCOMPARE(u.log(jalurDetail).size(), status == 0 ? 2 : 1);
    }

    // The stock line and "Tambah" of the server's entries, with what the bill holds.
    void stok_data() {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<qint64>("harga");
        QTest::addColumn<qint64>("stok"); // -1: no figure
        QTest::addColumn<qint64>("dipesan");
        QTest::addColumn<int>("ditambah");
        QTest::addColumn<QString>("baris");
        QTest::addColumn<QString>("warna");
        QTest::addColumn<QString>("teksHarga");
        QTest::addColumn<bool>("aktif");
        // 5 in stock and 5 reserved leave 0. Because there are pieces on the shelf, the line says
        // that others have them and not that the stock is gone.
        QTest::newRow("semua dipakai lain")
            << "part" << qint64(25000) << qint64(5) << qint64(5) << 0 << "Dipakai WO/nota lain"
            << "galat"
            << "Rp 25.000" << false;
        QTest::newRow("habis") << "part" << qint64(25000) << qint64(0) << qint64(0) << 0
                               << "Stok habis"
                               << "galat"
                               << "Rp 25.000" << false;
        // 0 in stock less 2 reserved would be -2. The physical stock decides first, so the line
        // reads "Stok habis" and no negative figure appears.
        QTest::newRow("dipesan lebih dari fisik")
            << "part" << qint64(25000) << qint64(0) << qint64(2) << 0 << "Stok habis"
            << "galat"
            << "Rp 25.000" << false;
        QTest::newRow("sebagian dipesan") << "part" << qint64(25000) << qint64(5) << qint64(2) << 0
                                          << "Stok 3 · fisik 5, 2 terpakai"
                                          << "peringatan"
                                          << "Rp 25.000" << true;
        // 5 less 2 reserved leaves 3, and the 3 on the bill use them up. The line keeps its text,
        // as it does not count the bill; the button is what gets locked.
        QTest::newRow("sisanya di nota") << "part" << qint64(25000) << qint64(5) << qint64(2) << 3
                                         << "Stok 3 · fisik 5, 2 terpakai"
                                         << "peringatan"
                                         << "Rp 25.000" << false;
        QTest::newRow("stok ribuan")
            << "part" << qint64(25000) << qint64(1500) << qint64(0) << 0 << "Stok 1.500"
            << "redup"
            << "Rp 25.000" << true;
        // A part without a figure cannot be sold, even though it has a price. A service without
        // one can, as the last row shows: it has no stock to run out of.
        QTest::newRow("tanpa angka stok")
            << "part" << qint64(25000) << qint64(-1) << qint64(0) << 0 << "Stok belum tercatat"
            << "galat"
            << "Rp 25.000" << false;
        QTest::newRow("jasa tanpa tarif")
            << "jasa" << qint64(0) << qint64(-1) << qint64(0) << 0 << "Jasa"
            << "redup"
            << "Belum ada tarif" << false;
        QTest::newRow("jasa") << "jasa" << qint64(90000) << qint64(-1) << qint64(0) << 2 << "Jasa"
                              << "redup"
                              << "Rp 90.000" << true;
    }
    void stok() {
        QFETCH(QString, jenis);
        QFETCH(qint64, harga);
        QFETCH(qint64, stok);
        QFETCH(qint64, dipesan);
        QFETCH(int, ditambah);
        QFETCH(QString, baris);
        QFETCH(QString, warna);
        QFETCH(QString, teksHarga);
        QFETCH(bool, aktif);
        // A negative stock in the row leaves the key out of the reply. The same single entry is
        // sent whichever kind is asked for, so the tab opened below has to fit its type.
        u.rute("GET", jalurKatalog,
               daftar({entri(3, QStringLiteral("Kampas rem"), jenis, harga,
                             stok < 0 ? std::nullopt : std::optional<qint64>(stok), dipesan)}));
        QVERIFY(buka());
        bukaTab(jenis == QLatin1String("jasa") ? QStringLiteral("jasa") : QStringLiteral("part"));
        QVERIFY(putarSampai([&] { return kartuItem(panel()).size() == 1; }));
        // The same card is clicked and then read. This holds because a change of the bill updates
        // the card in place; building new cards would leave k pointing at a deleted one.
        QWidget *k = kartuItem(panel()).first();
        for (int i = 0; i < ditambah; ++i)
            klik(tombol(k, QStringLiteral("kartu-tambah")));
        QCOMPARE(j->layar->draft().qtyDi(QStringLiteral("Kampas rem")), double(ditambah));
        QCOMPARE(teks(k, QStringLiteral("kartu-stok")), baris);
        const Palet &w = AppTheme::terpasang().warna;
        // Three colours are told apart here: error for nothing left to sell, warning when a part
        // of the stock is reserved, and the dim text colour for the rest.
        const QColor harapan = warna == QLatin1String("galat")        ? w.galat
                               : warna == QLatin1String("peringatan") ? w.peringatan
                                                                      : w.teksRedup;
        QCOMPARE(k->findChild<QLabel *>(QStringLiteral("kartu-stok"))
                     ->palette()
                     .color(QPalette::WindowText),
                 harapan);
        QCOMPARE(teks(k, QStringLiteral("kartu-harga")), teksHarga);
        QCOMPARE(tombol(k, QStringLiteral("kartu-tambah"))->isEnabled(), aktif);
        if (ditambah > 0)
            QCOMPARE(teks(k, QStringLiteral("kartu-jumlah")), frt::qtyTeks(ditambah));
    }

    // Enter in the search field searches at once and puts the one entry that answers on
    // the bill through the card's own checks; the field is emptied for the next code. No
    // answer is told, several leave the list to choose from.
    void pindaiKode_data() {
        // Before the scan, "klik": one unit added from its card; "wo": a work-order bill on
        // screen. A null reply: the connection drops.
        QTest::addColumn<QString>("sebelum");
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("kode");
        QTest::addColumn<int>("kali");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QStringList>("notis");
        QTest::addColumn<QString>("medan");
        QTest::addColumn<QString>("pesan");
        const auto aki = [](qint64 stok) {
            return tulis(
                {entri(4, QStringLiteral("Aki 45 Ah"), QStringLiteral("part"), 220000, stok)});
        };
        // Two names for one search. "busi ngk" equals the second name when case is ignored and so
        // picks it; "busi" begins both and equals neither, so nothing is added.
        const QByteArray duaBusi =
            tulis({entri(1, QStringLiteral("Busi Iridium")), entri(2, QStringLiteral("Busi NGK"))});
        // The code stands nowhere in the entry that comes back. Being the single entry in the
        // reply is enough for it to be taken, since the server did the matching.
        QTest::newRow("satu jawaban") << "" << aki(5) << "8991002004" << 1 << "Aki 45 Ah" << 1.0
                                      << QStringList{"Ditambahkan: Aki 45 Ah", ""} << ""
                                      << "";
        QTest::newRow("dipindai lagi")
            << "" << aki(5) << "8991002004" << 2 << "Aki 45 Ah" << 2.0
            << QStringList{"Ditambahkan: Aki 45 Ah", "Jumlah ditambah 1"} << ""
            << "";
        QTest::newRow("nama persis di antara beberapa")
            << "" << duaBusi << "busi ngk" << 1 << "Busi NGK" << 1.0
            << QStringList{"Ditambahkan: Busi NGK", ""} << ""
            << "";
        QTest::newRow("beberapa") << "" << duaBusi << "busi" << 1 << "Busi NGK" << 0.0
                                  << QStringList() << "busi"
                                  << "";
        QTest::newRow("tidak ada") << "" << QByteArray("[]") << "8990000" << 1 << "Aki 45 Ah" << 0.0
                                   << QStringList{"Tidak ada item untuk “8990000”", ""} << "8990000"
                                   << "Tidak ada item yang cocok dengan “8990000”.";
        // A refusal leaves the code in the field, while a successful scan empties it. The item is
        // shown in the list but does not reach the bill.
        QTest::newRow("stok habis")
            << "" << aki(0) << "8991002004" << 1 << "Aki 45 Ah" << 0.0
            << QStringList{"Stok tidak cukup", "Stok \"Aki 45 Ah\" sudah habis."} << "8991002004"
            << "";
        // One unit is already on the bill from the click and the stock is 1, so the scan is
        // refused and the quantity stays 1.
        QTest::newRow("sisanya sudah di nota")
            << "klik" << aki(1) << "8991002004" << 1 << "Aki 45 Ah" << 1.0
            << QStringList{"Stok tidak cukup", "Sisa stok \"Aki 45 Ah\" hanya 1."} << "8991002004"
            << "";
        QTest::newRow("tagihan work order")
            << "wo" << aki(5) << "8991002004" << 1 << "Aki 45 Ah" << 0.0
            << QStringList{"Tidak bisa menambah item",
                           "Item tagihan work order diubah lewat Work Order."}
            << "8991002004"
            << "";
        QTest::newRow("tanpa koneksi") << "" << QByteArray() << "8991002004" << 1 << "Aki 45 Ah"
                                       << 0.0 << QStringList() << "8991002004"
                                       << "Tidak ada koneksi ke server.";
    }
    void pindaiKode() {
        QFETCH(QString, sebelum);
        QFETCH(QByteArray, balasan);
        QFETCH(QString, kode);
        QFETCH(int, kali);
        QFETCH(QString, nama);
        QFETCH(double, qty);
        QFETCH(QStringList, notis);
        QFETCH(QString, medan);
        QFETCH(QString, pesan);
        // A null QByteArray stands for the dropped connection, while "[]" is a real reply without
        // entries. isNull() keeps the two apart.
        u.rute("GET", jalurKatalog, balasan.isNull() ? putus() : Jawaban::data(balasan));
        QVERIFY(buka());
        if (sebelum == QLatin1String("klik"))
            klik(tombol(kartuBernama(kartuItem(panel()), nama), QStringLiteral("kartu-tambah")));
        if (sebelum == QLatin1String("wo"))
            j->layar->muatWo(mock_wo::mockWorkOrder().first());
        // Read after the work order has come on screen, because its bill has lines of its own. A
        // refused scan must leave their number as it was, which need not be 0.
        const QList<ItemNota> baris = j->layar->draft().items();
        for (int i = 0; i < kali; ++i)
            QVERIFY(pindai(kode));
        QCOMPARE(notisTampil(j->layar), notis);
        QCOMPARE(j->layar->draft().qtyDi(nama), qty);
        if (qty == 0)
            QCOMPARE(j->layar->draft().items().size(), baris.size());
        QCOMPARE(j->cari()->text(), medan);
        QCOMPARE(uji_katalog::pesan(panel()), pesan);
        // The rows with a message show no cards, so there is nothing to count in them.
        if (!pesan.isEmpty())
            return;
        // The entries that answered stay shown.
        QCOMPARE(kartuItem(panel()).size(), QJsonDocument::fromJson(balasan).array().size());
    }

    // The switch in server mode reloads the catalogue for the new kind (and the packages
    // on the package tab), not the categories.
    void gantiUnitMemuatUlang() {
        u.rute("GET", jalurPaket, Jawaban::data(paketDua));
        QVERIFY(buka());
        // The switch is used from the package tab. Both lists must still be asked for again,
        // because the item prices behind the tab depend on the vehicle kind too.
        bukaTab(QStringLiteral("paket"));
        QVERIFY(putarSampai([&] { return kartuPaket(panel()).size() == 2; }));
        u.server.bersihkanLog();
        klik(tombol(panel(), QStringLiteral("katalog-unit-mobil")));
        QVERIFY(
            putarSampai([&] { return !logKatalog().isEmpty() && !u.log(jalurPaket).isEmpty(); }));
        QCOMPARE(nilaiKueri(logKatalog().last(), QStringLiteral("kind")), QStringLiteral("mobil"));
        QCOMPARE(u.log(jalurPaket).last().kueri, QStringLiteral("kind=mobil"));
        // Gives a category request that should not come the time to arrive; checked at once, an
        // empty log would prove nothing.
        QTest::qWait(100);
        QVERIFY(u.log(jalurKategori).isEmpty());
        QCOMPARE(j->layar->langsung().unit(), JenisUnit::mobil);
    }

    // A bill that comes on screen follows the switch (hidden for a work order); on the
    // package tab a bill of another vehicle kind, as a resumed car bill is, gets the
    // packages priced for it.
    void ikutNotaDiLayar() {
        u.rute("GET", jalurPaket, Jawaban::data(paketDua));
        QVERIFY(buka());
        bukaTab(QStringLiteral("paket"));
        QVERIFY(putarSampai([&] { return kartuPaket(panel()).size() == 2; }));
        u.server.bersihkanLog();
        const WorkOrder wo = mock_wo::mockWorkOrder().first();
        j->layar->muatWo(wo);
        QVERIFY(!anakTampil(panel(), QStringLiteral("katalog-unit")));
        // Changes the direct-sale bill while the work order hides it. Nothing may be loaded yet,
        // as that bill is not on screen; the reload follows when it comes back.
        j->layar->langsung().setUnit(JenisUnit::mobil);
        QTest::qWait(100);
        QVERIFY(u.log(jalurPaket).isEmpty());
        j->layar->kembaliKeLangsung();
        QVERIFY(anakTampil(panel(), QStringLiteral("katalog-unit")));
        QVERIFY(tombol(panel(), QStringLiteral("katalog-unit-mobil"))->isChecked());
        QVERIFY(!tombol(panel(), QStringLiteral("katalog-unit-motor"))->isChecked());
        // The reload starts on the return to the direct-sale bill, since the packages in view were
        // priced for motor and the bill is now a car's.
        QVERIFY(putarSampai([&] { return !u.log(jalurPaket).isEmpty() && !memuat(panel()); }));
        QCOMPARE(u.log(jalurPaket).last().kueri, QStringLiteral("kind=mobil"));
        // The same kind again needs nothing new.
        j->layar->muatWo(wo);
        j->layar->kembaliKeLangsung();
        QTest::qWait(100);
        // Still the single request from before: going to the work order and back with the kind
        // unchanged loads no packages.
        QCOMPARE(u.log(jalurPaket).size(), 1);
    }

    // A reply that lands after the screen closed changes nothing and touches nothing.
    void layarTutupSaatMemuat() {
        u.rute("GET", jalurKatalog, ServerApiUji::tahan(banyak(3)));
        u.rute("GET", jalurKategori, ServerApiUji::tahan(Jawaban::data(kategoriDua)));
        const auto lepas = u.server.lepasSaatKeluar();
        j = std::make_unique<Jendela>();
        // The two held replies are the catalogue and the categories of the start. Both have to be
        // waiting before the screen is deleted, or the test would not cover a late reply for each.
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 2; }));
        delete j->layar.data();
        // Let go after the screen is gone, so both replies arrive with no panel left to take them.
        // Waiting until nothing is under way makes sure they have been handled before the test
        // ends.
        u.server.lepasTertahan();
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(!j->layar);
    }
};

QTEST_MAIN(UjiKasirKatalog)
#include "kasir_katalog_test.moc"
