// The master-data screens on the offscreen platform over 5,000 parts, 5,000 services and
// 2,000 customers: first in design mode (the sample repository filled through its own
// saves), then against the loopback server holding as many. For each list: a footer
// click to the next page's rows painted; a search from the end of its pause to the rows
// painted, narrow (one match) and broad (every record); and a row click to its form
// painted with its drop-downs filled. Median and slowest of 21 rounds beside the 16.7 ms
// of one frame at 60 Hz.

#include "aplikasi_bench.h"
#include "data/api/master_repo.h"
#include "data/api/sesi.h"
#include "hitung_cat.h"
#include "screens/master/daftar_master.h"
#include "screens/master/katalog_desktop.h"
#include "screens/master/pelanggan_desktop.h"
#include "statistik.h"
#include "support/layanan_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "ukur_cat.h"
#include "widgets/dialog_standar.h"
#include "widgets/kolom_cari.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::putar;
using bench::putarSampai;

constexpr int jumlahPart = 5000;
constexpr int jumlahJasa = 5000;
constexpr int jumlahPelanggan = 2000;
constexpr int putaran = 21;
// Only printed beside the figures; no measure is compared with it here.
constexpr double frame = 16.7;

// The fixed width keeps a narrow search to one record: "Uji 0012" is found in no other name, while
// an unpadded "Uji 12" would also match 120 and 1200. Four digits are enough for the largest
// count, 5000.
QString nomor(int i) {
    return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
}
QString namaPart(int i) {
    return QStringLiteral("Busi Iridium Uji ") + nomor(i);
}
QString namaJasa(int i) {
    return QStringLiteral("Servis Berkala Uji ") + nomor(i);
}
QString namaPelanggan(int i) {
    return QStringLiteral("Pelanggan Uji ") + nomor(i);
}
QString teleponPelanggan(int i) {
    return QStringLiteral("0812%1").arg(i, 8, 10, QLatin1Char('0'));
}

// An empty list means that not even the first round came through, and is printed as "gagal". A
// measure that broke off later is reported from the rounds it did complete.
void laporkan(const QString &nama, std::vector<double> v) {
    if (v.empty())
        std::printf("%-52s gagal\n", qPrintable(nama));
    else
        std::printf("%-52s %8.2f ms (median) %8.2f ms (paling lama)  [frame %.1f ms]\n",
                    qPrintable(nama), bench::median(v), *std::max_element(v.begin(), v.end()),
                    frame);
    bench::ringkasInteraksi(nama.toStdString(), v);
}

// Runs `aksi`, then waits until `target` names a widget that has been painted since.
bool ukur(std::vector<double> &hasil, const std::function<void()> &aksi,
          const std::function<QWidget *()> &target) {
    // Forgets earlier paints, so that a widget drawn before the action cannot end the measure at
    // once.
    bench::catatanAplikasi().tergambar.clear();
    QElapsedTimer t;
    t.start();
    aksi();
    QDeadlineTimer batas(10000);
    while (!batas.hasExpired()) {
        // `target` is asked again on each turn because the widget may not exist until the action
        // has taken effect. It may return null until then.
        if (QWidget *w = target(); w && bench::catatanAplikasi().tergambar.contains(w)) {
            hasil.push_back(t.nsecsElapsed() / 1e6);
            return true;
        }
        putar();
    }
    return false;
}

// Null when no row is showing, which callers take as a list without results.
QWidget *barisPertama(const QWidget *layar, const QString &awalan) {
    const QList<QWidget *> b = uji::barisTampil(layar, awalan);
    return b.isEmpty() ? nullptr : b.first();
}

// Looks through all descendants and skips hidden ones, so a list or button on a tab that is not
// showing is passed over. A null name, as `daftarDari` gives, matches any name. `w` itself must
// not be null.
template <typename T = QWidget> T *anak(const QWidget *w, const QString &nama) {
    for (T *t : w->findChildren<T *>(nama))
        if (t->isVisibleTo(w->window()))
            return t;
    return nullptr;
}

void klik(QWidget *w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
}

