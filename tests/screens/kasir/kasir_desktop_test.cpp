// The cashier screen in server mode, on real widgets against the loopback server: what
// each permission shows and loads, the shop name, the function keys inside the screen's
// text fields and their silence under a dialog, held keys, Esc, the focus rule, short
// notices, leaving a work-order bill, the hand-over slot, the work-order reload that
// waits while the application is in the background, and the saved-bill badge.

#include "data/api/kasir_api.h"
#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "data/contoh/mock_kasir.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/wo_state.h"
#include "data/ragu/kiriman.h"
#include "screens/kasir/kasir_antrean.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/kasir_nota.h"
#include "support/layanan_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using namespace uji;

// Runs the cashier screen against a loopback server whose routes a test can replace, and checks
// widgets, shared state and the request log. init() sets plain replies for the start's requests
// and clears the log last; buka() signs a user in, builds window and screen, and returns once the
// shop request has gone out. Other replies may still be on their way then, so tests that count
// requests first let the loading settle. cleanup() takes the window down before signing the user
// out, then waits until no reply can cross into the next test.
Q_DECLARE_METATYPE(std::optional<QStringList>)
Q_DECLARE_METATYPE(uji::Jawaban)

namespace {

// The paths serve both to set routes and to read the request log, so a route and the count of its
// requests cannot drift apart.
const QString jalurToko = QStringLiteral("/shop");
const QString jalurWo = QStringLiteral("/work-orders");
const QString jalurDraft = QStringLiteral("/drafts");
const QString jalurKatalog = QStringLiteral("/catalog");
// The name in place before the shop load answers; a failed load has to leave it showing.
const QString tokoAwal = QStringLiteral("Toko Sebelumnya");

// Without a list the rights stay unset, which the screen treats as having them all. An empty list
// is different: it becomes a set with no rights in it.
Pengguna pengguna(std::optional<QStringList> izin) {
    Pengguna p{.nama = QStringLiteral("Rina Kasir"), .peran = Peran::kasir, .id = 7};
    if (izin)
        p.izin = QSet<QString>(izin->begin(), izin->end());
    return p;
}

// The rights most tests run with: reading and creating sales, and reading work orders.
const QStringList izinPenuh{QStringLiteral("kasir.read"), QStringLiteral("kasir.create"),
                            QStringLiteral("wo.read")};

// A work order ready for payment with one service line, so a bill loaded from it is not empty.
// Only the code varies between calls; the id stays 42.
WorkOrder woSiapBayar(const QString &kode = QStringLiteral("WO-0042")) {
    return {.kode = kode,
            .plat = QStringLiteral("B 1234 CD"),
            .kendaraan = QStringLiteral("Honda Beat"),
            .pelanggan = QStringLiteral("Budi"),
            .tahap = TahapWo::siapBayar,
            .items = {ItemWo{.nama = QStringLiteral("Ganti oli"),
                             .jenis = JenisItem::jasa,
                             .qty = 1,
                             .harga = 45000}},
            .id = 42};
}

// Builds a list reply with n saved bills, numbered from 1. For n = 2 that is ids 1 and 2 with a
// comma between them; for n = 0 it is an empty list.
QByteArray daftarDraftJson(int n) {
    QByteArray json = "[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            json += ',';
        json += "{\"id\":" + QByteArray::number(i) + ",\"total\":1000}";
    }
    return json + "]";
}

