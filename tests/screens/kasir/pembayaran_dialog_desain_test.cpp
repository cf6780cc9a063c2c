// The payment dialog in design mode (no API client): the sample accounts and terminals
// without any loading, the parts made as they first show and their Tab order, and the
// local record of a sale: the next local code, the local stock moved, the continued saved
// bill deleted, the work order finished.

#include "data/api/nota_draft_api.h"
#include "data/api/sesi.h"
#include "data/contoh/mock_kasir.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/stok_state.h"
#include "data/keadaan/transaksi_state.h"
#include "data/keadaan/wo_state.h"
#include "screens/kasir/pembayaran_dialog.h"
#include "support/poles_uji.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

using namespace uji;

Q_DECLARE_METATYPE(MetodeBayar)

namespace {

qint64 stokDari(const QString &nama) {
    return stok_state::cariPartByNama(nama).value_or(PartStok{}).stok;
}

// How far the pixel centred at `titik` lies from the outline of a `ukuran` box with corners
// of `radius`.
qreal jarakKeTepi(QPointF titik, QSizeF ukuran, qreal radius) {
    const QPointF q(std::abs(titik.x() - ukuran.width() / 2) - (ukuran.width() / 2 - radius),
                    std::abs(titik.y() - ukuran.height() / 2) - (ukuran.height() / 2 - radius));
    const qreal luar = std::hypot(std::max(q.x(), 0.0), std::max(q.y(), 0.0));
    return std::abs(luar + std::min(std::max(q.x(), q.y()), 0.0) - radius);
}

} // namespace

class UjiPembayaranDialogDesain : public QObject, DenganJendela {
    Q_OBJECT
    std::shared_ptr<std::optional<std::optional<Transaksi>>> hasil;

