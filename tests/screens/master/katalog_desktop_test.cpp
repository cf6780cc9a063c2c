// The catalogue screen and its forms against the loopback server: what goes out for
// typing, chips and the kind switch, late replies, rights, the cells, the form
// checks, busy forms and refusals.

#include "data/ragu/kiriman.h"
#include "screens/bagian_shell.h"
#include "screens/master/katalog_desktop.h"
#include "screens/master/master_uji.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/toko_master_uji.h"
#include "theme/app_theme.h"
#include "utils/desimal.h"
#include "utils/format.h"
#include "utils/ribuan.h"
#include "widgets/footer_halaman.h"
#include "widgets/kolom_cari.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace uji;
using namespace uji_master;

// hak_data puts a Pengguna into a test column, and Qt Test carries column values as meta types.
// The macro has to stand at global scope, so it cannot move into the anonymous namespace below.
Q_DECLARE_METATYPE(Pengguna)

namespace {

// The path serves the list read (GET) and the create (POST) alike, and single records hang below
// it as "/5" or "/7/status". A log read by this path alone therefore mixes reads and creates,
// which is why some tests filter by method or clear the log first.
const QString jalurJasa = QStringLiteral("/master/services");
const QString jalurPart = QStringLiteral("/master/parts");

// Builds one page of a list reply from ready-made row objects. A negative `total` stands for the
// number of rows given, while an explicit 0 stays 0: halaman({}, 0, 0) gives
// {"rows":[],"total":0,"page":1,"page_size":0}. The page number is fixed at 1.
QByteArray halaman(const QList<QByteArray> &rows, int total = -1, int ukuran = 25) {
    QByteArray isi = "{\"rows\":[";
    for (qsizetype i = 0; i < rows.size(); ++i)
        isi += (i ? "," : "") + rows[i];
    return isi + "],\"total\":" + QByteArray::number(total < 0 ? rows.size() : total) +
           ",\"page\":1,\"page_size\":" + QByteArray::number(ukuran) + "}";
}

// `lain` is raw JSON appended inside the object, so it must begin with its own comma: jasa(2,
// "Spooring", ",\"is_active\":false") ends in "price_car":100000,"is_active":false}. `nama` is not
// escaped and must not contain a quote or backslash.
QByteArray jasa(int id, const char *nama, const QByteArray &lain = {}) {
    return "{\"id\":" + QByteArray::number(id) + ",\"code\":\"JSA-" + QByteArray::number(id) +
           "\",\"name\":\"" + nama + "\",\"price_car\":100000" + lain + "}";
}

// Same rule for `lain` as in jasa(). The plain record carries neither stock nor purchase price;
// ubahPartSkuTetap relies on that when it expects an empty purchase field, and on the 50000 when
// it expects "50.000".
QByteArray part(int id, const char *nama, const QByteArray &lain = {}) {
    return "{\"id\":" + QByteArray::number(id) + ",\"sku\":\"P-" + QByteArray::number(id) +
           "\",\"name\":\"" + nama + "\",\"sell_price\":50000" + lain + "}";
}

using Layar = Jendela<KatalogDesktop>;

} // namespace

// Each test sets the replies it needs, opens the screen in a window of its own, drives it through
// object names, waits with putarSampai for an asynchronous effect, and then compares what is shown
// with what the server logged or `toko` holds. `u` is shared by the whole run: init restores the
// four basic reads and empties the log before a test, but routes for writes set by an earlier test
// stay, so a test that writes must set its own. Tests about lost replies or stale copies call
// tokoBaru first, which points the routes at `toko`.
class UjiKatalogDesktop : public QObject {
    Q_OBJECT
    LayananUji u;
    // The register of the tests whose writes lose their reply; routes to it outlive a test.
    TokoMaster toko;

    // Setting a route again replaces the earlier answer, so this both prepares a test and undoes
    // an override of these reads, as partGagalMuatPertama does halfway. The ids matter to the
    // tests: services 1 (active) and 2 (inactive), part 5, and category 2 for the chip.
    void ruteDasar() {
        u.rute("GET", QStringLiteral("/master/categories"),
               Jawaban::data(R"([{"id":1,"name":"Berkala"},{"id":2,"name":"Rem"}])"));
        u.rute("GET", QStringLiteral("/master/units"), Jawaban::data(R"([{"id":1,"name":"pcs"}])"));
        u.rute("GET", jalurJasa,
               Jawaban::data(
                   halaman({jasa(1, "Servis"), jasa(2, "Spooring", ",\"is_active\":false")})));
        u.rute("GET", jalurPart, Jawaban::data(halaman({part(5, "Busi")})));
    }

    // The query strings of the logged requests to `jalur` in log order, so last() is the newest.
    // The method is not looked at: a POST to the same path would count as well.
    QStringList kueri(const QString &jalur) const {
        QStringList hasil;
        for (const PermintaanTercatat &p : u.log(jalur))
            hasil.append(p.kueri);
        return hasil;
    }

    // Opens the new-record form of `jenis` ("jasa" or "part"), fills it and saves once while
    // the server loses the reply; the form, once it keeps every input and says why, or null.
    QWidget *simpanTanpaBalasan(const Layar &l, const QString &jenis,
                                const QList<std::pair<QString, QString>> &isian) {
        // Object names are composed from `jenis`: "part" leads to "daftar-part",
        // "katalog-part-baru", "part-simpan" and "part-galat". Renaming one of these widgets
        // breaks the helper for that kind.
        const QString daftar = QStringLiteral("daftar-") + jenis;
        // The screen opens on the services, so this list is awaited first even when the form
        // wanted is that of a part.
        if (!selesaiMuat(l))
            return nullptr;
        if (jenis == u"part") {
            klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
            if (!selesaiMuat(l, daftar))
                return nullptr;
        }
        klik(anak(l.layar, QStringLiteral("katalog-%1-baru").arg(jenis)));
        // The form may be deleted while events are processed in the waits below; the QPointer then
        // turns null instead of dangling.
        QPointer<QWidget> f = dialog(l.layar);
        // The first unit is taken once the units arrive: the input is whole from then on.
        if (jenis == u"part" && !putarSampai([&] {
                return anak<QComboBox>(f, QStringLiteral("part-satuan"))->count() > 0;
            }))
            return nullptr;
        // Values are typed in the order given. They must already look the way the form will show
        // them apart from the thousands dots, because they are compared again below: a name in
        // lower case would come back capitalised and count as changed.
        for (const auto &[kunci, teks] : isian)
            isi(medan(f, kunci), teks);
        klik(anak(f, jenis + QStringLiteral("-simpan")));
        const QString galat = jenis + QStringLiteral("-galat");
        const bool terlihat = putarSampai([&] { return galatTerlihat(f, galat); });
        // Amount fields group their digits while typing, so the dots are taken out before
        // comparing: "98000" is shown as "98.000" and still counts as kept. An expected value
        // containing a dot could not match.
        const bool utuh = std::all_of(isian.cbegin(), isian.cend(), [&](const auto &p) {
            return medan(f, p.first)->text().remove(u'.') == p.second;
        });
        // Four things must hold: the message is in sight, it is the text for an uncertain outcome,
        // the inputs are whole, and the save button is enabled again. The last one matters to
        // tekanLagi, whose press would do nothing on a form still busy.
        if (!terlihat || teksAtauKosong(f, galat) != kiriman::teksTakPasti || !utuh ||
            !anak(f, jenis + QStringLiteral("-simpan"))->isEnabled())
            return nullptr;
        return f;
    }

    // The register behind the routes, empty, answering the next write as `putus` says.
    void tokoBaru(Putus putus) {
        // The reset comes first because it would also wipe `putus` and any record. For the same
        // reason tests add their stored records after calling this, not before.
        toko = {};
        toko.pasang(u);
        toko.putus = putus;
    }

    // Presses "Simpan" of the form `f` of `jenis` again; the question it opens, or null.
    QWidget *tekanLagi(const Layar &l, QWidget *f, const QString &jenis) {
        // The wait ends as soon as the topmost dialog is no longer `f`. That is also the case when
        // the form simply closed or when another dialog opened, so the name is checked afterwards
        // and both of these give null.
        klik(anak(f, jenis + QStringLiteral("-simpan")));
        if (!putarSampai([&] { return dialog(l.layar) != f; }))
            return nullptr;
        QWidget *tanya = dialog(l.layar);
        return tanya && tanya->objectName() == u"tanya-ragu" ? tanya : nullptr;
    }

    // A list that does not exist yet counts as still loading, so this can be called straight after
    // a tab click. It does not tell success from failure, and it may be true before a reload has
    // begun; tests that trigger one wait for the request or the new rows instead.
    bool selesaiMuat(const Layar &l, const QString &daftar = QStringLiteral("daftar-jasa")) {
        return putarSampai([&] {
            const auto *d = anak(l.layar, daftar);
            return d && !anak(d, QStringLiteral("daftar-memuat"));
        });
    }

private Q_SLOTS:
    void initTestCase() {
        // The program's look: the sizes that decide what a form shows without scrolling.
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji katalog_desktop"));
    }
    // Qt Test calls this before each test function and, for data-driven tests, before each row, so
    // rows do not see one another's list replies or requests.
    void init() {
        uji::jurnalKosong();
        ruteDasar();
        // The counts in the tests, such as a single list read after opening, start from this empty
        // log.
        u.server.bersihkanLog();
    }

