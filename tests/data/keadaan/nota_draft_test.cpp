// The bill under construction: edit rules and notices, work-order locks,
// packages, and the saved-bill cart in both directions. The last class runs
// with an API client installed (server mode); the others in design mode.

#include "data/contoh/mock_kasir.h"
#include "data/keadaan/nota_draft.h"
#include "services/layanan.h"
#include "support/katalog_uji.h"
#include "support/layanan_uji.h"
#include "utils/frt.h"
#include "utils/json_baca.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <stdexcept>

// An action on a bill; its result 1/0 for the mutators that answer true/false,
// -1 for the others.
using Aksi = std::function<int(NotaDraft &)>;

// The data tables hold their cells as metatypes, so the types used in addColumn and QFETCH are
// declared here. An Aksi cell is fetched and called but not compared, since two std::function
// objects have no equality.
Q_DECLARE_METATYPE(Aksi)
Q_DECLARE_METATYPE(QList<Aksi>)
Q_DECLARE_METATYPE(DetailPaket)
Q_DECLARE_METATYPE(JenisItem)
Q_DECLARE_METATYPE(JenisUnit)
Q_DECLARE_METATYPE(ModeDiskon)
Q_DECLARE_METATYPE(CakupanDiskon)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<ModeDiskon>)

namespace {

// ---- the fixture catalogue

using uji::spooring;

// Free stock is stok less dipesan: the default leaves 5 - 3 = 2, so a third unit is refused.
// Passing 5 leaves nothing free, and passing 1 leaves 4.
ItemKatalog kampasRem(qint64 dipesan = 3) {
    return {.kunci = QStringLiteral("p11"),
            .nama = QStringLiteral("Kampas rem"),
            .jenis = JenisItem::part,
            .harga = 45000,
            .stok = 5,
            .dipesan = dipesan,
            .id = 11};
}

// Customer price 60000, list price 65000, 10 % from 3 units.
ItemKatalog oliGrosir() {
    // One or two units sell at 60000. From three units on, the line changes to the list price with
    // 10 % off: 3 x 65000 = 195000, less 19500, is 175500.
    return {.kunci = QStringLiteral("p12"),
            .nama = QStringLiteral("Oli mesin"),
            .jenis = JenisItem::part,
            .harga = 60000,
            .stok = 100,
            .id = 12,
            .hargaList = 65000,
            .tingkat = {{3, 10}}};
}

// A catalogue default discount of 10000 rupiah per unit on the list price.
ItemKatalog banDiskon() {
    // The line sells at 220000 - 10000 = 210000, above the customer price of 200000, so a test can
    // tell which of the two prices was used.
    return {.kunci = QStringLiteral("p17"),
            .nama = QStringLiteral("Ban luar"),
            .jenis = JenisItem::part,
            .harga = 200000,
            .stok = 10,
            .id = 17,
            .hargaList = 220000,
            .dd = true,
            .ddTipe = QStringLiteral("nominal"),
            .ddNilai = 10000};
}

// A cleaning service and a part that share one name, and even one id: services
// and parts are numbered apart ("j13", "p13").
ItemKatalog filterJasa() {
    return {.kunci = QStringLiteral("j13"),
            .nama = QStringLiteral("Filter udara"),
            .jenis = JenisItem::jasa,
            .harga = 25000,
            .id = 13};
}
ItemKatalog filterPart() {
    return {.kunci = QStringLiteral("p13"),
            .nama = QStringLiteral("Filter udara"),
            .jenis = JenisItem::part,
            .harga = 55000,
            .stok = 8,
            .id = 13};
}

// Two brands under one name.
ItemKatalog busi(qint64 id) {
    // The id is the only thing that tells two of these apart besides the key built from it; name,
    // kind and price are the same.
    return {.kunci = QStringLiteral("p%1").arg(id),
            .nama = QStringLiteral("Busi"),
            .jenis = JenisItem::part,
            .harga = 20000,
            .stok = 10,
            .id = id};
}

// Neither an id nor a stock, as some design-mode entries.
ItemKatalog akiTanpaId() {
    // With no id, lines can be matched by kind and name alone. With no stock figure, repeated adds
    // are not limited.
    return {.kunci = QStringLiteral("x1"),
            .nama = QStringLiteral("Aki"),
            .jenis = JenisItem::part,
            .harga = 400000};
}

// The discount is derived, not passed: gross line total less the package share. For 1 x 75000 with
// a share of 65000 it is 10000, and that is the fixed discount the bill line is expected to carry.
KomponenPaket komponen(JenisItem jenis, const QString &nama, double qty, qint64 harga, qint64 porsi,
                       std::optional<qint64> stok = std::nullopt,
                       std::optional<qint64> id = std::nullopt) {
    const qint64 kotor = frt::totalBaris(harga, qty);
    return {.jenis = jenis,
            .id = id,
            .nama = nama,
            .qty = qty,
            .hargaSatuan = harga,
            .kotor = kotor,
            .porsi = porsi,
            .diskon = kotor - porsi,
            .stokTersedia = stok};
}

// The shares of the components have to add up to harga, otherwise the subtotal of a bill with this
// package would not equal the package price.
DetailPaket paket(const QString &nama, qint64 harga, QList<KomponenPaket> isi,
                  std::optional<qint64> id = std::nullopt) {
    return {.id = id, .nama = nama, .harga = harga, .total = harga, .komponen = std::move(isi)};
}

// Design-mode packages (no ids), split as the local price split does.
DetailPaket paketRingan() {
    // The gross values are 30000, 90000 and 150000, together 270000. Each share is 100000 times
    // its part of that sum, rounded: 11111 + 33333 + 55556 = 100000.
    return paket(QStringLiteral("Paket Servis Ringan"), 100000,
                 {komponen(JenisItem::jasa, QStringLiteral("Ganti oli"), 1, 30000, 11111),
                  komponen(JenisItem::jasa, QStringLiteral("Tune up"), 1, 90000, 33333),
                  komponen(JenisItem::part, QStringLiteral("Oli mesin 1 L"), 2, 75000, 55556, 10)});
}
DetailPaket paketRem(std::optional<qint64> id = std::nullopt) {
    // The shares 30000 + 65000 make 95000, with fixed discounts of 5000 and 10000. The optional id
    // selects between a package known to the server and one that needs a local link.
    return paket(
        QStringLiteral("Paket Rem Depan"), 95000,
        {komponen(JenisItem::jasa, QStringLiteral("Jasa pasang kampas rem"), 1, 35000, 30000),
         komponen(JenisItem::part, QStringLiteral("Kampas rem depan"), 1, 75000, 65000, 4)},
        id);
}

// Net value: 35000 - 5000 + 2 x 75000 = 180000. The second item carries an item id, a catalogue id
// and a package id so that dariWo can be seen to drop them. The tier and its 5 % belong to the
// order, and they count only when idPelanggan is given.
WorkOrder woSiap(std::optional<qint64> idPelanggan, const QString &pelanggan) {
    return {.kode = QStringLiteral("WO-0141"),
            .plat = QStringLiteral("B 1234 XYZ"),
            .kendaraan = QStringLiteral("Honda Vario"),
            .pelanggan = pelanggan,
            .tahap = TahapWo::siapBayar,
            .items = {ItemWo{.nama = QStringLiteral("Ganti oli"),
                             .jenis = JenisItem::jasa,
                             .qty = 1,
                             .harga = 35000,
                             .diskon = 5000},
                      ItemWo{.nama = QStringLiteral("Oli mesin"),
                             .jenis = JenisItem::part,
                             .qty = 2,
                             .harga = 75000,
                             .id = 901,
                             .idKatalog = 12,
                             .paketId = 3}},
            .id = 141,
            .idPelanggan = idPelanggan,
            .tierPelanggan = QStringLiteral("Member"),
            .diskonPersenPelanggan = 5};
}

// The key is "api-" and the server id, the same form that dariWo and dariCart build, so a customer
// can be compared before and after a saved cart.
Pelanggan pelangganServer() {
    return {.kunci = QStringLiteral("api-77"),
            .nama = QStringLiteral("Budi Santoso"),
            .telepon = QStringLiteral("0812-1111"),
            .tier = QStringLiteral("Member"),
            .diskonPersen = 5,
            .idApi = 77};
}

// A sample customer with a tier discount, whose name a real customer may share.
Pelanggan contohBerdiskon() {
    for (const Pelanggan &p : mock_kasir::semuaPelanggan())
        if (p.diskonPersen > 0)
            return p;
    // Failing loudly matters: the tests tell a sample customer from a plain one by the nonzero
    // percentage, and a sample without a discount would let them pass for the wrong reason.
    throw std::logic_error("tidak ada pelanggan contoh berdiskon");
}

// ---- actions

Aksi tambah(const ItemKatalog &k) {
    // The item is captured by value, because the action is stored in the data table and runs long
    // after this function has returned. The other action builders copy their arguments for the
    // same reason.
    return [k](NotaDraft &n) { return int(n.tambah(k)); };
}
Aksi tambahManual(qint64 harga, JenisItem jenis, const QString &nama, double qty) {
    return [=](NotaDraft &n) {
        n.tambahManual(harga, jenis, nama, qty);
        return -1;
    };
}
Aksi tambahPaket(const DetailPaket &p) {
    return [p](NotaDraft &n) {
        n.tambahPaket(p);
        return -1;
    };
}
Aksi plus(int i) {
    return [i](NotaDraft &n) { return int(n.tambahLangkah(i)); };
}
Aksi minus(int i) {
    return [i](NotaDraft &n) {
        n.kurangiLangkah(i);
        return -1;
    };
}
Aksi ubahQty(int i, double delta) {
    return [=](NotaDraft &n) { return int(n.ubahQty(i, delta)); };
}
// Adapts any call without a result to an Aksi. The -1 keeps such calls distinct from a refused 0
// and an accepted 1 in the result column.
template <typename F> Aksi tanpaHasil(F f) {
    return [f](NotaDraft &n) {
        f(n);
        return -1;
    };
}

// Results are dropped, so a preparation step that is unexpectedly refused shows up only later, as
// a wrong line summary or subtotal.
void jalankan(NotaDraft &n, const QList<Aksi> &aksi) {
    for (const Aksi &a : aksi)
        a(n);
}

// One "j:" or "p:" entry per line, in bill order, for example "j:Cuci x1.5; p:Baut x2". Name and
// quantity go in with a single arg call, so a percent sign with a digit in a name is not taken for
// a placeholder. Whole quantities print without decimals.
QString ringkas(const NotaDraft &n) {
    QStringList s;
    for (const ItemNota &b : n.items())
        s << QStringLiteral("%1:%2 x%3")
                 .arg(b.jenis == JenisItem::jasa ? QLatin1Char('j') : QLatin1Char('p'))
                 .arg(b.nama, QString::number(b.qty));
    return s.join(QStringLiteral("; "));
}

// The sum after line discounts but before the customer, bill discount and tax, so a row can check
// the lines alone.
qint64 subtotal(const NotaDraft &n) {
    const TotalNota t = n.total();
    return t.subtotalJasa + t.subtotalPart;
}

// A typing error in a literal throws here. Without the check it would give an empty object, which
// dariCart reads as a valid empty bill.
QJsonObject json(const char *teks) {
    QJsonParseError galat{};
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray(teks), &galat);
    if (galat.error != QJsonParseError::NoError)
        throw std::logic_error(galat.errorString().toStdString());
    return d.object();
}

