// The payment dialog in server mode, on real widgets against the loopback back office:
// the sale body and what the cashier sees, a retry after a lost reply (one sale, one
// client request id, entries locked), total_changed, unreadable replies, deposits,
// work-order bills, readiness, the bank fee, the reference load, and the bill going
// away while the dialog is open.

#include "data/api/kasir_api.h"
#include "data/api/nota_draft_api.h"
#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/transaksi_state.h"
#include "data/keadaan/wo_state.h"
#include "screens/bagian_dialog.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/pembayaran_dialog.h"
#include "support/baca_uji.h"
#include "support/bayar_uji.h"
#include "support/draft_uji.h"
#include "support/jurnal_uji.h"
#include "support/katalog_uji.h"
#include "support/layanan_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/bulat.h"
#include "utils/desimal.h"
#include "utils/format.h"
#include "utils/ribuan.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using namespace uji;

Q_DECLARE_METATYPE(MetodeBayar)
Q_DECLARE_METATYPE(uji::Jawaban)

namespace {

const QString jalurRef = QStringLiteral("/payment-refs");
const QString jalurDp = QStringLiteral("/deposits/available");

const QByteArray refUji = R"({
    "banks":[{"id":1,"bank":"Bank Kelvara","account_no":"4370","qris_mdr_percent":0.7,
              "qris_mdr_min_amount":100000000},
             {"id":2,"bank":"Bank Soranta","account_no":"8812","qris_mdr_percent":2,
              "qris_mdr_min_amount":0}],
    "edc":[{"id":5,"label":"EDC Kelvara","mdr_debit":1.5,"mdr_credit":2.25,
            "mdr_debit_other":1,"mdr_credit_other":3}]})";

Pelanggan pelangganUji() {
    return {.kunci = QStringLiteral("api-5"), .nama = QStringLiteral("Budi Santoso"), .idApi = 5};
}

// A service and two litres of oil.
std::unique_ptr<NotaDraft> notaLangsung(bool pelanggan = true) {
    auto nota = NotaDraft::langsung();
    nota->tambah(gantiOli());
    nota->tambah(oliSeliter());
    nota->tambah(oliSeliter());
    if (pelanggan)
        nota->setPelanggan(pelangganUji());
    return nota;
}

WorkOrder woUji() {
    return {.kode = QStringLiteral("WO-42"),
            .plat = QStringLiteral("B 1234 KJ"),
            .kendaraan = QStringLiteral("Vario 125"),
            .pelanggan = QStringLiteral("Budi Santoso"),
            .tahap = TahapWo::siapBayar,
            .items = {{.nama = QStringLiteral("Servis CVT"),
                       .jenis = JenisItem::jasa,
                       .qty = 1,
                       .harga = 85000,
                       .id = 901}},
            .id = 42,
            .idPelanggan = 5};
}

