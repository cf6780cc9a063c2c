/*
 * Checks that the shop identity has defaults for use before a shop is loaded, and that setting an
 * identity replaces them at once.
 */
#include "data/mock_kasir.h"

#include <QTest>

class UjiIdentitasToko : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before any shop load a bill can be totalled and a receipt printed.
    void nilaiAwalLaluDiganti() {
        QCOMPARE(mock_kasir::footerStruk(),
                 QStringLiteral("Garansi jasa 14 hari \u00b7 garansi part sesuai kartu "
                                "pabrikan.\nNota ini sah tanpa tanda tangan."));
        QCOMPARE(mock_kasir::pajakPersen(), 11.0);
        QVERIFY(!mock_kasir::namaToko().isEmpty());
        QVERIFY(!mock_kasir::alamatToko().isEmpty());
        QVERIFY(!mock_kasir::teleponToko().isEmpty());

        // The defaults are compared above because from here on the getters return these values.
        mock_kasir::setelIdentitas({"Bengkel Uji", "Jl. Uji 1", "021-1", "Terima kasih", "", 12});
        QCOMPARE(mock_kasir::namaToko(), QStringLiteral("Bengkel Uji"));
        QCOMPARE(mock_kasir::footerStruk(), QStringLiteral("Terima kasih"));
        // QString treats null and empty as equal, so the empty fifth value passes here.
        QCOMPARE(mock_kasir::npwpToko(), QString());
        QCOMPARE(mock_kasir::pajakPersen(), 12.0);
    }
};

QTEST_GUILESS_MAIN(UjiIdentitasToko)
#include "mock_kasir_test.moc"
