// The purchase dialog and its line dialog against the loopback server, on real widgets:
// a purchase from the first key to the posting, a save that failed half-way and the save
// after it, a low balance, a lost posting reply, a draft another desk posted or changed,
// read-only purchases, the limit, the busy state, and the line dialog's checks and merges.

#include "data/api/pembelian_api.h"
#include "data/api/sesi.h"
#include "data/ragu/kiriman.h"
#include "screens/pembelian/dialog_pembelian.h"
#include "screens/pembelian/pembelian_uji.h"
#include "support/baca_uji.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/poles_uji.h"
#include "support/tulis_uji.h"
#include "theme/app_theme.h"
#include "utils/desimal.h"
#include "utils/ribuan.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"
#include "widgets/saat_peristiwa.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <stdexcept>

using namespace uji;

namespace {

const QString jalurBaru = QStringLiteral("/direct-purchases");
const QString jalurDetail = QStringLiteral("/direct-purchases/41");
const QString jalurFoto = QStringLiteral("/direct-purchases/41/attachments");
const QString jalurPosting = QStringLiteral("/direct-purchases/41/post");
const QString tanpaKoneksiPembelian = QStringLiteral("Tidak ada koneksi ke server.");

Jawaban putus() {
    Jawaban j;
    j.gangguan = Gangguan::putus;
    return j;
}

// The purchase as the test server holds it; `ada` once stored (an existing purchase is).
struct Simpanan {
    bool ada = true;
    QString status = QStringLiteral("draft");
    QString toko = QStringLiteral("Toko Lama");
    QString sumber = QStringLiteral("kas");
    QJsonValue akun = 2;
    QJsonValue batas;
    QJsonArray barang;
    QJsonArray bukti;
    std::optional<QDateTime> tanggal = QDateTime::currentDateTime().addDays(-1); // none: undated

    QJsonObject objek() const {
        qint64 total = 0;
        for (const QJsonValue &b : barang)
            total += b[u"qty"].toInteger() * b[u"cost_price"].toInteger();
        return {{"id", 41},
                {"code", "BL-0041"},
                {"status", status},
                {"store_name", toko},
                {"fund_source", sumber},
                {"account_id", akun},
                {"account", "BCA"},
                {"purchased_by", "Dewi"},
                {"purchased_at", tanggal ? QJsonValue(tanggal->toUTC().toString(Qt::ISODate))
                                         : QJsonValue(QJsonValue::Null)},
                {"total", total},
                {"item_count", barang.size()},
                {"limit", batas},
                {"items", barang},
                {"attachments", bukti}};
    }
    QByteArray json() const { return QJsonDocument(objek()).toJson(QJsonDocument::Compact); }
    // Takes the fields of a save's body, as the server stores them.
    void ambil(const QByteArray &badan) {
        const QJsonObject b = QJsonDocument::fromJson(badan).object();
        ada = true;
        toko = b.value(u"store_name").toString();
        sumber = b.value(u"fund_source").toString();
        akun = b.value(u"account_id");
        barang = {};
        for (const QJsonValue &v : b.value(u"items").toArray()) {
            QJsonObject i = v.toObject();
            i.insert(QStringLiteral("name"),
                     i.take(u"manual_name").toString(QStringLiteral("Oli")));
            barang.append(i);
        }
    }
};

QJsonObject barisOli(int qty) {
    return {{"part_id", 4}, {"name", "Oli"}, {"unit_id", 1},
            {"unit", "pcs"}, {"qty", qty},   {"cost_price", 45000}};
}

} // namespace

class UjiDialogPembelian : public QObject, DenganJendela {
    Q_OBJECT
    LayananUji u;
    std::shared_ptr<std::optional<bool>> hasil;
    Simpanan simpanan;
    int fotoDipilih = 0;
    // The next photo picked cannot be read.
    bool fotoRusak = false;
    // How the next new purchase, draft replacement and upload are answered.
    Putus putusBaru = Putus::tidak;
    Putus putusUbah = Putus::tidak;
    Putus putusFoto = Putus::tidak;
    // The list of purchases cannot be read.
    bool daftarPutus = false;
    // The purchase cannot be read.
    bool detailPutus = false;
    // What the creation of a new purchase answers.
    QByteArray balasanBaru;

    // ---- opening and reaching widgets ------------------------------------------------

    // In an active window of the size `layar`, where the focus can be followed.
    void buka(std::optional<qint64> id, QSize layar) {
        QVERIFY(bukaJendelaAktif(layar));
        tampilkan(id);
    }
    void buka(std::optional<qint64> id) {
        QVERIFY(bukaJendela({1366, 800}));
        tampilkan(id);
    }
    void tampilkan(std::optional<qint64> id) {
        hasil = std::make_shared<std::optional<bool>>();
        [](QWidget *w, std::optional<qint64> id,
           std::shared_ptr<std::optional<bool>> h) -> QCoro::Task<void> {
            *h = co_await dialog_pembelian::tampilkanPembelian(w, id);
        }(jendela.get(), id, hasil);
        // Anywhere in the window: a question of the draft it took over may already stand
        // over the dialog.
        QVERIFY(putarSampai([&] {
            hapusTertunda();
            return anakTampil(jendela.get(), QStringLiteral("nama-toko")) ||
                   anakTampil(jendela.get(), QStringLiteral("galat-muat"));
        }));
    }
    void ketik(const QString &nama, const QString &isi) const {
        hapusTertunda();
        ketikDi(dialog(), nama, isi);
    }
    bool tertutup() const { return hasil->has_value(); }
    QString pesan() const {
        const QLabel *l = anak<QLabel>(QStringLiteral("pesan-kaki"));
        return l ? l->text() : QString();
    }
    // The photo's remove button once the photos, locked while they are read back, take
    // clicks again: the footer's message may come before the list is rebuilt.
    bool hapusBuktiSiap(const QString &bukti) const {
        return putarSampai([&] {
            const auto *b = anakTampil<QAbstractButton>(anak(bukti), QStringLiteral("hapus-bukti"));
            return b && b->isEnabled();
        });
    }

    // ---- the line dialog ------------------------------------------------------------

    bool dialogBarang() const {
        return putarSampai([&] {
            return namaDialog() == QStringLiteral("dialog-barang");
        });
    }
    // Adds the catalogue part "Oli" and waits until the purchase shows it (or refuses it).
    void tambahOli(const QString &qty) {
        const QString totalSebelum = teks(QStringLiteral("total-belanja"));
        tambahBarangKatalog(jendela.get(), 4, qty);
        QVERIFY(putarSampai([&] {
            return teks(QStringLiteral("total-belanja")) != totalSebelum || !pesan().isEmpty();
        }));
    }

