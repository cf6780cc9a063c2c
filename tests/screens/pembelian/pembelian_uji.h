#pragma once
// Shared by the tests of the purchase screens.

#include "models/pengguna.h"
#include "support/server_uji.h"
#include "support/uji_api.h"
#include "support/widget_uji.h"
#include "widgets/dialog_standar.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>

namespace uji {

// A user who may read purchases and, when `bolehCatat`, record them.
inline Pengguna penggunaPembelian(bool bolehCatat) {
    Pengguna p{.nama = QStringLiteral("Dewi")};
    p.izin = QSet<QString>{QStringLiteral("pembelian-langsung.read")};
    if (bolehCatat)
        p.izin->insert(QStringLiteral("pembelian-langsung.create"));
    return p;
}

// Replaces the text of the shown line edit `nama` under `w` as typed.
inline void ketikDi(const QWidget *w, const QString &nama, const QString &isi) {
    auto *m = anakTampil<QLineEdit>(w, nama);
    QVERIFY2(m, qPrintable(nama));
    m->setFocus();
    m->selectAll();
    QTest::keyClick(m, Qt::Key_Backspace);
    QTest::keyClicks(m, isi);
}

// In the purchase dialog on top over `inang`: "+ Tambah barang", the catalogue part `idPart`
// of the search results, `qty` of it, "Tambahkan"; back at the purchase dialog.
inline void tambahBarangKatalog(const QWidget *inang, qint64 idPart, const QString &qty) {
    const auto atas = [inang] {
        hapusTertunda();
        return dialog_standar::isiTeratas(inang);
    };
    const QString baris = QStringLiteral("part-%1").arg(idPart);
    klikTombol(atas(), QStringLiteral("tambah-barang"));
    QVERIFY(putarSampai(
        [&] { return atas()->objectName() == u"dialog-barang" && anakTampil(atas(), baris); }));
    QWidget *part = anakTampil(atas(), baris);
    part->setFocus();
    QTest::keyClick(part, Qt::Key_Return);
    ketikDi(atas(), QStringLiteral("qty"), qty);
    klikTombol(atas(), QStringLiteral("ok-barang"));
    QVERIFY(putarSampai([&] { return atas()->objectName() == u"dialog-pembelian"; }));
}

} // namespace uji
