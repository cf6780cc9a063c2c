// The queue board and the new-work-order dialog in server mode against the loopback test
// server (which answers on the same thread, so its share of sending is included; the replies'
// JSON is made before each round, as a real server makes it elsewhere), offscreen:
//  - a forced full reload of 600 work orders, from the press of the reload button to the
//    board's page repainted with the rows of its page query that follows the reload;
//  - a click on "Work Order Baru" to the dialog's first painted frame;
//  - one keystroke in the dialog's owner field to the readiness line repainted, with 30
//    lines on the bill and 50 catalogue entries listed.
// Needs the private keyring session: run under scripts/lib/dalam-sesi.

#include "aplikasi_bench.h"
#include "buka_dialog.h"
#include "data/api/sesi.h"
#include "hitung_cat.h"
#include "screens/work_order/antrean_desktop.h"
#include "screens/work_order/dialog_wo_baru.h"
#include "statistik.h"
#include "support/layanan_uji.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace uji;

namespace {

using bench::HitungCat;

// One work order as the server sends it; order 1 gets the code WO-0001. The customer carries the
// round, so no two rounds send the same row.
QJsonObject woJson(int i, int putaran) {
    return {
        {"id", i},
        {"code", QStringLiteral("WO-%1").arg(i, 4, 10, QLatin1Char('0'))},
        {"plate", QStringLiteral("B %1 QA").arg(i)},
        {"vehicle", QStringLiteral("Motor %1").arg(i % 37)},
        {"customer", QStringLiteral("Pelanggan %1").arg(putaran)},
        {"complaint", "Rem bunyi saat direm mendadak"},
        {"stage", "queue"},
        {"checked_in_at", QDateTime::currentDateTime().toString(Qt::ISODate)},
        {"items",
         QJsonArray{QJsonObject{
             {"id", i}, {"name", "Ganti oli"}, {"type", "jasa"}, {"qty", 1}, {"price", 30000}}}}};
}

QByteArray teks(const QJsonValue &v) {
    // Anything but an array is written as an object.
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// Runs the event loop until `selesai` holds, and gives up with false after ten seconds. The test
// server answers from this same loop, so a wait that did not process events would never see a
// reply.
template <typename F> bool tunggu(F selesai) {
    QDeadlineTimer batas(10000);
    while (!selesai()) {
        if (batas.hasExpired())
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

void cetak(const char *apa, std::vector<double> putaran) {
    // Sorted so that the last value is the slowest; the copy keeps the caller's order. There must
    // be at least one round.
    std::sort(putaran.begin(), putaran.end());
    std::printf("%s %7.2f ms (median), %7.2f ms (terlama)\n", apa, bench::median(putaran),
                putaran.back());
    bench::ringkasInteraksi(apa, putaran);
}

} // namespace

int main(int argc, char **argv) {
    bench::AplikasiBench app(argc, argv);
    LayananUji u;
    u.pasang(QStringLiteral("Brenvik POS bench antrean"));
    const QSet<QString> izin{QStringLiteral("wo.read"), QStringLiteral("wo.create")};
    const Pengguna p{.nama = QStringLiteral("Dewi"), .izin = izin, .id = 3};
    sesi::penggunaAktif().setel(p);

    // The replies of the coming round: the full list and its first page.
    QByteArray penuh, halaman;
    // Fills both bodies for one round: all 600 rows, and a page with the first 25 of them beside
    // the total of 600.
    const auto siapkan = [&](int putaran) {
        QJsonArray rows, awal;
        for (int i = 1; i <= 600; ++i) {
            rows.append(woJson(i, putaran));
            if (i <= 25)
                awal.append(rows.last());
        }
        penuh = teks(rows);
        halaman = teks(QJsonObject{{"rows", awal}, {"total", 600}});
    };
    // Round 0 feeds the board's first load, so it must be ready before the board is shown.
    siapkan(0);
    // One route serves both requests, told apart by the `page` parameter. The bodies are captured
    // by reference, so each answer uses those of the latest siapkan.
    u.rute("GET", QStringLiteral("/work-orders"), [&](const PermintaanTercatat &r) {
        return Jawaban::data(QUrlQuery(r.kueri).hasQueryItem(QStringLiteral("page")) ? halaman
                                                                                     : penuh);
    });
    QJsonArray katalog;
    for (int i = 1; i <= 50; ++i)
        katalog.append(QJsonObject{{"id", i},
                                   {"name", QStringLiteral("Jasa %1").arg(i)},
                                   {"type", "jasa"},
                                   {"price", 10000 + i}});
    u.rute("GET", QStringLiteral("/catalog"), Jawaban::data(teks(katalog)));
    u.rute("GET", QStringLiteral("/customer-tiers"), Jawaban::data("[]"));
    u.rute("GET", QStringLiteral("/symptoms"), Jawaban::data("[]"));
    u.rute("GET", QStringLiteral("/mechanics"), Jawaban::data("[]"));
    u.rute("GET", QStringLiteral("/vehicles/lookup"), Jawaban::data("[]"));

    AntreanDesktop papan(p, [] {});
    dialog_standar::jadikanInang(&papan);
    papan.resize(1366, 800);
    papan.show();
    // A window that is not exposed gets no paint events, and the rounds below wait for paints.
    if (!QTest::qWaitForWindowExposed(&papan))
        return 1;
    // Finds the visible row of the first work order, searching anew on each call; null until the
    // list has arrived.
    const auto pelangganBaris1 = [&] {
        for (QAbstractButton *b : papan.findChildren<QAbstractButton *>(QStringLiteral("baris-wo")))
            if (b->isVisible() && b->text() == QLatin1String("WO-0001"))
                return b;
        return static_cast<QAbstractButton *>(nullptr);
    };
    if (!tunggu([&] { return pelangganBaris1() != nullptr; }))
        return 1;
    auto *muatUlang = papan.findChild<QAbstractButton *>(QStringLiteral("muat-ulang"));
    HitungCat cat;
    // The filter sits on this one row widget for all rounds. If a reload put another widget in its
    // place, the count would stop rising and the wait would run out.
    pelangganBaris1()->installEventFilter(&cat);
    std::vector<double> muat;
    for (int r = 0; r < 15; ++r) {
        // Counts both kinds of request to this path. With 2 logged before the click, the round
        // waits for 4: the full list and the page.
        const qsizetype halamanSebelum = u.log(QStringLiteral("/work-orders")).size();
        u.sekarang = u.sekarang.addSecs(1);
        siapkan(r + 1);
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(muatUlang, Qt::LeftButton);
        // The full list and then the page; the row repainted after the page arrived.
        if (!tunggu(
                [&] { return u.log(QStringLiteral("/work-orders")).size() >= halamanSebelum + 2; }))
            return 1;
        // Read only after the second request is logged, so that a repaint caused by the press or
        // by the full list is not taken for the final one.
        const int sebelum = cat.jumlah;
        if (!tunggu([&] { return cat.jumlah > sebelum; }))
            return 1;
        muat.push_back(t.nsecsElapsed() / 1e6);
        // Lets work left over from this round finish outside the measured time.
        QTest::qWait(20);
    }
    cetak("antrean 600 WO: muat ulang penuh -> halaman tergambar", muat);
    auto *woBaru = papan.findChild<QAbstractButton *>(QStringLiteral("wo-baru"));
    if (!bench::laporBukaDialog("antrean 600 WO: klik Work Order Baru -> dialog tergambar", 21,
                                &papan,
                                [woBaru](int) { QTest::mouseClick(woBaru, Qt::LeftButton); }))
        return 1;

    // The board is passed as a parameter and not captured: parameters are kept in the coroutine's
    // frame, while the lambda and its captures are gone after this statement, with the dialog
    // still open.
    tugas::jalankan([](QWidget *w) -> QCoro::Task<void> {
        co_await dialog_wo_baru::tampilkanWoBaru(w);
    }(&papan));
    // No wait stands in between, so the dialog has to be open by the time jalankan returns.
    QWidget *isi = dialog_standar::isiTeratas(&papan);
    // Types into the field with this object name, which must exist already.
    const auto ketik = [isi](const char *nama, const QString &s) {
        QWidget *w = isi->findChild<QWidget *>(QString::fromLatin1(nama));
        w->setFocus();
        QTest::keyClicks(w, s);
    };
    // The lookup route answers with an empty list, so the plate is unknown and the form for a new
    // vehicle appears. Its fields are filled only once that form is visible.
    ketik("kolom-plat", QStringLiteral("Z 9 QQ"));
    if (!tunggu([&] {
            const QWidget *form = isi->findChild<QWidget *>(QStringLiteral("form-kendaraan-baru"));
            return form && form->isVisible();
        }))
        return 1;
    ketik("kolom-merek", QStringLiteral("Honda"));
    ketik("kolom-model", QStringLiteral("Beat"));
    ketik("kolom-tahun", QStringLiteral("2021"));
    ketik("kolom-odometer", QStringLiteral("100"));
    // Visibility is judged relative to the dialog's content, so the state of the windows around it
    // does not matter.
    const auto barisKatalog = [isi] {
        QList<QAbstractButton *> daftar;
        for (QAbstractButton *b :
             isi->findChildren<QAbstractButton *>(QStringLiteral("baris-katalog")))
            if (b->isVisibleTo(isi))
                daftar.append(b);
        return daftar;
    };
    // All 50 entries must be listed first, both for the clicks by position below and for the load
    // the measurement names.
    if (!tunggu([&] { return barisKatalog().size() == 50; }))
        return 1;
    for (int i = 0; i < 30; ++i) {
        // The list is read again for each click, so no pointer is kept across one. value gives
        // null past the end, so the entries must stay listed after they are clicked.
        QAbstractButton *b = barisKatalog().value(i);
        b->click();
        // Lets the effects of one click settle before the next row is looked up.
        QCoreApplication::processEvents();
    }
    auto *status = isi->findChild<QLabel *>(QStringLiteral("status-wo-baru"));
    QLineEdit *nama = isi->findChild<QLineEdit *>(QStringLiteral("kolom-nama"));
    nama->setFocus();
    HitungCat catStatus;
    status->installEventFilter(&catStatus);
    std::vector<double> ketikan;
    // Must match the dialog's wording exactly. With another text the rounds that type would still
    // pass, but the first that deletes would wait for this line in vain and end the run.
    const QString tanpaNama = QStringLiteral("Isi nama pelanggan (dan nomor telepon valid).");
    // Even rounds type a letter and odd rounds delete it, so the name switches between filled and
    // empty and the readiness line changes each time. Of the 41 rounds, 21 type and 20 delete.
    for (int r = 0; r < 41; ++r) {
        const bool isi1 = r % 2 == 0;
        const int sebelum = catStatus.jumlah;
        QElapsedTimer t;
        t.start();
        QTest::keyClick(nama, isi1 ? Qt::Key_S : Qt::Key_Backspace);
        // Both are needed: the text alone may change before it is painted, and a paint alone may
        // still show the old text.
        if (!tunggu([&] {
                return (status->text() != tanpaNama) == isi1 && catStatus.jumlah > sebelum;
            }))
            return 1;
        ketikan.push_back(t.nsecsElapsed() / 1e6);
    }
    cetak("wo baru 30 baris, 50 katalog: ketik pemilik -> baris kesiapan tergambar", ketikan);
    return 0;
}