// QJsonObject keeps its keys sorted, so two objects with equal content give the same text whatever
// the order of insertion, and a failed comparison prints both carts in full.
QByteArray ringkasJson(const QJsonObject &o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// One line map read back alone.
ItemNota satuBaris(const QByteArray &baris) {
    // The count is checked before first() is called, since a skipped line would leave an empty
    // list.
    const auto nota =
        NotaDraft::dariCart(QJsonDocument::fromJson("{\"items\":[" + baris + "]}").object());
    if (nota->items().size() != 1)
        throw std::logic_error("bukan satu baris");
    return nota->items().first();
}

} // namespace

// Most tests come as a table of rows and a function that runs each one. Bills are built with
// langsung, dariWo or dariCart, changed through the mutators, and judged by ringkas, subtotal, the
// berubah signal or the cart they write. Fixture prices are chosen per row so that the expected
// sums can be recomputed by hand.
class UjiNotaDraft : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every mutator that acts tells once, also when nothing visibly changed; an
    // ignored or refused call tells nobody.
    void mutator_data() {
        // persiapan brings the bill into its starting state without being checked. The remaining
        // columns describe the one action under test: its return value, the number of berubah
        // signals, the lines left, and their net sum.
        QTest::addColumn<QList<Aksi>>("persiapan");
        QTest::addColumn<Aksi>("aksi");
        QTest::addColumn<int>("hasil");
        QTest::addColumn<int>("sinyal");
        QTest::addColumn<QString>("baris");
        QTest::addColumn<qint64>("bersih");

        const auto jasa = JenisItem::jasa;
        const auto part = JenisItem::part;
        const QString rem2 = QStringLiteral("p:Kampas rem x2");

        // Catalogue adds and the stock of 5 with 3 reserved.
        QTest::newRow("tambah baru")
            << QList<Aksi>{} << tambah(kampasRem()) << 1 << 1 << "p:Kampas rem x1" << qint64(45000);
        // The same catalogue id raises the quantity of the existing line instead of adding a
        // second one.
        QTest::newRow("tambah gabung") << QList<Aksi>{tambah(kampasRem())} << tambah(kampasRem())
                                       << 1 << 1 << rem2 << qint64(90000);
        // The free stock is 2 and already on the bill, so 2 + 1 is refused: result 0, no signal,
        // nothing changed.
        QTest::newRow("tambah ketiga ditolak stok")
            << QList<Aksi>{tambah(kampasRem()), tambah(kampasRem())} << tambah(kampasRem()) << 0
            << 0 << rem2 << qint64(90000);
        // All 5 units are reserved, so even the first one is refused and the bill stays empty.
        QTest::newRow("tambah tanpa stok bebas")
            << QList<Aksi>{} << tambah(kampasRem(5)) << 0 << 0 << "" << qint64(0);
        // Both have id 13, so the id alone cannot identify a line; the kind has to match as well.
        // 25000 + 55000 = 80000.
        QTest::newRow("jasa dan part senama terpisah")
            << QList<Aksi>{tambah(filterJasa())} << tambah(filterPart()) << 1 << 1
            << "j:Filter udara x1; p:Filter udara x1" << qint64(80000);
        // The kind also separates lines when there is no id to compare.
        QTest::newRow("jasa dan part senama tanpa id terpisah")
            << QList<Aksi>{tambah(ItemKatalog{
                   .nama = QStringLiteral("Aki"), .jenis = JenisItem::jasa, .harga = 20000})}
            << tambah(akiTanpaId()) << 1 << 1 << "j:Aki x1; p:Aki x1" << qint64(420000);
        // When both sides have an id, it decides, and the equal name does not merge them.
        QTest::newRow("senama beda id terpisah")
            << QList<Aksi>{tambah(busi(14))} << tambah(busi(15)) << 1 << 1 << "p:Busi x1; p:Busi x1"
            << qint64(40000);
        // Neither side has an id, so equal kind and name make it the same line: 2 x 400000.
        QTest::newRow("tanpa id digabung menurut nama")
            << QList<Aksi>{tambah(akiTanpaId())} << tambah(akiTanpaId()) << 1 << 1 << "p:Aki x2"
            << qint64(800000);
        // A manual line is left alone even when name, kind and price agree with the catalogue
        // item, so the add opens its own line.
        QTest::newRow("manual senama tidak digabung")
            << QList<Aksi>{tambahManual(45000, part, QStringLiteral("Kampas rem"), 1)}
            << tambah(kampasRem()) << 1 << 1 << "p:Kampas rem x1; p:Kampas rem x1" << qint64(90000);
        // The third unit reaches the tier and reprices the whole line, not just the new unit:
        // 195000 - 19500 = 175500. Three units at 60000 would be 180000.
        QTest::newRow("tambah mencapai tingkat grosir")
            << QList<Aksi>{tambah(oliGrosir()), tambah(oliGrosir())} << tambah(oliGrosir()) << 1
            << 1 << "p:Oli mesin x3" << qint64(175500);

        // Steps, caps and the stock limit.
        QTest::newRow("plus jasa 0,1") << QList<Aksi>{tambah(spooring())} << plus(0) << 1 << 1
                                       << "j:Spooring x1.1" << qint64(88000);
        // 999.9 is the ceiling for a service. The call still answers 1 and tells once, although
        // the quantity stays.
        QTest::newRow("plus jasa 999,9 dibatasi")
            << QList<Aksi>{tambahManual(1000, jasa, QStringLiteral("Servis"), 999.9)} << plus(0)
            << 1 << 1 << "j:Servis x999.9" << qint64(999900);
        // Parts step by whole units and stop at 999, again with a signal and result 1.
        QTest::newRow("plus part 999 dibatasi")
            << QList<Aksi>{tambahManual(1000, part, QStringLiteral("Baut"), 999)} << plus(0) << 1
            << 1 << "p:Baut x999" << qint64(999000);
        // A line does not stay at quantity 0; the step down from 1 takes it off the bill.
        QTest::newRow("minus pada 1 menghapus")
            << QList<Aksi>{tambahManual(1000, part, QStringLiteral("Baut"), 1)} << minus(0) << -1
            << 1 << "" << qint64(0);
        // The step button obeys the same free stock of 2 as a catalogue add, and a refusal is
        // silent.
        QTest::newRow("plus di batas stok ditolak")
            << QList<Aksi>{tambah(kampasRem()), tambah(kampasRem())} << plus(0) << 0 << 0 << rem2
            << qint64(90000);
        // Stepping down to 1 makes room below the limit, so stepping up is accepted again.
        QTest::newRow("minus lalu plus lagi")
            << QList<Aksi>{tambah(kampasRem()), tambah(kampasRem()), minus(0)} << plus(0) << 1 << 1
            << rem2 << qint64(90000);
        // 1 - 5 is below zero, which removes the line instead of storing a negative quantity.
        QTest::newRow("ubahQty di bawah nol menghapus")
            << QList<Aksi>{tambah(spooring())} << ubahQty(0, -5) << 1 << 1 << "" << qint64(0);
        // An index without a line is ignored, yet the result is 1: 0 is kept for refusals, so
        // callers cannot take 1 as proof of a change. The signal count tells the difference.
        QTest::newRow("plus indeks di luar") << QList<Aksi>{tambah(spooring())} << plus(1) << 1 << 0
                                             << "j:Spooring x1" << qint64(80000);
        QTest::newRow("minus indeks negatif") << QList<Aksi>{tambah(spooring())} << minus(-1) << -1
                                              << 0 << "j:Spooring x1" << qint64(80000);
        QTest::newRow("ubahQty indeks di luar")
            << QList<Aksi>{} << ubahQty(0, 1) << 1 << 0 << "" << qint64(0);
        // Quantities of services are kept to one decimal: 1.25 becomes 1.3, and 1.3 x 80000 =
        // 104000.
        QTest::newRow("setQtyFrt jasa") << QList<Aksi>{tambah(spooring())}
                                        << tanpaHasil([](NotaDraft &n) { n.setQtyFrt(0, 1.25); })
                                        << -1 << 1 << "j:Spooring x1.3" << qint64(104000);
        // Fractional labour time applies to services, so the call does nothing on a part line.
        QTest::newRow("setQtyFrt part diabaikan")
            << QList<Aksi>{tambah(kampasRem())}
            << tanpaHasil([](NotaDraft &n) { n.setQtyFrt(0, 3); }) << -1 << 0 << "p:Kampas rem x1"
            << qint64(45000);

        // Packages: sold whole, removed whole, lines taken off one by one.
        const QString ringan = QStringLiteral("j:Ganti oli x1; j:Tune up x1; p:Oli mesin 1 L x2");
        QTest::newRow("tambahPaket")
            << QList<Aksi>{} << tambahPaket(paketRingan()) << -1 << 1 << ringan << qint64(100000);
        // The quantity of a package line is fixed by the package. The step is ignored but not
        // counted as a refusal, so the result is still 1.
        QTest::newRow("plus baris paket diabaikan")
            << QList<Aksi>{tambahPaket(paketRingan())} << plus(2) << 1 << 0 << ringan
            << qint64(100000);
        // Going from 2 to 1 would change what the package contains, so this is ignored as well.
        QTest::newRow("minus baris paket qty 2 diabaikan")
            << QList<Aksi>{tambahPaket(paketRingan())} << minus(2) << -1 << 0 << ringan
            << qint64(100000);
        // At quantity 1 the step down means removal, and that is allowed even inside a package.
        // Only this line goes; the other keeps its own share of 30000, not its full 35000.
        QTest::newRow("minus baris paket qty 1 menghapus baris itu")
            << QList<Aksi>{tambahPaket(paketRem())} << minus(1) << -1 << 1
            << "j:Jasa pasang kampas rem x1" << qint64(30000);
        QTest::newRow("setQtyFrt jasa paket diabaikan")
            << QList<Aksi>{tambahPaket(paketRingan())}
            << tanpaHasil([](NotaDraft &n) { n.setQtyFrt(0, 2); }) << -1 << 0 << ringan
            << qint64(100000);
        // A package line already carries its fixed discount, so a discount set by hand is not
        // accepted on it.
        QTest::newRow("diskon baris paket diabaikan")
            << QList<Aksi>{tambahPaket(paketRingan())}
            << tanpaHasil([](NotaDraft &n) { n.setDiskonBaris(0, ModeDiskon::persen, 10); }) << -1
            << 0 << ringan << qint64(100000);
        // Index 1 lies in the first package, and all three of its lines leave together. The second
        // package (95000) and the loose service (80000) remain: 175000.
        QTest::newRow("hapus baris paket hanya paketnya")
            << QList<Aksi>{tambahPaket(paketRingan()), tambahPaket(paketRem()), tambah(spooring())}
            << tanpaHasil([](NotaDraft &n) { n.hapusBaris(1); }) << -1 << 1
            << "j:Jasa pasang kampas rem x1; p:Kampas rem depan x1; j:Spooring x1"
            << qint64(175000);

        // Line discounts, removals, manual lines.
        QTest::newRow("diskon baris")
            << QList<Aksi>{tambah(spooring())}
            << tanpaHasil([](NotaDraft &n) { n.setDiskonBaris(0, ModeDiskon::persen, 10); }) << -1
            << 1 << "j:Spooring x1" << qint64(72000);
        QTest::newRow("diskon baris indeks di luar")
            << QList<Aksi>{tambah(spooring())}
            << tanpaHasil([](NotaDraft &n) { n.setDiskonBaris(1, ModeDiskon::persen, 10); }) << -1
            << 0 << "j:Spooring x1" << qint64(80000);
        // Removing by index shifts the later lines up, so the service that was at index 1 is now
        // the first line.
        QTest::newRow("hapus baris") << QList<Aksi>{tambah(kampasRem()), tambah(spooring())}
                                     << tanpaHasil([](NotaDraft &n) { n.hapusBaris(0); }) << -1 << 1
                                     << "j:Spooring x1" << qint64(80000);
        QTest::newRow("hapus baris indeks di luar")
            << QList<Aksi>{tambah(spooring())} << tanpaHasil([](NotaDraft &n) { n.hapusBaris(1); })
            << -1 << 0 << "j:Spooring x1" << qint64(80000);
        // 1.5 x 15000 = 22500; a manual quantity may be fractional from the start.
        QTest::newRow("tambahManual")
            << QList<Aksi>{} << tambahManual(15000, jasa, QStringLiteral("Cuci"), 1.5) << -1 << 1
            << "j:Cuci x1.5" << qint64(22500);

        // The vehicle kind: services and packages go, loose parts stay.
        QTest::newRow("unit sama diabaikan")
            << QList<Aksi>{tambah(spooring())}
            << tanpaHasil([](NotaDraft &n) { n.setUnit(JenisUnit::motor); }) << -1 << 0
            << "j:Spooring x1" << qint64(80000);
        // Both services go, and so does the package with its part. The loose brake pad is the only
        // line that stays, at 45000.
        QTest::newRow("unit berganti")
            << QList<Aksi>{tambah(spooring()), tambah(filterJasa()), tambahPaket(paketRem()),
                           tambah(kampasRem())}
            << tanpaHasil([](NotaDraft &n) { n.setUnit(JenisUnit::mobil); }) << -1 << 1
            << "p:Kampas rem x1" << qint64(45000);

        // The rest act every time, even when the value stays what it was.
        QTest::newRow("kosongkan nota kosong")
            << QList<Aksi>{} << tanpaHasil([](NotaDraft &n) { n.kosongkan(); }) << -1 << 1 << ""
            << qint64(0);
        // Clearing a discount that was not there still signals once, so a listener may be told
        // without any difference to show.
        QTest::newRow("setDiskon hapus tanpa diskon")
            << QList<Aksi>{} << tanpaHasil([](NotaDraft &n) { n.setDiskon(std::nullopt); }) << -1
            << 1 << "" << qint64(0);
        QTest::newRow("setPelanggan")
            << QList<Aksi>{} << tanpaHasil([](NotaDraft &n) { n.setPelanggan(pelangganServer()); })
            << -1 << 1 << "" << qint64(0);
        QTest::newRow("pasangDraft") << QList<Aksi>{} << tanpaHasil([](NotaDraft &n) {
            n.pasangDraft(5, QStringLiteral("Budi sore"));
        }) << -1 << 1 << "" << qint64(0);
        // An empty map is the one case in which no signal is sent.
        QTest::newRow("info grosir kosong diabaikan")
            << QList<Aksi>{tambah(oliGrosir())}
            << tanpaHasil([](NotaDraft &n) { n.terapkanInfoGrosir({}); }) << -1 << 0
            << "p:Oli mesin x1" << qint64(60000);
        // A map with entries signals once even when none of its ids is on the bill, and the line
        // keeps its price.
        QTest::newRow("info grosir tanpa baris cocok")
            << QList<Aksi>{tambah(oliGrosir())} << tanpaHasil([](NotaDraft &n) {
                   n.terapkanInfoGrosir({{99, InfoGrosir{.hargaList = 1, .harga = 1}}});
               })
            << -1 << 1 << "p:Oli mesin x1" << qint64(60000);
        // Entry 12 matches the line's catalogue id. One unit is below the tier, so the new
        // customer price of 58000 applies, not the new list price.
        QTest::newRow("info grosir harga baru")
            << QList<Aksi>{tambah(oliGrosir())} << tanpaHasil([](NotaDraft &n) {
                   n.terapkanInfoGrosir({{12, InfoGrosir{.hargaList = 70000, .harga = 58000}}});
               })
            << -1 << 1 << "p:Oli mesin x1" << qint64(58000);
    }
    void mutator() {
        QFETCH(QList<Aksi>, persiapan);
        QFETCH(Aksi, aksi);
        QFETCH(int, hasil);
        QFETCH(int, sinyal);
        QFETCH(QString, baris);
        QFETCH(qint64, bersih);
        auto nota = NotaDraft::langsung();
        jalankan(*nota, persiapan);
        // Attached after the preparation, so the count covers the tested action alone.
        QSignalSpy spy(nota.get(), &NotaDraft::berubah);
        // The action runs inside this comparison. It has to stay ahead of the checks below, which
        // look at what it left behind.
        QCOMPARE(aksi(*nota), hasil);
        QCOMPARE(spy.count(), sinyal);
        QCOMPARE(ringkas(*nota), baris);
        QCOMPARE(subtotal(*nota), bersih);
    }

    // A stock-limited line remembers the free stock of its latest add.
    void tambahMembawaBatasStok() {
        auto nota = NotaDraft::langsung();
        QVERIFY(nota->tambah(kampasRem()));
        QCOMPARE(nota->items().first().batasStok, std::optional<qint64>(2));
        QVERIFY(nota->tambah(kampasRem(1))); // the catalogue reloaded: 4 free now
        // The limit is replaced by the newer figure, 5 - 1 = 4. Keeping the first limit of 2 would
        // block units that have become free.
        QCOMPARE(nota->items().first().batasStok, std::optional<qint64>(4));
        QVERIFY(!nota->items().first().manual);
        QCOMPARE(nota->items().first().id, std::optional<qint64>(11));
    }

    // A catalogue default discount prices the line at the list price less the discount.
    void tambahDiskonKatalog() {
        auto nota = NotaDraft::langsung();
        QVERIFY(nota->tambah(banDiskon()));
        const ItemNota b = nota->items().first();
        // The line takes the list price and expresses the reduction as a rupiah discount. The
        // customer price of 200000 is remembered in hargaNormal, and grosirOtomatis marks the
        // discount as set by the program and not by the cashier.
        QCOMPARE(b.harga, qint64(220000));
        QCOMPARE(b.hargaNormal, std::optional<qint64>(200000));
        QCOMPARE(b.mode, std::optional<ModeDiskon>(ModeDiskon::rupiah));
        QCOMPARE(b.nilai, 10000.0);
        QVERIFY(b.grosirOtomatis);
        QCOMPARE(subtotal(*nota), qint64(210000));
    }

    void totalJumlahDanQty() {
        auto nota = NotaDraft::langsung();
        nota->tambahManual(100000, JenisItem::jasa, QStringLiteral("Servis"), 1);
        nota->tambahManual(50000, JenisItem::part, QStringLiteral("Part"), 1);
        // The customer brings 5 % and the bill discount is 10 % on parts only, so each of the two
        // can be recognised in the totals by its base.
        nota->setPelanggan(pelangganServer());
        nota->setDiskon(DiskonManual{.nilai = 10, .cakupan = CakupanDiskon::part});
        const TotalNota t = nota->total();
        // 5 % of 150000 is 7500. The 10 % is taken from the full part subtotal of 50000, not from
        // what is left after the customer discount, which would give 4750. Tax follows on 150000 -
        // 12500 = 137500: 11 % is 15125, and the total is 152625.
        QCOMPARE(t.diskonOtomatis, qint64(7500));
        QCOMPARE(t.diskonManual, qint64(5000));
        QCOMPARE(t.pajak, qint64(15125));
        QCOMPARE(t.pajakPersen, mock_kasir::pajakPersen());
        QCOMPARE(t.total, qint64(152625));

        nota->tambahManual(20000, JenisItem::jasa, QStringLiteral("Cek"), 1.5);
        nota->tambahManual(1000, JenisItem::part, QStringLiteral("Baut"), 2.5);
        nota->tambahPaket(paketRingan());
        nota->tambahManual(75000, JenisItem::part, QStringLiteral("Oli mesin 1 L"), 1);
        // Servis, Part 1, Cek, Baut 2 (truncated), Ganti oli, Tune up, Oli 2, Oli 1.
        QCOMPARE(nota->jumlahItem(), qint64(10));
        QCOMPARE(nota->qtyDi(QStringLiteral("Oli mesin 1 L")), 1.0); // the package line is skipped
        // The name has to match exactly, including case, and a name that is not on the bill gives
        // 0.
        QCOMPARE(nota->qtyDi(QStringLiteral("Cek")), 1.5);
        QCOMPARE(nota->qtyDi(QStringLiteral("cek")), 0.0);
    }

    void kosongkanMelepasDraft() {
        auto nota = NotaDraft::langsung();
        nota->setUnit(JenisUnit::mobil);
        nota->tambah(spooring());
        nota->setPelanggan(pelangganServer());
        nota->setDiskon(DiskonManual{.nilai = 10});
        nota->pasangDraft(5, QStringLiteral("Budi sore"));
        QCOMPARE(nota->draftId(), std::optional<qint64>(5));
        // Clearing drops the link to the saved draft too; if it stayed, the next bill would still
        // carry id 5.
        nota->kosongkan();
        QVERIFY(nota->items().isEmpty());
        QVERIFY(!nota->pelanggan());
        QVERIFY(!nota->diskonManual());
        QVERIFY(!nota->draftId());
        QVERIFY(!nota->draftLabel());
        // The vehicle kind survives, so the next bill goes on as a car bill.
        QCOMPARE(nota->unit(), JenisUnit::mobil);

        // On a work-order bill, clearing removes even the customer, whom setPelanggan cannot
        // change there. The work order's code, id and label stay, so the bill still belongs to
        // that order.
        auto wo = NotaDraft::dariWo(woSiap(40, QStringLiteral("Budi")));
        wo->kosongkan();
        QVERIFY(wo->items().isEmpty());
        QVERIFY(!wo->pelanggan());
        QCOMPARE(wo->kodeWo(), std::optional<QString>(QStringLiteral("WO-0141")));
        QCOMPARE(wo->woId(), std::optional<qint64>(141));
        QCOMPARE(wo->label(),
                 std::optional<QString>(QStringLiteral("B 1234 XYZ \u2022 Honda Vario")));
    }

    void dariWo() {
        const auto nota = NotaDraft::dariWo(woSiap(40, QStringLiteral("Budi")));
        QCOMPARE(nota->kodeWo(), std::optional<QString>(QStringLiteral("WO-0141")));
        QCOMPARE(nota->woId(), std::optional<qint64>(141));
        QCOMPARE(nota->label(),
                 std::optional<QString>(QStringLiteral("B 1234 XYZ \u2022 Honda Vario")));
        QCOMPARE(nota->unit(), JenisUnit::motor);
        QCOMPARE(ringkas(*nota), QStringLiteral("j:Ganti oli x1; p:Oli mesin x2"));
        const QList<ItemNota> baris = nota->items();
        // Each work-order line gets its discount as a fixed amount. An undiscounted line holds 0,
        // which is not the same as having no fixed discount at all.
        QCOMPARE(baris[0].diskonTetap, std::optional<qint64>(5000));
        QCOMPARE(baris[1].diskonTetap, std::optional<qint64>(0));
        for (const ItemNota &b : baris) {
            // The item id, catalogue id 12 and package id 3 of the order are not carried over, and
            // the lines do not count as manual either.
            QVERIFY(!b.id);
            QVERIFY(!b.paketId);
            QVERIFY(!b.manual);
            QVERIFY(!b.mode);
        }
        // 30000 for the service plus 150000 for the parts.
        QCOMPARE(subtotal(*nota), qint64(180000));
        const Pelanggan p = *nota->pelanggan();
        // The customer is rebuilt from the order: "api-" and the id as key, the tier and
        // percentage stored there, and "-" in place of a phone number.
        QCOMPARE(p.kunci, QStringLiteral("api-40"));
        QCOMPARE(p.nama, QStringLiteral("Budi"));
        QCOMPARE(p.telepon, QStringLiteral("-"));
        QCOMPARE(p.tier, QStringLiteral("Member"));
        QCOMPARE(p.diskonPersen, qint64(5));
        QCOMPARE(p.idApi, std::optional<qint64>(40));
    }

    // Design mode: a work order's customer without server id is looked up among
    // the sample customers by name.
    void dariWoPelangganContoh() {
        const Pelanggan contoh = contohBerdiskon();
        // The order says Member with 5 %, but without a server id these values are not used; the
        // sample customer found by name supplies its own.
        const auto sampel = NotaDraft::dariWo(woSiap(std::nullopt, contoh.nama));
        QCOMPARE(sampel->pelanggan()->kunci, contoh.kunci);
        QCOMPARE(sampel->pelanggan()->diskonPersen, contoh.diskonPersen);

        const auto lain = NotaDraft::dariWo(woSiap(std::nullopt, QStringLiteral("Orang Lain")));
        // No id and no sample of that name: the key is made from the order's code, and the
        // customer falls back to Umum with 0 %, despite the Member tier on the order.
        QCOMPARE(lain->pelanggan()->kunci, QStringLiteral("wo-WO-0141"));
        QCOMPARE(lain->pelanggan()->tier, QStringLiteral("Umum"));
        QCOMPARE(lain->pelanggan()->diskonPersen, qint64(0));
        QVERIFY(!lain->pelanggan()->idApi);
    }

    // A work-order bill: quantities, line discounts, removals, the customer and
    // the vehicle kind stay; the bill discount, adds and links do not.
    void notaWoTerkunci_data() {
        QTest::addColumn<Aksi>("aksi");
        QTest::addColumn<int>("hasil");
        QTest::addColumn<int>("sinyal");
        QTest::addColumn<int>("jumlahBaris");
        // Locked calls answer 1 like accepted ones. That nothing happened shows only in the
        // missing signal and the unchanged lines.
        QTest::newRow("plus") << plus(0) << 1 << 0 << 2;
        QTest::newRow("minus") << minus(0) << -1 << 0 << 2;
        // Taking 2 from a quantity of 2 would normally remove the line, but a locked line stays.
        QTest::newRow("ubahQty") << ubahQty(1, -2) << 1 << 0 << 2;
        QTest::newRow("hapus baris")
            << tanpaHasil([](NotaDraft &n) { n.hapusBaris(0); }) << -1 << 0 << 2;
        QTest::newRow("diskon baris")
            << tanpaHasil([](NotaDraft &n) { n.setDiskonBaris(0, ModeDiskon::persen, 10); }) << -1
            << 0 << 2;
        QTest::newRow("setQtyFrt")
            << tanpaHasil([](NotaDraft &n) { n.setQtyFrt(0, 2); }) << -1 << 0 << 2;
        QTest::newRow("pelanggan")
            << tanpaHasil([](NotaDraft &n) { n.setPelanggan(std::nullopt); }) << -1 << 0 << 2;
        QTest::newRow("unit") << tanpaHasil([](NotaDraft &n) { n.setUnit(JenisUnit::mobil); }) << -1
                              << 0 << 2;
        QTest::newRow("diskon nota") << tanpaHasil([](NotaDraft &n) {
            n.setDiskon(DiskonManual{.mode = ModeDiskon::rupiah, .nilai = 10000});
        }) << -1 << 1 << 2;
        // A catalogue item may still be added, which makes a third line after the two that belong
        // to the order.
        QTest::newRow("tambah katalog") << tambah(spooring()) << 1 << 1 << 3;
        QTest::newRow("pasangDraft")
            << tanpaHasil([](NotaDraft &n) { n.pasangDraft(1, {}); }) << -1 << 1 << 2;
    }
    void notaWoTerkunci() {
        QFETCH(Aksi, aksi);
        QFETCH(int, hasil);
        QFETCH(int, sinyal);
        QFETCH(int, jumlahBaris);
        auto nota = NotaDraft::dariWo(woSiap(40, QStringLiteral("Budi")));
        QSignalSpy spy(nota.get(), &NotaDraft::berubah);
        QCOMPARE(aksi(*nota), hasil);
        QCOMPARE(spy.count(), sinyal);
        QCOMPARE(nota->items().size(), jumlahBaris);
        // A prefix check, because the row that adds an item has one more line at the end. The
        // order's own lines must come first and be untouched in every row.
        QVERIFY(ringkas(*nota).startsWith(QStringLiteral("j:Ganti oli x1; p:Oli mesin x2")));
        QCOMPARE(nota->items().first().diskonTetap, std::optional<qint64>(5000));
        QCOMPARE(nota->pelanggan()->kunci, QStringLiteral("api-40"));
        QCOMPARE(nota->unit(), JenisUnit::motor);
        // Checked after each action: a work-order bill refuses packages whatever else is on it.
        QCOMPARE(nota->galatTambahPaket(paketRem()),
                 std::optional<QString>(
                     QStringLiteral("Nota dari Work Order tidak bisa ditambah paket.")));
    }

    void galatTambahPaket_data() {
        QTest::addColumn<QList<Aksi>>("persiapan");
        QTest::addColumn<DetailPaket>("paket");
        QTest::addColumn<std::optional<QString>>("galat");
        // Builds the expected message for a clash. The name in it is that of the package's
        // component, not of the line on the bill.
        const auto sudahAda = [](const char *nama) {
            return std::optional<QString>(
                QStringLiteral("\"%1\" sudah ada di nota ini. Hapus dulu barisnya, atau "
                               "selesaikan/kosongkan nota ini sebelum tambah paket.")
                    .arg(QLatin1String(nama)));
        };
        const auto jasaKatalog = [](const char *nama, qint64 id) {
            return ItemKatalog{.nama = QLatin1String(nama), .jenis = JenisItem::jasa, .id = id};
        };
        // Share 0 is enough here, since only quantity and stock take part in the check.
        const auto oli = [](double qty, std::optional<qint64> stok) {
            return komponen(JenisItem::part, QStringLiteral("Oli mesin 1 L"), qty, 75000, 0, stok);
        };
        // An empty optional stands for "may be added".
        const std::optional<QString> boleh;

        QTest::newRow("boleh") << QList<Aksi>{tambah(spooring())} << paketRingan() << boleh;
        QTest::newRow("tanpa komponen")
            << QList<Aksi>{} << paket(QStringLiteral("Kosong"), 0, {})
            << std::optional<QString>(QStringLiteral("Paket ini belum berisi item."));
        // The line has id 2 but the component has none, so the comparison falls back to kind and
        // name, and those agree.
        QTest::newRow("jasa senama sudah ada") << QList<Aksi>{tambah(jasaKatalog("Tune up", 2))}
                                               << paketRingan() << sudahAda("Tune up");
        // Manual lines are passed over, as they are when a catalogue item is added.
        QTest::newRow("manual senama tidak dihitung")
            << QList<Aksi>{tambahManual(90000, JenisItem::jasa, QStringLiteral("Tune up"), 1)}
            << paketRingan() << boleh;
        QTest::newRow("senama beda jenis tidak dihitung")
            << QList<Aksi>{tambah(ItemKatalog{.nama = QStringLiteral("Tune up"), .id = 5})}
            << paketRingan() << boleh;
        // Both sides have id 12, so they clash although the names differ. The message says "Oli",
        // the name in the package.
        QTest::newRow("id sama nama lain")
            << QList<Aksi>{tambah(oliGrosir())}
            << paket(QStringLiteral("P"), 1,
                     {komponen(JenisItem::part, QStringLiteral("Oli"), 1, 65000, 1, 9, 12)})
            << sudahAda("Oli");
        // Ids 12 and 99 differ, and the equal name does not count once both sides have an id.
        QTest::newRow("id beda nama sama tidak dihitung")
            << QList<Aksi>{tambah(oliGrosir())}
            << paket(QStringLiteral("P"), 1,
                     {komponen(JenisItem::part, QStringLiteral("Oli mesin"), 1, 65000, 1, 9, 99)})
            << boleh;
        // The check stops at the first component that clashes, so only "Ganti oli" is named.
        QTest::newRow("paket yang sama dua kali")
            << QList<Aksi>{tambahPaket(paketRingan())} << paketRingan() << sudahAda("Ganti oli");
        // Components for the same item are added up: 2 + 3 = 5 against the stock of 4 given by the
        // first one. Taken one at a time, both would pass.
        QTest::newRow("stok 2 + 3 dari 4")
            << QList<Aksi>{} << paket(QStringLiteral("P"), 1, {oli(2, 4), oli(3, 10)})
            << std::optional<QString>(QStringLiteral(
                   "Stok \"Oli mesin 1 L\" tidak cukup (tersedia 4, paket butuh 5)."));
        // What the package needs is told as it is, never cut to a whole number.
        QTest::newRow("stok 1,5 dari 1")
            << QList<Aksi>{} << paket(QStringLiteral("P"), 1, {oli(1.5, 1)})
            << std::optional<QString>(QStringLiteral(
                   "Stok \"Oli mesin 1 L\" tidak cukup (tersedia 1, paket butuh 1,5)."));
        // A need equal to the stock, 4 of 4, is enough. The second component has no stock figure,
        // but its quantity still counts.
        QTest::newRow("stok 2 + 2 dari 4")
            << QList<Aksi>{} << paket(QStringLiteral("P"), 1, {oli(2, 4), oli(2, std::nullopt)})
            << boleh;
        // The first component names no stock, so this item is not limited, even though the second
        // says 1.
        QTest::newRow("stok dari komponen pertama saja")
            << QList<Aksi>{} << paket(QStringLiteral("P"), 1, {oli(2, std::nullopt), oli(3, 1)})
            << boleh;
        // 5 of 1 would also fail on stock, but the clash with a line on the bill is reported
        // first.
        QTest::newRow("sudah ada menang atas stok")
            << QList<Aksi>{tambah(ItemKatalog{.nama = QStringLiteral("Oli mesin 1 L")})}
            << paket(QStringLiteral("P"), 1, {oli(5, 1)}) << sudahAda("Oli mesin 1 L");
    }
    void galatTambahPaket() {
        QFETCH(QList<Aksi>, persiapan);
        QFETCH(DetailPaket, paket);
        QFETCH(std::optional<QString>, galat);
        auto nota = NotaDraft::langsung();
        jalankan(*nota, persiapan);
        QCOMPARE(nota->galatTambahPaket(paket), galat);
    }

    void paketDenganId() {
        auto nota = NotaDraft::langsung();
        nota->tambahPaket(paketRem(7));
        const ItemNota b = nota->items().last();
        // The server id is used as the link unchanged. The line keeps the unit price of 75000 and
        // reaches its share of 65000 through the fixed discount of 10000.
        QCOMPARE(b.paketId, std::optional<qint64>(7));
        QCOMPARE(b.paketNama, std::optional<QString>(QStringLiteral("Paket Rem Depan")));
        QCOMPARE(b.diskonTetap, std::optional<qint64>(10000));
        QCOMPARE(b.batasStok, std::optional<qint64>(4));
        QCOMPARE(b.harga, qint64(75000));
        QVERIFY(!b.manual);
        QVERIFY(!b.dd);
    }

    // Packages without a server id each get a link of their own: removing one
    // leaves the other, also after the bill went through a saved cart.
    void paketTanpaIdTerpisah() {
        auto nota = NotaDraft::langsung();
        nota->tambahPaket(paketRingan());
        nota->tambahPaket(paketRem());
        const QList<ItemNota> baris = nota->items();
        QVERIFY(*baris[0].paketId < 0);
        QVERIFY(*baris[3].paketId < 0);
        QCOMPARE(baris[1].paketId, baris[0].paketId);
        QVERIFY(baris[3].paketId != baris[0].paketId);

        // The links come back from the cart as they were. A package added afterwards must get a
        // number not yet used on the loaded bill; if counting began afresh, it would share a link
        // with an old package and be removed with it.
        auto dibaca = NotaDraft::dariCart(nota->keCart());
        dibaca->tambahPaket(
            paket(QStringLiteral("Paket Ketiga"), 20000,
                  {komponen(JenisItem::jasa, QStringLiteral("Cek aki"), 1, 20000, 20000)}));
        const QList<ItemNota> semua = dibaca->items();
        QCOMPARE(semua[0].paketId, baris[0].paketId);
        QCOMPARE(semua[3].paketId, baris[3].paketId);
        QVERIFY(semua[5].paketId != baris[0].paketId);
        QVERIFY(semua[5].paketId != baris[3].paketId);

        dibaca->hapusBaris(4);
        QCOMPARE(ringkas(*dibaca), QStringLiteral("j:Ganti oli x1; j:Tune up x1; p:Oli mesin 1 L "
                                                  "x2; j:Cek aki x1"));
        dibaca->hapusBaris(3);
        QCOMPARE(ringkas(*dibaca),
                 QStringLiteral("j:Ganti oli x1; j:Tune up x1; p:Oli mesin 1 L x2"));
    }

    // The cart's exact keys and values.
    void keCart() {
        auto nota = NotaDraft::langsung();
        nota->tambah(kampasRem());
        nota->tambahManual(15000, JenisItem::jasa, QStringLiteral("Cuci"), 1.5);
        // Set on the manual line. In the cart it appears as "nominal" with 2000, the same form in
        // which package lines store their fixed discount.
        nota->setDiskonBaris(1, ModeDiskon::rupiah, 2000);
        nota->tambahPaket(paketRem());
        nota->setPelanggan(pelangganServer());
        nota->setDiskon(DiskonManual{
            .nilai = 10, .labelAlasan = QStringLiteral("Pelanggan lama"), .idAlasan = 3});
        const QJsonObject cart = nota->keCart();
        // The stock written is the free stock of 2, not the shelf stock of 5. A manual line gets a
        // text id, "m-1", and a package line without a catalogue id gets null. The first local
        // package has link -1. Its discounts are 35000 - 30000 = 5000 and 75000 - 65000 = 10000.
        QCOMPARE(ringkasJson(cart), ringkasJson(json(R"({"items":[
            {"type":"part","id":11,"name":"Kampas rem","price":45000,"qty":1,"manual":false,"stock":2},
            {"type":"jasa","id":"m-1","name":"Cuci","price":15000,"qty":1.5,"manual":true,
             "discType":"nominal","discValue":2000},
            {"type":"jasa","id":null,"name":"Jasa pasang kampas rem","price":35000,"qty":1,
             "manual":false,"packageId":-1,"packageName":"Paket Rem Depan","discType":"nominal",
             "discValue":5000},
            {"type":"part","id":null,"name":"Kampas rem depan","price":75000,"qty":1,
             "manual":false,"stock":4,"packageId":-1,"packageName":"Paket Rem Depan",
             "discType":"nominal","discValue":10000}],
            "customerId":77,"customerLabel":"Budi Santoso","customerTierDiscount":5,
            "manualDisc":{"mode":"persen","value":10,"scope":"all","reasonId":3,
                          "reasonLabel":"Pelanggan lama"},"vehicleKind":"motor"})")));
        const QJsonArray items = cart.value(QStringLiteral("items")).toArray();
        // The JSON text of 1 looks the same for an integer and a double, so the stored type is
        // checked: whole quantities are integers, fractions are doubles.
        QCOMPARE(items[0].toObject().value(QStringLiteral("qty")).toVariant().typeId(),
                 QMetaType::LongLong);
        QCOMPARE(items[1].toObject().value(QStringLiteral("qty")).toVariant().typeId(),
                 QMetaType::Double);

        // A customer without a server id is saved by name only, with customerId null.
        nota->setPelanggan(
            Pelanggan{.kunci = QStringLiteral("baru-1"), .nama = QStringLiteral("Sari")});
        // With a voucher, the label is made from its code and the reason text given here is not
        // saved.
        nota->setDiskon(DiskonManual{.mode = ModeDiskon::rupiah,
                                     .nilai = 25000,
                                     .cakupan = CakupanDiskon::jasa,
                                     .labelAlasan = QStringLiteral("diabaikan"),
                                     .kodeVoucher = QStringLiteral("HEMAT25")});
        QJsonObject kepala = nota->keCart();
        // The lines were compared above, so only the keys beside them are looked at here.
        kepala.remove(QStringLiteral("items"));
        QCOMPARE(ringkasJson(kepala), ringkasJson(json(R"({
            "customerId":null,"customerLabel":"Sari","customerTierDiscount":0,
            "manualDisc":{"mode":"nominal","value":25000,"scope":"jasa","reasonId":null,
                          "reasonLabel":"Voucher HEMAT25"},
            "vehicleKind":"motor","voucherCode":"HEMAT25"})")));

        nota->kosongkan();
        // An empty bill writes no customer or discount keys at all, rather than keys with null in
        // them.
        QCOMPARE(ringkasJson(nota->keCart()), QByteArray(R"({"items":[],"vehicleKind":"motor"})"));
    }

    // keCart then dariCart gives the same lines, customer, bill discount and vehicle
    // kind; the wholesale state and the links are not part of the cart.
    void keCartDariCart() {
        // One bill with each kind of line: stock-limited part, service with a percentage,
        // catalogue discount at index 2, wholesale item at 3, manual line at 4, a local package at
        // 5 and 6, and a package with a server id at 7.
        auto nota = NotaDraft::langsung();
        nota->setUnit(JenisUnit::mobil);
        nota->tambah(kampasRem());
        nota->tambah(kampasRem());
        nota->tambah(spooring());
        nota->setDiskonBaris(1, ModeDiskon::persen, 12.5);
        nota->tambah(banDiskon());
        // Three units reach the tier. Removing that discount afterwards leaves the grosirDihapus
        // mark, which has to survive the cart.
        for (int i = 0; i < 3; ++i)
            nota->tambah(oliGrosir());
        nota->setDiskonBaris(3, std::nullopt, 0); // the cashier removes the tier discount
        nota->tambahManual(15000, JenisItem::jasa, QStringLiteral("Cuci"), 1.5);
        nota->tambahPaket(paketRem());
        nota->tambahPaket(paket(
            QStringLiteral("Paket Balancing"), 30000,
            {komponen(JenisItem::jasa, QStringLiteral("Balancing"), 1, 40000, 30000, {}, 31)}, 7));
        nota->setPelanggan(pelangganServer());
        nota->setDiskon(DiskonManual{.mode = ModeDiskon::rupiah,
                                     .nilai = 25000,
                                     .cakupan = CakupanDiskon::part,
                                     .kodeVoucher = QStringLiteral("HEMAT25"),
                                     .idAlasan = 9});
        nota->pasangDraft(5, QStringLiteral("Budi sore"));
        // Checked before saving. If these marks were not set, comparing them after loading would
        // prove nothing.
        QVERIFY(nota->items()[2].grosirOtomatis);
        QVERIFY(nota->items()[3].grosirDihapus);

        const auto dibaca = NotaDraft::dariCart(nota->keCart());
        const QList<ItemNota> asal = nota->items();
        const QList<ItemNota> baris = dibaca->items();
        QCOMPARE(baris.size(), asal.size());
        for (qsizetype i = 0; i < asal.size(); ++i) {
            const ItemNota &a = asal[i];
            const ItemNota &b = baris[i];
            QCOMPARE(b.nama, a.nama);
            QCOMPARE(b.jenis, a.jenis);
            QCOMPARE(b.harga, a.harga);
            QCOMPARE(b.qty, a.qty);
            QCOMPARE(b.id, a.id);
            QCOMPARE(b.mode, a.mode);
            QCOMPARE(b.nilai, a.nilai);
            QCOMPARE(b.diskonTetap, a.diskonTetap);
            QCOMPARE(b.diskon(), a.diskon());
            QCOMPARE(b.manual, a.manual);
            QCOMPARE(b.batasStok, a.batasStok);
            QCOMPARE(b.paketId, a.paketId);
            QCOMPARE(b.paketNama, a.paketNama);
            // The two marks travel with the line, while the tiers, the normal price and the list
            // price do not and come back empty.
            QCOMPARE(b.grosirOtomatis, a.grosirOtomatis);
            QCOMPARE(b.grosirDihapus, a.grosirDihapus);
            QVERIFY(b.tingkat.isEmpty());
            QVERIFY(!b.dd);
            QVERIFY(!b.hargaNormal);
            QVERIFY(!b.hargaList);
        }
        QVERIFY(baris[4].manual);
        // The "m-" id written for a manual line is a cart key only and is not read back as an item
        // id.
        QVERIFY(!baris[4].id);
        // The total agrees although the wholesale data is gone, because price, quantity and
        // discount of each line are saved as they were.
        QCOMPARE(dibaca->total().total, nota->total().total);

        const Pelanggan p = *dibaca->pelanggan();
        QCOMPARE(p.kunci, QStringLiteral("api-77"));
        QCOMPARE(p.nama, QStringLiteral("Budi Santoso"));
        QCOMPARE(p.idApi, std::optional<qint64>(77));
        QCOMPARE(p.diskonPersen, qint64(5));
        // The cart holds only id, name and percentage of the customer. Phone and tier therefore
        // return as "-" and Umum, even though the bill was saved with a Member.
        QCOMPARE(p.telepon, QStringLiteral("-"));
        QCOMPARE(p.tier, QStringLiteral("Umum"));

        const DiskonManual d = *dibaca->diskonManual();
        QCOMPARE(d.mode, ModeDiskon::rupiah);
        QCOMPARE(d.nilai, qint64(25000));
        QCOMPARE(d.cakupan, CakupanDiskon::part);
        QCOMPARE(d.kodeVoucher, std::optional<QString>(QStringLiteral("HEMAT25")));
        // With a voucher code present, the label "Voucher HEMAT25" in the cart is not taken for a
        // reason. The reason id is kept.
        QCOMPARE(d.labelAlasan, std::optional<QString>());
        QCOMPARE(d.idAlasan, std::optional<qint64>(9));

        QCOMPARE(dibaca->unit(), JenisUnit::mobil);
        // The draft link set above is not written to the cart, so the bill that was read is not
        // tied to any draft.
        QVERIFY(!dibaca->draftId());
        QVERIFY(!dibaca->draftLabel());
        QVERIFY(!dibaca->kodeWo());
        QVERIFY(!dibaca->woId());
    }

    void dariCartBaris_data() {
        QTest::addColumn<QByteArray>("baris");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<JenisItem>("jenis");
        QTest::addColumn<qint64>("harga");
        QTest::addColumn<double>("qty");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<std::optional<qint64>>("stok");
        const std::optional<qint64> tidakAda;
        // Numbers may arrive as text, with a leading blank too. Prices lose their fraction without
        // rounding: 45000.9 gives 45000.
        QTest::newRow("angka sebagai teks")
            << QByteArray(
                   R"({"type":"part","id":" 11","name":"Kampas","price":"45000.9","qty":"2","stock":"3"})")
            << "Kampas" << JenisItem::part << qint64(45000) << 2.0 << std::optional<qint64>(11)
            << false << std::optional<qint64>(3);
        // Defaults for a line with no keys: a part, price 0, quantity 1, no id and no stock limit.
        QTest::newRow("serba kosong") << QByteArray("{}") << "" << JenisItem::part << qint64(0)
                                      << 1.0 << tidakAda << false << tidakAda;
        QTest::newRow("null sama dengan kosong")
            << QByteArray(R"({"id":null,"name":null,"price":null,"qty":null,"stock":null})") << ""
            << JenisItem::part << qint64(0) << 1.0 << tidakAda << false << tidakAda;
        // The id 21.9 is cut to 21 and the price to 80000, but the quantity keeps its fraction.
        QTest::newRow("jasa") << QByteArray(
                                     R"({"type":"jasa","qty":1.5,"price":80000.7,"id":21.9})")
                              << "" << JenisItem::jasa << qint64(80000) << 1.5
                              << std::optional<qint64>(21) << false << tidakAda;
        // The kind is compared with its case, and whatever is not exactly "jasa" becomes a part.
        QTest::newRow("jenis lain jadi part")
            << QByteArray(R"({"type":"Jasa"})") << "" << JenisItem::part << qint64(0) << 1.0
            << tidakAda << false << tidakAda;
        // The text id of a manual line is dropped. On other lines a text id is read as a number,
        // as " 11" above.
        QTest::newRow("manual tanpa id")
            << QByteArray(R"({"type":"jasa","manual":true,"id":"m-4","name":"Cuci"})") << "Cuci"
            << JenisItem::jasa << qint64(0) << 1.0 << tidakAda << true << tidakAda;
        // The text "true" is not the JSON value true, so this is a catalogue line and its id 5 is
        // read.
        QTest::newRow("manual hanya bila tepat true")
            << QByteArray(R"({"manual":"true","id":5})") << "" << JenisItem::part << qint64(0)
            << 1.0 << std::optional<qint64>(5) << false << tidakAda;
    }
    void dariCartBaris() {
        QFETCH(QByteArray, baris);
        QFETCH(QString, nama);
        QFETCH(JenisItem, jenis);
        QFETCH(qint64, harga);
        QFETCH(double, qty);
        QFETCH(std::optional<qint64>, id);
        QFETCH(bool, manual);
        QFETCH(std::optional<qint64>, stok);
        const ItemNota b = satuBaris(baris);
        QCOMPARE(b.nama, nama);
        QCOMPARE(b.jenis, jenis);
        QCOMPARE(b.harga, harga);
        QCOMPARE(b.qty, qty);
        QCOMPARE(b.id, id);
        QCOMPARE(b.manual, manual);
        QCOMPARE(b.batasStok, stok);
    }

    void dariCartDiskonBaris_data() {
        QTest::addColumn<QByteArray>("baris");
        QTest::addColumn<std::optional<ModeDiskon>>("mode");
        QTest::addColumn<double>("nilai");
        QTest::addColumn<std::optional<qint64>>("diskonTetap");
        QTest::addColumn<std::optional<qint64>>("paketId");
        QTest::addColumn<std::optional<QString>>("paketNama");
        QTest::addColumn<bool>("otomatis");
        QTest::addColumn<bool>("dihapus");
        const std::optional<qint64> tidakAda;
        const std::optional<QString> tanpaNama;
        const std::optional<ModeDiskon> tanpaMode;
        QTest::newRow("persen teks") << QByteArray(R"({"discType":"persen","discValue":"12.5"})")
                                     << std::optional<ModeDiskon>(ModeDiskon::persen) << 12.5
                                     << tidakAda << tidakAda << tanpaNama << false << false;
        QTest::newRow("nominal") << QByteArray(R"({"discType":"nominal","discValue":2000})")
                                 << std::optional<ModeDiskon>(ModeDiskon::rupiah) << 2000.0
                                 << tidakAda << tidakAda << tanpaNama << false << false;
        // An unknown type drops the discount altogether, so its value of 5 is not kept either.
        QTest::newRow("jenis lain tanpa diskon")
            << QByteArray(R"({"discType":"gratis","discValue":5})") << tanpaMode << 0.0 << tidakAda
            << tidakAda << tanpaNama << false << false;
        // The mode is kept with value 0, which takes nothing off the line.
        QTest::newRow("tanpa nilai") << QByteArray(R"({"discType":"persen"})")
                                     << std::optional<ModeDiskon>(ModeDiskon::persen) << 0.0
                                     << tidakAda << tidakAda << tanpaNama << false << false;
        // packageId changes the meaning of discValue: it is a fixed amount in rupiah, cut to 5000,
        // even though discType says persen. Mode and nilai stay unset.
        QTest::newRow("baris paket")
            << QByteArray(
                   R"({"packageId":"7","packageName":"Paket","discType":"persen","discValue":5000.9})")
            << tanpaMode << 0.0 << std::optional<qint64>(5000) << std::optional<qint64>(7)
            << std::optional<QString>(QStringLiteral("Paket")) << false << false;
        // A package line without a value gets a fixed discount of 0, not a missing one. A negative
        // link is read like any other.
        QTest::newRow("baris paket tanpa nilai")
            << QByteArray(R"({"packageId":-2})") << tanpaMode << 0.0 << std::optional<qint64>(0)
            << std::optional<qint64>(-2) << tanpaNama << false << false;
        // Only the JSON value true sets a mark; the text "true" and, in the next row, the number 1
        // do not.
        QTest::newRow("bendera otomatis tepat true")
            << QByteArray(
                   R"({"discType":"persen","discValue":10,"wsAuto":true,"wsRemoved":"true"})")
            << std::optional<ModeDiskon>(ModeDiskon::persen) << 10.0 << tidakAda << tidakAda
            << tanpaNama << true << false;
        QTest::newRow("bendera dihapus")
            << QByteArray(R"({"wsAuto":1,"wsRemoved":true})") << tanpaMode << 0.0 << tidakAda
            << tidakAda << tanpaNama << false << true;
    }
    void dariCartDiskonBaris() {
        QFETCH(QByteArray, baris);
        QFETCH(std::optional<ModeDiskon>, mode);
        QFETCH(double, nilai);
        QFETCH(std::optional<qint64>, diskonTetap);
        QFETCH(std::optional<qint64>, paketId);
        QFETCH(std::optional<QString>, paketNama);
        QFETCH(bool, otomatis);
        QFETCH(bool, dihapus);
        const ItemNota b = satuBaris(baris);
        QCOMPARE(b.mode, mode);
        QCOMPARE(b.nilai, nilai);
        QCOMPARE(b.diskonTetap, diskonTetap);
        QCOMPARE(b.paketId, paketId);
        QCOMPARE(b.paketNama, paketNama);
        QCOMPARE(b.grosirOtomatis, otomatis);
        QCOMPARE(b.grosirDihapus, dihapus);
    }

    // Lines of a work order carried in a cart are the work order's, not the bill's.
    void dariCartMelewatkanBarisWo() {
        // A wo_item_id with any value other than null marks a line of the order, so A and D are
        // skipped, D although its value is no number. B with null is an ordinary line like C.
        const auto nota = NotaDraft::dariCart(json(R"({"items":[
            {"name":"A","wo_item_id":5},{"name":"B","wo_item_id":null},{"name":"C"},
            {"name":"D","wo_item_id":"x"}]})"));
        QCOMPARE(ringkas(*nota), QStringLiteral("p:B x1; p:C x1"));
        // A missing list and a null list both mean an empty bill; a list of the wrong type is
        // refused in dariCartRusak.
        QVERIFY(NotaDraft::dariCart({})->items().isEmpty());
        QVERIFY(NotaDraft::dariCart(json(R"({"items":null})"))->items().isEmpty());
    }

    void dariCartPelanggan_data() {
        QTest::addColumn<QByteArray>("cart");
        QTest::addColumn<QString>("kunci"); // empty = no customer
        QTest::addColumn<qint64>("persen");
        QTest::addColumn<std::optional<qint64>>("idApi");
        // The label decides whether there is a customer. Without one, or with an empty one, the id
        // alone is ignored.
        QTest::newRow("tanpa label")
            << QByteArray(R"({"customerId":5})") << "" << qint64(0) << std::optional<qint64>();
        QTest::newRow("label kosong") << QByteArray(R"({"customerLabel":"","customerId":5})") << ""
                                      << qint64(0) << std::optional<qint64>();
        QTest::newRow("id teks")
            << QByteArray(
                   R"({"customerLabel":"Budi","customerId":"77","customerTierDiscount":"5"})")
            << "api-77" << qint64(5) << std::optional<qint64>(77);
        // Cut, not rounded: 77.9 gives 77, in the key as well as in the id.
        QTest::newRow("id real dipotong")
            << QByteArray(R"({"customerLabel":"Budi","customerId":77.9,"customerTierDiscount":5})")
            << "api-77" << qint64(5) << std::optional<qint64>(77);
        // Without an id, the key is "draf-" and the name, and the percentage is taken from the
        // cart.
        QTest::newRow("tanpa id")
            << QByteArray(R"({"customerLabel":"Budi","customerId":null,"customerTierDiscount":3})")
            << "draf-Budi" << qint64(3) << std::optional<qint64>();
        QTest::newRow("tanpa persen") << QByteArray(R"({"customerLabel":"Budi"})") << "draf-Budi"
                                      << qint64(0) << std::optional<qint64>();
    }
    void dariCartPelanggan() {
        QFETCH(QByteArray, cart);
        QFETCH(QString, kunci);
        QFETCH(qint64, persen);
        QFETCH(std::optional<qint64>, idApi);
        const auto nota = NotaDraft::dariCart(QJsonDocument::fromJson(cart).object());
        QCOMPARE(nota->pelanggan().has_value(), !kunci.isEmpty());
        // The optional is empty in these rows, so the checks below must not dereference it.
        if (kunci.isEmpty())
            return;
        const Pelanggan p = *nota->pelanggan();
        QCOMPARE(p.kunci, kunci);
        QCOMPARE(p.nama, QStringLiteral("Budi"));
        QCOMPARE(p.telepon, QStringLiteral("-"));
        QCOMPARE(p.tier, QStringLiteral("Umum"));
        QCOMPARE(p.diskonPersen, persen);
        QCOMPARE(p.idApi, idApi);
    }

    // Design mode: a saved customer without id is the sample customer of that
    // name; one with a server id stays that server customer.
    void dariCartPelangganContoh() {
        const Pelanggan contoh = contohBerdiskon();
        // The cart says 0 %. The sample's nonzero percentage in the result therefore shows that
        // its data came from the sample list and not from the cart.
        QJsonObject cart{{QStringLiteral("customerLabel"), contoh.nama},
                         {QStringLiteral("customerTierDiscount"), 0}};
        const auto sampel = NotaDraft::dariCart(cart);
        QCOMPARE(sampel->pelanggan()->kunci, contoh.kunci);
        QCOMPARE(sampel->pelanggan()->tier, contoh.tier);
        QCOMPARE(sampel->pelanggan()->diskonPersen, contoh.diskonPersen);

        // With an id the name no longer matters: the key becomes api-88 and the cart's 0 % holds.
        cart.insert(QStringLiteral("customerId"), 88);
        const auto server = NotaDraft::dariCart(cart);
        QCOMPARE(server->pelanggan()->kunci, QStringLiteral("api-88"));
        QCOMPARE(server->pelanggan()->diskonPersen, qint64(0));
    }

    void dariCartDiskon_data() {
        QTest::addColumn<QByteArray>("cart");
        QTest::addColumn<bool>("ada");
        QTest::addColumn<ModeDiskon>("mode");
        QTest::addColumn<qint64>("nilai");
        QTest::addColumn<CakupanDiskon>("cakupan");
        QTest::addColumn<std::optional<QString>>("alasan");
        QTest::addColumn<std::optional<QString>>("voucher");
        QTest::addColumn<std::optional<qint64>>("idAlasan");
        const std::optional<QString> tanpa;
        const std::optional<qint64> tanpaId;
        QTest::newRow("tidak ada") << QByteArray("{}") << false << ModeDiskon::persen << qint64(0)
                                   << CakupanDiskon::semua << tanpa << tanpa << tanpaId;
        // A value of the wrong type means no discount here and does not cause a refusal, unlike a
        // line list of the wrong type.
        QTest::newRow("bukan objek")
            << QByteArray(R"({"manualDisc":5})") << false << ModeDiskon::persen << qint64(0)
            << CakupanDiskon::semua << tanpa << tanpa << tanpaId;
        QTest::newRow("nilai nol")
            << QByteArray(R"({"manualDisc":{"mode":"persen","value":0}})") << false
            << ModeDiskon::persen << qint64(0) << CakupanDiskon::semua << tanpa << tanpa << tanpaId;
        // An unreadable amount is treated like 0, so there is no discount. The same text as a line
        // price makes dariCart throw.
        QTest::newRow("nilai bukan angka")
            << QByteArray(R"({"manualDisc":{"mode":"persen","value":"abc"}})") << false
            << ModeDiskon::persen << qint64(0) << CakupanDiskon::semua << tanpa << tanpa << tanpaId;
        // The amount may be text, and the reason id 3.7 is cut to 3.
        QTest::newRow("persen dengan alasan")
            << QByteArray(
                   R"({"manualDisc":{"mode":"persen","value":"10","scope":"jasa","reasonId":3.7,"reasonLabel":"Langganan"}})")
            << true << ModeDiskon::persen << qint64(10) << CakupanDiskon::jasa
            << std::optional<QString>(QStringLiteral("Langganan")) << tanpa
            << std::optional<qint64>(3);
        // A mode other than persen is read as rupiah, and an unknown scope as the whole bill. The
        // amount is cut to 5000.
        QTest::newRow("mode dan cakupan lain")
            << QByteArray(
                   R"({"manualDisc":{"mode":"x","value":5000.8,"scope":"y","reasonId":null}})")
            << true << ModeDiskon::rupiah << qint64(5000) << CakupanDiskon::semua << tanpa << tanpa
            << tanpaId;
        // The code becomes the voucher and the label is not repeated as a reason.
        QTest::newRow("voucher")
            << QByteArray(
                   R"({"manualDisc":{"mode":"nominal","value":25000,"scope":"part","reasonLabel":"Voucher HEMAT"},"voucherCode":"HEMAT"})")
            << true << ModeDiskon::rupiah << qint64(25000) << CakupanDiskon::part << tanpa
            << std::optional<QString>(QStringLiteral("HEMAT")) << tanpaId;
        // A blank code is no voucher: the reason stays, on screen as on the receipt.
        QTest::newRow("kode voucher kosong")
            << QByteArray(
                   R"({"manualDisc":{"mode":"nominal","value":5000,"reasonLabel":"Promo"},"voucherCode":" "})")
            << true << ModeDiskon::rupiah << qint64(5000) << CakupanDiskon::semua
            << std::optional<QString>(QStringLiteral("Promo")) << tanpa << tanpaId;
    }
    void dariCartDiskon() {
        QFETCH(QByteArray, cart);
        QFETCH(bool, ada);
        QFETCH(ModeDiskon, mode);
        QFETCH(qint64, nilai);
        QFETCH(CakupanDiskon, cakupan);
        QFETCH(std::optional<QString>, alasan);
        QFETCH(std::optional<QString>, voucher);
        QFETCH(std::optional<qint64>, idAlasan);
        const auto nota = NotaDraft::dariCart(QJsonDocument::fromJson(cart).object());
        QCOMPARE(nota->diskonManual().has_value(), ada);
        // The remaining columns are only fillers when no discount is expected, and the optional
        // must not be dereferenced.
        if (!ada)
            return;
        const DiskonManual d = *nota->diskonManual();
        QCOMPARE(d.mode, mode);
        QCOMPARE(d.nilai, nilai);
        QCOMPARE(d.cakupan, cakupan);
        QCOMPARE(d.labelAlasan, alasan);
        QCOMPARE(d.kodeVoucher, voucher);
        QCOMPARE(d.idAlasan, idAlasan);
        // A voucher sets the label; otherwise it is the reason, and with neither it is "Diskon
        // manual".
        QCOMPARE(d.label(), voucher ? QStringLiteral("Voucher ") + *voucher
                                    : alasan.value_or(QStringLiteral("Diskon manual")));
    }

    // A damaged cart is refused as a whole instead of read as plausible zeros.
    void dariCartRusak_data() {
        QTest::addColumn<QByteArray>("cart");
        // An object in place of the list is refused, although null in the same place is read as
        // empty.
        QTest::newRow("items bukan daftar") << QByteArray(R"({"items":{}})");
        QTest::newRow("baris bukan objek") << QByteArray(R"({"items":[5]})");
        QTest::newRow("harga bukan angka") << QByteArray(R"({"items":[{"price":"abc"}]})");
        // true is not taken as 1, and a missing quantity is the case that defaults to 1.
        QTest::newRow("qty bukan angka") << QByteArray(R"({"items":[{"qty":true}]})");
        QTest::newRow("nama bukan teks") << QByteArray(R"({"items":[{"name":5}]})");
        // The label is needed in this row, because without one the id is not used for a customer.
        QTest::newRow("id pelanggan bukan angka")
            << QByteArray(R"({"customerLabel":"Budi","customerId":"x7"})");
    }
    void dariCartRusak() {
        QFETCH(QByteArray, cart);
        // Passes only if GalatBaca is thrown. Another exception type, or a bill returned with
        // defaults, fails the row.
        QVERIFY_THROWS_EXCEPTION(GalatBaca,
                                 NotaDraft::dariCart(QJsonDocument::fromJson(cart).object()));
    }

    // The vehicle kind travels in the cart; a cart without it (saved before the kind was
    // kept) or with a kind the client does not know is a motorcycle bill.
    void dariCartJenisUnit_data() {
        QTest::addColumn<QByteArray>("cart");
        QTest::addColumn<JenisUnit>("unit");
        QTest::newRow("tanpa kunci") << QByteArray(R"({"items":[]})") << JenisUnit::motor;
        QTest::newRow("mobil") << QByteArray(R"({"vehicleKind":"mobil"})") << JenisUnit::mobil;
        QTest::newRow("motor") << QByteArray(R"({"vehicleKind":"motor"})") << JenisUnit::motor;
        QTest::newRow("tidak dikenal")
            << QByteArray(R"({"vehicleKind":"truk"})") << JenisUnit::motor;
        // The wrong type falls back to motor instead of refusing the cart, in contrast to a name
        // or price of the wrong type.
        QTest::newRow("bukan teks") << QByteArray(R"({"vehicleKind":2})") << JenisUnit::motor;
        QTest::newRow("null") << QByteArray(R"({"vehicleKind":null})") << JenisUnit::motor;
    }
    void dariCartJenisUnit() {
        QFETCH(QByteArray, cart);
        QFETCH(JenisUnit, unit);
        QCOMPARE(NotaDraft::dariCart(QJsonDocument::fromJson(cart).object())->unit(), unit);
    }

    // A car bill comes back as a car bill with its services: the kind is restored, not
    // switched to (a switch would drop the services and packages priced for cars).
    void keCartMobilUtuh() {
        auto nota = NotaDraft::langsung();
        // Set before the lines are added, since a change of kind afterwards would remove the
        // service and the package.
        nota->setUnit(JenisUnit::mobil);
        nota->tambah(spooring());
        nota->tambah(kampasRem());
        nota->tambahPaket(paketRem());
        const QJsonObject cart = nota->keCart();
        QCOMPARE(cart.value(QStringLiteral("vehicleKind")).toString(), QStringLiteral("mobil"));

        const auto dibaca = NotaDraft::dariCart(cart);
        QCOMPARE(dibaca->unit(), JenisUnit::mobil);
        QCOMPARE(ringkas(*dibaca), ringkas(*nota));
        // Writing the loaded bill again must give an identical cart, down to the package link and
        // the stock limits.
        QCOMPARE(dibaca->keCart(), cart);
    }
};

