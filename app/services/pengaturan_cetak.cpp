/*
 * Holds the print settings of each kind of document in one process-wide map and mirrors them in
 * the preferences store. Loading fills a separate map and installs it only once every kind has
 * been read, so the current settings change as a whole or not at all. Saving runs the other way
 * round: the new map is installed first and the store is written afterwards. The texts from kode()
 * form both the stored keys and the stored paper values, and reading a paper compares against
 * those same texts.
 */
#include "services/pengaturan_cetak.h"

#include "platform/preferensi.h"
#include "utils/salin.h"

#include <QSettings>

PengaturanCetak PengaturanCetak::salin(const Salin &s) const {
    PengaturanCetak b = *this;
    salin::ganti(b.printer, s.printer);
    salin::ganti(b.kertas, s.kertas);
    salin::ganti(b.otomatis, s.otomatis);
    return b;
}

namespace pengaturan_cetak {
namespace {

// An entry that holds a value of another type than its key calls for.
struct EntriSalahJenis {};

QString kunci(JenisCetak jenis, const char *medan) {
    // For example, struk with "kertas" gives cetak.struk.kertas. Loading and saving both build
    // their keys here, so a changed code or field name would leave values already stored unread.
    return QStringLiteral("cetak.") + kode(jenis) + QLatin1Char('.') + QLatin1String(medan);
}

std::optional<QString> bacaTeks(const QSettings &s, const QString &k) {
    if (!s.contains(k))
        return std::nullopt;
    const QVariant v = s.value(k);
    // The type is tested before the conversion because QVariant would readily turn a number into
    // text. An absent key returns nothing and lets the caller use a default, whereas a wrong type
    // throws and ends the whole load.
    if (v.typeId() != QMetaType::QString)
        throw EntriSalahJenis();
    return v.toString();
}

// A truth value; text stores (INI files, the registry) give it back as "true" or "false".
std::optional<bool> bacaFlag(const QSettings &s, const QString &k) {
    if (!s.contains(k))
        return std::nullopt;
    const QVariant v = s.value(k);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString teks = v.toString();
        if (teks == QLatin1String("true"))
            return true;
        if (teks == QLatin1String("false"))
            return false;
    }
    throw EntriSalahJenis();
}

std::optional<KertasCetak> kertasDariKode(const QString &teks) {
    for (KertasCetak k : semuaKertas())
        if (kode(k) == teks)
            return k;
    return std::nullopt;
}

PengaturanCetak bacaJenis(const QSettings &s, JenisCetak jenis) {
    const PengaturanCetak awal = bawaan(jenis);
    const std::optional<QString> teksKertas = bacaTeks(s, kunci(jenis, "kertas"));
    PengaturanCetak p;
    // The printer gets no default: an absent key stays empty, which stands for the system print
    // dialog.
    p.printer = bacaTeks(s, kunci(jenis, "printer"));
    // Two fallbacks meet here: a missing entry becomes an empty text, which matches no paper code,
    // and an unknown code such as a3 matches none either; both end at awal.kertas.
    p.kertas = kertasDariKode(teksKertas.value_or(QString())).value_or(awal.kertas);
    p.otomatis = bacaFlag(s, kunci(jenis, "otomatis")).value_or(awal.otomatis);
    return p;
}

} // namespace

const QList<JenisCetak> &semuaJenis() {
    static const QList<JenisCetak> daftar{JenisCetak::struk, JenisCetak::wo, JenisCetak::estimasi};
    return daftar;
}

const QList<KertasCetak> &semuaKertas() {
    static const QList<KertasCetak> daftar{KertasCetak::mm58, KertasCetak::mm80, KertasCetak::a5,
                                           KertasCetak::a4};
    return daftar;
}

QString kode(JenisCetak jenis) {
    switch (jenis) {
    case JenisCetak::struk:
        return QStringLiteral("struk");
    case JenisCetak::wo:
        return QStringLiteral("wo");
    case JenisCetak::estimasi:
        return QStringLiteral("estimasi");
    }
    // Reached only by a value outside the enumerators. With no default branch, a compiler can warn
    // when a new kind lacks its case.
    return {};
}

