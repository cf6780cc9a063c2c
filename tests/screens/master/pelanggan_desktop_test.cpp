// The customer register against the loopback server: its requests, rights, the
// form's checks and what it sends, and a failed page load.

#include "data/ragu/kiriman.h"
#include "screens/master/master_uji.h"
#include "screens/master/pelanggan_desktop.h"
#include "support/jurnal_uji.h"
#include "support/koneksi_uji.h"
#include "support/layanan_uji.h"
#include "support/toko_master_uji.h"
#include "theme/app_theme.h"
#include "widgets/footer_halaman.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace uji;
using namespace uji_master;

// Opens the customer register on a server that runs inside the test and checks both sides: what
// the screen shows and what the server logged. Tests set routes on u, open a Layar, wait with
// selesaiMuat and then click, type or emit the footer's signal. Saves whose reply gets lost run
// against toko, a register that keeps what it is sent, so a test can count stored customers as
// well as requests. Routes must be in place before the request they answer, and replies arrive
// through the event loop, so results are mostly polled with putarSampai.
Q_DECLARE_METATYPE(Pengguna)

namespace {

// Serves as the list and POST path, and as the stem of the PUT paths such as /master/customers/11.
const QString jalur = QStringLiteral("/master/customers");
using Layar = Jendela<PelangganDesktop>;

// Builds a page with one row whose id is 10 + halamanKe: page 1 holds customer 11, page 2 customer
// 12, so the row name tells which reply is shown. The total is independent of that single row; 60
// at 25 a page makes three pages. The reply's own page field stays 1 in both cases.
QByteArray halaman(int total, int halamanKe = 1) {
    const QByteArray id = QByteArray::number(10 + halamanKe);
    return R"({"rows":[{"id":)" + id + R"(,"code":"C-0)" + id +
           R"(","name":"Budi","phone":"0812000011","tier_id":9,"tier":"Lama","vehicle_count":2}],)"
           R"("total":)" +
           QByteArray::number(total) + R"(,"page":1,"page_size":25})";
}

} // namespace

// One object serves all the slots, so u and toko carry over from test to test. init() renews just
// the two GET routes and the log; a POST or PUT route stays until another replaces it.
class UjiPelangganDesktop : public QObject {
    Q_OBJECT
    LayananUji u;
    // The register of the tests whose writes lose their reply; routes to it outlive a test.
    TokoMaster toko;

    // Gives the query strings of the list requests in the order they were logged. Writes to the
    // same path are left out, which lets cekForm compare this count with the whole log to prove
    // that nothing was posted.
    QStringList kueri() const {
        QStringList hasil;
        for (const PermintaanTercatat &p : u.log(jalur))
            if (p.metode == "GET")
                hasil.append(p.kueri);
        return hasil;
    }

    // Looks for the absence of the loading mark, not for a reply; a test that needs a certain
    // number of requests polls kueri() as well.
    bool selesaiMuat(const Layar &l) {
        return putarSampai([&] { return !anak(l.layar, QStringLiteral("daftar-memuat")); });
    }

