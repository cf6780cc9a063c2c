// The forms of new parts, services and customers whose save lost its reply, against the
// loopback server on real widgets: the attempt is remembered whatever happens to the form,
// the screen, the session or the process, and whoever meets it next (a new form of the
// kind, or the kind's list screen as it loads) reads the server before anything is sent.

#include "data/ragu/kiriman.h"
#include "screens/master/katalog_desktop.h"
#include "screens/master/master_uji.h"
#include "screens/master/pelanggan_desktop.h"
#include "support/jalan_ragu_uji.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/toko_master_uji.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>

using namespace uji;
using namespace uji_master;

namespace {

// What differs between the kinds of record.
struct Jenis {
    QString kunci;   // the prefix of the form's keys: "part", "jasa", "pel"
    QString baru;    // the new-record button
    QString tab;     // the catalogue's tab of the kind; none for the customer register
    QString pilihan; // the form's drop-down that is filled before saving
    QList<std::pair<QString, QString>> isian;
    QString jalur;
    QString ringkas; // the attempt as the texts name it
    QString kode;    // of the record the server makes
    QString judul;   // "<judul> tersimpan."
};

Jenis jenis(const QString &nama) {
    if (nama == u"part")
        return {.kunci = QStringLiteral("part"),
                .baru = QStringLiteral("katalog-part-baru"),
                .tab = QStringLiteral("katalog-tab-part"),
                .pilihan = QStringLiteral("part-satuan"),
                .isian = {{QStringLiteral("part-nama"), QStringLiteral("Kampas Rem Depan")},
                          {QStringLiteral("part-jual"), QStringLiteral("320000")},
                          {QStringLiteral("part-awal"), QStringLiteral("5")}},
                .jalur = QStringLiteral("/master/parts"),
                .ringkas = QStringLiteral("Part Kampas Rem Depan"),
                .kode = QStringLiteral("PT-110"),
                .judul = QStringLiteral("Part")};
    if (nama == u"jasa")
        return {.kunci = QStringLiteral("jasa"),
                .baru = QStringLiteral("katalog-jasa-baru"),
                .isian = {{QStringLiteral("jasa-nama"), QStringLiteral("Tune Up")},
                          {QStringLiteral("jasa-mobil"), QStringLiteral("250000")}},
                .jalur = QStringLiteral("/master/services"),
                .ringkas = QStringLiteral("Jasa Tune Up"),
                .kode = QStringLiteral("JS-110"),
                .judul = QStringLiteral("Jasa")};
    return {.kunci = QStringLiteral("pel"),
            .baru = QStringLiteral("pelanggan-baru"),
            .pilihan = QStringLiteral("pel-tier"),
            .isian = {{QStringLiteral("pel-nama"), QStringLiteral("Pak Joko")},
                      {QStringLiteral("pel-hp"), QStringLiteral("0812 3456 7890")}},
            .jalur = QStringLiteral("/master/customers"),
            .ringkas = QStringLiteral("Pelanggan Pak Joko"),
            .kode = QStringLiteral("C-110"),
            .judul = QStringLiteral("Pelanggan")};
}

} // namespace

class UjiFormMaster : public QObject {
    Q_OBJECT
    LayananUji u;
    // The register behind the routes; routes to it outlive a test.
    TokoMaster toko;
    std::unique_ptr<QWidget> jendela;
    QPointer<QWidget> layar;