    bool buka(NotaDraft *nota, MetodeBayar pertama = MetodeBayar::tunai) {
        hasil = std::make_shared<std::optional<std::optional<Transaksi>>>();
        [](QWidget *konteks, NotaDraft *n, MetodeBayar m,
           std::shared_ptr<std::optional<std::optional<Transaksi>>> h) -> QCoro::Task<void> {
            h->emplace(co_await pembayaran_dialog::tampilkanPembayaran(konteks, n, m));
        }(jendela.get(), nota, pertama, hasil);
        return dialog() != nullptr;
    }
    // A bill of one service, its dialog open on `metode` (and shown).
    bool bukaServis(std::unique_ptr<NotaDraft> &nota, MetodeBayar metode = MetodeBayar::tunai) {
        nota = NotaDraft::langsung();
        nota->tambahManual(50000, JenisItem::jasa, QStringLiteral("Servis ringan"), 1);
        return buka(nota.get(), metode) && putarSampai([&] { return dialog()->isVisible(); });
    }
    // Cash, the exact amount, Enter in the cash field.
    Transaksi bayarTunai() {
        klik(QStringLiteral("cepat-pas"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (!putarSampai([&] { return hasil->has_value(); }) || !hasil->value())
            return {};
        return hasil->value().value();
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Nadia")});
    }

    void init() { QVERIFY(bukaJendelaAktif()); }

    void cleanup() {
        jendela.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Nothing to load: the sample accounts and terminals are there at once.
    void pilihanContoh_data() {
        QTest::addColumn<MetodeBayar>("metode");
        QTest::addColumn<QStringList>("chip");
        QTest::newRow("qris") << MetodeBayar::qris << QStringList{"akun-b1", "akun-b2"};
        QTest::newRow("transfer") << MetodeBayar::transfer << QStringList{"akun-b1", "akun-b2"};
        QTest::newRow("kartu") << MetodeBayar::kartu << QStringList{"edc-e1", "edc-e2"};
    }
    void pilihanContoh() {
        QFETCH(MetodeBayar, metode);
        QFETCH(QStringList, chip);
        auto nota = NotaDraft::langsung();
        nota->tambahManual(50000, JenisItem::jasa, QStringLiteral("Servis ringan"), 1);
        QVERIFY(buka(nota.get(), metode));
        QVERIFY(!anakTampil(dialog(), QStringLiteral("blok-ref")));
        for (const QString &nama : chip)
            QVERIFY2(anakTampil(dialog(), nama), qPrintable(nama));
    }

    // The dialog opens with what its first frame shows, each widget of it styled once; the
    // other methods' panels, the deposits and the error line are made when they first
    // show, and are styled once then.
    void dibangunSaatTampil() {
        const HitungPoles hitung;
        std::unique_ptr<NotaDraft> nota;
        QVERIFY(bukaServis(nota));
        QCOMPARE(hitung.ganda(dialog()), QStringList());
        for (const char *nama : {"akun-b1", "belum-ada-bank", "edc-e1", "kartu4", "mdr",
                                 "tempo-7", "pic-tempo", "kartu-uang-muka", "lunas-uang-muka",
                                 "blok-ref", "galat"})
            QVERIFY2(!dialog()->findChild<QWidget *>(QString::fromLatin1(nama)), nama);
        for (const char *metode : {"qris", "card", "transfer", "tempo", "cash"})
            klik(QStringLiteral("metode-") + QString::fromLatin1(metode));
        QVERIFY(anak(QStringLiteral("uang-diterima")));
        QVERIFY(dialog()->findChild<QWidget *>(QStringLiteral("kartu4")));
        QVERIFY(dialog()->findChild<QWidget *>(QStringLiteral("pic-tempo")));
        QCOMPARE(hitung.ganda(dialog()), QStringList());
    }

    // Tab goes through the dialog in the order it shows, also through the panels made when
    // their method is first chosen and the account chips made again for another method:
    // the close mark, the methods, the method's choices and fields, then the buttons (the
    // pay button only once it may pay).
    void urutanTabPerMetode_data() {
        QTest::addColumn<MetodeBayar>("buka");
        QTest::addColumn<QString>("pilih"); // the method chip clicked after opening, if any
        QTest::addColumn<QStringList>("isian");
        const QStringList tunai{"uang-diterima", "cepat-pas",    "cepat-50000",
                                "cepat-100000",  "cepat-200000", "cepat-ulang"};
        const QStringList qris{"akun-b1", "akun-b2", "mdr"};
        const QStringList transfer{"akun-b1", "akun-b2"};
        const QStringList kartu{"edc-e1", "edc-e2",   "debit",  "kredit",
                                "bank-sendiri", "bank-lain", "kartu4", "kode-approval", "mdr"};
        const QStringList tempo{"tempo-7", "tempo-14", "tempo-30", "pic-tempo", "no-po"};
        QTest::newRow("tunai") << MetodeBayar::tunai << "" << tunai;
        QTest::newRow("qris dibuka") << MetodeBayar::qris << "" << qris;
        QTest::newRow("kartu dibuka") << MetodeBayar::kartu << "" << kartu;
        QTest::newRow("tunai lalu qris") << MetodeBayar::tunai << "qris" << qris;
        QTest::newRow("tunai lalu kartu") << MetodeBayar::tunai << "card" << kartu;
        QTest::newRow("tunai lalu transfer") << MetodeBayar::tunai << "transfer" << transfer;
        QTest::newRow("tunai lalu tempo") << MetodeBayar::tunai << "tempo" << tempo;
        QTest::newRow("qris lalu tunai") << MetodeBayar::qris << "cash" << tunai;
        QTest::newRow("qris lalu transfer") << MetodeBayar::qris << "transfer" << transfer;
    }
    void urutanTabPerMetode() {
        QFETCH(MetodeBayar, buka);
        QFETCH(QString, pilih);
        QFETCH(QStringList, isian);
        std::unique_ptr<NotaDraft> nota;
        QVERIFY(bukaServis(nota, buka));
        if (!pilih.isEmpty())
            klik(QStringLiteral("metode-") + pilih);
        // Chips made again show once control is back in the event loop.
        QVERIFY(putarSampai([&] {
            return std::all_of(isian.begin(), isian.end(),
                               [&](const QString &nama) { return anak(nama) != nullptr; });
        }));
        const QStringList harap = QStringList{"tutup",         "metode-cash", "metode-qris",
                                              "metode-card",   "metode-transfer",
                                              "metode-tempo"} +
                                  isian + QStringList{"batal"};
        QCOMPARE(putaranTab(QStringLiteral("tutup")), harap);
    }

    // A bill that comes to nothing may be paid with the cash field left empty.
    void totalNolTanpaUang() {
        auto nota = NotaDraft::langsung();
        nota->tambahManual(0, JenisItem::jasa, QStringLiteral("Cek gratis"), 1);
        QVERIFY(buka(nota.get()));
        QVERIFY(anakTampil(dialog(), QStringLiteral("bayar"))->isEnabled());
        QCOMPARE(anakTampil<QLabel>(dialog(), QStringLiteral("label-hasil"))->text(),
                 QStringLiteral("Kembalian"));
        QCOMPARE(anakTampil<QLabel>(dialog(), QStringLiteral("nilai-hasil"))->text(),
                 QStringLiteral("Rp 0"));
    }

    // A direct sale recorded locally: the next code, the stock of its parts, the saved
    // bill it continued, the bill emptied.
    void penjualanLokal() {
        const QList<ItemKatalog> katalog = mock_kasir::katalogPart();
        const auto part = std::find_if(katalog.begin(), katalog.end(), [](const ItemKatalog &k) {
            return k.stok.value_or(0) >= 2;
        });
        QVERIFY(part != katalog.end());
        const qint64 stokAwal = stokDari(part->nama);
        auto nota = NotaDraft::langsung();
        QVERIFY(nota->tambah(*part));
        QVERIFY(nota->tambah(*part));
        const qint64 idDraft = tunggu(nota_draft_api::simpanDraftApi(*nota, QStringLiteral("Uji")));
        nota->pasangDraft(idDraft, QStringLiteral("Uji"));
        const QString kodeBerikut =
            QStringLiteral("TRX-") + QString::number(transaksi_state::nomorTransaksi() + 1);
        const TotalNota total = nota->total();

        QVERIFY(buka(nota.get()));
        const Transaksi t = bayarTunai();
        QCOMPARE(t.kode, kodeBerikut);
        QVERIFY(!t.id);
        QVERIFY(t.catatanServis.isEmpty());
        QVERIFY(std::abs(t.waktu.secsTo(QDateTime::currentDateTime())) < 60);
        QCOMPARE(t.kasir, QStringLiteral("Nadia"));
        QCOMPARE(t.shiftId, shift_state::shiftAktif().nilai()
                                ? std::optional(shift_state::shiftAktif().nilai()->id)
                                : std::nullopt);
        QCOMPARE(t.total.total, total.total);
        QCOMPARE(t.pembayaran.jumlah, total.total);
        QCOMPARE(t.pembayaran.kembalian, 0);
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().value(0).kode, kodeBerikut);
        QCOMPARE(stokDari(part->nama), stokAwal - 2);
        QVERIFY(nota->items().isEmpty());
        const QList<RingkasanDraft> draft = tunggu(nota_draft_api::daftarDraftApi());
        QVERIFY(std::none_of(draft.begin(), draft.end(),
                             [idDraft](const RingkasanDraft &d) { return d.id == idDraft; }));
    }

    // A paid work-order bill finishes its work order; the bill is left as it was for the
    // screen to set aside.
    void notaWoLokal() {
        const QList<WorkOrder> &semua = wo_state::daftarWo().nilai();
        const auto wo = std::find_if(semua.begin(), semua.end(), [](const WorkOrder &w) {
            return w.tahap == TahapWo::siapBayar && !w.items.isEmpty();
        });
        QVERIFY(wo != semua.end());
        const QString kode = wo->kode;
        auto nota = NotaDraft::dariWo(*wo);
        QVERIFY(buka(nota.get()));
        const Transaksi t = bayarTunai();
        QCOMPARE(t.kodeWo, std::optional<QString>(kode));
        QCOMPARE(wo_state::cariWo(kode)->tahap, TahapWo::selesai);
        QVERIFY(!nota->items().isEmpty());
    }

    // A quick chip reached with Tab shows its focus along its round ends: everything the
    // focus adds to the chip lies close to its outline.
    void cincinFokusChipCepat_data() {
        QTest::addColumn<QString>("nama");
        for (const char *nama : {"cepat-pas", "cepat-50000", "cepat-200000", "cepat-ulang"})
            QTest::newRow(nama) << QString::fromLatin1(nama);
    }
    void cincinFokusChipCepat() {
        QFETCH(QString, nama);
        auto nota = NotaDraft::langsung();
        nota->tambahManual(50000, JenisItem::jasa, QStringLiteral("Servis ringan"), 1);
        QVERIFY(buka(nota.get()));
        auto *chip = anak<QAbstractButton>(nama);
        QVERIFY(chip);
        QVERIFY(putarSampai([&] { return QApplication::focusWidget() != nullptr; }));
        const QImage polos = chip->grab().toImage();
        for (int i = 0; i < 8 && !chip->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(chip->hasFocus());
        const QImage fokus = chip->grab().toImage();
        QCOMPARE(fokus.size(), polos.size());
        const qreal radius = std::min(AppTheme::terpasang().chip.radius, chip->height() / 2.0);
        int berbeda = 0;
        for (int y = 0; y < fokus.height(); ++y)
            for (int x = 0; x < fokus.width(); ++x) {
                if (fokus.pixel(x, y) == polos.pixel(x, y))
                    continue;
                ++berbeda;
                const qreal jarak = jarakKeTepi(QPointF(x + 0.5, y + 0.5), chip->size(), radius);
                QVERIFY2(
                    jarak <= 4,
                    qPrintable(QStringLiteral("(%1, %2) %3 dari tepi").arg(x).arg(y).arg(jarak)));
            }
        QVERIFY(berbeda > 0);
    }
};

QTEST_MAIN(UjiPembayaranDialogDesain)
#include "pembayaran_dialog_desain_test.moc"
