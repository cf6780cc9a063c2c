// The edit-items dialog on real widgets against the loopback server: the catalogue
// request and its numbered replies, the limits of done and new lines, adding by row and
// by icon, stock and tariff, package lines, the change test, the saved list and its
// discount keys, save failures, Escape while saving, and closing with the dialog open.

#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "data/pesan_galat.h"
#include "data/ragu/kiriman.h"
#include "screens/work_order/dialog_ubah_item.h"
#include "support/baca_uji.h"
#include "support/layanan_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>
#include <memory>

using namespace uji;

Q_DECLARE_METATYPE(uji::Jawaban)

namespace {

const QString jalurKatalog = QStringLiteral("/catalog");
const QString jalurItem = QStringLiteral("/work-orders/7/items");
const QString jalurWo = QStringLiteral("/work-orders");

// A service line (1 FRT, 10 % off), a done part line of 2, a package service line.
WorkOrder woContoh() {
    return {
        .kode = QStringLiteral("WO-0007"),
        .items = {{.nama = QStringLiteral("Servis ringan"), .jenis = JenisItem::jasa, .qty = 1,
                   .harga = 80000, .id = 101, .idKatalog = 1,
                   .tipeDiskon = QStringLiteral("persen"), .nilaiDiskon = 10},
                  {.nama = QStringLiteral("Oli mesin"), .jenis = JenisItem::part, .qty = 2,
                   .harga = 55000, .selesai = true, .id = 102, .idKatalog = 20},
                  {.nama = QStringLiteral("Paket tune up"), .jenis = JenisItem::jasa, .qty = 1,
                   .harga = 50000, .id = 103, .idKatalog = 3, .paketId = 9}},
        .id = 7,
        .idPelanggan = 12,
        .jenisKendaraan = QStringLiteral("mobil"),
    };
}

// woContoh as the server holds it, read before the lines are saved.
QByteArray woContohJson() {
    return R"({"id":7,"code":"WO-0007","stage":"work","customer_id":12,"vehicle_kind":"mobil","items":[
        {"id":101,"name":"Servis ringan","type":"jasa","qty":1,"price":80000,"catalog_id":1,
         "discount_type":"persen","discount_value":10},
        {"id":102,"name":"Oli mesin","type":"part","qty":2,"price":55000,"done":true,
         "catalog_id":20},
        {"id":103,"name":"Paket tune up","type":"jasa","qty":1,"price":50000,"catalog_id":3,
         "package_id":9}]})";
}

QByteArray katalogJasa() {
    return R"([{"id":1,"name":"Servis ringan","type":"jasa","price":80000},
               {"id":4,"name":"Spooring","type":"jasa","price":120000},
               {"id":5,"name":"Balancing","type":"jasa","price":0}])";
}

QByteArray katalogPart() {
    return R"([{"id":20,"name":"Oli mesin","type":"part","price":55000,"stock":2,"reserved":2},
               {"id":21,"name":"Kampas rem","type":"part","price":90000,"stock":1,"reserved":1},
               {"id":22,"name":"Busi","type":"part","price":25000,"stock":10,"reserved":3}])";
}

Jawaban putus() {
    Jawaban j;
    j.gangguan = Gangguan::putus;
    return j;
}

} // namespace

class UjiDialogUbahItem : public QObject, DenganJendela {
    Q_OBJECT
    LayananUji u;
    std::shared_ptr<bool> selesai;
    std::shared_ptr<std::optional<bool>> hasil;