    // Four key presses in two bursts must end in one request, with the text trimmed: "re" then "m
    // " gives q=rem. A request per key would make the list of queries longer than the one expected
    // entry.
    void ketikSatuPermintaan() {
        Layar l;
        QVERIFY(selesaiMuat(l));
        QCOMPARE(kueri(jalurJasa), QStringList{QStringLiteral("page=1&page_size=25")});
        QCOMPARE(
            baris(l.layar, QStringLiteral("baris-katalog-")),
            (QStringList{QStringLiteral("baris-katalog-1"), QStringLiteral("baris-katalog-2")}));
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("daftar-jumlah")),
                 QStringLiteral("2 jasa"));
        // Without clearing, the wait below would be satisfied at once by the read made on opening.
        u.server.bersihkanLog();
        QLineEdit *cari = l.layar->findChild<KolomCari *>()->medan();
        QTest::keyClicks(cari, QStringLiteral("re"));
        QTest::keyClicks(cari, QStringLiteral("m "));
        // The request is awaited before the list: right after typing, nothing is loading yet and
        // selesaiMuat could be true for the old rows.
        QVERIFY(putarSampai([&] { return !u.log(jalurJasa).isEmpty(); }));
        QVERIFY(selesaiMuat(l));
        QCOMPARE(kueri(jalurJasa), QStringList{QStringLiteral("q=rem&page=1&page_size=25")});

        // Spaces only: no search at all.
        u.server.bersihkanLog();
        // Emptying the field and typing three spaces happens without a pause for events between
        // them, so one request is expected for both. It must carry no q at all, the same query as
        // on opening.
        cari->setText(QString());
        QTest::keyClicks(cari, QStringLiteral("   "));
        QVERIFY(putarSampai([&] { return !u.log(jalurJasa).isEmpty(); }));
        QCOMPARE(kueri(jalurJasa), QStringList{QStringLiteral("page=1&page_size=25")});
    }

    // Three list reads take place: the opening one (row 8), q=lama, whose reply with row 7 is held
    // back, and q=lamax (row 8 again). When the held reply is let go last, row 7 must not replace
    // row 8.
    void balasanLamaDibuang() {
        u.rute("GET", jalurJasa, [](const PermintaanTercatat &p) {
            // The "&" in the prefix matters: without it "q=lamax&..." would match too and the
            // newer search would be held as well.
            if (p.kueri.startsWith(QLatin1String("q=lama&")))
                return ServerApiUji::tahan(Jawaban::data(halaman({jasa(7, "Lama")})));
            return Jawaban::data(halaman({jasa(8, "Baru")}));
        });
        // The returned object is kept in a variable so that it lives until the function ends,
        // which includes the early return of a failing QVERIFY. A bare call would destroy it at
        // once.
        const auto lepas = u.server.lepasSaatKeluar();
        Layar l;
        QVERIFY(selesaiMuat(l));
        QLineEdit *cari = l.layar->findChild<KolomCari *>()->medan();
        QTest::keyClicks(cari, QStringLiteral("lama"));
        // The request for "lama" must be out before the next key is pressed. Otherwise the typing
        // would be gathered into a single search for "lamax" and there would be no late reply to
        // test.
        QVERIFY(putarSampai([&] { return kueri(jalurJasa).size() == 2; }));
        QTest::keyClicks(cari, QStringLiteral("x"));
        // The first page shows the same row: the newer search must have been asked first.
        QVERIFY(putarSampai([&] { return kueri(jalurJasa).size() == 3; }));
        QVERIFY(putarSampai([&] {
            return u.hanyaTertahan() && baris(l.layar, QStringLiteral("baris-katalog-")) ==
                                            QStringList{QStringLiteral("baris-katalog-8")};
        }));
        // The late reply arrives now and must change nothing.
        QVERIFY(u.server.tungguLaluLepas());
        // The reply must have been dealt with before the rows are read again; checking earlier
        // would pass merely because nothing had arrived yet.
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(baris(l.layar, QStringLiteral("baris-katalog-")),
                 QStringList{QStringLiteral("baris-katalog-8")});
    }

    // Covers the category chip and the switch between services and parts: a chip adds category_id
    // to the query, and changing the kind starts over with neither category nor search text.
    void gantiJenisDanChip() {
        Layar l;
        QVERIFY(selesaiMuat(l));
        // The chips come from the categories request, which is separate from the list, so a
        // finished list does not mean they are there.
        QVERIFY(putarSampai([&] { return anak(l.layar, QStringLiteral("katalog-kat-2")); }));
        klik(anak(l.layar, QStringLiteral("katalog-kat-2")));
        QVERIFY(putarSampai([&] { return kueri(jalurJasa).size() == 2; }));
        QCOMPARE(kueri(jalurJasa).last(), QStringLiteral("page=1&page_size=25&category_id=2"));
        // The chip already chosen loads page 1 again.
        klik(anak(l.layar, QStringLiteral("katalog-kat-2")));
        QVERIFY(putarSampai([&] { return kueri(jalurJasa).size() == 3; }));

        klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
        QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        // The list of the other kind has to be gone, not just hidden, since both use the same
        // "katalog-" names for rows and buttons.
        QVERIFY(!anak(l.layar, QStringLiteral("daftar-jasa")));
        QCOMPARE(kueri(jalurPart), QStringList{QStringLiteral("page=1&page_size=25")});
        // The categories are read again for the kind now shown; a chip of the services would not
        // fit the parts.
        QCOMPARE(u.log(QStringLiteral("/master/categories")).last().kueri,
                 QStringLiteral("type=part"));
        klik(anak(l.layar, QStringLiteral("katalog-tab-jasa")));
        QVERIFY(selesaiMuat(l));
        // Category 2 was chosen before leaving the services. Coming back does not restore it, so
        // the query has no category_id.
        QCOMPARE(kueri(jalurJasa).last(), QStringLiteral("page=1&page_size=25"));
        QVERIFY(l.layar->findChild<KolomCari *>()->medan()->text().isEmpty());
    }

    // Each row gives a user and what the part list must offer: the button for a new part, the
    // switch and edit button in the row, the purchase price column, and the effect of clicking the
    // row.
    void hak_data() {
        QTest::addColumn<Pengguna>("p");
        QTest::addColumn<bool>("baru");
        QTest::addColumn<bool>("ubah");
        QTest::addColumn<bool>("hargaBeli");
        QTest::addColumn<QString>("ketukBaris"); // "form", "notis" or "" (nothing)
        const QSet<QString> semua{QStringLiteral("katalog.create"),
                                  QStringLiteral("katalog.update")};
        QTest::newRow("pusat, semua hak") << pengguna(semua) << true << true << true << "form";
        // A branch user with both rights still sees the buttons, but clicking the row answers with
        // a notice in place of the form, as the main data of a part can be changed from the head
        // office only.
        QTest::newRow("cabang") << pengguna(semua, false) << true << true << true << "notis";
        // Without the update right the row has no switch and no edit button, and clicking it does
        // nothing at all, not even a notice.
        QTest::newRow("tanpa update") << pengguna(QSet<QString>{QStringLiteral("katalog.create")})
                                      << true << false << true << "";
        QTest::newRow("tanpa create") << pengguna(QSet<QString>{QStringLiteral("katalog.update")})
                                      << false << true << true << "form";
        // The role decides about the purchase price, apart from the rights: a mechanic with both
        // of them can add and edit but gets no "HARGA BELI" column.
        QTest::newRow("mekanik") << pengguna(semua, true, Peran::mekanik) << true << true << false
                                 << "form";
    }
    void hak() {
        QFETCH(Pengguna, p);
        QFETCH(bool, baru);
        QFETCH(bool, ubah);
        QFETCH(bool, hargaBeli);
        QFETCH(QString, ketukBaris);
        Layar l(p);
        klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
        QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        QCOMPARE(anak(l.layar, QStringLiteral("katalog-part-baru")) != nullptr, baru);
        QCOMPARE(anak(l.layar, QStringLiteral("aktif-katalog-5")) != nullptr, ubah);
        QCOMPARE(anak(l.layar, QStringLiteral("ubah-katalog-5")) != nullptr, ubah);
        bool adaHargaBeli = false;
        // The column is recognised by its heading, so the label text must match exactly; a changed
        // heading would make the rows that expect the column fail.
        for (const QLabel *j : l.layar->findChildren<QLabel *>())
            adaHargaBeli |= j->text() == QLatin1String("HARGA BELI");
        QCOMPARE(adaHargaBeli, hargaBeli);
        klik(anak(l.layar, QStringLiteral("baris-katalog-5")));
        // The effect of the click is read without waiting, so the form or the notice has to be
        // there when the click returns. Both are checked, which also shows that the branch case
        // opens no form behind its notice.
        QCOMPARE(dialog(l.layar) != nullptr, ketukBaris == QLatin1String("form"));
        QCOMPARE(notisJudul(l.layar),
                 ketukBaris == QLatin1String("notis")
                     ? QStringLiteral("Data utama part hanya bisa diubah dari Cabang Pusat. "
                                      "Pengaturan per cabang tersedia di web atau aplikasi HP.")
                     : QString());
    }

    // Checks how values become cell text and colour: prices and commissions of services, then the
    // stock of parts against their minimum.
    void selStokDanJasa() {
        // One part on each side of the limits: empty, exactly at the minimum, above it, and below
        // zero without a minimum. Part 3 also has a unit, the others do not.
        u.rute("GET", jalurPart,
               Jawaban::data(
                   halaman({part(1, "Nol", ",\"stock\":0,\"min_stock\":2"),
                            part(2, "Sama", ",\"stock\":2,\"min_stock\":2"),
                            part(3, "Lebih", ",\"stock\":3,\"min_stock\":2,\"unit\":\"liter\""),
                            part(4, "Minus", ",\"stock\":-1")})));
        // Service 1 has a zero motorcycle price and a commission of 12.5 without a type, which is
        // read as a percentage; service 2 states the type "nominal" and so gets a rupiah amount.
        u.rute("GET", jalurJasa,
               Jawaban::data(halaman({jasa(1, "A", ",\"price_moto\":0,\"commission_value\":12.5"),
                                      jasa(2, "B",
                                           ",\"commission_type\":\"nominal\","
                                           "\"commission_value\":15000")})));
        Layar l;
        QVERIFY(selesaiMuat(l));
        QCOMPARE(katalog_desktop::tarif(0), QStringLiteral("-"));
        QStringList teksBaris;
        for (const auto *t : anak(l.layar, QStringLiteral("baris-katalog-1"))
                                 ->findChildren<bagian_shell::TeksSebaris *>())
            teksBaris.append(t->teks());
        // The 12.5 is shown with a decimal comma and the price of 0 as a dash. The cells are
        // searched as a set, so the order of the columns does not matter here, and a failure
        // prints the texts found.
        QVERIFY2(teksBaris.contains(u"12,5%") && teksBaris.contains(u"-"),
                 qPrintable(teksBaris.join('|')));
        // Here the order does matter: the commission is taken to be the last such cell created in
        // the row. A text cell added after it would break this line.
        QVERIFY(anak(l.layar, QStringLiteral("baris-katalog-2"))
                    ->findChildren<bagian_shell::TeksSebaris *>()
                    .last()
                    ->teks() == QLatin1String("Rp 15.000"));

        klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
        QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        const Palet &w = AppTheme::terpasang().warna;
        // Reads the colour from the label's own palette, so it sees the colour given to this cell
        // and not the rendered pixels.
        const auto warna = [&](int id) {
            return anak<QLabel>(l.layar, QStringLiteral("stok-katalog-%1").arg(id))
                ->palette()
                .color(QPalette::WindowText);
        };
        // With a minimum of 2, a stock of 0 gets the error colour, 2 the warning colour (equal
        // counts as low) and 3 the normal one. A stock of -1 is an error even though that part has
        // no minimum.
        QCOMPARE(warna(1), w.galat);
        QCOMPARE(warna(2), w.peringatan);
        QCOMPARE(warna(3), w.teks);
        QCOMPARE(warna(4), w.galat);
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("stok-katalog-3")),
                 QStringLiteral("3 liter"));
    }

    // First an empty reply, then a failing reload of the same list. The empty reply also has a
    // page size of 0, which the paging must cope with.
    void kosongDanGagal() {
        u.rute("GET", jalurJasa, Jawaban::data(halaman({}, 0, 0)));
        Layar l(pengguna(QSet<QString>{QStringLiteral("katalog.update")}));
        QVERIFY(selesaiMuat(l));
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("daftar-kosong")),
                 QStringLiteral("Belum ada jasa yang cocok."));
        u.rute("GET", jalurJasa,
               Jawaban::galat(500, QStringLiteral("x"), QStringLiteral("Server sibuk.")));
        // The screen is already open, so the new route only takes effect with this reload.
        klik(anak(l.layar, QStringLiteral("daftar-muat-ulang")));
        QVERIFY(putarSampai([&] { return anak(l.layar, QStringLiteral("teks-galat")); }));
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("teks-galat")),
                 QStringLiteral("Server sibuk."));
        // An empty list read earlier is not told as the state now.
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("daftar-kosong")), QString());
    }

    // The part list whose first load fails says so, with neither "0 part" nor the invitation
    // to enter the parts again; "Coba lagi" loads it.
    void partGagalMuatPertama() {
        u.rute("GET", jalurPart,
               Jawaban::galat(500, QStringLiteral("x"), QStringLiteral("Server sibuk.")));
        Layar l;
        QVERIFY(selesaiMuat(l));
        klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
        // The message itself is awaited, since a list that has stopped loading says nothing about
        // how the load ended.
        QVERIFY(putarSampai([&] {
            return teksAtauKosong(l.layar, QStringLiteral("teks-galat")) == u"Server sibuk.";
        }));
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("daftar-kosong")), QString());
        // A dash stands where the number would be: the count is not known, and "0 part" would
        // state something the server did not say.
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("daftar-jumlah")),
                 QStringLiteral("\u2013 part"));
        // isVisibleTo asks whether the footer would show if the screen did, so the answer does not
        // depend on the window being on display.
        QVERIFY(!anak(l.layar, QStringLiteral("daftar-part"))
                     ->findChild<FooterHalaman *>()
                     ->isVisibleTo(l.layar));

        // Puts the normal part reply back in place of the 500, so the retry below succeeds and
        // brings part 5.
        ruteDasar();
        klik(anak(l.layar, QStringLiteral("coba-lagi")));
        QVERIFY(putarSampai([&] { return anak(l.layar, QStringLiteral("baris-katalog-5")); }));
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("teks-galat")), QString());
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("daftar-jumlah")),
                 QStringLiteral("1 part"));
    }

    // Each row fills a new form with a few inputs and names the one message expected. Inputs not
    // listed keep what the new form starts with, so a row tests both the value given and those
    // left out.
    void cekForm_data() {
        QTest::addColumn<bool>("jasa");
        QTest::addColumn<QStringList>("isian"); // key=value pairs
        QTest::addColumn<QString>("galat");
        QTest::newRow("part tanpa nama")
            << false << QStringList{"part-jual=5000"} << "Nama part wajib diisi.";
        // A typed 0 and an empty field get the same message: a part needs a selling price above
        // zero.
        QTest::newRow("part harga jual 0")
            << false << QStringList{"part-nama=Busi", "part-jual=0"} << "Harga jual wajib diisi.";
        QTest::newRow("part harga jual kosong")
            << false << QStringList{"part-nama=Busi"} << "Harga jual wajib diisi.";
        QTest::newRow("jasa tanpa nama")
            << true << QStringList{"jasa-mobil=1000"} << "Nama jasa wajib diisi.";
        // A service without any price is accepted only with a commission in rupiah. Here the
        // commission is 10 percent, so it is refused; simpanSekali saves the same kind of service
        // with a nominal 5000.
        QTest::newRow("jasa tanpa tarif, persen")
            << true << QStringList{"jasa-nama=Cuci", "jasa-komisi=10"}
            << "Isi tarif mobil atau motor. Tarif Rp 0 hanya untuk jasa internal yang punya "
               "komisi Rupiah.";
        // The comma is the decimal sign, so this is 100.5 and just above the limit of 100.
        QTest::newRow("jasa komisi 100,5")
            << true << QStringList{"jasa-nama=Cuci", "jasa-mobil=1000", "jasa-komisi=100,5"}
            << "Komisi persen maksimal 100.";
        // A dot after the decimal comma fits no reading of the number, so the input is refused as
        // unreadable and not cut down to 2.51.
        QTest::newRow("jasa komisi tak terbaca")
            << true << QStringList{"jasa-nama=Cuci", "jasa-mobil=1000", "jasa-komisi=2,51.5"}
            << desimal::teksTakTerbaca;
        QTest::newRow("jasa komisi minus")
            << true << QStringList{"jasa-nama=Cuci", "jasa-mobil=1000", "jasa-komisi=-3"}
            << desimal::teksTakTerbaca;
        QTest::newRow("part harga jual berpecahan")
            << false << QStringList{"part-nama=Busi", "part-jual=1500,50"}
            << ribuan::teksTakTerbaca;
        // Two things are wrong at once, the name and the purchase price. The unreadable number is
        // reported first, ahead of the required name.
        QTest::newRow("part harga beli berpecahan, tanpa nama")
            << false << QStringList{"part-jual=5000", "part-beli=1200,5"} << ribuan::teksTakTerbaca;
        QTest::newRow("jasa tarif motor berpecahan")
            << true << QStringList{"jasa-nama=Cuci", "jasa-mobil=1000", "jasa-motor=800,00"}
            << ribuan::teksTakTerbaca;
        // In an amount the dot groups thousands. "2.5" is no valid grouping, and it must be
        // refused rather than taken as 25 with the dot dropped.
        QTest::newRow("part harga jual titik desimal")
            << false << QStringList{"part-nama=Busi", "part-jual=2.5"} << ribuan::teksTakTerbaca;
        // Stock is counted in whole numbers, so neither the comma here nor the dot in the next row
        // is accepted, though a comma is fine in a commission.
        QTest::newRow("part stok awal berkoma")
            << false << QStringList{"part-nama=Busi", "part-jual=5000", "part-awal=2,5"}
            << desimal::stok.galat;
        QTest::newRow("part stok minimum bertitik")
            << false << QStringList{"part-nama=Busi", "part-jual=5000", "part-min=1.5"}
            << desimal::stok.galat;
    }
    // The checks run in the form itself: after the save click the message stands there, no request
    // has gone to the list path, and the form is still the topmost dialog.
    void cekForm() {
        QFETCH(bool, jasa);
        QFETCH(QStringList, isian);
        QFETCH(QString, galat);
        Layar l;
        QVERIFY(selesaiMuat(l));
        if (!jasa) {
            klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
            QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        }
        const QString awal = jasa ? QStringLiteral("jasa") : QStringLiteral("part");
        klik(anak(l.layar, QStringLiteral("katalog-%1-baru").arg(awal)));
        QPointer<QWidget> f = dialog(l.layar);
        QVERIFY(f);
        for (const QString &pasangan : isian) {
            // The key is the object name of the input. Only the part between the first and second
            // "=" is used, so a value cannot contain that sign.
            const QStringList kv = pasangan.split(u'=');
            isi(medan(f, kv[0]), kv[1]);
        }
        // The list read made on opening uses the same path as a save, so it has to be cleared for
        // the check on an empty log to mean anything.
        u.server.bersihkanLog();
        klik(anak(f, awal + QStringLiteral("-simpan")));
        QCOMPARE(teksAtauKosong(f, awal + QStringLiteral("-galat")), galat);
        QVERIFY(u.log(jasa ? jalurJasa : jalurPart).isEmpty());
        QCOMPARE(dialog(l.layar), f);
    }

    // Busy before the first await: a double click saves once, Escape does not close the
    // form while it saves, and the second click does not reach the list.
    void simpanSekali() {
        // The reply is held up for 300 ms, which leaves time for the second click and Escape while
        // the form is still saving.
        u.rute("POST", jalurJasa, ServerApiUji::tunda(Jawaban::data("{}"), 300));
        Layar l;
        QVERIFY(selesaiMuat(l));
        klik(anak(l.layar, QStringLiteral("katalog-jasa-baru")));
        QPointer<QWidget> f = dialog(l.layar);
        // What is typed gets capitalised word by word, and the body sent below carries the
        // capitalised form.
        isi(medan(f, QStringLiteral("jasa-nama")), QStringLiteral("cuci mesin"));
        QCOMPARE(medan(f, QStringLiteral("jasa-nama"))->text(), QStringLiteral("Cuci Mesin"));
        // The commission has to be in rupiah before the amount is typed: no price is filled in,
        // which a percentage would not allow, and only an amount is grouped to "5.000".
        klik(anak(f, QStringLiteral("jasa-komisi-nominal")));
        isi(medan(f, QStringLiteral("jasa-komisi")), QStringLiteral("5000"));
        QCOMPARE(medan(f, QStringLiteral("jasa-komisi"))->text(), QStringLiteral("5.000"));
        QWidget *simpan = anak(f, QStringLiteral("jasa-simpan"));
        klik(simpan); // the two clicks of a double click
        klik(simpan);
        QTest::keyClick(medan(f, QStringLiteral("jasa-nama")), Qt::Key_Escape);
        QCOMPARE(dialog(l.layar), f);
        QVERIFY(putarSampai([&] { return !dialog(l.layar); }));
        QList<PermintaanTercatat> post;
        // After saving, the list is read again on the same path, so the creates are picked out by
        // method.
        for (const PermintaanTercatat &p : u.log(jalurJasa))
            if (p.metode == "POST")
                post.append(p);
        QCOMPARE(post.size(), 1);
        // The body is compared byte for byte, including the order of members. A category not
        // chosen goes as null, empty prices go as 0, and the commission loses its grouping dot and
        // goes as the decimal 5000.0.
        QCOMPARE(
            post.first().badan,
            QByteArray(R"({"name":"Cuci Mesin","category_id":null,"price_car":0,"price_moto":0,)"
                       R"("commission_type":"nominal","commission_value":5000.0})"));
        QVERIFY(
            putarSampai([&] { return notisJudul(l.layar) == QLatin1String("Jasa tersimpan."); }));
    }

    // A row kept from one load to the next opens and toggles the record it shows now.
    void barisIkutRekamanTampil_data() {
        // The three ways to act on a row: clicking the row itself, its edit button, and its
        // switch.
        QTest::addColumn<QString>("tekan");
        QTest::newRow("baris") << "baris-katalog-7";
        QTest::newRow("tombol ubah") << "ubah-katalog-7";
        QTest::newRow("sakelar") << "aktif-katalog-7";
    }
    // The list goes from services 1 and 2 to service 7 alone. A row that kept its first record
    // would open "Servis" or post to /1/status, so both the name and the id in the path are
    // checked.
    void barisIkutRekamanTampil() {
        QFETCH(QString, tekan);
        u.rute("POST", jalurJasa + QStringLiteral("/7/status"),
               Jawaban::data(R"({"is_active":1})"));
        Layar l;
        QVERIFY(selesaiMuat(l));
        // Set only after the first load, so the reload below has other content to put into the
        // rows already on screen.
        u.rute("GET", jalurJasa,
               Jawaban::data(halaman({jasa(7, "Balancing", ",\"is_active\":false")})));
        klik(anak(l.layar, QStringLiteral("daftar-muat-ulang")));
        QVERIFY(putarSampai([&] {
            return baris(l.layar, QStringLiteral("baris-katalog-")) ==
                   QStringList{QStringLiteral("baris-katalog-7")};
        }));
        klik(anak(l.layar, tekan));
        // The switch sends a request at once, while the other two open a form; hence the separate
        // ending. The service came inactive and the reply says active, so the notice reads
        // "diaktifkan".
        if (tekan.startsWith(u"aktif")) {
            QVERIFY(putarSampai(
                [&] { return notisJudul(l.layar) == QLatin1String("Balancing diaktifkan."); }));
            QCOMPARE(u.log(jalurJasa + QStringLiteral("/7/status")).size(), 1);
            return;
        }
        QPointer<QWidget> f = dialog(l.layar);
        QVERIFY(f);
        QCOMPARE(medan(f, QStringLiteral("jasa-nama"))->text(), QStringLiteral("Balancing"));
    }

    // Editing differs from creating: the SKU is read-only and is not sent, and there is no field
    // for the opening stock. The test also takes the minimum stock over its limit of ten digits
    // and back.
    void ubahPartSkuTetap() {
        u.rute("PUT", jalurPart + QStringLiteral("/5"), Jawaban::data("{}"));
        Layar l;
        klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
        QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        klik(anak(l.layar, QStringLiteral("ubah-katalog-5")));
        QPointer<QWidget> f = dialog(l.layar);
        QVERIFY(f);
        QVERIFY(medan(f, QStringLiteral("part-sku"))->isReadOnly());
        QVERIFY(!anak(f, QStringLiteral("part-awal")));
        // The record has no purchase price. The field stays empty, because a 0 would look like a
        // price somebody entered.
        QCOMPARE(medan(f, QStringLiteral("part-beli"))->text(), QString());
        QCOMPARE(medan(f, QStringLiteral("part-jual"))->text(), QStringLiteral("50.000"));
        // A stock past ten digits stays as typed and is refused beside its field, not cut.
        isi(medan(f, QStringLiteral("part-min")), QStringLiteral("123456789012"));
        QCOMPARE(medan(f, QStringLiteral("part-min"))->text(), QStringLiteral("123456789012"));
        QCOMPARE(teksAtauKosong(f, QStringLiteral("part-galat")), desimal::stok.galat);
        QVERIFY(jarakDiBawah(f, QStringLiteral("part-galat"), QStringLiteral("part-min")) >= 0);
        // Saving while the refusal stands must send nothing. The log of the record's path stays
        // empty until the shorter number is typed and saved.
        klik(anak(f, QStringLiteral("part-simpan")));
        QVERIFY(u.log(jalurPart + QStringLiteral("/5")).isEmpty());
        // Exactly ten digits is still allowed, and the message goes with the edit, without a
        // further save click.
        isi(medan(f, QStringLiteral("part-min")), QStringLiteral("1234567890"));
        QCOMPARE(teksAtauKosong(f, QStringLiteral("part-galat")), QString());
        klik(anak(f, QStringLiteral("part-simpan")));
        QVERIFY(putarSampai([&] { return !dialog(l.layar); }));
        const QJsonObject badan =
            QJsonDocument::fromJson(u.log(jalurPart + QStringLiteral("/5")).first().badan).object();
        QCOMPARE(badan.value(u"min_stock").toInteger(), 1234567890);
        QVERIFY(!badan.contains(u"sku"));
        QVERIFY(putarSampai(
            [&] { return notisJudul(l.layar) == QLatin1String("Perubahan tersimpan."); }));
    }

    // A stored name opens as it is stored and goes back so when left alone; only what the
    // user types is capitalised.
    void namaTersimpanTetap_data() {
        // The rows cover a stored name left alone, a stored text with a word added, and the SKU,
        // which is shown as stored but not part of the update.
        QTest::addColumn<bool>("jasa");
        QTest::addColumn<QByteArray>("baris");
        QTest::addColumn<QString>("kunci");
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QString>("harap");
        QTest::addColumn<QString>("anggota"); // in the update; "" when it is not sent
        QTest::newRow("nama jasa") << true << jasa(1, "Ganti oli") << "jasa-nama"
                                   << ""
                                   << "Ganti oli"
                                   << "name";
        // Only the typed word is changed: the stored "oli" keeps its small letter while " mesin"
        // becomes " Mesin".
        QTest::newRow("nama jasa ditambah") << true << jasa(1, "Ganti oli") << "jasa-nama"
                                            << " mesin"
                                            << "Ganti oli Mesin"
                                            << "name";
        QTest::newRow("nama part") << false << part(5, "busi iridium") << "part-nama"
                                   << ""
                                   << "busi iridium"
                                   << "name";
        QTest::newRow("merek part")
            << false << part(5, "Busi", ",\"brand\":\"ngk spark\"") << "part-merek"
            << " plug"
            << "ngk spark Plug"
            << "brand";
        QTest::newRow("sku part") << false << part(5, "Busi") << "part-sku"
                                  << ""
                                  << "P-5"
                                  << "";
    }
    // The local `jasa` fetched here hides the function that builds a service, which is one reason
    // the rows arrive ready-made from the data function.
    void namaTersimpanTetap() {
        QFETCH(bool, jasa);
        QFETCH(QByteArray, baris);
        QFETCH(QString, kunci);
        QFETCH(QString, ketik);
        QFETCH(QString, harap);
        QFETCH(QString, anggota);
        const QString jalur = jasa ? jalurJasa : jalurPart;
        // The id in the path must be the one in the row's record: the data uses 1 for services and
        // 5 for parts. The same last segment later names the edit button, "ubah-katalog-1" or
        // "ubah-katalog-5".
        const QString satu = jalur + (jasa ? QStringLiteral("/1") : QStringLiteral("/5"));
        u.rute("GET", jalur, Jawaban::data(halaman({baris})));
        u.rute("PUT", satu, Jawaban::data("{}"));
        Layar l;
        QVERIFY(selesaiMuat(l));
        if (!jasa) {
            klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
            QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        }
        klik(anak(l.layar, QStringLiteral("ubah-katalog-") + satu.section(u'/', -1)));
        QPointer<QWidget> f = dialog(l.layar);
        QVERIFY(f);
        QLineEdit *m = medan(f, kunci);
        // The text is added with key presses at the end of the field, because isi replaces what
        // the field holds and would hide how stored and typed text are told apart.
        if (!ketik.isEmpty()) {
            m->setFocus();
            QTest::keyClick(m, Qt::Key_End);
            QTest::keyClicks(m, ketik);
        }
        QCOMPARE(m->text(), harap);
        klik(anak(f, (jasa ? QStringLiteral("jasa") : QStringLiteral("part")) +
                         QStringLiteral("-simpan")));
        QVERIFY(putarSampai([&] { return !dialog(l.layar); }));
        const QJsonObject badan = QJsonDocument::fromJson(u.satu(satu).badan).object();
        // For the SKU the column is empty, and the row ends with the check of the shown text and a
        // save that closes the form.
        if (!anggota.isEmpty())
            QCOMPARE(badan.value(anggota).toString(), harap);
    }

    // An edit from a copy another desk changed since the form opened: nothing is sent, the
    // form says what changed and shows the server's value under the field, the user's input
    // stays; the next save applies the user's edit to the fresh copy, nothing of the other
    // desk's is lost.
    void salinanLamaDitolak_data() {
        // In the first and third rows the two desks change different fields, and both changes must
        // survive. In the second both change the selling price: 50000 becomes 60000 elsewhere, and
        // the 65000 typed here is what remains after the second save.
        QTest::addColumn<bool>("jasa");
        QTest::addColumn<QString>("lainKunci"); // what the other desk changed
        QTest::addColumn<QJsonValue>("lainNilai");
        QTest::addColumn<QString>("medanKu"); // what this desk edits
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QString>("anggotaKu");
        QTest::addColumn<QJsonValue>("nilaiKu");
        QTest::addColumn<QString>("galat");
        QTest::newRow("jasa: nama lain, tarif di sini")
            << true << "name" << QJsonValue("Ganti Oli Mesin") << "jasa-motor"
            << "45000"
            << "price_moto" << QJsonValue(45000)
            << "JS-110 diubah di tempat lain: nama. Isian di server tertera di bawah; simpan lagi "
               "untuk menerapkan perubahan Anda pada data terbaru.";
        QTest::newRow("part: harga jual di kedua meja")
            << false << "sell_price" << QJsonValue(60000) << "part-jual"
            << "65000"
            << "sell_price" << QJsonValue(65000)
            << "PT-110 diubah di tempat lain: harga jual. Isian di server tertera di bawah; simpan "
               "lagi untuk menerapkan perubahan Anda pada data terbaru.";
        QTest::newRow("part: merek lain, rak di sini")
            << false << "brand" << QJsonValue("NGK") << "part-rak"
            << "A-3"
            << "shelf_location" << QJsonValue("A-3")
            << "PT-110 diubah di tempat lain: merek. Isian di server tertera di bawah; simpan lagi "
               "untuk menerapkan perubahan Anda pada data terbaru.";
    }
    // The steps have to come in this order: open the form, change the stored record behind it,
    // edit, save (refused), save again (applied). Only then does the form hold an older copy than
    // the server.
    void salinanLamaDitolak() {
        QFETCH(bool, jasa);
        QFETCH(QString, lainKunci);
        QFETCH(QJsonValue, lainNilai);
        QFETCH(QString, medanKu);
        QFETCH(QString, ketik);
        QFETCH(QString, anggotaKu);
        QFETCH(QJsonValue, nilaiKu);
        QFETCH(QString, galat);
        tokoBaru(Putus::tidak);
        const QString awal = jasa ? QStringLiteral("jasa") : QStringLiteral("part");
        // A reference, so the changes below reach the register that answers the requests. It has
        // to be taken as such: a copy of the list would leave the server's data as it was.
        QList<QJsonObject> &daftar = jasa ? toko.jasa : toko.part;
        daftar.append(jasa ? QJsonObject{{"id", 110},
                                         {"code", "JS-110"},
                                         {"name", "Ganti oli"},
                                         {"price_car", 50000}}
                           : QJsonObject{{"id", 110},
                                         {"sku", "PT-110"},
                                         {"name", "Busi"},
                                         {"sell_price", 50000},
                                         {"unit_id", 1}});
        Layar l;
        QVERIFY(selesaiMuat(l));
        if (!jasa) {
            klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
            QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        }
        klik(anak(l.layar, QStringLiteral("ubah-katalog-110")));
        QPointer<QWidget> f = dialog(l.layar);
        QVERIFY(f);
        daftar.first().insert(lainKunci, lainNilai); // the other desk's save
        const QJsonObject lain = daftar.first();
        isi(medan(f, medanKu), ketik);
        klik(anak(f, awal + QStringLiteral("-simpan")));
        QVERIFY(putarSampai([&] { return !teksAtauKosong(f, awal + "-galat").isEmpty(); }));
        QCOMPARE(teksAtauKosong(f, awal + QStringLiteral("-galat")), galat);
        // The refusal is the form's own doing after it has looked at the server's copy: no update
        // goes out, and the record stays exactly as the other desk left it.
        QCOMPARE(u.jumlah("PUT", (jasa ? jalurJasa : jalurPart) + QStringLiteral("/110")), 0);
        QCOMPARE(daftar.first(), lain);
        QCOMPARE(medan(f, medanKu)->text().remove(u'.'), ketik);
        // One field was changed elsewhere, so one server value is shown, even when it belongs to
        // the field being edited here.
        QCOMPARE(semuaTampil<QLabel>(f, QStringLiteral("nilai-server")).size(), 1);
        klik(anak(f, awal + QStringLiteral("-simpan")));
        QVERIFY(putarSampai([&] { return !dialog(l.layar); }));
        const QJsonObject kini = daftar.first();
        QCOMPARE(kini.value(anggotaKu), nilaiKu);
        // When both desks changed the same member, the other value has been replaced on purpose
        // and there is nothing more to compare.
        if (lainKunci != anggotaKu)
            QCOMPARE(kini.value(lainKunci), lainNilai);
    }

    // A deletion is asked about first: going back returns to the form with nothing sent. Once
    // confirmed, the server's refusal is shown in the form, which stays open so the user can go
    // on.
    void hapusDitolak() {
        u.rute("DELETE", jalurPart + QStringLiteral("/5"),
               Jawaban::galat(409, QStringLiteral("dipakai"),
                              QStringLiteral("Part dipakai di nota.")));
        Layar l;
        klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
        QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        klik(anak(l.layar, QStringLiteral("baris-katalog-5")));
        QPointer<QWidget> f = dialog(l.layar);
        klik(anak(f, QStringLiteral("part-hapus")));
        QWidget *tanya = dialog(l.layar);
        QVERIFY(tanya != f);
        klik(anak(tanya, QStringLiteral("konfirmasi-kembali")));
        QCOMPARE(dialog(l.layar), f);
        QVERIFY(u.log(jalurPart + QStringLiteral("/5")).isEmpty());
        // The question was closed, so the button is pressed again and the new dialog is looked up
        // afresh; the pointer `tanya` belongs to the earlier one.
        klik(anak(f, QStringLiteral("part-hapus")));
        klik(anak(dialog(l.layar), QStringLiteral("konfirmasi-hapus-ya")));
        QVERIFY(putarSampai(
            [&] { return !teksAtauKosong(f, QStringLiteral("part-galat")).isEmpty(); }));
        QCOMPARE(teksAtauKosong(f, QStringLiteral("part-galat")),
                 QStringLiteral("Part dipakai di nota."));
        QCOMPARE(dialog(l.layar), f);
    }

    // No reply to a create: it may be recorded, so the form keeps its input and says so,
    // and its close reloads the list.
    void tanpaBalasanMungkinTersimpan() {
        Jawaban putus = Jawaban::data("{}");
        putus.gangguan = Gangguan::putus;
        u.rute("POST", jalurJasa, putus);
        Layar l;
        QPointer<QWidget> f = simpanTanpaBalasan(l, QStringLiteral("jasa"),
                                        {{QStringLiteral("jasa-nama"), QStringLiteral("Cuci")},
                                         {QStringLiteral("jasa-mobil"), QStringLiteral("1000")}});
        QVERIFY(f);
        // The reads made while opening are dropped, so the single list read awaited below is the
        // one caused by closing the form.
        u.server.bersihkanLog();
        klik(anak(f, QStringLiteral("jasa-simpan-batal")));
        QVERIFY(putarSampai([&] { return kueri(jalurJasa).size() == 1; }));
        // The outcome is unknown, so closing must not be accompanied by a notice that claims a
        // save.
        QCOMPARE(notisJudul(l.layar), QString());
    }

    // A new part committed, its reply lost: the second press finds it and asks; "Buka"
    // opens it, shown in the list, and nothing more is sent.
    void partBaruTersimpanLaluPutus() {
        // With this mode the register stores the part and then loses the reply, so a second plain
        // save would make a duplicate.
        tokoBaru(Putus::sesudah);
        Layar l;
        QPointer<QWidget> f =
            simpanTanpaBalasan(l, QStringLiteral("part"),
                               {{QStringLiteral("part-nama"), QStringLiteral("Busi Iridium")},
                                {QStringLiteral("part-jual"), QStringLiteral("98000")}});
        QVERIFY(f);
        QWidget *tanya = tekanLagi(l, f, QStringLiteral("part"));
        QVERIFY(tanya);
        QCOMPARE(teksTombolTampil(tanya, QStringLiteral("buka-ragu")),
                 QStringList{QStringLiteral("Buka PT-110")});
        klik(anak(tanya, QStringLiteral("buka-ragu")));
        // The third dialog and the list arrive independently, so one wait covers both: a dialog
        // that is neither the first form nor the question, and a list reduced to the part that was
        // found.
        QVERIFY(putarSampai([&] {
            const QWidget *terbuka = dialog(l.layar);
            return terbuka && terbuka != f && terbuka != tanya &&
                   baris(l.layar, QStringLiteral("baris-katalog-")) ==
                       QStringList{QStringLiteral("baris-katalog-110")};
        }));
        QCOMPARE(medan(dialog(l.layar), QStringLiteral("part-nama"))->text(),
                 QStringLiteral("Busi Iridium"));
        // The list shows the part because its SKU was put into the search field, not because it
        // happens to be on the first page.
        QCOMPARE(semuaTampil<KolomCari>(l.layar, QString()).first()->medan()->text(),
                 QStringLiteral("PT-110"));
        // Opening the part replaces the second save: one part in the register and one create in
        // the log.
        QCOMPARE(toko.part.size(), 1);
        QCOMPARE(u.jumlah("POST", jalurPart), 1);
    }

    // A new service named like a stored one with other prices, its request dropped before
    // the server took it: the question says the stored one only shares the name, and saving
    // anew is the plain choice.
    void jasaHanyaSenama() {
        // With this mode the request is lost before anything is stored. Only the older service, at
        // 300000 against the 250000 typed, is there to be found by name.
        tokoBaru(Putus::sebelum);
        toko.jasa.append(QJsonObject{
            {"id", 7}, {"code", "JS-TUNE"}, {"name", "Tune Up"}, {"price_car", 300000}});
        Layar l;
        QPointer<QWidget> f = simpanTanpaBalasan(l, QStringLiteral("jasa"),
                                        {{QStringLiteral("jasa-nama"), QStringLiteral("Tune Up")},
                                         {QStringLiteral("jasa-mobil"), QStringLiteral("250000")}});
        QVERIFY(f);
        QWidget *tanya = tekanLagi(l, f, QStringLiteral("jasa"));
        QVERIFY(tanya);
        // Makes sure there are labels to look at; over an empty list the loop below would pass
        // without checking anything.
        QVERIFY(!semuaTampil<QLabel>(tanya, QString()).isEmpty());
        for (const QLabel *teks : semuaTampil<QLabel>(tanya, QString()))
            QVERIFY2(!teks->text().contains(u"mungkin yang tadi tersimpan"),
                     qPrintable(teks->text()));
        // Opening the other service would close the form with nothing saved.
        QCOMPARE(teksTombolTampil(tanya, QStringLiteral("buka-ragu")), QStringList());
        QVERIFY(teksLabel(tanya, QStringLiteral("rincian-ragu")).startsWith(u"JS-TUNE"));
        auto *baru = anak<QAbstractButton>(tanya, QStringLiteral("simpan-baru"));
        // The focus makes saving anew the default, so Return alone is enough. The test presses the
        // key and not the button to show just that.
        QVERIFY(baru && baru->hasFocus());
        QTest::keyClick(baru, Qt::Key_Return);
        QVERIFY(
            putarSampai([&] { return notisJudul(l.layar) == QLatin1String("Jasa tersimpan."); }));
        // The stored service and the new one stand side by side, as sharing a name does not make
        // them the same record.
        QCOMPARE(toko.jasa.size(), 2);
        QCOMPARE(u.jumlah("POST", jalurJasa), 2); // the dropped one and the one answered
    }

    // A new part committed, its reply lost, then its price (and its opening stock)
    // corrected: the question offers to save the correction into that part, not to drop it,
    // and no second part beside it that would count its opening stock again. An opening
    // stock cannot change once the part exists: the question says so and what the stock is,
    // and the notice does not claim it saved.
    void koreksiMasukKePartnya_data() {
        // The first row corrects the price alone and keeps the opening stock at 12, so no remark
        // is due. The second also changes it to 7, which differs from the 12 in stock and brings
        // both the remark and the longer notice.
        QTest::addColumn<QString>("stokAwal");
        QTest::addColumn<QString>("catatan"); // under the part in the question
        QTest::addColumn<QString>("notis");
        QTest::newRow("harga") << "12"
                               << ""
                               << "Part tersimpan.";
        QTest::newRow("harga dan stok awal")
            << "7"
            << "Stok awal tidak bisa diubah setelah part dibuat: stok PT-110 sekarang 12, "
               "bukan 7."
            << "Perubahan tersimpan ke PT-110. Stok awal tidak diubah: stoknya tetap 12.";
    }
    void koreksiMasukKePartnya() {
        QFETCH(QString, stokAwal);
        QFETCH(QString, catatan);
        QFETCH(QString, notis);
        tokoBaru(Putus::sesudah);
        Layar l;
        QPointer<QWidget> f =
            simpanTanpaBalasan(l, QStringLiteral("part"),
                               {{QStringLiteral("part-nama"), QStringLiteral("Busi Iridium")},
                                {QStringLiteral("part-jual"), QStringLiteral("98000")},
                                {QStringLiteral("part-awal"), QStringLiteral("12")}});
        QVERIFY(f);
        // Gives the stored part the stock that the opening stock of 12 would have led to; the
        // question and the notice take their "12" from the record on the server.
        toko.part.first().insert(QStringLiteral("stock"), 12);
        isi(medan(f, QStringLiteral("part-jual")), QStringLiteral("99000"));
        isi(medan(f, QStringLiteral("part-awal")), stokAwal);
        QWidget *tanya = tekanLagi(l, f, QStringLiteral("part"));
        QVERIFY(tanya);
        // Neither opening the part nor saving a new one is offered: the first would drop the
        // correction, the second would make a duplicate. Saving into PT-110 is the only way on.
        QCOMPARE(teksTombolTampil(tanya, QStringLiteral("buka-ragu")), QStringList());
        QCOMPARE(teksTombolTampil(tanya, QStringLiteral("simpan-baru")), QStringList());
        QCOMPARE(teksTombolTampil(tanya, QStringLiteral("simpan-ke")),
                 QStringList{QStringLiteral("Simpan perubahan ke PT-110")});
        const QString rincian = teksLabel(tanya, QStringLiteral("rincian-ragu"));
        // The first line describes the part itself; what follows the first line break is the
        // remark. With no second line the result is empty, as the first row expects.
        QCOMPARE(rincian.section(u'\n', 1), catatan);
        klik(anak(tanya, QStringLiteral("simpan-ke")));
        QVERIFY(putarSampai([&] { return notisJudul(l.layar) == notis; }));
        QCOMPARE(toko.part.size(), 1);
        QCOMPARE(toko.part.first().value(u"sell_price").toInteger(), 99000);
        // The correction went out as an update of record 110, so the lost create stays the only
        // one.
        QCOMPARE(u.jumlah("POST", jalurPart), 1);
        const QJsonObject ubah =
            QJsonDocument::fromJson(u.satu(jalurPart + QStringLiteral("/110")).badan).object();
        // The opening stock went with the part once.
        QVERIFY(!ubah.contains(u"initial_stock"));
    }

    // One guard per record: after a deletion whose reply could not be read, "Simpan" reads
    // the list first; a record gone is told as deleted, one still there is updated.
    void simpanSetelahHapusRagu_data() {
        // The pairs differ in whether the record is still there: with bukanJson and sesudah it was
        // deleted and saving sends no update, with sebelum it was not and one update goes out.
        QTest::addColumn<QString>("jenis");
        // The mode travels through the table as an int and is cast back before use, so the enum
        // needs no meta type.
        QTest::addColumn<int>("putus");
        QTest::addColumn<int>("ubah"); // PUTs sent
        QTest::addColumn<QString>("notis");
        QTest::newRow("part terhapus, balasan tak terbaca")
            << "part" << int(Putus::bukanJson) << 0 << "Part dihapus.";
        QTest::newRow("part, putus sebelum terhapus")
            << "part" << int(Putus::sebelum) << 1 << "Perubahan tersimpan.";
        QTest::newRow("jasa terhapus lalu putus")
            << "jasa" << int(Putus::sesudah) << 0 << "Jasa dihapus.";
        QTest::newRow("jasa, putus sebelum terhapus")
            << "jasa" << int(Putus::sebelum) << 1 << "Perubahan tersimpan.";
    }
    void simpanSetelahHapusRagu() {
        QFETCH(QString, jenis);
        QFETCH(int, putus);
        QFETCH(int, ubah);
        QFETCH(QString, notis);
        tokoBaru(Putus::tidak);
        const bool part = jenis == u"part";
        // The record has both a selling price and a car price, so the same fields serve for a part
        // and for a service. The register gives its first record the id 110, which the path below
        // and the row name count on.
        toko.tambah(part ? toko.part : toko.jasa,
                    {{"name", "Busi"}, {"sell_price", 50000}, {"price_car", 50000}},
                    part ? QStringLiteral("sku") : QStringLiteral("code"), QStringLiteral("K-%1"));
        const QString jalur = (part ? jalurPart : jalurJasa) + QStringLiteral("/110");
        Layar l;
        QVERIFY(selesaiMuat(l));
        if (part) {
            klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
            QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        }
        klik(anak(l.layar, QStringLiteral("baris-katalog-110")));
        QPointer<QWidget> f = dialog(l.layar);
        // Set only now, just before the deletion, because the mode applies to the next write.
        toko.putus = Putus(putus);
        klik(anak(f, jenis + QStringLiteral("-hapus")));
        klik(anak(dialog(l.layar), QStringLiteral("konfirmasi-hapus-ya")));
        // The form must first say that the outcome of the deletion is uncertain. Pressing save
        // earlier would meet a form still busy.
        QVERIFY(putarSampai([&] {
            return teksAtauKosong(f, jenis + QStringLiteral("-galat")) ==
                   kiriman::teksTakPastiUntuk(kiriman::Tulis::hapus);
        }));
        klik(anak(f, jenis + QStringLiteral("-simpan")));
        // The message is read after the wait, pass or fail: by then the form may be gone.
        QVERIFY2(putarSampai([&] { return notisJudul(l.layar) == notis; }),
                 qPrintable(teksAtauKosong(f, jenis + QStringLiteral("-galat"))));
        QCOMPARE(u.jumlah("PUT", jalur), ubah);
        // Whatever the list shows, the save does not repeat the deletion.
        QCOMPARE(u.jumlah("DELETE", jalur), 1);
    }

    // An amount beyond ten digits stays as typed, and the form says so beside the field
    // until an edit within the cap.
    void angkaLewatBatasDikatakan_data() {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("kunci");
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QString>("tampil");
        QTest::newRow("harga jual, 20 angka") << "part"
                                              << "part-jual"
                                              << "99999999999999999999"
                                              << "9.999.999.9999999999999";
        QTest::newRow("harga beli, 11 angka") << "part"
                                              << "part-beli"
                                              << "12345678901"
                                              << "1.234.567.8901";
        QTest::newRow("tarif mobil, 11 angka") << "jasa"
                                               << "jasa-mobil"
                                               << "12345678901"
                                               << "1.234.567.8901";
        QTest::newRow("komisi rupiah, 11 angka") << "jasa"
                                                 << "jasa-komisi"
                                                 << "12345678901"
                                                 << "1.234.567.8901";
    }
    void angkaLewatBatasDikatakan() {
        QFETCH(QString, jenis);
        QFETCH(QString, kunci);
        QFETCH(QString, ketik);
        QFETCH(QString, tampil);
        Layar l;
        QVERIFY(selesaiMuat(l));
        if (jenis == u"part") {
            klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
            QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        }
        klik(anak(l.layar, QStringLiteral("katalog-%1-baru").arg(jenis)));
        QPointer<QWidget> f = dialog(l.layar);
        // A new service starts with a commission in percent; only in rupiah is the field an amount
        // with grouping and the ten-digit limit.
        if (kunci == u"jasa-komisi")
            klik(anak(f, QStringLiteral("jasa-komisi-nominal")));
        const QString galat = jenis + QStringLiteral("-galat");
        QLineEdit *m = medan(f, kunci);
        // Ten digits are the most allowed, so after these there must be no message yet. The
        // remaining digits are typed after that check to show which one brings it.
        isi(m, ketik.left(10));
        QCOMPARE(teksAtauKosong(f, galat), QString());
        QTest::keyClicks(m, ketik.mid(10));
        QCOMPARE(m->text(), tampil);
        QVERIFY(galatTerlihat(f, galat));
        QCOMPARE(teksAtauKosong(f, galat), ribuan::teksBatas);
        QVERIFY(jarakDiBawah(f, galat, kunci) >= 0);
        // One Backspace per surplus digit: one for the 11-digit rows, ten for the 20-digit row.
        // What is left is ten digits, grouped normally again, and the message is gone.
        for (qsizetype i = 10; i < ketik.size(); ++i)
            QTest::keyClick(m, Qt::Key_Backspace);
        QCOMPARE(m->text(), format::angka(ketik.left(10).toLongLong()));
        QCOMPARE(teksAtauKosong(f, galat), QString());
    }

    // A decimal part typed into an amount is refused beside the field as it is typed, and the
    // line goes once it is removed.
    void pecahanDikatakanSaatDiketik() {
        Layar l;
        QVERIFY(selesaiMuat(l));
        klik(anak(l.layar, QStringLiteral("katalog-jasa-baru")));
        QPointer<QWidget> f = dialog(l.layar);
        QLineEdit *m = medan(f, QStringLiteral("jasa-mobil"));
        // Grouping goes on for the whole part while the comma and what follows are left as typed,
        // so the user sees the input that is being refused.
        isi(m, QStringLiteral("1500,5"));
        QCOMPARE(m->text(), QStringLiteral("1.500,5"));
        QCOMPARE(teksAtauKosong(f, QStringLiteral("jasa-galat")), ribuan::teksTakTerbaca);
        QVERIFY(jarakDiBawah(f, QStringLiteral("jasa-galat"), QStringLiteral("jasa-mobil")) >= 0);
        // The first Backspace takes the 5 and the second the comma; after that the number is
        // whole.
        QTest::keyClick(m, Qt::Key_Backspace);
        QTest::keyClick(m, Qt::Key_Backspace);
        QCOMPARE(m->text(), QStringLiteral("1.500"));
        QCOMPARE(teksAtauKosong(f, QStringLiteral("jasa-galat")), QString());
    }

    // A switch committed, its reply lost: the page is read again, the row shows the state
    // the server holds, and the next click acts on that.
    void sakelarBalasanHilang() {
        // The state is held by shared pointers that the routes copy, because the routes stay in
        // `u` after this function has returned. References to locals would then point at nothing.
        auto aktif = std::make_shared<bool>(true);
        auto putus = std::make_shared<Putus>(Putus::sesudah);
        u.rute("GET", jalurJasa, [aktif](const PermintaanTercatat &) {
            return Jawaban::data(
                halaman({jasa(1, "Servis", *aktif ? "" : ",\"is_active\":false")}));
        });
        u.rute("POST", jalurJasa + QStringLiteral("/1/status"),
               [aktif, putus](const PermintaanTercatat &) {
                   // The inner function is the write itself: it flips the flag and builds the
                   // answer. On the first click the flag flips but the answer is lost; the second
                   // click is answered.
                   return tulisLalu(*putus, [&] {
                       *aktif = !*aktif;
                       return QByteArray(*aktif ? R"({"is_active":1})" : R"({"is_active":0})");
                   });
               });
        Layar l;
        QVERIFY(selesaiMuat(l));
        klik(anak(l.layar, QStringLiteral("aktif-katalog-1")));
        QVERIFY(putarSampai([&] { return notisJudul(l.layar) == kiriman::teksDimuatUlang; }));
        // One read on opening and one after the lost reply; without the second the switch would go
        // on showing the old state.
        QCOMPARE(u.jumlah("GET", jalurJasa), 2);
        QVERIFY(putarSampai([&] {
            // The switch is looked up anew on each try, as the reload may have replaced the row's
            // widgets.
            const auto *s = anak<QAbstractButton>(l.layar, QStringLiteral("aktif-katalog-1"));
            return s && !s->isChecked();
        }));
        klik(anak(l.layar, QStringLiteral("aktif-katalog-1")));
        QVERIFY(putarSampai(
            [&] { return notisJudul(l.layar) == QLatin1String("Servis diaktifkan."); }));
        // The flag went from true to false with the lost reply and back to true with the second
        // click. Had the second click acted on the old state, the notice would have said the
        // opposite.
        QVERIFY(*aktif);
        QCOMPARE(u.log(jalurJasa + QStringLiteral("/1/status")).size(), 2);
    }

    // A check's text shows beside its field, scrolled into sight, at every window size; a
    // refusal of the server next to the buttons.
    void galatTerlihatDiSisiBidang_data() {
        QTest::addColumn<QSize>("ukuran");
        QTest::addColumn<bool>("digulir"); // the column scrolled to its end before
        QTest::newRow("1366 x 800") << QSize(1366, 800) << false;
        QTest::newRow("1100 x 680") << QSize(1100, 680) << false;
        QTest::newRow("1100 x 680, digulir ke akhir") << QSize(1100, 680) << true;
    }
    // The same label is checked in two places: first beside the name field when the form's own
    // check fails, then above the buttons when the server refuses a form that was filled in
    // correctly.
    void galatTerlihatDiSisiBidang() {
        QFETCH(QSize, ukuran);
        QFETCH(bool, digulir);
        u.rute("POST", jalurPart,
               Jawaban::galat(422, QStringLiteral("validasi"),
                              QStringLiteral("SKU sudah dipakai part lain.")));
        Layar l(pengguna(), ukuran);
        klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
        QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        klik(anak(l.layar, QStringLiteral("katalog-part-baru")));
        QPointer<QWidget> f = dialog(l.layar);
        // Positions are measured below, so the form must have its final layout before anything is
        // scrolled or clicked.
        QVERIFY(tertata(anak(f, QStringLiteral("part-simpan"))));
        // Takes the name field out of sight, so the message can only be seen if the form scrolls
        // back to it.
        if (digulir)
            gulirKeAkhir(f);
        klik(anak(f, QStringLiteral("part-simpan")));
        QVERIFY(putarSampai([&] { return galatTerlihat(f, QStringLiteral("part-galat")); }));
        QCOMPARE(teksAtauKosong(f, QStringLiteral("part-galat")),
                 QStringLiteral("Nama part wajib diisi."));
        // The gap between field and message must be at least 0, meaning below and not overlapping,
        // and under 16 pixels, so that it clearly belongs to the name.
        const int jarak =
            jarakDiBawah(f, QStringLiteral("part-galat"), QStringLiteral("part-nama"));
        QVERIFY2(jarak >= 0 && jarak < 16, qPrintable(QString::number(jarak)));

        isi(medan(f, QStringLiteral("part-nama")), QStringLiteral("Busi"));
        isi(medan(f, QStringLiteral("part-jual")), QStringLiteral("98000"));
        klik(anak(f, QStringLiteral("part-simpan")));
        // Text and position are awaited together: the label already showed a message before, and
        // it has to carry the new text and be in sight at the same moment.
        QVERIFY(putarSampai([&] {
            return teksAtauKosong(f, QStringLiteral("part-galat")) ==
                       QStringLiteral("SKU sudah dipakai part lain.") &&
                   galatTerlihat(f, QStringLiteral("part-galat"));
        }));
        const QWidget *umum = anak(f, QStringLiteral("part-galat"));
        // Outside the scroll area the refusal stays visible however far the column is scrolled.
        QVERIFY(!f->findChild<QScrollArea *>()->isAncestorOf(umum));
        // Both points are mapped into the form: the lower edge of the message must not lie below
        // the upper edge of the save button.
        QVERIFY(umum->mapTo(f, QPoint(0, umum->height())).y() <=
                anak(f, QStringLiteral("part-simpan"))->mapTo(f, QPoint()).y());
    }

    // The part form's drop-downs stand as tall as the text fields beside them.
    void pilihanSetinggiMedan() {
        Layar l(pengguna(), {1366, 800});
        klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
        QVERIFY(selesaiMuat(l, QStringLiteral("daftar-part")));
        klik(anak(l.layar, QStringLiteral("katalog-part-baru")));
        QWidget *f = dialog(l.layar);
        // Before the layout has settled the heights are not final, and comparing them would prove
        // nothing.
        QVERIFY(tertata(anak(f, QStringLiteral("part-simpan"))));
        const int tinggi = medan(f, QStringLiteral("part-nama"))->height();
        for (const char *kunci : {"part-kategori", "part-satuan"})
            QCOMPARE(anak<QComboBox>(f, QLatin1String(kunci))->height(), tinggi);
    }

    // The reply takes 300 ms, so the second click falls while the first is still being saved. It
    // must be ignored: a second request would switch the service back on.
    void sakelarSekaliPerUbah() {
        u.rute("POST", jalurJasa + QStringLiteral("/1/status"),
               ServerApiUji::tunda(Jawaban::data(R"({"is_active":0})"), 300));
        Layar l;
        QVERIFY(selesaiMuat(l));
        QAbstractButton *s = anak<QAbstractButton>(l.layar, QStringLiteral("aktif-katalog-1"));
        QVERIFY(s->isChecked());
        klik(s);
        QVERIFY(s->isChecked()); // the stored flag until the reload
        klik(s);
        QVERIFY(putarSampai(
            [&] { return notisJudul(l.layar) == QLatin1String("Servis dinonaktifkan."); }));
        QCOMPARE(u.log(jalurJasa + QStringLiteral("/1/status")).size(), 1);
    }

    // Closing the screen while its list request is unanswered must be harmless: the test passes if
    // the late reply is delivered without touching the destroyed widgets.
    void balasanSetelahTutup() {
        u.rute("GET", jalurJasa, ServerApiUji::tahan(Jawaban::data(halaman({jasa(1, "A")}))));
        const auto lepas = u.server.lepasSaatKeluar();
        {
            Layar l;
            // The screen may be closed only once a reply is really being held; closed earlier,
            // there might be no request under way to outlive it.
            QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() > 0; }));
        }
        // The replies land on a closed screen.
        QVERIFY(putarSampai([&] {
            // Letting go is repeated on each turn, since a request may reach the server and be
            // held after the first release. The wait ends when nothing is under way.
            u.server.lepasTertahan();
            return LayananUji::sepi();
        }));
    }
};

// Creates the QApplication the widgets need and runs the private slots in the order declared. The
// class with Q_OBJECT lives in this .cpp, so the generated moc code has to be included here at the
// end.
QTEST_MAIN(UjiKatalogDesktop)
#include "katalog_desktop_test.moc"