// One list on its screen: what the three measures need to know of it.
struct Daftar {
    QString judul;                          // "part", "jasa", "pelanggan"
    QWidget *layar;                         // the screen
    QString awalanBaris;                    // "baris-katalog-"
    QString kataLuas;                       // matches every record
    std::function<QString(int)> kataSempit; // matches record i alone
    // The highest record number that `kataSempit` may be asked for; numbering starts at 1.
    int jumlah;
    // `formSiap` holds a form back until each of these exists and has at least one option.
    QStringList pilihan; // the drop-downs the form fills
    QString batal;       // the form's "Batal"
};

// The list shown, looked up once per measure so that the polling stays light.
daftar_master::DaftarMaster *daftarDari(const Daftar &d) {
    return anak<daftar_master::DaftarMaster>(d.layar, QString());
}

// A list that is not there yet counts as not loaded, so this can be polled while the screen is
// still being built.
bool termuat(const Daftar &d) {
    auto *daftar = daftarDari(d);
    return daftar && !daftar->memuat();
}

// The first row painted once the load has ended and the rows show its result: another
// first row or record than before, or another match count. Judged as the row paints,
// since rows kept from page to page may also paint while the load still runs.
class BarisBaru : public QObject {
public:
    // Must be built before the action, since `lama_` records the rows as they stand now. Members
    // are initialised in the order they are declared, and `keadaan` reads `jumlah_`, so `jumlah_`
    // has to stay declared above `lama_`. The filter sits on the application and so sees the
    // paints of rows created later; QObject takes it off again on destruction.
    BarisBaru(const Daftar &d, daftar_master::DaftarMaster *daftar)
        : awalan_(d.awalanBaris)
        , daftar_(daftar)
        , jumlah_(anak<QLabel>(daftar, QStringLiteral("daftar-jumlah")))
        , lama_(keadaan(barisPertama(daftar, awalan_))) {
        qApp->installEventFilter(this);
    }

    bool tergambar() const { return tergambar_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        // The filter sees every event of the program, so the cheap tests come first. Once set,
        // `tergambar_` stays set, and later paints are not looked at.
        if (!tergambar_ && e->type() == QEvent::Paint && !daftar_->memuat() &&
            o->objectName().startsWith(awalan_)) {
            auto *w = static_cast<QWidget *>(o);
            // Another row further down may paint first; only the one that is first at this moment
            // counts. The filter runs just before the row draws itself, but `ukurBaris` reads the
            // flag after the event has been handled, so the drawing is within the time.
            tergambar_ = keadaan(w) != lama_ && w == barisPertama(daftar_, awalan_);
        }
        return QObject::eventFilter(o, e);
    }

private:
    struct Keadaan {
        // Compared as an address and never followed from `lama_`, so the old row may be deleted
        // while the new page loads.
        const QWidget *baris;
        QString nama;
        QString jumlah;
        bool operator==(const Keadaan &) const = default;
    };

    // A row widget reused for another record is told apart by its object name, and a first row
    // that stays the same by the text of the match count.
    Keadaan keadaan(const QWidget *baris) const {
        return {baris, baris ? baris->objectName() : QString(), jumlah_->text()};
    }

    QString awalan_;
    daftar_master::DaftarMaster *daftar_;
    QLabel *jumlah_;
    Keadaan lama_;
    bool tergambar_ = false;
};

// Runs `aksi`, then waits until the rows show what it asked for.
bool ukurBaris(std::vector<double> &hasil, const Daftar &d, daftar_master::DaftarMaster *daftar,
               const std::function<void()> &aksi) {
    // Takes the old state before `aksi` runs; built afterwards, it could record the new rows as
    // the old ones and wait in vain until the deadline.
    BarisBaru baru(d, daftar);
    QElapsedTimer t;
    t.start();
    aksi();
    QDeadlineTimer batas(10000);
    while (!batas.hasExpired()) {
        if (baru.tergambar()) {
            hasil.push_back(t.nsecsElapsed() / 1e6);
            return true;
        }
        putar();
    }
    return false;
}