    // A new customer saved once while the register answers as `putus` says; the form, once
    // it says the customer may be saved, or null.
    QWidget *simpanTanpaBalasan(const Layar &l, Putus putus) {
        // Emptied first, since assigning a fresh register also drops the former customers and the
        // putus setting; putus is therefore set after this.
        toko = {};
        toko.pasang(u);
        toko.putus = putus;
        if (!selesaiMuat(l))
            return nullptr;
        klik(anak(l.layar, QStringLiteral("pelanggan-baru")));
        QPointer<QWidget> f = dialog(l.layar);
        // The tiers arrive in a reply of their own. Saving before they are in the box could end at
        // the missing-tier check instead of reaching the server.
        if (!putarSampai(
                [&] { return anak<QComboBox>(f, QStringLiteral("pel-tier"))->count() == 2; }))
            return nullptr;
        isi(medan(f, QStringLiteral("pel-nama")), QStringLiteral("Ani"));
        isi(medan(f, QStringLiteral("pel-hp")), QStringLiteral("0812 3456 7890"));
        klik(anak(f, QStringLiteral("pel-simpan")));
        // The lost reply shows as the uncertain text in the form, which stays open with its input;
        // callers press save again on the form returned here.
        const bool ragu = putarSampai([&] {
            return teksAtauKosong(f, QStringLiteral("pel-galat")) == kiriman::teksTakPasti;
        });
        return ragu ? f : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        // The program's look: the sizes that decide what a form shows without scrolling.
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji pelanggan_desktop"));
    }
    void init() {
        uji::jurnalKosong();
        u.rute("GET", jalur, Jawaban::data(halaman(1)));
        u.rute("GET", QStringLiteral("/master/customer-tiers"),
               Jawaban::data(R"([{"id":1,"name":"Umum"},{"id":2,"name":"Member Gold"}])"));
        // Cleared last, so the request counts of each test begin at zero.
        u.server.bersihkanLog();
    }
    // A save or a page change ends with a reload whose reply may still be on its way; it
    // must land here, not in the next test or after the program's end.
    void cleanup() { QVERIFY(putarSampai(LayananUji::sepi)); }

