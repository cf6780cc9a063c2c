// The cash-session dialog against the loopback server, on real widgets: opening a
// session with its opening cash, the figures of the running session, counting the
// drawer by denomination, the difference, closing with the totals reloaded just
// before, the failures and busy states, the rights, and the closed sessions.

#include "data/api/sesi.h"
#include "data/api/shift_api.h"
#include "data/keadaan/shift_state.h"
#include "data/ragu/kiriman.h"
#include "screens/kasir/dialog_shift.h"
#include "support/baca_uji.h"
#include "support/layanan_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/ribuan.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace uji;

namespace {

// Runs the dialog through full request cycles: a test sets the answers for a path, opens the
// dialog, clicks and types, then checks the widgets, the shared holders and the requests logged by
// the server. init() restores holders, default answers and log before each test, and cleanup()
// waits for requests still running, so a late reply does not reach the next test. Answers that
// must change midway are lambdas reading shared flags, which lets a POST alter what the next GET
// returns. Many of the expected figures derive from one session whose expected cash is 1815000.
const QString jalurAktif = QStringLiteral("/cash-sessions/current");
const QString jalurRiwayat = QStringLiteral("/cash-sessions");
const QString jalurBuka = QStringLiteral("/cash-sessions/open");
const QString jalurTutup = QStringLiteral("/cash-sessions/close");

// Opened 08.02 local time; Rp 1.815.000 expected in the drawer.
QByteArray shiftJson(qint64 tunai = 1200000) {
    // The expected cash adds up as 500000 + 1200000 - 50000 - 20000 + 100000 + 25000 + 70000 -
    // 10000 = 1815000. cash_transfer counts with its sign turned: -25000 in the reply puts 25000
    // into the drawer.
    QJsonObject o = QJsonDocument::fromJson(R"({"id":12,"opened_at":"2026-03-14T01:02:00Z",
        "opening_cash":500000,"by_method":{"cash":0,"qris":300000,"card":0,"transfer":150000},
        "sale_count":9,"cash_out":50000,"cash_return":20000,"cash_deposit":100000,
        "cash_transfer":-25000,"cash_receivable":70000,"cash_free":-10000,"cash_advance":0})")
                        .object();
    // toObject() returns a copy, so the changed by_method has to be inserted back. Extra cash
    // sales raise the expected cash by the same amount: 1300000 instead of 1200000 gives 1915000.
    QJsonObject metode = o.value(u"by_method").toObject();
    metode.insert(QStringLiteral("cash"), tunai);
    o.insert(QStringLiteral("by_method"), metode);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The session of shiftJson as the server lists it once closed, counted to the rupiah.
const QByteArray riwayatDitutup = R"({"rows":[{"id":12,"opened_at":"2026-03-14T01:02:00Z",
    "closed_at":"2026-03-14T10:00:00Z","opening_cash":500000,"closing_cash":1815000,
    "expected_cash":1815000,"difference":0}]})";

// A connection dropped without a reply: the client can't tell from it whether the request was
// carried out.
Jawaban putus() {
    Jawaban j;
    j.gangguan = Gangguan::putus;
    return j;
}

// Without a list, izin is left at its default, which the rights check takes as no restriction; a
// given list limits the user to what it names.
Pengguna pengguna(std::optional<QStringList> izin) {
    Pengguna p{.nama = QStringLiteral("Sari"), .peran = Peran::kasir};
    if (izin)
        p.izin = QSet<QString>(izin->begin(), izin->end());
    return p;
}

// "label | value" of every label-and-value row under `w`, in order.
QStringList baris(const QWidget *w) {
    // The label has to be the first QLabel of its row and the value the second, as both are picked
    // by position.
    QStringList hasil;
    for (const QWidget *b : w->findChildren<QWidget *>(QStringLiteral("baris-nilai"))) {
        const QList<QLabel *> l = b->findChildren<QLabel *>();
        hasil.append(l.value(0)->text() + QStringLiteral(" | ") + l.value(1)->text());
    }
    return hasil;
}

} // namespace

// Keeps one server setup for the whole run and one dialog per test. The helpers act on or read the
// dialog, set an answer, or read the request log; the log has to be cleared before a step whose
// requests are to be compared on their own.
class UjiDialogShift : public QObject, DenganJendela {
    Q_OBJECT
    LayananUji u;
    // Set when the dialog's task has ended; each buka() brings a fresh flag.
    std::shared_ptr<bool> tertutup;

