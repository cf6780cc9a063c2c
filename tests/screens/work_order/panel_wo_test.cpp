// The work-order panel on the queue board against the loopback server, by
// clicks and keys: the stage actions with their dialogs, dialogs that keep their input with
// the failure, an edit saved again after a lost reply, a dialog answered after the list
// changed, an advance whose reply is lost, the busy flag, ticks, notes (a late reply for
// the previous work order and a note that was not recorded included), closing with an
// action, dialog or print pending, and printing through CUPS-PDF.

#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "data/ragu/kiriman.h"
#include "screens/work_order/antrean_desktop.h"
#include "screens/work_order/panel_wo.h"
#include "services/pengaturan_cetak.h"
#include "support/cups_uji.h"
#include "support/layanan_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/desimal.h"
#include "utils/format.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace uji;

namespace {

const QString jalurWo = QStringLiteral("/work-orders");

// WO-0001 queued without a mechanic; WO-0002 in work with Andi, one of three lines done;
// WO-0003 queued with Andi.
const QByteArray daftarAwal = R"([
 {"id":1,"code":"WO-0001","stage":"queue","plate":"B 1 A","vehicle":"Avanza","customer":"Budi",
  "checked_in_at":"2026-12-15T08:00:00",
  "items":[{"id":11,"name":"Ganti oli","type":"jasa","price":30000,"qty":1}]},
 {"id":2,"code":"WO-0002","stage":"work","mechanic":{"name":"Andi"},"plate":"B 2 B",
  "checked_in_at":"2026-12-15T08:30:00",
  "items":[{"id":21,"name":"Servis rem","type":"jasa","price":80000,"qty":1,"done":true},
           {"id":22,"name":"Kampas rem","price":45000,"qty":2},
           {"id":23,"name":"Minyak rem","price":25000,"qty":1}]},
 {"id":3,"code":"WO-0003","stage":"queue","mechanic":{"name":"Andi"},
  "checked_in_at":"2026-12-15T09:00:00"}])";

const QByteArray daftarMekanik =
    R"([{"id":4,"name":"Dedi","availability":"available"},{"id":5,"name":"Eko","availability":"busy"}])";

Pengguna penggunaKasir() {
    return {.nama = QStringLiteral("Sari"), .peran = Peran::kasir, .id = 7};
}

Pengguna mekanik(const QString &nama) {
    return {.nama = nama,
            .peran = Peran::mekanik,
            .izin = QSet<QString>{QStringLiteral("wo.read"), QStringLiteral("wo.update")},
            .id = 9};
}

QString jalurPendek(const PermintaanTercatat &p) {
    return QString::fromLatin1(p.metode) + u' ' + p.jalur.mid(ServerApiUji::jalur({}).size());
}

void aturKertasWo(KertasCetak kertas) {
    PetaPengaturanCetak peta = pengaturan_cetak::pengaturanCetak().nilai();
    peta.insert(JenisCetak::wo, {.printer = QStringLiteral("PDF"), .kertas = kertas});
    pengaturan_cetak::pengaturanCetak().setel(peta);
}

} // namespace

class UjiPanelWo : public QObject {
    Q_OBJECT
    LayananUji u;
    std::unique_ptr<QWidget> jendela;
    AntreanDesktop *halaman = nullptr;
    QByteArray daftar;
    bool tahanSalinan = false;
    int dibayar = 0;

