// A sale whose reply was lost, on the real cashier screen against the loopback back office,
// outliving the screen, the session and the process: the bill comes back as it was paid,
// locked, the cashier is told, and paying it sends the same client request id and body, so
// the back office records one sale whatever it did with the first post. For a direct sale,
// a resumed saved bill and a work-order bill; closing a work-order bill in doubt; several
// bills in doubt, the oldest first.

#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/wo_state.h"
#include "data/ragu/jurnal_ragu.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/kasir_nota.h"
#include "support/bayar_uji.h"
#include "support/jurnal_uji.h"
#include "support/katalog_uji.h"
#include "support/layanan_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/notis.h"

#include <QApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <memory>

using namespace uji;

namespace {

const QString jalurDraft = QStringLiteral("/drafts");
const QString jalurDraft77 = QStringLiteral("/drafts/77");

Pengguna penggunaKasir() {
    return {.nama = QStringLiteral("Rina Kasir"),
            .peran = Peran::kasir,
            .cabang = QStringLiteral("Pusat"),
            .izin = QSet<QString>{QStringLiteral("kasir.read"), QStringLiteral("kasir.create")},
            .id = 7};
}

Pelanggan budi() {
    return {.kunci = QStringLiteral("api-5"),
            .nama = QStringLiteral("Budi Santoso"),
            .tier = QStringLiteral("Gold"),
            .idApi = 5};
}

WorkOrder woSiapBayar() {
    return {.kode = QStringLiteral("WO-0042"),
            .plat = QStringLiteral("B 1234 CD"),
            .kendaraan = QStringLiteral("Honda Beat"),
            .pelanggan = QStringLiteral("Budi Santoso"),
            .tahap = TahapWo::siapBayar,
            .items = {ItemWo{.nama = QStringLiteral("Servis CVT"),
                             .jenis = JenisItem::jasa,
                             .qty = 1,
                             .harga = 85000,
                             .diskon = 5000}},
            .id = 42,
            .idPelanggan = 5};
}

// Saved bill 77 as the server keeps it: a service and oil, for Budi.
QByteArray draft77() {
    auto nota = NotaDraft::langsung();
    nota->tambah(gantiOli());
    nota->tambah(oliSeliter());
    nota->setPelanggan(budi());
    return QJsonDocument(QJsonObject{{"label", "Pak Budi"}, {"cart", nota->keCart()}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject objek(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

// What the cashier sees of a bill: its lines, customer, links and total.
QStringList rupa(const NotaDraft &n) {
    QStringList r;
    for (const ItemNota &b : n.items())
        r << QStringLiteral("%1 %2x%3 -%4").arg(b.nama).arg(b.harga).arg(b.qty).arg(b.diskon());
    r << QStringLiteral("%1 · %2").arg(n.pelanggan() ? n.pelanggan()->nama : QString(),
                                       n.pelanggan() ? n.pelanggan()->tier : QString())
      << n.kodeWo().value_or(QString()) << QString::number(n.draftId().value_or(0))
      << QString::number(n.total().total);
    return r;
}

void tekan(Qt::Key tombol) {
    QTest::keyClick(QApplication::focusWidget(), tombol);
}

// How the back office answers a post of a sale.
enum class Putus {
    tidak,        // records it (once per client request id) and answers
    setelahCatat, // records it, then closes the connection without a reply
    sebelumCatat, // closes the connection before recording anything
};

} // namespace

Q_DECLARE_METATYPE(Putus)

class UjiKasirRagu : public QObject, DenganJendela {
    Q_OBJECT
    LayananUji u;
    std::shared_ptr<NotaKasir> notaKasir;
    QPointer<KasirDesktop> layar;
    // The back office's sales by client request id, in the order recorded.
    QHash<QString, QByteArray> tercatat;
    Putus putus = Putus::tidak;

    Jawaban jawabJual(const PermintaanTercatat &p) {
        const QString id = objek(p.badan).value(u"client_request_id").toString();
        Jawaban j;
        j.gangguan = Gangguan::putus;
        if (putus == Putus::sebelumCatat)
            return j;
        if (!tercatat.contains(id))
            tercatat.insert(id, QStringLiteral(R"({"id":%1,"code":"INV-%1","total":1,"change":0,
                                                   "paid_at":"%2"})")
                                    .arg(tercatat.size() + 1)
                                    .arg(u.sekarang.toUTC().toString(Qt::ISODate))
                                    .toUtf8());
        return putus == Putus::setelahCatat ? j : Jawaban::data(tercatat.value(id));
    }

    QList<PermintaanTercatat> postJual() const { return u.log(jalurJual, "POST"); }

    // A cashier screen on a new window, as the shell builds it for the bill it keeps.
    bool bukaLayar() {
        if (!notaKasir)
            notaKasir = std::make_shared<NotaKasir>();
        if (!bukaJendelaAktif())
            return false;
        layar = new KasirDesktop(penggunaKasir(), {}, {}, notaKasir, jendela.get());
        layar->setGeometry(jendela->rect());
        layar->show();
        const bool siap =
            putarSampai([&] { return !u.log(QStringLiteral("/catalog")).isEmpty(); }) &&
            putarSampai(LayananUji::sepi);
        hapusTertunda();
        return siap;
    }

    // The screen goes with its window; with `sesi`, the bill kept for the user too.
    void tutupLayar(bool sesi) {
        jendela.reset();
        if (sesi)
            notaKasir.reset();
        hapusTertunda();
    }

    // Signed out and in again, and for a new process the journal read anew from its file.
    void ulang(const QString &jalan) {
        tutupLayar(jalan != QLatin1String("layar"));
        if (jalan == QLatin1String("proses"))
            uji::prosesBaru();
        if (jalan != QLatin1String("layar")) {
            sesi::penggunaAktif().setel(std::nullopt);
            sesi::penggunaAktif().setel(penggunaKasir());
        }
    }

    QString teksNotis() const {
        const QWidget *n = notis::aktif(layar);
        const auto *judul = n ? n->findChild<QLabel *>(QStringLiteral("notis-judul")) : nullptr;
        const auto *sub = n ? n->findChild<QLabel *>(QStringLiteral("notis-sub")) : nullptr;
        return judul ? judul->text() + QLatin1Char('|') + (sub ? sub->text() : QString())
                     : QString();
    }

    // F9 on the bill, the exact cash, F9: the post goes out and its reply is lost; Esc.
    void bayarLaluHilang() {
        QVERIFY(putarSampai([&] { return layar->isAncestorOf(QApplication::focusWidget()); }));
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QVERIFY(putarSampai(LayananUji::sepi));
        klik(QStringLiteral("cepat-pas"));
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return teks(QStringLiteral("galat")) == teksMungkinTercatat; }));
        QVERIFY(putarSampai(LayananUji::sepi));
        tekan(Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
    }

    // F9 on a bill in doubt: the dialog says why it posts the same payment; F9 again, and
    // the success dialog shows the code of the sale the back office answered with.
    void bayarLagi(const QString &kode) {
        QVERIFY(putarSampai([&] { return layar->isAncestorOf(QApplication::focusWidget()); }));
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QCOMPARE(teks(QStringLiteral("galat")), teksMungkinTercatat);
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] {
            return namaDialog() == QStringLiteral("dialog-berhasil");
        }));
        QCOMPARE(teks(QStringLiteral("kode")), kode);
        tekan(Qt::Key_F9); // "Transaksi Baru"
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
    }

    // Saved bill 77 resumed through "Nota Tersimpan" and "Lanjutkan".
    void lanjutkanDraft() {
        klikTombol(layar, QStringLiteral("tombol-nota-tersimpan"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("lanjutkan")) != nullptr; }));
        klik(QStringLiteral("lanjutkan"));
        QVERIFY(putarSampai([&] { return layar->draft().draftId() == 77; }));
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    void buatNota(const QString &jenis) {
        if (jenis == QLatin1String("wo")) {
            layar->muatWo(woSiapBayar());
        } else if (jenis == QLatin1String("tersimpan")) {
            lanjutkanDraft();
        } else {
            layar->langsung().tambah(gantiOli());
            layar->langsung().tambah(oliSeliter());
            layar->langsung().setPelanggan(budi());
        }
        QVERIFY(!layar->draft().items().isEmpty());
    }

    qsizetype jumlah(const QByteArray &metode, const QString &jalur) const {
        return u.jumlah(metode, jalur);
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        u.pasang(QStringLiteral("brenvik-uji-kasir-ragu"));
        u.rute("GET", QStringLiteral("/shop"),
               Jawaban::data(R"({"name":"Bengkel Uji","tax_percent":11})"));
        u.rute("GET", QStringLiteral("/catalog"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/catalog/categories"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/catalog/wholesale"), Jawaban::data("{}"));
        u.rute("GET", jalurDraft,
               Jawaban::data(R"([{"id":77,"label":"Pak Budi","item_count":2,"total":116550}])"));
        u.rute("GET", jalurDraft77, Jawaban::data(draft77()));
        u.rute("GET", QStringLiteral("/payment-refs"), Jawaban::data(R"({"banks":[],"edc":[]})"));
        u.rute("GET", QStringLiteral("/deposits/available"), Jawaban::data(R"({"rows":[]})"));
        u.rute("GET", jalurJual, Jawaban::data(R"({"rows":[],"total":0})"));
        u.rute("POST", jalurJual, [this](const PermintaanTercatat &p) { return jawabJual(p); });
        u.rute("GET", QStringLiteral("/work-orders"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/cash-sessions/current"), Jawaban::data("null"));
        u.rute("GET", QStringLiteral("/cash-sessions"), Jawaban::data(R"({"rows":[]})"));
    }

    void init() {
        uji::jurnalKosong();
        sesi::penggunaAktif().setel(penggunaKasir());
        tercatat.clear();
        putus = Putus::tidak;
        u.rute("DELETE", jalurDraft77, Jawaban::data("null"));
        u.server.bersihkanLog();
        QVERIFY(bukaLayar());
    }

    void cleanup() {
        tutupLayar(true);
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    // One sale for one bill, whatever the back office did with the first post and however
    // the cashier came back to the bill; the bill as it was, and the cashier told.
    void satuPenjualan_data() {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("jalan");
        QTest::addColumn<Putus>("dulu");
        for (const char *jenis : {"langsung", "tersimpan", "wo"})
            for (const char *jalan : {"layar", "keluar", "proses"})
                for (const Putus dulu : {Putus::setelahCatat, Putus::sebelumCatat})
                    QTest::addRow("%s, %s, %s", jenis, jalan,
                                  dulu == Putus::setelahCatat ? "tercatat" : "tidak tercatat")
                        << jenis << jalan << dulu;
    }
    void satuPenjualan() {
        QFETCH(QString, jenis);
        QFETCH(QString, jalan);
        QFETCH(Putus, dulu);
        buatNota(jenis);
        const QStringList dibayar = rupa(layar->draft());
        putus = dulu;
        bayarLaluHilang();
        putus = Putus::tidak;
        const QByteArray pertama = postJual().first().badan;

        ulang(jalan);
        QVERIFY(bukaLayar());
        QVERIFY(putarSampai([&] { return layar->draft().bayarRagu().has_value(); }));
        QCOMPARE(rupa(layar->draft()), dibayar);
        QCOMPARE(teksLabel(layar->panelNota(), QStringLiteral("nota-ragu")),
                 kasir_desktop::teksNotaRagu);
        // A bill the screen kept says so on its panel; one brought back says so at once.
        const bool kembali = jalan != QLatin1String("layar") || jenis == QLatin1String("wo");
        QCOMPARE(teksNotis(), kembali ? kasir_desktop::judulNotaKembali + QLatin1Char('|') +
                                            kasir_desktop::teksNotaKembali(0)
                                      : QString());
        // Locked: nothing added, nothing emptied.
        QVERIFY(!layar->draft().tambah(gantiOli()));
        QCOMPARE(rupa(layar->draft()), dibayar);

        bayarLagi(QStringLiteral("INV-1"));
        QCOMPARE(tercatat.size(), 1);
        for (const PermintaanTercatat &p : postJual())
            QCOMPARE(p.badan, pertama);
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(jumlah("DELETE", jalurDraft77), jenis == QLatin1String("tersimpan") ? 1 : 0);
        QVERIFY(!layar->draft().bayarRagu());
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // While this desk's payment of a saved bill is in doubt another desk pays it and deletes
    // it: nothing here can tell before the retry (the saved bill was there, unchanged). Both
    // posted the bill's one request id, so the back office holds one sale: the retry gets it
    // back as this desk's (recorded after its first post started), and the clean-up that finds
    // the saved bill gone has nothing more to tell.
    void raguLaluDibayarDiMejaLain() {
        buatNota(QStringLiteral("tersimpan"));
        putus = Putus::setelahCatat;
        bayarLaluHilang();
        putus = Putus::tidak;
        u.rute("DELETE", jalurDraft77,
               Jawaban::galat(404, QStringLiteral("draft_not_found"),
                              QStringLiteral("Nota tersimpan tidak ditemukan.")));
        bayarLagi(QStringLiteral("INV-1"));
        QVERIFY(putarSampai([&] { return jumlah("DELETE", jalurDraft77) == 1; }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY2(!teksNotis().contains(QStringLiteral("dihapus")), qPrintable(teksNotis()));
        QCOMPARE(tercatat.size(), 1);
        QVERIFY(!layar->draft().bayarRagu());
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // Closing a work-order bill in doubt tells that the sale may be recorded; taking the work
    // order to the cashier again brings back the bill in doubt, which posts the same body.
    void tutupNotaWoRagu() {
        buatNota(QStringLiteral("wo"));
        putus = Putus::setelahCatat;
        bayarLaluHilang();
        putus = Putus::tidak;
        klikTombol(layar->panelNota(), QStringLiteral("tombol-kosongkan"));
        QVERIFY(!layar->notaWo());
        QCOMPARE(teksNotis(), kasir_desktop::judulTutupWoRagu(QStringLiteral("WO-0042")) +
                                  QLatin1Char('|') + kasir_desktop::teksTutupWoRagu);
        hapusTertunda();

        wo_state::woUntukKasir().setel(woSiapBayar());
        QVERIFY(layar->notaWo());
        QVERIFY(layar->draft().bayarRagu());
        bayarLagi(QStringLiteral("INV-1"));
        QCOMPARE(tercatat.size(), 1);
        QCOMPARE(postJual().last().badan, postJual().first().badan);
    }

    // Two bills in doubt after a restart: the older comes back first and says one more
    // waits; the saved bill, resumed from its list, comes back in doubt instead of being
    // read anew; once it is paid, the other comes back by itself. Two sales in all.
    void beberapaNotaRagu() {
        buatNota(QStringLiteral("wo"));
        putus = Putus::setelahCatat;
        bayarLaluHilang();
        layar->kosongkan();
        buatNota(QStringLiteral("tersimpan"));
        putus = Putus::sebelumCatat;
        bayarLaluHilang();
        putus = Putus::tidak;
        QCOMPARE(tercatat.size(), 1);

        ulang(QStringLiteral("proses"));
        QVERIFY(bukaLayar());
        QVERIFY(putarSampai([&] { return layar->notaWo(); }));
        QCOMPARE(teksNotis(), kasir_desktop::judulNotaKembali + QLatin1Char('|') +
                                  kasir_desktop::teksNotaKembali(1));
        layar->kosongkan();
        const qsizetype bacaDraft = jumlah("GET", jalurDraft77);
        lanjutkanDraft();
        QCOMPARE(jumlah("GET", jalurDraft77), bacaDraft);
        QVERIFY(layar->draft().bayarRagu());
        QCOMPARE(teksNotis(), kasir_desktop::judulNotaKembali + QLatin1Char('|') +
                                  kasir_desktop::teksNotaKembali(1));

        bayarLagi(QStringLiteral("INV-2"));
        QVERIFY(putarSampai([&] { return layar->notaWo(); }));
        QVERIFY(layar->draft().bayarRagu());
        QCOMPARE(teksNotis(), kasir_desktop::judulNotaKembali + QLatin1Char('|') +
                                  kasir_desktop::teksNotaKembali(0));
        bayarLagi(QStringLiteral("INV-1"));
        QCOMPARE(tercatat.size(), 2);
        QCOMPARE(jumlah("DELETE", jalurDraft77), 1);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }
};

QTEST_MAIN(UjiKasirRagu)
#include "kasir_ragu_test.moc"