void ukurHalaman(const QString &mode, const Daftar &d) {
    auto *daftar = daftarDari(d);
    auto *maju = anak<QAbstractButton>(daftar, QStringLiteral("halaman-berikutnya"));
    std::vector<double> v;
    for (int r = 0; r < putaran; ++r) {
        // Each round goes one page further, so 21 rounds from page 1 end on page 22 and the list
        // must have that many. A missing row or button, or a page that does not paint in time,
        // ends the measure with the rounds so far.
        if (!barisPertama(daftar, d.awalanBaris) || !maju ||
            !ukurBaris(v, d, daftar, [&] { klik(maju); }))
            break;
    }
    laporkan(mode + QStringLiteral(": halaman ") + d.judul, v);
}

void ukurCari(const QString &mode, const Daftar &d) {
    auto *daftar = daftarDari(d);
    KolomCari *cari = daftar->cari();
    // The pause ends at once after the last key: what is measured starts there.
    cari->aturTunda(std::chrono::milliseconds(0));
    std::vector<double> sempit, luas;
    bool gagal = false;
    for (int r = 0; r < putaran && !gagal; ++r) {
        // Narrow and broad take turns so that each search changes the match count. The same broad
        // word twice running would give the same rows and count, which `BarisBaru` cannot tell
        // from no answer.
        for (const bool lebar : {false, true}) {
            // Steps of 97 spread the records over the whole list: rounds 0, 1 and 20 look for 1,
            // 98 and 1941. The remainder is taken before the 1 is added, so the number stays
            // within 1 to `jumlah`.
            const QString kata = lebar ? d.kataLuas : d.kataSempit(1 + r * 97 % d.jumlah);
            cari->medan()->clear();
            QTest::keyClicks(cari->medan(), kata);
            // The action is empty because the keys are already typed. The clock thus leaves out
            // the typing, and the search itself starts once `ukurBaris` lets events run.
            gagal = !ukurBaris(lebar ? luas : sempit, d, daftar, [] {});
            if (gagal)
                break;
        }
    }
    // Puts the full list back even when the rounds broke off on a narrow search, since `ukurForm`
    // goes on with the rows left here.
    cari->medan()->clear();
    QTest::keyClicks(cari->medan(), d.kataLuas);
    putarSampai([&] { return termuat(d); });
    // Gives the search field a pause again, so that the zero delay does not outlast this measure.
    cari->aturTunda(std::chrono::milliseconds(400));
    laporkan(mode + QStringLiteral(": cari sempit ") + d.judul, sempit);
    laporkan(mode + QStringLiteral(": cari luas ") + d.judul, luas);
}

// The form on top once its drop-downs hold their options.
QWidget *formSiap(const Daftar &d) {
    // Polled by `ukur`, so null simply means not yet: no form is open, or one of its drop-downs is
    // missing or still empty.
    QWidget *form = dialog_standar::isiTeratas(d.layar);
    if (!form)
        return nullptr;
    for (const QString &nama : d.pilihan) {
        const auto *kotak = form->findChild<QComboBox *>(nama);
        if (!kotak || kotak->count() == 0)
            return nullptr;
    }
    return form;
}

// Each round opens a row, waits for its form, cancels it and waits until it is gone; a form left
// open would be taken for the next round's. The pause at the end is 100 ms with the interval of 40
// that `main` sets, and is not part of the time.
void ukurForm(const QString &mode, const Daftar &d) {
    std::vector<double> v;
    for (int r = 0; r < putaran; ++r) {
        // Fetched anew each round, so no row pointer is kept while a form opens and closes.
        const QList<QWidget *> baris = uji::barisTampil(d.layar, d.awalanBaris);
        if (baris.isEmpty())
            break;
        // Walks down the rows showing and begins again at the top when there are fewer than 21.
        QWidget *b = baris.value(r % baris.size());
        // The time ends at the first poll that finds the drop-downs filled and the form painted
        // since the click.
        if (!ukur(
                v, [&] { klik(b); }, [&] { return formSiap(d); })) {
            break;
        }
        klik(anak(dialog_standar::isiTeratas(d.layar), d.batal));
        if (!putarSampai([&] { return !dialog_standar::isiTeratas(d.layar); }))
            break;
        // A tap right after a form closed is taken for the second click of a double click.
        QTest::qWait(2 * QApplication::doubleClickInterval() + 20);
    }
    laporkan(mode + QStringLiteral(": buka form ") + d.judul, v);
}