QJsonObject objekDari(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class UjiPembayaranDialog : public QObject, DenganJendela {
    Q_OBJECT
    LayananUji u;
    std::shared_ptr<std::optional<std::optional<Transaksi>>> hasil;
    // How many reads of the references and deposits the server had before the last opening.
    qsizetype refSebelum = 0, dpSebelum = 0;

    // The back office's sale endpoint keeps what it recorded per client request id: a
    // retry of an id it has seen gets that sale back and records nothing.
    QHash<QString, QByteArray> tercatat;
    int jumlahTercatat = 0;
    std::optional<Jawaban> tolakBerikut;   // the next post is refused and not recorded
    std::optional<Jawaban> jawabanBerikut; // the next post is recorded, then answered so
    // Posts are recorded and their connection dropped: the network stack resends a request
    // whose connection closed before any reply, so every resend is dropped too.
    bool putusJual = false;
    int tundaJual = 0;

    // The back office stamps a sale when it records it, in whole seconds on its clock (the
    // test's, unless moved).
    QDateTime jamServerSekarang = {};
    QString jamTercatat() const {
        return (jamServerSekarang.isValid() ? jamServerSekarang : u.sekarang)
            .toUTC()
            .toString(Qt::ISODate);
    }

    Jawaban jawabJual(const PermintaanTercatat &p) {
        if (tolakBerikut)
            return std::exchange(tolakBerikut, std::nullopt).value();
        const QJsonObject badan = objekDari(p.badan);
        const QString id = badan.value(u"client_request_id").toString();
        if (!tercatat.contains(id)) {
            ++jumlahTercatat;
            const QJsonObject bayar = badan.value(u"payment").toObject();
            const qint64 total = badan.value(u"expected_total").toInteger();
            const qint64 dp = badan.value(u"deposit").toObject().value(u"amount").toInteger();
            const qint64 diterima = bayar.value(u"tendered").toInteger();
            const QJsonObject jual{
                {QStringLiteral("id"), 500 + jumlahTercatat},
                {QStringLiteral("code"), QStringLiteral("INV-%1").arg(jumlahTercatat)},
                {QStringLiteral("total"), total},
                {QStringLiteral("change"), diterima > 0 ? diterima + dp - total : 0},
                {QStringLiteral("paid_at"), jamTercatat()},
                {QStringLiteral("service_notes"), QJsonArray{QStringLiteral("Ganti oli 2000 km")}}};
            tercatat.insert(id, QJsonDocument(jual).toJson(QJsonDocument::Compact));
        }
        if (jawabanBerikut)
            return std::exchange(jawabanBerikut, std::nullopt).value();
        if (putusJual) {
            Jawaban putus;
            putus.gangguan = Gangguan::putus;
            return putus;
        }
        Jawaban j = Jawaban::data(tercatat.value(id));
        return tundaJual > 0 ? ServerApiUji::tunda(j, tundaJual) : j;
    }

    bool buka(NotaDraft *nota, MetodeBayar pertama = MetodeBayar::tunai) {
        refSebelum = u.log(jalurRef).size();
        // Opened on a payment in doubt, the dialog shows the deposits it sent and reads none.
        dpSebelum = nota->bayarRagu() ? -1 : u.log(jalurDp).size();
        hasil = std::make_shared<std::optional<std::optional<Transaksi>>>();
        [](QWidget *konteks, NotaDraft *n, MetodeBayar m,
           std::shared_ptr<std::optional<std::optional<Transaksi>>> h) -> QCoro::Task<void> {
            h->emplace(co_await pembayaran_dialog::tampilkanPembayaran(konteks, n, m));
        }(jendela.get(), nota, pertama, hasil);
        return dialog() != nullptr;
    }
    // The references and the deposits of the last opening have been taken in (not only an
    // earlier opening's; no deposits for one opened on a doubt).
    bool tungguMuat() {
        if (!putarSampai([&] {
                return u.log(jalurRef).size() > refSebelum && u.log(jalurDp).size() > dpSebelum;
            }))
            return false;
        return putarSampai([&] { return !anakTampil(dialog(), QStringLiteral("blok-ref")); }) &&
               putarSampai(LayananUji::sepi);
    }
    bool tertutup() {
        return putarSampai([&] { return hasil->has_value(); });
    }

    // A click on the box itself: a wide check box takes clicks only on its box and label.
    void centang(const QString &nama) {
        auto *cek = anakTampil<QCheckBox>(dialog(), nama);
        QVERIFY2(cek, qPrintable(nama));
        QVERIFY2(tertata(cek), qPrintable(nama));
        QTest::mouseClick(cek, Qt::LeftButton, {}, QPoint(8, cek->height() / 2));
    }
    void ketik(const QString &nama, const QString &isi) {
        auto *kolom = anakTampil<QLineEdit>(dialog(), nama);
        QVERIFY2(kolom, qPrintable(nama));
        kolom->setFocus();
        kolom->selectAll();
        QTest::keyClick(kolom, Qt::Key_Backspace);
        QTest::keyClicks(kolom, isi);
    }
    void tekan(Qt::Key kunci) {
        QWidget *fokus = QApplication::focusWidget();
        QVERIFY(fokus && dialog() && dialog()->isAncestorOf(fokus));
        QTest::keyClick(fokus, kunci);
    }
    // The exact cash paid with F9 in a dialog opened on `nota`, until the dialog shows a
    // failure (the test has set the server's answer).
    bool bayarPasSampaiGalat(NotaDraft *nota) {
        if (!buka(nota) || !tungguMuat())
            return false;
        klik(QStringLiteral("cepat-pas"));
        tekan(Qt::Key_F9);
        return putarSampai([&] { return anakTampil(dialog(), QStringLiteral("galat")); });
    }
    // F9 on the entries made, answered unreadably: the bill is in doubt; the dialog closed
    // and opened again on it.
    bool raguLaluBukaLagi(NotaDraft *nota) {
        jawabanBerikut = Jawaban::json(200, "<html>Bad gateway</html>");
        tekan(Qt::Key_F9);
        if (!putarSampai([&] { return anakTampil(dialog(), QStringLiteral("galat")); }))
            return false;
        klik(QStringLiteral("batal"));
        return tertutup() && buka(nota) && tungguMuat();
    }
    // Saved bill 77 holding the bill of notaLangsung, resumed from the server.
    std::unique_ptr<NotaDraft> lanjutkanDraft77(std::optional<DraftUji> &draft) {
        u.rute("GET", QStringLiteral("/catalog/wholesale"), Jawaban::data("{}"));
        draft.emplace(u, 77, QStringLiteral("Pak Budi"), notaLangsung()->keCart());
        return tunggu(nota_draft_api::muatDraftApi(77));
    }
    QString teksNotis() const {
        const QWidget *n = notis::aktif(jendela.get());
        const auto *judul = n ? n->findChild<QLabel *>(QStringLiteral("notis-judul")) : nullptr;
        return judul ? judul->text() : QString();
    }
    QPushButton *tombolBayar() const {
        return anakTampil<QPushButton>(dialog(), QStringLiteral("bayar"));
    }
    bool bisaBayar() const { return tombolBayar() && tombolBayar()->isEnabled(); }
    // The sale posts; the history reload after a sale also goes to this path.
    QList<PermintaanTercatat> postJual() const { return u.log(jalurJual, "POST"); }
    QJsonObject badanKe(int i) const { return objekDari(postJual().value(i).badan); }

    void rutePenjualan() {
        u.rute("POST", jalurJual, [this](const PermintaanTercatat &p) { return jawabJual(p); });
    }
    void ruteUangMuka(const QByteArray &baris, bool ditahan = false) {
        const Jawaban j = Jawaban::data(R"({"rows":)" + baris + '}');
        u.rute("GET", jalurDp, ditahan ? ServerApiUji::tahan(j) : j);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji pembayaran_dialog"));
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Rina Kasir")});
    }

    // Replies still on their way (the history and work-order reloads) land before the
    // program ends.
    void cleanupTestCase() { QVERIFY(putarSampai(LayananUji::sepi)); }

    void init() {
        uji::jurnalKosong();
        tercatat.clear();
        jumlahTercatat = 0;
        tolakBerikut.reset();
        jawabanBerikut.reset();
        putusJual = false;
        tundaJual = 0;
        rutePenjualan();
        u.rute("GET", jalurRef, Jawaban::data(refUji));
        ruteUangMuka("[]");
        u.rute("GET", QStringLiteral("/shop"),
               Jawaban::data(R"({"name":"Bengkel Uji","tax_percent":11})"));
        kasir_api::tokoServer().setel(std::nullopt);
        transaksi_state::daftarTransaksi().setel({});
        shift_state::shiftAktif().setel(ShiftKas{.id = QStringLiteral("api-9")});
        u.server.bersihkanLog();
        QVERIFY(bukaJendelaAktif());
    }

    void cleanup() {
        jendela.reset();
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    void rupiahSingkat_data() {
        QTest::addColumn<qint64>("jumlah");
        QTest::addColumn<QString>("harapan");
        QTest::newRow("nol") << qint64(0) << "0rb";
        QTest::newRow("ribuan dipotong") << qint64(50900) << "50rb";
        QTest::newRow("di bawah sejuta") << qint64(999999) << "999rb";
        QTest::newRow("sejuta bulat") << qint64(1000000) << "1jt";
        QTest::newRow("desimal koma") << qint64(1500000) << "1,5jt";
        QTest::newRow("desimal terpendek") << qint64(2250000) << "2,25jt";
    }
    void rupiahSingkat() {
        QFETCH(qint64, jumlah);
        QFETCH(QString, harapan);
        QCOMPARE(pembayaran_dialog::rupiahSingkat(jumlah), harapan);
    }

    void metodeTersedia() {
        const QList<MetodeBayar> semua{MetodeBayar::tunai, MetodeBayar::qris, MetodeBayar::kartu,
                                       MetodeBayar::transfer, MetodeBayar::tempo};
        QCOMPARE(pembayaran_dialog::metodeTersedia(), semua);
        TokoServer toko;
        for (const MetodeBayar m : semua)
            toko.metode.insert(m, m != MetodeBayar::kartu && m != MetodeBayar::tempo);
        kasir_api::tokoServer().setel(toko);
        QCOMPARE(
            pembayaran_dialog::metodeTersedia(),
            (QList<MetodeBayar>{MetodeBayar::tunai, MetodeBayar::qris, MetodeBayar::transfer}));
    }

    // Cash by keyboard: short, then enough; the change shown, the body posted, the sale
    // made of the server's reply, and the bill emptied.
    void tunaiBadanDanKembalian() {
        auto nota = notaLangsung();
        nota->pasangDraft(77, QStringLiteral("Pak Budi"));
        u.rute("DELETE", QStringLiteral("/drafts/77"), Jawaban::data("null"));
        const TotalNota total = nota->total();
        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        QCOMPARE(teksLabel(dialog(), QStringLiteral("total")), format::rupiah(total.total));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("uang-diterima"));

        QTest::keyClicks(QApplication::focusWidget(), "100000");
        QCOMPARE(anakTampil<QLineEdit>(dialog(), QStringLiteral("uang-diterima"))->text(),
                 QStringLiteral("100.000"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("label-hasil")), QStringLiteral("Kurang"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("nilai-hasil")),
                 format::rupiah(total.total - 100000));
        QVERIFY(!bisaBayar());
        tekan(Qt::Key_Return); // not ready: nothing is posted
        QTest::qWait(50);
        QVERIFY(postJual().isEmpty());

        klik(QStringLiteral("cepat-100000"));
        QCOMPARE(anakTampil<QLineEdit>(dialog(), QStringLiteral("uang-diterima"))->text(),
                 QStringLiteral("200.000"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("label-hasil")), QStringLiteral("Kembalian"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("nilai-hasil")),
                 format::rupiah(200000 - total.total));
        QCOMPARE(tombolBayar()->text(),
                 QStringLiteral("Bayar ") + format::rupiah(total.total) + QStringLiteral("   F9"));
        tekan(Qt::Key_Return);
        QVERIFY(tertutup());

        QCOMPARE(postJual().size(), 1);
        const QJsonObject badan = badanKe(0);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$"))
                    .match(badan.value(u"client_request_id").toString())
                    .hasMatch());
        QCOMPARE(badan.value(u"expected_total").toInteger(), total.total);
        QCOMPARE(badan.value(u"draft_id").toInteger(), 77);
        QCOMPARE(badan.value(u"customer_id").toInteger(), 5);
        QCOMPARE(badan.value(u"lines").toArray().size(), 2);
        QCOMPARE(badan.value(u"payment").toObject(),
                 (QJsonObject{{QStringLiteral("method"), QStringLiteral("cash")},
                              {QStringLiteral("tendered"), 200000}}));
        QVERIFY(!badan.contains(u"deposit"));

        const std::optional<Transaksi> &t = **hasil;
        QVERIFY(t);
        QCOMPARE(t->kode, QStringLiteral("INV-1"));
        QCOMPARE(t->id, std::optional<qint64>(501));
        QCOMPARE(t->waktu, QDateTime::fromString(jamTercatat(), Qt::ISODate));
        QCOMPARE(t->kasir, QStringLiteral("Rina Kasir"));
        QCOMPARE(t->pelanggan, std::optional<QString>(QStringLiteral("Budi Santoso")));
        QCOMPARE(t->shiftId, std::optional<QString>(QStringLiteral("api-9")));
        QCOMPARE(t->items.size(), 2);
        QCOMPARE(t->total.total, total.total);
        QCOMPARE(t->pembayaran.jumlah, 200000);
        QCOMPARE(t->pembayaran.kembalian, 200000 - total.total);
        QCOMPARE(t->catatanServis, QStringList{QStringLiteral("Ganti oli 2000 km")});
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().value(0).kode, QStringLiteral("INV-1"));

        // The bill is emptied and its saved bill deleted; the history reloads.
        QVERIFY(nota->items().isEmpty());
        QVERIFY(!nota->draftId());
        QVERIFY(putarSampai([&] { return !u.log(QStringLiteral("/drafts/77")).isEmpty(); }));
        QCOMPARE(u.log(QStringLiteral("/drafts/77")).value(0).metode, QByteArray("DELETE"));
        QVERIFY(putarSampai([&] {
            for (const PermintaanTercatat &p : u.log(jalurJual))
                if (p.metode == "GET")
                    return true;
            return false;
        }));
    }

    // The reply is lost after the server recorded the sale: the cashier is told it may be
    // recorded, cannot change the entries, and the retry posts the same body, which the
    // server answers with the sale it recorded first.
    void putusLaluUlangSatuPenjualan() {
        auto nota = notaLangsung();
        putusJual = true;
        QVERIFY(bayarPasSampaiGalat(nota.get()));
        putusJual = false;
        QCOMPARE(teksLabel(dialog(), QStringLiteral("galat")), teksMungkinTercatat);
        QCOMPARE(jumlahTercatat, 1);
        QVERIFY(!hasil->has_value());
        const qsizetype kirimPertama = postJual().size();

        // Locked: method, amount and quick amounts; the pay button and Batal are not.
        auto *uang = anakTampil<QLineEdit>(dialog(), QStringLiteral("uang-diterima"));
        QVERIFY(!uang->isEnabled());
        QVERIFY(!anakTampil(dialog(), QStringLiteral("metode-qris"))->isEnabled());
        QVERIFY(!anakTampil(dialog(), QStringLiteral("cepat-ulang"))->isEnabled());
        QVERIFY(anakTampil(dialog(), QStringLiteral("batal"))->isEnabled());
        QVERIFY(bisaBayar());
        QTest::keyClicks(uang, "9");
        QCOMPARE(uang->text(), format::angka(nota->total().total));

        tekan(Qt::Key_F9);
        QVERIFY(tertutup());
        QCOMPARE(jumlahTercatat, 1);
        QCOMPARE(postJual().size(), kirimPertama + 1);
        for (int i = 1; i < postJual().size(); ++i)
            QCOMPARE(badanKe(i), badanKe(0));
        QCOMPARE((*hasil)->value().kode, QStringLiteral("INV-1"));
    }

    // The doubt after a lost reply is the bill's, not the dialog's: however the dialog is
    // closed, and for a work order also when its bill is built afresh, the bill takes no
    // edit, and the next dialog says why, locks its entries and posts the same body again,
    // which the server answers with the sale it recorded. One sale, whatever happened.
    void raguTinggalDiNota_data() {
        QTest::addColumn<bool>("wo");
        QTest::addColumn<QString>("tutup"); // how the first dialog closes: a button or "Esc"
        QTest::newRow("Batal") << false << "batal";
        QTest::newRow("Esc") << false << "Esc";
        QTest::newRow("tombol tutup") << false << "tutup";
        QTest::newRow("nota WO dibangun ulang") << true << "batal";
    }
    void raguTinggalDiNota() {
        QFETCH(bool, wo);
        QFETCH(QString, tutup);
        wo_state::daftarWo().setel({woUji()});
        std::unique_ptr<NotaDraft> nota = wo ? NotaDraft::dariWo(woUji()) : notaLangsung();
        const QList<ItemNota> baris = nota->items();
        putusJual = true;
        QVERIFY(bayarPasSampaiGalat(nota.get()));
        putusJual = false;
        if (tutup == QLatin1String("Esc"))
            tekan(Qt::Key_Escape);
        else
            klik(tutup);
        QVERIFY(tertutup());
        QVERIFY(!hasil->value());
        QCOMPARE(jumlahTercatat, 1);

        QVERIFY(nota->bayarRagu());
        QVERIFY(!nota->tambah({.kunci = QStringLiteral("j7"),
                               .nama = QStringLiteral("Spooring"),
                               .jenis = JenisItem::jasa,
                               .harga = 50000,
                               .id = 7}));
        nota->setDiskon(DiskonManual{.mode = ModeDiskon::rupiah, .nilai = 10000});
        nota->kosongkan();
        QCOMPARE(nota->items(), baris);
        QVERIFY(!nota->diskonManual());
        if (wo)
            nota = NotaDraft::dariWo(woUji());
        QVERIFY(nota->bayarRagu());
        const qsizetype kirimPertama = postJual().size();

        QVERIFY(buka(nota.get()));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("galat")), teksMungkinTercatat);
        QVERIFY(!anakTampil(dialog(), QStringLiteral("uang-diterima"))->isEnabled());
        QVERIFY(bisaBayar());
        tekan(Qt::Key_F9);
        QVERIFY(tertutup());
        QCOMPARE(jumlahTercatat, 1);
        QCOMPARE(postJual().size(), kirimPertama + 1);
        QCOMPARE(badanKe(static_cast<int>(kirimPertama)), badanKe(0));
        QCOMPARE((*hasil)->value().kode, QStringLiteral("INV-1"));
        QVERIFY(!nota->bayarRagu());
        QCOMPARE(nota->items().isEmpty(), !wo);
        if (wo)
            QVERIFY(!NotaDraft::dariWo(woUji())->bayarRagu());
    }

    // A refusal of the repeat says the sale was not recorded: the doubt is settled and the
    // bill may be changed again.
    void ulangDitolakMelepasRagu() {
        auto nota = notaLangsung();
        jawabanBerikut = Jawaban::json(200, "<html>Bad gateway</html>");
        QVERIFY(bayarPasSampaiGalat(nota.get()));
        QVERIFY(nota->bayarRagu());
        tolakBerikut =
            Jawaban::galat(422, QStringLiteral("stok_kurang"), QStringLiteral("Stok kurang."));
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] {
            return teksLabel(dialog(), QStringLiteral("galat")) == QStringLiteral("Stok kurang.");
        }));
        QVERIFY(!nota->bayarRagu());
        QVERIFY(anakTampil(dialog(), QStringLiteral("uang-diterima"))->isEnabled());
        klik(QStringLiteral("batal"));
        QVERIFY(tertutup());
        nota->kosongkan();
        QVERIFY(nota->items().isEmpty());
    }

    // A dialog opened on a bill in doubt posts the deposits that were sent and offers no
    // other; once a refusal has settled the doubt, it offers the customer's deposits.
    void uangMukaSetelahRaguDilepas() {
        ruteUangMuka(R"([{"id":11,"code":"DP-11","amount":30000}])");
        auto nota = notaLangsung();
        const qint64 sisa = nota->total().total - 30000;
        jawabanBerikut = Jawaban::json(200, "<html>Bad gateway</html>");
        QVERIFY(bayarPasSampaiGalat(nota.get()));
        klik(QStringLiteral("batal"));
        QVERIFY(tertutup());

        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        // A row laid into the shown card shows at the next pass of the event loop.
        QVERIFY(putarSampai([&] {
            const auto *dp = anakTampil<QCheckBox>(dialog(), QStringLiteral("dp-11"));
            return dp && !dp->isEnabled();
        }));
        QCOMPARE(tombolBayar()->text(),
                 QStringLiteral("Bayar ") + format::rupiah(sisa) + QStringLiteral("   F9"));
        tolakBerikut = Jawaban::galat(422, QStringLiteral("uang_muka_terpakai"),
                                      QStringLiteral("Uang muka sudah terpakai."));
        const qsizetype muatDp = u.log(jalurDp).size();
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return u.log(jalurDp).size() > muatDp; }));
        // The card stays up through the reload, which rebuilds its rows: wait for the row
        // of the reloaded list rather than reading one that may be gone.
        QVERIFY(putarSampai([&] {
            const auto *dp = anakTampil<QCheckBox>(dialog(), QStringLiteral("dp-11"));
            return dp && dp->isEnabled();
        }));
        QCOMPARE(badanKe(1), badanKe(0));
    }

    // A dialog opened on a bill in doubt shows what its retry sends: the stored method with
    // its terminal, card and fee, and the deposits the body applied with what it takes of
    // each, ticked and fixed, whatever the list offers now (after the sale, what is left of
    // them); "Dipakai", "Sisa bayar" and the pay button add up to the total.
    void raguMenunjukkanKiriman_data() {
        QTest::addColumn<QByteArray>("dpSesudah"); // the deposits offered when it reopens
        QTest::newRow("sisa uang muka ditawarkan")
            << QByteArray(R"([{"id":11,"code":"DP-11","amount":5000}])");
        QTest::newRow("uang muka sudah terpakai") << QByteArray("[]");
    }
    void raguMenunjukkanKiriman() {
        QFETCH(QByteArray, dpSesudah);
        ruteUangMuka(R"([{"id":11,"code":"DP-11","amount":30000}])");
        auto nota = notaLangsung();
        const qint64 sisa = nota->total().total - 30000;
        QVERIFY(buka(nota.get(), MetodeBayar::kartu));
        QVERIFY(tungguMuat());
        klik(QStringLiteral("edc-api-5"));
        klik(QStringLiteral("kredit"));
        klik(QStringLiteral("bank-lain"));
        ketik(QStringLiteral("kartu4"), QStringLiteral("4321"));
        ketik(QStringLiteral("kode-approval"), QStringLiteral("AP2222"));
        ketik(QStringLiteral("mdr"), QStringLiteral("2,5"));
        ruteUangMuka(dpSesudah);
        QVERIFY(raguLaluBukaLagi(nota.get()));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("galat")), teksMungkinTercatat);
        for (const char *nama : {"edc-api-5", "kredit", "bank-lain"})
            QVERIFY2(anakTampil<bagian_dialog::PilihChip>(dialog(), QLatin1String(nama))->dipilih(),
                     nama);
        QCOMPARE(anakTampil<QLineEdit>(dialog(), QStringLiteral("kartu4"))->text(),
                 QStringLiteral("4321"));
        QCOMPARE(anakTampil<QLineEdit>(dialog(), QStringLiteral("kode-approval"))->text(),
                 QStringLiteral("AP2222"));
        QCOMPARE(anakTampil<QLineEdit>(dialog(), QStringLiteral("mdr"))->text(),
                 QStringLiteral("2,5"));
        const qint64 potongan = bulat::kaliBagi(sisa, 2.5, 100);
        QCOMPARE(teksLabel(dialog(), QStringLiteral("catatan-mdr")),
                 QStringLiteral("Potongan ≈ ") + format::rupiah(potongan) +
                     QStringLiteral(" — bank menyetor ≈ ") + format::rupiah(sisa - potongan) +
                     QStringLiteral(" (diubah manual)"));
        QVERIFY(anakTampil(dialog(), QStringLiteral("kartu-uang-muka")));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("dipakai")),
                 QStringLiteral("Dipakai Rp 30.000"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("sisa")),
                 QStringLiteral("Sisa bayar ") + format::rupiah(sisa));
        QCOMPARE(tombolBayar()->text(),
                 QStringLiteral("Bayar ") + format::rupiah(sisa) + QStringLiteral("   F9"));
        // The rows laid into the shown card show at the layout's next turn.
        QCheckBox *dp = nullptr;
        QVERIFY(putarSampai(
            [&] { return dp = anakTampil<QCheckBox>(dialog(), QStringLiteral("dp-11")); }));
        QVERIFY(dp->isChecked());
        QVERIFY(!dp->isEnabled());
        QCOMPARE(dp->text(), QStringLiteral("DP-11 · Penitip"));
        QCOMPARE(dp->parentWidget()->findChild<QLabel *>()->text(), QStringLiteral("Rp 30.000"));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(u.log(jalurDp).size(), 1);
        tekan(Qt::Key_F9);
        QVERIFY(tertutup());
        QCOMPARE(badanKe(1), badanKe(0));
        QCOMPARE(badanKe(0).value(u"payment").toObject().value(u"card_last4"),
                 QJsonValue(QStringLiteral("4321")));
    }

    // Credit terms reopened on a doubt show the days, the person in charge and the PO sent.
    void raguTempoDitampilkan() {
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get(), MetodeBayar::tempo));
        QVERIFY(tungguMuat());
        klik(QStringLiteral("tempo-14"));
        ketik(QStringLiteral("pic-tempo"), QStringLiteral("Rina"));
        ketik(QStringLiteral("no-po"), QStringLiteral("PO-9"));
        QVERIFY(raguLaluBukaLagi(nota.get()));
        QVERIFY(
            anakTampil<bagian_dialog::PilihChip>(dialog(), QStringLiteral("tempo-14"))->dipilih());
        QCOMPARE(anakTampil<QLineEdit>(dialog(), QStringLiteral("pic-tempo"))->text(),
                 QStringLiteral("Rina"));
        QCOMPARE(anakTampil<QLineEdit>(dialog(), QStringLiteral("no-po"))->text(),
                 QStringLiteral("PO-9"));
        tekan(Qt::Key_F9);
        QVERIFY(tertutup());
        QCOMPARE(badanKe(1), badanKe(0));
        QCOMPARE(badanKe(0).value(u"payment").toObject().value(u"tempo_days"), QJsonValue(14));
    }

    // A post that never left (the token refresh before it lost its reply, which ends the
    // session) recorded nothing: the dialog says so, its entries stay free, and the next
    // attempt, signed in again, posts.
    void tidakTerkirim() {
        const std::optional<Pengguna> kasir = sesi::penggunaAktif().nilai();
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        u.rute("POST", QStringLiteral("/auth/refresh"), putus);
        const QDateTime kini = u.sekarang;
        u.sekarang = kini.addYears(2); // the token pair has expired
        klik(QStringLiteral("cepat-pas"));
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("galat")); }));
        u.sekarang = kini;
        QCOMPARE(teksLabel(dialog(), QStringLiteral("galat")), teksTakTerkirim);
        QVERIFY(postJual().isEmpty());
        QVERIFY(!nota->bayarRagu());
        QVERIFY(anakTampil(dialog(), QStringLiteral("uang-diterima"))->isEnabled());
        QVERIFY(!sesi::penggunaAktif().nilai());
        tunggu(u.klien().penyimpanan()->simpan(
            {QStringLiteral("A1"), kini.addYears(1), QStringLiteral("R1")}));
        sesi::penggunaAktif().setel(kasir);
        tekan(Qt::Key_F9);
        QVERIFY(tertutup());
        QCOMPARE(jumlahTercatat, 1);
    }

    // total_changed: the message, the shop settings reloading, entries free, and the next
    // attempt with the same expected total and id.
    void totalBerubah() {
        auto nota = notaLangsung();
        tolakBerikut = Jawaban::galat(409, QStringLiteral("total_changed"),
                                      QStringLiteral("Harga berubah. Muat ulang nota."));
        QVERIFY(bayarPasSampaiGalat(nota.get()));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("galat")),
                 QStringLiteral("Harga berubah. Muat ulang nota."));
        QVERIFY(putarSampai([&] { return kasir_api::tokoServer().nilai().has_value(); }));
        QCOMPARE(u.log(QStringLiteral("/shop")).size(), 1);
        QVERIFY(anakTampil(dialog(), QStringLiteral("uang-diterima"))->isEnabled());
        QCOMPARE(jumlahTercatat, 0);

        klik(QStringLiteral("bayar"));
        QVERIFY(tertutup());
        QCOMPARE(jumlahTercatat, 1);
        QCOMPARE(badanKe(1).value(u"expected_total"), badanKe(0).value(u"expected_total"));
        QCOMPARE(badanKe(1).value(u"client_request_id"), badanKe(0).value(u"client_request_id"));
    }

    // A success that cannot be read: a body that is no JSON may hide a recorded sale, so
    // the dialog says so and stays usable; JSON data of another shape is a recorded sale.
    void balasanRusakTidakMembeku() {
        auto nota = notaLangsung();
        jawabanBerikut = Jawaban::json(200, "<html>Bad gateway</html>");
        QVERIFY(bayarPasSampaiGalat(nota.get()));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("galat")), teksMungkinTercatat);
        QVERIFY(anakTampil(dialog(), QStringLiteral("batal"))->isEnabled());
        QVERIFY(bisaBayar());
        QVERIFY(!anakTampil(dialog(), QStringLiteral("bayar-memuat")));

        jawabanBerikut = Jawaban::data("[1,2,3]");
        tekan(Qt::Key_F9);
        QVERIFY(tertutup());
        QCOMPARE((*hasil)->value().kode, QStringLiteral("NOTA"));
        QVERIFY(nota->items().isEmpty());
    }

    // A gateway's 5xx without the server's code says nothing of the sale: it may be
    // recorded, so the retry sends the same body, which the server answers with that sale.
    void gatewayMungkinTercatat() {
        auto nota = notaLangsung();
        jawabanBerikut =
            Jawaban{502, "<h1>Bad Gateway</h1>", "text/html", {}, Gangguan::tidakAda, 0};
        QVERIFY(bayarPasSampaiGalat(nota.get()));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("galat")), teksMungkinTercatat);
        QVERIFY(!anakTampil<QLineEdit>(dialog(), QStringLiteral("uang-diterima"))->isEnabled());
        tekan(Qt::Key_F9);
        QVERIFY(tertutup());
        QCOMPARE(jumlahTercatat, 1);
        QCOMPARE(badanKe(1), badanKe(0));
        QCOMPARE((*hasil)->value().kode, QStringLiteral("INV-1"));
    }

    void uangMukaMelunasi() {
        ruteUangMuka(R"([{"id":11,"code":"DP-11","amount":150000,"display_name":"Budi"},
                         {"id":12,"code":"DP-12","amount":100000,"wo_code":"WO-7"}])");
        auto nota = notaLangsung();
        const qint64 total = nota->total().total;
        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        QVERIFY(anakTampil(dialog(), QStringLiteral("kartu-uang-muka")));
        QCOMPARE(anakTampil<QCheckBox>(dialog(), QStringLiteral("dp-11"))->text(),
                 QStringLiteral("DP-11 · Budi"));
        QCOMPARE(anakTampil<QCheckBox>(dialog(), QStringLiteral("dp-12"))->text(),
                 QStringLiteral("DP-12 · WO WO-7"));
        QVERIFY(anakTampil(dialog(), QStringLiteral("lunas-uang-muka")));
        QVERIFY(!anakTampil(dialog(), QStringLiteral("metode-tunai")));
        QVERIFY(!anakTampil(dialog(), QStringLiteral("uang-diterima")));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("dipakai")),
                 QStringLiteral("Dipakai ") + format::rupiah(total));
        QCOMPARE(tombolBayar()->text(), QStringLiteral("Bayar dengan uang muka   F9"));
        QVERIFY(bisaBayar());
        klik(QStringLiteral("bayar"));
        QVERIFY(tertutup());

        const QJsonObject badan = badanKe(0);
        QCOMPARE(badan.value(u"deposit").toObject(),
                 (QJsonObject{{QStringLiteral("ids"), QJsonArray{11, 12}},
                              {QStringLiteral("amount"), total}}));
        QCOMPARE(badan.value(u"payment").toObject(),
                 (QJsonObject{{QStringLiteral("method"), QStringLiteral("deposit")},
                              {QStringLiteral("deposit_ids"), QJsonArray{11, 12}},
                              {QStringLiteral("tendered"), 0}}));
        const Transaksi t = (*hasil)->value();
        QVERIFY(t.pembayaran.lunasDariUangMuka);
        QCOMPARE(t.pembayaran.metode, MetodeBayar::tunai);
        QCOMPARE(t.pembayaran.jumlah, 0);
        QCOMPARE(t.pembayaran.kembalian, 0);
        QCOMPARE(t.uangMuka, total);
        // Both the customer and the work order may hold deposits: the customer is asked for.
        QCOMPARE(u.log(jalurDp).value(0).kueri, QStringLiteral("customer_id=5"));
    }

    // By keyboard: the field the panel needs has the focus as deposits are ticked and
    // unticked, and Enter on the pay button pays.
    void fokusIkutPanel() {
        ruteUangMuka(R"([{"id":11,"code":"DP-11","amount":150000},
                         {"id":12,"code":"DP-12","amount":100000}])");
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        const auto fokus = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                               : QString();
        };
        QCOMPARE(fokus(), QStringLiteral("bayar"));
        centang(QStringLiteral("dp-11"));
        QCOMPARE(fokus(), QStringLiteral("uang-diterima"));
        centang(QStringLiteral("dp-11"));
        QCOMPARE(fokus(), QStringLiteral("bayar"));
        tekan(Qt::Key_Return);
        QVERIFY(tertutup());
        QVERIFY(hasil->value() && hasil->value()->pembayaran.lunasDariUangMuka);
    }

    // Enter pays only from the cash field and the pay button; a button with the focus
    // answers it with its own action, and in any other field it does nothing.
    void enterMenurutFokus_data() {
        QTest::addColumn<MetodeBayar>("metode");
        QTest::addColumn<QString>("fokus");
        QTest::addColumn<QString>("akibat"); // "bayar", "batal" or "tetap"
        QTest::newRow("kolom uang") << MetodeBayar::tunai << "uang-diterima"
                                    << "bayar";
        QTest::newRow("tombol bayar") << MetodeBayar::tunai << "bayar"
                                      << "bayar";
        QTest::newRow("tanda tutup") << MetodeBayar::tunai << "tutup"
                                     << "batal";
        QTest::newRow("Batal") << MetodeBayar::tunai << "batal"
                               << "batal";
        QTest::newRow("+200rb") << MetodeBayar::tunai << "cepat-200000"
                                << "tetap";
        QTest::newRow("chip metode") << MetodeBayar::tunai << "metode-qris"
                                     << "tetap";
        QTest::newRow("4 digit kartu") << MetodeBayar::kartu << "kartu4"
                                       << "tetap";
        QTest::newRow("kode approval") << MetodeBayar::kartu << "kode-approval"
                                       << "tetap";
        QTest::newRow("potongan bank") << MetodeBayar::kartu << "mdr"
                                       << "tetap";
    }
    void enterMenurutFokus() {
        QFETCH(MetodeBayar, metode);
        QFETCH(QString, fokus);
        QFETCH(QString, akibat);
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get(), metode));
        QVERIFY(tungguMuat());
        if (metode == MetodeBayar::kartu) {
            klik(QStringLiteral("edc-api-5"));
            ketik(QStringLiteral("kartu4"), QStringLiteral("4321"));
            ketik(QStringLiteral("kode-approval"), QStringLiteral("A77"));
        } else {
            klik(QStringLiteral("cepat-pas"));
        }
        QVERIFY(bisaBayar());
        const auto uang = [this] {
            return anakTampil<QLineEdit>(dialog(), QStringLiteral("uang-diterima"))->text();
        };
        const QString uangAwal = metode == MetodeBayar::tunai ? uang() : QString();
        QWidget *sasaran = anakTampil(dialog(), fokus);
        QVERIFY(sasaran);
        sasaran->setFocus();
        QCOMPARE(QApplication::focusWidget(), sasaran);
        tekan(Qt::Key_Return);
        if (akibat == QLatin1String("tetap")) {
            QVERIFY(putarSampai(LayananUji::sepi));
            QVERIFY(!hasil->has_value());
            QVERIFY(postJual().isEmpty());
        } else {
            QVERIFY(tertutup());
            QCOMPARE(hasil->value().has_value(), akibat == QLatin1String("bayar"));
            QCOMPARE(postJual().size(), akibat == QLatin1String("bayar") ? 1 : 0);
        }
        // The buttons did what a click does.
        if (fokus == QLatin1String("cepat-200000")) {
            QCOMPARE(uang(), format::angka(ribuan::bacaRibuan(uangAwal).value_or(0) + 200000));
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("uang-diterima"));
        } else if (fokus == QLatin1String("metode-qris")) {
            QVERIFY(anakTampil(dialog(), QStringLiteral("judul-bank")));
        }
    }

    // Every button, "Batal" and the close mark included, is reached with Tab; the dialog
    // opens on what is to be entered, never on a way out.
    void tabDanFokusAwal_data() {
        QTest::addColumn<MetodeBayar>("metode");
        QTest::addColumn<QString>("fokusAwal");
        QTest::newRow("tunai") << MetodeBayar::tunai << "uang-diterima";
        QTest::newRow("qris") << MetodeBayar::qris << "metode-qris";
        QTest::newRow("kartu") << MetodeBayar::kartu << "kartu4";
        QTest::newRow("tempo") << MetodeBayar::tempo << "metode-tempo";
    }
    void tabDanFokusAwal() {
        QFETCH(MetodeBayar, metode);
        QFETCH(QString, fokusAwal);
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get(), metode));
        QVERIFY(tungguMuat());
        QCOMPARE(QApplication::focusWidget()->objectName(), fokusAwal);
        if (metode == MetodeBayar::tunai)
            klik(QStringLiteral("cepat-pas")); // ready: the pay button is enabled, Tab reaches it
        QSet<QString> disinggahi;
        for (int i = 0; i < 40; ++i) {
            tekan(Qt::Key_Tab);
            disinggahi.insert(QApplication::focusWidget()->objectName());
        }
        QStringList tombol{"batal", "tutup", "metode-cash", "metode-tempo"};
        if (bisaBayar())
            tombol << QStringLiteral("bayar");
        for (const QString &nama : std::as_const(tombol))
            QVERIFY2(disinggahi.contains(nama), qPrintable(nama));
    }

    // What the server sends once the dialog is open goes on Tab where the dialog shows it: the
    // deposits before the methods, the accounts or terminals in the panel the reference block
    // stood in for.
    void urutanTabSetelahMuat_data() {
        QTest::addColumn<MetodeBayar>("metode");
        QTest::addColumn<QStringList>("isian");
        QTest::newRow("qris") << MetodeBayar::qris
                              << QStringList{"akun-api-1", "akun-api-2", "mdr"};
        QTest::newRow("kartu") << MetodeBayar::kartu
                               << QStringList{"edc-api-5",     "debit",     "kredit",
                                              "bank-sendiri",  "bank-lain", "kartu4",
                                              "kode-approval", "mdr"};
    }
    void urutanTabSetelahMuat() {
        QFETCH(MetodeBayar, metode);
        QFETCH(QStringList, isian);
        ruteUangMuka(R"([{"id":11,"code":"DP-11","amount":30000},
                         {"id":12,"code":"DP-12","amount":20000}])");
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get(), metode));
        QVERIFY(tungguMuat());
        const QStringList harap =
            QStringList{"tutup",       "dp-11",       "dp-12",           "metode-cash",
                        "metode-qris", "metode-card", "metode-transfer", "metode-tempo"} +
            isian + QStringList{"batal"};
        QCOMPARE(putaranTab(QStringLiteral("tutup")), harap);
    }

    // A control that goes away hands its focus on, never to "Batal": an Enter meant for the
    // entries must not cancel the dialog.
    void fokusTakJatuhKeBatal() {
        u.rute("GET", jalurRef,
               Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Server sibuk.")));
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get(), MetodeBayar::transfer));
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("ref-coba-lagi")); }));
        u.rute("GET", jalurRef, ServerApiUji::tahan(Jawaban::data(refUji)));
        const auto lepas = u.server.lepasSaatKeluar();
        anakTampil(dialog(), QStringLiteral("ref-coba-lagi"))->setFocus();
        tekan(Qt::Key_Return); // loads again: "Coba lagi" hides while it runs
        QVERIFY(!anakTampil(dialog(), QStringLiteral("ref-coba-lagi")));
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));
        QWidget *fokus = QApplication::focusWidget();
        QVERIFY(fokus && (fokus == dialog() || dialog()->isAncestorOf(fokus)));
        QVERIFY2(fokus->objectName() != QLatin1String("batal") &&
                     fokus->objectName() != QLatin1String("tutup"),
                 qPrintable(fokus->objectName()));
        tekan(Qt::Key_Return);
        QVERIFY(u.server.lepasSatu());
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("akun-api-1")); }));
        QVERIFY(!hasil->has_value());
    }

    // Deposits worth part of the bill: the split, "Uang pas" for the rest, the ids in the
    // server's order whatever order they were ticked in, and the change on the rest.
    void uangMukaSebagian() {
        ruteUangMuka(R"([{"id":11,"code":"DP-11","amount":30000},
                         {"id":12,"code":"DP-12","amount":20000,"display_name":" "}])");
        auto nota = notaLangsung();
        const qint64 total = nota->total().total;
        const qint64 sisa = total - 50000;
        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        QCOMPARE(anakTampil<QCheckBox>(dialog(), QStringLiteral("dp-12"))->text(),
                 QStringLiteral("DP-12 · Penitip"));
        centang(QStringLiteral("dp-11"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("sisa")),
                 QStringLiteral("Sisa bayar ") + format::rupiah(total - 20000));
        centang(QStringLiteral("dp-11"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("dipakai")),
                 QStringLiteral("Dipakai Rp 50.000"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("sisa")),
                 QStringLiteral("Sisa bayar ") + format::rupiah(sisa));
        QVERIFY(!anakTampil(dialog(), QStringLiteral("lunas-uang-muka")));
        klik(QStringLiteral("cepat-pas"));
        QCOMPARE(anakTampil<QLineEdit>(dialog(), QStringLiteral("uang-diterima"))->text(),
                 format::angka(sisa));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("nilai-hasil")), QStringLiteral("Rp 0"));
        QCOMPARE(tombolBayar()->text(),
                 QStringLiteral("Bayar ") + format::rupiah(sisa) + QStringLiteral("   F9"));
        klik(QStringLiteral("cepat-50000"));
        tekan(Qt::Key_F9);
        QVERIFY(tertutup());

        const QJsonObject badan = badanKe(0);
        QCOMPARE(badan.value(u"deposit").toObject(),
                 (QJsonObject{{QStringLiteral("ids"), QJsonArray{11, 12}},
                              {QStringLiteral("amount"), 50000}}));
        QCOMPARE(badan.value(u"payment").toObject(),
                 (QJsonObject{{QStringLiteral("method"), QStringLiteral("cash")},
                              {QStringLiteral("tendered"), sisa + 50000}}));
        const Transaksi t = (*hasil)->value();
        QCOMPARE(t.pembayaran.kembalian, 50000);
        QCOMPARE(t.uangMuka, 50000);
    }

    // A work-order bill is posted by its work order; afterwards the work order is finished
    // and the list reloads, and the bill itself is not emptied.
    void notaWo() {
        wo_state::daftarWo().setel({woUji()});
        auto nota = NotaDraft::dariWo(woUji());
        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        QCOMPARE(u.log(jalurDp).value(0).kueri, QStringLiteral("wo_id=42&customer_id=5"));
        klik(QStringLiteral("cepat-pas"));
        tekan(Qt::Key_F9);
        QVERIFY(tertutup());
        const QJsonObject badan = badanKe(0);
        QCOMPARE(badan.value(u"wo_id").toInteger(), 42);
        for (const char16_t *kunci : {u"lines", u"vehicle_kind", u"customer_id"})
            QVERIFY2(!badan.contains(QStringView(kunci)), qPrintable(QString::fromUtf16(kunci)));
        const Transaksi t = (*hasil)->value();
        QCOMPARE(t.kodeWo, std::optional<QString>(QStringLiteral("WO-42")));
        QCOMPARE(t.plat, std::optional<QString>(QStringLiteral("B 1234 KJ")));
        QCOMPARE(wo_state::cariWo(QStringLiteral("WO-42"))->tahap, TahapWo::selesai);
        QVERIFY(putarSampai([&] { return !u.log(QStringLiteral("/work-orders")).isEmpty(); }));
        QCOMPARE(nota->items().size(), 1);
    }

    // What each method needs before it may be posted.
    void kesiapan_data() {
        QTest::addColumn<MetodeBayar>("metode");
        QTest::addColumn<QString>("pilih"); // the chips clicked, in order
        QTest::addColumn<QString>("kartu4");
        QTest::addColumn<QString>("approval");
        QTest::addColumn<QString>("mdr");
        QTest::addColumn<bool>("pelanggan");
        QTest::addColumn<bool>("siap");
        const MetodeBayar kartu = MetodeBayar::kartu;
        QTest::newRow("kartu lengkap") << kartu << "edc-api-5"
                                       << "1234"
                                       << "A77"
                                       << "" << true << true;
        QTest::newRow("kartu 3 digit") << kartu << "edc-api-5"
                                       << "123"
                                       << "A77"
                                       << "" << true << false;
        QTest::newRow("kartu tanpa approval") << kartu << "edc-api-5"
                                              << "1234"
                                              << "  "
                                              << "" << true << false;
        QTest::newRow("kartu tanpa mesin") << kartu << ""
                                           << "1234"
                                           << "A77"
                                           << "" << true << false;
        QTest::newRow("kartu potongan 12") << kartu << "edc-api-5"
                                           << "1234"
                                           << "A77"
                                           << "12" << true << false;
        QTest::newRow("kartu potongan 10") << kartu << "edc-api-5"
                                           << "1234"
                                           << "A77"
                                           << "10" << true << true;
        QTest::newRow("qris potongan 10,5") << MetodeBayar::qris << "akun-api-2"
                                            << ""
                                            << ""
                                            << "10,5" << true << false;
        QTest::newRow("qris dengan rekening") << MetodeBayar::qris << "akun-api-2"
                                              << ""
                                              << ""
                                              << "" << true << true;
        QTest::newRow("qris tanpa rekening") << MetodeBayar::qris << ""
                                             << ""
                                             << ""
                                             << "" << true << false;
        QTest::newRow("transfer dengan rekening") << MetodeBayar::transfer << "akun-api-1"
                                                  << ""
                                                  << ""
                                                  << "" << true << true;
        QTest::newRow("transfer tanpa rekening") << MetodeBayar::transfer << ""
                                                 << ""
                                                 << ""
                                                 << "" << true << false;
        QTest::newRow("tempo lengkap") << MetodeBayar::tempo << "tempo-14"
                                       << ""
                                       << ""
                                       << "" << true << true;
        QTest::newRow("tempo tanpa pelanggan") << MetodeBayar::tempo << "tempo-14"
                                               << ""
                                               << ""
                                               << "" << false << false;
        QTest::newRow("tempo tanpa hari") << MetodeBayar::tempo << ""
                                          << ""
                                          << ""
                                          << "" << true << false;
        QTest::newRow("tunai kosong") << MetodeBayar::tunai << ""
                                      << ""
                                      << ""
                                      << "" << true << false;
    }
    void kesiapan() {
        QFETCH(MetodeBayar, metode);
        QFETCH(QString, pilih);
        QFETCH(QString, kartu4);
        QFETCH(QString, approval);
        QFETCH(QString, mdr);
        QFETCH(bool, pelanggan);
        QFETCH(bool, siap);
        auto nota = notaLangsung(pelanggan);
        QVERIFY(buka(nota.get(), MetodeBayar::tunai));
        QVERIFY(tungguMuat());
        klik(QStringLiteral("metode-") + kasir::kodeMetode(metode));
        if (!pilih.isEmpty())
            klik(pilih);
        if (!kartu4.isEmpty())
            ketik(QStringLiteral("kartu4"), kartu4);
        if (!approval.isEmpty())
            ketik(QStringLiteral("kode-approval"), approval);
        if (!mdr.isEmpty())
            ketik(QStringLiteral("mdr"), mdr);
        QCOMPARE(bisaBayar(), siap);
        if (metode == MetodeBayar::tempo)
            QCOMPARE(anakTampil(dialog(), QStringLiteral("catatan-tempo")) != nullptr, !pelanggan);
        if (mdr.replace(u',', u'.').toDouble() > 10)
            QCOMPARE(teksLabel(dialog(), QStringLiteral("catatan-mdr")), desimal::teksPotonganBank);
    }

    // The fee percent follows the account, the terminal, the card kind and the amount left,
    // until the cashier types one; unticking a deposit gives the default back.
    void potonganBank() {
        ruteUangMuka(R"([{"id":11,"code":"DP-11","amount":16550}])");
        auto nota = notaLangsung();
        const qint64 sisa = nota->total().total - 16550;
        QVERIFY(buka(nota.get(), MetodeBayar::qris));
        QVERIFY(tungguMuat());
        auto *mdr = anakTampil<QLineEdit>(dialog(), QStringLiteral("mdr"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("judul-bank")),
                 QStringLiteral("Rekening penerima QRIS"));
        klik(QStringLiteral("akun-api-1")); // its minimum is above what is left
        QCOMPARE(mdr->text(), QString());
        QCOMPARE(teksLabel(dialog(), QStringLiteral("catatan-mdr")),
                 QStringLiteral("Tanpa potongan bank."));
        klik(QStringLiteral("akun-api-2"));
        QCOMPARE(mdr->text(), QStringLiteral("2,0"));
        const qint64 potongan = bulat::kaliBagi(sisa, 2, 100);
        QCOMPARE(teksLabel(dialog(), QStringLiteral("catatan-mdr")),
                 QStringLiteral("Potongan ≈ ") + format::rupiah(potongan) +
                     QStringLiteral(" — bank menyetor ≈ ") + format::rupiah(sisa - potongan));

        ketik(QStringLiteral("mdr"), QStringLiteral("1,5"));
        QVERIFY(teksLabel(dialog(), QStringLiteral("catatan-mdr"))
                    .endsWith(QStringLiteral(" (diubah manual)")));
        klik(QStringLiteral("akun-api-1"));
        QCOMPARE(mdr->text(), QStringLiteral("1,5"));
        klik(QStringLiteral("akun-api-2"));
        centang(QStringLiteral("dp-11"));
        QCOMPARE(mdr->text(), QStringLiteral("2,0"));
        QVERIFY(
            !teksLabel(dialog(), QStringLiteral("catatan-mdr")).contains(QStringLiteral("manual")));

        klik(QStringLiteral("metode-card"));
        QCOMPARE(mdr->text(), QStringLiteral("2,0")); // a method change refills nothing
        klik(QStringLiteral("edc-api-5"));
        QCOMPARE(mdr->text(), QStringLiteral("1,5"));
        klik(QStringLiteral("kredit"));
        QCOMPARE(mdr->text(), QStringLiteral("2,25"));
        klik(QStringLiteral("bank-lain"));
        QCOMPARE(mdr->text(), QStringLiteral("3,0"));
        klik(QStringLiteral("debit"));
        QCOMPARE(mdr->text(), QStringLiteral("1,0"));

        // Too high a fee stops card and QRIS only; cash pays with the field as it was.
        ketik(QStringLiteral("mdr"), QStringLiteral("12"));
        ketik(QStringLiteral("kartu4"), QStringLiteral("4321"));
        ketik(QStringLiteral("kode-approval"), QStringLiteral("OK1"));
        QVERIFY(!bisaBayar());
        klik(QStringLiteral("metode-cash"));
        klik(QStringLiteral("cepat-pas"));
        QVERIFY(bisaBayar());
        klik(QStringLiteral("metode-card"));
        QCOMPARE(mdr->text(), QStringLiteral("12"));
        ketik(QStringLiteral("mdr"), QStringLiteral("2,5"));
        tekan(Qt::Key_F9);
        QVERIFY(tertutup());
        const QJsonObject bayar = badanKe(0).value(u"payment").toObject();
        QCOMPARE(bayar.value(u"method"), QJsonValue(QStringLiteral("card")));
        QCOMPARE(bayar.value(u"edc_machine_id"), QJsonValue(5));
        QCOMPARE(bayar.value(u"card_last4"), QJsonValue(QStringLiteral("4321")));
        QCOMPARE(bayar.value(u"card_type"), QJsonValue(QStringLiteral("debit")));
        QCOMPARE(bayar.value(u"card_scope"), QJsonValue(QStringLiteral("other")));
        QCOMPARE(bayar.value(u"mdr_percent"), QJsonValue(2.5));
    }

    // Typing at the end of the card fee "Bank lain" fills in: a text that cannot be read is
    // refused under the field and nothing is paid; `persen` is the body's "mdr_percent"
    // (undefined: none sent, null: nothing paid), `catatan` the line under the field when
    // the row names one.
    void potonganDiketik_data() {
        QTest::addColumn<int>("hapus"); // backspaces before typing
        QTest::addColumn<QString>("ketikan");
        QTest::addColumn<QJsonValue>("persen");
        QTest::addColumn<QString>("catatan");
        const QJsonValue tolak(QJsonValue::Null);
        QTest::newRow("titik di belakang isian") << 0 << "1.5" << tolak << desimal::teksTakTerbaca;
        QTest::newRow("koma kedua") << 0 << ",5" << tolak << desimal::teksTakTerbaca;
        QTest::newRow("di atas 10") << 3 << "10.5" << tolak << desimal::teksPotonganBank;
        QTest::newRow("sangat besar") << 3 << "9999999999999" << tolak << desimal::teksPotonganBank;
        QTest::newRow("huruf") << 0 << "a" << tolak << desimal::teksTakTerbaca;
        QTest::newRow("minus") << 3 << "-3" << tolak << desimal::teksTakTerbaca;
        QTest::newRow("eksponen") << 3 << "1e1" << tolak << desimal::teksTakTerbaca;
        QTest::newRow("titik tunggal") << 3 << "1.5" << QJsonValue(1.5) << "";
        QTest::newRow("koma") << 3 << "2,5" << QJsonValue(2.5) << "";
        QTest::newRow("dikosongkan") << 3 << "" << QJsonValue(0) << "Tanpa potongan bank.";
    }
    void potonganDiketik() {
        QFETCH(int, hapus);
        QFETCH(QString, ketikan);
        QFETCH(QJsonValue, persen);
        QFETCH(QString, catatan);
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get(), MetodeBayar::kartu));
        QVERIFY(tungguMuat());
        for (const char *nama : {"edc-api-5", "kredit", "bank-lain"})
            klik(QLatin1String(nama));
        ketik(QStringLiteral("kartu4"), QStringLiteral("4321"));
        ketik(QStringLiteral("kode-approval"), QStringLiteral("OK1"));
        auto *mdr = anakTampil<QLineEdit>(dialog(), QStringLiteral("mdr"));
        QCOMPARE(mdr->text(), QStringLiteral("3,0"));
        mdr->setFocus();
        QTest::keyClick(mdr, Qt::Key_End);
        for (int i = 0; i < hapus; ++i)
            QTest::keyClick(mdr, Qt::Key_Backspace);
        QTest::keyClicks(mdr, ketikan);
        if (!catatan.isEmpty())
            QCOMPARE(teksLabel(dialog(), QStringLiteral("catatan-mdr")), catatan);
        const bool dibayar = !persen.isNull();
        QCOMPARE(bisaBayar(), dibayar);
        tekan(Qt::Key_F9);
        if (!dibayar) {
            QVERIFY(putarSampai(LayananUji::sepi));
            QVERIFY(postJual().isEmpty());
            QVERIFY(!hasil->has_value());
            return;
        }
        QVERIFY(tertutup());
        QCOMPARE(badanKe(0).value(u"payment").toObject().value(u"mdr_percent"), persen);
    }

    // Cash handed over is whole rupiah: anything else typed stays in sight and is refused
    // where the change would show, never read as the digits run together nor as 0.
    void uangDiketik_data() {
        QTest::addColumn<QString>("ketikan");
        QTest::addColumn<int>("hapus"); // backspaces after typing
        QTest::addColumn<QString>("tampil");
        QTest::addColumn<qint64>("tendered"); // 0: refused
        QTest::addColumn<QString>("galat");
        const QString tolak = ribuan::teksTakTerbaca;
        QTest::newRow("berpecahan") << "1000000,50" << 0 << "1.000.000,50" << qint64(0) << tolak;
        QTest::newRow("koma di akhir") << "1000000," << 0 << "1.000.000," << qint64(0) << tolak;
        QTest::newRow("titik desimal") << "1000000.5" << 0 << "1.000.000.5" << qint64(0) << tolak;
        QTest::newRow("minus") << "-1000000" << 0 << "-1000000" << qint64(0) << tolak;
        QTest::newRow("eksponen") << "1e6" << 0 << "1e6" << qint64(0) << tolak;
        QTest::newRow("tiga belas digit")
            << "1000000000000" << 0 << "1.000.000.000000" << qint64(0) << ribuan::teksBatas;
        QTest::newRow("pecahan dihapus")
            << "1000000,50" << 3 << "1.000.000" << qint64(1000000) << "";
        QTest::newRow("tanda bulat") << "1000000,-" << 0 << "1.000.000" << qint64(1000000) << "";
    }
    void uangDiketik() {
        QFETCH(QString, ketikan);
        QFETCH(int, hapus);
        QFETCH(QString, tampil);
        QFETCH(qint64, tendered);
        QFETCH(QString, galat);
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        auto *uang = anakTampil<QLineEdit>(dialog(), QStringLiteral("uang-diterima"));
        QTest::keyClicks(uang, ketikan);
        for (int i = 0; i < hapus; ++i)
            QTest::keyClick(uang, Qt::Key_Backspace);
        QCOMPARE(uang->text(), tampil);
        const bool ditolak = tendered == 0;
        QCOMPARE(teksLabel(dialog(), QStringLiteral("label-hasil")),
                 ditolak ? galat : QStringLiteral("Kembalian"));
        QCOMPARE(bisaBayar(), !ditolak);
        tekan(Qt::Key_F9);
        if (ditolak) {
            QVERIFY(putarSampai(LayananUji::sepi));
            QVERIFY(postJual().isEmpty());
            return;
        }
        QVERIFY(tertutup());
        QCOMPARE(badanKe(0).value(u"payment").toObject().value(u"tendered").toInteger(), tendered);
    }

    // The fee field shows first when QRIS is chosen after an account was picked under
    // transfer: it starts from that account's percent, and follows the next account.
    void potonganBankSetelahTransfer() {
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get(), MetodeBayar::transfer));
        QVERIFY(tungguMuat());
        klik(QStringLiteral("akun-api-2"));
        QVERIFY(!anakTampil(dialog(), QStringLiteral("mdr")));
        klik(QStringLiteral("metode-qris"));
        auto *mdr = anakTampil<QLineEdit>(dialog(), QStringLiteral("mdr"));
        QVERIFY(mdr);
        QCOMPARE(mdr->text(), QStringLiteral("2,0"));
        klik(QStringLiteral("akun-api-1")); // its minimum is above what is left
        QCOMPARE(mdr->text(), QString());
    }

    // Deposits that arrive while a post runs, or after one whose outcome is unknown, change
    // nothing: the retry posts what the first attempt did.
    void uangMukaSaatSibukDiabaikan_data() {
        QTest::addColumn<bool>("putus");
        QTest::newRow("saat mengirim") << false;
        QTest::newRow("setelah koneksi putus") << true;
    }
    void uangMukaSaatSibukDiabaikan() {
        QFETCH(bool, putus);
        ruteUangMuka(R"([{"id":11,"code":"DP-11","amount":30000}])", true);
        const auto lepas = u.server.lepasSaatKeluar();
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get()));
        QVERIFY(putarSampai([&] { return !u.log(jalurRef).isEmpty(); }));
        klik(QStringLiteral("cepat-pas"));
        if (putus) {
            putusJual = true;
        } else {
            tolakBerikut = ServerApiUji::tahan(
                Jawaban::galat(422, QStringLiteral("stok"), QStringLiteral("Stok habis.")));
        }
        tekan(Qt::Key_F9);
        if (!putus) {
            // The deposits come in while the post is under way.
            QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 2; }));
            QVERIFY(u.server.lepasSatu(ServerApiUji::jalur(jalurDp)));
            QVERIFY(
                putarSampai([&] { return u.server.jumlahTertahan() == 1 && u.hanyaTertahan(); }));
            QVERIFY(!anakTampil(dialog(), QStringLiteral("kartu-uang-muka")));
            u.server.lepasTertahan();
        }
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("galat")); }));
        // After a lost connection they come in once the post has failed.
        if (putus)
            QVERIFY(u.server.tungguLaluLepas());
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(!anakTampil(dialog(), QStringLiteral("kartu-uang-muka")));
        QCOMPARE(tombolBayar()->text(), QStringLiteral("Bayar ") +
                                            format::rupiah(nota->total().total) +
                                            QStringLiteral("   F9"));
        if (!putus)
            return;
        putusJual = false;
        tekan(Qt::Key_F9);
        QVERIFY(tertutup());
        const qsizetype n = postJual().size();
        QCOMPARE(badanKe(int(n - 1)), badanKe(0));
        QVERIFY(!badanKe(int(n - 1)).contains(u"deposit"));
    }

    // Esc does nothing while posting; the close ways come back with the reply.
    void escSaatMengirim() {
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        klik(QStringLiteral("cepat-pas"));
        tolakBerikut = ServerApiUji::tahan(
            Jawaban::galat(422, QStringLiteral("ditolak"), QStringLiteral("Ditolak.")));
        const auto lepas = u.server.lepasSaatKeluar();
        tekan(Qt::Key_F9);
        QVERIFY(anakTampil(dialog(), QStringLiteral("bayar-memuat")));
        QVERIFY(!anakTampil(dialog(), QStringLiteral("batal"))->isEnabled());
        QVERIFY(!anakTampil(dialog(), QStringLiteral("tutup"))->isEnabled());
        QVERIFY(!bisaBayar());
        tekan(Qt::Key_Escape);
        tekan(Qt::Key_F9); // a second post does not start
        QTest::qWait(50);
        QVERIFY(!hasil->has_value());
        QVERIFY(u.server.tungguLaluLepas());
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("galat")); }));
        QCOMPARE(postJual().size(), 1);
        QCOMPARE(teksLabel(dialog(), QStringLiteral("galat")), QStringLiteral("Ditolak."));
        tekan(Qt::Key_Escape);
        QVERIFY(tertutup());
        QVERIFY(!hasil->value());
        QCOMPARE(nota->items().size(), 2);
    }

    // Two desks on one saved bill: before this desk pays, the other one paid it (and deleted
    // it after the sale) or saved a change into it. Nothing is posted and the cashier reads
    // why. A change puts the other desk's lines under this bill's; this dialog, whose total is
    // the old one, pays no more, and the next one pays the new total.
    void draftDiMejaLain_data() {
        QTest::addColumn<bool>("dibayar");
        QTest::addColumn<QString>("awal"); // of the text
        QTest::newRow("dibayar di meja lain")
            << true
            << "Nota tersimpan \u201cPak Budi\u201d sudah tidak ada di server: mungkin sudah "
               "dibayar atau dihapus di kasir lain. Pembayaran tidak dikirim";
        QTest::newRow("diubah di meja lain")
            << false
            << "Nota tersimpan \u201cPak Budi\u201d diubah di tempat lain: item Kampas rem "
               "ditambahkan.";
    }
    void draftDiMejaLain() {
        QFETCH(bool, dibayar);
        QFETCH(QString, awal);
        std::optional<DraftUji> draft;
        const std::unique_ptr<NotaDraft> nota = lanjutkanDraft77(draft);
        const QList<ItemNota> baris = nota->items();
        if (dibayar) {
            draft->hapus();
        } else {
            auto lain = notaLangsung();
            lain->tambah(kampas());
            draft->ubahCart(lain->keCart());
        }
        QVERIFY(bayarPasSampaiGalat(nota.get()));
        QVERIFY2(teksLabel(dialog(), QStringLiteral("galat")).startsWith(awal),
                 qPrintable(teksLabel(dialog(), QStringLiteral("galat"))));
        QVERIFY(postJual().isEmpty());
        QCOMPARE(nota->draftId(), std::optional<qint64>(77));
        QCOMPARE(nota->items().size(), baris.size() + (dibayar ? 0 : 1));
        // Gone, every press reads again and is refused again.
        QCOMPARE(bisaBayar(), dibayar);
        if (dibayar) {
            const qsizetype baca = u.jumlah("GET", QStringLiteral("/drafts/77"));
            tekan(Qt::Key_F9);
            QVERIFY(putarSampai(
                [&] { return u.jumlah("GET", QStringLiteral("/drafts/77")) == baca + 1; }));
            QVERIFY(putarSampai(LayananUji::sepi));
            QVERIFY2(teksLabel(dialog(), QStringLiteral("galat")).startsWith(awal),
                     qPrintable(teksLabel(dialog(), QStringLiteral("galat"))));
            QVERIFY(postJual().isEmpty());
            return;
        }
        klik(QStringLiteral("batal"));
        QVERIFY(tertutup());
        const qint64 baru = nota->total().total;
        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        QCOMPARE(teksLabel(dialog(), QStringLiteral("total")), format::rupiah(baru));
        klik(QStringLiteral("cepat-pas"));
        tekan(Qt::Key_F9);
        QVERIFY(tertutup());
        QCOMPARE(postJual().size(), 1);
        QCOMPARE(badanKe(0).value(u"expected_total").toInteger(), baru);
        QCOMPARE(badanKe(0).value(u"lines").toArray().size(), baris.size() + 1);
        QCOMPARE((*hasil)->value().kode, QStringLiteral("INV-1"));
    }

    // The other desk paid the saved bill while this desk's sale of it was posted, or while
    // that sale was in doubt. Both post the bill's one request id, so the back office holds one
    // sale, this desk's (recorded after its attempt started): its receipt, and a clean-up that
    // finds the saved bill gone with nothing more to tell.
    void draftHilangSaatDihapus_data() {
        QTest::addColumn<bool>("ragu");
        QTest::newRow("saat dikirim") << false;
        QTest::newRow("saat ragu") << true;
    }
    void draftHilangSaatDihapus() {
        QFETCH(bool, ragu);
        std::optional<DraftUji> draft;
        const std::unique_ptr<NotaDraft> nota = lanjutkanDraft77(draft);
        u.rute("POST", jalurJual, [this, &draft](const PermintaanTercatat &p) {
            draft->hapus();
            return jawabJual(p);
        });
        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        klik(QStringLiteral("cepat-pas"));
        putusJual = ragu;
        tekan(Qt::Key_F9);
        if (ragu) {
            QVERIFY(putarSampai([&] {
                return teksLabel(dialog(), QStringLiteral("galat")) == teksMungkinTercatat;
            }));
            putusJual = false;
            tekan(Qt::Key_F9);
        }
        QVERIFY(tertutup());
        QCOMPARE((*hasil)->value().kode, QStringLiteral("INV-1"));
        QVERIFY(putarSampai([&] { return u.jumlah("DELETE", QStringLiteral("/drafts/77")) == 1; }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(jurnal_ragu::milikCabang(QStringLiteral("nota_terbayar")).isEmpty());
        QCOMPARE(teksNotis(), QString());
        QCOMPARE(jumlahTercatat, 1);
    }

    // Another desk paid the saved bill a minute ago under its request id, and its clean-up has
    // not reached the server: this desk reads it unchanged and posts. The back office answers
    // with that sale, recorded before this payment started: the cashier is told so, takes no
    // money (no sale of this desk's, no receipt, no change), and the bill goes.
    void dibayarDiKasirLain() {
        std::optional<DraftUji> draft;
        const std::unique_ptr<NotaDraft> nota = lanjutkanDraft77(draft);
        const QString id = nota->idBayar().value_or(QString());
        jamServerSekarang = u.sekarang.addSecs(-60);
        PermintaanTercatat mejaLain;
        mejaLain.badan = QJsonDocument(QJsonObject{{QStringLiteral("client_request_id"), id},
                                                   {QStringLiteral("expected_total"), 1}})
                             .toJson();
        jawabJual(mejaLain);
        jamServerSekarang = {};

        QVERIFY(bayarPasSampaiGalat(nota.get()));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("galat")),
                 QStringLiteral("Nota ini sudah dibayar di kasir lain sebagai INV-1; tidak ada "
                                "pembayaran baru"));
        QCOMPARE(badanKe(0).value(u"client_request_id").toString(), id);
        QCOMPARE(jumlahTercatat, 1);
        QVERIFY(!bisaBayar());
        QVERIFY(nota->items().isEmpty());
        QVERIFY(!nota->draftId() && !nota->idBayar());
        QVERIFY(transaksi_state::daftarTransaksi().nilai().isEmpty());
        QVERIFY(putarSampai([&] { return !draft->isi(); }));
        klik(QStringLiteral("batal"));
        QVERIFY(tertutup());
        QVERIFY(!**hasil);
        QCOMPARE(postJual().size(), 1);
    }

    // The bill destroyed under the dialog closes it; a sale already on its way is still
    // recorded.
    void notaHilang_data() {
        QTest::addColumn<bool>("mengirim");
        QTest::newRow("belum membayar") << false;
        QTest::newRow("saat mengirim") << true;
    }
    void notaHilang() {
        QFETCH(bool, mengirim);
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get()));
        QVERIFY(tungguMuat());
        if (mengirim) {
            tundaJual = 400;
            klik(QStringLiteral("cepat-pas"));
            tekan(Qt::Key_F9);
        }
        nota.reset();
        QVERIFY(tertutup());
        QVERIFY(!hasil->value());
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
        if (!mengirim)
            return;
        QVERIFY(putarSampai([&] { return !transaksi_state::daftarTransaksi().nilai().isEmpty(); }));
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().value(0).kode, QStringLiteral("INV-1"));
    }

    // A method the shop has switched off keeps its panel with no chip chosen; with every
    // method off there are no chips at all.
    void metodeDimatikan_data() {
        QTest::addColumn<bool>("semuaMati");
        QTest::newRow("kartu mati") << false;
        QTest::newRow("semua mati") << true;
    }
    void metodeDimatikan() {
        QFETCH(bool, semuaMati);
        TokoServer toko;
        for (const MetodeBayar m : {MetodeBayar::tunai, MetodeBayar::qris, MetodeBayar::kartu,
                                    MetodeBayar::transfer, MetodeBayar::tempo})
            toko.metode.insert(m, !semuaMati && m != MetodeBayar::kartu);
        kasir_api::tokoServer().setel(toko);
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get(), MetodeBayar::kartu));
        QVERIFY(tungguMuat());
        QVERIFY(anakTampil(dialog(), QStringLiteral("edc-api-5")));
        QVERIFY(!anakTampil(dialog(), QStringLiteral("metode-card")));
        QCOMPARE(anakTampil(dialog(), QStringLiteral("metode-cash")) != nullptr, !semuaMati);
    }

    void refGagal_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("pesan");
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        QTest::newRow("ditolak") << Jawaban::galat(500, QStringLiteral("galat"),
                                                   QStringLiteral("Server sibuk."))
                                 << "Server sibuk.";
        QTest::newRow("tanpa koneksi") << putus << "Tidak ada koneksi ke server.";
        QTest::newRow("tak terbaca") << Jawaban::data(R"({"banks":[]})")
                                     << "Data dari server tidak dapat dibaca. Perbarui aplikasi.";
    }
    void refGagal() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, pesan);
        u.rute("GET", jalurRef, jawaban);
        auto nota = notaLangsung();
        QVERIFY(buka(nota.get(), MetodeBayar::transfer));
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("ref-galat")); }));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("ref-galat")), pesan);
        QVERIFY(!anakTampil(dialog(), QStringLiteral("akun-api-1")));
        // Cash stays usable.
        klik(QStringLiteral("metode-cash"));
        klik(QStringLiteral("cepat-pas"));
        QVERIFY(bisaBayar());
        klik(QStringLiteral("metode-transfer"));
        u.rute("GET", jalurRef, Jawaban::data(refUji));
        klik(QStringLiteral("ref-coba-lagi"));
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("akun-api-1")); }));
        QVERIFY(!anakTampil(dialog(), QStringLiteral("ref-galat")));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("judul-bank")),
                 QStringLiteral("Rekening tujuan"));
    }
};

QTEST_MAIN(UjiPembayaranDialog)
#include "pembayaran_dialog_test.moc"
