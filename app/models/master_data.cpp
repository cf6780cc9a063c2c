/*
 * Turns JSON objects into register records and copies parts and services with another active flag.
 * Each reader pulls its fields by key through the json_baca helpers, and the helper picked for a
 * field decides how it is read. The designated initializers must stay in the order in which the
 * header declares the fields, or the code no longer compiles.
 */
#include "models/master_data.h"

// json_baca::aktif is written in full: inside the records' members the bare
// name is their field.
using namespace json_baca;

namespace {

// Takes the record by value, so the change lands on a private copy and the caller's record keeps
// its flag. It suits a type with an assignable aktif field.
template <typename T> T denganAktif(T rekaman, bool aktif) {
    rekaman.aktif = aktif;
    return rekaman;
}

} // namespace

Pilihan Pilihan::dariJson(const QJsonObject &o) {
    return {.id = bulatPotong(o, "id"), .nama = teks(o, "name")};
}

PelangganMaster PelangganMaster::dariJson(const QJsonObject &o) {
    // The fallback customer type repeats the field's default in the header, so the two must change
    // together.
    return {
        .id = bulatPotong(o, "id"),
        .kode = teksAtau(o, "code"),
        .nama = teks(o, "name"),
        .telepon = teksAtau(o, "phone"),
        .idTier = bulatPotong(o, "tier_id"),
        .tier = teksOpsional(o, "tier"),
        .tipe = teksAtau(o, "type", QStringLiteral("individu")),
        .alamat = teksOpsional(o, "address"),
        .catatan = teksOpsional(o, "note"),
        .jumlahKendaraan = bulatPotongAtau(o, "vehicle_count"),
        .aktif = json_baca::aktif(o, "is_active"),
    };
}

PartMaster PartMaster::dariJson(const QJsonObject &o) {
    return {
        .id = bulatPotong(o, "id"),
        .sku = teksAtau(o, "sku"),
        .barcode = teksOpsional(o, "barcode"),
        .nama = teks(o, "name"),
        .merek = teksIsi(o, "brand"),
        .idKategori = bulatPotongOpsional(o, "category_id"),
        .kategori = teksOpsional(o, "category"),
        .idSatuan = bulatPotongOpsional(o, "unit_id"),
        .satuan = teksOpsional(o, "unit"),
        .hargaBeli = rupiah(o, "cost_price"),
        .hargaJual = rupiah(o, "sell_price"),
        .stokMin = bulatPotongAtau(o, "min_stock"),
        .stok = bulatPotongAtau(o, "stock"),
        .lokasiRak = teksIsi(o, "shelf_location"),
        .aktif = json_baca::aktif(o, "is_active"),
    };
}

// The parameter hides the field of the same name: aktif here is the new flag, while *this still
// carries the old one.
PartMaster PartMaster::salin(bool aktif) const {
    return denganAktif(*this, aktif);
}

JasaMaster JasaMaster::dariJson(const QJsonObject &o) {
    // The commission value has meaning only beside its type: 10 is a percentage with "persen" and
    // an amount with "nominal".
    return {
        .id = bulatPotong(o, "id"),
        .kode = teksAtau(o, "code"),
        .nama = teks(o, "name"),
        .idKategori = bulatPotongOpsional(o, "category_id"),
        .kategori = teksOpsional(o, "category"),
        .hargaMobil = rupiah(o, "price_car"),
        .hargaMotor = rupiah(o, "price_moto"),
        .tipeKomisi = teksAtau(o, "commission_type", QStringLiteral("persen")),
        .nilaiKomisi = angkaAtau(o, "commission_value"),
        .aktif = json_baca::aktif(o, "is_active"),
    };
}

JasaMaster JasaMaster::salin(bool aktif) const {
    return denganAktif(*this, aktif);
}
