// The default photo picker's image step on real files: scaled to the width bound, turned
// upright by the orientation tag, written as JPEG, and refused without a crash for what is
// not a readable image.

#include "platform/pemilih_foto.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

class UjiPemilihFoto : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString tulisGambar(const QString &nama, QSize ukuran, const char *format,
                        QImageIOHandler::Transformations putar = QImageIOHandler::TransformationNone) {
        QImage gambar(ukuran, QImage::Format_RGB32);
        gambar.fill(Qt::red);
        const QString jalur = dir.filePath(nama);
        QImageWriter penulis(jalur, format);
        penulis.setTransformation(putar);
        if (!penulis.write(gambar))
            qWarning() << penulis.errorString();
        return jalur;
    }

    static QImage bacaHasil(const QByteArray &isi) {
        QImage g;
        g.loadFromData(isi, "JPEG");
        return g;
    }

private Q_SLOTS:
    void gambarBesarDiperkecil() {
        const std::optional<QByteArray> isi =
            pemilih_foto::siapkan(tulisGambar(QStringLiteral("lebar.png"), {3200, 400}, "png"));
        QVERIFY(isi);
        QVERIFY(isi->startsWith("\xFF\xD8"));
        QCOMPARE(bacaHasil(*isi).size(), QSize(1600, 200));
        const std::optional<QByteArray> kecil =
            pemilih_foto::siapkan(tulisGambar(QStringLiteral("kecil.bmp"), {300, 200}, "bmp"));
        QCOMPARE(bacaHasil(kecil.value()).size(), QSize(300, 200));
    }

    void orientasiDiikuti() {
        const QString jalur = tulisGambar(QStringLiteral("putar.jpg"), {400, 100}, "jpeg",
                                          QImageIOHandler::TransformationRotate90);
        QCOMPARE(bacaHasil(pemilih_foto::siapkan(jalur).value()).size(), QSize(100, 400));
    }

    void bukanGambarDitolak() {
        QFile teks(dir.filePath(QStringLiteral("nota.png")));
        QVERIFY(teks.open(QIODevice::WriteOnly));
        teks.write("bukan gambar");
        teks.close();
        QCOMPARE(pemilih_foto::siapkan(teks.fileName()), std::nullopt);
        QCOMPARE(pemilih_foto::siapkan(dir.filePath(QStringLiteral("hilang.jpg"))), std::nullopt);
        QCOMPARE(pemilih_foto::siapkan(dir.path()), std::nullopt);
        QFile besar(dir.filePath(QStringLiteral("besar.jpg")));
        QVERIFY(besar.open(QIODevice::WriteOnly));
        QVERIFY(besar.resize(pemilih_foto::ukuranBerkasMaks + 1));
        besar.close();
        QCOMPARE(pemilih_foto::siapkan(besar.fileName()), std::nullopt);
    }

    void namaJpeg() {
        QCOMPARE(pemilih_foto::namaJpeg(QStringLiteral("/tmp/nota.toko.PNG")),
                 QStringLiteral("nota.toko.jpg"));
    }
};

QTEST_MAIN(UjiPemilihFoto)
#include "pemilih_foto_test.moc"
