/*
 * Turns a work order into a list of text lines that fit a printer of a given character width.
 * susunDokumenWo makes one Dokumen as the collector, lets the writer of the requested document
 * append to it in print order, adds the common footer and returns the lines. The writers hold the
 * wording and the order of the sections, while Dokumen knows the width and does rules, label
 * columns and signatures, leaving wrapping, centring and two-sided lines to the struk helpers.
 * Since lines can only be appended, the order of the calls in a writer is the order on paper.
 */
#include "services/cetak_wo.h"

#include "data/contoh/mock_kasir.h"
#include "services/struk.h"
#include "utils/format.h"
#include "utils/frt.h"

#include <algorithm>
#include <utility>

namespace cetak_wo {

namespace {

// Fits the longest label in use, "Dibuat oleh" with 11 characters, plus one blank. A longer label
// is not cut: it would touch its value and push the line past the width.
constexpr int lebarLabelInfo = 12;

using Penanda = std::pair<QString, QString>; // caption and name of one signer

// A negative count gives an empty string.
QString spasi(qsizetype n) {
    return QString(std::max<qsizetype>(n, 0), u' ');
}

// The trimmed text, or `ganti` when it is absent or blank.
QString atau(const std::optional<QString> &teks, const QString &ganti) {
    return teks && !teks->trimmed().isEmpty() ? teks->trimmed() : ganti;
}

// For plain strings: the implicit conversion to an optional makes an empty string take the same
// path as a blank one.
QString atauStrip(const QString &teks) {
    return atau(teks, QStringLiteral("-"));
}

// Both forms are three characters long, so the names after them line up whether the item is done
// or not.
QString kotak(bool selesai) {
    return selesai ? QStringLiteral("[X]") : QStringLiteral("[ ]");
}

// The values that stand in several places of one document, "-" when unknown.
struct Rincian {
    QString telepon;
    QString warna;
    QString odometer;
    QString target;
    QString dibuatOleh;
};

// An odometer below 1 counts as not recorded: 0 prints "-", 1 prints as kilometres.
Rincian rincianDari(const WorkOrder &wo) {
    const QString strip = QStringLiteral("-");
    return {
        .telepon = atau(wo.teleponPelanggan, strip),
        .warna = atau(wo.warnaKendaraan, strip),
        .odometer = wo.odometer && *wo.odometer >= 1 ? format::kilometer(*wo.odometer) : strip,
        .target = atau(wo.target, strip),
        .dibuatOleh = atau(wo.dibuatOleh, strip),
    };
}

// The lines of one document, appended in print order at one width.
class Dokumen {
public:
    explicit Dokumen(int lebar)
        : lebar_(lebar) {}

    // Takes the line as it is, with no wrapping or cutting, so the caller keeps it within the
    // width.
    void tambah(const QString &baris) { baris_.append(baris); }
    void tambah(const QStringList &baris) { baris_.append(baris); }
    // One character repeated over the full width; a negative width gives an empty line instead of
    // a bad length.
    void garis(QChar c = u'-') { tambah(QString(std::max(lebar_, 0), c)); }
    void bungkus(const QString &teks) { tambah(struk::bungkusTeks(teks, lebar_)); }
    void tengah(const QString &teks) { tambah(struk::tengah(teks, lebar_)); }
    void kolom(const QString &kiri, const QString &kanan) {
        tambah(struk::kolomTeks(kiri, kanan, lebar_));
    }

    // The label in a column of its own; a long value continues under itself.
    void info(const QString &label, const QString &nilai) {
        // At 32 characters the value wraps within 20. The width must exceed the label column, and
        // first() below relies on the wrapper returning at least one line, even for an empty
        // value.
        const QStringList isi = struk::bungkusTeks(nilai, lebar_ - lebarLabelInfo);
        tambah(label.leftJustified(lebarLabelInfo, u' ') + isi.first());
        for (qsizetype i = 1; i < isi.size(); ++i)
            tambah(spasi(lebarLabelInfo) + isi.at(i));
    }

