// The kelvora program as a process: a copy of it in a folder of its own, beside a data folder
// that holds a stand-in for the application library (app_palsu.cpp), which reports what the
// program handed it as one JSON line on standard output and then closes the window. On the
// offscreen platform, with screens of given sizes and scales where the window's place matters.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Hasil {
    int kode = -1;
    QByteArray keluaran;
    QByteArray galat;
    QJsonObject laporan; // the stand-in's report, empty when it wrote none

    QStringList teks(const char *kunci) const {
        QStringList daftar;
        for (const QJsonValue &v : laporan.value(QLatin1String(kunci)).toArray())
            daftar << v.toString();
        return daftar;
    }
};

// An offscreen screen at (0, 0) of `ukuran` device-independent pixels and `rasio` device pixels
// per such pixel, without window frames.
QByteArray konfigurasiLayar(QSize ukuran, double rasio) {
    const QJsonObject layar{{QStringLiteral("name"), QStringLiteral("uji")},
                            {QStringLiteral("x"), 0},
                            {QStringLiteral("y"), 0},
                            {QStringLiteral("width"), ukuran.width()},
                            {QStringLiteral("height"), ukuran.height()},
                            {QStringLiteral("logicalDpi"), 96},
                            {QStringLiteral("logicalBaseDpi"), 96},
                            {QStringLiteral("dpr"), rasio}};
    return QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{layar}},
                                     {QStringLiteral("windowFrameMargins"), false}})
        .toJson();
}

const QStringList layananBerurutan = {
    QStringLiteral("pemilihan_berkas"), QStringLiteral("penyimpanan_aman"),
    QStringLiteral("pencetakan"),       QStringLiteral("info_layar"),
    QStringLiteral("pembukaan_url"),    QStringLiteral("pengelolaan_jendela"),
};

} // namespace

class UjiPeluncur : public QObject {
    Q_OBJECT

    // What goes into the data folder as the application library.
    enum class Pustaka { palsu, tanpaMasuk, bukanPustaka, tidakAda };

    // Starts a copy of the program beside a data folder holding `pustaka`, with `argumen` and
    // the extra environment `lingkungan` ("NAME=value"), and waits for it to end.
    Hasil jalankan(Pustaka pustaka, const QStringList &argumen = {},
                   const QStringList &lingkungan = {}) {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        const QString program = dir.filePath(QStringLiteral("kelvora"));
        Hasil hasil;
        if (!QFile::copy(QStringLiteral(KELVORA_PROGRAM), program)) {
            hasil.galat = "program tidak dapat disalin";
            return hasil;
        }
        dir.mkdir(QStringLiteral("data"));
        const QString tujuan = dir.filePath(QStringLiteral("data/libapp.so"));
        if (pustaka == Pustaka::palsu)
            QFile::copy(QStringLiteral(KELVORA_APP_PALSU), tujuan);
        else if (pustaka == Pustaka::tanpaMasuk)
            QFile::copy(QStringLiteral(KELVORA_APP_TANPA_MASUK), tujuan);
        else if (pustaka == Pustaka::bukanPustaka) {
            QFile berkas(tujuan);
            berkas.open(QIODevice::WriteOnly);
            berkas.write("bukan pustaka\n");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &l : lingkungan)
            env.insert(l.section(QLatin1Char('='), 0, 0), l.section(QLatin1Char('='), 1));
        QProcess proses;
        proses.setProcessEnvironment(env);
        proses.start(program, argumen);
        if (!proses.waitForFinished(60000)) {
            proses.kill();
            proses.waitForFinished();
            return hasil;
        }
        hasil.kode = proses.exitStatus() == QProcess::NormalExit ? proses.exitCode() : -1;
        hasil.keluaran = proses.readAllStandardOutput();
        hasil.galat = proses.readAllStandardError();
        hasil.laporan = QJsonDocument::fromJson(hasil.keluaran.trimmed()).object();
        return hasil;
    }

    // A run that came to the end: the window shown, then closed, and the exit code 0.
    static void periksaSelesai(const Hasil &h) {
        QVERIFY2(!h.laporan.isEmpty(), h.galat.constData());
        QCOMPARE(h.laporan.value(QStringLiteral("tampak")).toBool(), true);
        QCOMPARE(h.kode, 0);
    }

private Q_SLOTS:
    void argumenTanpaJalurProgram_data() {
        QTest::addColumn<QStringList>("argumen");
        QTest::newRow("dua argumen") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("tanpa argumen") << QStringList();
        QTest::newRow("spasi, UTF-8 dan argumen kosong") << QStringList{
            QStringLiteral("teks dengan spasi"), QStringLiteral("caf\u00e9"), QString()};
        // Qt takes these out of argv for itself; the application gets them still, as on Windows.
        QTest::newRow("opsi Qt") << QStringList{QStringLiteral("-style"), QStringLiteral("fusion")};
    }
    void argumenTanpaJalurProgram() {
        QFETCH(QStringList, argumen);
        const Hasil h = jalankan(Pustaka::palsu, argumen);
        periksaSelesai(h);
        QCOMPARE(h.teks("argumen"), argumen);
        QCOMPARE(h.laporan.value(QStringLiteral("argvBerakhirNull")).toBool(), true);
    }

    void layananTerdaftarSebelumTitikMasuk() {
        const Hasil h = jalankan(Pustaka::palsu);
        periksaSelesai(h);
        QCOMPARE(h.teks("layanan"), layananBerurutan);
    }

