#include "utils/berkas_pribadi.h"

#include <QDir>
#include <QFile>

namespace berkas_pribadi {

namespace {

// The owner's rights as they are, none for anyone else: a folder or file the user made
// read-only stays so.
bool hanyaPemilik(const QString &jalur) {
    constexpr QFileDevice::Permissions pemilik =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    constexpr QFileDevice::Permissions lain = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions hak = QFile::permissions(jalur);
    return !(hak & lain) || QFile::setPermissions(jalur, hak & pemilik);
}

} // namespace

bool siapkanFolder(const QString &folder) {
    return QDir().mkpath(folder) && hanyaPemilik(folder);
}

bool jadikanPribadi(const QString &berkas) {
    return QFile::exists(berkas) && hanyaPemilik(berkas);
}

} // namespace berkas_pribadi
