#pragma once
// Shared pieces of the history tests: the server's sale objects, a window that hosts
// the dialogs, and finding and driving the visible widgets of the topmost dialog.

#include "data/ragu/kiriman.h"
#include "support/layanan_uji.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <memory>

namespace uji_riwayat {

using uji::anakTampil;
using uji::teksLabel;

inline QJsonObject objekDari(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

// A sale of two lines, tax 0: "Oli mesin" 3 × 60000 (line id 71) and the service
// "Servis CVT" 1.5 hours × 100000 (line id 72), total 330000, paid on credit terms,
// with the given members added or replaced.
inline QJsonObject notaJson(const QByteArray &tambahan = "{}") {
    QJsonObject o = objekDari(R"({"id":7,"code":"TRX-7","created_at":"2026-12-15T09:30:00",
        "cashier":"Rina","customer":"Budi",
        "items":[{"id":71,"name":"Oli mesin","type":"part","price":60000,"qty":3},
                 {"id":72,"name":"Servis CVT","type":"jasa","price":100000,"qty":1.5}],
        "subtotal_jasa":150000,"subtotal_part":180000,"tax":0,"tax_percent":0,
        "total":330000,"payment":{"method":"tempo"}})");
    const QJsonObject t = objekDari(tambahan);
    for (auto it = t.begin(); it != t.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// notaJson after one "Oli mesin" was returned as RET-9 (a refund of 60000), or after the
// sale was voided.
inline QJsonObject notaSetelah(bool retur) {
    return notaJson(retur ? R"({"returns":[{"code":"RET-9","net_amount":60000,
        "items":[{"item_index":0,"name":"Oli mesin","price":60000,"qty":1}]}]})"
                          : R"({"status":"void"})");
}

// The post of a return (or a void) on notaJson loses its reply: the connection drops
// before any, and from then on the history cannot be loaded. With `tercatat` the server
// carried it out first: `rows`, the page it serves, then holds notaSetelah.
inline void rutePutus(uji::LayananUji &u, QList<QJsonObject> &rows, bool retur, bool tercatat) {
    u.rute("POST", retur ? QStringLiteral("/sales/7/returns") : QStringLiteral("/sales/7/void"),
           [&u, &rows, retur, tercatat](const uji::PermintaanTercatat &) {
               if (tercatat)
                   rows = {notaSetelah(retur)};
               u.rute("GET", "/sales", uji::Jawaban::galat(500, "galat", "Server sibuk"));
               uji::Jawaban j;
               j.gangguan = uji::Gangguan::putus;
               return j;
           });
}

// The post of a return (or a void) on notaJson is refused with 409 "Nota sudah berubah."
// after another desk voided the sale (`lain` "void"), returned one "Oli mesin" as RET-9
// ("retur") or changed nothing (empty): `rows` then holds the sale as that desk left it.
inline void ruteKonflik(uji::LayananUji &u, QList<QJsonObject> &rows, bool retur,
                        const QString &lain) {
    u.rute("POST", retur ? QStringLiteral("/sales/7/returns") : QStringLiteral("/sales/7/void"),
           [&rows, lain](const uji::PermintaanTercatat &) {
               if (!lain.isEmpty())
                   rows = {notaSetelah(lain == QLatin1String("retur"))};
               return uji::Jawaban::galat(409, "konflik", "Nota sudah berubah.");
           });
}

inline QByteArray halamanJson(const QList<QJsonObject> &rows, int total = -1) {
    QJsonArray daftar;
    for (const QJsonObject &o : rows)
        daftar.append(o);
    const QJsonObject halaman{{QStringLiteral("rows"), daftar},
                              {QStringLiteral("total"), total < 0 ? rows.size() : total}};
    return QJsonDocument(halaman).toJson(QJsonDocument::Compact);
}

// A shown, active window that hosts the dialogs.
inline std::unique_ptr<QWidget> buatJendela() {
    auto jendela = std::make_unique<QWidget>();
    new QHBoxLayout(jendela.get());
    jendela->resize(1366, 800);
    jendela->show();
    jendela->activateWindow();
    if (!QTest::qWaitForWindowActive(jendela.get()))
        qWarning("jendela uji tidak aktif");
    return jendela;
}

inline QWidget *dialog(const QWidget *jendela) {
    return dialog_standar::isiTeratas(jendela);
}

inline bool dialogTerbuka(const QWidget *jendela, const QString &nama) {
    return uji::putarSampai([&] { return dialog(jendela) && dialog(jendela)->objectName() == nama; });
}

// The label (or, for `bagian` "nilai", the value) of the shown label-value row `nama` in `w`,
// which the row paints and gives as its accessible name and description; "-" when none shows.
inline QString teksBaris(const QWidget *w, const QString &nama,
                         const QString &bagian = QStringLiteral("label")) {
    const QWidget *b = anakTampil(w, nama);
    if (!b)
        return QStringLiteral("-");
    return bagian == QLatin1String("nilai") ? b->accessibleDescription() : b->accessibleName();
}

// Clicks the visible, enabled button `nama` of `w`; false when there is none.
inline bool klik(const QWidget *w, const QString &nama) {
    auto *b = anakTampil<QAbstractButton>(w, nama);
    if (!b || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

inline bool aktif(const QWidget *w, const QString &nama) {
    auto *b = anakTampil<QAbstractButton>(w, nama);
    return b && b->isEnabled();
}

// Fills the open return dialog (one "Oli mesin", the first account, the first quick
// reason) or void dialog (a reason) over `jendela` and sends it; with rutePutus the
// dialog ends locked, as the check waited for here: the shared unknown-outcome text, and
// only the way out open.
inline void kirimSampaiTerkunci(const QWidget *jendela, bool retur) {
    const auto dlg = [jendela] { return dialog(jendela); };
    if (retur) {
        QVERIFY(klik(anakTampil(dlg(), "baris-retur-0"), QStringLiteral("tambah")));
        QVERIFY(uji::putarSampai([&] { return aktif(dlg(), QStringLiteral("akun-0")); }));
        QVERIFY(klik(dlg(), QStringLiteral("akun-0")));
        QVERIFY(klik(dlg(), QStringLiteral("alasan-cepat-0")));
        QVERIFY(klik(dlg(), QStringLiteral("proses-retur")));
    } else {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Salah input"));
        QVERIFY(klik(dlg(), QStringLiteral("void-nota")));
    }
    QVERIFY(uji::putarSampai([&] {
        return teksLabel(dlg(), "galat") == kiriman::teksTakPasti && aktif(dlg(), "batal");
    }));
    QVERIFY(!aktif(dlg(), retur ? QStringLiteral("proses-retur") : QStringLiteral("void-nota")));
}

} // namespace uji_riwayat