QString label(JenisCetak jenis) {
    switch (jenis) {
    case JenisCetak::struk:
        return QStringLiteral("Struk / nota");
    case JenisCetak::wo:
        return QStringLiteral("Work Order");
    case JenisCetak::estimasi:
        return QStringLiteral("Estimasi");
    }
    return {};
}

QString keterangan(JenisCetak jenis) {
    switch (jenis) {
    case JenisCetak::struk:
        return QStringLiteral("Dicetak setelah pembayaran.");
    case JenisCetak::wo:
        return QStringLiteral("Perintah kerja, kartu gantung, klaim garansi.");
    case JenisCetak::estimasi:
        return QStringLiteral("Nota estimasi / penawaran.");
    }
    return {};
}

QString kode(KertasCetak kertas) {
    switch (kertas) {
    case KertasCetak::mm58:
        return QStringLiteral("mm58");
    case KertasCetak::mm80:
        return QStringLiteral("mm80");
    case KertasCetak::a5:
        return QStringLiteral("a5");
    case KertasCetak::a4:
        return QStringLiteral("a4");
    }
    return {};
}

QString label(KertasCetak kertas) {
    switch (kertas) {
    case KertasCetak::mm58:
        return QStringLiteral("Thermal 58 mm");
    case KertasCetak::mm80:
        return QStringLiteral("Thermal 80 mm");
    case KertasCetak::a5:
        return QStringLiteral("A5");
    case KertasCetak::a4:
        return QStringLiteral("A4");
    }
    return {};
}

int kolom(KertasCetak kertas) {
    switch (kertas) {
    case KertasCetak::mm58:
        return 32;
    case KertasCetak::mm80:
        return 48;
    case KertasCetak::a5:
        return 70;
    case KertasCetak::a4:
        return 90;
    }
    return 32;
}

bool gulungan(KertasCetak kertas) {
    return kertas == KertasCetak::mm58 || kertas == KertasCetak::mm80;
}

// Neither result names printer, so it starts out empty.
PengaturanCetak bawaan(JenisCetak jenis) {
    if (jenis == JenisCetak::struk)
        return {.kertas = KertasCetak::mm58, .otomatis = true};
    return {.kertas = KertasCetak::a4, .otomatis = false};
}

Teramati<PetaPengaturanCetak> &pengaturanCetak() {
    // The lambda runs once, on the first call, and enters every kind from semuaJenis(), so readers
    // find a full map even before anything is loaded.
    static Teramati<PetaPengaturanCetak> nilai([] {
        PetaPengaturanCetak peta;
        for (JenisCetak j : semuaJenis())
            peta.insert(j, bawaan(j));
        return peta;
    }());
    return nilai;
}

PengaturanCetak pengaturanUntuk(JenisCetak jenis) {
    return pengaturanCetak().nilai().value(jenis, bawaan(jenis));
}

QCoro::Task<void> muatPengaturanCetak() {
    const Preferensi s;
    if (s.status() != QSettings::NoError)
        co_return;
    PetaPengaturanCetak peta;
    try {
        // The map is filled aside: if the third kind throws, the two already read are dropped with
        // it.
        for (JenisCetak j : semuaJenis())
            peta.insert(j, bacaJenis(s, j));
    } catch (const EntriSalahJenis &) {
        co_return;
    }
    pengaturanCetak().setel(peta);
}

QCoro::Task<bool> simpanPengaturanCetak(JenisCetak jenis, PengaturanCetak pengaturan) {
    PetaPengaturanCetak peta = pengaturanCetak().nilai();
    peta.insert(jenis, pengaturan);
    pengaturanCetak().setel(peta);

    Preferensi s;
    // No printer is stored as a missing key, the form bacaTeks reads back as none; an empty text
    // would come back as a printer with an empty name.
    if (pengaturan.printer)
        s.setValue(kunci(jenis, "printer"), *pengaturan.printer);
    else
        s.remove(kunci(jenis, "printer"));
    s.setValue(kunci(jenis, "kertas"), kode(pengaturan.kertas));
    s.setValue(kunci(jenis, "otomatis"), pengaturan.otomatis);
    // QSettings writes lazily and reports a failed write only through its status.
    s.sync();
    co_return s.status() == QSettings::NoError;
}

} // namespace pengaturan_cetak
