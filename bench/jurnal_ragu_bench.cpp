// What journalling a write costs a save: one insert into the journal's database, on the disk
// before the request goes, and one delete once its reply is read. Beside a journal that already
// holds 3 or 50 attempts in doubt, and beside 3 while another window of the program (a second
// process, this program started again) saves into the same database every 5 ms.

#include "data/api/sesi.h"
#include "data/ragu/jurnal_ragu.h"
#include "services/api_galat.h"
#include "statistik.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int putaran = 200;
constexpr double batasMs = 1.0;
const QString argumenPenulisLain = QStringLiteral("--penulis-lain");
const QByteArray tandaMenulis = "menulis";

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

// Entries are written for the signed-in user and branch.
void masuk() {
    Pengguna kasir;
    kasir.nama = QStringLiteral("Rina");
    kasir.cabang = QStringLiteral("Pusat");
    sesi::penggunaAktif().setel(kasir);
}

// One journalled save, as a form makes it around its request.
void simpan(int i) {
    jurnal_ragu::hapus(jurnal_ragu::catat(QStringLiteral("penjualan"), isiPenjualan(i),
                                          QDateTime::currentDateTime()));
}

// ---- the other window: saves every 5 ms until its stdin closes; says so after its first

int penulisLain(const QString &db) {
    masuk();
    jurnal_ragu::buka(db);
    std::atomic<bool> berhenti = false;
    std::thread tungguTutup([&berhenti] {
        while (std::fgetc(stdin) != EOF) {
        }
        berhenti = true;
    });
    int ditulis = 0;
    bool gagal = false;
    try {
        for (; !berhenti; ++ditulis) {
            simpan(ditulis);
            if (ditulis == 0) {
                std::printf("%s\n", tandaMenulis.constData());
                std::fflush(stdout);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } catch (const ApiException &e) {
        std::fprintf(stderr, "penulis lain: %s\n", e.what());
        gagal = true;
    }
    tungguTutup.join();
    jurnal_ragu::tutup();
    std::printf("%d\n", ditulis);
    return gagal || jurnal_ragu::pesan().nilai() ? 1 : 0;
}

// Started on `db`; none when it did not come to its first save.
std::unique_ptr<QProcess> mulaiPenulisLain(const QString &db) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), {argumenPenulisLain, db});
    if (p->waitForStarted(10000))
        while (!p->canReadLine() && p->waitForReadyRead(10000)) {
        }
    if (p->canReadLine() && p->readLine().trimmed() == tandaMenulis)
        return p;
    std::fprintf(stderr, "jurnal: penulis lain tidak mulai menulis\n");
    p->kill();
    p->waitForFinished();
    return nullptr;
}

// Stops it; its saves, -1 when it failed or had to be killed.
int hentikan(QProcess &p) {
    p.closeWriteChannel();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    bool angka = false;
    const int ditulis = p.readAll().trimmed().toInt(&angka);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && angka ? ditulis : -1;
}

// ---- the rows

struct Latar {
    const char *nama;
    int entri;        // already in the journal, held by no form
    bool penulisLain; // another process saving into the same database meanwhile
};

// A form saves now and then, its request between, never back to back: each round follows the
// last after a pause of up to 5 ms at random, so that the other window's saves fall anywhere
// in one. Back to back, this process would hold the database nearly all the time and the other
// would spend the row in SQLite's busy back-off instead of saving.
std::vector<double> ukurPutaran() {
    std::vector<double> ms;
    for (int r = 0; r < putaran; ++r) {
        std::this_thread::sleep_for(
            std::chrono::microseconds(QRandomGenerator::global()->bounded(5000)));
        QElapsedTimer t;
        t.start();
        simpan(100 + r);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return ms;
}

void laporkan(const Latar &latar, const std::vector<double> &ms) {
    const double med = bench::median(ms);
    std::printf("jurnal: catat + hapus %s: median %.3f ms, paling lama %.3f ms, "
                "%td dari %zu di atas %.0f ms\n",
                latar.nama, med, *std::max_element(ms.begin(), ms.end()),
                std::count_if(ms.begin(), ms.end(), [](double m) { return m >= batasMs; }),
                ms.size(), batasMs);
    bench::ringkasBatas(std::string("jurnal ragu: satu simpanan (catat + hapus) ") + latar.nama +
                            ", median",
                        med, batasMs, 3, " ms");
}

// A journal in a folder of its own, closed before the folder goes.
struct JurnalSementara {
    QTemporaryDir folder;
    const QString db = folder.filePath(QStringLiteral("ragu.db"));
    JurnalSementara() { jurnal_ragu::buka(db); }
    ~JurnalSementara() { jurnal_ragu::tutup(); }
    JurnalSementara(const JurnalSementara &) = delete;
    JurnalSementara &operator=(const JurnalSementara &) = delete;
};

// One row in a journal of its own; false, and no row, when the other process did not save
// throughout.
bool ukur(const Latar &latar) {
    const JurnalSementara jurnal;
    for (int i = 0; i < latar.entri; ++i)
        jurnal_ragu::lepas(jurnal_ragu::catat(QStringLiteral("penjualan"), isiPenjualan(i),
                                              QDateTime::currentDateTime()));
    const std::unique_ptr<QProcess> lain =
        latar.penulisLain ? mulaiPenulisLain(jurnal.db) : nullptr;
    if (latar.penulisLain && !lain)
        return false;
    const std::vector<double> ms = ukurPutaran();
    if (lain) {
        const int ditulis = hentikan(*lain);
        std::printf("jurnal: penulis lain menyimpan %d kali\n", ditulis);
        if (ditulis <= 0)
            return false;
    }
    laporkan(latar, ms);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList argumen = QCoreApplication::arguments();
    if (argumen.size() == 3 && argumen[1] == argumenPenulisLain)
        return penulisLain(argumen[2]);
    masuk();
    bool baik = true;
    try {
        for (const Latar &latar :
             {Latar{"di samping 3 entri", 3, false}, Latar{"di samping 50 entri", 50, false},
              Latar{"di samping 3 entri, jendela lain menyimpan tiap 5 ms", 3, true}})
            baik = ukur(latar) && baik;
    } catch (const ApiException &e) {
        std::fprintf(stderr, "jurnal: %s\n", e.what());
        return 1;
    }
    // A change the journal refused makes every figure above meaningless.
    return baik && !jurnal_ragu::pesan().nilai() ? 0 : 1;
}