    void permintaanDanChip() {
        Layar l;
        QVERIFY(selesaiMuat(l));
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("daftar-jumlah")),
                 QStringLiteral("1 pelanggan"));
        klik(anak(l.layar, QStringLiteral("filter-pelanggan-nonaktif")));
        QVERIFY(selesaiMuat(l));
        // Pressing the chip that is already on asks again with the same filter instead of lifting
        // it, hence two equal queries in the list below.
        klik(anak(l.layar, QStringLiteral("filter-pelanggan-nonaktif")));
        QVERIFY(putarSampai([&] { return kueri().size() == 3; }));
        klik(anak(l.layar, QStringLiteral("filter-pelanggan-semua")));
        QVERIFY(putarSampai([&] { return kueri().size() == 4; }));
        // The opening request and the chip for all customers send the same query: no status at all
        // rather than a value meaning all.
        QCOMPARE(kueri(), (QStringList{QStringLiteral("page=1&page_size=25"),
                                       QStringLiteral("page=1&page_size=25&status=nonaktif"),
                                       QStringLiteral("page=1&page_size=25&status=nonaktif"),
                                       QStringLiteral("page=1&page_size=25")}));
    }

    // Each row gives the rights, then whether the switch shows, the form opens, save is enabled
    // and delete shows. With the delete right alone the form still opens, because deleting is done
    // from there, but its save button is disabled.
    void hak_data() {
        QTest::addColumn<QStringList>("izin");
        QTest::addColumn<bool>("sakelar");
        QTest::addColumn<bool>("buka");
        QTest::addColumn<bool>("simpan");
        QTest::addColumn<bool>("hapus");
        QTest::newRow("ubah dan hapus")
            << QStringList{"pelanggan.update", "pelanggan.delete"} << true << true << true << true;
        QTest::newRow("hanya ubah")
            << QStringList{"pelanggan.update"} << true << true << true << false;
        QTest::newRow("hanya hapus")
            << QStringList{"pelanggan.delete"} << false << true << false << true;
        QTest::newRow("tidak keduanya")
            << QStringList{"pelanggan.read"} << false << false << false << false;
    }
    void hak() {
        QFETCH(QStringList, izin);
        QFETCH(bool, sakelar);
        QFETCH(bool, buka);
        QFETCH(bool, simpan);
        QFETCH(bool, hapus);
        Layar l(pengguna(QSet<QString>(izin.begin(), izin.end())));
        QVERIFY(selesaiMuat(l));
        // None of these four sets brings up the button for a new customer; the tests that open the
        // screen with the default user, whose rights are std::nullopt, do find it.
        QVERIFY(!anak(l.layar, QStringLiteral("pelanggan-baru")));
        QCOMPARE(anak(l.layar, QStringLiteral("aktif-pelanggan-11")) != nullptr, sakelar);
        QCOMPARE(anak(l.layar, QStringLiteral("ubah-pelanggan-11")) != nullptr, buka);
        // Clicks the row itself, not its edit button: without either right the row must not open
        // the form by this way either.
        klik(anak(l.layar, QStringLiteral("baris-pelanggan-11")));
        QPointer<QWidget> f = dialog(l.layar);
        QCOMPARE(f != nullptr, buka);
        // For the row without either right the missing form is the expected outcome, and there are
        // no buttons left to check.
        if (!f)
            return;
        // The two rights show differently: save is present but disabled, whereas delete is not
        // shown at all.
        QCOMPARE(anak(f, QStringLiteral("pel-simpan"))->isEnabled(), simpan);
        QCOMPARE(anak(f, QStringLiteral("pel-hapus")) != nullptr, hapus);
    }

    // An empty galat means the save must go through. The phone check counts digits only: 123-4567
    // has eight characters but seven digits and is refused, while 1234 5678 has eight digits and
    // passes. A name of two spaces counts as empty.
    void cekForm_data() {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("hp");
        QTest::addColumn<bool>("tanpaTier");
        QTest::addColumn<QString>("galat");
        QTest::newRow("nama kosong") << "  "
                                     << "081234567890" << false << "Nama pelanggan wajib diisi.";
        QTest::newRow("tujuh digit berstrip")
            << "Ani"
            << "123-4567" << false << "Nomor HP wajib diisi (minimal 8 digit).";
        QTest::newRow("tanpa tier") << "Ani"
                                    << "1234 5678" << true << "Pilih tipe pelanggan.";
        QTest::newRow("delapan digit berspasi") << "Ani"
                                                << "1234 5678" << false << "";
    }
    void cekForm() {
        QFETCH(QString, nama);
        QFETCH(QString, hp);
        QFETCH(bool, tanpaTier);
        QFETCH(QString, galat);
        // Must replace the tiers route before the screen opens, so that the form gets an empty
        // list and has no tier to preselect.
        if (tanpaTier)
            u.rute("GET", QStringLiteral("/master/customer-tiers"), Jawaban::data("[]"));
        u.rute("POST", jalur, Jawaban::data(R"({"id":50})"));
        Layar l;
        QVERIFY(selesaiMuat(l));
        klik(anak(l.layar, QStringLiteral("pelanggan-baru")));
        QPointer<QWidget> f = dialog(l.layar);
        // With no tiers there is no count to wait for, so that case passes at once; the others
        // wait for both entries.
        QVERIFY(putarSampai([&] {
            return tanpaTier || anak<QComboBox>(f, QStringLiteral("pel-tier"))->count() == 2;
        }));
        isi(medan(f, QStringLiteral("pel-nama")), nama);
        isi(medan(f, QStringLiteral("pel-hp")), hp);
        klik(anak(f, QStringLiteral("pel-simpan")));
        if (!galat.isEmpty()) {
            QCOMPARE(teksAtauKosong(f, QStringLiteral("pel-galat")), galat);
            // Equal sizes mean that every request logged on this path was a GET, so the refused
            // form sent no POST.
            QCOMPARE(kueri().size(), u.log(jalur).size());
            return;
        }
        QVERIFY(putarSampai([&] { return !dialog(l.layar); }));
        PermintaanTercatat post;
        for (const PermintaanTercatat &p : u.log(jalur))
            if (p.metode == "POST")
                post = p;
        const QJsonObject badan = QJsonDocument::fromJson(post.badan).object();
        // The phone goes out as typed, space included; digits are counted for the check but not
        // used to rewrite the value. Tier 1 and individu were not picked by the test, so they are
        // the form's own defaults.
        QCOMPARE(badan.value(u"phone").toString(), QStringLiteral("1234 5678"));
        QCOMPARE(badan.value(u"tier_id").toInteger(), 1);
        QCOMPARE(badan.value(u"customer_type").toString(), QStringLiteral("individu"));
        QVERIFY(putarSampai(
            [&] { return notisJudul(l.layar) == QStringLiteral("Pelanggan tersimpan."); }));
    }

    // The check's text beside its field, in sight in the smallest window.
    void galatTerlihatDiSisiBidang() {
        // Smaller than the 1366 by 768 default, so an error placed out of view would be caught
        // here.
        Layar l(pengguna(), {1100, 680});
        QVERIFY(selesaiMuat(l));
        klik(anak(l.layar, QStringLiteral("pelanggan-baru")));
        QPointer<QWidget> f = dialog(l.layar);
        QVERIFY(tertata(anak(f, QStringLiteral("pel-simpan"))));
        klik(anak(f, QStringLiteral("pel-simpan")));
        QVERIFY(putarSampai([&] { return galatTerlihat(f, QStringLiteral("pel-galat")); }));
        QCOMPARE(teksAtauKosong(f, QStringLiteral("pel-galat")),
                 QStringLiteral("Nama pelanggan wajib diisi."));
        // The distance runs from the field's bottom pixel row to the label's top: a field ending
        // at 99 and a label starting at 104 give 5. A negative value would mean the label overlaps
        // the field or lies above it.
        const int jarak = jarakDiBawah(f, QStringLiteral("pel-galat"), QStringLiteral("pel-nama"));
        QVERIFY2(jarak >= 0 && jarak < 16, qPrintable(QString::number(jarak)));
    }

    // The reply lost before anything was stored: the second press looks, finds nothing of
    // that phone, and saves once.
    void putusSebelumTersimpan() {
        Layar l;
        QPointer<QWidget> f = simpanTanpaBalasan(l, Putus::sebelum);
        QVERIFY(f);
        klik(anak(f, QStringLiteral("pel-simpan")));
        QVERIFY(putarSampai(
            [&] { return notisJudul(l.layar) == QStringLiteral("Pelanggan tersimpan."); }));
        QCOMPARE(toko.pelanggan.size(), 1);
        QCOMPARE(u.jumlah("POST", jalur), 2); // the lost one and the one answered
    }

    // A customer committed, its reply lost: the register keeps one customer per phone, so
    // the question offers that customer and no second one, which the server would refuse.
    void tersimpanLaluPutusTanpaBaru() {
        Layar l;
        QPointer<QWidget> f = simpanTanpaBalasan(l, Putus::sesudah);
        QVERIFY(f);
        klik(anak(f, QStringLiteral("pel-simpan")));
        // Waits for another dialog to take the top place; until then dialog() still returns the
        // form itself.
        QVERIFY(putarSampai([&] { return dialog(l.layar) != f; }));
        QWidget *tanya = dialog(l.layar);
        // An empty list means that no button of that name is shown.
        QCOMPARE(teksTombolTampil(tanya, QStringLiteral("simpan-baru")), QStringList());
        QCOMPARE(teksTombolTampil(tanya, QStringLiteral("buka-ragu")),
                 QStringList{QStringLiteral("Buka C-110")});
        QCOMPARE(toko.pelanggan.size(), 1);
        // Still one POST after two presses: the second press looked the customer up and asked
        // instead of sending again.
        QCOMPARE(u.jumlah("POST", jalur), 1);
    }

    // A customer committed, their reply lost, then their phone corrected: the question
    // offers to save the correction into that customer, and nothing else; no second customer
    // beside them.
    void teleponDikoreksiMasukKePelanggannya() {
        Layar l;
        QPointer<QWidget> f = simpanTanpaBalasan(l, Putus::sesudah);
        QVERIFY(f);
        // Only the last digit changes, from 7890 to 7899, so the number in the form no longer
        // equals the stored one.
        isi(medan(f, QStringLiteral("pel-hp")), QStringLiteral("0812 3456 7899"));
        klik(anak(f, QStringLiteral("pel-simpan")));
        QVERIFY(putarSampai([&] { return dialog(l.layar) != f; }));
        QWidget *tanya = dialog(l.layar);
        QCOMPARE(teksTombolTampil(tanya, QStringLiteral("simpan-baru")), QStringList());
        QCOMPARE(teksTombolTampil(tanya, QStringLiteral("buka-ragu")), QStringList());
        QCOMPARE(teksTombolTampil(tanya, QStringLiteral("simpan-ke")),
                 QStringList{QStringLiteral("Simpan perubahan ke C-110")});
        klik(anak(tanya, QStringLiteral("simpan-ke")));
        QVERIFY(putarSampai(
            [&] { return notisJudul(l.layar) == QStringLiteral("Pelanggan tersimpan."); }));
        QCOMPARE(toko.pelanggan.size(), 1);
        QCOMPARE(toko.pelanggan.first().value(u"phone").toString(),
                 QStringLiteral("0812 3456 7899"));
        // The correction travels as a PUT to customer 110, so the single POST remains the one
        // whose reply was lost.
        QCOMPARE(u.jumlah("POST", jalur), 1);
        QCOMPARE(u.jumlah("PUT", jalur + QStringLiteral("/110")), 1);
    }

    // The stored tier is not offered: nothing shows, and the save keeps it.
    void tierLamaTetap() {
        u.rute("PUT", jalur + QStringLiteral("/11"), Jawaban::data("{}"));
        Layar l;
        QVERIFY(selesaiMuat(l));
        klik(anak(l.layar, QStringLiteral("ubah-pelanggan-11")));
        QPointer<QWidget> f = dialog(l.layar);
        auto *tier = anak<QComboBox>(f, QStringLiteral("pel-tier"));
        QVERIFY(putarSampai([&] { return tier->count() == 2; }));
        // The customer has tier 9 while the box offers 1 and 2, so nothing is selected, yet the
        // body checked below must still carry 9.
        QCOMPARE(tier->currentIndex(), -1);
        klik(anak(f, QStringLiteral("pel-jenis-perusahaan")));
        klik(anak(f, QStringLiteral("pel-simpan")));
        QVERIFY(putarSampai([&] { return !dialog(l.layar); }));
        const QJsonObject badan =
            QJsonDocument::fromJson(u.log(jalur + QStringLiteral("/11")).first().badan).object();
        QCOMPARE(badan.value(u"tier_id").toInteger(), 9);
        QCOMPARE(badan.value(u"customer_type").toString(), QStringLiteral("perusahaan"));
        // Differs from the notice after a new customer is saved, which reads Pelanggan tersimpan.
        QVERIFY(putarSampai(
            [&] { return notisJudul(l.layar) == QStringLiteral("Perubahan tersimpan."); }));
    }

    // A customer whose address another desk changed since the form opened, its phone
    // edited here: nothing is sent, the stored name stays as stored, and the next save
    // carries the other desk's address with this desk's phone.
    void salinanLamaDitolak() {
        toko = {};
        toko.pasang(u);
        // Stored without an address and with a name in lower case: the first leaves room for the
        // other desk's change, the second shows whether the form alters a name nobody touched.
        toko.pelanggan.append(QJsonObject{{"id", 110},
                                          {"code", "C-110"},
                                          {"name", "budi santoso"},
                                          {"phone", "0812000011"},
                                          {"tier_id", 1},
                                          {"customer_type", "individu"}});
        Layar l;
        QVERIFY(selesaiMuat(l));
        klik(anak(l.layar, QStringLiteral("ubah-pelanggan-110")));
        QPointer<QWidget> f = dialog(l.layar);
        QVERIFY(f);
        QCOMPARE(medan(f, QStringLiteral("pel-nama"))->text(), QStringLiteral("budi santoso"));
        // Changes the register behind the open form, whose copy still lacks the address; it has to
        // come after the form opened or there would be no difference to find.
        toko.pelanggan.first().insert(QStringLiteral("address"), QStringLiteral("Jl. Baru 5"));
        isi(medan(f, QStringLiteral("pel-hp")), QStringLiteral("0813 9999 0000"));
        klik(anak(f, QStringLiteral("pel-simpan")));
        QVERIFY(
            putarSampai([&] { return !teksAtauKosong(f, QStringLiteral("pel-galat")).isEmpty(); }));
        QVERIFY(teksAtauKosong(f, QStringLiteral("pel-galat"))
                    .startsWith(u"C-110 diubah di tempat lain: alamat."));
        QCOMPARE(u.jumlah("PUT", jalur + QStringLiteral("/110")), 0);
        // The refused save leaves the typed phone in its field, so the user need not enter it
        // again.
        QCOMPARE(medan(f, QStringLiteral("pel-hp"))->text(), QStringLiteral("0813 9999 0000"));
        QCOMPARE(teksLabel(f, QStringLiteral("nilai-server")),
                 QStringLiteral("Di server: Jl. Baru 5"));
        // By now the form has shown the server's address, so this second press is accepted and
        // sends both changes together.
        klik(anak(f, QStringLiteral("pel-simpan")));
        QVERIFY(putarSampai([&] { return !dialog(l.layar); }));
        const QJsonObject kini = toko.pelanggan.first();
        QCOMPARE(kini.value(u"name").toString(), QStringLiteral("budi santoso"));
        QCOMPARE(kini.value(u"address").toString(), QStringLiteral("Jl. Baru 5"));
        QCOMPARE(kini.value(u"phone").toString(), QStringLiteral("0813 9999 0000"));
    }

    // A failed page keeps the rows shown, and the footer shows their page again.
    void gagalMuatHalamanKembali() {
        // A total of 60 makes page 2 a real page; it must be set before the screen opens.
        u.rute("GET", jalur, Jawaban::data(halaman(60)));
        Layar l;
        QVERIFY(selesaiMuat(l));
        // Replaced only after the first page has loaded, so the failure meets a list that already
        // has rows to keep.
        u.rute("GET", jalur,
               Jawaban::galat(503, QStringLiteral("x"), QStringLiteral("Sedang perawatan.")));
        auto *footer = l.layar->findChild<FooterHalaman *>();
        Q_EMIT footer->halamanDipilih(2);
        QVERIFY(putarSampai([&] { return anak(l.layar, QStringLiteral("spanduk-galat")); }));
        QCOMPARE(footer->isi().halaman, 1);
        QCOMPARE(baris(l.layar, QStringLiteral("baris-pelanggan-")),
                 QStringList{QStringLiteral("baris-pelanggan-11")});
        u.rute("GET", jalur, Jawaban::data(halaman(60, 2)));
        Q_EMIT footer->halamanDipilih(2);
        QVERIFY(putarSampai([&] { return !anak(l.layar, QStringLiteral("spanduk-galat")); }));
        // The reply's page field says 1 even here, so the footer's 2 has to come from the page
        // asked for.
        QCOMPARE(footer->isi().halaman, 2);
        QCOMPARE(kueri().last(), QStringLiteral("page=2&page_size=25"));
    }

    // A page that gets no reply says so under an offline pill, over the rows shown; the next
    // request the server answers turns the pill "Online" and loads the page shown again.
    void tersambungLagi() {
        u.rute("GET", jalur, Jawaban::data(halaman(60)));
        Layar l;
        QVERIFY(selesaiMuat(l));
        auto *footer = l.layar->findChild<FooterHalaman *>();
        // The successful reply carries customer 12 where the first load showed 11, so seeing row
        // 12 proves that a reload took place and not just that old rows stayed.
        ujiTersambungLagi(u, {.jalur = jalur,
                              .berhasil = Jawaban::data(halaman(60, 2)),
                              .muat = [&] { Q_EMIT footer->halamanDipilih(2); },
                              .teksGalat = [&] { return teksAtauKosong(l.layar, "teks-galat"); },
                              .dimuatLagi =
                                  [&] {
                                      return baris(l.layar, QStringLiteral("baris-pelanggan-")) ==
                                             QStringList{QStringLiteral("baris-pelanggan-12")};
                                  }});
        // The request for page 2 got no reply, so page 1 is still the one shown and the one the
        // reload asks for.
        QCOMPARE(kueri().last(), QStringLiteral("page=1&page_size=25"));
    }
};

QTEST_MAIN(UjiPelangganDesktop)
#include "pelanggan_desktop_test.moc"