    // The list screen of `j` as the shell builds it for `p`, once what it asked has landed.
    void bukaLayar(const Jenis &j, const Pengguna &p) {
        jendela = std::make_unique<QWidget>();
        jendela->resize(1366, 768);
        if (j.kunci == u"pel")
            layar = new PelangganDesktop(p, jendela.get());
        else
            layar = new KatalogDesktop(p, jendela.get());
        layar->setGeometry(jendela->rect());
        jendela->show();
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    // The new-record form of `j`, once its drop-down is filled; null when it does not come.
    // A form closed before is gone by then, as it is by the time a user clicks again.
    QWidget *formBaru(const Jenis &j) {
        hapusTertunda();
        if (!j.tab.isEmpty()) {
            klik(anak(layar, j.tab));
            if (!putarSampai(LayananUji::sepi))
                return nullptr;
        }
        klik(anak(layar, j.baru));
        QPointer<QWidget> f = dialog(layar);
        if (!f || !putarSampai([&] {
                return anak<QComboBox>(f, j.pilihan)->count() > 0 && LayananUji::sepi();
            }))
            return nullptr;
        return f;
    }

    QList<QJsonObject> &rekaman(const Jenis &j) {
        return j.kunci == u"part" ? toko.part : j.kunci == u"jasa" ? toko.jasa : toko.pelanggan;
    }

    QList<QByteArray> badanBaru(const Jenis &j) const {
        QList<QByteArray> hasil;
        for (const PermintaanTercatat &p : u.log(j.jalur))
            if (p.metode == "POST")
                hasil.append(p.badan);
        return hasil;
    }

    bool isianUtuh(const QWidget *f, const Jenis &j) const {
        return std::all_of(j.isian.cbegin(), j.isian.cend(), [&](const auto &p) {
            return medan(f, p.first)->text().remove(u'.') == p.second;
        });
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji form_master"));
    }
    void init() {
        uji::jurnalKosong();
        u.rute("GET", QStringLiteral("/master/categories"),
               Jawaban::data(R"([{"id":1,"name":"Rem"}])"));
        u.rute("GET", QStringLiteral("/master/units"), Jawaban::data(R"([{"id":1,"name":"pcs"}])"));
        u.rute("GET", QStringLiteral("/master/customer-tiers"),
               Jawaban::data(R"([{"id":1,"name":"Umum"}])"));
        toko = {};
        toko.pasang(u);
        u.server.bersihkanLog();
    }
    void cleanup() {
        jendela.reset();
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    // A new record saved once while the reply is lost, committed or not; then the form is
    // cancelled ("Batal") and a new one opened, the screen left, the user signed out and another one
    // of the branch signed in, or the program started again. Exactly one record is made,
    // the user is told which, and no input is lost: a record that holds what the attempt
    // sent is offered with its code ("Buka") and never beside a second one (which would count
    // a part's opening stock again, take a customer's phone twice, or list a service twice);
    // an attempt found not recorded comes back into the next form.
    void raguMelampauiFormulir_data() {
        QTest::addColumn<QString>("apa");
        QTest::addColumn<QString>("jalan");
        QTest::addColumn<bool>("tersimpan");
        for (const char *apa : {"part", "jasa", "pelanggan"})
            for (const QString &jalan : jalanRagu)
                for (const bool tersimpan : {true, false})
                    QTest::addRow("%s, %s, %s", apa, qPrintable(jalan),
                                  tersimpan ? "tersimpan" : "tidak tersimpan")
                        << QString::fromLatin1(apa) << jalan << tersimpan;
    }
    void raguMelampauiFormulir() {
        QFETCH(QString, apa);
        QFETCH(QString, jalan);
        QFETCH(bool, tersimpan);
        const Jenis j = jenis(apa);
        const Pengguna dina = pengguna();
        sesi::penggunaAktif().setel(dina);
        bukaLayar(j, dina);
        QPointer<QWidget> f = formBaru(j);
        QVERIFY(f);
        for (const auto &[kunci, teks] : j.isian)
            isi(medan(f, kunci), teks);
        toko.putus = tersimpan ? Putus::sesudah : Putus::sebelum;
        klik(anak(f, j.kunci + QStringLiteral("-simpan")));
        const QString galat = j.kunci + QStringLiteral("-galat");
        QVERIFY(putarSampai([&] { return teksAtauKosong(f, galat) == kiriman::teksTakPasti; }));
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);

        const QString mungkin = j.ringkas + QStringLiteral(" mungkin sudah tercatat sebagai ") +
                                j.kode +
                                QStringLiteral("; buka formulirnya untuk memastikan sebelum "
                                               "mengulang.");
        if (jalan == lewatFormulir) {
            klik(anak(f, j.kunci + QStringLiteral("-simpan-batal")));
            QVERIFY(putarSampai([&] { return !dialog(layar) && LayananUji::sepi(); }));
        } else {
            jendela.reset();
            lanjutkanSesi(jalan, dina);
            bukaLayar(j, *sesi::penggunaAktif().nilai());
            // The list settles what no form holds as it loads, and says what it found; a
            // record that may be the attempt's stays for a form to ask about.
            QCOMPARE(notisJudul(layar),
                     tersimpan ? mungkin
                               : j.ringkas + QStringLiteral(" tidak tercatat di server; isiannya "
                                                            "ditawarkan lagi di formulir "
                                                            "berikutnya."));
        }

        f = formBaru(j);
        QVERIFY(f);
        QVERIFY(isianUtuh(f, j));
        if (tersimpan) {
            QVERIFY(putarSampai([&] { return dialog(layar) != f; }));
            QWidget *tanya = dialog(layar);
            QCOMPARE(tanya->objectName(), QStringLiteral("tanya-ragu"));
            QCOMPARE(teksTombolTampil(tanya, QStringLiteral("buka-ragu")),
                     QStringList{QStringLiteral("Buka ") + j.kode});
            QCOMPARE(teksTombolTampil(tanya, QStringLiteral("simpan-baru")), QStringList());
            klik(anak(tanya, QStringLiteral("buka-ragu")));
            // The record found opens in its own form.
            QVERIFY(putarSampai([&] {
                const QWidget *terbuka = dialog(layar);
                return terbuka && terbuka != f &&
                       terbuka->objectName() != QStringLiteral("tanya-ragu") && LayananUji::sepi();
            }));
            QCOMPARE(medan(dialog(layar), j.isian.first().first)->text(), j.isian.first().second);
            klik(anak(dialog(layar), j.kunci + QStringLiteral("-simpan-batal")));
        } else {
            QCOMPARE(teksAtauKosong(f, galat),
                     j.ringkas + QStringLiteral(" tidak tercatat di server; isiannya "
                                                "dikembalikan ke formulir ini."));
            klik(anak(f, j.kunci + QStringLiteral("-simpan")));
            QVERIFY(putarSampai(
                [&] { return notisJudul(layar) == j.judul + QStringLiteral(" tersimpan."); }));
        }
        QVERIFY(putarSampai([&] { return !dialog(layar) && LayananUji::sepi(); }));

        QCOMPARE(rekaman(j).size(), 1);
        const QList<QByteArray> badan = badanBaru(j);
        QCOMPARE(badan.size(), tersimpan ? 1 : 2);
        QCOMPARE(badan.first(), badan.last()); // sent again as it was sent
        if (apa == u"part")
            QCOMPARE(toko.part.first().value(u"initial_stock").toInteger(), 5);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        uji::prosesBaru();
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // A new record in doubt cancels without a question (the journal keeps it); given back by
    // the next form's check, its input is only in that form, and closing it asks first.
    void tutupIsianDikembalikan_data() {
        QTest::addColumn<QString>("apa");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("buang");
        QTest::newRow("part, Batal, lanjut mengisi") << QStringLiteral("part") << false << false;
        QTest::newRow("part, Batal, buang") << QStringLiteral("part") << false << true;
        QTest::newRow("jasa, Escape, lanjut mengisi") << QStringLiteral("jasa") << true << false;
        QTest::newRow("pelanggan, Escape, buang") << QStringLiteral("pelanggan") << true << true;
    }
    void tutupIsianDikembalikan() {
        QFETCH(QString, apa);
        QFETCH(bool, escape);
        QFETCH(bool, buang);
        const Jenis j = jenis(apa);
        sesi::penggunaAktif().setel(pengguna());
        bukaLayar(j, pengguna());
        QPointer<QWidget> f = formBaru(j);
        QVERIFY(f);
        for (const auto &[kunci, teks] : j.isian)
            isi(medan(f, kunci), teks);
        toko.putus = Putus::sebelum;
        klik(anak(f, j.kunci + QStringLiteral("-simpan")));
        const QString galat = j.kunci + QStringLiteral("-galat");
        QVERIFY(putarSampai([&] { return teksAtauKosong(f, galat) == kiriman::teksTakPasti; }));
        klik(anak(f, j.kunci + QStringLiteral("-simpan-batal")));
        QVERIFY(putarSampai([&] { return !dialog(layar) && LayananUji::sepi(); }));
        f = formBaru(j);
        QVERIFY(f);
        QVERIFY(putarSampai([&] {
            return teksAtauKosong(f, galat).endsWith(
                QStringLiteral("isiannya dikembalikan ke formulir ini."));
        }));
        QVERIFY(uji::tutupIsianDikembalikan(
            layar, escape, [&] { klik(anak(f, j.kunci + QStringLiteral("-simpan-batal"))); },
            buang));
        if (!buang)
            QVERIFY(isianUtuh(f, j));
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        QCOMPARE(badanBaru(j).size(), 1);
    }

    // The form that takes over an attempt in doubt cannot read the server: it keeps the
    // warning with the attempt's input and sends nothing; its next save checks first.
    void periksaGagalSaatDiambil() {
        const Jenis j = jenis(QStringLiteral("jasa"));
        sesi::penggunaAktif().setel(pengguna());
        bukaLayar(j, pengguna());
        QPointer<QWidget> f = formBaru(j);
        QVERIFY(f);
        for (const auto &[kunci, teks] : j.isian)
            isi(medan(f, kunci), teks);
        toko.putus = Putus::sesudah;
        klik(anak(f, QStringLiteral("jasa-simpan")));
        QVERIFY(putarSampai([&] {
            return teksAtauKosong(f, QStringLiteral("jasa-galat")) == kiriman::teksTakPasti;
        }));
        klik(anak(f, QStringLiteral("jasa-simpan-batal")));
        QVERIFY(putarSampai([&] { return !dialog(layar) && LayananUji::sepi(); }));
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        u.rute("GET", j.jalur, putus);
        hapusTertunda();
        klik(anak(layar, j.baru));
        f = dialog(layar);
        QVERIFY(putarSampai([&] {
            return teksAtauKosong(f, QStringLiteral("jasa-galat")) ==
                   kiriman::teksTemuanGagal(j.ringkas);
        }));
        QVERIFY(isianUtuh(f, j));
        QCOMPARE(badanBaru(j).size(), 1);
        toko.pasang(u);
        klik(anak(f, QStringLiteral("jasa-simpan")));
        QVERIFY(putarSampai(
            [&] { return dialog(layar) && dialog(layar)->objectName() == u"tanya-ragu"; }));
        QCOMPARE(badanBaru(j).size(), 1);
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);
    }
};

QTEST_MAIN(UjiFormMaster)
#include "form_master_test.moc"
