// Three windows of the program over one journal for half a minute, each adding, claiming,
// giving back and settling entries as fast as it can, and killed and started again at random
// (a fixed seed chooses when and which). Afterwards: no entry lost, none made up, none held by
// two live windows at once, nothing settled came back, and every refusal was told.

#include "data/api/sesi.h"
#include "data/ragu/jurnal_ragu.h"
#include "services/api_klien.h"
#include "support/proses_lain_uji.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString jenis = QStringLiteral("uji_tekanan");
constexpr int jumlahJendela = 3;
constexpr int lamaMs = 30000;
// Kills enough to mean something however slow the machine: the run goes on until there were.
constexpr int bunuhMinimal = 50;

void tulisBaris(const QString &baris) {
    // One write per line: a window killed meanwhile leaves whole lines only.
    const QByteArray b = (baris + QLatin1Char('\n')).toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fflush(stdout);
}

// What one window does until it is killed. Each entry it holds it also holds a lock of the
// system's for (taken after the claim, given up before the entry is), so a second live holder
// of one entry finds that lock taken and says so ("GANDA").
struct Pekerja {
    QString folderPegang;
    QRandomGenerator acak;
    std::map<QString, int> dipegang; // entry id -> the descriptor of its lock

    void tolak(const QString &apa) {
        const std::optional<QString> &p = jurnal_ragu::pesan().nilai();
        tulisBaris(QStringLiteral("tolak %1 %2")
                       .arg(apa, p ? QStringLiteral("dikabarkan") : QStringLiteral("DIAM")));
        jurnal_ragu::pesan().setel(std::nullopt);
    }

    // The lock the system holds for the process until it ends, however it ends.
    void pegang(const QString &id) {
        const QByteArray nama = QFile::encodeName(folderPegang + QLatin1Char('/') + id);
        const int fd = ::open(nama.constData(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            tulisBaris(QStringLiteral("GANDA ") + id);
            return;
        }
        dipegang.emplace(id, fd);
    }

    void catat() {
        const QString token = QUuid::createUuid().toString(QUuid::Id128);
        tulisBaris(QStringLiteral("akan ") + token);
        try {
            const QString id =
                jurnal_ragu::catat(jenis, {{"token", token}}, QDateTime::currentDateTime());
            tulisBaris(QStringLiteral("catat %1 %2").arg(token, id));
            pegang(id);
        } catch (const ApiException &e) {
            tulisBaris(e.code == u"jurnal_tak_tertulis" && !e.message.isEmpty()
                           ? QStringLiteral("tolak catat dikabarkan")
                           : QStringLiteral("tolak catat DIAM"));
        }
    }

    void klaim() {
        jurnal_ragu::pesan().setel(std::nullopt);
        if (const std::optional<jurnal_ragu::Entri> e = jurnal_ragu::klaim(jenis)) {
            tulisBaris(QStringLiteral("klaim ") + e->id);
            pegang(e->id);
        } else if (jurnal_ragu::pesan().nilai()) {
            tolak(QStringLiteral("klaim"));
        }
    }

    void lepasAtauHapus() {
        auto it = dipegang.begin();
        std::advance(it, acak.bounded(int(dipegang.size())));
        const QString id = it->first;
        ::close(it->second); // its own lock first: the next holder may come the moment it is free
        dipegang.erase(it);
        const bool hapus = acak.bounded(10) < 7;
        tulisBaris((hapus ? QStringLiteral("akan hapus ") : QStringLiteral("akan lepas ")) + id);
        jurnal_ragu::pesan().setel(std::nullopt);
        if (hapus)
            jurnal_ragu::hapus(id);
        else
            jurnal_ragu::lepas(id);
        const bool masihAda =
            std::any_of(jurnal_ragu::semua().nilai().cbegin(), jurnal_ragu::semua().nilai().cend(),
                        [&](const jurnal_ragu::Entri &e) { return e.id == id; });
        if (jurnal_ragu::pesan().nilai())
            tolak(hapus ? QStringLiteral("hapus") : QStringLiteral("lepas"));
        else if (hapus && masihAda)
            tulisBaris(QStringLiteral("HAPUS-DIAM ") + id);
        else if (hapus)
            tulisBaris(QStringLiteral("hapus ") + id);
    }

    [[noreturn]] void jalan() {
        while (true) {
            const int pilih = acak.bounded(10);
            if (!dipegang.empty() && pilih < 5)
                lepasAtauHapus();
            else if (pilih < 7)
                catat();
            else
                klaim();
            QThread::usleep(acak.bounded(3000));
        }
    }
};

int pekerjaJalan(const QStringList &argumen) {
    Pengguna p;
    p.nama = QStringLiteral("Jendela ") + argumen.value(3);
    p.cabang = QStringLiteral("Pusat");
    sesi::penggunaAktif().setel(p);
    jurnal_ragu::buka(argumen.value(2));
    Pekerja kerja{QFileInfo(argumen.value(2)).absolutePath() + QStringLiteral("/pegang"),
                  QRandomGenerator(argumen.value(4).toUInt()),
                  {}};
    tulisBaris(QStringLiteral("mulai"));
    kerja.jalan();
}

} // namespace