void ukurSemua(const QString &mode, const Daftar &d) {
    // The measures use the list without a null check, so they may start only once it is there. A
    // row is asked for as well, because a load can end without any.
    if (!putarSampai([&] { return termuat(d) && barisPertama(d.layar, d.awalanBaris); })) {
        std::printf("%s: %s tidak termuat\n", qPrintable(mode), qPrintable(d.judul));
        return;
    }
    // The order matters: paging needs the unfiltered list on its first page, the search then
    // leaves the list on the broad word, and the forms open from those rows.
    ukurHalaman(mode, d);
    ukurCari(mode, d);
    ukurForm(mode, d);
}

// Serves both as the signed-in user and as the user handed to the screens, so the two agree.
Pengguna pengguna() {
    return {.nama = QStringLiteral("Dina Admin"), .id = 3, .pusat = true};
}

// Both screens side by side in one window of an office PC's size, the catalogue on
// the kind `part`.
void jalankan(const QString &mode) {
    QWidget jendela;
    jendela.resize(1366, 800);
    auto *katalog = new KatalogDesktop(pengguna(), &jendela);
    katalog->setGeometry(jendela.rect());
    jendela.show();
    if (!QTest::qWaitForWindowExposed(&jendela))
        return;
    // Measured before any tab is clicked, so this relies on the catalogue opening on its services.
    // Services and parts share the screen and the row prefix; only the list showing tells them
    // apart.
    const Daftar jasa{.judul = QStringLiteral("jasa"),
                      .layar = katalog,
                      .awalanBaris = QStringLiteral("baris-katalog-"),
                      .kataLuas = QStringLiteral("servis"),
                      .kataSempit = [](int i) { return namaJasa(i); },
                      .jumlah = jumlahJasa,
                      .pilihan = {QStringLiteral("jasa-kategori")},
                      .batal = QStringLiteral("jasa-simpan-batal")};
    ukurSemua(mode, jasa);
    // No wait is needed here, as `ukurSemua` first polls until the newly shown list has loaded and
    // has a row.
    klik(anak(katalog, QStringLiteral("katalog-tab-part")));
    const Daftar part{.judul = QStringLiteral("part"),
                      .layar = katalog,
                      .awalanBaris = QStringLiteral("baris-katalog-"),
                      .kataLuas = QStringLiteral("busi"),
                      .kataSempit = [](int i) { return namaPart(i); },
                      .jumlah = jumlahPart,
                      .pilihan = {QStringLiteral("part-kategori"), QStringLiteral("part-satuan")},
                      .batal = QStringLiteral("part-simpan-batal")};
    ukurSemua(mode, part);
    // Deleted at once rather than hidden, so that the catalogue neither paints nor loads during
    // the customer rows.
    delete katalog;

    auto *pelanggan = new PelangganDesktop(pengguna(), &jendela);
    pelanggan->setGeometry(jendela.rect());
    // Needed because a child added to a window already on screen stays hidden until it is shown.
    pelanggan->show();
    const Daftar p{.judul = QStringLiteral("pelanggan"),
                   .layar = pelanggan,
                   .awalanBaris = QStringLiteral("baris-pelanggan-"),
                   .kataLuas = QStringLiteral("pelanggan"),
                   .kataSempit = [](int i) { return namaPelanggan(i); },
                   .jumlah = jumlahPelanggan,
                   .pilihan = {QStringLiteral("pel-tier")},
                   .batal = QStringLiteral("pel-simpan-batal")};
    ukurSemua(mode, p);
}