    // Opens the dialog and returns it once its first load is done, or null if the window or the
    // load fails, hence the QVERIFY around each call. The wait is in two steps because the idle
    // check alone could pass before the first request has gone out; the history request is the
    // second one of that load.
    QWidget *buka() {
        if (!bukaJendela())
            return nullptr;
        tertutup = mulaiLepas(dialog_shift::tampilkanShiftKas(jendela.get()));
        // The load started at opening is in before a test goes on.
        if (!putarSampai([&] { return !u.log(jalurRiwayat).isEmpty(); }) ||
            !putarSampai(LayananUji::sepi))
            return nullptr;
        return dialog();
    }
    // The tile of one denomination: its count and its two steppers.
    QWidget *ubin(qint64 pecahan) const { return anak(QStringLiteral("pecahan-%1").arg(pecahan)); }
    // Uses click() rather than mouse events, so the steppers work wherever they are placed and
    // thousands of presses need no positioning.
    void langkah(qint64 pecahan, const char *tombol, int kali = 1) const {
        auto *t = ubin(pecahan)->findChild<QAbstractButton *>(QLatin1String(tombol));
        for (int i = 0; i < kali; ++i)
            t->click();
    }
    QString hitung(qint64 pecahan) const {
        return ubin(pecahan)->findChild<QLabel *>(QStringLiteral("hitung"))->text();
    }
    // The JSON body of the single request to a path. With none or several, the object holds their
    // number instead, for example {"jumlah": 2}, so the caller's comparison fails and shows the
    // count.
    QJsonObject badanSatu(const QString &jalur) const {
        const QList<PermintaanTercatat> log = u.log(jalur);
        if (log.size() != 1)
            return {{QStringLiteral("jumlah"), log.size()}};
        return QJsonDocument::fromJson(log.first().badan).object();
    }
    // The requests in the order the server received them; one resent by the network
    // layer over a dropped connection counts once.
    QStringList urutan() const {
        QStringList hasil;
        // The length of the prefix that the server puts before a path, cut off so that entries
        // read like GET /cash-sessions.
        const qsizetype akar = ServerApiUji::jalur(QString()).size();
        for (const PermintaanTercatat &p : u.server.log()) {
            const QString entri =
                QString::fromLatin1(p.metode) + QLatin1Char(' ') + p.jalur.mid(akar);
            // Only neighbours are folded together: the same request before and after a POST stays
            // as two entries, while two equal ones in a row show as one. Where the number of
            // requests matters, the tests count with u.log().
            if (hasil.isEmpty() || hasil.last() != entri)
                hasil.append(entri);
        }
        return hasil;
    }
    // Confirms (or not) the close and waits for the confirmation to go: a click on the
    // button `tombol`, Escape when it is empty, or "Enter" on the button that has the focus.
    void jawabKonfirmasi(const QString &tombol) {
        QWidget *k = nullptr;
        QVERIFY(putarSampai([&] {
            k = dialog();
            return k && k->objectName() == QStringLiteral("konfirmasi-tutup-shift");
        }));
        // Both keys go to whatever has the focus, so these cases also depend on where the
        // confirmation places it when it opens.
        if (tombol.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (tombol == QLatin1String("Enter"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::mouseClick(k->findChild<QPushButton *>(tombol), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return namaDialog() == "dialog-shift"; }));
    }
    // Changes just the answer of the server; the holders and the dialog keep the old session until
    // the next load.
    void ruteBerjalan(qint64 tunai = 1200000) {
        u.rute("GET", jalurAktif, Jawaban::data(shiftJson(tunai)));
    }

private Q_SLOTS:
    void initTestCase() {
        // The expected clock times are local ones, 08.02 for 01:02 UTC, so they hold only with the
        // test time zone in place.
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji dialog_shift"));
    }

    void cleanupTestCase() { QVERIFY(putarSampai(LayananUji::sepi)); }

    // The holders are shared by the whole process and the answers by the whole class, so both go
    // back to a signed-in user without a rights list, no session and an empty history. The opening
    // path gets no answer here; tests that open a session set their own.
    void init() {
        sesi::penggunaAktif().setel(pengguna(std::nullopt));
        shift_state::shiftAktif().setel(std::nullopt);
        shift_api::totalShiftAktif().setel(std::nullopt);
        shift_state::riwayatShift().setel({});
        u.rute("GET", jalurAktif, Jawaban::data("null"));
        u.rute("GET", jalurRiwayat, Jawaban::data(R"({"rows":[]})"));
        u.rute("POST", jalurTutup, Jawaban::data("null"));
        // buka() waits for a history request in the log, so entries of an earlier test would let
        // it go on too soon.
        u.server.bersihkanLog();
    }

    void cleanup() {
        jendela.reset();
        hapusTertunda();
        // Requests a test left on their way end before the next one starts.
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    // The izin column has no effect when masuk is false or semuaIzin is true. Either of the two
    // create rights is enough by itself; the read and update rights are not.
    void bisaKelolaShift_data() {
        QTest::addColumn<bool>("masuk");
        QTest::addColumn<bool>("semuaIzin");
        QTest::addColumn<QStringList>("izin");
        QTest::addColumn<bool>("bisa");
        QTest::newRow("belum masuk") << false << false << QStringList() << true;
        QTest::newRow("tanpa daftar izin") << true << true << QStringList() << true;
        QTest::newRow("tutup-shift.create")
            << true << false << QStringList{"tutup-shift.create"} << true;
        QTest::newRow("kasir.create") << true << false << QStringList{"kasir.create"} << true;
        QTest::newRow("tanpa keduanya")
            << true << false << QStringList{"kasir.read", "kasir.update"} << false;
    }
    void bisaKelolaShift() {
        QFETCH(bool, masuk);
        QFETCH(bool, semuaIzin);
        QFETCH(QStringList, izin);
        QFETCH(bool, bisa);
        sesi::penggunaAktif().setel(
            masuk ? std::optional(pengguna(semuaIzin ? std::nullopt : std::optional(izin)))
                  : std::nullopt);
        QCOMPARE(dialog_shift::bisaKelolaShift(), bisa);
    }

    // Loaded totals win over the opening cash alone, and the session decides whether there are
    // totals at all.
    void totalShiftSaatIni() {
        QCOMPARE(dialog_shift::totalShiftSaatIni(), std::nullopt);
        // A session whose totals have not come in yet: its opening cash and nothing else.
        shift_state::shiftAktif().setel(ShiftKas{.id = QStringLiteral("api-3"), .kasAwal = 300000});
        QCOMPARE(dialog_shift::totalShiftSaatIni(), TotalShift{.kasAwal = 300000});
        const TotalShift total{.jumlahTransaksi = 2, .kasKeluar = 5, .kasAwal = 300000};
        shift_api::totalShiftAktif().setel(total);
        QCOMPARE(dialog_shift::totalShiftSaatIni(), total);
        // The totals holder is still filled here; without a session the result is empty all the
        // same.
        shift_state::shiftAktif().setel(std::nullopt);
        QCOMPARE(dialog_shift::totalShiftSaatIni(), std::nullopt);
    }

    void segarkanShiftMemuatDuaDuanya() {
        ruteBerjalan();
        tunggu(dialog_shift::segarkanShift());
        QCOMPARE(urutan(), (QStringList{"GET /cash-sessions/current", "GET /cash-sessions"}));
        // Server ids get the prefix api-, so id 12 of the reply becomes api-12.
        QCOMPARE(shift_state::shiftAktif().nilai()->id, QStringLiteral("api-12"));
        QCOMPARE(dialog_shift::totalShiftSaatIni()->kasDiharapkan(), 1815000);
    }

    void bukaShift_data() {
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QString>("cepat");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("teksMedan");
        QTest::addColumn<qint64>("kasAwal");
        QTest::newRow("kosong") << QString() << QString() << false << QString() << qint64(0);
        QTest::newRow("diketik, Enter") << QStringLiteral("250000") << QString() << true
                                        << QStringLiteral("250.000") << qint64(250000);
        QTest::newRow("jumlah cepat 1 juta")
            << QString() << QStringLiteral("cepat-1000000") << false << QStringLiteral("1.000.000")
            << qint64(1000000);
        // The shortcut fills in 100000 and the 5 is typed behind it: 1000005, regrouped as
        // 1.000.005.
        QTest::newRow("cepat lalu diketik")
            << QStringLiteral("5") << QStringLiteral("cepat-100000") << false
            << QStringLiteral("1.000.005") << qint64(1000005);
    }
    void bukaShift() {
        QFETCH(QString, ketik);
        QFETCH(QString, cepat);
        QFETCH(bool, enter);
        QFETCH(QString, teksMedan);
        QFETCH(qint64, kasAwal);
        // Held by shared pointer because the handlers are kept by a server that outlives this
        // function; a captured reference to a local would dangle.
        auto dibuka = std::make_shared<bool>(false);
        u.rute("GET", jalurAktif, [dibuka](const PermintaanTercatat &) {
            return Jawaban::data(*dibuka ? shiftJson() : QByteArray("null"));
        });
        u.rute("POST", jalurBuka, [dibuka](const PermintaanTercatat &) {
            *dibuka = true;
            // The reply itself carries no session; the running view follows from the next GET,
            // which now sees the flag set.
            return Jawaban::data("null");
        });
        QVERIFY(buka());
        QCOMPARE(teks("judul"), QStringLiteral("Shift & Kas"));
        auto *medan = anak<QLineEdit>(QStringLiteral("kas-awal"));
        QVERIFY(medan);
        // The field has the focus from the start, so typing and Enter work without a click first.
        QCOMPARE(QApplication::focusWidget(), medan);
        QCOMPARE(anak<QPushButton>(QStringLiteral("tombol-buka"))->text(),
                 QStringLiteral("Buka Shift"));
        if (!cepat.isEmpty())
            klik(cepat);
        QTest::keyClicks(medan, ketik);
        QCOMPARE(medan->text(), teksMedan);
        if (enter)
            QTest::keyClick(medan, Qt::Key_Return);
        else
            klik(QStringLiteral("tombol-buka"));

        QVERIFY(putarSampai([&] { return anak(QStringLiteral("kartu-berjalan")) != nullptr; }));
        // An empty field is sent as opening_cash 0, not left out of the body.
        QCOMPARE(badanSatu(jalurBuka), (QJsonObject{{QStringLiteral("opening_cash"), kasAwal}}));
        // The first two come from the opening of the dialog. After the POST the session is read
        // again but the history is not, as an opening adds no closed session.
        QCOMPARE(urutan(), (QStringList{"GET /cash-sessions/current", "GET /cash-sessions",
                                        "POST /cash-sessions/open", "GET /cash-sessions/current"}));
        // The field outlives the change of view and is emptied by a successful opening, so the
        // amount does not wait in the next form.
        QCOMPARE(medan->text(), QString());
        QVERIFY(!anak(QStringLiteral("galat-shift")));
    }

    void bukaShiftGagal_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("galat");
        // A refusal shows the server's own message; replies without a readable error fall back to
        // the text about reading again. The delay leaves time to look at the busy state.
        QTest::newRow("ditolak server, lambat")
            << ServerApiUji::tunda(
                   Jawaban::galat(409, QStringLiteral("shift_sudah_buka"),
                                  QStringLiteral("Shift sudah dibuka di kasir lain.")),
                   300)
            << QStringLiteral("Shift sudah dibuka di kasir lain.");
        // Nothing opened (the server still has none): the text says the state was read again.
        QTest::newRow("koneksi putus") << putus() << kiriman::teksDimuatUlang;
        QTest::newRow("balasan bukan JSON")
            << Jawaban::json(502, "<html>") << kiriman::teksDimuatUlang;
    }
    void bukaShiftGagal() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, galat);
        u.rute("POST", jalurBuka, jawaban);
        QVERIFY(buka());
        auto *medan = anak<QLineEdit>(QStringLiteral("kas-awal"));
        QTest::keyClicks(medan, QStringLiteral("150000"));
        auto *tombol = anak<QPushButton>(QStringLiteral("tombol-buka"));
        QTest::mouseClick(tombol, Qt::LeftButton);
        // Only the delayed row is sure to be still waiting at this point.
        if (jawaban.gangguan == Gangguan::tundaSebelumHeader) {
            QCOMPARE(tombol->text(), QStringLiteral("Membuka…"));
            QVERIFY(!tombol->isEnabled());
            // Enter while busy starts nothing.
            QTest::keyClick(medan, Qt::Key_Return);
        }
        QVERIFY(putarSampai([&] { return tombol->isEnabled(); }));
        QCOMPARE(tombol->text(), QStringLiteral("Buka Shift"));
        QCOMPARE(teks("galat-shift"), galat);
        QCOMPARE(medan->text(), QStringLiteral("150.000"));
        // A dropped connection may be sent twice by the network layer itself.
        if (jawaban.gangguan == Gangguan::tundaSebelumHeader)
            QCOMPARE(u.log(jalurBuka).size(), 1);
        else
            QVERIFY(!u.log(jalurBuka).isEmpty());
        // Trying again clears the error first.
        u.rute("POST", jalurBuka, ServerApiUji::tunda(Jawaban::data("null"), 300));
        QTest::mouseClick(tombol, Qt::LeftButton);
        // Looked at right after the click, with the answer still delayed, so it is the press and
        // not the reply that removes the message.
        QVERIFY(!anak(QStringLiteral("galat-shift")));
    }

    // The rows of a lost reply to an opening or a close: whether the server carried it out
    // before the drop, and whether the read after the drop fails; what the first press
    // shows (none: carried out) and how many posts went out in the end.
    static void barisTanpaBalasan() {
        // Shared by opening and closing. In the second row nothing was carried out, so the second
        // press posts again, 2 in all; in the third the second press finds the work done and posts
        // nothing more, so the count stays 1.
        QTest::addColumn<bool>("tercatat");
        QTest::addColumn<bool>("bacaGagal");
        QTest::addColumn<QString>("galat");
        QTest::addColumn<int>("post");
        QTest::newRow("tercatat lalu putus") << true << false << QString() << 1;
        QTest::newRow("putus sebelum tercatat") << false << false << kiriman::teksDimuatUlang << 2;
        QTest::newRow("tercatat, pembacaan gagal") << true << true << kiriman::teksTakPasti << 1;
    }

    // Opening whose reply was lost: the server's session is read at once. Opened: the
    // running view, as after a reply; not opened: the form with its input and the re-read
    // text. A read that fails leaves the doubt, and the next press reads the session first
    // rather than being refused by the server ("Masih ada shift yang terbuka.").
    void bukaTanpaBalasan_data() { barisTanpaBalasan(); }
    void bukaTanpaBalasan() {
        QFETCH(bool, tercatat);
        QFETCH(bool, bacaGagal);
        QFETCH(QString, galat);
        QFETCH(int, post);
        auto dibuka = std::make_shared<bool>(false);
        auto bacaPutus = std::make_shared<bool>(false);
        // Reading fails only after the POST has set bacaPutus, so the load at opening still
        // succeeds.
        u.rute("GET", jalurAktif, [dibuka, bacaPutus](const PermintaanTercatat &) {
            return *bacaPutus ? putus() : Jawaban::data(*dibuka ? shiftJson() : QByteArray("null"));
        });
        u.rute("POST", jalurBuka,
               [dibuka, bacaPutus, tercatat, bacaGagal](const PermintaanTercatat &) {
                   *dibuka = tercatat;
                   *bacaPutus = bacaGagal;
                   // The flags change before the connection drops: with tercatat set, the server
                   // has done its work and just the reply is lost.
                   return putus();
               });
        QVERIFY(buka());
        auto *medan = anak<QLineEdit>(QStringLiteral("kas-awal"));
        QTest::keyClicks(medan, QStringLiteral("150000"));
        klik(QStringLiteral("tombol-buka"));
        // An empty galat means that the read after the drop already found the session, so no
        // second press is needed.
        if (!galat.isEmpty()) {
            QVERIFY(putarSampai([&] { return anak(QStringLiteral("galat-shift")) != nullptr; }));
            QCOMPARE(teks("galat-shift"), galat);
            QCOMPARE(medan->text(), QStringLiteral("150.000"));
            QVERIFY(anak(QStringLiteral("form-buka")));
            *bacaPutus = false;
            // This answer would open the session, but when tercatat is set it must stay unused;
            // the post count below shows whether it was.
            u.rute("POST", jalurBuka, [dibuka](const PermintaanTercatat &) {
                *dibuka = true;
                return Jawaban::data("null");
            });
            klik(QStringLiteral("tombol-buka"));
        }
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("kartu-berjalan")) != nullptr; }));
        // Waits until nothing is under way, so that a late POST can't slip past the count.
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(!anak(QStringLiteral("galat-shift")));
        QCOMPARE(u.log(jalurBuka).size(), post);
        QVERIFY(shift_state::shiftAktif().nilai());
    }

    // Closing whose reply was lost: the server's sessions are read at once. Closed: the
    // summary with the difference, as after a reply; still open: the form with its input,
    // and the next press closes it. A read that fails leaves the doubt, and the next press
    // settles it before sending anything.
    void tutupTanpaBalasan_data() { barisTanpaBalasan(); }
    void tutupTanpaBalasan() {
        QFETCH(bool, tercatat);
        QFETCH(bool, bacaGagal);
        QFETCH(QString, galat);
        QFETCH(int, post);
        auto ditutup = std::make_shared<bool>(false);
        auto bacaPutus = std::make_shared<bool>(false);
        // This answer and the history below hang on the same flag, so a close that was carried out
        // takes the session off the current path and puts it into the history at once.
        u.rute("GET", jalurAktif, [ditutup, bacaPutus](const PermintaanTercatat &) {
            return *bacaPutus ? putus()
                              : Jawaban::data(*ditutup ? QByteArray("null") : shiftJson());
        });
        u.rute("GET", jalurRiwayat, [ditutup](const PermintaanTercatat &) {
            return Jawaban::data(*ditutup ? riwayatDitutup : QByteArray(R"({"rows":[]})"));
        });
        u.rute("POST", jalurTutup,
               [ditutup, bacaPutus, tercatat, bacaGagal](const PermintaanTercatat &) {
                   *ditutup = tercatat;
                   *bacaPutus = bacaGagal;
                   return putus();
               });
        QVERIFY(buka());
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("kas-fisik")), QStringLiteral("1815000"));
        klik(QStringLiteral("tombol-tutup"));
        jawabKonfirmasi(QStringLiteral("ya"));
        if (!galat.isEmpty()) {
            QVERIFY(putarSampai([&] { return anak(QStringLiteral("galat-shift")) != nullptr; }));
            QCOMPARE(teks("galat-shift"), galat);
            // While the outcome is in doubt, or the close is known not to have happened, the
            // running view and the counted cash stay for another press.
            QVERIFY(anak(QStringLiteral("kartu-berjalan")));
            QCOMPARE(anak<QLineEdit>(QStringLiteral("kas-fisik"))->text(),
                     QStringLiteral("1.815.000"));
            *bacaPutus = false;
            u.rute("POST", jalurTutup, [ditutup](const PermintaanTercatat &) {
                *ditutup = true;
                return Jawaban::data("null");
            });
            klik(QStringLiteral("tombol-tutup"));
            // The second press asks for confirmation again, also in the row where no further POST
            // follows.
            jawabKonfirmasi(QStringLiteral("ya"));
        }
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("hasil-shift")) != nullptr; }));
        QCOMPARE(baris(anak(QStringLiteral("hasil-shift"))),
                 (QStringList{"Kas diharapkan | Rp 1.815.000", "Kas fisik | Rp 1.815.000",
                              "Selisih | Pas ✓"}));
        QCOMPARE(u.log(jalurTutup).size(), post);
        QVERIFY(!shift_state::shiftAktif().nilai());
        // Whether found by reading or confirmed by a reply, the closed session ends up in the
        // history once.
        QCOMPARE(shift_state::riwayatShift().nilai().size(), 1);
    }

    // A close whose reply was lost, its session closed on the server but not yet among the
    // closed ones it lists: the dialog says so, and once a later check finds the session,
    // the dialog still open shows the summary in place of the refusal. Nothing is sent twice.
    void tutupRaguRingkasanMenyusul() {
        // Two flags make the gap between the two reads: after the POST the current path has no
        // session, yet the history leaves it out until terdaftar is set.
        auto ditutup = std::make_shared<bool>(false);
        auto terdaftar = std::make_shared<bool>(false);
        u.rute("GET", jalurAktif, [ditutup](const PermintaanTercatat &) {
            return Jawaban::data(*ditutup ? QByteArray("null") : shiftJson());
        });
        u.rute("GET", jalurRiwayat, [ditutup, terdaftar](const PermintaanTercatat &) {
            return Jawaban::data(*ditutup && *terdaftar ? riwayatDitutup
                                                        : QByteArray(R"({"rows":[]})"));
        });
        u.rute("POST", jalurTutup, [ditutup](const PermintaanTercatat &) {
            *ditutup = true;
            return putus();
        });
        QVERIFY(buka());
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("kas-fisik")), QStringLiteral("1815000"));
        klik(QStringLiteral("tombol-tutup"));
        jawabKonfirmasi(QStringLiteral("ya"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("galat-shift")) != nullptr; }));
        QCOMPARE(teks("galat-shift"), kiriman::teksDimuatUlang);
        QVERIFY(!anak(QStringLiteral("hasil-shift")));
        *terdaftar = true;
        // The refresh is started beside the dialog, not by a press in it; the open dialog has to
        // pick up the outcome by itself.
        mulaiLepas(dialog_shift::segarkanShift());
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("hasil-shift")) != nullptr; }));
        QCOMPARE(baris(anak(QStringLiteral("hasil-shift"))),
                 (QStringList{"Kas diharapkan | Rp 1.815.000", "Kas fisik | Rp 1.815.000",
                              "Selisih | Pas ✓"}));
        QVERIFY(!anak(QStringLiteral("galat-shift")));
        QCOMPARE(u.log(jalurTutup).size(), 1);
        QVERIFY(!shift_api::shiftRagu().nilai());
    }

    void angkaShiftBerjalan() {
        ruteBerjalan();
        QVERIFY(buka());
        QWidget *kartu = anak(QStringLiteral("kartu-berjalan"));
        QVERIFY(kartu);
        QStringList teksKartu;
        for (const QLabel *l : kartu->findChildren<QLabel *>())
            teksKartu.append(l->text());
        QCOMPARE(teksKartu, (QStringList{"Shift berjalan · sejak 14 Mar 2026 08.02", "Sari",
                                         "Kas diharapkan di laci", "Rp 1.815.000"}));
        // cash_transfer arrives as -25000 and shows as + Rp 25.000, while cash_deposit gives the
        // Uang muka row. The rows from the opening cash down to the last correction add up to the
        // final one.
        QCOMPARE(baris(anak(QStringLiteral("perhitungan-kas"))),
                 (QStringList{"Kas awal | Rp 500.000", "Penjualan tunai | + Rp 1.200.000",
                              "Pengeluaran tunai | - Rp 50.000", "Retur tunai | - Rp 20.000",
                              "Setoran / tarik tunai | + Rp 25.000",
                              "Uang muka tunai (bersih) | + Rp 100.000",
                              "Cicilan piutang tunai | + Rp 70.000",
                              "Penerimaan gratis tunai (bersih) | - Rp 10.000",
                              "Kas diharapkan | Rp 1.815.000"}));
        // The total covers the non-cash methods as well: 1200000 + 300000 + 150000 = 1650000. The
        // card method, at 0, gets no row.
        QCOMPARE(baris(anak(QStringLiteral("penjualan-shift"))),
                 (QStringList{"Jumlah transaksi | 9", "Tunai | Rp 1.200.000", "QRIS | Rp 300.000",
                              "Transfer bank | Rp 150.000", "Total penjualan | Rp 1.650.000"}));
        // A reload while the dialog is open shows at once.
        ruteBerjalan(1300000);
        tunggu(shift_api::muatShiftAktif());
        QVERIFY(
            putarSampai([&] { return teks("kas-diharapkan") == QStringLiteral("Rp 1.915.000"); }));
    }

    // The counter writes the sum into the field; the close then posts it, and the result
    // is computed from the totals reloaded right before the post: a sale made at another
    // desk since the dialog opened counts.
    void tutupDenganPecahan() {
        ruteBerjalan();
        QVERIFY(buka());
        QVERIFY(!anak(QStringLiteral("hitung-pecahan")));
        auto *pecahan = anak<QPushButton>(QStringLiteral("tombol-pecahan"));
        QCOMPARE(pecahan->text(), QStringLiteral("Hitung per pecahan"));
        QTest::mouseClick(pecahan, Qt::LeftButton);
        QCOMPARE(pecahan->text(), QStringLiteral("Sembunyikan hitung pecahan"));
        QVERIFY(anak(QStringLiteral("hitung-pecahan")));
        // 3 x 100000 + 2 x 500 = 301000. Against the expected 1815000 that is 1514000 too little,
        // shown without a minus sign since the label already says Kurang.
        langkah(100000, "tambah", 3);
        langkah(500, "tambah", 2);
        auto *fisik = anak<QLineEdit>(QStringLiteral("kas-fisik"));
        QCOMPARE(fisik->text(), QStringLiteral("301.000"));
        QCOMPARE(hitung(100000), QStringLiteral("3"));
        QCOMPARE(teks("label-selisih"), QStringLiteral("Kurang"));
        QCOMPARE(teks("nilai-selisih"), QStringLiteral("Rp 1.514.000"));
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("catatan")), QStringLiteral(" cek lagi"));

        // Raises cash sales by 300000 on the server while the dialog still shows 1815000. Clearing
        // the log leaves just the requests of the close to compare.
        ruteBerjalan(1500000);
        u.server.bersihkanLog();
        klik(QStringLiteral("tombol-tutup"));
        QWidget *k = nullptr;
        QVERIFY(putarSampai([&] { return (k = dialog()) && k->objectName() != "dialog-shift"; }));
        QStringList teksK;
        for (const QLabel *l : k->findChildren<QLabel *>())
            teksK.append(l->text());
        QCOMPARE(teksK, (QStringList{"Tutup shift?",
                                     "Kas fisik Rp 301.000 akan dicatat dan shift ditutup. Setelah "
                                     "ini transaksi berikutnya butuh shift baru."}));
        QCOMPARE(k->findChild<QPushButton *>(QStringLiteral("batal"))->text(),
                 QStringLiteral("Batal"));
        jawabKonfirmasi(QStringLiteral("ya"));

        QVERIFY(putarSampai([&] { return anak(QStringLiteral("hasil-shift")) != nullptr; }));
        // The reload has to come before the POST, as the expected cash is fixed from it: 2115000
        // rather than the 1815000 on screen. No history read is among these requests, so the new
        // entry checked below comes from the client's own figures.
        QCOMPARE(urutan(),
                 (QStringList{"GET /cash-sessions/current", "POST /cash-sessions/close"}));
        // The note is sent as typed, its leading space included.
        QCOMPARE(badanSatu(jalurTutup),
                 (QJsonObject{{QStringLiteral("closing_cash"), 301000},
                              {QStringLiteral("note"), QStringLiteral(" cek lagi")}}));
        QWidget *hasil = anak(QStringLiteral("hasil-shift"));
        // 301000 - 2115000 = -1814000: the result uses the reloaded expectation, not the
        // difference shown earlier in the form.
        QCOMPARE(baris(hasil), (QStringList{"Kas diharapkan | Rp 2.115.000",
                                            "Kas fisik | Rp 301.000", "Kurang | Rp 1.814.000"}));
        QVERIFY(anak(QStringLiteral("lencana-selisih")));
        QCOMPARE(teks("judul-hasil"), QStringLiteral("Shift ditutup"));
        QCOMPARE(shift_state::riwayatShift().nilai().first().kasDiharapkan, 2115000);
        // Closing the session doesn't close the dialog: the summary stays until selesai is
        // pressed.
        QVERIFY(!*tertutup);
        klik(QStringLiteral("selesai"));
        QVERIFY(putarSampai([&] { return *tertutup; }));
    }

    void hasilPas() {
        ruteBerjalan();
        QVERIFY(buka());
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("kas-fisik")), QStringLiteral("1815000"));
        klik(QStringLiteral("tombol-tutup"));
        jawabKonfirmasi(QStringLiteral("ya"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("hasil-shift")) != nullptr; }));
        QCOMPARE(baris(anak(QStringLiteral("hasil-shift"))),
                 (QStringList{"Kas diharapkan | Rp 1.815.000", "Kas fisik | Rp 1.815.000",
                              "Selisih | Pas ✓"}));
        QVERIFY(anak(QStringLiteral("lencana-pas")));
        // An empty note leaves the key out of the body rather than sending an empty string.
        QCOMPARE(badanSatu(jalurTutup), (QJsonObject{{QStringLiteral("closing_cash"), 1815000}}));
    }

    void hitunganDibatasi() {
        ruteBerjalan();
        QVERIFY(buka());
        klik(QStringLiteral("tombol-pecahan"));
        auto *fisik = anak<QLineEdit>(QStringLiteral("kas-fisik"));
        auto *tutup = anak<QPushButton>(QStringLiteral("tombol-tutup"));
        // Nothing counted is not the same as 0: a blank field keeps the close disabled.
        QVERIFY(!tutup->isEnabled());
        // Stepping down at 0 has no effect and in particular writes no 0 into the field.
        langkah(200, "kurang");
        QCOMPARE(hitung(200), QStringLiteral("0"));
        QCOMPARE(fisik->text(), QString());
        // Counts back at zero empty the field.
        langkah(100, "tambah");
        QCOMPARE(fisik->text(), QStringLiteral("100"));
        QVERIFY(tutup->isEnabled());
        langkah(100, "kurang");
        QCOMPARE(fisik->text(), QString());
        QVERIFY(!tutup->isEnabled());
        // With the field empty again there is no counted amount to compare, so the difference goes
        // too.
        QVERIFY(!anak(QStringLiteral("panel-selisih")));
        // Every click is a whole recount: the cap is reached once, at the end.
        langkah(100000, "tambah", 10000);
        // 10000 presses are one more than the cap of 9999: the last changes nothing, and 9999 x
        // 100000 = 999900000.
        QCOMPARE(hitung(100000), QStringLiteral("9999"));
        QCOMPARE(fisik->text(), QStringLiteral("999.900.000"));
        QCOMPARE(teks("label-selisih"), QStringLiteral("Lebih"));
        QVERIFY(tutup->isEnabled());
        // Typing by hand leaves the counts; the next count overwrites the field.
        fisik->clear();
        QTest::keyClicks(fisik, QStringLiteral("5000"));
        // The counter writes to the field but does not read it back, so the hand-typed 5000 is
        // lost at the next step: 999900000 + 100 = 999900100.
        QCOMPARE(hitung(100000), QStringLiteral("9999"));
        langkah(100, "tambah");
        QCOMPARE(fisik->text(), QStringLiteral("999.900.100"));
        // The counter hides again; the counts stay.
        klik(QStringLiteral("tombol-pecahan"));
        QVERIFY(!anak(QStringLiteral("hitung-pecahan")));
    }

    void selisih_data() {
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("nilai");
        QTest::newRow("pas") << QStringLiteral("1815000") << QStringLiteral("Kas pas")
                             << QStringLiteral("✓");
        // 1800000 - 1815000 = -15000, and in the next row 1900000 - 1815000 = 85000; the panel
        // shows the size and the label the direction.
        QTest::newRow("kurang") << QStringLiteral("1800000") << QStringLiteral("Kurang")
                                << QStringLiteral("Rp 15.000");
        QTest::newRow("lebih") << QStringLiteral("1900000") << QStringLiteral("Lebih")
                               << QStringLiteral("Rp 85.000");
        // A typed 0 is the count of an empty drawer, 0 - 1815000, so the panel shows and the close
        // is allowed, unlike with a blank field.
        QTest::newRow("nol tetap angka")
            << QStringLiteral("0") << QStringLiteral("Kurang") << QStringLiteral("Rp 1.815.000");
    }
    void selisih() {
        QFETCH(QString, ketik);
        QFETCH(QString, label);
        QFETCH(QString, nilai);
        ruteBerjalan();
        QVERIFY(buka());
        QVERIFY(!anak(QStringLiteral("panel-selisih")));
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("kas-fisik")), ketik);
        QCOMPARE(teks("label-selisih"), label);
        QCOMPARE(teks("nilai-selisih"), nilai);
        QVERIFY(anak<QPushButton>(QStringLiteral("tombol-tutup"))->isEnabled());
    }

    // Cash that is no whole amount stays as typed and is refused under its own field while it
    // is there: the action waits and nothing goes out, neither as 0 nor as the digits run
    // together; mending it takes the refusal away.
    void kasDitolak_data() {
        QTest::addColumn<bool>("berjalan");
        QTest::addColumn<QString>("ketikan");
        QTest::addColumn<QString>("tampil");
        QTest::addColumn<int>("hapus"); // backspaces that mend it
        QTest::addColumn<QString>("galat");
        // Three backspaces take off the comma and both decimals, leaving the valid 150.000.
        QTest::newRow("kas awal berpecahan") << false << "150000,50"
                                             << "150.000,50" << 3 << ribuan::teksTakTerbaca;
        QTest::newRow("kas fisik berpecahan") << true << "150000,50"
                                              << "150.000,50" << 3 << ribuan::teksTakTerbaca;
        // The first four digits are grouped as 1.500 before the typed point and the 5 follow,
        // hence two points; two backspaces lead back to 1.500.
        QTest::newRow("kas fisik titik desimal") << true << "1500.5"
                                                 << "1.500.5" << 2 << ribuan::teksTakTerbaca;
        // With 0 backspaces the test ends after the refusal: the offending sign is at the front,
        // where a backspace at the end does not reach it.
        QTest::newRow("kas fisik minus") << true << "-150000"
                                         << "-150000" << 0 << ribuan::teksTakTerbaca;
        QTest::newRow("kas awal eksponen") << false << "1e5"
                                           << "1e5" << 2 << ribuan::teksTakTerbaca;
        QTest::newRow("kas fisik sebelas digit") << true << "15000000000"
                                                 << "1.500.000.0000" << 1 << ribuan::teksBatas;
    }
    void kasDitolak() {
        QFETCH(bool, berjalan);
        QFETCH(QString, ketikan);
        QFETCH(QString, tampil);
        QFETCH(int, hapus);
        QFETCH(QString, galat);
        if (berjalan)
            ruteBerjalan();
        QVERIFY(buka());
        const QString nama = berjalan ? QStringLiteral("kas-fisik") : QStringLiteral("kas-awal");
        auto *medan = anak<QLineEdit>(nama);
        auto *tombol = anak<QPushButton>(berjalan ? QStringLiteral("tombol-tutup")
                                                  : QStringLiteral("tombol-buka"));
        // Drops the requests of the opening, so any later entry would come from the refused input.
        u.server.bersihkanLog();
        QTest::keyClicks(medan, ketikan);
        QCOMPARE(medan->text(), tampil);
        QCOMPARE(teks(QStringLiteral("galat-") + nama), galat);
        auto *garis = anak(QStringLiteral("galat-") + nama);
        // Both positions are mapped into the dialog because the widgets may have different
        // parents; the message must begin at or below the lower edge of the field.
        QVERIFY(garis->mapTo(dialog(), QPoint()).y() >=
                medan->mapTo(dialog(), QPoint()).y() + medan->height());
        QVERIFY(!anak(QStringLiteral("galat-shift")));
        QVERIFY(!tombol->isEnabled());
        // Enter and the button are two separate ways to submit, and both have to stay without
        // effect.
        QTest::keyClick(medan, Qt::Key_Return);
        QTest::mouseClick(tombol, Qt::LeftButton);
        QCOMPARE(urutan(), QStringList());
        if (hapus == 0)
            return;
        for (int i = 0; i < hapus; ++i)
            QTest::keyClick(medan, Qt::Key_Backspace);
        QVERIFY(!anak(QStringLiteral("galat-") + nama));
        QVERIFY(tombol->isEnabled());
        QCOMPARE(urutan(), QStringList());
    }

    void konfirmasiDitolak_data() {
        QTest::addColumn<QString>("tombol");
        QTest::newRow("Batal") << QStringLiteral("batal");
        QTest::newRow("Esc") << QString();
        // The focus must start on Batal, so that a stray Enter does not close the session.
        QTest::newRow("Enter pada Batal, yang berfokus") << QStringLiteral("Enter");
    }
    void konfirmasiDitolak() {
        QFETCH(QString, tombol);
        ruteBerjalan();
        QVERIFY(buka());
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("kas-fisik")), QStringLiteral("1000"));
        u.server.bersihkanLog();
        klik(QStringLiteral("tombol-tutup"));
        jawabKonfirmasi(tombol);
        // The absence of a request can't be waited for, so this gives one sent by mistake time to
        // arrive before the log is read.
        QTest::qWait(50);
        QCOMPARE(urutan(), QStringList());
        QVERIFY(anak(QStringLiteral("kartu-berjalan")));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("kas-fisik"))->text(), QStringLiteral("1.000"));
        QVERIFY(shift_state::shiftAktif().nilai());
    }

    void tutupGagal_data() {
        QTest::addColumn<Jawaban>("aktif");
        QTest::addColumn<Jawaban>("tutup");
        QTest::addColumn<QString>("galat");
        QTest::addColumn<bool>("masihBerjalan");
        const Jawaban aktif = Jawaban::data(shiftJson());
        QTest::newRow("ditolak server") << aktif
                                        << Jawaban::galat(422, QStringLiteral("shift_tutup"),
                                                          QStringLiteral("Shift sudah ditutup."))
                                        << QStringLiteral("Shift sudah ditutup.") << true;
        QTest::newRow("koneksi putus") << aktif << putus() << kiriman::teksDimuatUlang << true;
        // The reload finds no open session: nothing is posted and the form to open one shows
        // the refusal.
        QTest::newRow("shift sudah tidak ada")
            << Jawaban::data("null") << Jawaban::data("null")
            << QStringLiteral("Data shift belum termuat. Coba lagi sebentar lagi.") << false;
    }
    void tutupGagal() {
        QFETCH(Jawaban, aktif);
        QFETCH(Jawaban, tutup);
        QFETCH(QString, galat);
        QFETCH(bool, masihBerjalan);
        ruteBerjalan();
        QVERIFY(buka());
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("kas-fisik")), QStringLiteral("1815000"));
        // Set after the dialog has loaded its session, so it answers the reload before the POST.
        // In the last row that reload finds the session gone, though the form was filled in while
        // it was open.
        u.rute("GET", jalurAktif, aktif);
        // A held answer shows the busy state; a dropped connection cannot wait.
        const bool ditahan = tutup.gangguan != Gangguan::putus;
        u.rute("POST", jalurTutup, ditahan ? ServerApiUji::tahan(tutup) : tutup);
        const auto lepas = u.server.lepasSaatKeluar();
        u.server.bersihkanLog();
        auto *tombol = anak<QPushButton>(QStringLiteral("tombol-tutup"));
        QTest::mouseClick(tombol, Qt::LeftButton);
        jawabKonfirmasi(QStringLiteral("ya"));
        // When the reload finds no session, no POST is sent, so there is no held answer to wait
        // for or release.
        if (masihBerjalan && ditahan) {
            QVERIFY(putarSampai([&] { return tombol->text() == QStringLiteral("Menutup…"); }));
            QVERIFY(!tombol->isEnabled());
            // The busy state must be checked before this: releasing the answer ends it.
            QVERIFY(u.server.tungguLaluLepas());
        }
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("galat-shift")) != nullptr; }));
        QCOMPARE(teks("galat-shift"), galat);
        // A POST has to be in the log in the rows where the session stays, and must not be in the
        // one where the reload found none.
        QCOMPARE(u.log(jalurTutup).isEmpty(), !masihBerjalan);
        QCOMPARE(anak(QStringLiteral("kartu-berjalan")) != nullptr, masihBerjalan);
        QVERIFY(!anak(QStringLiteral("hasil-shift")));
        if (masihBerjalan) {
            // A failed close leaves the button usable and the counted cash in place, so the
            // cashier can try again without recounting.
            QCOMPARE(tombol->text(), QStringLiteral("Tutup Shift"));
            QVERIFY(tombol->isEnabled());
            QCOMPARE(anak<QLineEdit>(QStringLiteral("kas-fisik"))->text(),
                     QStringLiteral("1.815.000"));
        } else {
            QVERIFY(anak(QStringLiteral("form-buka")));
        }
    }

    // The dialog closed while the close is on its way: the reply still lands in the
    // holders and touches no widget.
    void ditutupSaatMenutup() {
        ruteBerjalan();
        QVERIFY(buka());
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("kas-fisik")), QStringLiteral("1815000"));
        // Holding the answer keeps the close under way while the dialog is shut; tertutup must
        // turn true without waiting for the reply.
        u.rute("POST", jalurTutup, ServerApiUji::tahan(Jawaban::data("null")));
        const auto lepas = u.server.lepasSaatKeluar();
        klik(QStringLiteral("tombol-tutup"));
        jawabKonfirmasi(QStringLiteral("ya"));
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("tutup")), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return *tertutup; }));
        QVERIFY(u.server.tungguLaluLepas());
        QVERIFY(putarSampai([&] { return !shift_state::shiftAktif().nilai(); }));
        // The history started empty and the dialog is gone, so this entry shows that the close
        // finished its bookkeeping without it.
        QCOMPARE(shift_state::riwayatShift().nilai().size(), 1);
    }

    void tanpaIzin_data() {
        QTest::addColumn<bool>("berjalan");
        QTest::newRow("belum buka") << false;
        QTest::newRow("berjalan") << true;
    }
    void tanpaIzin() {
        QFETCH(bool, berjalan);
        // Two read rights, neither of which allows managing a session; the dialog still opens, as
        // a view without forms.
        sesi::penggunaAktif().setel(pengguna(QStringList{"kasir.read", "wo.read"}));
        if (berjalan)
            ruteBerjalan();
        // One closed session to list: the history stays visible without the right.
        u.rute("GET", jalurRiwayat,
               Jawaban::data(R"({"rows":[{"id":5,"opening_cash":1,"closing_cash":1}]})"));
        QVERIFY(buka());
        QCOMPARE(teks("tanpa-izin"),
                 berjalan ? QStringLiteral("Akun ini tidak punya izin menutup shift.")
                          : QStringLiteral("Akun ini tidak punya izin membuka shift."));
        for (const QString &nama :
             {QStringLiteral("kas-awal"), QStringLiteral("kas-fisik"), QStringLiteral("catatan"),
              QStringLiteral("tombol-buka"), QStringLiteral("tombol-tutup"),
              QStringLiteral("tombol-pecahan")})
            QVERIFY2(!anak(nama), qPrintable(nama));
        QCOMPARE(anak(QStringLiteral("kartu-berjalan")) != nullptr, berjalan);
        QCOMPARE(anak(QStringLiteral("riwayat-shift"))
                     ->findChildren<QWidget *>(QStringLiteral("baris-riwayat"))
                     .size(),
                 1);
        // The right comes with a refreshed sign-in: the form shows at once.
        sesi::penggunaAktif().setel(pengguna(QStringList{"tutup-shift.create"}));
        // Checked without waiting: the dialog has to follow the user holder in the same call. The
        // single right tutup-shift.create brings up either form, opening or closing.
        QVERIFY(!anak(QStringLiteral("tanpa-izin")));
        QVERIFY(anak(berjalan ? QStringLiteral("kas-fisik") : QStringLiteral("kas-awal")));
    }

    void riwayat() {
        // Eight sessions are served, more than the dialog lists, with gaps in the fields to check
        // how missing values show.
        u.rute("GET", jalurRiwayat, Jawaban::data(R"({"rows":[
            {"id":8,"opened_at":"2026-03-13T01:00:00Z","closed_at":"2026-03-13T10:30:00Z",
             "opening_cash":500000,"closing_cash":2080000,"expected_cash":2080000,"difference":0},
            {"id":7,"opened_at":"2026-03-12T01:00:00Z","closed_at":"2026-03-12T10:30:00Z",
             "opening_cash":500000,"closing_cash":1920000,"expected_cash":1940000,"difference":-20000},
            {"id":6,"opened_at":"2026-03-11T01:00:00Z","closed_at":null,
             "opening_cash":500000,"closing_cash":2325000,"expected_cash":2310000,"difference":15000},
            {"id":5,"opened_at":"2026-03-10T01:00:00Z","closed_at":"2026-03-10T10:30:00Z",
             "opening_cash":400000,"closing_cash":null,"expected_cash":null,"difference":null},
            {"id":4,"opened_at":"2026-03-09T01:00:00Z","opening_cash":1},
            {"id":3,"opened_at":"2026-03-08T01:00:00Z","opening_cash":1},
            {"id":2,"opened_at":"2026-03-07T01:00:00Z","opening_cash":1},
            {"id":1,"opened_at":"2026-03-06T01:00:00Z","opening_cash":1}]})"));
        QVERIFY(buka());
        QStringList hasil;
        for (const QWidget *b : anak(QStringLiteral("riwayat-shift"))
                                    ->findChildren<QWidget *>(QStringLiteral("baris-riwayat")))
            hasil.append(b->findChild<QLabel *>(QStringLiteral("waktu"))->text() + " / " +
                         b->findChild<QLabel *>(QStringLiteral("kas-akhir"))->text() + " / " +
                         b->findChild<QLabel *>(QStringLiteral("selisih"))->text());
        // The list ends after six rows, in the server's order. 01:00 to 10:30 UTC reads 08.00 –
        // 17.30 local time; without a closing time just the start shows. A missing final cash
        // becomes a dash, a missing difference reads as Pas, and a difference other than 0 carries
        // its sign.
        QCOMPARE(hasil,
                 (QStringList{"13 Mar 2026 08.00 – 17.30 / Kas akhir Rp 2.080.000 / Pas",
                              "12 Mar 2026 08.00 – 17.30 / Kas akhir Rp 1.920.000 / -Rp 20.000",
                              "11 Mar 2026 08.00 / Kas akhir Rp 2.325.000 / +Rp 15.000",
                              "10 Mar 2026 08.00 – 17.30 / Kas akhir - / Pas",
                              "9 Mar 2026 08.00 / Kas akhir - / Pas",
                              "8 Mar 2026 08.00 / Kas akhir - / Pas"}));
    }

    void riwayatKosong() {
        QVERIFY(buka());
        const QList<QLabel *> teks =
            anak(QStringLiteral("riwayat-shift"))->findChildren<QLabel *>();
        // Exactly two labels, heading and notice, mean that no history row is there.
        QCOMPARE(teks.size(), 2);
        QCOMPARE(teks.first()->text(), QStringLiteral("Riwayat shift"));
        QCOMPARE(teks.last()->text(), QStringLiteral("Belum ada shift yang ditutup."));
    }

    // A session opened or closed elsewhere while the dialog is open changes its view.
    void tampilanMengikutiShift() {
        QVERIFY(buka());
        // Typed but not submitted, to be looked for after the view has changed twice.
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("kas-awal")), QStringLiteral("7"));
        ruteBerjalan();
        tunggu(shift_api::muatShiftAktif());
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("kartu-berjalan")) != nullptr; }));
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("kas-fisik")), QStringLiteral("9"));
        // Now the session disappears on the server; the running view has to give way to the
        // opening form, again just through a load started outside the dialog.
        u.rute("GET", jalurAktif, Jawaban::data("null"));
        tunggu(shift_api::muatShiftAktif());
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("form-buka")) != nullptr; }));
        // What was typed stays in the fields.
        QCOMPARE(anak<QLineEdit>(QStringLiteral("kas-awal"))->text(), QStringLiteral("7"));
        ruteBerjalan();
        tunggu(shift_api::muatShiftAktif());
        // The counted cash survives the trip through the other view as well; unlike a successful
        // opening, a change of view empties neither field.
        QCOMPARE(anak<QLineEdit>(QStringLiteral("kas-fisik"))->text(), QStringLiteral("9"));
    }
};

QTEST_MAIN(UjiDialogShift)
#include "dialog_shift_test.moc"