    bool mulai(WorkOrder wo) {
        if (!bukaJendela({1366, 800}))
            return false;
        hasil = std::make_shared<std::optional<bool>>();
        selesai = mulaiLepas([](QWidget *k, WorkOrder wo,
                                std::shared_ptr<std::optional<bool>> h) -> QCoro::Task<void> {
            *h = co_await dialog_ubah_item::tampilkanUbahItem(k, std::move(wo));
        }(jendela.get(), std::move(wo), hasil));
        return true;
    }
    // The dialog with its first catalogue page in.
    QWidget *buka(WorkOrder wo = woContoh()) {
        if (!mulai(std::move(wo)))
            return nullptr;
        if (!putarSampai([&] { return anak("ubah-item-katalog-4"); }))
            return nullptr;
        return dialog();
    }
    QAbstractButton *tombol(const QString &nama) const { return anak<QAbstractButton>(nama); }
    // The quantity of line i as shown.
    QString qty(int i) const {
        QWidget *b = tombol(QStringLiteral("ubah-item-tambah-%1").arg(i))->parentWidget();
        return b->findChild<QLabel *>(QStringLiteral("qty"))->text();
    }
    bool aktif(const QString &nama) const {
        QAbstractButton *t = tombol(nama);
        return t && t->isEnabled();
    }
    QJsonArray barisTerkirim() const {
        const QList<PermintaanTercatat> log = u.log(jalurItem);
        if (log.isEmpty())
            return {};
        return QJsonDocument::fromJson(log.last().badan).object().value(u"lines").toArray();
    }
    void pilihPart() {
        klik(QStringLiteral("ubah-item-jenis-part"));
        QVERIFY(putarSampai([&] { return anak("ubah-item-katalog-22"); }));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji dialog_ubah_item"));
    }

    void cleanupTestCase() { QVERIFY(putarSampai(LayananUji::sepi)); }

    void init() {
        u.rute("GET", jalurKatalog, [](const PermintaanTercatat &p) {
            const bool part = QUrlQuery(p.kueri).queryItemValue(QStringLiteral("type")) == u"part";
            return Jawaban::data(part ? katalogPart() : katalogJasa());
        });
        u.rute("PUT", jalurItem, Jawaban::data("null"));
        u.rute("GET", jalurWo, Jawaban::data("[]"));
        u.rute("GET", jalurWo + QStringLiteral("/7"), Jawaban::data(woContohJson()));
        u.server.bersihkanLog();
    }