// With an API client installed the sample customers are out of play: a real
// customer who shares a sample name keeps the data the server gave.
class UjiNotaDraftServer : public QObject {
    Q_OBJECT
    uji::LayananUji u;

private Q_SLOTS:
    void initTestCase() {
        // Proves that the first class really ran without a client; the design-mode expectations
        // about sample customers would not hold with one.
        QVERIFY(!layanan::api());
        u.pasang(QStringLiteral("Brenvik POS uji nota draft"));
        QVERIFY(layanan::api());
    }

    void dariWoTanpaIdBukanContoh() {
        const Pelanggan contoh = contohBerdiskon();
        const auto nota = NotaDraft::dariWo(woSiap(std::nullopt, contoh.nama));
        const Pelanggan p = *nota->pelanggan();
        // The name belongs to a sample customer, but with a client installed it is not looked up.
        // The key comes from the order's code and the discount stays 0.
        QCOMPARE(p.kunci, QStringLiteral("wo-WO-0141"));
        QCOMPARE(p.nama, contoh.nama);
        QCOMPARE(p.tier, QStringLiteral("Umum"));
        QCOMPARE(p.diskonPersen, qint64(0));
        QVERIFY(!p.idApi);

        // With a server id the order's own tier percentage of 5 counts, as in design mode.
        const auto server = NotaDraft::dariWo(woSiap(40, contoh.nama));
        QCOMPARE(server->pelanggan()->kunci, QStringLiteral("api-40"));
        QCOMPARE(server->pelanggan()->diskonPersen, qint64(5));
    }

