#include "platform/pemilih_foto.h"

#include "platform/dialog_qt.h"
#include "utils/tugas.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QTreeView>
#include <qcoro/qcorosignal.h>
#include <stdexcept>

namespace pemilih_foto {
namespace {

// Decoding a huge image could take the whole memory of the workstation.
constexpr int batasAlokasiMb = 256;

QString saringGambar() {
    QStringList pola;
    for (const QByteArray &f : QImageReader::supportedImageFormats())
        pola.append(QStringLiteral("*.") + QString::fromLatin1(f));
    return QStringLiteral("Gambar (%1)").arg(pola.join(u' '));
}

// The list's sizes and dates in the application's language: Qt writes them in the
// system's (English on most workstations, "16 Dec 2026").
class ModelBerkas : public QIdentityProxyModel {
    // The columns of QFileSystemModel.
    static constexpr int kolomUkuran = 1;
    static constexpr int kolomTanggal = 3;

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &indeks, int peran) const override {
        const auto *berkas = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (peran != Qt::DisplayRole || !berkas)
            return QIdentityProxyModel::data(indeks, peran);
        const QModelIndex asal = mapToSource(indeks);
        if (indeks.column() == kolomUkuran && !berkas->isDir(asal))
            return QLocale().formattedDataSize(berkas->size(asal), 2,
                                               QLocale::DataSizeTraditionalFormat);
        if (indeks.column() == kolomTanggal)
            return QLocale().toString(berkas->lastModified(asal),
                                      QStringLiteral("d MMM yyyy HH.mm"));
        return QIdentityProxyModel::data(indeks, peran);
    }
};

// The name takes the width the other columns leave; they are as wide as their texts, so
// that no size, kind or date is cut.
void aturKolom(QFileDialog *dialog) {
    auto *daftar = dialog->findChild<QTreeView *>();
    if (!daftar)
        return;
    QHeaderView *kepala = daftar->header();
    kepala->setStretchLastSection(false);
    kepala->setSectionResizeMode(QHeaderView::ResizeToContents);
    kepala->setSectionResizeMode(0, QHeaderView::Stretch);
}

FotoTerpilih foto(const QString &jalur) {
    return {.jalur = jalur, .nama = namaJpeg(jalur), .baca = [jalur] {
                std::optional<QByteArray> isi = siapkan(jalur);
                if (!isi)
                    throw std::runtime_error("foto tidak terbaca");
                return *isi;
            }};
}

} // namespace

QString namaJpeg(const QString &jalur) {
    return QFileInfo(jalur).completeBaseName() + QStringLiteral(".jpg");
}

std::optional<QByteArray> siapkan(const QString &jalur) {
    const QFileInfo info(jalur);
    if (!info.isFile() || info.size() > ukuranBerkasMaks)
        return std::nullopt;
    QImageReader pembaca(jalur);
    pembaca.setAutoTransform(true);
    pembaca.setAllocationLimit(batasAlokasiMb);
    QImage gambar = pembaca.read();
    if (gambar.isNull())
        return std::nullopt;
    if (gambar.width() > lebarMaks)
        gambar = gambar.scaledToWidth(lebarMaks, Qt::SmoothTransformation);
    QByteArray hasil;
    QBuffer penyangga(&hasil);
    penyangga.open(QIODevice::WriteOnly);
    QImageWriter penulis(&penyangga, "jpeg");
    penulis.setQuality(mutuJpeg);
    if (!penulis.write(gambar.convertToFormat(QImage::Format_RGB32)))
        return std::nullopt;
    return hasil;
}

QCoro::Task<std::optional<FotoTerpilih>> pilih(SumberFoto) {
    // Awaited through an object of this frame: the dialog may be destroyed before it
    // finishes (its window closed), and then it counts as cancelled.
    tugas::SinyalSelesai tutup;
    std::optional<QString> jalur;
    bool selesai = false;
    const auto akhiri = [&](std::optional<QString> hasil) {
        if (selesai)
            return;
        selesai = true;
        jalur = std::move(hasil);
        Q_EMIT tutup.selesai();
    };
    QPointer<QFileDialog> dialog =
        dialog_qt::buatBertema(QApplication::activeWindow(), [](QWidget *induk) {
            return new QFileDialog(induk, QStringLiteral("Pilih foto nota"), QString(),
                                   saringGambar());
        });
    dialog->setFileMode(QFileDialog::ExistingFile);
    // At the toolkit's size the dates were cut: the dialog opens larger. The filter's long
    // list of patterns said nothing to staff and was cut in its box; its name is enough.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setProxyModel(new ModelBerkas(dialog));
    dialog->resize(860, 540);
    aturKolom(dialog);
    QObject::connect(dialog, &QFileDialog::fileSelected, &tutup,
                     [&](const QString &j) { akhiri(j); });
    QObject::connect(dialog, &QDialog::rejected, &tutup, [&] { akhiri(std::nullopt); });
    QObject::connect(dialog, &QObject::destroyed, &tutup, [&] { akhiri(std::nullopt); });
    dialog->open();
    co_await qCoro(&tutup, &tugas::SinyalSelesai::selesai);
    delete dialog.data();
    if (!jalur)
        co_return std::nullopt;
    co_return foto(*jalur);
}

} // namespace pemilih_foto
