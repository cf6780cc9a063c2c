/*
 * Resolves relative names against one data root and registers fonts with Qt, remembering each
 * family name under its file's path. The root is worked out again on every call, so a change
 * through aturAkar takes effect at the next lookup. The folder set there wins over the environment
 * variable, which wins over the folder beside the program.
 */
#include "utils/aset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <stdexcept>

namespace aset {
namespace {

QString &akarKhusus() {
    static QString akar;
    return akar;
}

QString akar() {
    if (!akarKhusus().isEmpty())
        return akarKhusus();
    const QString dariLingkungan = qEnvironmentVariable("BRENVIK_DATA_UJI");
    if (!dariLingkungan.isEmpty())
        return dariLingkungan;
    // applicationDirPath needs the QCoreApplication object, so this default can be used only after
    // it has been created.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
}

// Keyed by absolute path, so a test that moves the data folder loads afresh.
QHash<QString, QString> &keluargaTermuat() {
    static QHash<QString, QString> peta;
    return peta;
}

} // namespace

QString jalur(const QString &relatif) {
    return QDir(akar()).filePath(relatif);
}

QString muatFont(const QString &relatif) {
    const QString berkas = jalur(relatif);
    if (const auto ada = keluargaTermuat().constFind(berkas); ada != keluargaTermuat().cend())
        return ada.value();
    if (!QFile::exists(berkas))
        throw std::runtime_error(QStringLiteral("Font %1 tidak ditemukan.").arg(relatif).toStdString());
    const int id = QFontDatabase::addApplicationFont(berkas);
    // addApplicationFont gives -1 on failure; the empty list lets one check cover that and a font
    // without families.
    const QStringList keluarga = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (keluarga.isEmpty())
        throw std::runtime_error(QStringLiteral("Font %1 tidak dapat dibaca.").arg(relatif).toStdString());
    keluargaTermuat().insert(berkas, keluarga.first());
    return keluarga.first();
}

void aturAkar(const QString &folder) {
    akarKhusus() = folder;
}

} // namespace aset
