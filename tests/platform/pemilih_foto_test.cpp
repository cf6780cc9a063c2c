// The default photo picker's image step on real files: scaled to the width bound, turned
// upright by the orientation tag, written as JPEG, and refused without a crash for what is
// not a readable image. Its file dialog lists sizes and dates in Indonesian, none cut.

#include "platform/pemilih_foto.h"
#include "support/tunggu.h"

#include <QAbstractItemDelegate>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// The temporary folder belongs to the test object and is shared by its slots, so each file written
// there has its own name. It is removed along with the object.
class UjiPemilihFoto : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Writes a plain red image and returns its path. A failed write is only logged and the path is
    // returned all the same, so the failure surfaces in the test that reads the file.
    QString
    tulisGambar(const QString &nama, QSize ukuran, const char *format,
                QImageIOHandler::Transformations putar = QImageIOHandler::TransformationNone) {
        QImage gambar(ukuran, QImage::Format_RGB32);
        gambar.fill(Qt::red);
        const QString jalur = dir.filePath(nama);
        QImageWriter penulis(jalur, format);
        // For JPEG this stores an orientation tag and leaves the pixels as they are, which is what
        // a phone photo held sideways looks like on disk.
        penulis.setTransformation(putar);
        if (!penulis.write(gambar))
            qWarning() << penulis.errorString();
        return jalur;
    }

    // Data that cannot be decoded leaves a null image, whose 0 × 0 size matches no expected size.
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
        // FF D8 opens every JPEG stream, which shows that the PNG source was re-encoded and not
        // passed through.
        QVERIFY(isi->startsWith("\xFF\xD8"));
        // 3200 × 400 is halved to 1600 × 200, keeping the proportions; the 300 × 200 image below
        // is under the bound and must not be enlarged.
        QCOMPARE(bacaHasil(*isi).size(), QSize(1600, 200));
        const std::optional<QByteArray> kecil =
            pemilih_foto::siapkan(tulisGambar(QStringLiteral("kecil.bmp"), {300, 200}, "bmp"));
        QCOMPARE(bacaHasil(kecil.value()).size(), QSize(300, 200));
    }

    void orientasiDiikuti() {
        const QString jalur = tulisGambar(QStringLiteral("putar.jpg"), {400, 100}, "jpeg",
                                          QImageIOHandler::TransformationRotate90);
        // The stored 400 × 100 pixels come out as 100 × 400 once the quarter turn is applied.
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
        // One byte over the limit, reached by extending the file without writing any content.
        QVERIFY(besar.resize(pemilih_foto::ukuranBerkasMaks + 1));
        besar.close();
        QCOMPARE(pemilih_foto::siapkan(besar.fileName()), std::nullopt);
    }

    // A photo of 2.6 MB changed on 16 December 2026 at 12.38, in a folder of its own, shown
    // and picked.
    void dialogBerkasBerbahasaIndonesia() {
        // A default-constructed QLocale is the current default, so it has to be taken before the
        // next line changes it.
        const QLocale semula;
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        QTemporaryDir folder;
        QFile foto(folder.filePath(QStringLiteral("nota-bengkel-sumber-jaya.jpg")));
        QVERIFY(foto.open(QIODevice::ReadWrite));
        QVERIFY(foto.resize(2600000));
        // Setting the time needs the file open, and comes after the resize, which would itself
        // update the modification time.
        QVERIFY(foto.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(12, 38)),
                                 QFileDevice::FileModificationTime));
        foto.close();
        const QString kerja = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        auto terpilih = std::make_shared<std::optional<FotoTerpilih>>();
        // The lambda captures nothing: the task and the result holder are parameters, which the
        // coroutine frame keeps after the temporary lambda is gone.
        const std::shared_ptr<bool> selesai = uji::mulaiLepas(
            [](QCoro::Task<std::optional<FotoTerpilih>> t,
               std::shared_ptr<std::optional<FotoTerpilih>> hasil) -> QCoro::Task<void> {
                *hasil = co_await std::move(t);
            }(pemilih_foto::pilih(SumberFoto::galeri), terpilih));
        QPointer<QFileDialog> dialog;
        QTreeView *daftar = nullptr;
        QModelIndex baris;
        // The file system model fills in the background, so the row may not exist when the dialog
        // first shows. The wait ends once the row is valid and has a place in the view.
        QVERIFY(uji::putarSampai([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                    dialog = d;
            if (!dialog)
                return false;
            daftar = dialog->findChild<QTreeView *>();
            const auto *berkas = dialog->findChild<QFileSystemModel *>();
            const auto *tampil = qobject_cast<const QAbstractProxyModel *>(daftar->model());
            const QModelIndex asal = berkas->index(foto.fileName());
            // The view may show the files through a proxy model, and an index is valid only for
            // its own model, so the source index is mapped first.
            baris = tampil ? tampil->mapFromSource(asal) : asal;
            return baris.isValid() && daftar->visualRect(baris).isValid();
        }));
        const auto teks = [&](int kolom) { return baris.siblingAtColumn(kolom).data().toString(); };
        // 2600000 / 1048576 is about 2.48, written with the Indonesian decimal comma.
        QCOMPARE(teks(1), QStringLiteral("2,48 MB"));
        QCOMPARE(teks(3), QStringLiteral("16 Des 2026 12.38"));
        // The size, the kind and the date get the width their cell asks for.
        for (int kolom = 1; kolom < 4; ++kolom) {
            QStyleOptionViewItem gaya;
            // Takes the list's font and style, so the size hint measures the text as it is drawn
            // there.
            gaya.initFrom(daftar);
            const int perlu =
                daftar->itemDelegate()->sizeHint(gaya, baris.siblingAtColumn(kolom)).width();
            QVERIFY2(daftar->columnWidth(kolom) >= perlu,
                     qPrintable(QStringLiteral("%1 terpotong").arg(teks(kolom))));
        }
        // The list's own texts aside, a file is picked from it as before.
        daftar->setCurrentIndex(baris);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open)->click();
        // The picker's coroutine resumes through the event loop, so the result is read only after
        // it has finished.
        QVERIFY(uji::putarSampai([&] { return *selesai; }));
        QVERIFY(terpilih->has_value());
        QCOMPARE(QFileInfo((*terpilih)->jalur), QFileInfo(foto.fileName()));
        // Leaves the folder before its QTemporaryDir removes it at the end of the slot, and
        // restores the process-wide locale for later tests.
        QDir::setCurrent(kerja);
        QLocale::setDefault(semula);
    }

    void namaJpeg() {
        // The directory is dropped and just the last suffix is replaced, so the inner dot of
        // "nota.toko" survives.
        QCOMPARE(pemilih_foto::namaJpeg(QStringLiteral("/tmp/nota.toko.PNG")),
                 QStringLiteral("nota.toko.jpg"));
    }
};

QTEST_MAIN(UjiPemilihFoto)
#include "pemilih_foto_test.moc"
