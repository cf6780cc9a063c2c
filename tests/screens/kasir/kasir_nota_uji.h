#pragma once
// Shared by the bill panel's test programs: the cashier screen in a sized window, and
// reading what its bill panel shows.

#include "data/keadaan/nota_draft.h"
#include "models/pengguna.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/kasir_nota.h"
#include "support/widget_uji.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

namespace uji {

// A cashier with the cashier's permissions (no work orders, so no bay strip).
inline Pengguna penggunaKasir(const QStringList &izin = {QStringLiteral("kasir.read"),
                                                         QStringLiteral("kasir.create"),
                                                         QStringLiteral("kasir.update")}) {
    return {.nama = QStringLiteral("Rina Kasir"),
            .peran = Peran::kasir,
            .cabang = QStringLiteral("Cabang Utama"),
            .izin = QSet<QString>(izin.begin(), izin.end()),
            .id = 7};
}

// The screen as the shell shows it: a window of a real size, exposed.
inline std::unique_ptr<KasirDesktop> bukaKasir(const Pengguna &p = penggunaKasir()) {
    auto layar = std::make_unique<KasirDesktop>(
        p, [] {}, [] {});
    layar->resize(1366, 768);
    layar->show();
    layar->activateWindow();
    if (!QTest::qWaitForWindowActive(layar.get()))
        return nullptr;
    return layar;
}

template <typename T = QWidget> T *tampil(const QWidget *w, const QString &nama) {
    const QList<T *> semua = semuaTampil<T>(w, nama);
    return semua.isEmpty() ? nullptr : semua.first();
}

// The text of the label or button of that name shown inside `w`; empty when none shows.
inline QString teksDi(const QWidget *w, const QString &nama) {
    if (auto *label = tampil<QLabel>(w, nama))
        return label->text();
    if (auto *tombol = tampil<QAbstractButton>(w, nama))
        return tombol->text();
    return {};
}

// The bill lines shown, top to bottom.
inline QList<QWidget *> barisNota(const KasirDesktop &layar) {
    return semuaTampil(layar.panelNota(), QStringLiteral("baris-nota"));
}

inline QStringList namaBaris(const KasirDesktop &layar) {
    QStringList nama;
    for (const QWidget *b : barisNota(layar))
        nama.append(teksDi(b, QStringLiteral("nama-baris")));
    return nama;
}

// The notice showing over the screen: its title and, when it has one, its second line.
inline QStringList notisTampil(const QWidget *layar) {
    QWidget *n = notis::aktif(layar);
    if (!n)
        return {};
    QStringList teks{n->findChild<QLabel *>(QStringLiteral("notis-judul"))->text()};
    if (auto *sub = n->findChild<QLabel *>(QStringLiteral("notis-sub")))
        teks.append(sub->text());
    return teks;
}

inline void klik(QWidget *w) {
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace uji