    // A new purchase at "Maju", two of the oil and a photo, saved as a draft once while
    // the server answers the way the test set: the reply is lost.
    void simpanDrafMaju() {
        buka(std::nullopt);
        ketik(QStringLiteral("nama-toko"), QStringLiteral("Maju"));
        tambahOli(QStringLiteral("2"));
        klik(QStringLiteral("tambah-foto"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return pesan() == kiriman::teksTakPasti; }));
    }

    // ---- the server -----------------------------------------------------------------

    // Methods and paths in the order they arrived; a resend over a dropped connection
    // counts once.
    QStringList urutan() const {
        QStringList hasil;
        const qsizetype akar = ServerApiUji::jalur(QString()).size();
        for (const PermintaanTercatat &p : u.server.log()) {
            const QString entri =
                QString::fromLatin1(p.metode) + QLatin1Char(' ') + p.jalur.mid(akar);
            if (hasil.isEmpty() || hasil.last() != entri)
                hasil.append(entri);
        }
        return hasil;
    }
    // As urutan, without the reads of accounts, units and parts.
    QStringList kiriman() const {
        QStringList hasil = urutan();
        hasil.removeIf([](const QString &e) {
            return e.endsWith(u"/accounts") || e.endsWith(u"/units") || e.endsWith(u"/parts");
        });
        return hasil;
    }
    QJsonObject badan(const QString &jalur, int indeks = -1) const {
        const QList<PermintaanTercatat> log = u.log(jalur);
        if (log.isEmpty())
            return {};
        return QJsonDocument::fromJson(log.at(indeks < 0 ? log.size() - 1 : indeks).badan)
            .object();
    }
    void ruteDetail() {
        u.rute("GET", jalurDetail, [this](const PermintaanTercatat &) {
            if (detailPutus)
                return putus();
            if (!simpanan.ada)
                return Jawaban::galat(404, QStringLiteral("tidak_ada"),
                                      QStringLiteral("Pembelian tidak ditemukan."));
            return Jawaban::data(simpanan.json());
        });
    }
    // Every upload is stored as an attachment of the file's name, numbered from 100.
    void ruteFoto(std::function<bool(int)> gagal = {}) {
        u.rute("POST", jalurFoto, [this, gagal](const PermintaanTercatat &p) {
            const int ke = int(simpanan.bukti.size());
            if (gagal && gagal(ke))
                return Jawaban::galat(500, QStringLiteral("gagal"),
                                      QStringLiteral("Unggah gagal."));
            const QString nama = QRegularExpression(QStringLiteral("filename=\"([^\"]+)\""))
                                     .match(QString::fromUtf8(p.badan))
                                     .captured(1);
            return tulisLalu(putusFoto, [&] {
                simpanan.bukti.append(QJsonObject{{"id", 100 + ke}, {"name", nama}});
                return QByteArray("{}");
            });
        });
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji dialog_pembelian"));
        pembelian_api::pemilihFoto() = [this](SumberFoto) -> QCoro::Task<std::optional<FotoTerpilih>> {
            const int ke = ++fotoDipilih;
            co_return FotoTerpilih{
                .jalur = QStringLiteral("C:\\foto\\nota%1.png").arg(ke),
                .nama = QStringLiteral("nota%1.jpg").arg(ke),
                .baca = [rusak = fotoRusak] {
                    if (rusak)
                        throw std::runtime_error("rusak");
                    return QByteArray("JPEG");
                }};
        };
    }

    void init() {
        uji::jurnalKosong();
        sesi::penggunaAktif().setel(penggunaPembelian(true));
        simpanan = Simpanan();
        putusBaru = putusUbah = putusFoto = Putus::tidak;
        fotoRusak = false;
        u.rute("GET", QStringLiteral("/direct-purchases/accounts"),
               Jawaban::data(R"([{"id":1,"type":"cash","name":"Kas Tunai"},
                                 {"id":2,"type":"bank","name":"BCA"}])"));
        u.rute("GET", QStringLiteral("/direct-purchases/units"),
               Jawaban::data(R"([{"id":1,"name":"pcs"},{"id":2,"name":"liter"}])"));
        u.rute("GET", QStringLiteral("/direct-purchases/parts"),
               Jawaban::data(R"([{"id":4,"name":"Oli","sku":"P-4","unit_id":1,"unit":"pcs",
                                  "cost_price":45000,"stock":3}])"));
        u.rute("POST", jalurBaru, [this](const PermintaanTercatat &p) {
            return tulisLalu(putusBaru, [&] {
                simpanan.ambil(p.badan);
                simpanan.tanggal = u.sekarang;
                return balasanBaru;
            });
        });
        daftarPutus = detailPutus = false;
        balasanBaru = R"({"id":41})";
        u.rute("GET", jalurBaru, [this](const PermintaanTercatat &) {
            if (daftarPutus)
                return putus();
            QJsonArray rows;
            if (simpanan.ada)
                rows.append(simpanan.objek());
            return Jawaban::data(QJsonDocument(QJsonObject{{"rows", rows},
                                                           {"total", rows.size()},
                                                           {"page", 1},
                                                           {"page_size", 50}})
                                     .toJson(QJsonDocument::Compact));
        });
        u.rute("PUT", jalurDetail, [this](const PermintaanTercatat &p) {
            return tulisLalu(putusUbah, [&] {
                simpanan.ambil(p.badan);
                return QByteArray("null");
            });
        });
        u.rute("POST", jalurPosting, [this](const PermintaanTercatat &) {
            simpanan.status = QStringLiteral("posted");
            return Jawaban::data("null");
        });
        ruteDetail();
        ruteFoto();
        u.server.bersihkanLog();
    }

    void cleanup() {
        jendela.reset();
        hapusTertunda();
    }

    void pembelianUtuh() {
        buka(std::nullopt);
        QCOMPARE(teks(QStringLiteral("judul-pembelian")), QStringLiteral("Catat Belanja"));
        ketik(QStringLiteral("nama-toko"), QStringLiteral("toko maju jaya"));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("nama-toko"))->text(),
                 QStringLiteral("Toko Maju Jaya"));
        tambahOli(QStringLiteral("2"));
        tambahOli(QStringLiteral("3")); // the same part: one line of 5
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("baris-barang-0")) != nullptr; }));
        QVERIFY(!anak(QStringLiteral("baris-barang-1")));
        ketik(QStringLiteral("ongkos-kirim"), QStringLiteral("5000"));
        QCOMPARE(teks(QStringLiteral("total-belanja")), QStringLiteral("Rp 230.000"));
        QCOMPARE(anak<QComboBox>(QStringLiteral("akun"))->currentText(), QStringLiteral("Kas Tunai"));
        klik(QStringLiteral("simpan-posting"));
        QCOMPARE(pesan(), QStringLiteral("Lampirkan minimal satu foto bukti nota sebelum diposting."));
        QVERIFY(kiriman().isEmpty());
        klik(QStringLiteral("tambah-foto"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        klik(QStringLiteral("simpan-posting"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(**hasil, true);
        QCOMPARE(kiriman(), (QStringList{
                                      QStringLiteral("POST /direct-purchases"),
                                      QStringLiteral("POST /direct-purchases/41/attachments"),
                                      QStringLiteral("GET /direct-purchases/41"),
                                      QStringLiteral("POST /direct-purchases/41/post"),
                                  }));
        const QJsonObject b = badan(jalurBaru);
        QCOMPARE(b.value(u"fund_source").toString(), QStringLiteral("kas"));
        QCOMPARE(b.value(u"account_id").toInt(), 1);
        QCOMPARE(b.value(u"shipping_cost").toInt(), 5000);
        QCOMPARE(b.value(u"items").toArray(),
                 (QJsonArray{QJsonObject{{"part_id", 4}, {"qty", 5}, {"cost_price", 45000}}}));
        QVERIFY(u.log(jalurFoto).first().badan.contains("filename=\"nota1.jpg\""));
        QCOMPARE(badan(jalurPosting), QJsonObject());
        QWidget *n = notis::aktif(jendela.get());
        QVERIFY(n);
        QVERIFY(!n->findChildren<QLabel *>().isEmpty());
        bool ada = false;
        for (QLabel *l : n->findChildren<QLabel *>())
            ada = ada || l->text() == QStringLiteral("Pembelian diposting — stok bertambah");
        QVERIFY(ada);
    }

    void unggahGagalLaluSimpanUlang() {
        ruteFoto([](int ke) { return ke == 1; });
        buka(std::nullopt);
        ketik(QStringLiteral("nama-toko"), QStringLiteral("Maju"));
        klik(QStringLiteral("tambah-foto"));
        klik(QStringLiteral("tambah-foto"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-1")) != nullptr; }));
        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return pesan() == QStringLiteral("Unggah gagal."); }));
        QVERIFY(!tertutup());
        // The pending photos are shown again after the message, once the view is rebuilt.
        QVERIFY(putarSampai([&] {
            return anak(QStringLiteral("foto-tunda-0")) && !anak(QStringLiteral("foto-tunda-1"));
        }));
        u.server.bersihkanLog();
        ruteFoto();
        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(urutan(), (QStringList{QStringLiteral("PUT /direct-purchases/41"),
                                        QStringLiteral("POST /direct-purchases/41/attachments"),
                                        QStringLiteral("GET /direct-purchases/41")}));
        QVERIFY(u.log(jalurFoto).first().badan.contains(
            QStringLiteral("filename=\"nota%1.jpg\"").arg(fotoDipilih).toUtf8()));
        QCOMPARE(simpanan.bukti.size(), 2);
    }

    void saldoKurang_data() {
        QTest::addColumn<QStringList>("jawaban"); // the button of each confirmation, in turn
        QTest::addColumn<int>("penolakan");       // low_balance refusals before one is accepted
        QTest::addColumn<bool>("diposting");
        QTest::newRow("dikonfirmasi") << QStringList{"konfirmasi-ya"} << 1 << true;
        QTest::newRow("ditolak dua kali")
            << QStringList{"konfirmasi-ya", "konfirmasi-batal"} << 2 << false;
        QTest::newRow("dibatalkan") << QStringList{"konfirmasi-batal"} << 1 << false;
    }
    void saldoKurang() {
        QFETCH(QStringList, jawaban);
        QFETCH(int, penolakan);
        QFETCH(bool, diposting);
        simpanan.barang = {barisOli(2)};
        simpanan.bukti = {QJsonObject{{"id", 9}, {"name", "lama"}}};
        auto tolak = std::make_shared<int>(penolakan);
        u.rute("POST", jalurPosting, [this, tolak](const PermintaanTercatat &) {
            if ((*tolak)-- > 0)
                return Jawaban::galat(409, QStringLiteral("low_balance"),
                                      QStringLiteral("Saldo akun \"BCA\" tidak cukup."));
            simpanan.status = QStringLiteral("posted");
            return Jawaban::data("null");
        });
        buka(41);
        klik(QStringLiteral("simpan-posting"));
        int kiriman = 1;
        for (const QString &tombol : jawaban) {
            QVERIFY(putarSampai([&] { return u.log(jalurPosting).size() == kiriman; }));
            QVERIFY(putarSampai([&] { return namaDialog() == "konfirmasi"; }));
            bool adaPesan = false;
            for (QLabel *l : dialog()->findChildren<QLabel *>())
                adaPesan = adaPesan || l->text() == QStringLiteral("Saldo akun \"BCA\" tidak "
                                                                   "cukup. Tetap catat pembelian "
                                                                   "ini?");
            QVERIFY(adaPesan);
            klik(tombol);
            if (tombol == u"konfirmasi-ya")
                ++kiriman;
        }
        QVERIFY(putarSampai([&] { return u.log(jalurPosting).size() == kiriman; }));
        QVERIFY(putarSampai([&] {
            return diposting ? tertutup() : namaDialog() == "dialog-pembelian";
        }));
        QCOMPARE(tertutup(), diposting);
        const QList<PermintaanTercatat> post = u.log(jalurPosting);
        QCOMPARE(post.size(), 1 + jawaban.count(QStringLiteral("konfirmasi-ya")));
        for (qsizetype i = 1; i < post.size(); ++i)
            QCOMPARE(QJsonDocument::fromJson(post.at(i).badan).object(),
                     (QJsonObject{{"confirm_low_balance", true}}));
        const QList<PermintaanTercatat> detail = u.log(jalurDetail);
        QCOMPARE(std::count_if(detail.begin(), detail.end(),
                               [](const PermintaanTercatat &p) { return p.metode == "GET"; }),
                 3); // the load, and the save's reads before and after it, once
        if (!diposting) {
            QCOMPARE(pesan(), QString());
            QVERIFY(anak<QAbstractButton>(QStringLiteral("simpan-posting"))->isEnabled());
        }
    }

    void balasanPostingHilang_data() {
        QTest::addColumn<QString>("statusSetelah");
        QTest::newRow("ternyata diposting") << QStringLiteral("posted");
        QTest::newRow("masih draf") << QStringLiteral("draft");
    }
    void balasanPostingHilang() {
        QFETCH(QString, statusSetelah);
        simpanan.barang = {barisOli(1)};
        simpanan.bukti = {QJsonObject{{"id", 9}, {"name", "lama"}}};
        u.rute("POST", jalurPosting, [this, statusSetelah](const PermintaanTercatat &) {
            simpanan.status = statusSetelah;
            return putus();
        });
        buka(41);
        klik(QStringLiteral("simpan-posting"));
        QVERIFY(putarSampai([&] { return tertutup() || pesan() == kiriman::teksDimuatUlang; }));
        QCOMPARE(tertutup(), statusSetelah == u"posted");
        QCOMPARE(u.log(jalurPosting).size(), 1);
        QCOMPARE(urutan().last(), QStringLiteral("GET /direct-purchases/41"));
        if (tertutup())
            return;
        // The purchase was read back at once: still a draft, so the next press posts again.
        u.rute("POST", jalurPosting, Jawaban::data("null"));
        u.server.bersihkanLog();
        klik(QStringLiteral("simpan-posting"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(urutan(), (QStringList{QStringLiteral("GET /direct-purchases/41"),
                                        QStringLiteral("PUT /direct-purchases/41"),
                                        QStringLiteral("GET /direct-purchases/41"),
                                        QStringLiteral("POST /direct-purchases/41/post")}));
    }

    // A new draft stored, its reply lost: the inputs stay; the second press finds the draft
    // and sends nothing for it again, then uploads the photo once.
    void drafBaruTersimpanLaluPutus() {
        putusBaru = Putus::sesudah;
        simpanDrafMaju();
        QCOMPARE(anak<QLineEdit>(QStringLiteral("nama-toko"))->text(), QStringLiteral("Maju"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        QVERIFY(anak<QAbstractButton>(QStringLiteral("simpan-draf"))->isEnabled());
        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(**hasil, true);
        QCOMPARE(kiriman(), (QStringList{QStringLiteral("POST /direct-purchases"),
                                         QStringLiteral("GET /direct-purchases"),
                                         QStringLiteral("GET /direct-purchases/41"),
                                         QStringLiteral("POST /direct-purchases/41/attachments"),
                                         QStringLiteral("GET /direct-purchases/41")}));
        QCOMPARE(simpanan.bukti.size(), 1);
    }

    // A new purchase created and its photo uploaded, the read after them failed: the dialog
    // keeps the purchase (named by its code when the creation's reply gave it) and the photo
    // as uploaded, and the next "Simpan & posting" replaces the draft and posts it, creating
    // and uploading nothing again. Until a read shows it, the purchase is in the journal.
    void bacaGagalSetelahBuat_data() {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("judul");
        QTest::newRow("balasan dengan kode")
            << QByteArray(R"({"id":41,"code":"BL-0041"})") << QStringLiteral("BL-0041");
        QTest::newRow("balasan tanpa kode")
            << QByteArray(R"({"id":41})") << QStringLiteral("Catat Belanja");
    }
    void bacaGagalSetelahBuat() {
        QFETCH(QByteArray, balasan);
        QFETCH(QString, judul);
        balasanBaru = balasan;
        buka(std::nullopt);
        ketik(QStringLiteral("nama-toko"), QStringLiteral("Maju"));
        tambahOli(QStringLiteral("2"));
        klik(QStringLiteral("tambah-foto"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        detailPutus = true;
        klik(QStringLiteral("simpan-posting"));
        QVERIFY(putarSampai([&] { return pesan() == tanpaKoneksiPembelian; }));
        QVERIFY(!tertutup());
        QCOMPARE(teks(QStringLiteral("judul-pembelian")), judul);
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("bukti-terunggah-0")) != nullptr; }));
        QVERIFY(!anak(QStringLiteral("foto-tunda-0")));
        QCOMPARE(kiriman(), (QStringList{QStringLiteral("POST /direct-purchases"),
                                         QStringLiteral("POST /direct-purchases/41/attachments"),
                                         QStringLiteral("GET /direct-purchases/41")}));
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);

        detailPutus = false;
        u.server.bersihkanLog();
        klik(QStringLiteral("simpan-posting"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(**hasil, true);
        QCOMPARE(kiriman(), (QStringList{QStringLiteral("PUT /direct-purchases/41"),
                                         QStringLiteral("GET /direct-purchases/41"),
                                         QStringLiteral("POST /direct-purchases/41/post")}));
        QCOMPARE(simpanan.bukti.size(), 1);
        QCOMPARE(simpanan.status, QStringLiteral("posted"));
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // A draft of the same store holding the same payload that the server left undated, and a
    // new one whose reply was lost before it was stored: the check cannot tell the draft from
    // the attempt's and offers it as maybe the user's, and "Buka" shows it in place of the
    // fields, sending nothing. (One dated before the attempt is another purchase, not offered.)
    void drafSerupaDibuka() {
        simpanan.tanggal = std::nullopt;
        simpanan.toko = QStringLiteral("Maju");
        simpanan.akun = 1;
        simpanan.barang = {barisOli(2)};
        putusBaru = Putus::sebelum;
        simpanDrafMaju();
        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return namaDialog() == "tanya-ragu"; }));
        QCOMPARE(teksTombolTampil(dialog(), QStringLiteral("buka-ragu")),
                 QStringList{QStringLiteral("Buka BL-0041")});
        QCOMPARE(teksTombolTampil(dialog(), QStringLiteral("simpan-baru")),
                 QStringList{kiriman::tombolBaru});
        klik(QStringLiteral("buka-ragu"));
        QVERIFY(putarSampai([&] {
            return namaDialog() == "dialog-pembelian" &&
                   teks(QStringLiteral("judul-pembelian")) == QStringLiteral("BL-0041");
        }));
        QVERIFY(!tertutup());
        QCOMPARE(teks(QStringLiteral("total-belanja")), QStringLiteral("Rp 90.000"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        QCOMPARE(u.jumlah("POST", jalurBaru), 1);
        QVERIFY(u.log(jalurFoto).isEmpty());
        // Taken as the user's: the journal holds nothing more of the attempt.
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // A new draft stored, its reply lost, and a receipt number typed after that: the next
    // save finds the attempt's draft and offers to save the number into it, and only that,
    // never a second draft beside the user's own. The question closed decides nothing.
    void editanSetelahPutusDibuka_data() {
        QTest::addColumn<bool>("simpanKe"); // the answer; else the question is closed
        QTest::newRow("simpan perubahan") << true;
        QTest::newRow("ditutup") << false;
    }
    void editanSetelahPutusDibuka() {
        QFETCH(bool, simpanKe);
        putusBaru = Putus::sesudah;
        simpanDrafMaju();
        ketik(QStringLiteral("nomor-nota"), QStringLiteral("N-7"));
        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return namaDialog() == "tanya-ragu"; }));
        QCOMPARE(teksTombolTampil(dialog(), QStringLiteral("simpan-ke")),
                 QStringList{QStringLiteral("Simpan perubahan ke BL-0041")});
        QCOMPARE(teksTombolTampil(dialog(), QStringLiteral("simpan-baru")), QStringList());
        QCOMPARE(teksTombolTampil(dialog(), QStringLiteral("buka-ragu")), QStringList());
        if (simpanKe)
            klik(QStringLiteral("simpan-ke"));
        else
            QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(putarSampai([&] {
            return tertutup() || (namaDialog() == "dialog-pembelian" &&
                                  pesan() == kiriman::teksTakPasti);
        }));
        QCOMPARE(tertutup(), simpanKe);
        QCOMPARE(u.jumlah("POST", jalurBaru), 1);
        QCOMPARE(u.jumlah("PUT", jalurDetail), int(simpanKe));
        if (simpanKe) {
            const QList<PermintaanTercatat> log = u.log(jalurDetail);
            const auto put = std::find_if(log.cbegin(), log.cend(), [](const PermintaanTercatat &p) {
                return p.metode == "PUT";
            });
            QCOMPARE(QJsonDocument::fromJson(put->badan).object().value(u"receipt_no").toString(),
                     QStringLiteral("N-7"));
            QCOMPARE(simpanan.bukti.size(), 1);
            QVERIFY(jurnal_ragu::milikCabang().isEmpty());
            return;
        }
        QCOMPARE(anak<QLineEdit>(QStringLiteral("nomor-nota"))->text(), QStringLiteral("N-7"));
        QCOMPARE(teks(QStringLiteral("judul-pembelian")), QStringLiteral("Catat Belanja"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);
    }

    // A new purchase dialog takes over the attempt a closed one left in doubt and reads the
    // server at once. A read that fails keeps the warning and sends nothing; the next save
    // checks first and finds the draft. An older draft holding the same is asked about, and
    // "Simpan sebagai baru" stores the new one.
    void diambilAlihSaatDibuka_data() {
        QTest::addColumn<bool>("bacaGagal");
        QTest::newRow("server belum dapat dibaca") << true;
        QTest::newRow("draf lama serupa") << false;
    }
    void diambilAlihSaatDibuka() {
        QFETCH(bool, bacaGagal);
        if (!bacaGagal) {
            simpanan.tanggal = std::nullopt; // undated: it cannot be told from the attempt's
            simpanan.toko = QStringLiteral("Maju");
            simpanan.akun = 1;
            simpanan.barang = {barisOli(2)};
        }
        putusBaru = bacaGagal ? Putus::sesudah : Putus::sebelum;
        simpanDrafMaju();
        klik(QStringLiteral("tutup-pembelian"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
        daftarPutus = bacaGagal;
        tampilkan(std::nullopt);
        const QString ringkas = QStringLiteral("Belanja Rp 90.000 · Maju");
        if (bacaGagal) {
            QVERIFY(putarSampai([&] { return pesan() == kiriman::teksTemuanGagal(ringkas); }));
            QCOMPARE(anak<QLineEdit>(QStringLiteral("nama-toko"))->text(), QStringLiteral("Maju"));
            QCOMPARE(teks(QStringLiteral("total-belanja")), QStringLiteral("Rp 90.000"));
            QCOMPARE(u.jumlah("POST", jalurBaru), 1);
            daftarPutus = false;
            klik(QStringLiteral("simpan-draf"));
        } else {
            QVERIFY(putarSampai([&] { return namaDialog() == "tanya-ragu"; }));
            QCOMPARE(teksTombolTampil(dialog(), QStringLiteral("buka-ragu")),
                     QStringList{QStringLiteral("Buka BL-0041")});
            klik(QStringLiteral("simpan-baru"));
        }
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(**hasil, true);
        QCOMPARE(u.jumlah("POST", jalurBaru), bacaGagal ? 1 : 2);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // A purchase in doubt closes without a question (the journal keeps it); given back by the
    // next dialog's check, its input is only in that dialog, and closing it asks first.
    void tutupIsianDikembalikan_data() { uji::tabelTutupIsianDikembalikan(); }
    void tutupIsianDikembalikan() {
        QFETCH(bool, escape);
        QFETCH(bool, buang);
        putusBaru = Putus::sebelum;
        simpanDrafMaju();
        klik(QStringLiteral("tutup-pembelian"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
        tampilkan(std::nullopt);
        QVERIFY(putarSampai([&] {
            return pesan().endsWith(QStringLiteral("isiannya dikembalikan ke formulir ini."));
        }));
        QVERIFY(uji::tutupIsianDikembalikan(
            jendela.get(), escape, [&] { klik(QStringLiteral("tutup-pembelian")); }, buang));
        // The opener's task takes the dialog's end from the event loop, after the dialog went.
        QVERIFY(putarSampai([&] { return tertutup() == buang; }));
        if (!buang)
            QCOMPARE(anak<QLineEdit>(QStringLiteral("nama-toko"))->text(), QStringLiteral("Maju"));
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        QCOMPARE(u.jumlah("POST", jalurBaru), 1);
    }

    // An upload whose reply was lost: the attachments are read back at once. A photo that
    // is there leaves the queue and the save goes on; one that is not stays for the next.
    void unggahBalasanHilang_data() {
        QTest::addColumn<int>("putus");
        QTest::addColumn<bool>("tersimpan");
        QTest::newRow("tersimpan lalu putus") << int(Putus::sesudah) << true;
        QTest::newRow("201 bukan JSON") << int(Putus::bukanJson) << true;
        QTest::newRow("putus sebelum tersimpan") << int(Putus::sebelum) << false;
    }
    void unggahBalasanHilang() {
        QFETCH(int, putus);
        QFETCH(bool, tersimpan);
        simpanan.barang = {barisOli(1)};
        buka(41);
        klik(QStringLiteral("tambah-foto"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        putusFoto = Putus(putus);
        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return tertutup() || pesan() == kiriman::teksDimuatUlang; }));
        QCOMPARE(tertutup(), tersimpan);
        if (!tersimpan) {
            QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
            klik(QStringLiteral("simpan-draf"));
            QVERIFY(putarSampai([&] { return tertutup(); }));
        }
        QCOMPARE(simpanan.bukti.size(), 1);
        QCOMPARE(u.log(jalurFoto).size(), tersimpan ? 1 : 2);
    }

    // The deletion done, its reply lost: the read back finds the purchase gone.
    void hapusDrafBalasanHilang() {
        auto hapus = std::make_shared<Putus>(Putus::sesudah);
        u.rute("POST", QStringLiteral("/direct-purchases/41/delete-draft"),
               [this, hapus](const PermintaanTercatat &) {
                   return tulisLalu(*hapus, [&] {
                       simpanan.ada = false;
                       return QByteArray("null");
                   });
               });
        buka(41);
        klik(QStringLiteral("hapus-draf"));
        QVERIFY(putarSampai([&] { return namaDialog() == "konfirmasi"; }));
        klik(QStringLiteral("konfirmasi-ya"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(**hasil, true);
        QCOMPARE(u.log(QStringLiteral("/direct-purchases/41/delete-draft")).size(), 1);
    }

    // A footer message goes with the success of the work whose failure it told: a photo
    // removal whose reply was lost, then done; a photo that could not be read, then one
    // that could. A check's text stays when a photo removal succeeds beside it.
    void pesanKakiHilangSaatBerhasil() {
        simpanan.bukti = {QJsonObject{{"id", 9}, {"name", "lama"}},
                          QJsonObject{{"id", 10}, {"name", "kedua"}}};
        auto putusHapus = std::make_shared<Putus>(Putus::sebelum);
        for (const int idBukti : {9, 10})
            u.rute("POST", jalurFoto + QStringLiteral("/%1/remove").arg(idBukti),
                   [this, putusHapus, idBukti](const PermintaanTercatat &) {
                       return tulisLalu(*putusHapus, [&] {
                           simpanan.bukti = QJsonArray{simpanan.bukti.at(idBukti == 9 ? 1 : 0)};
                           return QByteArray("null");
                       });
                   });
        buka(41);
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("bukti-9")) != nullptr; }));
        klikTombol(anak(QStringLiteral("bukti-9")), QStringLiteral("hapus-bukti"));
        QVERIFY(putarSampai([&] { return pesan() == kiriman::teksDimuatUlang; }));
        QVERIFY(hapusBuktiSiap(QStringLiteral("bukti-9")));
        klikTombol(anak(QStringLiteral("bukti-9")), QStringLiteral("hapus-bukti"));
        QVERIFY(putarSampai([&] { return !anak(QStringLiteral("bukti-9")); }));
        QCOMPARE(pesan(), QString());

        fotoRusak = true;
        klik(QStringLiteral("tambah-foto"));
        QVERIFY(putarSampai([&] { return pesan() == QStringLiteral("Foto tidak bisa dibuka."); }));
        fotoRusak = false;
        klik(QStringLiteral("tambah-foto"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        QCOMPARE(pesan(), QString());

        klik(QStringLiteral("simpan-posting"));
        QCOMPARE(pesan(), QStringLiteral("Tambahkan minimal satu barang."));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("bukti-10")) != nullptr; }));
        klikTombol(anak(QStringLiteral("bukti-10")), QStringLiteral("hapus-bukti"));
        QVERIFY(putarSampai([&] { return !anak(QStringLiteral("bukti-10")); }));
        QCOMPARE(pesan(), QStringLiteral("Tambahkan minimal satu barang."));
    }

    // The dialog stays where it is on the screen while footer messages come and go, and
    // the focus on a photo's or a line's button goes to its section's own button when the
    // photos are locked and read back, or the lines rebuilt, never to a field further on.
    void tataDanFokusTetap_data() {
        QTest::addColumn<QSize>("layar");
        QTest::newRow("1366 x 800") << QSize(1366, 800);
        QTest::newRow("1100 x 680") << QSize(1100, 680);
    }
    void tataDanFokusTetap() {
        QFETCH(QSize, layar);
        simpanan.barang = {barisOli(1), barisOli(2)};
        simpanan.bukti = {QJsonObject{{"id", 9}, {"name", "lama"}}};
        auto putusHapus = std::make_shared<Putus>(Putus::sebelum);
        u.rute("POST", jalurFoto + QStringLiteral("/9/remove"),
               [this, putusHapus](const PermintaanTercatat &) {
                   return tulisLalu(*putusHapus, [&] {
                       simpanan.bukti = {};
                       return QByteArray("null");
                   });
               });
        buka(41, layar);
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("bukti-9")) != nullptr; }));
        const auto tempat = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return dialog()->geometry();
        };
        const auto fokus = [] {
            const QWidget *w = QApplication::focusWidget();
            return w ? w->objectName() : QString();
        };
        const QRect awal = tempat();
        QCOMPARE(awal.height(), qMin(780, layar.height() - 40));

        klikTombol(anak(QStringLiteral("bukti-9")), QStringLiteral("hapus-bukti"));
        QCOMPARE(fokus(), QStringLiteral("tambah-foto"));
        QVERIFY(putarSampai([&] { return pesan() == kiriman::teksDimuatUlang; }));
        QVERIFY(hapusBuktiSiap(QStringLiteral("bukti-9")));
        QCOMPARE(tempat(), awal);
        QCOMPARE(fokus(), QStringLiteral("tambah-foto"));
        klikTombol(anak(QStringLiteral("bukti-9")), QStringLiteral("hapus-bukti"));
        QVERIFY(putarSampai([&] { return !anak(QStringLiteral("bukti-9")); }));
        QCOMPARE(pesan(), QString());
        QCOMPARE(tempat(), awal);
        QCOMPARE(fokus(), QStringLiteral("tambah-foto"));

        klikTombol(anak(QStringLiteral("baris-barang-1")), QStringLiteral("hapus-baris"));
        QVERIFY(putarSampai([&] { return !anak(QStringLiteral("baris-barang-1")); }));
        QCOMPARE(fokus(), QStringLiteral("tambah-barang"));
        QCOMPARE(tempat(), awal);
    }

    // Every part of the dialog is built where it is shown, and only when it is: the style
    // polishes each widget once, for a draft of many lines, its rows built after the first
    // frame included, and for a posted purchase with its notice.
    void dipolesSekali_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sumber");
        QTest::newRow("draf 20 baris") << QStringLiteral("draft") << QStringLiteral("kas");
        QTest::newRow("draf talangan") << QStringLiteral("draft") << QStringLiteral("pribadi");
        QTest::newRow("diposting") << QStringLiteral("posted") << QStringLiteral("kas");
    }
    void dipolesSekali() {
        QFETCH(QString, status);
        QFETCH(QString, sumber);
        simpanan.status = status;
        simpanan.sumber = sumber;
        for (int i = 0; i < 20; ++i)
            simpanan.barang.append(barisOli(i + 1));
        simpanan.bukti = {QJsonObject{{"id", 9}, {"name", "lama"}}};
        const HitungPoles hitung;
        buka(41);
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("baris-barang-19")) != nullptr; }));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("baris-barang-19"))->isVisible(); }));
        QCOMPARE(hitung.ganda(dialog()), QStringList());
        QCOMPARE(anak(QStringLiteral("catatan-diposting")) != nullptr, status == u"posted");
        // The account drop-down, painted, has built no list yet: that waits for it to open.
        auto *akun = anak<QComboBox>(QStringLiteral("akun"));
        QVERIFY(!akun || !akun->findChild<QAbstractItemView *>());
    }

    // A line row paints its texts itself: the remove button is the only widget in it (none
    // in a posted purchase's), and its texts are its accessible name and description.
    void barisDilukisSendiri_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("anakBaris");
        QTest::newRow("draf") << QStringLiteral("draft")
                              << QStringList{QStringLiteral("hapus-baris")};
        QTest::newRow("diposting") << QStringLiteral("posted") << QStringList();
    }
    void barisDilukisSendiri() {
        QFETCH(QString, status);
        QFETCH(QStringList, anakBaris);
        simpanan.status = status;
        simpanan.barang = {barisOli(1), barisOli(3)};
        buka(41);
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("baris-barang-1")) != nullptr; }));
        QWidget *baris = anak(QStringLiteral("baris-barang-1"));
        QStringList nama;
        for (const QWidget *w : baris->findChildren<QWidget *>())
            nama << w->objectName();
        QCOMPARE(nama, anakBaris);
        QCOMPARE(baris->accessibleName(), QStringLiteral("Oli"));
        QCOMPARE(baris->accessibleDescription(), QStringLiteral("3 pcs × Rp 45.000 = Rp 135.000"));
    }

    // The rows made after the first frame are laid out before the frame that shows them:
    // no frame of the list shows a row squeezed below its height.
    void barisSusulanTidakTerjepit() {
        for (int i = 0; i < 20; ++i)
            simpanan.barang.append(barisOli(i + 1));
        buka(41);
        QWidget *daftar = anak(QStringLiteral("daftar-barang"));
        QStringList terjepit;
        int gambar = 0;
        new SaatPeristiwa(daftar, QEvent::Paint, [&] {
            ++gambar;
            for (const QWidget *b : barisTampil(daftar, QStringLiteral("baris-barang-")))
                if (b->height() != b->sizeHint().height())
                    terjepit << b->objectName();
        });
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("baris-barang-19")) != nullptr; }));
        const int sebelum = gambar;
        daftar->update();
        QVERIFY(putarSampai([&] { return gambar > sebelum; }));
        QCOMPARE(terjepit, QStringList());
    }

    // The fields' labels are painted by their columns, and still name the fields for
    // assistive tools.
    void labelMenamaiIsian_data() {
        QTest::addColumn<QString>("isian");
        QTest::addColumn<QString>("nama");
        QTest::newRow("toko") << QStringLiteral("nama-toko")
                              << QStringLiteral("Nama toko / supplier *");
        QTest::newRow("ongkir") << QStringLiteral("ongkos-kirim")
                                << QStringLiteral("Ongkos kirim (opsional)");
        QTest::newRow("nota") << QStringLiteral("nomor-nota")
                              << QStringLiteral("Nomor nota toko (opsional)");
        QTest::newRow("catatan") << QStringLiteral("catatan") << QStringLiteral("Catatan");
    }
    void labelMenamaiIsian() {
        QFETCH(QString, isian);
        QFETCH(QString, nama);
        buka(std::nullopt);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(anak(isian));
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), nama);
    }

    // The line dialog too is built where it is shown, its list of parts included.
    void dialogBarangDipolesSekali() {
        buka(std::nullopt);
        const HitungPoles hitung;
        klik(QStringLiteral("tambah-barang"));
        QVERIFY(dialogBarang());
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("part-4")) != nullptr; }));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("part-4"))->isVisible(); }));
        QCOMPARE(hitung.ganda(dialog()), QStringList());
    }

    // The Tab chain of a draft: the payment column, then the head fields of the lines, the
    // footer's buttons, the lines (each row, then its remove button) and the photos. With
    // more lines than a first frame shows, the rows built after it take their place too.
    void urutanTab_data() {
        QTest::addColumn<int>("baris");
        QTest::newRow("2 baris") << 2;
        QTest::newRow("20 baris") << 20;
    }
    void urutanTab() {
        QFETCH(int, baris);
        for (int i = 0; i < baris; ++i)
            simpanan.barang.append(barisOli(i + 1));
        simpanan.bukti = {QJsonObject{{"id", 9}, {"name", "lama"}}};
        buka(41, {1366, 800});
        const QString akhir = QStringLiteral("baris-barang-%1").arg(baris - 1);
        QVERIFY(putarSampai([&] { return anak(akhir) && anak(QStringLiteral("bukti-9")); }));
        // A choice of segments is one stop, on the segment chosen.
        QStringList harap{QStringLiteral("tutup-pembelian"),
                          QStringLiteral("segmen-kas"),
                          QStringLiteral("akun"),
                          QStringLiteral("nomor-nota"),
                          QStringLiteral("catatan"),
                          QStringLiteral("tambah-foto"),
                          QStringLiteral("nama-toko"),
                          QStringLiteral("segmen-stok"),
                          QStringLiteral("tambah-barang"),
                          QStringLiteral("ongkos-kirim"),
                          QStringLiteral("hapus-draf"),
                          QStringLiteral("simpan-draf"),
                          QStringLiteral("simpan-posting")};
        for (int i = 0; i < baris; ++i)
            harap << QStringLiteral("baris-barang-%1").arg(i) << QStringLiteral("hapus-baris");
        harap << QStringLiteral("hapus-bukti");
        QWidget *w = anak(QStringLiteral("tutup-pembelian"));
        w->setFocus();
        QStringList urut;
        do {
            urut << w->objectName();
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        } while (w && w != anak(QStringLiteral("tutup-pembelian")) && urut.size() <= harap.size());
        QCOMPARE(urut, harap);
    }

    void drafDipostingMejaLain() {
        simpanan.barang = {barisOli(1)};
        u.rute("PUT", jalurDetail,
               Jawaban::galat(409, QStringLiteral("sudah_diposting"),
                              QStringLiteral("Pembelian ini sudah diposting.")));
        buka(41);
        ketik(QStringLiteral("nama-toko"), QStringLiteral("Toko Baru"));
        klik(QStringLiteral("tambah-foto"));
        // The photo is read in the background: it is pending before the save starts.
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        u.server.bersihkanLog();
        klik(QStringLiteral("simpan-posting"));
        QVERIFY(putarSampai(
            [&] { return pesan() == QStringLiteral("Pembelian ini sudah diposting."); }));
        QCOMPARE(urutan(), (QStringList{QStringLiteral("GET /direct-purchases/41"),
                                        QStringLiteral("PUT /direct-purchases/41")}));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("nama-toko"))->text(), QStringLiteral("Toko Baru"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        QVERIFY(anak<QAbstractButton>(QStringLiteral("simpan-posting"))->isEnabled());
    }

    // A save of this dialog whose photo then failed to upload: the draft on the server is this
    // dialog's own save, so the next save sends the edit again rather than calling it another
    // desk's change.
    void simpananSendiriBukanDariTempatLain() {
        simpanan.barang = {barisOli(1)};
        ruteFoto([](int ke) { return ke == 0; });
        buka(41);
        ketik(QStringLiteral("nama-toko"), QStringLiteral("Toko Lain"));
        klik(QStringLiteral("tambah-foto"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return pesan() == QStringLiteral("Unggah gagal."); }));
        QCOMPARE(simpanan.toko, QStringLiteral("Toko Lain"));
        ruteFoto();
        u.server.bersihkanLog();
        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return tertutup() || !pesan().isEmpty(); }));
        QCOMPARE(pesan(), QString());
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(urutan(), (QStringList{QStringLiteral("GET /direct-purchases/41"),
                                        QStringLiteral("PUT /direct-purchases/41"),
                                        QStringLiteral("POST /direct-purchases/41/attachments"),
                                        QStringLiteral("GET /direct-purchases/41")}));
        QCOMPARE(simpanan.bukti.size(), 1);
    }

    // Another desk renamed the shop and added a line after the dialog opened: the save sends
    // nothing, the dialog takes the draft as it is now with the typed receipt number kept
    // and says what changed, and the next save keeps both.
    void salinanLamaDitolak() {
        simpanan.barang = {barisOli(1)};
        buka(41);
        ketik(QStringLiteral("nomor-nota"), QStringLiteral("N-7"));
        simpanan.toko = QStringLiteral("Toko Baru");
        simpanan.barang.append(QJsonObject{{"part_id", QJsonValue::Null},
                                           {"name", "Busi"},
                                           {"unit_id", 1},
                                           {"unit", "pcs"},
                                           {"qty", 4},
                                           {"cost_price", 20000}});
        u.server.bersihkanLog();
        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return !pesan().isEmpty(); }));
        QCOMPARE(pesan(),
                 QStringLiteral("BL-0041 diubah di tempat lain: nama toko kini “Toko Baru”; "
                                "barang Busi ditambahkan. Isian Anda diterapkan pada data "
                                "terbaru; simpan lagi untuk mengirimnya."));
        QCOMPARE(urutan(), QStringList{QStringLiteral("GET /direct-purchases/41")});
        QVERIFY(!tertutup());
        QCOMPARE(anak<QLineEdit>(QStringLiteral("nomor-nota"))->text(), QStringLiteral("N-7"));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("nama-toko"))->text(), QStringLiteral("Toko Baru"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("baris-barang-1")) != nullptr; }));

        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(urutan(), (QStringList{QStringLiteral("GET /direct-purchases/41"),
                                        QStringLiteral("PUT /direct-purchases/41"),
                                        QStringLiteral("GET /direct-purchases/41")}));
        const QJsonObject b = badan(jalurDetail, 2);
        QCOMPARE(b.value(u"store_name").toString(), QStringLiteral("Toko Baru"));
        QCOMPARE(b.value(u"receipt_no").toString(), QStringLiteral("N-7"));
        QCOMPARE(b.value(u"items").toArray().size(), 2);
    }

    void hanyaBaca_data() {
        QTest::addColumn<bool>("bolehCatat");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sumber");
        QTest::addColumn<QString>("catatan");
        QTest::addColumn<QString>("kaki");
        QTest::newRow("diposting") << true << QStringLiteral("posted") << QStringLiteral("kas")
                                   << QStringLiteral("Sudah diposting dari BCA. Tidak bisa diubah lagi.")
                                   << QString();
        QTest::newRow("talangan diposting")
            << true << QStringLiteral("posted") << QStringLiteral("pribadi")
            << QStringLiteral("Sudah diposting dari BCA — talangan Dewi, menunggu pencairan "
                              "Pemilik. Tidak bisa diubah lagi.")
            << QString();
        QTest::newRow("tanpa izin") << false << QStringLiteral("draft") << QStringLiteral("kas")
                                    << QString()
                                    << QStringLiteral("Peran Anda tidak punya izin mencatat pembelian.");
    }
    void hanyaBaca() {
        QFETCH(bool, bolehCatat);
        QFETCH(QString, status);
        QFETCH(QString, sumber);
        QFETCH(QString, catatan);
        QFETCH(QString, kaki);
        sesi::penggunaAktif().setel(penggunaPembelian(bolehCatat));
        simpanan.status = status;
        simpanan.sumber = sumber;
        simpanan.barang = {barisOli(1)};
        buka(41, {1366, 800});
        QCOMPARE(u.log(QStringLiteral("/direct-purchases/accounts")).isEmpty(), !bolehCatat);
        QCOMPARE(anak<QLabel>(QStringLiteral("catatan-diposting")) ? teks("catatan-diposting")
                                                                   : QString(),
                 catatan);
        QCOMPARE(pesan(), kaki);
        QVERIFY(!anak(QStringLiteral("simpan-posting")));
        QVERIFY(!anak(QStringLiteral("tambah-barang")));
        QVERIFY(!anak(QStringLiteral("hapus-draf")));
        QVERIFY(!anak<QLineEdit>(QStringLiteral("nama-toko"))->isEnabled());
        // The head's close button and the footer's are the only stops on Tab.
        anak(QStringLiteral("tutup-pembelian"))->setFocus();
        for (const char *nama : {"tutup-bawah", "tutup-pembelian"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(nama));
        }
        klik(QStringLiteral("tutup-bawah"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(**hasil, false);
    }

    // The empty list keeps its padding around the hint (the style sheet once reset it and
    // squashed the box to the text), and the account drop-down is as tall as the fields.
    void ukuranKosongDanAkun() {
        buka(std::nullopt);
        auto *kosong = anak<QLabel>(QStringLiteral("barang-kosong"));
        QVERIFY(kosong);
        QWidget *kotak = anak(QStringLiteral("daftar-barang"));
        QVERIFY(tertata(kotak));
        const int tinggiTeks = kosong->fontMetrics().height();
        QVERIFY(putarSampai([&] { return kotak->height() >= kotak->sizeHint().height(); }));
        QVERIFY2(kosong->height() >= tinggiTeks + 2 * 18,
                 qPrintable(QStringLiteral("tinggi %1").arg(kosong->height())));
        auto *akun = anak<QComboBox>(QStringLiteral("akun"));
        QVERIFY(tertata(akun));
        QCOMPARE(akun->height(), anak(QStringLiteral("nomor-nota"))->height());
    }

    void batasPembelian() {
        simpanan.batas = 100000;
        simpanan.barang = {barisOli(3)};
        simpanan.bukti = {QJsonObject{{"id", 9}, {"name", "lama"}}};
        buka(41);
        QCOMPARE(teks(QStringLiteral("label-total")),
                 QStringLiteral("Total (melebihi batas Rp 100.000)"));
        u.server.bersihkanLog();
        klik(QStringLiteral("simpan-posting"));
        QCOMPARE(pesan(), QStringLiteral("Total Rp 135.000 melebihi batas Pembelian Langsung Rp "
                                         "100.000. Untuk belanja lebih besar gunakan Purchase "
                                         "Request / PO di web."));
        QVERIFY(u.server.log().isEmpty());
        // A draft may still be saved over the limit.
        klik(QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
    }

    void gagalMuatBisaDitutup() {
        u.rute("GET", jalurDetail,
               Jawaban::galat(404, QStringLiteral("tidak_ada"), QStringLiteral("Tidak ditemukan.")));
        buka(41);
        QCOMPARE(teks(QStringLiteral("galat-muat")), QStringLiteral("Tidak ditemukan."));
        ruteDetail();
        klik(QStringLiteral("coba-lagi"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("nama-toko")) != nullptr; }));
        QCOMPARE(teks(QStringLiteral("judul-pembelian")), QStringLiteral("BL-0041"));
        klik(QStringLiteral("tutup-pembelian"));
        QVERIFY(putarSampai([&] { return tertutup(); }));
    }

    void sibukMenguncIsian() {
        u.rute("PUT", jalurDetail, ServerApiUji::tunda(Jawaban::data("null"), 800));
        buka(41);
        klik(QStringLiteral("simpan-draf"));
        for (const char *nama : {"nama-toko", "ongkos-kirim", "nomor-nota"})
            QVERIFY2(!anak(QLatin1String(nama))->isEnabled(), nama);
        QVERIFY(!anak(QStringLiteral("tambah-barang"))->isEnabled());
        QVERIFY(!anak(QStringLiteral("tambah-foto"))->isEnabled());
        QVERIFY(!anak(QStringLiteral("tutup-pembelian"))->isEnabled());
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(dialog());
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(**hasil, true);
    }

    void tutupSetelahSimpanTetapMemuatUlang() {
        simpanan.barang = {barisOli(1)};
        buka(std::nullopt);
        ketik(QStringLiteral("nama-toko"), QStringLiteral("Maju"));
        tambahOli(QStringLiteral("1"));
        klik(QStringLiteral("tambah-foto"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("foto-tunda-0")) != nullptr; }));
        u.rute("POST", jalurPosting,
               Jawaban::galat(400, QStringLiteral("validasi"), QStringLiteral("Ditolak.")));
        klik(QStringLiteral("simpan-posting"));
        QVERIFY(putarSampai([&] { return pesan() == QStringLiteral("Ditolak."); }));
        QCOMPARE(teks(QStringLiteral("judul-pembelian")), QStringLiteral("BL-0041"));
        QVERIFY(anak(QStringLiteral("hapus-draf")));
        QTest::keyClick(anak(QStringLiteral("nama-toko")), Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return tertutup(); }));
        QCOMPARE(**hasil, true);
    }

    // ---- the line dialog --------------------------------------------------------------

    // The line dialog's price hint tells what the purchase's purpose does with the price.
    void keteranganHargaIkutKeperluan_data() {
        QTest::addColumn<QString>("keperluan");
        QTest::addColumn<QString>("keterangan");
        QTest::newRow("stok") << "stok"
                              << "Tujuan Stok: memperbarui HPP part (rata-rata bergerak).";
        QTest::newRow("operasional")
            << "operasional"
            << "Operasional: dicatat sebagai biaya; stok dan HPP part tidak "
               "berubah.";
    }
    void keteranganHargaIkutKeperluan() {
        QFETCH(QString, keperluan);
        QFETCH(QString, keterangan);
        buka(std::nullopt);
        klik(QStringLiteral("segmen-") + keperluan);
        klik(QStringLiteral("tambah-barang"));
        QVERIFY(dialogBarang());
        QCOMPARE(teks(QStringLiteral("keterangan-harga")), keterangan);
    }

    void barisManualDanBatas() {
        buka(std::nullopt);
        klik(QStringLiteral("tambah-barang"));
        QVERIFY(dialogBarang());
        klik(QStringLiteral("segmen-manual"));
        ketik(QStringLiteral("qty"), QString());
        QVERIFY(!anak(QStringLiteral("qty-kurang"))->isEnabled());
        klik(QStringLiteral("qty-tambah"));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("qty"))->text(), QStringLiteral("1"));
        ketik(QStringLiteral("qty"), QStringLiteral("12000"));
        klik(QStringLiteral("ok-barang"));
        QCOMPARE(teks(QStringLiteral("galat-barang")), QStringLiteral("Isi harga beli per satuan."));
        ketik(QStringLiteral("harga-beli"), QStringLiteral("2500"));
        QCOMPARE(teks(QStringLiteral("subtotal-barang")), QStringLiteral("Rp 30.000.000"));
        klik(QStringLiteral("ok-barang"));
        QCOMPARE(teks(QStringLiteral("galat-barang")), QStringLiteral("Nama barang wajib diisi."));
        ketik(QStringLiteral("nama-manual"), QStringLiteral("baut roda"));
        ketik(QStringLiteral("qty"), QStringLiteral("99999999999999999"));
        klik(QStringLiteral("ok-barang"));
        QCOMPARE(teks(QStringLiteral("galat-barang")), QStringLiteral("Jumlah terlalu besar."));
        klik(QStringLiteral("qty-tambah"));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("qty"))->text(), QStringLiteral("9999"));
        ketik(QStringLiteral("qty"), QStringLiteral("12000"));
        QVERIFY(putarSampai([&] { return anak<QComboBox>(QStringLiteral("satuan"))->count() == 2; }));
        klik(QStringLiteral("ok-barang"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("baris-barang-0")) != nullptr; }));
        QWidget *baris = anak(QStringLiteral("baris-barang-0"));
        QCOMPARE(baris->accessibleName(), QStringLiteral("Baut Roda"));
        QCOMPARE(baris->accessibleDescription(),
                 QStringLiteral("12000 pcs × Rp 2.500 · non-katalog = Rp 30.000.000"));
    }

    // A price, a shipping cost or a quantity that is no whole number stays as typed and is
    // refused under its own field as it is typed, neither taken as 0 nor as the digits run
    // together: the line is not added, the purchase not saved.
    void angkaDitolak_data() {
        QTest::addColumn<QString>("medan");
        QTest::addColumn<QString>("ketikan");
        QTest::addColumn<QString>("tampil");
        QTest::addColumn<QString>("galat");
        const QString rupiah = ribuan::teksTakTerbaca;
        const QString jumlah = desimal::jumlahBeli.galat;
        QTest::newRow("harga beli berpecahan") << "harga-beli"
                                               << "2500,5"
                                               << "2.500,5" << rupiah;
        QTest::newRow("harga beli titik desimal") << "harga-beli"
                                                  << "2.5"
                                                  << "2.5" << rupiah;
        QTest::newRow("harga beli minus") << "harga-beli"
                                          << "-3"
                                          << "-3" << rupiah;
        QTest::newRow("harga beli tiga belas digit") << "harga-beli"
                                                     << "9999999999999"
                                                     << "9.999.999.999999" << ribuan::teksBatas;
        QTest::newRow("jumlah berkoma") << "qty"
                                        << "2,5"
                                        << "2,5" << jumlah;
        QTest::newRow("jumlah bertitik") << "qty"
                                         << "1.5"
                                         << "1.5" << jumlah;
        QTest::newRow("ongkos kirim berpecahan") << "ongkos-kirim"
                                                 << "5000,5"
                                                 << "5.000,5" << rupiah;
        QTest::newRow("ongkos kirim eksponen") << "ongkos-kirim"
                                               << "1e5"
                                               << "1e5" << rupiah;
    }
    void angkaDitolak() {
        QFETCH(QString, medan);
        QFETCH(QString, ketikan);
        QFETCH(QString, tampil);
        QFETCH(QString, galat);
        buka(std::nullopt);
        ketik(QStringLiteral("nama-toko"), QStringLiteral("toko maju jaya"));
        const QString garis = QStringLiteral("galat-") + medan;
        if (medan == u"ongkos-kirim") {
            ketik(medan, ketikan);
            QCOMPARE(anak<QLineEdit>(medan)->text(), tampil);
            QCOMPARE(teks(garis), galat);
            QVERIFY(anak(garis)->mapTo(dialog(), QPoint()).y() >=
                    anak(medan)->mapTo(dialog(), QPoint()).y() + anak(medan)->height());
            klik(QStringLiteral("simpan-draf"));
            QCOMPARE(QApplication::focusWidget(), anak(medan));
            QCOMPARE(pesan(), QString());
            QVERIFY(kiriman().isEmpty());
            return;
        }
        klik(QStringLiteral("tambah-barang"));
        QVERIFY(dialogBarang());
        klik(QStringLiteral("segmen-manual"));
        ketik(QStringLiteral("nama-manual"), QStringLiteral("baut roda"));
        if (medan == u"qty")
            ketik(QStringLiteral("harga-beli"), QStringLiteral("2500"));
        ketik(medan, ketikan);
        QCOMPARE(anak<QLineEdit>(medan)->text(), tampil);
        QCOMPARE(teks(garis), galat);
        QCOMPARE(teks(QStringLiteral("subtotal-barang")), QStringLiteral("Rp 0"));
        klik(QStringLiteral("ok-barang"));
        QVERIFY(!anak(QStringLiteral("galat-barang")));
        QCOMPARE(QApplication::focusWidget(), anak(medan));
        QVERIFY(dialogBarang());
    }

    void gabunganMeluapDitolak() {
        buka(std::nullopt);
        tambahOli(QStringLiteral("150000000000000")); // 45 000 each: 6.75e18 still fits
        tambahOli(QStringLiteral("150000000000000"));
        QCOMPARE(pesan(), QStringLiteral("Jumlah terlalu besar."));
        QVERIFY(anak(QStringLiteral("baris-barang-0"))
                    ->accessibleDescription()
                    .startsWith(QStringLiteral("150000000000000 pcs")));
    }
};

QTEST_MAIN(UjiDialogPembelian)
#include "dialog_pembelian_test.moc"
