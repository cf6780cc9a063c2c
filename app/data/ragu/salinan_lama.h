#pragma once
// Edits made on a copy of a record read earlier. The back office keeps no version of its
// records, so an edit that sends a whole field or list reads the record just before it
// sends and compares what the edit replaces with what its dialog started from: when
// another desk changed it meanwhile, nothing is sent, and the refusal carries the fresh
// copy, on which a second save applies the edit.

#include "services/api_galat.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace salinan_lama {

// "<kode> diubah di tempat lain: <perubahan, joined by "; ">".
QString teksBerubah(const QString &kode, const QStringList &perubahan);

// The failure of the read an edit makes just before it sends, passed on as what it is: the
// same failure, told in the same words, yet never taken for a write whose outcome is
// unknown, since nothing was sent. A reply that cannot be read is ApiException::tidakDikenal.
ApiException gagalBaca(const std::exception_ptr &galat);

// The refusal of an edit whose record changed elsewhere; a refusal like the server's
// (409), so it reaches the user through the one failure text.
template <typename R> class Berubah : public ApiException {
public:
    Berubah(R segar, const QString &kode, const QStringList &perubahan)
        : ApiException(409, QStringLiteral("diubah_di_tempat_lain"), teksBerubah(kode, perubahan))
        , segar(std::move(segar)) {}

    R segar; // the record as the server holds it now
};

// What changed from the copy an edit started from to the fresh one, in words; empty
// when nothing the edit replaces did.
template <typename R> using Beda = std::function<QStringList(const R &dasar, const R &segar)>;

// Throws Berubah with `segar` when `beda` finds a change.
template <typename R>
void tolakBilaBerubah(const R &dasar, const R &segar, const QString &kode, const Beda<R> &beda) {
    const QStringList perubahan = beda(dasar, segar);
    if (!perubahan.isEmpty())
        throw Berubah<R>(segar, kode, perubahan);
}

// One value another desk changed, named with what it is now: "<nama> kini <kini>".
template <typename T>
QStringList bedaNilai(const QString &nama, const T &dasar, const T &segar, const QString &kini) {
    if (dasar == segar)
        return {};
    return {nama + QStringLiteral(" kini ") + kini};
}

// The changes of a list whose entries are told apart by a key (entries without one are
// matched by nothing): "<nama> ditambahkan", "<nama> dihapus", "<nama> diubah".
template <typename T, typename K>
QStringList bedaDaftar(const QList<T> &dasar, const QList<T> &segar,
                       std::function<std::optional<K>(const T &)> kunci,
                       std::function<QString(const T &)> nama,
                       std::function<bool(const T &, const T &)> sama) {
    const auto cari = [&kunci](const QList<T> &daftar, const T &t) -> const T * {
        const std::optional<K> k = kunci(t);
        for (const T &lain : daftar)
            if (k && kunci(lain) == k)
                return &lain;
        return nullptr;
    };
    QStringList hasil;
    for (const T &t : segar) {
        const T *lama = cari(dasar, t);
        if (!lama)
            hasil.append(nama(t) + QStringLiteral(" ditambahkan"));
        else if (!sama(*lama, t))
            hasil.append(nama(t) + QStringLiteral(" diubah"));
    }
    for (const T &t : dasar)
        if (!cari(segar, t))
            hasil.append(nama(t) + QStringLiteral(" dihapus"));
    return hasil;
}

} // namespace salinan_lama
