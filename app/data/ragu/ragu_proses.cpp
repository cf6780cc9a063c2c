/*
 * Maps unit names to slots it does not own, so each slot must leave before it dies; the questions
 * and checks walk this map.
 */
#include "data/ragu/ragu_proses.h"

namespace ragu_proses {

namespace {

// Built at first use, so a slot with static lifetime can register from its constructor and still
// find the map when destroyed.
std::map<QString, Sumber *> &sumber() {
    static std::map<QString, Sumber *> s;
    return s;
}

} // namespace

void daftarkan(const QString &nama, Sumber &s) {
    sumber()[nama] = &s;
}

void keluarkan(const QString &nama) {
    sumber().erase(nama);
}

QStringList semua() {
    QStringList hasil;
    for (const auto &[nama, s] : sumber())
        hasil.append(s->teksRagu());
    return hasil;
}

QCoro::Task<void> periksaSemua() {
    // By name, as each check comes: a slot may go while another one reads.
    QStringList nama;
    for (const auto &[n, _] : sumber())
        nama.append(n);
    for (const QString &n : nama) {
        const auto ada = sumber().find(n);
        if (ada == sumber().end())
            continue;
        // Simpanan catches failures record by record; one thrown from here would leave the later
        // slots unread.
        QCoro::Task<void> periksa = ada->second->periksa();
        co_await std::move(periksa);
    }
}

QString teks(const QString &apa, const QString &tempat) {
    return apa + QStringLiteral(" belum pasti tercatat; lihat di ") + tempat +
           QStringLiteral(" sebelum mengulangnya.");
}

} // namespace ragu_proses