    void jendela_data() {
        QTest::addColumn<QSize>("layar");
        QTest::addColumn<double>("rasio");
        QTest::addColumn<QRect>("tempat");
        // Qt's units: 1366 × 800 is 1707 × 1000 pixels at 125 %, its least size 1375 × 850.
        QTest::newRow("1920 × 1080") << QSize(1920, 1080) << 1.0 << QRect(277, 140, 1366, 800);
        QTest::newRow("1400 × 900") << QSize(1400, 900) << 1.0 << QRect(0, 50, 1366, 800);
        // No window manager here: the window is placed wholly in view by the program itself.
        QTest::newRow("1280 × 720") << QSize(1280, 720) << 1.0 << QRect(0, 0, 1280, 720);
        QTest::newRow("1100 × 680") << QSize(1100, 680) << 1.0 << QRect(0, 0, 1100, 680);
        QTest::newRow("1024 × 600") << QSize(1024, 600) << 1.0 << QRect(0, 0, 1100, 680);
        // 1920 × 1080 pixels: (106, 40) in pixels, centred.
        QTest::newRow("1920 × 1080 pada 125 %")
            << QSize(1536, 864) << 1.25 << QRect(85, 32, 1366, 800);
    }
    void jendela() {
        QFETCH(QSize, layar);
        QFETCH(double, rasio);
        QFETCH(QRect, tempat);
        QTemporaryDir folder;
        QFile konfigurasi(QDir(folder.path()).filePath(QStringLiteral("layar.json")));
        QVERIFY(konfigurasi.open(QIODevice::WriteOnly));
        konfigurasi.write(konfigurasiLayar(layar, rasio));
        konfigurasi.close();
        const Hasil h = jalankan(
            Pustaka::palsu, {},
            {QStringLiteral("QT_QPA_PLATFORM=offscreen:configfile=") + konfigurasi.fileName()});
        periksaSelesai(h);
        const auto angka = [&h](const char *kunci) {
            return h.laporan.value(QLatin1String(kunci)).toInt(-1);
        };
        QCOMPARE(h.laporan.value(QStringLiteral("judul")).toString(),
                 QStringLiteral("Brenvik POS"));
        QCOMPARE(QRect(angka("x"), angka("y"), angka("lebar"), angka("tinggi")), tempat);
        QCOMPARE(QSize(angka("lebarMin"), angka("tinggiMin")), QSize(1100, 680));
    }

    // Hidden and transparent when the entry point runs, in view only once the view has painted,
    // whether the application shows the window itself or leaves that to the program.
    void tampakDenganFramePertama_data() {
        QTest::addColumn<QStringList>("lingkungan");
        QTest::newRow("aplikasi menampilkan jendela")
            << QStringList{QStringLiteral("KELVORA_PALSU_TAMPILKAN=1")};
        QTest::newRow("aplikasi tidak menampilkannya") << QStringList();
    }
    void tampakDenganFramePertama() {
        QFETCH(QStringList, lingkungan);
        const Hasil h = jalankan(Pustaka::palsu, {}, lingkungan);
        periksaSelesai(h);
        QCOMPARE(h.laporan.value(QStringLiteral("tampilSaatMasuk")).toBool(true), false);
        QCOMPARE(h.laporan.value(QStringLiteral("opasitasSaatMasuk")).toDouble(-1), 0.0);
        QCOMPARE(h.laporan.value(QStringLiteral("dicatSebelumTampak")).toBool(), true);
    }

    void gagalMulai_data() {
        QTest::addColumn<int>("pustaka");
        QTest::addColumn<QStringList>("lingkungan");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<bool>("masukBerjalan");
        const QString tidakDimuat = QStringLiteral("Berkas aplikasi tidak dapat dimuat: ");
        QTest::newRow("tanpa pustaka")
            << int(Pustaka::tidakAda) << QStringList() << tidakDimuat << false;
        QTest::newRow("bukan pustaka")
            << int(Pustaka::bukanPustaka) << QStringList() << tidakDimuat << false;
        QTest::newRow("tanpa titik masuk")
            << int(Pustaka::tanpaMasuk) << QStringList() << tidakDimuat << false;
        QTest::newRow("layanan ditolak")
            << int(Pustaka::palsu) << QStringList{QStringLiteral("KELVORA_PALSU_TOLAK=pencetakan")}
            << QStringLiteral("Layanan platform tidak dapat didaftarkan: pencetakan") << false;
        QTest::newRow("titik masuk gagal")
            << int(Pustaka::palsu) << QStringList{QStringLiteral("KELVORA_PALSU_HASIL=3")}
            << QStringLiteral("Aplikasi gagal dimulai (kode 3).") << true;
    }
    void gagalMulai() {
        QFETCH(int, pustaka);
        QFETCH(QStringList, lingkungan);
        QFETCH(QString, pesan);
        QFETCH(bool, masukBerjalan);
        const Hasil h = jalankan(Pustaka(pustaka), {}, lingkungan);
        QCOMPARE(h.kode, 1);
        QVERIFY2(QString::fromUtf8(h.galat).contains(pesan), h.galat.constData());
        QCOMPARE(!h.laporan.isEmpty(), masukBerjalan);
    }

    // The message names what is missing.
    void titikMasukHilangDisebut() {
        const Hasil h = jalankan(Pustaka::tanpaMasuk);
        QVERIFY2(h.galat.contains("kelvora_main"), h.galat.constData());
    }
};

QTEST_GUILESS_MAIN(UjiPeluncur)
#include "peluncur_test.moc"
