// The void and return dialogs and the replacement picker on real widgets, against the
// loopback server through the global API client: a full return with its request body,
// the money of a return in its cases, the picker opened again on parts chosen before,
// the picker's width and the labelled reason fields, the accounts offered, a reply lost
// before or after the server recorded the post, a dialog opened again on a sale left in
// doubt, every way out shut while one runs, a sale re-read while the dialog is open, a sale
// of many lines, lines returned whole before it opened, and each widget styled once.

#include "data/api/kasir_api.h"
#include "data/api/riwayat_api.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/transaksi_state.h"
#include "data/pesan_galat.h"
#include "data/ragu/kiriman.h"
#include "riwayat_uji.h"
#include "screens/riwayat/dialog_riwayat.h"
#include "support/layanan_uji.h"
#include "support/poles_uji.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrlQuery>

using namespace uji;
using namespace uji_riwayat;

namespace {

QJsonObject partKatalog(const QString &nama, qint64 harga, int id = 901) {
    return {{QStringLiteral("id"), id},      {QStringLiteral("name"), nama},
            {QStringLiteral("type"), "part"}, {QStringLiteral("price"), harga},
            {QStringLiteral("stock"), 5},    {QStringLiteral("reserved"), 1}};
}

QByteArray daftarJson(const QList<QJsonObject> &isi) {
    QJsonArray a;
    for (const QJsonObject &o : isi)
        a.append(o);
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

// `jumlah` lines "Part 0", "Part 1", ... of 2 at Rp 1.000, every third a service, as the
// members of notaJson; the first `habis` of them returned whole before (RET-4).
QByteArray barisBanyak(int jumlah, int habis = 0) {
    QJsonArray items;
    QJsonArray diretur;
    for (int i = 0; i < jumlah; ++i) {
        const QString nama = QStringLiteral("Part %1").arg(i);
        items.append(QJsonObject{{QStringLiteral("id"), 100 + i},
                                 {QStringLiteral("name"), nama},
                                 {QStringLiteral("type"), i % 3 ? "part" : "jasa"},
                                 {QStringLiteral("price"), 1000},
                                 {QStringLiteral("qty"), 2}});
        if (i < habis)
            diretur.append(QJsonObject{{QStringLiteral("item_index"), i},
                                       {QStringLiteral("name"), nama},
                                       {QStringLiteral("price"), 1000},
                                       {QStringLiteral("qty"), 2}});
    }
    QJsonObject o{{QStringLiteral("items"), items}};
    if (habis > 0)
        o.insert(QStringLiteral("returns"),
                 QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("RET-4")},
                                        {QStringLiteral("net_amount"), 2000 * habis},
                                        {QStringLiteral("items"), diretur}}});
    return QJsonDocument(o).toJson();
}

QString kueriQ(const PermintaanTercatat &p) {
    return QUrlQuery(p.kueri).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
}

} // namespace

class UjiDialogRiwayat : public QObject {
    Q_OBJECT
    LayananUji u;
    std::unique_ptr<QWidget> jendela;
    QList<QJsonObject> rows; // what GET /sales answers
    std::shared_ptr<std::optional<std::optional<QString>>> hasilRetur;
    std::shared_ptr<std::optional<bool>> hasilVoid;

    QWidget *dlg() const { return dialog(jendela.get()); }

    void muat(const QByteArray &tambahan = "{}") {
        rows = {notaJson(tambahan)};
        tunggu(riwayat_api::muatUlangRiwayat());
    }

    Transaksi nota() const { return *transaksi_state::cariTransaksi(QStringLiteral("TRX-7")); }

    bool bukaRetur() {
        hasilRetur = std::make_shared<std::optional<std::optional<QString>>>();
        [](QWidget *k, Transaksi t, auto hasil) -> QCoro::Task<void> {
            hasil->emplace(co_await dialog_riwayat::tampilkanRetur(k, t));
        }(jendela.get(), nota(), hasilRetur);
        return dialogTerbuka(jendela.get(), QStringLiteral("dialog-retur"));
    }

    bool bukaVoid() {
        hasilVoid = std::make_shared<std::optional<bool>>();
        [](QWidget *k, Transaksi t, auto hasil) -> QCoro::Task<void> {
            hasil->emplace(co_await dialog_riwayat::tampilkanVoid(k, t));
        }(jendela.get(), nota(), hasilVoid);
        return dialogTerbuka(jendela.get(), QStringLiteral("dialog-void"));
    }

    void klikN(const QString &baris, const QString &tombol, int kali) {
        for (int i = 0; i < kali; ++i)
            QVERIFY(klik(anakTampil(dlg(), baris), tombol));
    }

    // The texts a sale line's row paints: its name, and the line under it (what is left of
    // it, or that nothing is), which it gives as its accessible name and description.
    QString namaBaris(int baris) const {
        const QWidget *b = anakTampil(dlg(), QStringLiteral("baris-retur-%1").arg(baris));
        return b ? b->accessibleName() : QStringLiteral("-");
    }
    QString bawahBaris(int baris) const {
        const QWidget *b = anakTampil(dlg(), QStringLiteral("baris-retur-%1").arg(baris));
        return b ? b->accessibleDescription() : QStringLiteral("-");
    }

    QString qty(int baris) const {
        auto *b = anakTampil<QAbstractButton>(
            anakTampil(dlg(), QStringLiteral("baris-retur-%1").arg(baris)), QStringLiteral("qty"));
        return b ? b->text() : QStringLiteral("-");
    }

