// The store of the writes in doubt held in the process: the question before leaving reads
// every unit's slot, slot by slot and record by record, and only the records in doubt; the
// check before it reads the server about each record still in doubt, and keeps those it
// cannot settle.

#include "data/ragu/ragu_proses.h"
#include "services/api_galat.h"
#include "support/tunggu.h"

#include <QTest>

namespace {

// A slot whose records are told by their text, and not at all while it is empty.
std::optional<QString> teksBila(qint64 kunci, const QString &apa) {
    if (apa.isEmpty())
        return std::nullopt;
    return ragu_proses::teks(apa + QString::number(kunci), QStringLiteral("Uji"));
}

} // namespace

class UjiRaguProses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void semuaMenurutSimpananLaluKunci() {
        // Made in another order than their names: the question follows the names.
        ragu_proses::Simpanan<qint64, QString> kedua(QStringLiteral("uji_b"), teksBila);
        ragu_proses::Simpanan<qint64, QString> pertama(QStringLiteral("uji_a"), teksBila);
        kedua.setel(1, QStringLiteral("B"));
        // Keys in their own order (10 after 9), and a record held without a doubt is not told.
        pertama.setel(10, QStringLiteral("A"));
        pertama.setel(9, QStringLiteral("A"));
        pertama.setel(5, QString());
        const auto teks = [](const char *apa) {
            return QString::fromLatin1(apa) +
                   QStringLiteral(" belum pasti tercatat; lihat di Uji sebelum mengulangnya.");
        };
        QCOMPARE(ragu_proses::semua(), (QStringList{teks("A9"), teks("A10"), teks("B1")}));

        // A record set again tells its new self; one removed, or a slot emptied, tells nothing.
        pertama.setel(5, QStringLiteral("C"));
        pertama.hapus(9);
        QCOMPARE(*pertama.cari(5), QStringLiteral("C"));
        QVERIFY(!pertama.cari(9));
        QCOMPARE(pertama.kunci(), (QList<qint64>{5, 10}));
        QCOMPARE(ragu_proses::semua(), (QStringList{teks("C5"), teks("A10"), teks("B1")}));
        kedua.kosongkan();
        pertama.kosongkan();
        QVERIFY(ragu_proses::semua().isEmpty());
    }

    // One check can settle other records too (a reload of a whole list): those are not read
    // again. A check that fails keeps its record and the next ones are read still; a record
    // held without a doubt, and a slot without a check, are left as they are.
    void periksaSemuaTiapRaguSekali() {
        QList<qint64> dibaca;
        ragu_proses::Simpanan<qint64, QString> diperiksa(
            QStringLiteral("uji_a"), teksBila, [&](qint64 kunci) -> QCoro::Task<void> {
                dibaca.append(kunci);
                if (kunci == 1)
                    throw ApiException::jaringan(QStringLiteral("putus"));
                diperiksa.hapus(2);
                diperiksa.hapus(3);
                co_return;
            });
        ragu_proses::Simpanan<qint64, QString> tanpaPeriksa(QStringLiteral("uji_b"), teksBila);
        for (const qint64 k : {1, 2, 3})
            diperiksa.setel(k, QStringLiteral("A"));
        diperiksa.setel(4, QString());
        tanpaPeriksa.setel(1, QStringLiteral("B"));

        uji::tunggu(ragu_proses::periksaSemua());
        QCOMPARE(dibaca, (QList<qint64>{1, 2}));
        QCOMPARE(diperiksa.kunci(), (QList<qint64>{1, 4}));
        QCOMPARE(ragu_proses::semua(),
                 (QStringList{ragu_proses::teks(QStringLiteral("A1"), QStringLiteral("Uji")),
                              ragu_proses::teks(QStringLiteral("B1"), QStringLiteral("Uji"))}));
    }
};

QTEST_GUILESS_MAIN(UjiRaguProses)
#include "ragu_proses_test.moc"