    void cleanup() {
        jendela.reset();
        hapusTertunda();
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    // The catalogue query of the work order; no change means no save.
    void tanpaPerubahan() {
        QVERIFY(buka());
        const QUrlQuery q(u.log(jalurKatalog).first().kueri);
        QCOMPARE(q.queryItemValue(QStringLiteral("type")), QStringLiteral("jasa"));
        QCOMPARE(q.queryItemValue(QStringLiteral("kind")), QStringLiteral("mobil"));
        QCOMPARE(q.queryItemValue(QStringLiteral("customer_id")), QStringLiteral("12"));
        QCOMPARE(q.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
        QCOMPARE(anak<QLabel>(QStringLiteral("ubah-item-subtotal"))->text(),
                 QStringLiteral("Subtotal Rp 232.000"));
        QVERIFY(!aktif(QStringLiteral("ubah-item-simpan")));
        klik(QStringLiteral("ubah-item-tambah-0"));
        QCOMPARE(qty(0), QStringLiteral("1,1"));
        QVERIFY(aktif(QStringLiteral("ubah-item-simpan")));
        klik(QStringLiteral("ubah-item-kurang-0"));
        QVERIFY(!aktif(QStringLiteral("ubah-item-simpan")));
        klik(QStringLiteral("ubah-item-batal"));
        QVERIFY(putarSampai([&] { return *selesai; }));
        QCOMPARE(*hasil, std::optional<bool>(false));
        QVERIFY(u.log(jalurItem).isEmpty());
    }

    // A done part keeps its opening quantity and cannot go; a new service starts at 0.1
    // from the icon and goes no lower.
    void batasBaris() {
        QVERIFY(buka());
        QVERIFY(!aktif(QStringLiteral("ubah-item-kurang-1")));
        QVERIFY(!aktif(QStringLiteral("ubah-item-hapus-1")));
        QCOMPARE(tombol(QStringLiteral("ubah-item-hapus-1"))->toolTip(),
                 QStringLiteral("Sudah selesai dikerjakan, tidak bisa dihapus"));
        klik(QStringLiteral("ubah-item-tambah-1"));
        QCOMPARE(qty(1), QStringLiteral("3"));
        klik(QStringLiteral("ubah-item-kurang-1"));
        QCOMPARE(qty(1), QStringLiteral("2"));
        QVERIFY(!aktif(QStringLiteral("ubah-item-kurang-1")));

        klik(QStringLiteral("ubah-item-plus-4"));
        QCOMPARE(qty(3), QStringLiteral("0,1"));
        QVERIFY(!aktif(QStringLiteral("ubah-item-kurang-3")));
        // The listed service: the row adds a whole FRT, the icon a tenth.
        klik(QStringLiteral("ubah-item-katalog-4"));
        QCOMPARE(qty(3), QStringLiteral("1,1"));
        klik(QStringLiteral("ubah-item-plus-4"));
        QCOMPARE(qty(3), QStringLiteral("1,2"));
        QCOMPARE(anak(QStringLiteral("ubah-item-katalog-4"))
                     ->findChild<QLabel *>(QStringLiteral("qty"))
                     ->text(),
                 QStringLiteral("× 1,2"));
        // A service without a tariff cannot be added.
        QVERIFY(!aktif(QStringLiteral("ubah-item-katalog-5")));
        klik(QStringLiteral("ubah-item-hapus-3"));
        QVERIFY(!tombol(QStringLiteral("ubah-item-tambah-3")));
    }

    // Out of stock: not addable unless already listed; the server's stock is not checked.
    void stokHabis() {
        QVERIFY(buka());
        pilihPart();
        QVERIFY(!aktif(QStringLiteral("ubah-item-katalog-21")));
        QVERIFY(aktif(QStringLiteral("ubah-item-katalog-20")));
        const auto *info = anak(QStringLiteral("ubah-item-katalog-21"))
                               ->findChild<QLabel *>(QStringLiteral("info"));
        QCOMPARE(info->text(), QStringLiteral("Stok habis"));
        QCOMPARE(anak(QStringLiteral("ubah-item-katalog-22"))
                     ->findChild<QLabel *>(QStringLiteral("info"))
                     ->text(),
                 QStringLiteral("Part · Rp 25.000 · stok 7"));
        klik(QStringLiteral("ubah-item-katalog-20"));
        QCOMPARE(qty(1), QStringLiteral("3"));
        klik(QStringLiteral("ubah-item-plus-22"));
        QCOMPARE(qty(3), QStringLiteral("1"));
    }

    // A package line: no discount button without a discount, a disabled one with.
    void barisPaket() {
        WorkOrder wo = woContoh();
        wo.items.append({.nama = QStringLiteral("Paket oli"), .jenis = JenisItem::part,
                         .qty = 1, .harga = 40000, .id = 104, .idKatalog = 23,
                         .tipeDiskon = QStringLiteral("nominal"), .nilaiDiskon = 5000,
                         .paketId = 9});
        QVERIFY(buka(wo));
        QVERIFY(!tombol(QStringLiteral("ubah-item-diskon-2")));
        QAbstractButton *d3 = tombol(QStringLiteral("ubah-item-diskon-3"));
        QVERIFY(d3);
        QVERIFY(!d3->isEnabled());
        QVERIFY(aktif(QStringLiteral("ubah-item-diskon-0")));
        QVERIFY(tombol(QStringLiteral("ubah-item-diskon-0"))->text() != u"+ Diskon");
        klik(QStringLiteral("ubah-item-tambah-2"));
        klik(QStringLiteral("ubah-item-hapus-2"));
        QCOMPARE(anak<QLabel>(QStringLiteral("ubah-item-subtotal"))->text(),
                 QStringLiteral("Subtotal Rp 217.000"));
    }

    // Every line removed: the save is offered but refused, and nothing is sent.
    void tanpaBaris() {
        WorkOrder wo = woContoh();
        wo.items = {wo.items.first()};
        QVERIFY(buka(wo));
        klik(QStringLiteral("ubah-item-hapus-0"));
        QVERIFY(anak(QStringLiteral("ubah-item-kosong")));
        klik(QStringLiteral("ubah-item-simpan"));
        QCOMPARE(anak<QLabel>(QStringLiteral("ubah-item-galat"))->text(),
                 QStringLiteral("Work order harus punya minimal satu jasa atau part."));
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(u.log(jalurItem).isEmpty());
    }

    // The list sent, in order; an untouched discount sends no keys, a removed one an
    // empty one.
    void simpan() {
        QVERIFY(buka());
        klik(QStringLiteral("ubah-item-diskon-0"));
        QWidget *d = nullptr;
        QVERIFY(putarSampai([&] {
            d = dialog();
            return d && d->objectName() == u"dialog-diskon-baris";
        }));
        QTest::mouseClick(d->findChild<QAbstractButton *>(QStringLiteral("hapus")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return namaDialog() == u"dialog-ubah-item"; }));
        QVERIFY(putarSampai(
            [&] { return tombol(QStringLiteral("ubah-item-diskon-0"))->text() == u"+ Diskon"; }));
        klik(QStringLiteral("ubah-item-plus-4"));
        klik(QStringLiteral("ubah-item-simpan"));
        QVERIFY(putarSampai([&] { return *selesai; }));
        QCOMPARE(*hasil, std::optional<bool>(true));
        const QJsonArray b = barisTerkirim();
        QCOMPARE(b.size(), 4);
        QCOMPARE(b[0].toObject(), QJsonDocument::fromJson(R"({"type":"jasa","id":1,"qty":1,
                     "discount_type":null,"discount_value":0})")
                                      .object());
        QCOMPARE(b[1].toObject(),
                 QJsonDocument::fromJson(R"({"type":"part","id":20,"qty":2})").object());
        QCOMPARE(b[3].toObject(),
                 QJsonDocument::fromJson(R"({"type":"jasa","id":4,"qty":0.1})").object());
        // The outcome is shown by a full reload.
        QVERIFY(!u.log(jalurWo).isEmpty());
    }