// Saves one record at a time and waits for each. Names and numbers follow the same rules as the
// server's records, so the same search words work in both modes. The remainders spread the records
// over the groups: part 5 goes to category 12, and customer 5 to tier 3.
void isiContoh() {
    const auto repo = master_repo::masterRepo();
    for (int i = 1; i <= jumlahPart; ++i)
        uji::tunggu(repo->simpanPart({.nama = namaPart(i),
                                      .idKategori = 11 + i % 4,
                                      .idSatuan = 1,
                                      .merek = QStringLiteral("NGK"),
                                      .hargaBeli = 60000 + i,
                                      .hargaJual = 90000 + i,
                                      .stokMin = 5,
                                      .stokAwal = i % 20}));
    for (int i = 1; i <= jumlahJasa; ++i)
        uji::tunggu(repo->simpanJasa({.nama = namaJasa(i),
                                      .idKategori = 1 + i % 5,
                                      .hargaMobil = 150000 + i,
                                      .hargaMotor = 50000,
                                      .nilaiKomisi = 10}));
    for (int i = 1; i <= jumlahPelanggan; ++i)
        uji::tunggu(repo->simpanPelanggan(
            {.nama = namaPelanggan(i), .telepon = teleponPelanggan(i), .idTier = 1 + i % 3}));
}

// ---- the loopback server ----------------------------------------------------------------

struct Rekaman {
    // `halaman` lowers the search word too, which makes the match independent of case.
    QString cari; // what a search looks in, lower case
    // Turned into text once, when the list is built, so that answering a request only joins
    // finished rows and adds little to the measured time.
    QByteArray json;
};

QByteArray teksJson(const QJsonObject &o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QList<Rekaman> partServer() {
    QList<Rekaman> r;
    for (int i = 1; i <= jumlahPart; ++i) {
        const QString sku = QStringLiteral("PRT-%1").arg(i);
        // The blank keeps name and code apart. Part 7 is searched as "busi iridium uji 0007
        // prt-7", so the broad word "busi" finds every part and the full name just this one.
        r.append({(namaPart(i) + u' ' + sku).toLower(), teksJson({{"id", i},
                                                                  {"sku", sku},
                                                                  {"name", namaPart(i)},
                                                                  {"brand", "NGK"},
                                                                  {"category_id", 11 + i % 4},
                                                                  {"category", "Kelistrikan"},
                                                                  {"unit_id", 1},
                                                                  {"unit", "pcs"},
                                                                  {"cost_price", 60000 + i},
                                                                  {"sell_price", 90000 + i},
                                                                  {"min_stock", 5},
                                                                  {"stock", i % 20},
                                                                  {"is_active", i % 9 != 0}})});
    }
    return r;
}

QList<Rekaman> jasaServer() {
    QList<Rekaman> r;
    for (int i = 1; i <= jumlahJasa; ++i) {
        const QString kode = QStringLiteral("JSA-%1").arg(i);
        // Built like the parts: "servis" is in every name, and the padded number at its end picks
        // out a single service.
        r.append({(namaJasa(i) + u' ' + kode).toLower(), teksJson({{"id", i},
                                                                   {"code", kode},
                                                                   {"name", namaJasa(i)},
                                                                   {"category_id", 1 + i % 5},
                                                                   {"category", "Berkala"},
                                                                   {"price_car", 150000 + i},
                                                                   {"price_moto", 50000},
                                                                   {"commission_type", "persen"},
                                                                   {"commission_value", 10},
                                                                   {"is_active", i % 9 != 0}})});
    }
    return r;
}

QList<Rekaman> pelangganServer() {
    QList<Rekaman> r;
    // Name and telephone number are both searched, though the measures look for names only. Every
    // seventh customer is a company and every ninth is inactive.
    for (int i = 1; i <= jumlahPelanggan; ++i)
        r.append({(namaPelanggan(i) + u' ' + teleponPelanggan(i)).toLower(),
                  teksJson({{"id", i},
                            {"code", QStringLiteral("C-%1").arg(i, 4, 10, QLatin1Char('0'))},
                            {"name", namaPelanggan(i)},
                            {"phone", teleponPelanggan(i)},
                            {"tier_id", 1 + i % 3},
                            {"tier", "Umum"},
                            {"type", i % 7 ? "individu" : "perusahaan"},
                            {"vehicle_count", i % 4},
                            {"is_active", i % 9 != 0}})});
    return r;
}

// A page of the records that match the request's search, as the server sends it.
uji::Jawaban halaman(const QList<Rekaman> &semua, const uji::PermintaanTercatat &p) {
    // A form-style query: "+" stands for a blank.
    const QUrlQuery q(QString(p.kueri).replace(u'+', QStringLiteral("%20")));
    // Taken fully decoded, since the search text of the records is plain; an encoded blank left in
    // the word would match nothing. No `q`, or an empty one, selects every record.
    const QString kata = q.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).toLower();
    // A missing or unreadable page number becomes 0 and is raised to 1, so the window below never
    // starts before the first match.
    const int nomorHalaman = std::max(1, q.queryItemValue(QStringLiteral("page")).toInt());
    const int ukuran = master_repo::ukuranHalaman;
    QByteArray rows;
    int total = 0;
    for (const Rekaman &r : semua) {
        if (!kata.isEmpty() && !r.cari.contains(kata))
            continue;
        // `total` is here the number of matches before this one. With pages of 20, page 2 would
        // take those with 20 to 39 before them.
        if (total >= (nomorHalaman - 1) * ukuran && total < nomorHalaman * ukuran)
            rows += (rows.isEmpty() ? "" : ",") + r.json;
        // Goes on counting past the page, as the answer must give the number of all matches. A
        // page beyond the last has no rows but still the right total.
        ++total;
    }
    return uji::Jawaban::data("{\"rows\":[" + rows + "],\"total\":" + QByteArray::number(total) +
                              ",\"page\":" + QByteArray::number(nomorHalaman) +
                              ",\"page_size\":" + QByteArray::number(ukuran) + "}");
}

