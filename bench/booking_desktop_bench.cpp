// The booking screen on the offscreen platform against the loopback server holding 1,000
// bookings of every day, in pages of 50: a reload of one page to the painted table, and
// paging through all 20 pages, and a click on "Booking Baru" to the dialog's first painted
// frame. Median and slowest of each.

#include "aplikasi_bench.h"
#include "buka_dialog.h"
#include "models/pengguna.h"
#include "screens/booking/booking_desktop.h"
#include "support/layanan_uji.h"
#include "theme/app_theme.h"
#include "ukur_cat.h"
#include "widgets/footer_halaman.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScrollArea>
#include <QTest>
#include <QUrlQuery>
#include <vector>

namespace {

// 1000 / 50 gives 20 full pages. The paging loop in main uses this integer division, so a count
// that is no multiple of the page size would leave the last, partial page unvisited.
constexpr int jumlahBooking = 1000;
constexpr int perHalaman = 50;
// Indexed by i % 5. "scheduled" stands twice, so 1,000 bookings hold 400 scheduled and 200 of each
// other status; the kpi numbers in halamanJson depend on this mix.
const char *const statusKode[] = {"scheduled", "scheduled", "done", "no_show", "cancelled"};

using bench::laporkan;
using bench::ukur;

// Index 0 becomes BKG-0001 and index 50 BKG-0051. The wait in main builds row names from this same
// function, so server rows and expected rows cannot drift apart.
QString kodeBooking(int i) {
    return QStringLiteral("BKG-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
}

// The booking depends on `i` alone, so a reloaded page returns the same rows. Forty bookings share
// a day: i / 40 runs from 0 to 24, which spreads them over 5 to 29 August 2026.
QJsonObject bookingJson(int i) {
    QJsonObject o{
        {"id", i + 1},
        {"code", kodeBooking(i)},
        {"date", QDate(2026, 8, 5).addDays(i / 40).toString(Qt::ISODate)},
        {"status", statusKode[i % 5]},
        {"plate", QStringLiteral("B %1 KRV").arg(1000 + i)},
        {"vehicle", QJsonObject{{"brand", "Morvane"}, {"model", "Gemala 1.5 G"}}},
        {"customer", QJsonObject{{"name", QStringLiteral("Pelanggan %1").arg(i % 97)},
                                 {"phone", "081234567801"}}},
        {"complaint", "Servis berkala 20.000 km, bunyi kaki depan saat melewati polisi tidur"}};
    // Each fourth booking carries no "time" key, so the table also gets rows without an hour. The
    // others fall between 08:30 and 16:30; i = 5 gives 8 + 5, thus 13:30.
    if (i % 4)
        o.insert("time", QStringLiteral("%1:30").arg(8 + i % 9, 2, 10, QLatin1Char('0')));
    return o;
}

// Pages count from 1: page 2 of 50 covers indexes 50 to 99. A page past the end yields empty rows
// while "total" stays 1000.
QByteArray halamanJson(int halaman, int ukuran) {
    QJsonArray rows;
    for (int i = (halaman - 1) * ukuran; i < std::min(halaman * ukuran, jumlahBooking); ++i)
        rows.append(bookingJson(i));
    // The kpi describes the whole set and not the page. It is written out by hand, so it must
    // change together with jumlahBooking or statusKode.
    const QJsonObject o{{"rows", rows},
                        {"total", jumlahBooking},
                        {"page", halaman},
                        {"page_size", ukuran},
                        {"kpi", QJsonObject{{"total", jumlahBooking},
                                            {"scheduled", 400},
                                            {"done", 200},
                                            {"no_show", 200}}}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char **argv) {
    bench::AplikasiBench app(argc, argv);
    uji::LayananUji u;
    // The same day as the first 40 bookings.
    u.sekarang = QDateTime(QDate(2026, 8, 5), QTime(10, 0));
    u.pasang(QStringLiteral("Brenvik POS bench booking"));
    u.rute("GET", "/bookings", [](const uji::PermintaanTercatat &p) {
        const QUrlQuery q(p.kueri);
        return uji::Jawaban::data(
            halamanJson(q.queryItemValue(QStringLiteral("page")).toInt(),
                        q.queryItemValue(QStringLiteral("page_size")).toInt()));
    });

    BookingDesktop layar(Pengguna{.nama = QStringLiteral("Rina")});
    layar.resize(1366, 800);
    layar.show();
    if (!QTest::qWaitForWindowExposed(&layar))
        return 1;
    auto *semua = layar.findChild<QAbstractButton *>(QStringLiteral("rentang-semua-tanggal"));
    auto *muatUlang = layar.findChild<QAbstractButton *>(QStringLiteral("muat-ulang"));
    auto *footer = layar.findChild<FooterHalaman *>();
    QWidget *badan = layar.findChild<QScrollArea *>(QStringLiteral("gulir-baris"))->widget();
    // The page is in once the refresh button is back and the page's first row is built.
    const auto termuat = [&](int halaman) {
        // `halaman` is copied because the returned lambda outlives the call to termuat; the rest
        // refers to locals of main. Page 3 waits for index 100, the row "baris-BKG-0101".
        return [&, halaman] {
            return muatUlang->isVisible() &&
                   layar.findChild<QWidget *>(QStringLiteral("baris-") +
                                              kodeBooking((halaman - 1) * perHalaman));
        };
    };
    semua->click();
    Q_EMIT footer->ukuranDipilih(perHalaman);
    std::vector<double> muat, halaman;
    // The empty action only waits for the first load after the range and page size were set. Its
    // time is dropped by the clear() below, so the 21 reloads start from a filled table.
    if (!ukur(
            muat, badan, [] {}, termuat(1)))
        return 1;
    muat.clear();
    for (int r = 0; r < 21; ++r)
        if (!ukur(
                muat, badan, [&] { muatUlang->click(); }, termuat(1)))
            return 1;
    // The signal is emitted directly, so the footer's own click handling is not in the time. The
    // reloads left page 1 on show, so the first round asks for the page already there.
    for (int h = 1; h <= jumlahBooking / perHalaman; ++h)
        if (!ukur(
                halaman, badan, [&] { Q_EMIT footer->halamanDipilih(h); }, termuat(h)))
            return 1;
    laporkan("server: muat ulang 50 booking -> tabel tergambar", muat);
    laporkan("server: halaman 1..20 -> tabel tergambar", halaman);
    // The round number is ignored, as each round clicks the same button. The pause after closing a
    // dialog falls outside the measured time.
    auto *baru = layar.findChild<QAbstractButton *>(QStringLiteral("booking-baru"));
    if (!bench::laporBukaDialog("server: klik Booking Baru -> dialog tergambar", 21, &layar,
                                [baru](int) { QTest::mouseClick(baru, Qt::LeftButton); }))
        return 1;
    return 0;
}