    void untouchedDiskon() {
        QVERIFY(buka());
        klik(QStringLiteral("ubah-item-tambah-1"));
        klik(QStringLiteral("ubah-item-simpan"));
        QVERIFY(putarSampai([&] { return *selesai; }));
        QCOMPARE(barisTerkirim()[0].toObject(),
                 QJsonDocument::fromJson(R"({"type":"jasa","id":1,"qty":1})").object());
        QCOMPARE(barisTerkirim()[1].toObject().value(u"qty").toInt(), 3);
    }

    void gagalSimpan_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("galat");
        QTest::newRow("ditolak") << Jawaban::galat(422, QStringLiteral("x"),
                                                   QStringLiteral("Stok tidak cukup."))
                                 << "Stok tidak cukup.";
        // The lines may have been replaced all the same: the list is read back and the
        // shared text says so, for a lost reply and an unreadable one alike.
        QTest::newRow("putus") << putus() << kiriman::teksDimuatUlang;
        QTest::newRow("tak terbaca") << Jawaban::json(200, "<html>") << kiriman::teksDimuatUlang;
    }
    // The edits stay, the text shows, and the dialog can save again.
    void gagalSimpan() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, galat);
        u.rute("PUT", jalurItem, jawaban);
        QVERIFY(buka());
        klik(QStringLiteral("ubah-item-tambah-1"));
        klik(QStringLiteral("ubah-item-simpan"));
        QVERIFY(putarSampai([&] { return anak("ubah-item-galat"); }, 8000));
        QCOMPARE(anak<QLabel>(QStringLiteral("ubah-item-galat"))->text(), galat);
        QCOMPARE(qty(1), QStringLiteral("3"));
        QVERIFY(aktif(QStringLiteral("ubah-item-simpan")));
        QCOMPARE(tombol(QStringLiteral("ubah-item-simpan"))->text(), QStringLiteral("Simpan"));
        QVERIFY(!*selesai);
    }

    // Escape and "Batal" do nothing while saving; the window may still go.
    void escapeSaatMenyimpan() {
        u.rute("PUT", jalurItem, ServerApiUji::tahan(Jawaban::data("null")));
        const auto lepas = u.server.lepasSaatKeluar();
        QVERIFY(buka());
        klik(QStringLiteral("ubah-item-tambah-1"));
        klik(QStringLiteral("ubah-item-simpan"));
        QVERIFY(putarSampai([&] { return !u.log(jalurItem).isEmpty(); }));
        QCOMPARE(tombol(QStringLiteral("ubah-item-simpan"))->text(), QStringLiteral("Menyimpan…"));
        QVERIFY(!aktif(QStringLiteral("ubah-item-batal")));
        QTest::keyClick(anak(QStringLiteral("ubah-item-cari")), Qt::Key_Escape);
        // Nothing may close it meanwhile: a short fixed wait, then still open.
        QTest::qWait(50);
        QVERIFY(dialog());
        QVERIFY(!*selesai);
        jendela.reset();
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return *selesai; }));
        QCOMPARE(*hasil, std::optional<bool>(false));
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    // Only the reply of the latest search is shown.
    void balasanKatalogBernomor() {
        const auto lepas = u.server.lepasSaatKeluar();
        QVERIFY(buka());
        u.rute("GET", jalurKatalog, [](const PermintaanTercatat &p) {
            const QString q = QUrlQuery(p.kueri).queryItemValue(QStringLiteral("q"));
            if (q == u"sp")
                return ServerApiUji::tahan(
                    Jawaban::data(R"([{"id":41,"name":"Spooring lama","type":"jasa","price":1}])"));
            return Jawaban::data(R"([{"id":42,"name":"Spion","type":"jasa","price":1}])");
        });
        auto *cari = anak<QLineEdit>(QStringLiteral("ubah-item-cari"));
        QTest::keyClicks(cari, QStringLiteral("sp"));
        QVERIFY(putarSampai([&] { return u.log(jalurKatalog).size() == 2; }));
        QTest::keyClicks(cari, QStringLiteral("i"));
        QVERIFY(putarSampai([&] { return anak("ubah-item-katalog-42"); }));
        // The older search's late reply comes now and is dropped.
        u.server.lepasTertahan();
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(!anak(QStringLiteral("ubah-item-katalog-41")));
        QVERIFY(anak(QStringLiteral("ubah-item-katalog-42")));
    }

    // The catalogue's failures read as every other failure of the program.
    void galatKatalog_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("galat");
        QTest::newRow("ditolak") << Jawaban::galat(500, QStringLiteral("x"),
                                                   QStringLiteral("Katalog sedang sibuk."))
                                 << QStringLiteral("Katalog sedang sibuk.");
        QTest::newRow("putus") << putus()
                               << pesan_galat::teks(
                                      ApiException::jaringan(QStringLiteral("putus")));
    }
    void galatKatalog() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, galat);
        u.rute("GET", jalurKatalog, jawaban);
        QVERIFY(mulai(woContoh()));
        QVERIFY(putarSampai([&] { return anak("ubah-item-galat-katalog"); }));
        QCOMPARE(anak<QLabel>(QStringLiteral("ubah-item-galat-katalog"))->text(), galat);
    }

    // The dialog opened on a copy another desk has changed since (it added "Ganti oli"):
    // its save sends nothing and says so, the user's edit (a line removed, one added) is
    // made on the lines the server holds now, and saving again sends that, the other
    // desk's line kept.
    void salinanLamaDitolak() {
        QByteArray segar = woContohJson();
        segar.replace(R"("package_id":9}])", R"("package_id":9},
            {"id":104,"name":"Ganti oli","type":"jasa","qty":1,"price":30000,"catalog_id":6}])");
        u.rute("GET", jalurWo + QStringLiteral("/7"), Jawaban::data(segar));
        QVERIFY(buka());
        klik(QStringLiteral("ubah-item-hapus-0"));
        klik(QStringLiteral("ubah-item-plus-4"));
        klik(QStringLiteral("ubah-item-simpan"));
        QVERIFY(putarSampai([&] {
            return teksLabel(dialog(), QStringLiteral("ubah-item-galat")) ==
                   QStringLiteral("WO-0007 diubah di tempat lain: item Ganti oli ditambahkan");
        }));
        QVERIFY(u.log(jalurItem).isEmpty());
        QVERIFY(anak(QStringLiteral("ubah-item-hapus-3")));
        QVERIFY(!anak(QStringLiteral("ubah-item-hapus-4")));
        klik(QStringLiteral("ubah-item-simpan"));
        QVERIFY(putarSampai([&] { return *selesai; }));
        QCOMPARE(*hasil, std::optional<bool>(true));
        QList<qint64> katalog;
        for (const QJsonValue &b : barisTerkirim())
            katalog.append(b[u"id"].toInteger());
        QCOMPARE(katalog, (QList<qint64>{20, 3, 6, 4}));
    }

    // A save whose reply was lost after the server replaced the lines, saved again: the
    // lines the list was reloaded with are the dialog's, nothing is sent, and the dialog
    // says they are saved (not as a failure), the added line no longer shown as new.
    void simpanUlangSudahTersimpan() {
        const QByteArray sebelum =
            R"([{"id":7,"code":"WO-0007","stage":"work","items":[
                {"id":101,"name":"Servis ringan","type":"jasa","price":80000,"qty":1,
                 "catalog_id":1,"discount_type":"persen","discount_value":10},
                {"id":102,"name":"Oli mesin","price":55000,"qty":2,"done":true,"catalog_id":20},
                {"id":103,"name":"Paket tune up","type":"jasa","price":50000,"qty":1,
                 "catalog_id":3,"package_id":9}]}])";
        auto server = std::make_shared<QByteArray>(sebelum);
        u.rute("GET", jalurWo,
               [server](const PermintaanTercatat &) { return Jawaban::data(*server); });
        u.rute("GET", jalurWo + QStringLiteral("/7"), [server](const PermintaanTercatat &) {
            const QJsonObject wo = QJsonDocument::fromJson(*server).array().first().toObject();
            return Jawaban::data(QJsonDocument(wo).toJson(QJsonDocument::Compact));
        });
        u.rute("PUT", jalurItem, [server](const PermintaanTercatat &) {
            server->replace(R"("qty":2,"done":true)", R"("qty":3,"done":true)");
            server->replace(R"("package_id":9}])", R"("package_id":9},
                {"id":104,"name":"Spooring","type":"jasa","price":120000,"qty":0.1,
                 "catalog_id":4}])");
            return putus();
        });
        tunggu(wo_api::muatUlangWo(true));
        QVERIFY(buka());
        klik(QStringLiteral("ubah-item-tambah-1"));
        klik(QStringLiteral("ubah-item-plus-4"));
        klik(QStringLiteral("ubah-item-simpan"));
        QVERIFY(putarSampai(
            [&] {
                return teksLabel(dialog(), QStringLiteral("ubah-item-galat")) ==
                       kiriman::teksDimuatUlang;
            },
            8000));
        klik(QStringLiteral("ubah-item-simpan"));
        QVERIFY(putarSampai([&] {
            return teksLabel(dialog(), QStringLiteral("ubah-item-galat")) ==
                   QStringLiteral("Item ini sudah tersimpan.");
        }));
        QCOMPARE(u.log(jalurItem).size(), 1);
        QCOMPARE(
            anak<QLabel>(QStringLiteral("ubah-item-galat"))->palette().color(QPalette::WindowText),
            AppTheme::terpasang().warna.teksKedua);
        QVERIFY(!*selesai);
        QVERIFY(
            putarSampai([&] { return !anak<QAbstractButton>("ubah-item-simpan")->isEnabled(); }));
        QVERIFY(anak(QStringLiteral("ubah-item-hapus-3")));
        for (const QLabel *l : dialog()->findChildren<QLabel *>())
            QVERIFY2(!l->text().endsWith(QStringLiteral(" · baru")), qPrintable(l->text()));
    }
};

QTEST_MAIN(UjiDialogUbahItem)
#include "dialog_ubah_item_test.moc"