    PanelWo *panel() const {
        return anakTampil<PanelWo>(jendela.get(), QStringLiteral("panel-wo"));
    }
    QWidget *dialog() const { return dialog_standar::isiTeratas(jendela.get()); }
    bool dialogTerbuka(const QString &nama) const {
        return putarSampai([&] { return dialog() && dialog()->objectName() == nama; });
    }
    QString notisTeks() const {
        const QWidget *n = notis::aktif(jendela.get());
        const auto *judul = n ? n->findChild<QLabel *>(QStringLiteral("notis-judul")) : nullptr;
        return judul ? judul->text() : QString();
    }
    bool notisMuncul(const QString &harapan, int batasMs = 5000) const {
        const bool ada = putarSampai([&] { return notisTeks() == harapan; }, batasMs);
        if (!ada)
            qWarning() << "notis:" << notisTeks();
        return ada;
    }
    QAbstractButton *tombol(const QString &nama) const {
        return anakTampil<QAbstractButton>(panel(), nama);
    }
    void klik(const QString &nama) {
        QAbstractButton *b = tombol(nama);
        QVERIFY2(b && b->isEnabled(), qPrintable(nama));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void klikDialog(const QString &nama) {
        auto *b = anakTampil<QAbstractButton>(dialog(), nama);
        QVERIFY2(b && b->isEnabled(), qPrintable(nama));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The answer a dialog shows under the input it keeps.
    bool pesanDialog(const QString &harapan) const {
        const bool ada = putarSampai([&] {
            return dialog() && teksLabel(dialog(), QStringLiteral("pesan-kirim")) == harapan;
        });
        if (!ada)
            qWarning() << "pesan:"
                       << (dialog() ? teksLabel(dialog(), QStringLiteral("pesan-kirim"))
                                    : QStringLiteral("<tanpa dialog>"));
        return ada;
    }
    // The text of a text question's or the odometer dialog's input.
    QString isianDialog() const {
        if (auto *teks = anakTampil<QPlainTextEdit>(dialog(), QStringLiteral("teks")))
            return teks->toPlainText();
        auto *km = anakTampil<QLineEdit>(dialog(), QStringLiteral("odometer"));
        return km ? km->text() : QString();
    }
    QStringList ubahan() const {
        QStringList hasil;
        for (const PermintaanTercatat &p : u.server.log())
            if (p.metode != "GET")
                hasil.append(jalurPendek(p));
        return hasil;
    }
    QJsonObject badanTerakhir() const {
        for (qsizetype i = u.server.log().size() - 1; i >= 0; --i)
            if (u.server.log().at(i).metode != "GET")
                return QJsonDocument::fromJson(u.server.log().at(i).badan).object();
        return {};
    }
    // The list the server gives from now on, with `kode` in `tahap`.
    void tahapDiServer(const QString &kode, const QString &tahap) {
        QJsonArray a = QJsonDocument::fromJson(daftar).array();
        for (QJsonValueRef v : a) {
            QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("code")).toString() == kode)
                o.insert(QStringLiteral("stage"), tahap);
            v = o;
        }
        daftar = QJsonDocument(a).toJson(QJsonDocument::Compact);
    }
    // The list the server gives from now on, with `nama` the mechanic of `kode`.
    void mekanikDiServer(const QString &kode, const QString &nama) {
        QJsonArray a = QJsonDocument::fromJson(daftar).array();
        for (QJsonValueRef v : a) {
            QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("code")).toString() == kode)
                o.insert(QStringLiteral("mechanic"), QJsonObject{{QStringLiteral("name"), nama}});
            v = o;
        }
        daftar = QJsonDocument(a).toJson(QJsonDocument::Compact);
    }
    void ruteMaster() {
        u.rute("GET", QStringLiteral("/customer-tiers"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/symptoms"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/mechanics"),
               Jawaban::data(R"([{"id":4,"name":"Dedi"},{"id":6,"name":"Andi"},
                                 {"id":7,"name":"Budi"}])"));
    }
    // Work order `id` read alone, as the list on the server holds it, with these notes.
    void catatanDi(int id, const QByteArray &catatanJson, bool ditahan = false) {
        const QJsonArray catatan = QJsonDocument::fromJson(catatanJson).array();
        u.rute("GET", QStringLiteral("/work-orders/%1").arg(id),
               [this, id, catatan, ditahan](const PermintaanTercatat &) {
                   QJsonObject o{{QStringLiteral("id"), id},
                                 {QStringLiteral("code"), QStringLiteral("WO-000%1").arg(id)},
                                 {QStringLiteral("stage"), QStringLiteral("queue")}};
                   for (const QJsonValue &v : QJsonDocument::fromJson(daftar).array())
                       if (v[u"id"].toInteger() == id)
                           o = v.toObject();
                   o.insert(QStringLiteral("notes"), catatan);
                   const Jawaban j = Jawaban::data(QJsonDocument(o).toJson(QJsonDocument::Compact));
                   return ditahan ? ServerApiUji::tahan(j) : j;
               });
    }

    // WO-0002 under a code no earlier run has printed (CUPS-PDF names its files after the
    // job), in the list and in the copy a print fetches, that one held while
    // `tahanSalinan` is set.
    QString woUntukCetak() {
        const QString kode = QStringLiteral("WO-U%1").arg(QDateTime::currentMSecsSinceEpoch());
        daftar.replace("WO-0002", kode.toLatin1());
        Jawaban salinan = Jawaban::data(
            QStringLiteral("{\"id\":2,\"code\":\"%1\",\"stage\":\"work\",\"notes\":[]}")
                .arg(kode)
                .toUtf8());
        u.rute("GET", QStringLiteral("/work-orders/2"), [this, salinan](const PermintaanTercatat &) {
            return tahanSalinan ? ServerApiUji::tahan(salinan) : salinan;
        });
        return kode;
    }
    bool tercentang(int baris) const {
        const QAbstractButton *kotak = tombol(QStringLiteral("centang-%1").arg(baris));
        return kotak && kotak->isChecked();
    }
    QMenu *menuCetak() const {
        auto *cetak = qobject_cast<QPushButton *>(tombol(QStringLiteral("cetak-wo")));
        return cetak ? cetak->menu() : nullptr;
    }

    // The full list, or the board's page of it.
    Jawaban jawabanWo(const PermintaanTercatat &p) const {
        if (!p.kueri.contains("page="))
            return Jawaban::data(daftar);
        return Jawaban::data("{\"rows\":" + daftar + ",\"total\":3}");
    }

    void buka(const Pengguna &p, const QString &kode) {
        sesi::penggunaAktif().setel(p);
        wo_state::woDipilihAntrean().setel(kode);
        halaman = new AntreanDesktop(
            p, [this] { ++dibayar; }, jendela.get());
        jendela->layout()->addWidget(halaman);
        halaman->show();
        QVERIFY(putarSampai([&] { return panel() && panel()->wo().kode == kode; }));
        QVERIFY(
            putarSampai([&] { return !anakTampil(panel(), QStringLiteral("memuat-catatan")); }));
    }
    void tutupHalaman() {
        delete halaman;
        halaman = nullptr;
        hapusTertunda();
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji panel wo"));
    }

    void init() {
        wo_api::bersihkanDataWo();
        daftar = daftarAwal;
        dibayar = 0;
        tahanSalinan = false;
        u.rute("GET", jalurWo, [this](const PermintaanTercatat &p) { return jawabanWo(p); });
        for (const char *a : {"complaint", "odometer"})
            u.rute("PUT", QStringLiteral("/work-orders/2/") + QLatin1String(a),
                   Jawaban::data("{}"));
        for (int id : {1, 2, 3}) {
            catatanDi(id, "[]");
            for (const char *a :
                 {"assign-mechanic", "advance", "hold", "cancel", "notes", "items/22/toggle"})
                u.rute("POST", QStringLiteral("/work-orders/%1/%2").arg(id).arg(QLatin1String(a)),
                       Jawaban::data("{}"));
        }
        u.rute("GET", QStringLiteral("/deposits"), Jawaban::data(R"({"rows":[],"total":0})"));
        jendela = std::make_unique<QWidget>();
        new QHBoxLayout(jendela.get());
        jendela->resize(1366, 800);
        jendela->show();
        jendela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(jendela.get()));
        u.server.bersihkanLog();
    }

    void cleanup() {
        halaman = nullptr;
        jendela.reset();
        hapusTertunda();
        // Whatever a test left running ends before the next one starts.
        QVERIFY(putarSampai([] { return !wo_api::woSibuk().nilai() && LayananUji::sepi(); }));
    }

    void mulaiDenganPilihanMekanik() {
        u.rute("GET", QStringLiteral("/customer-tiers"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/symptoms"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/mechanics"), Jawaban::data(daftarMekanik));
        buka(penggunaKasir(), QStringLiteral("WO-0001"));
        u.rute("POST", QStringLiteral("/work-orders/1/assign-mechanic"),
               [this](const PermintaanTercatat &) {
                   tahapDiServer(QStringLiteral("WO-0001"), QStringLiteral("queue"));
                   daftar.replace(R"("code":"WO-0001","stage":"queue")",
                                  R"("code":"WO-0001","stage":"queue","mechanic":{"name":"Dedi"})");
                   return Jawaban::data("{}");
               });
        klik(QStringLiteral("aksi-mulai"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-mekanik")));
        QVERIFY(panel()->aksiBerjalan());
        klikDialog(QStringLiteral("mekanik-0"));
        QVERIFY(notisMuncul(QStringLiteral("WO-0001 mulai dikerjakan oleh Dedi")));
        QCOMPARE(ubahan(), (QStringList{"POST /work-orders/1/assign-mechanic",
                                        "POST /work-orders/1/advance"}));
        QVERIFY(putarSampai([&] { return !panel()->aksiBerjalan(); }));
    }

    // The picker's master data does not load: its message, nothing sent, the action ends.
    void pemilihTanpaMaster() {
        u.rute("GET", QStringLiteral("/customer-tiers"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/symptoms"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/mechanics"),
               Jawaban::galat(500, QStringLiteral("x"), QStringLiteral("Master gagal.")));
        buka(penggunaKasir(), QStringLiteral("WO-0001"));
        klik(QStringLiteral("aksi-mulai"));
        QVERIFY(notisMuncul(QStringLiteral("Master gagal.")));
        QVERIFY(putarSampai([&] { return !panel()->aksiBerjalan(); }));
        QVERIFY(!dialog());
        QVERIFY(ubahan().isEmpty());
        QVERIFY(tombol(QStringLiteral("aksi-mulai"))->isEnabled());
    }

    void mekanikMulaiSendiri() {
        buka(mekanik(QStringLiteral("Andi")), QStringLiteral("WO-0001"));
        klik(QStringLiteral("aksi-mulai"));
        QVERIFY(notisMuncul(QStringLiteral("WO-0001 mulai dikerjakan")));
        QVERIFY(!dialog());
        QCOMPARE(ubahan(), (QStringList{"POST /work-orders/1/assign-mechanic",
                                        "POST /work-orders/1/advance"}));
        QCOMPARE(u.log(QStringLiteral("/work-orders/1/assign-mechanic")).first().badan,
                 QByteArray(R"({"mechanic_id":9})"));
    }

    void mekanikLainTanpaAksi() {
        buka(mekanik(QStringLiteral("Budi")), QStringLiteral("WO-0003"));
        QVERIFY(!tombol(QStringLiteral("aksi-mulai")));
        QVERIFY(!tombol(QStringLiteral("batalkan-wo")));
        QVERIFY(!anakTampil(panel(), QStringLiteral("baris-aksi")));
    }

    void menungguPartDenganAlasan() {
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        klik(QStringLiteral("aksi-menunggu-part"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-tanya")));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("label")),
                 QStringLiteral("Part yang ditunggu (opsional)"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("kampas rem"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(notisMuncul(QStringLiteral("WO-0002 ditandai menunggu part")));
        QCOMPARE(badanTerakhir(), QJsonObject({{"reason", "kampas rem"}}));
    }

    void siapBayarMenghitungYangBelum() {
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        klik(QStringLiteral("aksi-siap-bayar"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-konfirmasi")));
        QCOMPARE(
            teksLabel(dialog(), QStringLiteral("isi")),
            QStringLiteral("2 pekerjaan belum ditandai selesai. Tetap tandai WO-0002 siap bayar?"));
        klikDialog(QStringLiteral("batal")); // "Kembali"
        QVERIFY(putarSampai([&] { return !dialog() && !panel()->aksiBerjalan(); }));
        QVERIFY(ubahan().isEmpty());

        klik(QStringLiteral("aksi-siap-bayar"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-konfirmasi")));
        klikDialog(QStringLiteral("konfirmasi"));
        QVERIFY(notisMuncul(QStringLiteral("WO-0002 siap dibayar di kasir")));
        QCOMPARE(ubahan(), QStringList{"POST /work-orders/2/advance"});
    }

    // After a stage action that was sent, whatever its outcome, the notes load again (the
    // server notes refusals too); one given up in its dialog loads nothing.
    // A failure shows in the dialog, which keeps the reason until it is closed.
    void catatanSetelahAksi_data() {
        QTest::addColumn<QString>("jawab"); // the dialog's button
        QTest::addColumn<int>("status");    // of the reply; 0: the connection drops
        QTest::addColumn<QString>("notis"); // or the dialog's answer after a failure
        QTest::newRow("berhasil") << "konfirmasi" << 200
                                  << QStringLiteral("WO-0002 ditandai menunggu part");
        QTest::newRow("ditolak") << "konfirmasi" << 409 << QStringLiteral("Tahap sudah berubah.");
        // The hold may have been made: the list was read back, and the shared text says so.
        QTest::newRow("putus") << "konfirmasi" << 0 << kiriman::teksDimuatUlang;
        QTest::newRow("batal") << "batal" << 200 << QString();
    }
    void catatanSetelahAksi() {
        QFETCH(QString, jawab);
        QFETCH(int, status);
        QFETCH(QString, notis);
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        Jawaban j = status == 200 ? Jawaban::data("{}")
                                  : Jawaban::galat(status, QStringLiteral("tahap"),
                                                   QStringLiteral("Tahap sudah berubah."));
        if (status == 0)
            j.gangguan = Gangguan::putus;
        u.rute("POST", QStringLiteral("/work-orders/2/hold"), j);
        catatanDi(2, R"([{"text":"Ditolak: tahap","by":"Sistem","at":"2026-12-15T08:40:00"}])");
        const qsizetype dimuat = u.log(QStringLiteral("/work-orders/2")).size();
        klik(QStringLiteral("aksi-menunggu-part"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-tanya")));
        klikDialog(jawab);
        if (status != 200) {
            QVERIFY(pesanDialog(notis));
            klikDialog(QStringLiteral("batal"));
        } else if (!notis.isEmpty()) {
            QVERIFY(notisMuncul(notis));
        }
        QVERIFY(putarSampai([&] { return !panel()->aksiBerjalan() && LayananUji::sepi(); }));
        const bool dikirim = jawab == u"konfirmasi";
        QCOMPARE(u.log(QStringLiteral("/work-orders/2")).size(), dimuat + (dikirim ? 1 : 0));
        QCOMPARE(bool(anakTampil(panel(), QStringLiteral("catatan-0"))), dikirim);
    }

    // A dialog answered after the list changed posts nothing: the work order no longer
    // offers the action.
    void dialogSetelahDaftarBerubah() {
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        klik(QStringLiteral("aksi-menunggu-part"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-tanya")));
        tahapDiServer(QStringLiteral("WO-0002"), QStringLiteral("ready"));
        tunggu(wo_api::muatUlangWo(true));
        // The board brings the reloaded work order with its page.
        QVERIFY(putarSampai([&] { return panel()->wo().tahap == TahapWo::siapBayar; }));
        klikDialog(QStringLiteral("konfirmasi"));
        QVERIFY(notisMuncul(QStringLiteral("WO-0002 sudah berubah. Periksa lagi.")));
        QVERIFY(ubahan().isEmpty());
    }

    // An advance whose reply is lost: the shared text says what is true of the reload the
    // data unit ran after it. When that reload failed, no stage action is offered until a
    // full load after it succeeds.
    void majuPutus_data() {
        QTest::addColumn<bool>("muatGagal");
        QTest::addColumn<QString>("notis");
        QTest::newRow("dimuat ulang") << false << kiriman::teksDimuatUlang;
        QTest::newRow("muat ulang gagal") << true << kiriman::teksTakPasti;
    }
    void majuPutus() {
        QFETCH(bool, muatGagal);
        QFETCH(QString, notis);
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        u.rute("POST", QStringLiteral("/work-orders/2/advance"), putus);
        if (muatGagal)
            u.rute("GET", jalurWo,
                   Jawaban::galat(503, QStringLiteral("x"), QStringLiteral("Sibuk.")));
        klik(QStringLiteral("aksi-siap-bayar"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-konfirmasi")));
        klikDialog(QStringLiteral("konfirmasi"));
        QVERIFY(notisMuncul(notis));
        QVERIFY(putarSampai([&] { return !panel()->aksiBerjalan(); }));
        QCOMPARE(ubahan(), QStringList{"POST /work-orders/2/advance"});
        if (!muatGagal) {
            // The reload showed the stage the server holds: its actions are offered.
            QVERIFY(putarSampai([&] { return tombol(QStringLiteral("aksi-siap-bayar")); }));
            return;
        }
        QVERIFY(!anakTampil(panel(), QStringLiteral("baris-aksi")));
        QVERIFY(!tombol(QStringLiteral("batalkan-wo")));

        tahapDiServer(QStringLiteral("WO-0002"), QStringLiteral("ready"));
        u.rute("GET", jalurWo, [this](const PermintaanTercatat &p) { return jawabanWo(p); });
        QTest::mouseClick(anakTampil<QAbstractButton>(halaman, QStringLiteral("muat-ulang")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return tombol(QStringLiteral("aksi-bayar")); }));
        QCOMPARE(ubahan().size(), 1);
    }

    void batalkanDenganUangMuka_data() {
        QTest::addColumn<bool>("bolehKembalikan");
        QTest::newRow("kasir") << true;
        QTest::newRow("tanpa kasir.update") << false;
    }
    void batalkanDenganUangMuka() {
        QFETCH(bool, bolehKembalikan);
        u.rute("GET", QStringLiteral("/deposits"),
               Jawaban::data(
                   R"({"rows":[],"total":1,"kpi":{"active_count":1,"active_total":150000}})"));
        Pengguna p = penggunaKasir();
        QSet<QString> izin{QStringLiteral("wo.update"), QStringLiteral("wo.create")};
        if (bolehKembalikan)
            izin.insert(QStringLiteral("kasir.update"));
        p.izin = izin;
        buka(p, QStringLiteral("WO-0002"));
        klik(QStringLiteral("batalkan-wo"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-tanya")));
        // The deposit section loads the work order's deposits too; the cancel asks for the
        // held ones.
        const QString kueriDipegang = QStringLiteral("status=active&wo_id=2&page=1&page_size=25");
        const auto permintaanDeposit = u.log(QStringLiteral("/deposits"));
        QVERIFY(std::any_of(permintaanDeposit.cbegin(), permintaanDeposit.cend(),
                            [&](const PermintaanTercatat &r) { return r.kueri == kueriDipegang; }));
        QVERIFY(teksLabel(dialog(), QStringLiteral("judul")) ==
                QStringLiteral("Batalkan WO-0002?"));
        const QString catatan =
            anakTampil(dialog(), QStringLiteral("catatan-tanya"))->findChild<QLabel *>()->text();
        QVERIFY2(catatan.startsWith(bolehKembalikan
                                        ? QStringLiteral("Uang muka Rp 150.000 dari")
                                        : QStringLiteral("WO ini punya uang muka Rp 150.000")),
                 qPrintable(catatan));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("label")), QStringLiteral("Alasan (wajib)"));
        auto *ya = anakTampil<QAbstractButton>(dialog(), QStringLiteral("konfirmasi"));
        QCOMPARE(ya->text(), QStringLiteral("Batalkan WO"));
        QVERIFY(!ya->isEnabled());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("   "));
        QVERIFY(!ya->isEnabled());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("salah input"));
        QVERIFY(ya->isEnabled());
        QTest::mouseClick(ya, Qt::LeftButton);
        QVERIFY(
            notisMuncul(QStringLiteral("WO-0002 dibatalkan • uang muka Rp 150.000 dikembalikan")));
        QCOMPARE(badanTerakhir(), QJsonObject({{"reason", "salah input"}}));
    }

    // A cancel whose reply is lost: the work order is read back; the server cancelled it and
    // paid the deposit back, and the cashier is told so with the amount; or it did not, and
    // the shared text says the state was reloaded. Sent once either way.
    void batalkanBalasanHilang_data() {
        QTest::addColumn<bool>("tersimpan");
        QTest::addColumn<QString>("notis");
        QTest::newRow("dibatalkan lalu putus")
            << true << QStringLiteral("WO-0002 dibatalkan • uang muka Rp 150.000 dikembalikan");
        // The dialog stays with the reason typed, to be sent again on the state read back.
        QTest::newRow("putus sebelum dibatalkan") << false << kiriman::teksDimuatUlang;
    }
    void batalkanBalasanHilang() {
        QFETCH(bool, tersimpan);
        QFETCH(QString, notis);
        u.rute("GET", QStringLiteral("/deposits"),
               Jawaban::data(
                   R"({"rows":[],"total":1,"kpi":{"active_count":1,"active_total":150000}})"));
        auto batal = std::make_shared<bool>(false);
        u.rute("POST", QStringLiteral("/work-orders/2/cancel"),
               [this, batal, tersimpan](const PermintaanTercatat &) {
                   if (tersimpan) {
                       *batal = true;
                       tahapDiServer(QStringLiteral("WO-0002"), QStringLiteral("cancelled"));
                   }
                   Jawaban j = Jawaban::data("{}");
                   j.gangguan = Gangguan::putus;
                   return j;
               });
        u.rute("GET", QStringLiteral("/work-orders/2"), [batal](const PermintaanTercatat &) {
            return Jawaban::data(*batal ? R"({"id":2,"code":"WO-0002","stage":"cancelled"})"
                                        : R"({"id":2,"code":"WO-0002","stage":"work"})");
        });
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        klik(QStringLiteral("batalkan-wo"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-tanya")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("salah input"));
        klikDialog(QStringLiteral("konfirmasi"));
        if (tersimpan) {
            QVERIFY(notisMuncul(notis));
        } else {
            QVERIFY(pesanDialog(notis));
            QCOMPARE(isianDialog(), QStringLiteral("salah input"));
        }
        QCOMPARE(ubahan(), QStringList{"POST /work-orders/2/cancel"});
    }

    // The small dialogs send while they stay open: a refused or dropped request leaves the
    // typed text in the dialog with the failure under it, and the next press sends it.
    void gagalTetapDiDialog_data() {
        QTest::addColumn<QString>("tombolBuka");
        QTest::addColumn<QString>("namaDialog");
        QTest::addColumn<QByteArray>("metode");
        QTest::addColumn<QString>("jalur");
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QString>("sukses");
        QTest::addColumn<bool>("putus");
        struct Baris {
            const char *nama, *tombol, *dialog;
            QByteArray metode;
            QString jalur, ketik, sukses;
        };
        const QList<Baris> daftar{
            {"keluhan", "ubah-keluhan", "dialog-tanya", "PUT", "/work-orders/2/complaint",
             "rem bunyi", "Keluhan diperbarui."},
            {"odometer", "ubah-odometer", "dialog-odometer", "PUT", "/work-orders/2/odometer",
             "12200", "Odometer diperbarui."},
            {"menunggu part", "aksi-menunggu-part", "dialog-tanya", "POST", "/work-orders/2/hold",
             "kampas rem", "WO-0002 ditandai menunggu part"},
            {"batalkan", "batalkan-wo", "dialog-tanya", "POST", "/work-orders/2/cancel",
             "salah input", "WO-0002 dibatalkan"},
        };
        for (const Baris &b : daftar)
            for (const bool putus : {false, true})
                QTest::addRow("%s, %s", b.nama, putus ? "putus" : "ditolak")
                    << QString::fromLatin1(b.tombol) << QString::fromLatin1(b.dialog) << b.metode
                    << b.jalur << b.ketik << b.sukses << putus;
    }
    void gagalTetapDiDialog() {
        QFETCH(QString, tombolBuka);
        QFETCH(QString, namaDialog);
        QFETCH(QByteArray, metode);
        QFETCH(QString, jalur);
        QFETCH(QString, ketik);
        QFETCH(QString, sukses);
        QFETCH(bool, putus);
        // A cancel reads the work order back after a lost reply: not cancelled there.
        u.rute("GET", QStringLiteral("/work-orders/2"),
               Jawaban::data(R"({"id":2,"code":"WO-0002","stage":"work","notes":[]})"));
        Jawaban gagal = Jawaban::galat(409, QStringLiteral("x"), QStringLiteral("Data bentrok."));
        if (putus)
            gagal.gangguan = Gangguan::putus;
        u.rute(metode, jalur, gagal);
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        klik(tombolBuka);
        QVERIFY(dialogTerbuka(namaDialog));
        QTest::keyClicks(QApplication::focusWidget(), ketik);
        klikDialog(QStringLiteral("konfirmasi"));
        QVERIFY(pesanDialog(putus ? kiriman::teksDimuatUlang : QStringLiteral("Data bentrok.")));
        QVERIFY(dialog()->objectName() == namaDialog);
        QVERIFY(isianDialog().endsWith(ketik));
        QCOMPARE(QApplication::focusWidget()->parentWidget(), dialog());
        QCOMPARE(u.log(jalur).size(), 1);

        u.rute(metode, jalur, Jawaban::data("{}"));
        const QString dikirim = isianDialog();
        klikDialog(QStringLiteral("konfirmasi"));
        QVERIFY(notisMuncul(sukses));
        QVERIFY(putarSampai([&] { return !dialog(); }));
        QCOMPARE(u.log(jalur).size(), 2);
        QVERIFY(QString::fromUtf8(u.log(jalur).last().badan).contains(dikirim.trimmed()));
    }

    // The odometer is whole kilometres: a point, a comma, a sign or an eighth digit stays as
    // typed and is refused under the field, "Simpan" waits and nothing is sent; a reading
    // taken is sent as typed.
    void odometerDiketik_data() {
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<qint64>("km"); // -1: refused
        QTest::newRow("titik ribuan") << "12.345" << qint64(-1);
        QTest::newRow("koma") << "12,5" << qint64(-1);
        QTest::newRow("minus") << "-5" << qint64(-1);
        QTest::newRow("eksponen") << "1e5" << qint64(-1);
        QTest::newRow("delapan digit") << "12345678" << qint64(-1);
        QTest::newRow("bulat") << "45210" << qint64(45210);
    }
    void odometerDiketik() {
        QFETCH(QString, ketik);
        QFETCH(qint64, km);
        const QString jalur = QStringLiteral("/work-orders/2/odometer");
        u.rute("PUT", jalur, Jawaban::data("{}"));
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        klik(QStringLiteral("ubah-odometer"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-odometer")));
        auto *kolom = anakTampil<QLineEdit>(dialog(), QStringLiteral("odometer"));
        kolom->selectAll();
        QTest::keyClicks(kolom, ketik);
        QCOMPARE(kolom->text(), ketik);
        auto *simpan = anakTampil<QAbstractButton>(dialog(), QStringLiteral("konfirmasi"));
        if (km < 0) {
            QCOMPARE(teksLabel(dialog(), QStringLiteral("galat-odometer")),
                     desimal::odometer.galat);
            QVERIFY(!simpan->isEnabled());
            QTest::keyClick(kolom, Qt::Key_Return);
            QVERIFY(putarSampai(LayananUji::sepi));
            QVERIFY(u.log(jalur).isEmpty());
            klikDialog(QStringLiteral("batal"));
        } else {
            QVERIFY(!anakTampil<QLabel>(dialog(), QStringLiteral("galat-odometer")));
            klikDialog(QStringLiteral("konfirmasi"));
            QVERIFY(putarSampai([&] { return u.log(jalur).size() == 1; }));
            QCOMPARE(
                QJsonDocument::fromJson(u.log(jalur).first().badan).object().value(u"odometer"),
                QJsonValue(km));
        }
        QVERIFY(putarSampai([&] { return !dialog() && !panel()->aksiBerjalan(); }));
    }

    // After a lost reply that the server had recorded, saving the same value again sends
    // nothing (the server would note a change from a value to itself): the dialog says the
    // value is saved already.
    void ulangSetelahPutusSudahTersimpan_data() {
        QTest::addColumn<QString>("tombolBuka");
        QTest::addColumn<QString>("jalur");
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QByteArray>("dicatat"); // what the list shows of WO-0002 afterwards
        QTest::addColumn<QString>("pesan");
        QTest::newRow("odometer") << "ubah-odometer"
                                  << "/work-orders/2/odometer"
                                  << "12200" << QByteArray(R"("odometer":12200,)")
                                  << QStringLiteral("Odometer 12.200 km sudah tersimpan.");
        QTest::newRow("keluhan") << "ubah-keluhan"
                                 << "/work-orders/2/complaint"
                                 << "rem bunyi" << QByteArray(R"("complaint":"rem bunyi",)")
                                 << QStringLiteral("Keluhan ini sudah tersimpan.");
    }
    void ulangSetelahPutusSudahTersimpan() {
        QFETCH(QString, tombolBuka);
        QFETCH(QString, jalur);
        QFETCH(QString, ketik);
        QFETCH(QByteArray, dicatat);
        QFETCH(QString, pesan);
        u.rute("PUT", jalur, [this, dicatat](const PermintaanTercatat &) {
            daftar.replace(R"("code":"WO-0002",)", R"("code":"WO-0002",)" + dicatat);
            Jawaban j = Jawaban::data("{}");
            j.gangguan = Gangguan::putus;
            return j;
        });
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        klik(tombolBuka);
        QVERIFY(putarSampai([&] { return dialog(); }));
        QTest::keyClicks(QApplication::focusWidget(), ketik);
        klikDialog(QStringLiteral("konfirmasi"));
        QVERIFY(pesanDialog(kiriman::teksDimuatUlang));
        klikDialog(QStringLiteral("konfirmasi"));
        QVERIFY(pesanDialog(pesan));
        QCOMPARE(u.log(jalur).size(), 1);
        QCOMPARE(isianDialog(), ketik);
        // Told as a fact, not as a failure.
        QCOMPARE(anakTampil<QLabel>(dialog(), QStringLiteral("pesan-kirim"))
                     ->palette()
                     .color(QPalette::WindowText),
                 AppTheme::terpasang().warna.teksKedua);
        klikDialog(QStringLiteral("batal"));
        QVERIFY(putarSampai([&] { return !dialog() && !panel()->aksiBerjalan(); }));
    }

    // Another desk changed what the edit replaces after its dialog opened: nothing is sent,
    // the dialog keeps the input and says what the work order holds now, the panel shows the
    // work order read again, and the next press sends the input. The picker marks the
    // mechanic the work order has now and keeps the one tapped as the choice.
    void salinanLamaDitolak_data() {
        QTest::addColumn<QString>("tombolBuka");
        QTest::addColumn<QString>("namaDialog");
        QTest::addColumn<QString>("ketik"); // none: the picker's first mechanic is tapped
        QTest::addColumn<QString>("jalur");
        QTest::addColumn<QByteArray>("dari"); // of the list on the server, as the dialog read it
        QTest::addColumn<QByteArray>("jadi"); // as the other desk left it
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<QString>("sukses");
        QTest::addColumn<QString>("badan"); // what the send after the refusal carries
        const QByteArray kode = R"("code":"WO-0002",)";
        QTest::newRow("keluhan") << "ubah-keluhan"
                                 << "dialog-tanya"
                                 << "rem bunyi"
                                 << "/work-orders/2/complaint" << kode
                                 << kode + R"("complaint":"mesin mati",)"
                                 << QStringLiteral(
                                        "WO-0002 diubah di tempat lain: keluhan kini “mesin mati”")
                                 << QStringLiteral("Keluhan diperbarui.")
                                 << QStringLiteral("rem bunyi");
        QTest::newRow("odometer") << "ubah-odometer"
                                  << "dialog-odometer"
                                  << "12300"
                                  << "/work-orders/2/odometer" << kode
                                  << kode + R"("odometer":12250,)"
                                  << QStringLiteral(
                                         "WO-0002 diubah di tempat lain: odometer kini ") +
                                         format::kilometer(12250)
                                  << QStringLiteral("Odometer diperbarui.")
                                  << QStringLiteral("12300");
        QTest::newRow("mekanik") << "tugaskan-mekanik"
                                 << "dialog-mekanik" << QString()
                                 << "/work-orders/2/assign-mechanic"
                                 << QByteArray(R"({"name":"Andi"},"plate")")
                                 << QByteArray(R"({"name":"Budi"},"plate")")
                                 << QStringLiteral(
                                        "WO-0002 diubah di tempat lain: mekanik kini Budi")
                                 << QStringLiteral("WO-0002 ditugaskan ke Dedi")
                                 << QStringLiteral(R"("mechanic_id":4)");
    }
    void salinanLamaDitolak() {
        QFETCH(QString, tombolBuka);
        QFETCH(QString, namaDialog);
        QFETCH(QString, ketik);
        QFETCH(QString, jalur);
        QFETCH(QByteArray, dari);
        QFETCH(QByteArray, jadi);
        QFETCH(QString, pesan);
        QFETCH(QString, sukses);
        QFETCH(QString, badan);
        ruteMaster();
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        klik(tombolBuka);
        QVERIFY(dialogTerbuka(namaDialog));
        QVERIFY(daftar.contains(dari));
        daftar.replace(dari, jadi);
        const auto simpan = [&] {
            if (ketik.isEmpty())
                klikDialog(QStringLiteral("mekanik-0"));
            else
                klikDialog(QStringLiteral("konfirmasi"));
        };
        if (!ketik.isEmpty())
            QTest::keyClicks(QApplication::focusWidget(), ketik);
        simpan();
        QVERIFY(pesanDialog(pesan));
        QCOMPARE(dialog()->objectName(), namaDialog);
        QCOMPARE(isianDialog(), ketik);
        QVERIFY(ubahan().isEmpty());
        if (ketik.isEmpty()) {
            QVERIFY(putarSampai(
                [&] { return teksLabel(panel(), QStringLiteral("mekanik-wo")) == u"Budi"; }));
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("mekanik-0"));
            QStringList kini;
            for (const QString nama : {"mekanik-0", "mekanik-1", "mekanik-2"})
                kini << anakTampil(dialog(), nama)->accessibleDescription();
            QCOMPARE(kini, (QStringList{QString(), QString(), QStringLiteral("Saat ini")}));
        }

        simpan();
        QVERIFY(notisMuncul(sukses));
        QVERIFY(putarSampai([&] { return !dialog() && !panel()->aksiBerjalan(); }));
        QCOMPARE(ubahan(),
                 QStringList{(ketik.isEmpty() ? QStringLiteral("POST ") : QStringLiteral("PUT ")) +
                             jalur});
        QVERIFY2(QString::fromUtf8(u.log(jalur).last().badan).contains(badan),
                 u.log(jalur).last().badan.constData());
    }

    // The picker shows the work order's own mechanic as chosen and nobody for a work order
    // without one: the focus it opens with lights no other entry.
    void pemilihMekanikPilihanAwal_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("fokus");
        QTest::newRow("tanpa mekanik") << "WO-0001"
                                       << "tugaskan-mekanik"
                                       << "batal";
        QTest::newRow("mekanik Andi") << "WO-0002"
                                      << "tugaskan-mekanik"
                                      << "mekanik-1";
    }
    void pemilihMekanikPilihanAwal() {
        QFETCH(QString, kode);
        QFETCH(QString, tombol);
        QFETCH(QString, fokus);
        u.rute("GET", QStringLiteral("/customer-tiers"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/symptoms"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/mechanics"),
               Jawaban::data(R"([{"id":4,"name":"Dedi"},{"id":6,"name":"Andi"}])"));
        buka(penggunaKasir(), kode);
        klik(tombol);
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-mekanik")));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), fokus);
        klikDialog(QStringLiteral("batal"));
        QVERIFY(putarSampai([&] { return !dialog(); }));
    }

    // The picker sends the mechanic chosen while it stays open: after a refusal or a lost
    // reply it shows the failure, lights the mechanic the server has (not the one tapped)
    // and takes another tap; a tap on a mechanic the server has recorded meanwhile sends
    // nothing again: the picker says so, and a start goes on to the advance.
    void pemilihTetapTerbukaSaatGagal_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("tombolBuka");
        QTest::addColumn<bool>("putus");    // else refused
        QTest::addColumn<QString>("fokus"); // lit after the failure
        QTest::addColumn<QString>("notis"); // "" : the picker's text below
        QTest::addColumn<QString>("pesan");
        QTest::newRow("ganti, ditolak")
            << "WO-0002"
            << "tugaskan-mekanik" << false << "mekanik-1"
            << QStringLiteral("WO-0002 ditugaskan ke Dedi") << QString();
        QTest::newRow("ganti, putus setelah tercatat")
            << "WO-0002"
            << "tugaskan-mekanik" << true << "mekanik-0" << QString()
            << QStringLiteral("WO-0002 sudah ditugaskan ke Dedi.");
        for (const bool putus : {false, true})
            QTest::addRow("mulai, %s", putus ? "putus setelah tercatat" : "ditolak")
                << "WO-0001"
                << "aksi-mulai" << putus << (putus ? "mekanik-0" : "batal")
                << QStringLiteral("WO-0001 mulai dikerjakan oleh Dedi") << QString();
    }
    void pemilihTetapTerbukaSaatGagal() {
        QFETCH(QString, kode);
        QFETCH(QString, tombolBuka);
        QFETCH(bool, putus);
        QFETCH(QString, fokus);
        QFETCH(QString, notis);
        QFETCH(QString, pesan);
        ruteMaster();
        const QString jalur = QStringLiteral("/work-orders/%1/assign-mechanic").arg(kode.right(1));
        u.rute("POST", jalur, [this, kode, putus](const PermintaanTercatat &) {
            if (!putus)
                return Jawaban::galat(409, QStringLiteral("x"), QStringLiteral("Data bentrok."));
            mekanikDiServer(kode, QStringLiteral("Dedi"));
            Jawaban j = Jawaban::data("{}");
            j.gangguan = Gangguan::putus;
            return j;
        });
        buka(penggunaKasir(), kode);
        klik(tombolBuka);
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-mekanik")));
        klikDialog(QStringLiteral("mekanik-0"));
        QVERIFY(pesanDialog(putus ? kiriman::teksDimuatUlang : QStringLiteral("Data bentrok.")));
        QVERIFY(anakTampil(dialog(), QStringLiteral("mekanik-0"))->isEnabled());
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), fokus);

        u.rute("POST", jalur, Jawaban::data("{}"));
        klikDialog(QStringLiteral("mekanik-0"));
        if (notis.isEmpty()) {
            QVERIFY(pesanDialog(pesan));
            klikDialog(QStringLiteral("batal"));
        } else {
            QVERIFY(notisMuncul(notis));
        }
        QVERIFY(putarSampai([&] { return !dialog() && !panel()->aksiBerjalan(); }));
        QCOMPARE(u.log(jalur).size(), putus ? 1 : 2);
    }

    // The mechanic the work order has already: nothing is sent, the picker says so.
    void pemilihMekanikYangSama() {
        ruteMaster();
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        klik(QStringLiteral("tugaskan-mekanik"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-mekanik")));
        klikDialog(QStringLiteral("mekanik-1"));
        QVERIFY(pesanDialog(QStringLiteral("WO-0002 sudah ditugaskan ke Andi.")));
        QVERIFY(ubahan().isEmpty());
        klikDialog(QStringLiteral("batal"));
        QVERIFY(putarSampai([&] { return !dialog() && !panel()->aksiBerjalan(); }));
    }

    // While a change runs the actions and edits wait; the note, the print menu and the
    // typed text, focus and scroll stay.
    void sibukMenonaktifkanTanpaKehilangan() {
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        auto *masukan = anakTampil<QLineEdit>(panel(), QStringLiteral("catatan-baru"));
        masukan->setFocus();
        QTest::keyClicks(masukan, QStringLiteral("cek ulang"));
        panel()->resize(panel()->width(), 300);
        QScrollBar *batang =
            anakTampil<QScrollArea>(panel(), QStringLiteral("gulir-panel"))->verticalScrollBar();
        QVERIFY(putarSampai([&] { return batang->maximum() > 20; }));
        batang->setValue(20);

        wo_api::woSibuk().setel(true);
        for (const char *nama :
             {"aksi-siap-bayar", "aksi-menunggu-part", "batalkan-wo", "ubah-odometer",
              "ubah-keluhan", "ubah-item", "tugaskan-mekanik", "centang-1"})
            QVERIFY2(tombol(QString::fromLatin1(nama)) &&
                         !tombol(QString::fromLatin1(nama))->isEnabled(),
                     nama);
        QVERIFY(tombol(QStringLiteral("cetak-wo"))->isEnabled());
        QVERIFY(tombol(QStringLiteral("kirim-catatan"))->isEnabled());
        QCOMPARE(anakTampil<QLineEdit>(panel(), QStringLiteral("catatan-baru"))->text(),
                 QStringLiteral("cek ulang"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("catatan-baru"));
        QCOMPARE(batang->value(), 20);
        wo_api::woSibuk().setel(false);
        QVERIFY(tombol(QStringLiteral("aksi-siap-bayar"))->isEnabled());
        QCOMPARE(batang->value(), 20);
    }

    // A tick shows at once, stays through a page whose reply predates it and through the
    // reload after it; a refused tick is undone.
    void centangLewatKlik() {
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        // The server records the tick, and each page is read when it is asked for; both
        // replies are held.
        const QString jalurCentang = QStringLiteral("/work-orders/2/items/22/toggle");
        u.rute("POST", jalurCentang, [this](const PermintaanTercatat &) {
            daftar.replace(R"("id":22,"name":"Kampas rem","price":45000,"qty":2)",
                           R"("id":22,"name":"Kampas rem","price":45000,"qty":2,"done":true)");
            return ServerApiUji::tahan(Jawaban::data("{}"));
        });
        u.rute("GET", jalurWo,
               [this](const PermintaanTercatat &p) { return ServerApiUji::tahan(jawabanWo(p)); });
        const auto lepas = u.server.lepasSaatKeluar();
        // The page is read before the tick arrives.
        const qsizetype dibaca = u.log(jalurWo).size();
        QTest::mouseClick(anakTampil<QAbstractButton>(halaman, QStringLiteral("ubin-semua")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return u.log(jalurWo).size() == dibaca + 1; }));
        klik(QStringLiteral("centang-1"));
        QVERIFY(tercentang(1));
        QCOMPARE(teksLabel(panel(), QStringLiteral("judul-item")),
                 QStringLiteral("Pekerjaan & part (2/3 selesai)"));
        // The tick is answered first, then the page read before it.
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 2; }));
        QVERIFY(u.server.lepasSatu(ServerApiUji::jalur(jalurCentang)));
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1 && u.hanyaTertahan(); }));
        QVERIFY(tercentang(1));
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return !anakTampil(halaman, QStringLiteral("bar-muat")); }));
        QCOMPARE(ubahan(), QStringList{"POST /work-orders/2/items/22/toggle"});
        QVERIFY(tercentang(1));

        u.rute("GET", jalurWo, [this](const PermintaanTercatat &p) { return jawabanWo(p); });
        const qsizetype sebelum = u.log(jalurWo).size();
        QTest::mouseClick(anakTampil<QAbstractButton>(halaman, QStringLiteral("muat-ulang")),
                          Qt::LeftButton);
        // The full list, then the page its reply brings: the request count passes through
        // "full list only" for as long as one reply takes, so only the end is waited for.
        QVERIFY(putarSampai([&] {
            const QList<PermintaanTercatat> log = u.log(jalurWo);
            return log.size() == sebelum + 2 && log.at(sebelum).kueri.isEmpty();
        }));
        QVERIFY(putarSampai([&] { return !anakTampil(halaman, QStringLiteral("bar-muat")); }));
        QVERIFY(tercentang(1));

        u.rute("POST", QStringLiteral("/work-orders/2/items/23/toggle"),
               Jawaban::galat(409, QStringLiteral("tahap"), QStringLiteral("Sudah siap bayar.")));
        klik(QStringLiteral("centang-2"));
        QVERIFY(tercentang(2));
        QVERIFY(notisMuncul(QStringLiteral("Sudah siap bayar.")));
        QVERIFY(!tercentang(2));
        QVERIFY(putarSampai([&] { return !anakTampil(halaman, QStringLiteral("bar-muat")); }));
        QVERIFY(!tercentang(2) && tercentang(1));
    }

    void mekanikLainTidakMencentang() {
        buka(mekanik(QStringLiteral("Budi")), QStringLiteral("WO-0002"));
        QVERIFY(!tombol(QStringLiteral("centang-1"))->isEnabled());
        QCOMPARE(teksLabel(panel(), QStringLiteral("info-centang")),
                 QStringLiteral("Item hanya dicentang oleh mekanik yang mengerjakan."));
    }

    void catatanTerlambatDiabaikan() {
        catatanDi(1, R"([{"text":"catatan WO-0001","by":"Andi","at":"2026-12-15T08:10:00"}])",
                  true);
        const auto lepas = u.server.lepasSaatKeluar();
        catatanDi(2, R"([{"text":"catatan WO-0002","by":"Andi","at":"2026-12-15T08:40:00"}])");
        sesi::penggunaAktif().setel(penggunaKasir());
        wo_state::woDipilihAntrean().setel(QStringLiteral("WO-0001"));
        halaman = new AntreanDesktop(penggunaKasir(), {}, jendela.get());
        jendela->layout()->addWidget(halaman);
        QVERIFY(putarSampai([&] { return panel(); }));
        wo_state::woDipilihAntrean().setel(QStringLiteral("WO-0002"));
        QVERIFY(putarSampai([&] { return panel()->wo().kode == QStringLiteral("WO-0002"); }));
        QVERIFY(putarSampai([&] { return anakTampil(panel(), QStringLiteral("catatan-0")); }));
        // The first work order's late reply arrives after the second's.
        QVERIFY(u.server.tungguLaluLepas());
        QVERIFY(putarSampai(LayananUji::sepi));
        const QWidget *c = anakTampil(panel(), QStringLiteral("catatan-0"));
        QCOMPARE(c->findChild<QLabel *>()->text(), QStringLiteral("catatan WO-0002"));
    }

    void catatanPalingBanyakDelapan() {
        QStringList semua;
        for (int i = 0; i < 10; ++i)
            semua << QStringLiteral(
                         R"({"text":"catatan %1","by":"Andi","at":"2026-12-15T08:%2:00"})")
                         .arg(i)
                         .arg(10 + i);
        catatanDi(2, (u'[' + semua.join(u',') + u']').toUtf8());
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        QVERIFY(anakTampil(panel(), QStringLiteral("catatan-7")));
        QVERIFY(!anakTampil(panel(), QStringLiteral("catatan-8")));
    }

    // The note input is emptied only once the note is recorded: after a refusal, or a lost
    // reply whose read-back shows no such note, it stays to be sent again.
    void catatanDikosongkanBilaTercatat_data() {
        QTest::addColumn<bool>("putus");
        QTest::addColumn<bool>("diServer"); // the notes read back hold it
        QTest::addColumn<QString>("notis"); // "" : none
        QTest::newRow("ditolak") << false << false << QStringLiteral("Gagal simpan.");
        QTest::newRow("putus, tercatat") << true << true << QString();
        QTest::newRow("putus, tidak tercatat") << true << false << kiriman::teksDimuatUlang;
    }
    void catatanDikosongkanBilaTercatat() {
        QFETCH(bool, putus);
        QFETCH(bool, diServer);
        QFETCH(QString, notis);
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        Jawaban gagal = Jawaban::galat(500, QStringLiteral("x"), QStringLiteral("Gagal simpan."));
        if (putus)
            gagal.gangguan = Gangguan::putus;
        u.rute("POST", QStringLiteral("/work-orders/2/notes"), gagal);
        if (diServer)
            catatanDi(2, QStringLiteral(R"([{"text":"oli bocor","by":"Sari","at":"%1"}])")
                             .arg(u.sekarang.toString(Qt::ISODate))
                             .toUtf8());
        auto *masukan = anakTampil<QLineEdit>(panel(), QStringLiteral("catatan-baru"));
        QTest::keyClicks(masukan, QStringLiteral(" oli bocor "));
        QTest::keyClick(masukan, Qt::Key_Return);
        if (!notis.isEmpty())
            QVERIFY(notisMuncul(notis));
        QVERIFY(putarSampai([&] {
            return tombol(QStringLiteral("kirim-catatan"))->isEnabled() && LayananUji::sepi();
        }));
        QCOMPARE(u.log(QStringLiteral("/work-orders/2/notes")).size(), 1);
        QCOMPARE(u.log(QStringLiteral("/work-orders/2/notes")).first().badan,
                 QByteArray(R"({"note":"oli bocor"})"));
        QCOMPARE(anakTampil<QLineEdit>(panel(), QStringLiteral("catatan-baru"))->text(),
                 diServer ? QString() : QStringLiteral(" oli bocor "));
        if (diServer)
            QVERIFY(notisTeks().isEmpty());
    }

    // A typed note belongs to its work order: another one selected shows its own input,
    // the note comes back with its work order, is sent there only, and a note recorded
    // while another work order is shown empties its own input, not the one shown.
    void catatanIkutWonya() {
        const auto lepas = u.server.lepasSaatKeluar();
        const auto pilih = [&](const QString &kode) {
            wo_state::woDipilihAntrean().setel(kode);
            return putarSampai([&] { return panel() && panel()->wo().kode == kode; });
        };
        const auto masukan = [&] {
            return anakTampil<QLineEdit>(panel(), QStringLiteral("catatan-baru"));
        };
        sesi::penggunaAktif().setel(penggunaKasir());
        wo_state::woDipilihAntrean().setel(QStringLiteral("WO-0002"));
        halaman = new AntreanDesktop(penggunaKasir(), {}, jendela.get());
        jendela->layout()->addWidget(halaman);
        QVERIFY(putarSampai([&] { return panel() && masukan(); }));
        QTest::keyClicks(masukan(), QStringLiteral("CATATAN UNTUK 002"));
        QVERIFY(pilih(QStringLiteral("WO-0003")));
        QCOMPARE(masukan()->text(), QString());
        klik(QStringLiteral("kirim-catatan"));
        QVERIFY(pilih(QStringLiteral("WO-0002")));
        QCOMPARE(masukan()->text(), QStringLiteral("CATATAN UNTUK 002"));
        QVERIFY(u.log(QStringLiteral("/work-orders/3/notes")).isEmpty());

        // Sent, and WO-0003 shown with a note of its own typed before the reply.
        u.rute("POST", QStringLiteral("/work-orders/2/notes"),
               ServerApiUji::tahan(Jawaban::data("{}")));
        QTest::keyClick(masukan(), Qt::Key_Return);
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));
        QVERIFY(pilih(QStringLiteral("WO-0003")));
        QTest::keyClicks(masukan(), QStringLiteral("CATATAN UNTUK 003"));
        u.server.lepasTertahan();
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(masukan()->text(), QStringLiteral("CATATAN UNTUK 003"));
        QVERIFY(pilih(QStringLiteral("WO-0002")));
        QCOMPARE(masukan()->text(), QString());
        QCOMPARE(u.log(QStringLiteral("/work-orders/2/notes")).size(), 1);
        QCOMPARE(u.log(QStringLiteral("/work-orders/2/notes")).first().badan,
                 QByteArray(R"({"note":"CATATAN UNTUK 002"})"));
        QVERIFY(u.log(QStringLiteral("/work-orders/3/notes")).isEmpty());
    }

    // Closing the page with a dialog, a change or a print pending: nothing is sent for the
    // dialog, nothing touches the gone panel, and the print's notice lands on the page.
    void tutupSaatDialog() {
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        klik(QStringLiteral("aksi-menunggu-part"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-tanya")));
        tutupHalaman();
        klikDialog(QStringLiteral("konfirmasi"));
        QVERIFY(putarSampai([&] { return !dialog(); }));
        // Nothing is sent: a few turns of the event loop pass without a request.
        QTest::qWait(50);
        QVERIFY(ubahan().isEmpty());
    }

    void tutupSaatAksi() {
        buka(penggunaKasir(), QStringLiteral("WO-0001"));
        u.rute("POST", QStringLiteral("/work-orders/1/hold"),
               ServerApiUji::tahan(Jawaban::data("{}")));
        const auto lepas = u.server.lepasSaatKeluar();
        klik(QStringLiteral("aksi-menunggu-part"));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-tanya")));
        klikDialog(QStringLiteral("konfirmasi"));
        QVERIFY(putarSampai([&] { return ubahan().size() == 1; }));
        tutupHalaman();
        u.server.lepasTertahan();
        QVERIFY(putarSampai([] { return !wo_api::woSibuk().nilai(); }));
    }

    void tutupSaatCetak_data() {
        QTest::addColumn<bool>("halamanDitutup");
        QTest::newRow("panel ditutup") << false;
        QTest::newRow("halaman ditutup") << true;
    }
    void tutupSaatCetak() {
        QFETCH(bool, halamanDitutup);
        if (!adaCups())
            QSKIP("Antrean CUPS-PDF tidak tersedia");
        aturKertasWo(KertasCetak::mm80);
        const QString kode = woUntukCetak();
        const auto lepas = u.server.lepasSaatKeluar();
        buka(penggunaKasir(), kode);
        // The fresh copy the print fetches is held until the page is gone.
        tahanSalinan = true;
        menuCetak()->actions().at(1)->trigger();                   // "Kartu gantung"
        QVERIFY(!tombol(QStringLiteral("cetak-wo"))->isEnabled()); // one print at a time
        if (halamanDitutup) {
            tutupHalaman();
        } else {
            klik(QStringLiteral("tutup-panel"));
            QVERIFY(putarSampai([&] { return !panel(); }));
        }
        QVERIFY(u.server.tungguLaluLepas());
        QVERIFY(notisMuncul(QStringLiteral("Dikirim ke PDF."), 30000));
        const QString berkas = tungguBerkasCups(QStringLiteral("Kartu gantung ") + kode);
        QVERIFY(!berkas.isEmpty());
        // The 80 mm roll.
        QVERIFY(std::abs(halamanPdf(berkas).width() - 80 * 72 / 25.4) <= 1.5);
    }

    // A4 paper: only "Perintah kerja" is the A4 document (with the checklists); the others
    // are text laid out at the A4 width.
    void cetakA4() {
        if (!adaCups())
            QSKIP("Antrean CUPS-PDF tidak tersedia");
        aturKertasWo(KertasCetak::a4);
        const QString kode = woUntukCetak();
        u.rute("GET", QStringLiteral("/work-orders/print-checklists"),
               Jawaban::data(R"({"condition":["Lecet"],"inspection":["Rem"]})"));
        buka(penggunaKasir(), kode);
        QCOMPARE(menuCetak()->actions().size(), 2);
        for (const QString &dokumen :
             {QStringLiteral("Kartu gantung"), QStringLiteral("Perintah kerja")}) {
            QAction *pilihan = nullptr;
            for (QAction *a : menuCetak()->actions())
                if (a->text() == dokumen)
                    pilihan = a;
            QVERIFY2(pilihan, qPrintable(dokumen));
            pilihan->trigger();
            QVERIFY(notisMuncul(QStringLiteral("Dikirim ke PDF."), 30000));
            const QString berkas = tungguBerkasCups(dokumen + u' ' + kode);
            QVERIFY2(!berkas.isEmpty(), qPrintable(dokumen));
            QCOMPARE(halamanPdf(berkas).toSize(), QSize(595, 842));
            QCOMPARE(u.log(QStringLiteral("/work-orders/print-checklists")).size(),
                     dokumen == u"Perintah kerja" ? 1 : 0);
            QVERIFY(putarSampai([&] { return tombol(QStringLiteral("cetak-wo"))->isEnabled(); }));
        }
    }

    void lihatLaluBayar() {
        tahapDiServer(QStringLiteral("WO-0002"), QStringLiteral("ready"));
        buka(penggunaKasir(), QStringLiteral("WO-0002"));
        QVERIFY(
            tombol(QStringLiteral("aksi-bayar"))->text().startsWith(QStringLiteral("Bayar Rp ")));
        klik(QStringLiteral("aksi-bayar"));
        QCOMPARE(dibayar, 1);
        QCOMPARE(wo_state::woUntukKasir().nilai()->kode, QStringLiteral("WO-0002"));
        wo_state::woUntukKasir().setel(std::nullopt);
        QVERIFY(ubahan().isEmpty());
    }

    void halamanMengikutiDaftar() {
        buka(penggunaKasir(), QStringLiteral("WO-0001"));
        QList<QAbstractButton *> baris;
        QVERIFY(putarSampai([&] {
            baris.clear();
            for (QAbstractButton *b :
                 halaman->findChildren<QAbstractButton *>(QStringLiteral("baris-wo")))
                if (b->isVisible())
                    baris.append(b);
            return baris.size() == 3;
        }));
        std::sort(baris.begin(), baris.end(),
                  [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        QTest::mouseClick(baris[2], Qt::LeftButton);
        QVERIFY(putarSampai([&] { return panel()->wo().kode == QStringLiteral("WO-0003"); }));
        klik(QStringLiteral("tutup-panel"));
        QVERIFY(putarSampai([&] { return !panel(); }));
        // A permission refresh of the same user reaches the panel.
        wo_state::woDipilihAntrean().setel(QStringLiteral("WO-0002"));
        QVERIFY(putarSampai([&] { return panel(); }));
        QVERIFY(tombol(QStringLiteral("batalkan-wo")));
        sesi::penggunaAktif().setel(
            penggunaKasir().denganIzin(QSet<QString>{QStringLiteral("wo.update")}));
        QVERIFY(putarSampai([&] { return !tombol(QStringLiteral("batalkan-wo")); }));
    }
};

QTEST_MAIN(UjiPanelWo)
#include "panel_wo_test.moc"