    void dariCartBukanContoh() {
        const Pelanggan contoh = contohBerdiskon();
        QJsonObject cart{{QStringLiteral("customerLabel"), contoh.nama},
                         {QStringLiteral("customerTierDiscount"), 0}};
        const auto tanpaId = NotaDraft::dariCart(cart);
        // In design mode the same cart gives the sample customer. Here the name stays a plain
        // label, with the "draf-" key, Umum and the cart's 0 %.
        QCOMPARE(tanpaId->pelanggan()->kunci, QStringLiteral("draf-") + contoh.nama);
        QCOMPARE(tanpaId->pelanggan()->diskonPersen, qint64(0));
        QCOMPARE(tanpaId->pelanggan()->tier, QStringLiteral("Umum"));

        cart.insert(QStringLiteral("customerId"), 88);
        const auto denganId = NotaDraft::dariCart(cart);
        QCOMPARE(denganId->pelanggan()->kunci, QStringLiteral("api-88"));
        QCOMPARE(denganId->pelanggan()->idApi, std::optional<qint64>(88));
        QCOMPARE(denganId->pelanggan()->diskonPersen, qint64(0));
    }
};

// Design mode first: the API client, once installed, stays for the process.
int main(int argc, char **argv) {
    // The application object has to exist before the test objects run and must outlive both.
    QCoreApplication app(argc, argv);
    UjiNotaDraft desain;
    UjiNotaDraftServer server;
    // Stored in a statement of its own, because the operands of | have no fixed order; with both
    // calls in one expression the server tests could run first.
    const int hasilDesain = QTest::qExec(&desain, argc, argv);
    // Both classes run even if the first has failures, and the OR is nonzero as soon as either
    // result is, so no failure is lost in the exit code.
    return hasilDesain | QTest::qExec(&server, argc, argv);
}

#include "nota_draft_test.moc"
