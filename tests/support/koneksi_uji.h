#pragma once
// A list screen beside the header's connection pill (koneksi::koneksiTerputus, what the
// pill shows): a load that gets no reply shows the screen's no-connection text under an
// offline pill; the next request the server answers turns the pill "Online" and loads the
// screen again, once, and no text says there is no connection meanwhile.

#include "data/api/koneksi.h"
#include "support/layanan_uji.h"
#include "support/tunggu.h"

#include <QTest>
#include <functional>
#include <memory>
#include <utility>

namespace uji {

struct LayarKoneksi {
    QByteArray metode = "GET";
    QString jalur;              // the screen's load
    Jawaban berhasil;           // its answer once the server is back
    Penangan penangan;          // instead, where that answer depends on the request
    std::function<void()> muat; // starts a load (the screen's reload button)
    // The failure the screen tells, empty while it tells none.
    std::function<QString()> teksGalat;
    // The answer of `berhasil` shows.
    std::function<bool()> dimuatLagi;
    QString tanpaKoneksi = QStringLiteral("Tidak ada koneksi ke server.");
    // The loads counted, where not every request at `jalur` is one.
    std::function<qsizetype()> jumlahMuat;
};

inline void ujiTersambungLagi(LayananUji &u, const LayarKoneksi &l) {
    QVERIFY(putarSampai(LayananUji::sepi));
    u.rute(l.metode, l.jalur, LayananUji::tanpaBalasan());
    l.muat();
    QVERIFY(putarSampai([&] { return !l.teksGalat().isEmpty() && LayananUji::sepi(); }));
    QCOMPARE(l.teksGalat(), l.tanpaKoneksi);
    QVERIFY(koneksi::koneksiTerputus().nilai());

    // The first load after the return is held, to be seen while it runs.
    u.rute(l.metode, l.jalur,
           [l, tahan = std::make_shared<bool>(true)](const PermintaanTercatat &p) {
               const Jawaban j = l.penangan ? l.penangan(p) : l.berhasil;
               return std::exchange(*tahan, false) ? ServerApiUji::tahan(j) : j;
           });
    const auto lepas = u.server.lepasSaatKeluar();
    const auto jumlah = [&] { return l.jumlahMuat ? l.jumlahMuat() : u.log(l.jalur).size(); };
    const qsizetype sebelum = jumlah();
    u.sambungLagi();
    QVERIFY(!koneksi::koneksiTerputus().nilai());
    QVERIFY(putarSampai([&] { return jumlah() == sebelum + 1; }));
    QCOMPARE(l.teksGalat(), QString());
    u.server.lepasTertahan();
    QVERIFY(putarSampai(l.dimuatLagi));
    QVERIFY(putarSampai(LayananUji::sepi));
    QCOMPARE(l.teksGalat(), QString());
    QCOMPARE(jumlah(), sebelum + 1);
}

} // namespace uji