    // One column per signer: caption, room to sign, a line, the printed name.
    void tandaTangan(const QList<Penanda> &penanda) {
        const auto n = static_cast<int>(penanda.size());
        // There are n - 1 blanks between n columns, hence lebar_ - n + 1. With 32 characters and
        // three signers each column gets (32 - 3 + 1) / 3 = 10, and 3 * 10 + 2 fills the line. The
        // list must not be empty, because n divides.
        const int kolom = std::max((lebar_ - n + 1) / n, 0);
        // Builds one line across all signers; teksSel picks the text for each. Cutting and then
        // padding to the column keeps a long name from shifting its neighbours.
        const auto baris = [&](const auto &teksSel) {
            QStringList sel;
            for (const Penanda &p : penanda)
                sel.append(teksSel(p).left(kolom).leftJustified(kolom, u' '));
            // The padding of the last column is dropped again, so an empty last name leaves no
            // trailing blanks. On a line of blanks alone the loop ends once the string is empty.
            QString gabung = sel.join(u' ');
            while (gabung.endsWith(u' '))
                gabung.chop(1);
            tambah(gabung);
        };
        baris([](const Penanda &p) { return p.first + u','; });
        for (int i = 0; i < 3; ++i)
            tambah(QString());
        baris([&](const Penanda &) { return QString(kolom, u'_'); });
        baris([](const Penanda &p) { return p.second; });
    }

