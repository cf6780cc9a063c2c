// What journalling a write costs a save: the entry written before the request goes and
// removed once its reply is read, two whole-file atomic writes, beside a journal that
// already holds a few attempts in doubt.

#include "data/jurnal_ragu.h"
#include "data/sesi.h"
#include "statistik.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

QJsonObject isiPenjualan(int i) {
    QJsonArray baris;
    for (int b = 0; b < 12; ++b)
        baris.append(QJsonObject{{"name", QStringLiteral("Baris %1").arg(b)},
                                 {"qty", 1 + b % 3},
                                 {"price", 12500 + 137 * b}});
    return {{"client_request_id", QStringLiteral("c-%1").arg(i)},
            {"items", baris},
            {"payments", QJsonArray{QJsonObject{{"method", "cash"}, {"amount", 250000}}}}};
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    Pengguna kasir;
    kasir.nama = QStringLiteral("Rina");
    kasir.cabang = QStringLiteral("Pusat");
    sesi::penggunaAktif().setel(kasir);
    jurnal_ragu::buka(folder.filePath(QStringLiteral("ragu.json")));
    const QDateTime mulai = QDateTime::currentDateTime();
    for (int i = 0; i < 3; ++i)
        jurnal_ragu::lepas(
            jurnal_ragu::catat(QStringLiteral("penjualan"), isiPenjualan(i), mulai));

    std::vector<double> ms;
    for (int r = 0; r < 200; ++r) {
        QElapsedTimer t;
        t.start();
        const QString id =
            jurnal_ragu::catat(QStringLiteral("penjualan"), isiPenjualan(100 + r), mulai);
        jurnal_ragu::hapus(id);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    const double med = bench::median(ms);
    std::printf("jurnal: catat + hapus di samping 3 entri: median %.3f ms, paling lama %.3f ms\n",
                med, *std::max_element(ms.begin(), ms.end()));
    bench::ringkasBatas("jurnal ragu: satu simpanan (catat + hapus), median", med, 1.0, 3, " ms");
    return jurnal_ragu::pesan().nilai() ? 1 : 0;
}