class UjiJurnalRaguTekanan : public QObject {
    Q_OBJECT

    // Every line the windows wrote, in the order each wrote its own.
    QStringList baris;

    void mulai(QProcess &p, const QString &db, int nomor, quint32 benih) {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--pekerja"), db, QString::number(nomor), QString::number(benih)});
        QVERIFY(p.waitForStarted());
    }

    // Kills the window `p`, which must still run, and keeps what it wrote.
    void bunuh(QProcess &p) {
        QVERIFY2(p.state() == QProcess::Running, "sebuah jendela berhenti sendiri");
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        ambilBaris(p);
    }

    void ambilBaris(QProcess &p) {
        const QString teks = QString::fromUtf8(p.readAllStandardOutput());
        QStringList lengkap = teks.split(QLatin1Char('\n'));
        lengkap.removeLast(); // cut where the window was killed, or empty
        baris.append(lengkap);
    }

private Q_SLOTS:
    void tigaJendelaDibunuhAcak() {
        QTemporaryDir folder;
        const QString db = folder.filePath(QStringLiteral("data/ragu.db"));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("data/pegang"))));
        QRandomGenerator acak(20261217);
        std::array<std::unique_ptr<QProcess>, jumlahJendela> jendela;
        for (int i = 0; i < jumlahJendela; ++i) {
            jendela[i] = std::make_unique<QProcess>();
            mulai(*jendela[i], db, i, acak.generate());
        }
        int dibunuh = 0;
        QElapsedTimer waktu;
        waktu.start();
        while (waktu.elapsed() < lamaMs || dibunuh < bunuhMinimal) {
            QTest::qWait(100 + acak.bounded(300));
            QProcess &p = *jendela[acak.bounded(jumlahJendela)];
            bunuh(p);
            if (QTest::currentTestFailed())
                return;
            ++dibunuh;
            mulai(p, db, dibunuh, acak.generate());
        }
        for (auto &p : jendela) {
            bunuh(*p);
            if (QTest::currentTestFailed())
                return;
        }

        QSet<QString> token;
        QSet<QString> tercatat;
        QSet<QString> akanHapus;
        QSet<QString> dihapus;
        int catat = 0;
        int klaim = 0;
        int tolak = 0;
        for (const QString &b : std::as_const(baris)) {
            const QStringList kata = b.split(QLatin1Char(' '));
            QVERIFY2(!kata.contains(u"GANDA") && !kata.contains(u"DIAM") &&
                         !b.startsWith(u"HAPUS-DIAM"),
                     qPrintable(b));
            if (kata.first() == u"akan" && kata.size() == 2)
                token.insert(kata.at(1));
            else if (kata.first() == u"akan" && kata.at(1) == u"hapus")
                akanHapus.insert(kata.at(2));
            else if (kata.first() == u"catat")
                ++catat, tercatat.insert(kata.at(2));
            else if (kata.first() == u"hapus")
                dihapus.insert(kata.at(1));
            else if (kata.first() == u"klaim")
                ++klaim;
            else if (kata.first() == u"tolak")
                ++tolak;
        }

        Pengguna p;
        p.cabang = QStringLiteral("Pusat");
        sesi::penggunaAktif().setel(p);
        jurnal_ragu::buka(db);
        QSet<QString> tersisa;
        for (const jurnal_ragu::Entri &e : jurnal_ragu::milikCabang(jenis)) {
            QVERIFY2(token.contains(e.isi.value(u"token").toString()), qPrintable(e.id));
            QVERIFY2(!dihapus.contains(e.id), qPrintable(e.id));
            tersisa.insert(e.id);
        }
        for (const QString &id : std::as_const(tercatat))
            QVERIFY2(akanHapus.contains(id) || tersisa.contains(id), qPrintable(id));
        jurnal_ragu::tutup();
        qInfo("%d kali dibunuh, %d dicatat, %d diklaim, %d dihapus, %d ditolak (dikabarkan), "
              "%lld tersisa",
              dibunuh, catat, klaim, int(dihapus.size()), tolak, qlonglong(tersisa.size()));
        QVERIFY(dibunuh >= bunuhMinimal);
        QVERIFY(catat >= 200 && klaim >= 50 && dihapus.size() >= 100);
    }
};

int main(int argc, char **argv) {
    return uji::mainDenganProsesLain<UjiJurnalRaguTekanan>(argc, argv, u"--pekerja", pekerjaJalan);
}
#include "jurnal_ragu_tekanan_test.moc"