void pasangRute(uji::LayananUji &u) {
    // Static, so the records outlive this call and the route handlers can use them without
    // capturing anything.
    static const QList<Rekaman> part = partServer();
    static const QList<Rekaman> jasa = jasaServer();
    static const QList<Rekaman> pelanggan = pelangganServer();
    u.rute("GET", QStringLiteral("/master/parts"),
           [](const uji::PermintaanTercatat &p) { return halaman(part, p); });
    u.rute("GET", QStringLiteral("/master/services"),
           [](const uji::PermintaanTercatat &p) { return halaman(jasa, p); });
    u.rute("GET", QStringLiteral("/master/customers"),
           [](const uji::PermintaanTercatat &p) { return halaman(pelanggan, p); });
    // Part and service forms get their categories from this one route. The three fixed lists from
    // here on must not be empty, or `formSiap` would wait for options until the deadline.
    u.rute("GET", QStringLiteral("/master/categories"),
           uji::Jawaban::data(R"([{"id":1,"name":"Berkala"},{"id":2,"name":"Rem"},)"
                              R"({"id":11,"name":"Mesin"},{"id":14,"name":"Kelistrikan"}])"));
    u.rute("GET", QStringLiteral("/master/units"),
           uji::Jawaban::data(R"([{"id":1,"name":"pcs"},{"id":2,"name":"set"}])"));
    u.rute("GET", QStringLiteral("/master/customer-tiers"),
           uji::Jawaban::data(R"([{"id":1,"name":"Umum"},{"id":2,"name":"Member Gold"}])"));
}

} // namespace

int main(int argc, char **argv) {
    bench::AplikasiBench app(argc, argv);
    // Between two forms only; a shorter wait keeps the rounds short.
    QApplication::setDoubleClickInterval(40);
    sesi::penggunaAktif().setel(pengguna());
    // Design mode first: the global client cannot be removed once installed.
    QElapsedTimer isi;
    isi.start();
    // Timed apart from the measures, and done before the screens are built, so that they open on
    // the full lists.
    isiContoh();
    std::printf("desain: %d part, %d jasa, %d pelanggan disimpan dalam %.0f ms\n", jumlahPart,
                jumlahJasa, jumlahPelanggan, isi.nsecsElapsed() / 1e6);
    jalankan(QStringLiteral("desain"));

    uji::LayananUji u;
    u.pasang(QStringLiteral("Brenvik POS bench master"));
    // The routes must be in place before the screens are built, because they load their lists from
    // them.
    pasangRute(u);
    // Runs the same measures under another name, so each server row has its counterpart from
    // design mode.
    jalankan(QStringLiteral("server"));
    return 0;
}