    int lebar() const { return lebar_; }
    QStringList hasil() const { return baris_; }

private:
    int lebar_;
    QStringList baris_;
};

// Used by the work order and the claim letter; the bay card starts with its own title instead.
void kepalaToko(Dokumen &d) {
    d.tengah(mock_kasir::namaToko());
    d.tengah(mock_kasir::alamatToko());
    d.tengah(QStringLiteral("Telp ") + mock_kasir::teleponToko());
    d.garis();
}

// Called once by susunDokumenWo after the body, so the writers must not add a footer themselves.
void kakiDokumen(Dokumen &d, const WorkOrder &wo, const QDateTime &dicetak) {
    d.garis();
    d.tengah(wo.kode + QStringLiteral(" \u2022 dicetak dari BrenvikPOS \u2022 ") +
             format::tanggalWaktuWeb(dicetak));
}

// Parts first, then services, numbered across both groups.
void daftarPerintahKerja(Dokumen &d, const WorkOrder &wo) {
    // Lives outside the lambda so that numbering runs on: after two parts the first service is
    // number 3.
    int nomor = 0;
    const auto kelompok = [&](const QString &judul, bool jasa) {
        QList<ItemWo> isi;
        // Compares "is a service" with the wanted flag, so an item of a kind other than jasa lands
        // among the parts. The order within a group stays that of the work order.
        std::copy_if(wo.items.cbegin(), wo.items.cend(), std::back_inserter(isi),
                     [jasa](const ItemWo &i) { return (i.jenis == JenisItem::jasa) == jasa; });
        // A group without items prints no heading either.
        if (isi.isEmpty())
            return;
        d.tambah(judul);
        for (const ItemWo &item : isi) {
            // Normally 7 characters: two for the number, a blank, three for the box, a blank. From
            // number 100 it grows to 8, which is why the wrap width and the indents below use its
            // real size.
            const QString awalan = QString::number(++nomor).rightJustified(2, u' ') + u' ' +
                                   kotak(item.selesai) + u' ';
            const QStringList nama =
                struk::bungkusTeks(item.nama, d.lebar() - static_cast<int>(awalan.size()));
            d.tambah(awalan + nama.first());
            for (qsizetype i = 1; i < nama.size(); ++i)
                d.tambah(spasi(awalan.size()) + nama.at(i));
            // A service shows the word "Jasa" where a part shows its quantity.
            const QString jumlah =
                jasa ? QStringLiteral("Jasa") : frt::qtyTeks(item.qty) + QStringLiteral(" pcs");
            d.kolom(spasi(awalan.size()) + jumlah,
                    wo.garansi ? QStringLiteral("GRATIS")
                               : QStringLiteral("Rp ") + format::angka(item.subtotal()));
        }
    };
    kelompok(QStringLiteral("SPAREPART"), false);
    kelompok(QStringLiteral("JASA"), true);
    // Both groups stay silent on an empty work order, so this line stands in for the list.
    if (wo.items.isEmpty())
        d.tambah(QStringLiteral("Belum ada item."));
}

void perintahKerja(Dokumen &d, const WorkOrder &wo, const Rincian &r) {
    // Printed twice, beside the complaint and under the list, so it is formatted once.
    const QString total = QStringLiteral("Rp ") + format::angka(wo.total());
    kepalaToko(d);
    d.tengah(QStringLiteral("PERINTAH KERJA"));
    d.tengah(wo.kode);
    if (!wo.plat.trimmed().isEmpty())
        d.tengah(wo.plat);
    d.garis(u'=');
    d.tambah(QStringLiteral("PELANGGAN"));
    d.info(QStringLiteral("Nama"), atauStrip(wo.pelanggan));
    d.info(QStringLiteral("Telepon"), r.telepon);
    d.tambah(QStringLiteral("KENDARAAN"));
    d.info(QStringLiteral("Unit"), atauStrip(wo.kendaraan));
    d.info(QStringLiteral("Warna"), r.warna);
    d.info(QStringLiteral("Odometer"), r.odometer);
    d.tambah(QStringLiteral("PENGERJAAN"));
    d.info(QStringLiteral("Masuk"), format::tanggalWaktuWeb(wo.waktuMasuk));
    d.info(QStringLiteral("Target"), r.target);
    d.info(QStringLiteral("Bay"), atau(wo.bay, QStringLiteral("-")));
    d.info(QStringLiteral("Mekanik"), atau(wo.mekanik, QStringLiteral("Belum ditugaskan")));
    d.info(QStringLiteral("Dibuat oleh"), r.dibuatOleh);
    if (wo.garansi)
        d.info(QStringLiteral("Jenis"), QStringLiteral("KLAIM GARANSI"));
    d.garis();
    // Symptoms join the heading itself, as in "KELUHAN PELANGGAN · a, b", which is why the heading
    // is wrapped and not just appended.
    QString keluhan = QStringLiteral("KELUHAN PELANGGAN");
    if (!wo.gejala.isEmpty())
        keluhan += QStringLiteral(" \u00b7 ") + wo.gejala.join(QStringLiteral(", "));
    d.bungkus(keluhan);
    d.bungkus(atauStrip(wo.keluhan));
    d.kolom(QStringLiteral("ESTIMASI"), total);
    d.garis();
    daftarPerintahKerja(d, wo);
    d.garis(u'=');
    // Under warranty the amount stays the full value of the work; only the caption says that it is
    // not charged, while each item line above reads GRATIS.
    d.kolom(wo.garansi ? QStringLiteral("TOTAL (tidak ditagih)") : QStringLiteral("TOTAL ESTIMASI"),
            total);
    d.garis(u'=');
    d.tambah(QStringLiteral("CATATAN TAMBAHAN MEKANIK"));
    // Three ruled lines for handwriting.
    for (int i = 0; i < 3; ++i)
        d.garis(u'_');
    d.garis();
    d.bungkus(QStringLiteral("Pekerjaan tambahan di luar daftar ini hanya dikerjakan setelah "
                             "persetujuan pelanggan. Bengkel tidak bertanggung jawab atas barang "
                             "pribadi yang tertinggal di kendaraan."));
    d.tambah(QString());
    d.tandaTangan({
        {QStringLiteral("Pelanggan"), wo.pelanggan},
        {QStringLiteral("Mekanik"), atau(wo.mekanik, QStringLiteral("-"))},
        {d.lebar() >= 40 ? QStringLiteral("Service advisor") : QStringLiteral("Advisor"),
         r.dibuatOleh},
    });
}

// Carries no prices and no shop head, and reads the work order directly without Rincian.
void kartuGantung(Dokumen &d, const WorkOrder &wo) {
    d.tengah(QStringLiteral("KARTU GANTUNG BAY"));
    d.tengah(wo.kode);
    d.tengah(wo.plat);
    d.garis(u'=');
    d.info(QStringLiteral("Pelanggan"), wo.pelanggan);
    d.info(QStringLiteral("Unit"), wo.kendaraan);
    d.info(QStringLiteral("Bay"), atau(wo.bay, QStringLiteral("-")));
    d.info(QStringLiteral("Mekanik"), atau(wo.mekanik, QStringLiteral("Belum ditugaskan")));
    d.info(QStringLiteral("Masuk"), format::tanggalJam(wo.waktuMasuk));
    if (wo.garansi)
        d.info(QStringLiteral("Jenis"), QStringLiteral("KLAIM GARANSI"));
    d.garis();
    d.tambah(QStringLiteral("PEKERJAAN"));
    for (const ItemWo &item : wo.items) {
        // Four of the 8 characters go to the box and its blank, four to a gap and a quantity such
        // as x12. At 32 characters a name therefore wraps at 24.
        const QStringList nama = struk::bungkusTeks(item.nama, d.lebar() - 8);
        d.kolom(kotak(item.selesai) + u' ' + nama.first(), u'x' + frt::qtyTeks(item.qty));
        // Indented by 4, the box and its blank, so the name continues under itself.
        for (qsizetype i = 1; i < nama.size(); ++i)
            d.tambah(spasi(4) + nama.at(i));
    }
    if (wo.items.isEmpty())
        d.tambah(QStringLiteral("Belum ada item."));
    // The internal note appears on this card only, not on the two documents the customer signs. A
    // blank one prints neither the rule nor the caption.
    if (wo.catatanInternal && !wo.catatanInternal->trimmed().isEmpty()) {
        d.garis();
        d.bungkus(QStringLiteral("Catatan: ") + *wo.catatanInternal);
    }
    d.garis();
    d.bungkus(QStringLiteral("Gantung kartu ini di kemudi selama unit dikerjakan. Lepas dan "
                             "serahkan ke kasir setelah semua kotak dicentang."));
    d.tambah(QString());
    d.tandaTangan({{QStringLiteral("Mekanik"), atau(wo.mekanik, QStringLiteral("-"))}});
}

// Cancellation is tested first, so a cancelled claim reads "Dibatalkan" even if a cost was
// recorded. Otherwise the presence of the cost, not its amount, marks the claim as finished.
QString statusKlaim(const WorkOrder &wo) {
    if (wo.tahap == TahapWo::dibatalkan)
        return QStringLiteral("Dibatalkan");
    if (wo.garansi && wo.garansi->beban)
        return QStringLiteral("Selesai");
    return QStringLiteral("Sedang diproses");
}

// Keeps the order of the work order, with parts and services mixed, unlike daftarPerintahKerja.
void daftarKlaim(Dokumen &d, const WorkOrder &wo) {
    int nomor = 0;
    for (const ItemWo &item : wo.items) {
        const bool jasa = item.jenis == JenisItem::jasa;
        const QStringList nama = struk::bungkusTeks(item.nama, d.lebar() - 3);
        d.tambah(QString::number(++nomor) + QStringLiteral(". ") + nama.first());
        for (qsizetype i = 1; i < nama.size(); ++i)
            d.tambah(spasi(3) + nama.at(i));
        // Shows the normal price per unit although the right side reads GRATIS; the quantity of a
        // service is followed by FRT.
        const QString rincian =
            QStringLiteral("   ") + (jasa ? QStringLiteral("Jasa ") : QStringLiteral("Part ")) +
            frt::qtyTeks(item.qty) + (jasa ? QStringLiteral(" FRT") : QString()) +
            QStringLiteral(" x ") + format::angka(item.harga);
        d.kolom(rincian, QStringLiteral("GRATIS"));
    }
    if (wo.items.isEmpty())
        d.tambah(QStringLiteral("Belum ada item."));
}

void klaimGaransi(Dokumen &d, const WorkOrder &wo, const Rincian &r) {
    // May be empty: each use below tests it first and prints "-" for the reference and the reason.
    const std::optional<KlaimGaransi> &klaim = wo.garansi;
    kepalaToko(d);
    d.tengah(QStringLiteral("SURAT KLAIM GARANSI"));
    d.garis(u'=');
    d.info(QStringLiteral("No WO"), wo.kode);
    d.info(QStringLiteral("Status"), statusKlaim(wo));
    d.info(QStringLiteral("Diajukan"), format::tanggalJam(wo.waktuMasuk));
    d.info(QStringLiteral("Pelanggan"), wo.pelanggan);
    d.info(QStringLiteral("Telepon"), r.telepon);
    d.info(QStringLiteral("Kendaraan"), wo.kendaraan + QStringLiteral(" \u2022 ") + wo.plat);
    d.info(QStringLiteral("Odometer"), r.odometer);
    d.info(QStringLiteral("Ref. asal"),
           atau(klaim ? klaim->referensi : std::nullopt, QStringLiteral("-")));
    d.garis();
    d.tambah(QStringLiteral("ALASAN KLAIM GARANSI"));
    d.bungkus(klaim ? klaim->alasan : QStringLiteral("-"));
    d.garis();
    d.tambah(QStringLiteral("PEKERJAAN DIKERJAKAN ULANG"));
    daftarKlaim(d, wo);
    d.garis();
    // What the work would have cost, set against the fixed "Rp 0" below.
    d.kolom(QStringLiteral("Nilai normal"), QStringLiteral("Rp ") + format::angka(wo.total()));
    d.garis(u'=');
    d.kolom(QStringLiteral("DITAGIHKAN"), QStringLiteral("Rp 0"));
    d.garis(u'=');
    // Three outcomes: a recorded cost is stated with its amount, a running claim says that it will
    // follow, and a cancelled claim without a cost prints no archive line.
    if (klaim && klaim->beban)
        d.bungkus(QStringLiteral("Arsip bengkel: beban garansi Rp ") +
                  format::angka(*klaim->beban) +
                  QStringLiteral(" tercatat saat klaim diselesaikan."));
    else if (wo.tahap != TahapWo::dibatalkan)
        d.bungkus(QStringLiteral("Arsip bengkel: klaim masih berjalan, beban garansi tercatat saat "
                                 "klaim diselesaikan."));
    d.garis();
    d.bungkus(QStringLiteral("Dokumen ini menyatakan jasa dan/atau part di atas dikerjakan ulang "
                             "tanpa biaya sebagai garansi servis. Bukan bukti pembayaran."));
    d.tambah(QString());
    d.tandaTangan({
        {QStringLiteral("Pelanggan"), wo.pelanggan},
        {QStringLiteral("Mekanik"), atau(wo.mekanik, QStringLiteral("-"))},
    });
}

} // namespace

QString labelDokumen(DokumenWo dokumen) {
    // Without a default case, a compiler that checks switches over enums can point here when a
    // document is added.
    switch (dokumen) {
    case DokumenWo::perintahKerja:
        return QStringLiteral("Perintah kerja");
    case DokumenWo::kartuGantung:
        return QStringLiteral("Kartu gantung");
    case DokumenWo::klaimGaransi:
        return QStringLiteral("Klaim garansi");
    }
    return QString();
}

QList<DokumenWo> dokumenUntuk(const WorkOrder &wo) {
    QList<DokumenWo> hasil{DokumenWo::perintahKerja, DokumenWo::kartuGantung};
    if (wo.garansi)
        hasil.append(DokumenWo::klaimGaransi);
    return hasil;
}

// The writers differ, but the collector and the footer are common. A new document needs a case
// here, in labelDokumen and, to be offered, in dokumenUntuk.
QStringList susunDokumenWo(const WorkOrder &wo, DokumenWo dokumen, int lebar,
                           const QDateTime &dicetak) {
    Dokumen d(lebar);
    const Rincian r = rincianDari(wo);
    switch (dokumen) {
    case DokumenWo::perintahKerja:
        perintahKerja(d, wo, r);
        break;
    case DokumenWo::kartuGantung:
        kartuGantung(d, wo);
        break;
    case DokumenWo::klaimGaransi:
        klaimGaransi(d, wo, r);
        break;
    }
    kakiDokumen(d, wo, dicetak);
    return d.hasil();
}

} // namespace cetak_wo
