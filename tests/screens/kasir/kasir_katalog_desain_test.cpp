// The catalogue panel in design mode (no API client), on the real cashier screen: the
// sample catalogue filtered at once, the chips from its groups, the stock line and
// "Tambah" against the local stock and the bill, the Motor/Mobil switch with its
// question, the locks of a work-order bill, a code entered whole with Enter, and the
// sample packages with their contents dialog; a screen closed under an open dialog.

#include "data/api/paket_katalog.h"
#include "data/contoh/mock_wo.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/stok_state.h"
#include "screens/kasir/kasir_katalog_uji.h"
#include "services/layanan.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

using namespace uji;
using namespace uji_katalog;

// Registers the enum with Qt's meta-type system, so that gantiUnit_data can use it as a column
// type and QFETCH can read it back from the row.
Q_DECLARE_METATYPE(JenisUnit)

namespace {

// The names come in bill order, and the callers compare whole lists, so a test that adds "Busi"
// and then "Ganti oli" must expect them in just that order.
QStringList namaBaris(const NotaDraft &nota) {
    QStringList nama;
    for (const ItemNota &b : nota.items())
        nama.append(b.nama);
    return nama;
}

// The sample part list with one part changed.
void aturPart(const QString &nama, qint64 stok, qint64 harga) {
    // The change is made on a local copy and published by setel() below in one step. kartuIkutNota
    // calls this with the part tab already open and expects the card to follow, so changing the
    // copy alone would not do. A name not in the list changes no entry.
    QList<PartStok> daftar = stok_state::daftarPart().nilai();
    for (PartStok &p : daftar)
        if (p.nama == nama) {
            p.stok = stok;
            p.hargaJual = harga;
        }
    stok_state::daftarPart().setel(daftar);
}

// Takes the first sample order in the siapBayar stage and falls back to the first of the list. The
// fallback needs a list with at least one order, since first() on an empty QList is not allowed.
WorkOrder woSiapBayar() {
    for (const WorkOrder &wo : mock_wo::mockWorkOrder())
        if (wo.tahap == TahapWo::siapBayar)
            return wo;
    return mock_wo::mockWorkOrder().first();
}

} // namespace

// Each test function, and each data row of it, gets its own window and screen from init() and
// loses them in cleanup(). The local part list is shared by the whole process and outlives the
// screen, so it has to be put back by hand after a test that changed it.
class UjiKasirKatalogDesain : public QObject {
    Q_OBJECT
    std::unique_ptr<Jendela> j;
    // The part list as it stood before the first test. aturPart() changes the shared list, and
    // cleanup() writes this copy back, so that a stock of 0 set in one row does not reach the
    // next.
    QList<PartStok> partAwal;

    PanelKatalog *panel() const { return j->panel(); }
    // The tab keys are "jasa", "part" and "paket", the tails of the buttons' object names. It
    // returns right after the click: item cards can be read at once in design mode, but callers
    // that open "paket" must still wait for its cards.
    void bukaTab(const QString &tab) {
        klik(tombol(panel(), QStringLiteral("katalog-tab-") + tab));
    }
    // Looks among the item cards the panel shows now, so the tab that holds the entry must be open
    // first. The result is null when no card has that name.
    QWidget *kartuItemBernama(const QString &nama) const {
        return kartuBernama(kartuItem(panel()), nama);
    }
    // Adds one unit of a shown entry with its card's button.
    void tambah(const QString &nama) {
        QWidget *k = kartuItemBernama(nama);
        // A failed check here leaves this helper and not the test that called it. The test is
        // marked as failed but runs on, so later failures in the same test can be mere
        // consequences of this one.
        QVERIFY2(k, qPrintable(nama));
        klik(tombol(k, QStringLiteral("kartu-tambah")));
    }
    // The first sample package on the bill, added from its card.
    void tambahPaketPertama() {
        bukaTab(QStringLiteral("paket"));
        // Packages arrive later than the click on the tab, also without a server, so the first
        // card has to be waited for before it is used.
        QVERIFY(putarSampai([&] { return !kartuPaket(panel()).isEmpty(); }));
        klik(tombol(kartuPaket(panel()).first(), QStringLiteral("kartu-tambah")));
        // The addition is finished some time after the click as well. A line with a paketId is the
        // sign that the package is on the bill; an ordinary part added before it, such as "Busi"
        // in gantiUnit, has none and does not end the wait.
        QVERIFY(putarSampai([&] {
            // Kept in a local variable so that begin() and end() surely belong to the same list.
            const QList<ItemNota> baris = j->layar->draft().items();
            return std::any_of(baris.begin(), baris.end(),
                               [](const ItemNota &b) { return b.paketId.has_value(); });
        }));
    }
    // A button that is not there counts as not chosen. A negative check alone therefore proves
    // little, which is why gantiUnit also checks that the other kind is chosen.
    bool unitTerpilih(JenisUnit unit) const {
        const QAbstractButton *b =
            tombol(panel(), QStringLiteral("katalog-unit-") + kasir::kodeUnit(unit));
        return b && b->isChecked();
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        // Design mode is the state without an API client. With one installed the panel would ask a
        // server, and the checks below that read the cards straight after a key or click would no
        // longer hold.
        QVERIFY(!layanan::api());
        partAwal = stok_state::daftarPart().nilai();
    }