// A saved car bill with one part line, as the server keeps it.
QByteArray draftMobilJson() {
    // The cart is written by NotaDraft itself, so this reply follows the format the application
    // saves and reads, without a second copy of it here.
    auto nota = NotaDraft::langsung();
    nota->setUnit(JenisUnit::mobil);
    nota->tambahManual(120000, JenisItem::part, QStringLiteral("Kampas rem"), 1);
    const QJsonObject o{{QStringLiteral("id"), 5},
                        {QStringLiteral("label"), QStringLiteral("Pak Andi")},
                        {QStringLiteral("cart"), nota->keCart()}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Gives the title of the notice showing over the screen, or an empty text when there is none, so a
// comparison fails cleanly instead of reading through null.
QString teksNotis(const QWidget *layar) {
    const QWidget *n = notis::aktif(layar);
    const auto *judul = n ? n->findChild<QLabel *>(QStringLiteral("notis-judul")) : nullptr;
    return judul ? judul->text() : QString();
}

// The key goes to whatever has the focus, which is the point of the focus tests. Something must
// have the focus when this is called.
void tekan(Qt::Key tombol) {
    QTest::keyClick(QApplication::focusWidget(), tombol);
}

// A small dialog with a text field that takes the focus.
// The button named `nama` in the topmost dialog over `konteks`, once it is there.
QPushButton *tombolDialog(const QWidget *konteks, const QString &nama) {
    // Looks the dialog up again on each round, since the topmost one may change or close while
    // waiting. Null means that the last dialog seen has no button of that name, so callers check
    // the result before clicking.
    QPushButton *tombol = nullptr;
    putarSampai([&] {
        QWidget *isi = dialog_standar::isiTeratas(konteks);
        tombol = isi ? isi->findChild<QPushButton *>(nama) : nullptr;
        return tombol && tombol->isVisible() && tombol->isEnabled();
    });
    return tombol;
}

// The coroutine ends when the dialog closes. Its field takes the focus while the content is being
// built, so the tests have a text field above the screen to send keys to.
QCoro::Task<std::optional<bool>> bukaDialog(QWidget *konteks) {
    return dialog_standar::tampilDialog<bool>(konteks, [](dialog_standar::Penutup<bool> penutup) {
        auto *kartu = new dialog_standar::KartuDialog(penutup.induk());
        auto *tata = new QVBoxLayout(kartu);
        auto *medan = new QLineEdit(kartu);
        medan->setObjectName(QStringLiteral("medan-dialog"));
        tata->addWidget(medan);
        medan->setFocus();
        return kartu;
    });
}

} // namespace

class UjiKasirDesktop : public QObject {
    Q_OBJECT
    LayananUji u;
    // The window: a row of widgets outside the screen above the screen itself.
    std::unique_ptr<QWidget> jendela;
    // The window owns the screen, so this pointer turns null when the window goes; a plain pointer
    // would be left dangling between tests.
    QPointer<KasirDesktop> layar;
    QLineEdit *teksLuar = nullptr;
    QPushButton *tombolLuar = nullptr;

    // `nota`: the bill kept for the user, as the shell keeps it; none: a bill of its own.
    KasirDesktop *buka(std::optional<QStringList> izin = izinPenuh,
                       std::shared_ptr<NotaKasir> nota = nullptr) {
        // Returns null when the window does not become active or the shop request does not leave,
        // so callers wrap the call in QVERIFY. Called a second time in one test, it deletes the
        // previous window, and the old screen with it, before building the new screen.
        const Pengguna p = pengguna(izin);
        sesi::penggunaAktif().setel(p);
        jendela = std::make_unique<QWidget>();
        auto *kolom = new QVBoxLayout(jendela.get());
        auto *luar = new QHBoxLayout;
        teksLuar = new QLineEdit(jendela.get());
        tombolLuar = new QPushButton(QStringLiteral("Luar"), jendela.get());
        luar->addWidget(teksLuar);
        luar->addWidget(tombolLuar);
        kolom->addLayout(luar);
        // A given bill is shared with the caller and therefore outlives this screen; without one
        // the other constructor is used.
        layar = nota ? new KasirDesktop(
                           p, [] {}, [] {}, std::move(nota), jendela.get())
                     : new KasirDesktop(
                           p, [] {}, [] {}, jendela.get());
        kolom->addWidget(layar, 1);
        jendela->resize(1366, 768);
        jendela->show();
        // The focus checks and the keys sent to the focused widget need an active window.
        if (!QTest::qWaitForWindowActive(jendela.get()))
            return nullptr;
        // The shop load is the first request of the start; the others leave with it.
        if (!putarSampai([&] { return !u.log(jalurToko).isEmpty(); }))
            return nullptr;
        return layar;
    }

    QLineEdit *medanCari() const { return layar->kolomCari()->medan(); }
    QLineEdit *medanPelanggan() const { return layar->panelNota()->kolomPelanggan(); }
    // Counts the screen's root as well as its descendants. With no focus at all the answer is
    // false, since isAncestorOf() finds nothing to climb from.
    bool fokusDiLayar() const {
        QWidget *f = QApplication::focusWidget();
        return f == layar || layar->isAncestorOf(f);
    }
    // Null for a user who may not save bills, because the badge is not built for them.
    QLabel *lencanaDraft() const {
        return layar->findChild<QLabel *>(QStringLiteral("lencana-jumlah-draft"));
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji kasir_desktop"));
    }

    // Replies still on their way land before the program ends.
    void cleanupTestCase() { QVERIFY(putarSampai(LayananUji::sepi)); }

    void init() {
        // Sets the shop name back, since a shop load in an earlier test may have changed it.
        mock_kasir::setelIdentitas({.namaToko = tokoAwal, .pajakPersen = 11});
        u.rute("GET", jalurToko, Jawaban::data(R"({"name":"Bengkel Sinar Jaya"})"));
        u.rute("GET", jalurWo, Jawaban::data("[]"));
        u.rute("GET", jalurDraft, Jawaban::data("[]"));
        u.rute("GET", jalurKatalog, Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/catalog/categories"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/discount-reasons"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/cash-sessions/current"), Jawaban::data("null"));
        // Work-order data and the hand-over slot live outside the screen, so both are cleared, or
        // the previous test's orders would reach the next screen.
        wo_api::bersihkanDataWo();
        wo_state::woUntukKasir().setel(std::nullopt);
        // Comes last, so that the counts in a test start from zero, and so that buka() waits for
        // its own shop request and not an older one.
        u.server.bersihkanLog();
    }

    void cleanup() {
        // A test's route may hold its locals; a reload still on its way gets a plain list.
        u.rute("GET", jalurDraft, Jawaban::data("[]"));
        // The screen goes first, along with its deferred deletes, while a user is still signed in;
        // only then is the session emptied.
        jendela.reset();
        hapusTertunda();
        sesi::penggunaAktif().setel(std::nullopt);
        // Replies of the start still on their way land before the next test.
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    void izinMenentukanIsiDanMuatan_data() {
        QTest::addColumn<std::optional<QStringList>>("izin");
        QTest::addColumn<bool>("bolehSimpan");
        QTest::addColumn<bool>("bacaWo");
        QTest::newRow("tanpa daftar izin: semua") << std::optional<QStringList>() << true << true;
        QTest::newRow("tanpa kasir.create")
            << std::optional(QStringList{QStringLiteral("kasir.read"), QStringLiteral("wo.read")})
            << false << true;
        QTest::newRow("tanpa wo.read") << std::optional(QStringList{QStringLiteral("kasir.read"),
                                                                    QStringLiteral("kasir.create")})
                                       << true << false;
    }
    // Checks a right from both sides: the widgets it brings and the requests it causes. A part
    // that is not built must not load its data either.
    void izinMenentukanIsiDanMuatan() {
        QFETCH(std::optional<QStringList>, izin);
        QFETCH(bool, bolehSimpan);
        QFETCH(bool, bacaWo);
        // Two saved bills on the server, so the 0 expected of a user who may not save comes from
        // not asking, not from an empty list.
        u.rute("GET", jalurDraft, Jawaban::data(daftarDraftJson(2)));
        QVERIFY(buka(izin));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(layar->boleBayar(), bolehSimpan);
        QCOMPARE(layar->findChild<QWidget *>(QStringLiteral("tombol-nota-tersimpan")) != nullptr,
                 bolehSimpan);
        QCOMPARE(lencanaDraft() != nullptr, bolehSimpan);
        QCOMPARE(u.log(jalurDraft).size(), bolehSimpan ? 1 : 0);
        QCOMPARE(layar->jumlahDraft(), bolehSimpan ? 2 : 0);
        QCOMPARE(layar->findChild<StripAntrean *>() != nullptr, bacaWo);
        QCOMPARE(layar->findChild<QTimer *>(QStringLiteral("timer-wo")) != nullptr, bacaWo);
        QCOMPARE(u.log(jalurWo).size(), bacaWo ? 1 : 0);
        // Saving and paying ask nothing of a user who may not do either.
        if (!bolehSimpan) {
            // A line is added because F7 and F9 do nothing on an empty bill for any user; with a
            // line on it, only the missing right can keep them silent.
            layar->langsung().tambahManual(25000, JenisItem::part, QStringLiteral("Oli"), 1);
            layar->setFocus();
            tekan(Qt::Key_F7);
            tekan(Qt::Key_F9);
            QTest::qWait(50); // nothing opens, not even a moment later
            QVERIFY(!dialog_standar::isiTeratas(layar));
            QCOMPARE(layar->draft().items().size(), 1);
        }
    }

    void namaTokoMengikutiMuatanToko_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("nama");
        QTest::newRow("dimuat") << Jawaban::data(R"({"name":"Bengkel Sinar Jaya"})")
                                << QStringLiteral("Bengkel Sinar Jaya");
        QTest::newRow("gagal: nama lama tetap")
            << Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Rusak")) << tokoAwal;
        // Valid JSON, but a list where an object is expected.
        QTest::newRow("tak terbaca: nama lama tetap") << Jawaban::data("[1]") << tokoAwal;
    }
    void namaTokoMengikutiMuatanToko() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, nama);
        // Forgets a shop loaded by an earlier test, so that the name before the reply is the one
        // init() set.
        kasir_api::tokoServer().setel(std::nullopt);
        // The reply is held back so the test can see the old name first, then let the answer
        // through.
        u.rute("GET", jalurToko, ServerApiUji::tahan(jawaban));
        // Lets held replies go when the test is left, also when a check fails early; otherwise
        // cleanup() would wait on a request that stays open.
        const auto lepas = u.server.lepasSaatKeluar();
        QVERIFY(buka());
        auto *label = layar->findChild<QWidget *>(QStringLiteral("nama-toko"));
        QVERIFY(label);
        QCOMPARE(label->toolTip(), tokoAwal);
        QVERIFY(u.server.tungguLaluLepas());
        QVERIFY(putarSampai([&] { return label->toolTip() == nama; }));
        // In the two failure rows the label already has the expected name, so the wait above ends
        // at once. The check after the replies have landed is the one that shows a failed load
        // changed nothing.
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(label->toolTip(), nama);
    }

    // Where the focus is when the key comes: the screen's root, its catalogue search, its
    // customer field.
    void tombolFungsiBekerjaDiKolomTeks_data() {
        QTest::addColumn<QString>("awal");
        QTest::addColumn<int>("tombol");
        QTest::addColumn<QString>("fokusAkhir");
        const QStringList tempat{QStringLiteral("akar"), QStringLiteral("cari"),
                                 QStringLiteral("pelanggan")};
        // Three places times three keys gives nine rows. F2 and F3 move the focus to their field
        // from anywhere; F8 leaves it where it was.
        for (const QString &t : tempat) {
            QTest::addRow("F2 dari %s", qPrintable(t)) << t << int(Qt::Key_F2) << "cari";
            QTest::addRow("F3 dari %s", qPrintable(t)) << t << int(Qt::Key_F3) << "pelanggan";
            QTest::addRow("F8 dari %s", qPrintable(t)) << t << int(Qt::Key_F8) << t;
        }
    }
    void tombolFungsiBekerjaDiKolomTeks() {
        QFETCH(QString, awal);
        QFETCH(int, tombol);
        QFETCH(QString, fokusAkhir);
        QVERIFY(buka());
        // Turns a row's name into a widget; a name other than the two fields means the screen's
        // root.
        const auto widget = [this](const QString &nama) -> QWidget * {
            if (nama == QLatin1String("cari"))
                return medanCari();
            if (nama == QLatin1String("pelanggan"))
                return medanPelanggan();
            return layar;
        };
        // Starts on a method other than cash, so the change made by F8 can be seen, as can its
        // absence for F2 and F3.
        layar->setMetode(MetodeBayar::qris);
        widget(awal)->setFocus();
        QCOMPARE(QApplication::focusWidget(), widget(awal));
        tekan(static_cast<Qt::Key>(tombol));
        QCOMPARE(QApplication::focusWidget(), widget(fokusAkhir));
        QCOMPARE(layar->metode(), tombol == Qt::Key_F8 ? MetodeBayar::tunai : MetodeBayar::qris);
    }

    void tombolFungsiDiamSaatDialogTerbuka() {
        QVERIFY(buka());
        // Text in the search lets the Esc check below tell a dialog that closes from a search that
        // gets erased.
        QTest::keyClicks(medanCari(), QStringLiteral("oli"));
        layar->setMetode(MetodeBayar::qris);
        // The widget is passed as a parameter, not captured: the lambda object is gone once this
        // statement ends, while the coroutine keeps its own copy of its parameters for as long as
        // the dialog is open.
        auto dialog =
            mulaiLepas([](QWidget *k) -> QCoro::Task<void> { co_await bukaDialog(k); }(layar));
        QWidget *isi = dialog_standar::isiTeratas(layar);
        QVERIFY(isi);
        auto *medan = isi->findChild<QLineEdit *>(QStringLiteral("medan-dialog"));
        QCOMPARE(QApplication::focusWidget(), medan);
        for (const Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F8})
            tekan(k);
        // None of the three keys may get past the dialog: F2 or F3 would have moved the focus, and
        // F8 would have changed the method.
        QCOMPARE(QApplication::focusWidget(), medan);
        QCOMPARE(layar->metode(), MetodeBayar::qris);
        // Esc is the dialog's: it closes, and the search keeps its text.
        tekan(Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return *dialog; }));
        QCOMPARE(medanCari()->text(), QStringLiteral("oli"));
        // The same key that was silent under the dialog must work again once the focus is back in
        // the screen.
        QVERIFY(putarSampai([&] { return fokusDiLayar(); }));
        tekan(Qt::Key_F8);
        QCOMPARE(layar->metode(), MetodeBayar::tunai);
    }

    void tombolDitahanTidakMengulang() {
        QVERIFY(buka());
        layar->setFocus();
        layar->setMetode(MetodeBayar::qris);
        // The last argument marks the event as an automatic repeat, as sent while a key is held.
        // First the press, then the release; neither may act.
        QTest::simulateEvent(layar.data(), true, Qt::Key_F8, {}, QString(), true);
        QTest::simulateEvent(layar.data(), false, Qt::Key_F8, {}, QString(), true);
        QCOMPARE(layar->metode(), MetodeBayar::qris);
        medanPelanggan()->setFocus();
        // The same rule inside a text field: a repeated F2 must not pull the focus over to the
        // search.
        QTest::simulateEvent(medanPelanggan(), true, Qt::Key_F2, {}, QString(), true);
        QCOMPARE(QApplication::focusWidget(), medanPelanggan());
        // A fresh press, not a repeat, still acts, so the silence above is not that of a dead key.
        tekan(Qt::Key_F8);
        QCOMPARE(layar->metode(), MetodeBayar::tunai);
    }

    void escape_data() {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QString>("fokus");
        QTest::addColumn<QString>("sisa");
        QTest::newRow("di kolom cari: dikosongkan") << "oli"
                                                    << "cari"
                                                    << "";
        QTest::newRow("di akar: dikosongkan") << "oli"
                                              << "akar"
                                              << "";
        // In the customer field Esc leaves the search alone, so a key meant for one field does not
        // erase another.
        QTest::newRow("di kolom pelanggan: cari tetap") << "oli"
                                                        << "pelanggan"
                                                        << "oli";
        QTest::newRow("cari kosong: tidak apa-apa") << ""
                                                    << "cari"
                                                    << "";
    }
    void escape() {
        QFETCH(QString, cari);
        QFETCH(QString, fokus);
        QFETCH(QString, sisa);
        QVERIFY(buka());
        QTest::keyClicks(medanCari(), cari);
        // The spies are attached after the typing, so they record the erasing only.
        QSignalSpy diubah(layar->kolomCari(), &KolomCari::diubah);
        QSignalSpy diminta(layar->kolomCari(), &KolomCari::cariDiminta);
        if (fokus == QLatin1String("pelanggan"))
            medanPelanggan()->setFocus();
        else if (fokus == QLatin1String("akar"))
            layar->setFocus();
        tekan(Qt::Key_Escape);
        QCOMPARE(medanCari()->text(), sisa);
        // Erasing is an edit like any other: the catalogue searches again after the pause.
        const bool dihapus = !cari.isEmpty() && sisa.isEmpty();
        // Erasing the three letters counts as one change, not three; where the text stays, or was
        // empty already, no change is reported.
        QCOMPARE(diubah.size(), dihapus ? 1 : 0);
        if (dihapus) {
            // The search follows the edit after a delay, so the signal has to be waited for; its
            // last argument is the now empty text.
            QVERIFY(diminta.wait());
            QCOMPARE(diminta.last().first().toString(), QString());
        }
    }

    // Where the focus lands: the rule gives it to the screen's root unless it is inside
    // the screen already or in a text field anywhere.
    void aturanFokus_data() {
        QTest::addColumn<QString>("sasaran");
        QTest::addColumn<bool>("keAkar");
        QTest::newRow("tombol di luar layar") << "tombolLuar" << true;
        QTest::newRow("tanpa fokus") << "tidakAda" << true;
        QTest::newRow("kolom teks di luar layar") << "teksLuar" << false;
        QTest::newRow("kolom pelanggan") << "pelanggan" << false;
    }
    void aturanFokus() {
        QFETCH(QString, sasaran);
        QFETCH(bool, keAkar);
        QVERIFY(buka());
        // Begins inside the screen, so each row starts from the same place and then moves the
        // focus away or within.
        medanCari()->setFocus();
        QWidget *w = sasaran == QLatin1String("tombolLuar") ? tombolLuar
                     : sasaran == QLatin1String("teksLuar") ? static_cast<QWidget *>(teksLuar)
                     : sasaran == QLatin1String("pelanggan")
                         ? static_cast<QWidget *>(medanPelanggan())
                         : nullptr;
        // The row without a target drops the focus altogether, leaving no widget with it until the
        // rule steps in.
        if (w)
            w->setFocus();
        else
            QApplication::focusWidget()->clearFocus();
        QWidget *harapan = keAkar ? static_cast<QWidget *>(layar.data()) : w;
        // The outcome of the wait is left to the comparison below, which reports a mismatch
        // between the two widgets.
        putarSampai([&] { return QApplication::focusWidget() == harapan; });
        QCOMPARE(QApplication::focusWidget(), harapan);
    }

    void fokusKembaliSetelahKlikDanDialog() {
        QVERIFY(buka());
        layar->setMetode(MetodeBayar::qris);
        // A click on an empty part of the header, with the focus in a field outside.
        teksLuar->setFocus();
        auto *kepala = layar->findChild<QWidget *>(QStringLiteral("kepala-kasir"));
        // A point in the middle of the header, 3 pixels above its bottom edge, in the screen's
        // coordinates. The next check makes sure that no child of the header lies there, or the
        // click would test something else.
        const QPoint kosong =
            kepala->mapTo(layar, QPoint(kepala->width() / 2, kepala->height() - 3));
        QCOMPARE(layar->childAt(kosong), kepala);
        QTest::mouseClick(layar, Qt::LeftButton, {}, kosong);
        QVERIFY(putarSampai([&] { return QApplication::focusWidget() == layar; }));
        tekan(Qt::Key_F8);
        QCOMPARE(layar->metode(), MetodeBayar::tunai);

        // A dialog opened from a button that is gone when the dialog closes.
        layar->setMetode(MetodeBayar::qris);
        // The button has the focus when the dialog opens, which makes it the natural place for the
        // focus to return to.
        QPointer<QPushButton> pemicu = new QPushButton(QStringLiteral("Buka"), layar);
        pemicu->show();
        pemicu->setFocus();
        auto dialog =
            mulaiLepas([](QWidget *k) -> QCoro::Task<void> { co_await bukaDialog(k); }(layar));
        QVERIFY(dialog_standar::isiTeratas(layar));
        // Deleted while the dialog is open, so there is nothing left to return to and the screen's
        // root has to take the focus instead.
        delete pemicu;
        // The dialog must hold the focus before Esc is sent, since the key goes to the focused
        // widget.
        QVERIFY(putarSampai([&] {
            return dialog_standar::isiTeratas(layar)->isAncestorOf(QApplication::focusWidget());
        }));
        tekan(Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return *dialog; }));
        // The dialog's focused field goes with the dialog, once control is back in the
        // event loop.
        hapusTertunda();
        QVERIFY(putarSampai([&] { return QApplication::focusWidget() == layar; }));
        tekan(Qt::Key_F8);
        QCOMPARE(layar->metode(), MetodeBayar::tunai);
    }

    void notisMenggantiYangTampil() {
        QVERIFY(buka());
        layar->toast(QStringLiteral("Pertama"));
        // The replaced notice is removed by a deferred delete, so the new one is already the
        // active one here, while the count of one holds only after the flush below.
        layar->toast(QStringLiteral("Kedua"), QStringLiteral("baris kedua"), true);
        QCOMPARE(teksNotis(layar), QStringLiteral("Kedua"));
        hapusTertunda();
        QCOMPARE(jendela->findChildren<QWidget *>(QStringLiteral("notis")).size(), 1);
        // Not on screen: nothing shows, and the one showing stays.
        layar->hide();
        layar->toast(QStringLiteral("Ketiga"));
        QCOMPARE(teksNotis(layar), QStringLiteral("Kedua"));
    }

    void kosongkanMenurutJenisNota() {
        QVERIFY(buka());
        NotaDraft &langsung = layar->langsung();
        langsung.setUnit(JenisUnit::mobil);
        langsung.tambahManual(25000, JenisItem::part, QStringLiteral("Oli"), 2);
        // Counts changes of the bill shown: loading the work order is the first, going back to the
        // direct sale the second. Emptying the direct sale later keeps the same object and adds
        // none.
        QSignalSpy diganti(layar.data(), &KasirDesktop::draftDiganti);
        auto *manual = layar->findChild<QWidget *>(QStringLiteral("tombol-item-manual"));
        QVERIFY(manual->isEnabled());

        layar->muatWo(woSiapBayar());
        QVERIFY(layar->notaWo());
        QCOMPARE(layar->draft().kodeWo(), std::optional(QStringLiteral("WO-0042")));
        // Lines cannot be added by hand to a work-order bill, so the button is off until the
        // direct sale is back.
        QVERIFY(!manual->isEnabled());
        QPointer<NotaDraft> notaWo(&layar->draft());
        // Leaving the work-order bill shows the direct-sale bill as it was.
        layar->kosongkan();
        QCOMPARE(&layar->draft(), &langsung);
        QCOMPARE(langsung.items().size(), 1);
        QVERIFY(manual->isEnabled());
        QCOMPARE(diganti.size(), 2);
        // The work-order bill is removed by a deferred delete; after the flush the QPointer shows
        // that nothing keeps it alive.
        hapusTertunda();
        QVERIFY(!notaWo);
        // Only a direct-sale bill is emptied; its vehicle kind stays.
        layar->kosongkan();
        QCOMPARE(&layar->draft(), &langsung);
        QVERIFY(langsung.items().isEmpty());
        QCOMPARE(langsung.unit(), JenisUnit::mobil);
        QCOMPARE(diganti.size(), 2);
    }

    void membukaWoLainMenggantiNotaWo() {
        QVERIFY(buka());
        layar->muatWo(woSiapBayar(QStringLiteral("WO-1")));
        QPointer<NotaDraft> pertama(&layar->draft());
        layar->muatWo(woSiapBayar(QStringLiteral("WO-2")));
        QCOMPARE(layar->draft().kodeWo(), std::optional(QStringLiteral("WO-2")));
        // Still there for the action that replaced it, gone afterwards.
        QVERIFY(pertama);
        hapusTertunda();
        QVERIFY(!pertama);
        // Goes straight to the direct-sale bill: the first work order was replaced by the second,
        // not stacked under it.
        layar->kembaliKeLangsung();
        QCOMPARE(&layar->draft(), &layar->langsung());
    }

    // Keys whose action does nothing on this bill: no dialog opens, the bill stays.
    void tombolTanpaAksi_data() {
        QTest::addColumn<int>("tombol");
        QTest::addColumn<bool>("adaBaris");
        QTest::addColumn<bool>("notaWo");
        QTest::newRow("F4 pada nota kosong") << int(Qt::Key_F4) << false << false;
        QTest::newRow("F7 pada nota kosong") << int(Qt::Key_F7) << false << false;
        QTest::newRow("F7 pada nota WO") << int(Qt::Key_F7) << true << true;
        QTest::newRow("F9 pada nota kosong") << int(Qt::Key_F9) << false << false;
    }
    void tombolTanpaAksi() {
        QFETCH(int, tombol);
        QFETCH(bool, adaBaris);
        QFETCH(bool, notaWo);
        QVERIFY(buka());
        if (notaWo)
            layar->muatWo(woSiapBayar());
        // A check on the setup, not a step of it: the work-order bill brings its own line and the
        // direct sale starts empty.
        QCOMPARE(!layar->draft().items().isEmpty(), adaBaris);
        // The whole bill in its saved form, so any change to it is noticed, not just one in the
        // number of lines.
        const QJsonObject sebelum = layar->draft().keCart();
        layar->setFocus();
        tekan(static_cast<Qt::Key>(tombol));
        QTest::qWait(50); // nothing opens, not even a moment later
        QVERIFY(!dialog_standar::isiTeratas(layar));
        QCOMPARE(layar->draft().keCart(), sebelum);
        QCOMPARE(layar->notaWo(), notaWo);
    }

    // Keys whose action opens its dialog on this bill.
    void tombolMembukaDialog_data() {
        QTest::addColumn<int>("tombol");
        QTest::addColumn<bool>("notaWo");
        // The object name of a child that only has to exist in the topmost dialog; it tells which
        // dialog the key opened.
        QTest::addColumn<QString>("anak");
        QTest::newRow("F4 pada nota langsung") << int(Qt::Key_F4) << false << "cakupan-jasa";
        QTest::newRow("F4 pada nota WO") << int(Qt::Key_F4) << true << "cakupan-jasa";
        QTest::newRow("F7 pada nota langsung") << int(Qt::Key_F7) << false << "nama-nota";
    }
    void tombolMembukaDialog() {
        QFETCH(int, tombol);
        QFETCH(bool, notaWo);
        QFETCH(QString, anak);
        QVERIFY(buka());
        // The direct sale gets a line so that F4 and F7 have something to act on. The work order
        // has its own single line, so one line is expected at the end in each row.
        layar->langsung().tambahManual(25000, JenisItem::part, QStringLiteral("Oli"), 1);
        if (notaWo)
            layar->muatWo(woSiapBayar());
        // Keys are sent from inside the search field, where they have to work as well as from the
        // root.
        medanCari()->setFocus();
        tekan(static_cast<Qt::Key>(tombol));
        QVERIFY(putarSampai([&] {
            QWidget *isi = dialog_standar::isiTeratas(layar);
            return isi && isi->findChild<QWidget *>(anak);
        }));
        tekan(Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return !dialog_standar::isiTeratas(layar); }));
        QCOMPARE(layar->draft().items().size(), 1);
    }

    void simpanNotaLewatF7() {
        int simpanan = 0;
        QByteArray badan;
        // Counts the saves and keeps the last body sent, which is read once the bill has been
        // emptied.
        u.rute("POST", jalurDraft, [&](const PermintaanTercatat &p) {
            ++simpanan;
            badan = p.badan;
            return Jawaban::data(R"({"id":31})");
        });
        // The list grows with the saves: empty before, one bill after. The badge can therefore
        // reach 1 only by asking again after the save.
        u.rute("GET", jalurDraft, [&simpanan](const PermintaanTercatat &) {
            return Jawaban::data(daftarDraftJson(simpanan));
        });
        QVERIFY(buka());
        NotaDraft &nota = layar->langsung();
        nota.setUnit(JenisUnit::mobil);
        nota.tambahManual(25000, JenisItem::part, QStringLiteral("Oli"), 2);
        // The start's own catalogue requests must be over before they are counted, or one of them
        // would pass for the reload after the save.
        QVERIFY(putarSampai(LayananUji::sepi));
        const qsizetype katalogSebelum = u.log(jalurKatalog).size();
        medanCari()->setFocus();
        tekan(Qt::Key_F7);
        QPushButton *simpan = tombolDialog(layar, QStringLiteral("simpan"));
        QVERIFY(simpan);
        // Typed into whatever has the focus, so this also shows that the dialog opens with its
        // name field ready.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pak Andi"));
        QTest::mouseClick(simpan, Qt::LeftButton);
        QVERIFY(putarSampai([&] { return nota.items().isEmpty(); }));
        const QJsonObject kirim = QJsonDocument::fromJson(badan).object();
        QCOMPARE(kirim.value(QStringLiteral("label")).toString(), QStringLiteral("Pak Andi"));
        QCOMPARE(
            kirim.value(QStringLiteral("cart")).toObject().value(QStringLiteral("vehicleKind")),
            QJsonValue(QStringLiteral("mobil")));
        // Saving empties the bill in place: same object, same vehicle kind, and no link to the
        // saved copy, so that the next sale does not count as a continuation of it.
        QCOMPARE(&layar->draft(), &nota);
        QCOMPARE(nota.unit(), JenisUnit::mobil);
        QCOMPARE(nota.draftId(), std::nullopt);
        QCOMPARE(teksNotis(layar), QStringLiteral("Nota disimpan"));
        QVERIFY(putarSampai([&] { return layar->jumlahDraft() == 1; }));
        QVERIFY(putarSampai([&] { return u.log(jalurKatalog).size() > katalogSebelum; }));
        // One press sends one save, checked last so that a late second one would have had time to
        // arrive.
        QCOMPARE(simpanan, 1);
    }

    void serahTerimaSebelumLayarAda() {
        // The order waits in the slot with no screen there to take it; the one built next has to
        // pick it up and empty the slot.
        wo_state::woUntukKasir().setel(woSiapBayar());
        QVERIFY(buka());
        QVERIFY(putarSampai([&] { return layar->notaWo(); }));
        QCOMPARE(layar->draft().kodeWo(), std::optional(QStringLiteral("WO-0042")));
        QCOMPARE(wo_state::woUntukKasir().nilai(), std::nullopt);
    }

    void serahTerimaSaatLayarTampilDanTersembunyi() {
        QVERIFY(buka());
        QVERIFY(putarSampai(LayananUji::sepi));
        wo_state::woUntukKasir().setel(woSiapBayar(QStringLiteral("WO-7")));
        // Checked without waiting: a visible screen takes the order while the slot is being set.
        QCOMPARE(layar->draft().kodeWo(), std::optional(QStringLiteral("WO-7")));
        QCOMPARE(wo_state::woUntukKasir().nilai(), std::nullopt);
        // A screen on its way out leaves it for the next one.
        layar->kembaliKeLangsung();
        // A hidden screen must not react, so WO-8 stays in the slot and the bill shown stays the
        // direct sale.
        layar->hide();
        wo_state::woUntukKasir().setel(woSiapBayar(QStringLiteral("WO-8")));
        QVERIFY(!layar->notaWo());
        QCOMPARE(wo_state::woUntukKasir().nilai()->kode, QStringLiteral("WO-8"));
        wo_state::woUntukKasir().setel(std::nullopt);
    }

    void muatUlangWoMenungguSaatDiLatar() {
        QVERIFY(buka());
        QVERIFY(putarSampai([&] { return !wo_api::keadaanWo().nilai().memuat; }));
        // Exactly one load at the start; the later counts build on it.
        QCOMPARE(u.log(jalurWo).size(), 1);
        auto *timer = layar->findChild<QTimer *>(QStringLiteral("timer-wo"));
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 30000);
        // Shortened from 30,000 ms to 60 ms so that ticks come within the test; the check on the
        // timer's real interval has to precede this.
        timer->setInterval(60);
        // The last load is old enough by now; the application is in the background.
        u.sekarang = u.sekarang.addSecs(11);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        QTest::qWait(250); // four ticks in the background load nothing
        QCOMPARE(u.log(jalurWo).size(), 1);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        // Coming back to the foreground brings the load that was held off, and just one for all
        // the ticks missed.
        QVERIFY(putarSampai([&] { return u.log(jalurWo).size() == 2; }));
        // A load under 10 seconds old is not repeated, tick or not.
        QTest::qWait(200);
        QCOMPARE(u.log(jalurWo).size(), 2);
    }

    // The bill on screen when a saved car bill is resumed: empty, with lines (asked
    // first), or a work-order bill (which leaves, nothing asked).
    void lanjutkanNotaMobilTersimpan_data() {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<bool>("ditanya");
        QTest::newRow("nota kosong") << "kosong" << false;
        QTest::newRow("nota berisi") << "berisi" << true;
        QTest::newRow("nota WO") << "wo" << false;
    }
    // Resumes a saved bill through the real list and confirmation, then checks the new bill, the
    // requests that follow and the end of the old bills.
    void lanjutkanNotaMobilTersimpan() {
        QFETCH(QString, nota);
        QFETCH(bool, ditanya);
        u.rute("GET", jalurDraft,
               Jawaban::data(R"([{"id":5,"label":"Pak Andi","total":120000,"item_count":1}])"));
        u.rute("GET", jalurDraft + QStringLiteral("/5"), Jawaban::data(draftMobilJson()));
        QVERIFY(buka());
        // The direct-sale bill behind whatever is shown. Resuming replaces it too, even when a
        // work-order bill is on top.
        QPointer<NotaDraft> lama(&layar->langsung());
        if (nota != QLatin1String("kosong"))
            lama->tambahManual(25000, JenisItem::part, QStringLiteral("Oli"), 1);
        if (nota == QLatin1String("wo"))
            layar->muatWo(woSiapBayar());
        // The bill on screen: the same object as above, except in the work-order row, where it is
        // a second one that also has to go.
        QPointer<NotaDraft> tampil(&layar->draft());
        QSignalSpy diganti(layar.data(), &KasirDesktop::draftDiganti);
        QVERIFY(putarSampai(LayananUji::sepi));
        // Counts are taken after the start has settled, so what is added later comes from
        // resuming.
        const qsizetype katalogSebelum = u.log(jalurKatalog).size();
        const qsizetype hitungSebelum = u.log(jalurDraft).size();

        QTest::mouseClick(layar->findChild<QWidget *>(QStringLiteral("tombol-nota-tersimpan")),
                          Qt::LeftButton);
        QPushButton *lanjutkan = tombolDialog(layar, QStringLiteral("lanjutkan"));
        QVERIFY(lanjutkan);
        QTest::mouseClick(lanjutkan, Qt::LeftButton);
        // Only lines that would be lost call for a question; the row with an empty bill and the
        // one with a work order go straight on.
        if (ditanya) {
            QPushButton *ya = tombolDialog(layar, QStringLiteral("ya"));
            QVERIFY(ya);
            QCOMPARE(ya->text(), QStringLiteral("Ya, ganti"));
            QTest::mouseClick(ya, Qt::LeftButton);
        }
        // The bill is fetched from the server by its id, so the switch comes some time after the
        // click.
        QVERIFY(putarSampai([&] { return layar->draft().draftId() == 5; }));

        NotaDraft &baru = layar->langsung();
        QCOMPARE(&layar->draft(), &baru);
        QVERIFY(!layar->notaWo());
        QCOMPARE(baru.unit(), JenisUnit::mobil);
        QCOMPARE(baru.draftLabel(), std::optional(QStringLiteral("Pak Andi")));
        QCOMPARE(baru.items().size(), 1);
        QCOMPARE(baru.items().first().nama, QStringLiteral("Kampas rem"));
        // One change of bill in each row, even from a work order: the screen goes straight to the
        // resumed bill and does not show the old direct sale in between.
        QCOMPARE(diganti.size(), 1);
        QCOMPARE(teksNotis(layar), QStringLiteral("Nota dilanjutkan"));
        // The catalogue is asked again for cars, and the badge counted again.
        QVERIFY(putarSampai([&] {
            const QList<PermintaanTercatat> katalog = u.log(jalurKatalog);
            return katalog.size() > katalogSebelum &&
                   katalog.last().kueri.contains(QLatin1String("kind=mobil"));
        }));
        // Two more reads of the list: one by the list dialog when it opened, one to count the
        // badge again.
        QVERIFY(putarSampai([&] { return u.log(jalurDraft).size() == hitungSebelum + 2; }));
        // The bills that left the screen are gone once control is back in the event loop.
        hapusTertunda();
        QVERIFY(!lama);
        QVERIFY(!tampil);
    }

    void lencanaSetelahDaftarMenghapus() {
        // Shared with the routes, which outlive the test: a reload may still arrive in cleanup().
        const auto dihapus = std::make_shared<bool>(false);
        u.rute("GET", jalurDraft, [dihapus](const PermintaanTercatat &) {
            return Jawaban::data(*dihapus ? daftarDraftJson(1) : daftarDraftJson(2));
        });
        u.rute("DELETE", jalurDraft + QStringLiteral("/1"), [dihapus](const PermintaanTercatat &) {
            *dihapus = true;
            return Jawaban::data("null");
        });
        QVERIFY(buka());
        QVERIFY(putarSampai([&] { return layar->jumlahDraft() == 2; }));
        layar->langsung().tambahManual(25000, JenisItem::part, QStringLiteral("Oli"), 1);
        // Kept to show that opening the list and deleting from it leaves the bill on screen
        // untouched.
        NotaDraft *sebelum = &layar->draft();
        QTest::mouseClick(layar->findChild<QWidget *>(QStringLiteral("tombol-nota-tersimpan")),
                          Qt::LeftButton);
        QVERIFY(tombolDialog(layar, QStringLiteral("lanjutkan")));
        // Remembered so the test can tell when the confirmation is gone and this same list is on
        // top again.
        QWidget *daftar = dialog_standar::isiTeratas(layar);
        auto *hapus = daftar->findChild<QWidget *>(QStringLiteral("hapus"));
        QVERIFY(hapus);
        QTest::mouseClick(hapus, Qt::LeftButton);
        QTest::mouseClick(tombolDialog(layar, QStringLiteral("ya")), Qt::LeftButton);
        // The server has handled the deletion at this point, but the confirmation may still be
        // open, so the next wait is needed before Esc is sent.
        QVERIFY(putarSampai([&] { return *dihapus; }));
        // Closed without resuming.
        QVERIFY(putarSampai([&] { return dialog_standar::isiTeratas(layar) == daftar; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The badge follows even though no bill was resumed: 2 before, 1 after the deletion.
        QVERIFY(putarSampai([&] { return layar->jumlahDraft() == 1; }));
        QCOMPARE(lencanaDraft()->text(), QStringLiteral("1"));
        QCOMPARE(&layar->draft(), sebelum);
        QCOMPARE(sebelum->items().size(), 1);
    }

    // Takes the badge through a first count, a lower count, two failed ones and zero, calling the
    // recount directly each time after the start.
    void lencanaJumlahDraft() {
        u.rute("GET", jalurDraft, Jawaban::data(daftarDraftJson(3)));
        QVERIFY(buka());
        QLabel *lencana = lencanaDraft();
        QVERIFY(putarSampai([&] { return layar->jumlahDraft() == 3; }));
        QVERIFY(lencana->isVisible());
        QCOMPARE(lencana->text(), QStringLiteral("3"));
        // The saved-bills list deleted two.
        u.rute("GET", jalurDraft, Jawaban::data(daftarDraftJson(1)));
        QSignalSpy berubah(layar.data(), &KasirDesktop::jumlahDraftBerubah);
        tunggu(layar->segarkanJumlahDraft());
        QCOMPARE(lencana->text(), QStringLiteral("1"));
        // A single signal for the step from 3 to 1.
        QCOMPARE(berubah.size(), 1);
        // A failed count keeps the badge.
        for (const Jawaban &gagal :
             {Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Rusak")),
              Jawaban::data(R"({"rows":[]})")}) {
            // A server error and an object where a list is expected are treated alike: the last
            // known number stays, since a failed read says nothing about how many bills there are.
            u.rute("GET", jalurDraft, gagal);
            tunggu(layar->segarkanJumlahDraft());
            QCOMPARE(layar->jumlahDraft(), 1);
            QCOMPARE(lencana->text(), QStringLiteral("1"));
        }
        u.rute("GET", jalurDraft, Jawaban::data("[]"));
        tunggu(layar->segarkanJumlahDraft());
        // At zero the badge hides instead of showing a 0.
        QVERIFY(!lencana->isVisible());
    }

    // The reply of a save is lost after the server kept the bill. The next press reads the
    // saved bills first: the badge counts what that read found, while the save dialog is
    // still open.
    void lencanaIkutPemeriksaanSimpan() {
        // Bills the server holds. It is shared with the routes, which stay in place after the test
        // function returns.
        const auto simpanan = std::make_shared<int>(0);
        u.rute("GET", jalurDraft, [simpanan](const PermintaanTercatat &) {
            return Jawaban::data(daftarDraftJson(*simpanan));
        });
        // The first save is counted and then the connection drops, so the bill is kept but the
        // reply is lost. The second is counted as well, but its reply is held, which keeps the
        // dialog open for the checks.
        u.rute("POST", jalurDraft, [simpanan](const PermintaanTercatat &) {
            Jawaban putus;
            putus.gangguan = Gangguan::putus;
            return ++*simpanan == 1 ? putus : ServerApiUji::tahan(Jawaban::data(R"({"id":32})"));
        });
        QVERIFY(buka());
        QVERIFY(putarSampai([&] { return !u.log(jalurDraft).isEmpty(); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(layar->jumlahDraft(), 0);
        layar->langsung().tambahManual(25000, JenisItem::part, QStringLiteral("Oli"), 1);
        tekan(Qt::Key_F7);
        QPushButton *simpan = tombolDialog(layar, QStringLiteral("simpan"));
        QVERIFY(simpan);
        QTest::mouseClick(simpan, Qt::LeftButton);
        // The dialog has to stay open with the message for an uncertain result, because the client
        // cannot know whether the bill was kept.
        QVERIFY(putarSampai([&] {
            const auto *galat = dialog_standar::isiTeratas(layar)->findChild<QLabel *>("galat");
            return galat && galat->text() == kiriman::teksTakPasti;
        }));
        QCOMPARE(lencanaDraft()->text(), QStringLiteral("0"));

        const auto lepas = u.server.lepasSaatKeluar();
        QTest::mouseClick(simpan, Qt::LeftButton);
        // The save goes out after the read, so by the time the server counts 2, the list with one
        // bill has been answered.
        QVERIFY(putarSampai([&] { return *simpanan == 2; }));
        QVERIFY(dialog_standar::isiTeratas(layar));
        // 1 and not 2: the list was read when only the first save was on the server, and the
        // second is still waiting for its reply.
        QCOMPARE(layar->jumlahDraft(), 1);
        QVERIFY(lencanaDraft()->isVisible());
        QCOMPARE(lencanaDraft()->text(), QStringLiteral("1"));
        u.server.lepasTertahan();
        // With the reply let through, the save completes and the bill is emptied.
        QVERIFY(putarSampai([&] { return layar->langsung().items().isEmpty(); }));
    }

    // A screen built afresh for the same bill (new rights) opens the catalogue on the tab
    // and with the search the cashier left.
    void katalogTetapSaatDibangunUlang_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("jalur");
        QTest::newRow("part") << "part" << jalurKatalog;
        QTest::newRow("paket") << "paket" << QStringLiteral("/catalog/packages");
    }
    void katalogTetapSaatDibangunUlang() {
        QFETCH(QString, tab);
        QFETCH(QString, jalur);
        u.rute("GET", QStringLiteral("/catalog/packages"), Jawaban::data("[]"));
        // True once a request on this tab's path carried the search text; other requests on the
        // same path do not count.
        const auto dicari = [&] {
            for (const PermintaanTercatat &p : u.log(jalur))
                if (p.kueri.contains(QStringLiteral("q=oli")))
                    return true;
            return false;
        };
        // Held by the test, so it survives the first screen; it is the only thing passed from one
        // screen to the next.
        const auto nota = std::make_shared<NotaKasir>();
        QVERIFY(buka(izinPenuh, nota));
        const QString namaTab = QStringLiteral("katalog-tab-") + tab;
        QTest::mouseClick(layar->findChild<QWidget *>(namaTab), Qt::LeftButton);
        QTest::keyClicks(medanCari(), QStringLiteral("oli"));
        // The search goes out after a pause in the typing, so the test waits for it before it
        // rebuilds the screen.
        QVERIFY(putarSampai(dicari));
        QVERIFY(putarSampai(LayananUji::sepi));
        // Without this, the first screen's requests would satisfy both the wait in buka() and the
        // search check at the end.
        u.server.bersihkanLog();

        QVERIFY(buka(izinPenuh, nota));
        // Read right after building: the text is restored with the screen, not typed again.
        QCOMPARE(medanCari()->text(), QStringLiteral("oli"));
        QVERIFY(layar->findChild<QAbstractButton *>(namaTab)->isChecked());
        QVERIFY(!layar->findChild<QAbstractButton *>("katalog-tab-jasa")->isChecked());
        QVERIFY(putarSampai(dicari));
    }

    // Two counts overlap and their replies arrive in the opposite order; the older reply must not
    // overwrite the newer number.
    void jumlahDraftHanyaDariBalasanTerbaru() {
        QVERIFY(buka());
        QVERIFY(putarSampai([&] { return !u.log(jalurDraft).isEmpty(); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        int ke = 0;
        // The first request gets a held reply with 5 bills, the later ones an immediate reply with
        // 2.
        u.rute("GET", jalurDraft, [&ke](const PermintaanTercatat &) {
            return ++ke == 1 ? ServerApiUji::tahan(Jawaban::data(daftarDraftJson(5)))
                             : Jawaban::data(daftarDraftJson(2));
        });
        const auto lepas = u.server.lepasSaatKeluar();
        auto lambat = mulaiLepas(layar->segarkanJumlahDraft());
        // The slow request must have reached the server before the second starts, or the two could
        // swap their replies.
        QVERIFY(putarSampai([&] { return ke == 1; }));
        tunggu(layar->segarkanJumlahDraft());
        QCOMPARE(layar->jumlahDraft(), 2);
        u.server.lepasTertahan();
        // The slow count runs to its end with 5 in hand, and the number still has to be 2.
        QVERIFY(putarSampai([&] { return *lambat; }));
        QCOMPARE(layar->jumlahDraft(), 2);
    }
};

QTEST_MAIN(UjiKasirDesktop)
#include "kasir_desktop_test.moc"