    // Picks `jumlah` of the first part the catalogue answers for an empty search.
    void pilihPengganti(int jumlah) {
        QVERIFY(klik(dlg(), QStringLiteral("pilih-pengganti")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-pengganti")));
        QVERIFY(putarSampai([&] { return anakTampil(dlg(), QStringLiteral("part-0")); }));
        klikN(QStringLiteral("part-0"), QStringLiteral("tambah"), jumlah);
        QVERIFY(klik(dlg(), QStringLiteral("simpan-pilihan")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-retur")));
        QVERIFY(putarSampai([&] { return anakTampil(dlg(), QStringLiteral("pengganti-0")); }));
    }

    // The accounts come from the server: their chips appear once they have loaded.
    void pilihAkun(int i) {
        const QString nama = QStringLiteral("akun-%1").arg(i);
        QVERIFY(putarSampai([&] { return aktif(dlg(), nama); }));
        QVERIFY(klik(dlg(), nama));
    }

    void isiAlasan() { QVERIFY(klik(dlg(), QStringLiteral("alasan-cepat-0"))); }

    QString ringkasan(const QString &baris, const QString &bagian) const {
        return teksBaris(dlg(), baris, bagian);
    }

    // Opens the return (or void) dialog and sends it; its reply is lost and the history
    // cannot be read (rutePutus), so the dialog ends locked.
    void kirimTerkunci(bool retur, bool tercatat) {
        rutePutus(u, rows, retur, tercatat);
        QVERIFY(retur ? bukaRetur() : bukaVoid());
        kirimSampaiTerkunci(jendela.get(), retur);
    }

    void ruteSales() {
        u.rute("GET", "/sales",
               [this](const PermintaanTercatat &) { return Jawaban::data(halamanJson(rows)); });
    }

    void ruteAkun(bool toko) {
        u.rute("GET", "/payment-refs",
               Jawaban::data(R"({"banks":[{"id":3,"bank":"BCA","account_no":"123"}],"edc":[]})"));
        if (toko)
            kasir_api::tokoServer().setel(TokoServer{.nama = "Bengkel", .idAkunKas = 5});
        else
            kasir_api::tokoServer().setel(std::nullopt);
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji dialog_riwayat"));
    }

    void init() {
        ruteSales();
        jendela = buatJendela();
        shift_state::shiftAktif().setel(ShiftKas{.id = QStringLiteral("api-4")});
        ruteAkun(true);
        u.rute("GET", "/catalog",
               Jawaban::data(daftarJson({partKatalog(QStringLiteral("Kampas rem"), 45000)})));
        muat();
        u.server.bersihkanLog();
    }

    void cleanup() {
        jendela.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        putarSampai([] { return !riwayat_api::keadaanRiwayat().nilai().memuat; });
    }

    void cleanupTestCase() { QVERIFY(putarSampai(LayananUji::sepi)); }

    // Steppers clamped at what is left, 2.0 flat-rate hours cut to the 1.5 sold, a
    // search superseded by a newer one, an account and a quick reason: one POST with
    // everything chosen, and the dialog closes with the server's code.
    void returPenuh() {
        u.rute("GET", "/catalog", [](const PermintaanTercatat &p) {
            if (kueriQ(p) == QStringLiteral("kamp"))
                return ServerApiUji::tahan(
                    Jawaban::data(daftarJson({partKatalog(QStringLiteral("Ban lama"), 1, 902)})));
            if (kueriQ(p) == QStringLiteral("kampas"))
                return Jawaban::data(daftarJson({partKatalog(QStringLiteral("Kampas rem"), 45000)}));
            return Jawaban::data("[]");
        });
        u.rute("POST", "/sales/7/returns", Jawaban::data(R"({"code":"RET-1"})"));
        const auto lepas = u.server.lepasSaatKeluar();
        QVERIFY(bukaRetur());
        klikN(QStringLiteral("baris-retur-0"), QStringLiteral("tambah"), 4);
        QCOMPARE(qty(0), QStringLiteral("3"));
        klikN(QStringLiteral("baris-retur-0"), QStringLiteral("kurang"), 1);
        QCOMPARE(qty(0), QStringLiteral("2"));
        // A part's chosen quantity cannot be set by hand, yet it reads as a value in the text
        // colour, not as a disabled control.
        const auto *qtyPart = anakTampil<QPushButton>(
            anakTampil(dlg(), QStringLiteral("baris-retur-0")), QStringLiteral("qty"));
        QVERIFY(!qtyPart->isEnabled());
        QCOMPARE(qtyPart->palette().color(QPalette::Disabled, QPalette::ButtonText),
                 AppTheme::terpasang().warna.teks);

        QVERIFY(klik(anakTampil(dlg(), QStringLiteral("baris-retur-1")), QStringLiteral("qty")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-frt")));
        auto *jam = dlg()->findChild<QLineEdit *>();
        QTest::keyClick(jam, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(jam, QStringLiteral("2"));
        QTest::keyClick(jam, Qt::Key_Return);
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-retur")));
        QVERIFY(putarSampai([&] { return qty(1) == QStringLiteral("1,5"); }));

        QVERIFY(klik(dlg(), QStringLiteral("pilih-pengganti")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-pengganti")));
        QVERIFY(putarSampai([&] { return anakTampil(dlg(), QStringLiteral("kosong")); }));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("kamp"));
        QVERIFY(putarSampai([&] { return u.log("/catalog").size() == 2; }));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("as"));
        QVERIFY(putarSampai(
            [&] { return teksLabel(anakTampil(dlg(), "part-0"), "nama") == "Kampas rem"; }));
        QCOMPARE(teksLabel(anakTampil(dlg(), "part-0"), "info"),
                 QStringLiteral("Rp 45.000 · stok 4"));
        u.server.lepasTertahan();
        QVERIFY(putarSampai(LayananUji::sepi)); // the superseded reply has come and gone
        QCOMPARE(teksLabel(anakTampil(dlg(), "part-0"), "nama"), QStringLiteral("Kampas rem"));
        klikN(QStringLiteral("part-0"), QStringLiteral("tambah"), 2);
        QVERIFY(klik(dlg(), QStringLiteral("simpan-pilihan")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-retur")));
        QVERIFY(putarSampai(
            [&] { return teksBaris(dlg(), QStringLiteral("pengganti-0")) == "Kampas rem × 2"; }));

        // 2 × 60000 + 150000 back, 2 × 45000 out.
        QCOMPARE(ringkasan("ringkasan-net", "label"), QStringLiteral("Refund ke pelanggan"));
        QCOMPARE(ringkasan("ringkasan-net", "nilai"), QStringLiteral("Rp 180.000"));
        QVERIFY(!aktif(dlg(), QStringLiteral("proses-retur")));
        pilihAkun(1);
        isiAlasan();
        QVERIFY(klik(dlg(), QStringLiteral("proses-retur")));
        QVERIFY(putarSampai([&] { return hasilRetur->has_value(); }));
        QCOMPARE(**hasilRetur, std::optional<QString>(QStringLiteral("RET-1")));
        const QList<PermintaanTercatat> post = u.log("/sales/7/returns");
        QCOMPARE(post.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(post.first().badan).object(),
                 objekDari(R"({"reason":"Barang cacat",
                    "returned_items":[{"sale_item_id":71,"qty":2},{"sale_item_id":72,"qty":1.5}],
                    "replacement_items":[{"part_id":901,"qty":2}],"account_id":3})"));
    }

    // Parts chosen earlier keep their stock and quantity when the picker opens again, on
    // their catalogue row when the new results list them, else at the top: a minus takes
    // one off and saving keeps the line.
    void penggantiDibukaLagi_data() {
        QTest::addColumn<bool>("diHasil");
        QTest::newRow("di hasil pencarian") << true;
        QTest::newRow("tidak di hasil") << false;
    }
    void penggantiDibukaLagi() {
        QFETCH(bool, diHasil);
        QVERIFY(bukaRetur());
        pilihPengganti(2);
        if (!diHasil)
            u.rute(
                "GET", "/catalog",
                Jawaban::data(daftarJson({partKatalog(QStringLiteral("Ban dalam"), 30000, 903)})));
        QVERIFY(klik(dlg(), QStringLiteral("pilih-pengganti")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-pengganti")));
        const QStringList nama =
            diHasil ? QStringList{"Kampas rem"} : QStringList{"Kampas rem", "Ban dalam"};
        QVERIFY(putarSampai([&] {
            QStringList tampil;
            for (const QWidget *b : barisTampil(dlg(), QStringLiteral("part-")))
                tampil << teksLabel(b, "nama");
            return u.log("/catalog").size() == 2 && LayananUji::sepi() && tampil == nama;
        }));
        QWidget *baris = anakTampil(dlg(), QStringLiteral("part-0"));
        QCOMPARE(teksLabel(baris, "info"), QStringLiteral("Rp 45.000 · stok 4"));
        QCOMPARE(teksLabel(baris, "qty"), QStringLiteral("2"));
        QVERIFY(aktif(baris, QStringLiteral("tambah")));
        QVERIFY(klik(baris, QStringLiteral("kurang")));
        QCOMPARE(teksLabel(anakTampil(dlg(), "part-0"), "qty"), QStringLiteral("1"));
        QVERIFY(klik(dlg(), QStringLiteral("simpan-pilihan")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-retur")));
        QVERIFY(putarSampai(
            [&] { return teksBaris(dlg(), QStringLiteral("pengganti-0")) == "Kampas rem × 1"; }));
    }

    // The picker opens at its full width, which its rows' steppers need.
    void penggantiLebar() {
        QVERIFY(bukaRetur());
        QVERIFY(klik(dlg(), QStringLiteral("pilih-pengganti")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-pengganti")));
        QVERIFY(putarSampai([&] { return anakTampil(dlg(), QStringLiteral("part-0")); }));
        QCOMPARE(dlg()->width(), 560);
    }

    // Both reasons are asked for under a label that stays while the field holds text,
    // and a reason of two lines shows whole.
    void labelAlasan_data() {
        QTest::addColumn<bool>("retur");
        QTest::newRow("void") << false;
        QTest::newRow("retur") << true;
    }
    void labelAlasan() {
        QFETCH(bool, retur);
        QVERIFY(retur ? bukaRetur() : bukaVoid());
        auto *medan = anakTampil<QPlainTextEdit>(dlg(), QStringLiteral("alasan"));
        QCOMPARE(medan->placeholderText(), QString());
        medan->setFocus();
        QTest::keyClicks(medan, QStringLiteral("Barang cacat"));
        QTest::keyClick(medan, Qt::Key_Return);
        QTest::keyClicks(medan, QStringLiteral("tukar ukuran"));
        QCOMPARE(teksLabel(dlg(), "label-alasan"), QStringLiteral("Alasan (wajib)"));
        QCOMPARE(medan->verticalScrollBar()->maximum(), 0);
    }

    void uang_data() {
        QTest::addColumn<QByteArray>("tambahan");
        QTest::addColumn<int>("part");     // clicks on the part line's plus
        QTest::addColumn<int>("jasa");     // clicks on the service line's plus (0.1 each)
        QTest::addColumn<qint64>("harga"); // unit price of one replacement part; 0 for none
        QTest::addColumn<QStringList>("baris"); // the bold rows: label and value, in order
        QTest::addColumn<QString>("judulAkun"); // empty: no account card
        QTest::addColumn<bool>("siapTanpaAkun");
        QTest::newRow("piutang menyerap semua")
            << QByteArray(R"({"receivable_outstanding":100000})") << 1 << 0 << qint64(0)
            << QStringList{"Mengurangi piutang nota", "-Rp 60.000",
                           "Tidak ada uang yang dikembalikan", "Rp 0"}
            << QString() << true;
        QTest::newRow("piutang lalu refund")
            << QByteArray(R"({"receivable_outstanding":100000})") << 1 << 9 << qint64(0)
            << QStringList{"Mengurangi piutang nota", "-Rp 100.000", "Dikembalikan ke pelanggan",
                           "Rp 50.000"}
            << "Refund dibayarkan lewat" << false;
        QTest::newRow("pengganti lebih mahal")
            << QByteArray("{}") << 1 << 0 << qint64(80000)
            << QStringList{"Pelanggan bayar tambahan", "Rp 20.000"}
            << "Tambahan bayar diterima lewat" << false;
        QTest::newRow("pengganti sama")
            << QByteArray("{}") << 1 << 0 << qint64(60000)
            << QStringList{"Impas (tanpa uang berpindah)", "Rp 0"} << QString() << true;
    }
    void uang() {
        QFETCH(QByteArray, tambahan);
        QFETCH(int, part);
        QFETCH(int, jasa);
        QFETCH(qint64, harga);
        QFETCH(QStringList, baris);
        QFETCH(QString, judulAkun);
        QFETCH(bool, siapTanpaAkun);
        muat(tambahan);
        u.rute("GET", "/catalog",
               Jawaban::data(daftarJson({partKatalog(QStringLiteral("Kampas rem"), harga)})));
        QVERIFY(bukaRetur());
        klikN(QStringLiteral("baris-retur-0"), QStringLiteral("tambah"), part);
        klikN(QStringLiteral("baris-retur-1"), QStringLiteral("tambah"), jasa);
        if (harga > 0)
            pilihPengganti(1);
        isiAlasan();
        QStringList tampil;
        for (const QString nama : {"ringkasan-piutang", "ringkasan-kas", "ringkasan-net"}) {
            if (anakTampil(dlg(), nama))
                tampil << ringkasan(nama, "label") << ringkasan(nama, "nilai");
        }
        QCOMPARE(tampil, baris);
        QWidget *kartuAkun = anakTampil(dlg(), QStringLiteral("kartu-akun"));
        // The card paints its title, and gives it as its accessible name.
        QCOMPARE(kartuAkun ? kartuAkun->accessibleName() : QString(), judulAkun);
        QCOMPARE(aktif(dlg(), QStringLiteral("proses-retur")), siapTanpaAkun);
        if (!siapTanpaAkun) {
            pilihAkun(1);
            QVERIFY(aktif(dlg(), QStringLiteral("proses-retur")));
        }
    }

    // The cash drawer is offered only with the shop's cash account; without a cash
    // session it warns and still allows the return, sent through that account.
    void akunLaci_data() {
        QTest::addColumn<bool>("toko");
        QTest::newRow("dengan pengaturan toko") << true;
        QTest::newRow("tanpa pengaturan toko") << false;
    }
    void akunLaci() {
        QFETCH(bool, toko);
        ruteAkun(toko);
        shift_state::shiftAktif().setel(std::nullopt);
        u.rute("POST", "/sales/7/returns", Jawaban::data(R"({"code":"RET-2"})"));
        QVERIFY(bukaRetur());
        klikN(QStringLiteral("baris-retur-0"), QStringLiteral("tambah"), 1);
        isiAlasan();
        QVERIFY(putarSampai([&] { return anakTampil(dlg(), QStringLiteral("akun-0")); }));
        const QString pertama =
            anakTampil<QAbstractButton>(dlg(), QStringLiteral("akun-0"))->text();
        QCOMPARE(pertama, toko ? QStringLiteral("Tunai (kas laci)") : QStringLiteral("BCA 123"));
        QVERIFY(klik(dlg(), QStringLiteral("akun-0")));
        QCOMPARE(anakTampil(dlg(), QStringLiteral("catatan-shift")) != nullptr, toko);
        QVERIFY(klik(dlg(), QStringLiteral("proses-retur")));
        QVERIFY(putarSampai([&] { return hasilRetur->has_value(); }));
        QCOMPARE(QJsonDocument::fromJson(u.log("/sales/7/returns").first().badan)
                     .object()
                     .value(u"account_id"),
                 QJsonValue(toko ? 5 : 3));
    }

    // The connection drops before any reply: the post went out once, and the history
    // says whether it was recorded. Recorded: closed with the new code. Not there after
    // a good reload: unlocked with the shared text that the state was read back. No good
    // reload: it stays locked with the shared unknown-outcome text, since sending again
    // could record it twice.
    void balasanHilang_data() {
        QTest::addColumn<bool>("tercatat");
        QTest::addColumn<bool>("muatGagal");
        QTest::addColumn<QString>("pesan"); // empty: the dialog closes with the code
        QTest::newRow("tercatat") << true << false << QString();
        QTest::newRow("belum tercatat") << false << false << kiriman::teksDimuatUlang;
        QTest::newRow("tak bisa diperiksa") << true << true << kiriman::teksTakPasti;
    }
    void balasanHilang() {
        QFETCH(bool, tercatat);
        QFETCH(bool, muatGagal);
        QFETCH(QString, pesan);
        u.rute("POST", "/sales/7/returns", [&](const PermintaanTercatat &) {
            if (tercatat)
                rows = {notaSetelah(true)};
            if (muatGagal)
                u.rute("GET", "/sales", Jawaban::galat(500, "galat", "Server sibuk"));
            Jawaban j;
            j.gangguan = Gangguan::putus;
            return j;
        });
        QVERIFY(bukaRetur());
        klikN(QStringLiteral("baris-retur-0"), QStringLiteral("tambah"), 1);
        pilihAkun(1);
        isiAlasan();
        QVERIFY(klik(dlg(), QStringLiteral("proses-retur")));
        if (pesan.isEmpty()) {
            QVERIFY(putarSampai([&] { return hasilRetur->has_value(); }));
            QCOMPARE(**hasilRetur, std::optional<QString>(QStringLiteral("RET-9")));
        } else {
            // The check over, the way out is open again.
            QVERIFY(putarSampai(
                [&] { return teksLabel(dlg(), "galat") == pesan && aktif(dlg(), "batal"); }));
            QCOMPARE(aktif(dlg(), QStringLiteral("proses-retur")), !muatGagal);
            // The failure takes no room from the body: the reason stays in view.
            QCoreApplication::processEvents();
            const auto *alasan = anakTampil<QPlainTextEdit>(dlg(), "alasan");
            const QScrollArea *gulir = nullptr;
            for (const QWidget *w = alasan; w && !gulir; w = w->parentWidget())
                gulir = qobject_cast<const QScrollArea *>(w);
            QVERIFY(gulir);
            QVERIFY(
                QRect(QPoint(), gulir->viewport()->size())
                    .contains(QRect(alasan->mapTo(gulir->viewport(), QPoint()), alasan->size())));
        }
        QCOMPARE(u.log("/sales/7/returns").size(), 1);
    }

    // A void or return whose reply was lost while the history could not be read, the
    // dialog closed on it: opening it again on the copy held reads the sale first. Read:
    // a return opens on what is left after the one recorded, a recorded void opens
    // nothing, an unrecorded one opens as before. Not read: no dialog, the shared text.
    void dibukaLagi_data() {
        QTest::addColumn<bool>("retur");
        QTest::addColumn<bool>("tercatat");
        QTest::addColumn<bool>("terbaca");
        QTest::addColumn<QString>("hasil"); // the dialog opened, or the failure's text
        const QString sisaDua = QStringLiteral("Sisa bisa diretur: 2 · Rp 60.000");
        QTest::newRow("retur tercatat") << true << true << true << sisaDua;
        QTest::newRow("retur tak terbaca") << true << true << false << kiriman::teksTakPasti;
        QTest::newRow("void tercatat") << false << true << true << QString();
        QTest::newRow("void belum tercatat")
            << false << false << true << QStringLiteral("dialog-void");
        QTest::newRow("void tak terbaca") << false << true << false << kiriman::teksTakPasti;
    }
    void dibukaLagi() {
        QFETCH(bool, retur);
        QFETCH(bool, tercatat);
        QFETCH(bool, terbaca);
        QFETCH(QString, hasil);
        const QString jalur =
            retur ? QStringLiteral("/sales/7/returns") : QStringLiteral("/sales/7/void");
        const Transaksi lama = nota();
        kirimTerkunci(retur, tercatat);
        QVERIFY(klik(dlg(), QStringLiteral("batal")));
        QVERIFY(putarSampai([&] { return !dlg(); }));
        QCOMPARE(nota(), lama);

        if (terbaca)
            ruteSales();
        auto galat = std::make_shared<std::optional<QString>>();
        [](QWidget *k, Transaksi t, bool retur, auto galat) -> QCoro::Task<void> {
            try {
                if (retur)
                    co_await dialog_riwayat::tampilkanRetur(k, t);
                else
                    co_await dialog_riwayat::tampilkanVoid(k, t);
                galat->emplace();
            } catch (const ApiException &e) {
                galat->emplace(pesan_galat::teks(e));
            }
        }(jendela.get(), lama, retur, galat);
        if (hasil == QStringLiteral("dialog-void")) {
            QVERIFY(dialogTerbuka(jendela.get(), hasil));
        } else if (retur && terbaca) {
            QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-retur")));
            QCOMPARE(bawahBaris(0), hasil);
        } else {
            QVERIFY(putarSampai([&] { return galat->has_value(); }));
            QCOMPARE(**galat, hasil);
            QVERIFY(!dlg());
        }
        QCOMPARE(u.log(jalur).size(), 1);
    }

    // A locked dialog left open decides as soon as a later load (the history's tick) shows
    // the sale: closed with the result when the post was recorded, else unlocked with the
    // shared text that the state was read back.
    void terkunciDiputuskan_data() {
        QTest::addColumn<bool>("retur");
        QTest::addColumn<bool>("tercatat");
        for (const bool retur : {false, true})
            for (const bool tercatat : {false, true})
                QTest::addRow("%s, %s", retur ? "retur" : "void",
                              tercatat ? "tercatat" : "belum tercatat")
                    << retur << tercatat;
    }
    void terkunciDiputuskan() {
        QFETCH(bool, retur);
        QFETCH(bool, tercatat);
        kirimTerkunci(retur, tercatat);
        ruteSales();
        tunggu(riwayat_api::muatUlangRiwayat());
        const QString aksi = retur ? QStringLiteral("proses-retur") : QStringLiteral("void-nota");
        if (!tercatat) {
            QVERIFY(
                putarSampai([&] { return teksLabel(dlg(), "galat") == kiriman::teksDimuatUlang; }));
            QVERIFY(aktif(dlg(), aksi));
        } else if (retur) {
            QVERIFY(putarSampai([&] { return hasilRetur->has_value(); }));
            QCOMPARE(**hasilRetur, std::optional<QString>(QStringLiteral("RET-9")));
        } else {
            QVERIFY(putarSampai([&] { return hasilVoid->has_value(); }));
            QCOMPARE(**hasilVoid, true);
        }
        QCOMPARE(u.log(retur ? "/sales/7/returns" : "/sales/7/void").size(), 1);
    }

    // A void whose reply is lost, or whose success cannot be read, but that the history
    // shows done closes as a void; a refusal stays under the reason with the dialog open.
    void voidBalasan_data() {
        QTest::addColumn<int>("jawaban"); // 0 dropped, 1 a 201 that is no JSON, 2 refused
        QTest::addColumn<QString>("pesan");
        QTest::newRow("balasan hilang, tercatat") << 0 << QString();
        QTest::newRow("201 bukan json, tercatat") << 1 << QString();
        QTest::newRow("ditolak") << 2 << QStringLiteral("Nota sudah ditutup");
    }
    void voidBalasan() {
        QFETCH(int, jawaban);
        QFETCH(QString, pesan);
        u.rute("POST", "/sales/7/void", [&](const PermintaanTercatat &) {
            if (jawaban == 2)
                return Jawaban::galat(422, "ditolak", pesan);
            rows = {notaJson(R"({"status":"void","void":{"reason":"Salah input","by":"Rina"}})")};
            if (jawaban == 1)
                return Jawaban{201, "ok", "text/plain", {}, Gangguan::tidakAda, 0};
            Jawaban j;
            j.gangguan = Gangguan::putus;
            return j;
        });
        QVERIFY(bukaVoid());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab "));
        QVERIFY(!aktif(dlg(), QStringLiteral("void-nota")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("c"));
        QVERIFY(klik(dlg(), QStringLiteral("void-nota")));
        if (pesan.isEmpty()) {
            QVERIFY(putarSampai([&] { return hasilVoid->has_value(); }));
            QCOMPARE(**hasilVoid, true);
        } else {
            QVERIFY(putarSampai([&] { return teksLabel(dlg(), "galat") == pesan; }));
            QCOMPARE(anakTampil<QPlainTextEdit>(dlg(), "alasan")->toPlainText(),
                     QStringLiteral("ab c"));
        }
        QCOMPARE(u.log("/sales/7/void").size(), 1);
        QCOMPARE(QJsonDocument::fromJson(u.log("/sales/7/void").first().badan).object(),
                 objekDari(R"({"reason":"ab c"})"));
    }

    // Another desk changed the sale since the dialog opened. Before the press: the sale is
    // read first and nothing is sent. Between that read and the post: the post is refused
    // and the history read again. Either way the dialog says what changed and offers only
    // what the sale as it is now allows; a conflict the reload does not explain shows the
    // server's text.
    void ditolakBerubah_data() {
        QTest::addColumn<bool>("retur");
        QTest::addColumn<QString>("lain"); // what the other desk did (ruteKonflik)
        QTest::addColumn<bool>("dulu");    // before the press, else between the read and the post
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<bool>("bisaLagi");    // the action can be sent again
        QTest::addColumn<QString>("subJudul"); // the return dialog's
        const QString batal = QStringLiteral("TRX-7 diubah di tempat lain: status kini Dibatalkan");
        const QString diretur =
            QStringLiteral("TRX-7 diubah di tempat lain: retur RET-9 ditambahkan");
        const QString lunas = QStringLiteral("Transaksi asal tetap lunas.");
        const QString dibatalkan = QStringLiteral("Nota sudah dibatalkan, tidak bisa diretur.");
        for (const bool dulu : {false, true}) {
            const char *kapan = dulu ? "sebelum ditekan" : "sesudah dibaca";
            QTest::addRow("void, sudah di-void, %s", kapan)
                << false << "void" << dulu << batal << false << QString();
            QTest::addRow("void, sudah diretur, %s", kapan)
                << false << "retur" << dulu << diretur << false << QString();
            QTest::addRow("retur, sudah di-void, %s", kapan)
                << true << "void" << dulu << batal << false << dibatalkan;
            QTest::addRow("retur, sudah diretur, %s", kapan)
                << true << "retur" << dulu << diretur << true << lunas;
        }
        QTest::newRow("void, tak berubah")
            << false << "" << false << "Nota sudah berubah." << true << QString();
    }
    void ditolakBerubah() {
        QFETCH(bool, retur);
        QFETCH(QString, lain);
        QFETCH(bool, dulu);
        QFETCH(QString, pesan);
        QFETCH(bool, bisaLagi);
        QFETCH(QString, subJudul);
        ruteKonflik(u, rows, retur, dulu ? QString() : lain);
        QVERIFY(retur ? bukaRetur() : bukaVoid());
        const QString aksi = retur ? QStringLiteral("proses-retur") : QStringLiteral("void-nota");
        if (retur) {
            klikN(QStringLiteral("baris-retur-0"), QStringLiteral("tambah"), 1);
            pilihAkun(1);
            isiAlasan();
        } else {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Salah input"));
        }
        if (dulu)
            rows = {notaSetelah(lain == QLatin1String("retur"))};
        QVERIFY(klik(dlg(), aksi));
        QVERIFY(putarSampai([&] { return teksLabel(dlg(), "galat") == pesan; }));
        QCOMPARE(aktif(dlg(), aksi), bisaLagi);
        QVERIFY(aktif(dlg(), QStringLiteral("batal")));
        if (retur) {
            QCOMPARE(teksLabel(dlg(), "sub-judul"), subJudul);
            if (lain == QLatin1String("retur"))
                QCOMPARE(bawahBaris(0), QStringLiteral("Sisa bisa diretur: 2 · Rp 60.000"));
        }
        QCOMPARE(u.log(retur ? "/sales/7/returns" : "/sales/7/void").size(), dulu ? 0 : 1);
        QCOMPARE(nota(), riwayat_api::transaksiDariJson(rows.first()));
        QVERIFY(!riwayat_api::basi(QStringLiteral("TRX-7")));
    }

    // While the post runs, neither the close mark, "Batal", Escape nor a click beside
    // the dialog closes it; the window going away meanwhile leaves nothing dangling.
    void sibukTertutup() {
        u.rute("POST", "/sales/7/returns",
               ServerApiUji::tahan(Jawaban::data(R"({"code":"RET-3"})")));
        const auto lepas = u.server.lepasSaatKeluar();
        QVERIFY(bukaRetur());
        klikN(QStringLiteral("baris-retur-0"), QStringLiteral("tambah"), 1);
        pilihAkun(1);
        isiAlasan();
        QVERIFY(klik(dlg(), QStringLiteral("proses-retur")));
        QVERIFY(putarSampai([&] { return u.log("/sales/7/returns").size() == 1; }));
        QCOMPARE(anakTampil<QAbstractButton>(dlg(), "proses-retur")->text(),
                 QStringLiteral("Memproses…"));
        QVERIFY(klik(anakTampil(dlg(), QStringLiteral("judul-dialog")), QStringLiteral("tutup")));
        QVERIFY(!aktif(dlg(), QStringLiteral("batal")));
        QWidget *fokus = QApplication::focusWidget();
        QTest::keyClick(fokus && dlg()->isAncestorOf(fokus) ? fokus : dlg(), Qt::Key_Escape);
        QTest::mouseClick(dlg()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
        QCOMPARE(dlg() ? dlg()->objectName() : QString(), QStringLiteral("dialog-retur"));
        QVERIFY(!hasilRetur->has_value());
        jendela.reset();
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return hasilRetur->has_value(); }));
        QVERIFY(putarSampai([] { return !riwayat_api::keadaanRiwayat().nilai().memuat &&
                                        riwayat_api::keadaanRiwayat().nilai().waktu; }));
        QVERIFY(putarSampai(LayananUji::sepi)); // the post's reply and its reload land on no dialog
    }

    // A sale of more lines than the body shows: the rows below come after the dialog has
    // shown, each after the row above on Tab, and showing what a reload that landed before
    // they were built brought, as the rows shown do. Closed before they are all there,
    // nothing is left to run.
    void banyakBaris() {
        constexpr int jumlah = 40;
        muat(barisBanyak(jumlah));
        QVERIFY(bukaRetur());
        const QString terakhir = QStringLiteral("baris-retur-%1").arg(jumlah - 1);
        QVERIFY(!dlg()->findChild<QWidget *>(terakhir));
        QVERIFY(!dlg()->findChild<QWidget *>(QStringLiteral("kartu-pengganti")));
        // Returned elsewhere: the whole of the first line and of the last.
        Transaksi t = nota();
        t.retur.append(ReturTransaksi{
            .kode = QStringLiteral("RET-8"),
            .items = {{.indeksItem = 0, .nama = QStringLiteral("Part 0"), .qty = 2},
                      {.indeksItem = jumlah - 1, .nama = QStringLiteral("Part 39"), .qty = 2}}});
        transaksi_state::daftarTransaksi().setel({t});
        QVERIFY(putarSampai([&] { return anakTampil(dlg(), terakhir); }));
        for (const int baris : {0, jumlah - 1}) {
            QCOMPARE(bawahBaris(baris), QStringLiteral("Sudah habis diretur"));
            QVERIFY(!anakTampil(anakTampil(dlg(), QStringLiteral("baris-retur-%1").arg(baris)),
                                QStringLiteral("tambah")));
        }
        QCOMPARE(bawahBaris(38), QStringLiteral("Sisa bisa diretur: 2 · Rp 1.000"));

        // Tab from the second row's minus: every row's enabled steppers in order (the
        // quantity opens the hours of a service only), the exhausted rows none, then the
        // replacement button.
        QStringList harap;
        for (int i = 1; i < jumlah - 1; ++i) {
            harap << QStringLiteral("%1 kurang").arg(i);
            if (i % 3 == 0)
                harap << QStringLiteral("%1 qty").arg(i);
            harap << QStringLiteral("%1 tambah").arg(i);
        }
        harap << QStringLiteral("pilih-pengganti");
        QWidget *w = anakTampil(anakTampil(dlg(), "baris-retur-1"), QStringLiteral("kurang"));
        w->setFocus(Qt::TabFocusReason);
        QStringList dilalui;
        for (int i = 0; i < harap.size() && w; ++i) {
            const QString baris = w->parentWidget()->objectName();
            dilalui << (baris.startsWith(QStringLiteral("baris-retur-"))
                            ? baris.mid(12) + QLatin1Char(' ') + w->objectName()
                            : w->objectName());
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        }
        QCOMPARE(dilalui, harap);

        QVERIFY(klik(dlg(), QStringLiteral("batal")));
        QVERIFY(putarSampai([&] { return hasilRetur->has_value(); }));
        QVERIFY(bukaRetur());
        QVERIFY(klik(dlg(), QStringLiteral("batal")));
        QVERIFY(putarSampai([&] { return hasilRetur->has_value(); }));
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    // Lines returned whole before the dialog opened get no steppers, also when every row of
    // the first frame is such a line: Tab from the close mark then reaches the steppers of
    // the first line with something left, made after that frame, before any other.
    void barisHabisTanpaLangkah() {
        constexpr int jumlah = 40;
        constexpr int habis = 15;
        muat(barisBanyak(jumlah, habis));
        QVERIFY(bukaRetur());
        QVERIFY(putarSampai([&] { return anakTampil(dlg(), QStringLiteral("kartu-pengganti")); }));
        for (int i = 0; i < habis; ++i) {
            const auto *baris =
                dlg()->findChild<QWidget *>(QStringLiteral("baris-retur-%1").arg(i));
            QVERIFY(baris);
            QCOMPARE(baris->findChildren<QAbstractButton *>(), QList<QAbstractButton *>());
        }
        QWidget *w = anakTampil(anakTampil(dlg(), "judul-dialog"), QStringLiteral("tutup"));
        w->setFocus(Qt::TabFocusReason);
        const QStringList langkah{QStringLiteral("kurang"), QStringLiteral("qty"),
                                  QStringLiteral("tambah"), QStringLiteral("pilih-pengganti")};
        for (int i = 0; i < 10 && !langkah.contains(w->objectName()); ++i) {
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        }
        QCOMPARE(w->objectName(), QStringLiteral("kurang"));
        QCOMPARE(w->parentWidget()->objectName(), QStringLiteral("baris-retur-%1").arg(habis));
    }

    // Every widget of the dialog is polished once: those of the first frame, the rows made
    // after it, and the parts made when they first show (the account card once money moves,
    // a line's exhausted note after a reload).
    void dipolesSekali() {
        const HitungPoles hitung;
        muat(barisBanyak(40));
        QVERIFY(bukaRetur());
        QVERIFY(putarSampai([&] { return anakTampil(dlg(), QStringLiteral("baris-retur-39")); }));
        QCOMPARE(hitung.ganda(dlg()), QStringList());
        QVERIFY(klik(anakTampil(dlg(), "baris-retur-1"), QStringLiteral("tambah")));
        pilihAkun(1);
        Transaksi t = nota();
        t.retur.append(ReturTransaksi{
            .kode = QStringLiteral("RET-8"),
            .items = {{.indeksItem = 0, .nama = QStringLiteral("Part 0"), .qty = 2}}});
        transaksi_state::daftarTransaksi().setel({t});
        QVERIFY(
            putarSampai([&] { return bawahBaris(0) == QStringLiteral("Sudah habis diretur"); }));
        QCOMPARE(hitung.ganda(dlg()), QStringList());
    }

    // A reload while the dialog is open: a return made elsewhere lowers what may still
    // be chosen, and a sale voided meanwhile can no longer be returned.
    void bacaUlang() {
        QVERIFY(bukaRetur());
        klikN(QStringLiteral("baris-retur-0"), QStringLiteral("tambah"), 3);
        isiAlasan();
        pilihAkun(1);
        QVERIFY(aktif(dlg(), QStringLiteral("proses-retur")));
        muat(R"({"returns":[{"code":"RET-5","net_amount":120000,
            "items":[{"item_index":0,"name":"Oli mesin","price":60000,"qty":2}]}]})");
        QVERIFY(putarSampai([&] { return qty(0) == QStringLiteral("1"); }));
        QCOMPARE(ringkasan("ringkasan-net", "nilai"), QStringLiteral("Rp 60.000"));
        muat(R"({"status":"void"})");
        QVERIFY(putarSampai([&] { return !aktif(dlg(), QStringLiteral("proses-retur")); }));
        // Dropped from the page: the dialog keeps its last copy.
        rows.clear();
        tunggu(riwayat_api::muatUlangRiwayat());
        QCOMPARE(namaBaris(0), QStringLiteral("Oli mesin"));
    }
};

QTEST_MAIN(UjiDialogRiwayat)
#include "dialog_riwayat_test.moc"