    void init() {
        j = std::make_unique<Jendela>();
        // When a check in init() fails, Qt Test skips the test function, so no test works on a
        // screen that did not come up.
        QVERIFY(j->tampil);
    }

    void cleanup() {
        // The screen goes first, so that writing the part list back at the end reaches no panel
        // that is still alive. Qt Test also calls cleanup() after a failed test, so the list is
        // restored then too.
        j.reset();
        hapusTertunda();
        stok_state::daftarPart().setel(partAwal);
    }

    // Search and category filter the sample list at once, with no wait and no request.
    void saringan_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QString>("kategori");
        QTest::addColumn<QStringList>("nama");
        // Motor and car services stand side by side here ("Servis berkala motor", "Servis AC
        // mobil") although a new bill starts as motor: the sample list is not narrowed by vehicle
        // kind.
        QTest::newRow("semua jasa")
            << "jasa"
            << ""
            << ""
            << QStringList{"Ganti oli", "Tune up", "Servis berkala motor",   "Servis AC mobil",
                           "Spooring",  "Cek rem", "Jasa pasang kampas rem", "Jasa pasang aki"};
        // The spaces around the word are dropped and case is ignored, so "  REM " becomes "rem"
        // and is found inside "Cek rem" and "Jasa pasang kampas rem".
        QTest::newRow("dipangkas, tanpa beda huruf")
            << "jasa"
            << "  REM "
            << "" << QStringList{"Cek rem", "Jasa pasang kampas rem"};
        QTest::newRow("kategori") << "jasa"
                                  << ""
                                  << "Kelistrikan"
                                  << QStringList{"Servis AC mobil", "Jasa pasang aki"};
        // Both filters must hold. "servis" alone would give "Servis berkala motor" and "Servis AC
        // mobil"; the second belongs to "Kelistrikan", so "Berkala" leaves one.
        QTest::newRow("cari dan kategori") << "jasa"
                                           << "servis"
                                           << "Berkala" << QStringList{"Servis berkala motor"};
        QTest::newRow("part per kategori")
            << "part"
            << ""
            << "Rem" << QStringList{"Kampas rem depan", "Kampas rem belakang", "Minyak rem 300 ml"};
        // The text may stand anywhere in the name: "oli" begins "Oli mesin 1 L" and ends "Filter
        // oli".
        QTest::newRow("part dicari")
            << "part"
            << "oli"
            << "" << QStringList{"Oli mesin 1 L", "Oli gardan 120 ml", "Filter oli"};
        QTest::newRow("tidak ada") << "jasa"
                                   << "zzz"
                                   << "" << QStringList{};
    }
    void saringan() {
        QFETCH(QString, tab);
        QFETCH(QString, cari);
        QFETCH(QString, kategori);
        QFETCH(QStringList, nama);
        // The screen opens on the services tab, so rows for "jasa" start without a click.
        if (tab != QLatin1String("jasa"))
            bukaTab(tab);
        if (!kategori.isEmpty()) {
            QAbstractButton *c = chip(panel(), kategori);
            QVERIFY(c);
            klik(c);
            QVERIFY(c->isChecked());
            QVERIFY(!chip(panel(), QStringLiteral("Semua"))->isChecked());
        }
        j->cari()->setFocus();
        QTest::keyClicks(j->cari(), cari);
        // Read straight after the last key, with no putarSampai() in between. That is what proves
        // the filter works at once; adding a wait here would let a delayed search pass too.
        QCOMPARE(namaKartu(kartuItem(panel())), nama);
        // The footer counts the entries left after filtering, not the whole sample list: "oli" on
        // the part tab gives 3.
        QCOMPARE(footer(panel())->isi().total, nama.size());
        QCOMPARE(pesan(panel()),
                 nama.isEmpty() ? QStringLiteral("Tidak ada item yang cocok dengan “%1”.").arg(cari)
                                : QString());
        QVERIFY(!memuat(panel()));
    }

    // The chips are the sample entries' groups of the kind shown, sorted, after "Semua";
    // the package tab has none. Another tab forgets the chosen category, the same one
    // changes nothing.
    void chipKategori_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("chip");
        QTest::addColumn<QString>("dipilih");
        // The test chooses "Rem" before it clicks the tab. Clicking "jasa" while it is already
        // open must keep that choice, so "Rem" is expected here and not "Semua".
        QTest::newRow("jasa lagi")
            << "jasa" << QStringList{"Semua", "Berkala", "Kaki-kaki", "Kelistrikan", "Rem"}
            << "Rem";
        // Parts have a "Rem" group too, so the chosen category could have been carried over by its
        // name. Expecting "Semua" shows that the change of tab really drops the choice.
        QTest::newRow("part") << "part"
                              << QStringList{"Semua",       "AC",           "Ban", "Filter",
                                             "Kelistrikan", "Oli & cairan", "Rem", "Transmisi"}
                              << "Semua";
        QTest::newRow("paket") << "paket" << QStringList{} << "";
    }
    void chipKategori() {
        QFETCH(QString, tab);
        QFETCH(QStringList, chip);
        QFETCH(QString, dipilih);
        // The qualified name is needed because QFETCH has declared a local variable called chip,
        // which hides the helper of the same name.
        klik(uji_katalog::chip(panel(), QStringLiteral("Rem")));
        bukaTab(tab);
        QVERIFY(tombol(panel(), QStringLiteral("katalog-tab-") + tab)->isChecked());
        QCOMPARE(chipTampil(panel()), chip);
        for (const QString &label : std::as_const(chip))
            QCOMPARE(uji_katalog::chip(panel(), label)->isChecked(), label == dipilih);
    }

    // The stock line and "Tambah" of a part from the local stock and what the bill holds.
    void stok_data() {
        QTest::addColumn<qint64>("stok");
        QTest::addColumn<qint64>("harga");
        QTest::addColumn<int>("ditambah");
        QTest::addColumn<QString>("baris");
        QTest::addColumn<QString>("warna");
        QTest::addColumn<QString>("teksHarga");
        QTest::addColumn<bool>("aktif");
        QTest::newRow("tersedia") << qint64(5) << qint64(35000) << 0 << "Stok 5"
                                  << "redup"
                                  << "Rp 35.000" << true;
        QTest::newRow("habis") << qint64(0) << qint64(35000) << 0 << "Stok habis"
                               << "galat"
                               << "Rp 35.000" << false;
        // The line shows the stock without taking off what the bill holds: with 2 in stock and 2
        // added it still says "Stok 2". Only the button reacts, since no further unit can be sold.
        QTest::newRow("semua sudah di nota") << qint64(2) << qint64(35000) << 2 << "Stok 2"
                                             << "redup"
                                             << "Rp 35.000" << false;
        // A price of 0 means that no price has been set. It locks the button even with 5 in stock,
        // while the stock line stays as usual.
        QTest::newRow("belum ada tarif") << qint64(5) << qint64(0) << 0 << "Stok 5"
                                         << "redup"
                                         << "Belum ada tarif" << false;
    }
    void stok() {
        QFETCH(qint64, stok);
        QFETCH(qint64, harga);
        QFETCH(int, ditambah);
        QFETCH(QString, baris);
        QFETCH(QString, warna);
        QFETCH(QString, teksHarga);
        QFETCH(bool, aktif);
        // The part is changed before its tab is opened, so the card is built from the new figures.
        // The case of a change under an open tab is covered by kartuIkutNota.
        aturPart(QStringLiteral("Busi"), stok, harga);
        bukaTab(QStringLiteral("part"));
        for (int i = 0; i < ditambah; ++i)
            tambah(QStringLiteral("Busi"));
        QWidget *k = kartuItemBernama(QStringLiteral("Busi"));
        QVERIFY(k);
        QCOMPARE(teks(k, QStringLiteral("kartu-stok")), baris);
        const Palet &w = AppTheme::terpasang().warna;
        QCOMPARE(k->findChild<QLabel *>(QStringLiteral("kartu-stok"))
                     ->palette()
                     .color(QPalette::WindowText),
                 warna == QLatin1String("galat") ? w.galat : w.teksRedup);
        QCOMPARE(teks(k, QStringLiteral("kartu-harga")), teksHarga);
        QCOMPARE(tombol(k, QStringLiteral("kartu-tambah"))->isEnabled(), aktif);
        QCOMPARE(j->layar->draft().qtyDi(QStringLiteral("Busi")), double(ditambah));
        // anakTampil() answers with null for a label that is not visible, so a row with nothing
        // added expects null here, and the text is compared when there is a label to read.
        const QWidget *jumlah = anakTampil(k, QStringLiteral("kartu-jumlah"));
        QCOMPARE(jumlah != nullptr, ditambah > 0);
        if (jumlah)
            QCOMPARE(static_cast<const QLabel *>(jumlah)->text(), frt::qtyTeks(ditambah));
    }

    // The cards follow every change of the bill, also one made elsewhere; the notice tells
    // a new line from one more unit.
    void kartuIkutNota() {
        // The search field lies outside the panel. With the focus placed there first, the check
        // after the click can tell whether the button pulled the focus into the panel.
        j->cari()->setFocus();
        tambah(QStringLiteral("Ganti oli"));
        QCOMPARE(notisTampil(j->layar), (QStringList{"Ganti oli", "Ditambahkan ke nota"}));
        // A click keeps no focus in the panel: the screen's keys go on working.
        QVERIFY(!panel()->isAncestorOf(QApplication::focusWidget()));
        // Reached with Tab, Enter adds too; held down, it adds once.
        QWidget *k = kartuItemBernama(QStringLiteral("Ganti oli"));
        QAbstractButton *tombolTambah = tombol(k, QStringLiteral("kartu-tambah"));
        tombolTambah->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tombolTambah, Qt::Key_Return);
        // Sends a press without its release, and then a second press marked as auto-repeat, as a
        // held key does. The count is 1 from the click, 2 from the full Enter and 3 from this
        // press; the repeat must not make it 4.
        QTest::sendKeyEvent(QTest::KeyAction::Press, tombolTambah, Qt::Key_Return, '\r',
                            Qt::NoModifier);
        QKeyEvent ulang(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(tombolTambah, &ulang);
        QCOMPARE(j->layar->draft().qtyDi(QStringLiteral("Ganti oli")), 3.0);
        QCOMPARE(notisTampil(j->layar), (QStringList{"Ganti oli", "Jumlah ditambah 1"}));
        QCOMPARE(teks(k, QStringLiteral("kartu-jumlah")), QStringLiteral("3"));
        QVERIFY(anakTampil(k, QStringLiteral("kartu-jumlah")));
        // The bill is emptied through its own object and not through the panel. The card found
        // earlier must still be the one on screen and hide its count by itself.
        j->layar->draft().kosongkan();
        QVERIFY(!anakTampil(k, QStringLiteral("kartu-jumlah")));
        // A sale of design mode takes from the local stock: the part cards show it.
        bukaTab(QStringLiteral("part"));
        aturPart(QStringLiteral("Busi"), 1, 35000);
        QCOMPARE(teks(kartuItemBernama(QStringLiteral("Busi")), QStringLiteral("kartu-stok")),
                 QStringLiteral("Stok 1"));
    }

    // Motor to Mobil asks only when services or package lines would go; anything but
    // "Ganti" keeps the bill and the switch.
    void gantiUnit_data() {
        // The column "jawab" is the tail of the button's name in the question, or "escape" for the
        // key, and stays empty where no question is expected. "sisa" holds the lines left in bill
        // order.
        QTest::addColumn<QString>("isi");
        QTest::addColumn<QString>("jawab");
        QTest::addColumn<bool>("ditanya");
        QTest::addColumn<JenisUnit>("unit");
        QTest::addColumn<QStringList>("sisa");
        QTest::newRow("hanya part") << "part"
                                    << "" << false << JenisUnit::mobil << QStringList{"Busi"};
        QTest::newRow("jasa, batal")
            << "jasa"
            << "batal" << true << JenisUnit::motor << QStringList{"Busi", "Ganti oli"};
        QTest::newRow("jasa, escape")
            << "jasa"
            << "escape" << true << JenisUnit::motor << QStringList{"Busi", "Ganti oli"};
        QTest::newRow("jasa, ganti") << "jasa"
                                     << "ganti" << true << JenisUnit::mobil << QStringList{"Busi"};
        // The package brings lines of its own, and they all go with the switch. The "Busi" added
        // by hand stays, as it carries no package.
        QTest::newRow("paket, ganti") << "paket"
                                      << "ganti" << true << JenisUnit::mobil << QStringList{"Busi"};
    }
    void gantiUnit() {
        QFETCH(QString, isi);
        QFETCH(QString, jawab);
        QFETCH(bool, ditanya);
        QFETCH(JenisUnit, unit);
        QFETCH(QStringList, sisa);
        bukaTab(QStringLiteral("part"));
        tambah(QStringLiteral("Busi"));
        if (isi == QLatin1String("jasa")) {
            bukaTab(QStringLiteral("jasa"));
            tambah(QStringLiteral("Ganti oli"));
        } else if (isi == QLatin1String("paket")) {
            tambahPaketPertama();
        }
        QVERIFY(unitTerpilih(JenisUnit::motor));
        klik(tombol(panel(), QStringLiteral("katalog-unit-mobil")));
        // Looked up without a wait: the question has to be open as soon as the click returns. When
        // it is not expected, null is the right answer and the block below is skipped.
        QWidget *d = dialogTerbuka(j->layar);
        QCOMPARE(d != nullptr, ditanya);
        if (d) {
            QCOMPARE(teks(d, QStringLiteral("ganti-unit-judul")),
                     QStringLiteral("Ganti ke Mobil?"));
            QCOMPARE(teks(d, QStringLiteral("ganti-unit-teks")),
                     QStringLiteral("Harga jasa berbeda untuk motor dan mobil, jadi jasa dan isi "
                                    "paket yang sudah ada di nota akan dihapus (part biasa "
                                    "tetap)."));
            if (jawab == QLatin1String("escape"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                klik(tombol(d, QStringLiteral("ganti-unit-") + jawab));
            QVERIFY(putarSampai([&] { return !dialogTerbuka(j->layar); }));
        }
        // For the rows that keep "motor" this holds from the start and ends at once. The short
        // wait after it gives a wrong, late switch time to show before the unit is compared again.
        QVERIFY(putarSampai([&] { return j->layar->langsung().unit() == unit; }));
        QTest::qWait(20); // and it stays
        QCOMPARE(j->layar->langsung().unit(), unit);
        QCOMPARE(namaBaris(j->layar->langsung()), sisa);
        QVERIFY(unitTerpilih(unit));
        QVERIFY(!unitTerpilih(unit == JenisUnit::motor ? JenisUnit::mobil : JenisUnit::motor));
    }

    // A work-order bill hides the switch, disables every add button and the contents
    // dialog's "Tambah Paket"; the direct-sale bill brings them back.
    void notaWoMengunci() {
        // Put on the direct-sale bill before the work order comes on screen. The last check of
        // this test finds it there again with a count of 1, so showing the other bill has not
        // touched it.
        tambah(QStringLiteral("Ganti oli"));
        j->layar->muatWo(woSiapBayar());
        QVERIFY(!anakTampil(panel(), QStringLiteral("katalog-unit")));
        for (QWidget *k : kartuItem(panel())) {
            QVERIFY(!tombol(k, QStringLiteral("kartu-tambah"))->isEnabled());
            // The count belongs to the direct-sale bill. While a work order is shown, "Ganti oli"
            // must not carry the 1 that waits on the other bill.
            QVERIFY(!anakTampil(k, QStringLiteral("kartu-jumlah")));
        }
        bukaTab(QStringLiteral("paket"));
        QVERIFY(putarSampai([&] { return kartuPaket(panel()).size() == 2; }));
        for (QWidget *k : kartuPaket(panel()))
            QVERIFY(!tombol(k, QStringLiteral("kartu-tambah"))->isEnabled());
        klik(tombol(kartuPaket(panel()).first(), QStringLiteral("kartu-info")));
        QWidget *d = nullptr;
        QVERIFY(putarSampai([&] { return (d = dialogTerbuka(j->layar)); }));
        QVERIFY(tombol(d, QStringLiteral("isi-paket-tutup")));
        QVERIFY(!tombol(d, QStringLiteral("isi-paket-tambah")));
        klik(tombol(d, QStringLiteral("isi-paket-tutup")));
        QVERIFY(putarSampai([&] { return !dialogTerbuka(j->layar); }));

        j->layar->kembaliKeLangsung();
        QVERIFY(anakTampil(panel(), QStringLiteral("katalog-unit")));
        for (QWidget *k : kartuPaket(panel()))
            QVERIFY(tombol(k, QStringLiteral("kartu-tambah"))->isEnabled());
        bukaTab(QStringLiteral("jasa"));
        QWidget *oli = kartuItemBernama(QStringLiteral("Ganti oli"));
        QVERIFY(tombol(oli, QStringLiteral("kartu-tambah"))->isEnabled());
        QCOMPARE(teks(oli, QStringLiteral("kartu-jumlah")), QStringLiteral("1"));
    }

    // Enter in the search field takes the one sample entry that answers, at once.
    void pindaiKode_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QStringList>("nota");
        QTest::addColumn<QStringList>("notis");
        QTest::addColumn<QString>("medan");
        // The second, empty text in the expected notice means that it has a title and no further
        // line. The search ignores case, so "spooring" finds "Spooring".
        QTest::newRow("satu jawaban") << "spooring" << QStringList{"Spooring"}
                                      << QStringList{"Ditambahkan: Spooring", ""} << "";
        // "servis" fits two sample services, so none is added and no notice appears. The text
        // stays in the field, which keeps the narrowed list to choose from.
        QTest::newRow("beberapa") << "servis" << QStringList() << QStringList() << "servis";
        QTest::newRow("tidak ada")
            << "kopling" << QStringList() << QStringList{"Tidak ada item untuk “kopling”", ""}
            << "kopling";
    }
    void pindaiKode() {
        QFETCH(QString, kode);
        QFETCH(QStringList, nota);
        QFETCH(QStringList, notis);
        QFETCH(QString, medan);
        j->cari()->setFocus();
        QTest::keyClicks(j->cari(), kode);
        QTest::keyClick(j->cari(), Qt::Key_Return);
        // Compared straight after Enter: with the sample list there is no reply to wait for, and
        // the line must already be on the bill.
        QCOMPARE(namaBaris(j->layar->draft()), nota);
        QCOMPARE(notisTampil(j->layar), notis);
        QCOMPARE(j->cari()->text(), medan);
    }

    // The two sample packages, their contents dialog as the split gives it, and the
    // addition from the dialog; then the car prices after the switch.
    void paketContoh() {
        bukaTab(QStringLiteral("paket"));
        QVERIFY(putarSampai([&] { return kartuPaket(panel()).size() == 2; }));
        const QList<QWidget *> k = kartuPaket(panel());
        QCOMPARE(namaKartu(k), (QStringList{"Paket Servis Ringan", "Paket Rem Depan"}));
        QCOMPARE(teks(k[0], QStringLiteral("kartu-kode")), QStringLiteral("PKG-1001 · 3 item"));
        QCOMPARE(teks(k[0], QStringLiteral("kartu-harga")), QStringLiteral("Rp 100.000"));
        QCOMPARE(tombol(k[0], QStringLiteral("kartu-info"))->toolTip(),
                 QStringLiteral("Lihat isi paket"));
        QCOMPARE(tombol(k[0], QStringLiteral("kartu-tambah"))->text(),
                 QStringLiteral("Tambah Paket +"));

        klik(tombol(k[0], QStringLiteral("kartu-info")));
        QWidget *d = nullptr;
        QVERIFY(putarSampai([&] { return (d = dialogTerbuka(j->layar)); }));
        QCOMPARE(d->width(), 460);
        QCOMPARE(teks(d, QStringLiteral("isi-paket-judul")), QStringLiteral("Paket Servis Ringan"));
        QCOMPARE(teks(d, QStringLiteral("isi-paket-tarif")),
                 QStringLiteral("PKG-1001 · tarif Motor Rp 100.000"));
        QCOMPARE(teks(d, QStringLiteral("isi-paket-catatan")),
                 QStringLiteral("Servis rutin: ganti oli + tune up."));
        // The expected rows are taken from the package's own detail and not written out here. The
        // test thus checks that the dialog shows the split as it was computed, not the arithmetic
        // of the split.
        const DetailPaket detail = uji::tunggu(
            paket_katalog::muatDetailPaket({.kode = QStringLiteral("PKG-1001")}, JenisUnit::motor));
        const QList<QWidget *> baris =
            d->findChildren<QWidget *>(QStringLiteral("isi-paket-baris"));
        QCOMPARE(baris.size(), detail.komponen.size());
        for (qsizetype i = 0; i < baris.size(); ++i) {
            const KomponenPaket &c = detail.komponen[i];
            QCOMPARE(teks(baris[i], QStringLiteral("isi-paket-nama")),
                     c.nama + QStringLiteral("  × ") + frt::qtyTeks(c.qty));
            // This package costs less than its contents and the cut reaches all its lines, so each
            // row must show a struck gross value next to its share.
            QVERIFY(c.diskon > 0);
            const QLabel *kotor = baris[i]->findChild<QLabel *>(QStringLiteral("isi-paket-kotor"));
            QVERIFY(kotor && kotor->font().strikeOut());
            QCOMPARE(kotor->text(), format::rupiah(c.kotor));
            QCOMPARE(teks(baris[i], QStringLiteral("isi-paket-porsi")), format::rupiah(c.porsi));
        }
        QCOMPARE(teks(d, QStringLiteral("isi-paket-total")), QStringLiteral("Rp 100.000"));
        QVERIFY(!d->findChild<QLabel *>(QStringLiteral("isi-paket-di-atas-normal")));

        klik(tombol(d, QStringLiteral("isi-paket-tambah")));
        QVERIFY(putarSampai([&] { return j->layar->draft().items().size() == 3; }));
        QVERIFY(!dialogTerbuka(j->layar));
        QCOMPARE(notisTampil(j->layar),
                 (QStringList{"Paket \"Paket Servis Ringan\" ditambahkan", "3 item · Rp 100.000"}));

        klik(tombol(panel(), QStringLiteral("katalog-unit-mobil")));
        QVERIFY(putarSampai([&] { return (d = dialogTerbuka(j->layar)); }));
        klik(tombol(d, QStringLiteral("ganti-unit-ganti")));
        // The cards are fetched anew on each try, because the switch reloads the packages and the
        // pointers in k may no longer be valid. The list can be empty for a moment, hence the
        // check before the first card is read.
        QVERIFY(putarSampai([&] {
            const QList<QWidget *> baru = kartuPaket(panel());
            return !baru.isEmpty() &&
                   teks(baru[0], QStringLiteral("kartu-harga")) == QLatin1String("Rp 140.000");
        }));
        // The three lines all came from the package, so the answer "Ganti" leaves the bill empty.
        QVERIFY(j->layar->draft().items().isEmpty());
        klik(tombol(kartuPaket(panel()).first(), QStringLiteral("kartu-info")));
        QVERIFY(putarSampai([&] { return (d = dialogTerbuka(j->layar)); }));
        QCOMPARE(teks(d, QStringLiteral("isi-paket-tarif")),
                 QStringLiteral("PKG-1001 · tarif Mobil Rp 140.000"));
        klik(tombol(d, QStringLiteral("isi-paket-tutup")));
        QVERIFY(putarSampai([&] { return !dialogTerbuka(j->layar); }));
    }

    // The package search waits for the typing to pause, also in design mode.
    void cariPaketMenunggu() {
        bukaTab(QStringLiteral("paket"));
        QVERIFY(putarSampai([&] { return kartuPaket(panel()).size() == 2; }));
        j->cari()->setFocus();
        QElapsedTimer jam;
        QTest::keyClicks(j->cari(), QStringLiteral("re"));
        jam.start(); // from the last key, which starts the pause
        QTest::keyClicks(j->cari(), QStringLiteral("m"));
        QVERIFY(putarSampai([&] { return kartuPaket(panel()).size() == 1; }));
        // The pause is 300 ms. The limit sits 5 per cent lower, at 285, because Qt's coarse timers
        // may fire that much early.
        QVERIFY2(jam.elapsed() >= 285, qPrintable(QString::number(jam.elapsed())));
        QCOMPARE(namaKartu(kartuPaket(panel())), QStringList{"Paket Rem Depan"});
        // Typed after the "rem" already in the field, so the search text becomes "remxyz", as the
        // message below quotes it.
        QTest::keyClicks(j->cari(), QStringLiteral("xyz"));
        QVERIFY(putarSampai([&] { return !pesan(panel()).isEmpty(); }));
        QCOMPARE(pesan(panel()), QStringLiteral("Tidak ada paket yang cocok dengan “remxyz”."));
        QCOMPARE(footer(panel())->teksRentang(), QStringLiteral("Tidak ada item"));
    }

    // A screen closed under its open question or contents dialog: the answer changes
    // nothing and touches nothing that is gone.
    void layarTutupSaatDialog_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("ganti unit") << "ganti-unit-ganti";
        QTest::newRow("isi paket") << "isi-paket-tambah";
    }
    void layarTutupSaatDialog() {
        QFETCH(QString, dialog);
        // The service is needed for the first row: with nothing but parts on the bill the switch
        // would go through without a question.
        tambah(QStringLiteral("Ganti oli"));
        if (dialog.startsWith(QLatin1String("ganti"))) {
            klik(tombol(panel(), QStringLiteral("katalog-unit-mobil")));
        } else {
            bukaTab(QStringLiteral("paket"));
            QVERIFY(putarSampai([&] { return !kartuPaket(panel()).isEmpty(); }));
            klik(tombol(kartuPaket(panel()).first(), QStringLiteral("kartu-info")));
        }
        QWidget *d = nullptr;
        // Searched from the window and not from the screen, because the screen is deleted below
        // and the same search has to work afterwards.
        QVERIFY(putarSampai([&] { return (d = dialogTerbuka(j->jendela.get())); }));
        // The QPointer turns null if the button is destroyed. Checked again after the delete, it
        // proves that the dialog outlives the screen and that there is still something to click.
        QPointer<QAbstractButton> jawab = tombol(d, dialog);
        QVERIFY(jawab);
        delete j->layar.data();
        QVERIFY(jawab);
        klik(jawab);
        QVERIFY(putarSampai([&] { return !dialogTerbuka(j->jendela.get()); }));
        QTest::qWait(20); // the answer lands on nothing, and nothing breaks
    }
};

// The moc file is included below because the Q_OBJECT class stands in a .cpp file; without it the
// class's meta-object code would be missing at link time.
QTEST_MAIN(UjiKasirKatalogDesain)
#include "kasir_katalog_desain_test.moc"
