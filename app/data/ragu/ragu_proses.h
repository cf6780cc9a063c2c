#pragma once
// The store of the writes in doubt that the data units hold in this process only, beside the
// journal of writes in doubt (jurnal_ragu, on disk, for creates and payments): a work order's
// change or note, a refund, a cash session's opening or close, a void or return. Each unit
// keeps its records in a slot of its own here (Simpanan), by record, with what it needs to
// settle them; before the question of signing out or closing the program every slot reads the
// server about its doubts, and the question names those that stay.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

namespace ragu_proses {

// A slot of the store as the question reads it: the doubts held now, each one sentence for
// the user (teks below), and the reading of the server about them.
class Sumber {
public:
    virtual ~Sumber() = default;
    virtual QStringList teksRagu() const = 0;
    virtual QCoro::Task<void> periksa() = 0;
};

// Registers the slot of the unit `nama`, and takes it out; its Simpanan does both, when it is
// made and when it goes.
void daftarkan(const QString &nama, Sumber &sumber);
void keluarkan(const QString &nama);
// Every doubt held now, slot by slot (by their names), each slot's by record.
QStringList semua();
// Every slot reads the server about the doubts it holds, sending nothing: those the server
// settles, as done or as not done, go; those it cannot tell, or a read that fails, stay.
QCoro::Task<void> periksaSemua();

// "<apa> belum pasti tercatat; lihat di <tempat> sebelum mengulangnya."
QString teks(const QString &apa, const QString &tempat);

// One unit's slot: its records by key, each with what the unit needs to settle it. A record
// may be held without being in doubt (a guard between writes, a copy that is only stale):
// its sentence is none then. `periksa`, when given, reads the server about one record in
// doubt the way the unit settles it at its next attempt, sending nothing; without it the
// records wait for the unit's own next attempt.
template <typename K, typename T> class Simpanan final : public Sumber {
public:
    using Penjelas = std::function<std::optional<QString>(const K &, const T &)>;
    using Periksa = std::function<QCoro::Task<void>(K)>;

    Simpanan(const QString &nama, Penjelas penjelas, Periksa periksa = {})
        : nama_(nama)
        , penjelas_(std::move(penjelas))
        , periksa_(std::move(periksa)) {
        daftarkan(nama_, *this);
    }
    ~Simpanan() override { keluarkan(nama_); }
    Simpanan(const Simpanan &) = delete;
    Simpanan &operator=(const Simpanan &) = delete;

    T *cari(const K &kunci) {
        const auto ada = isi_.find(kunci);
        return ada == isi_.end() ? nullptr : &ada->second;
    }
    const T *cari(const K &kunci) const {
        const auto ada = isi_.find(kunci);
        return ada == isi_.end() ? nullptr : &ada->second;
    }
    T &setel(const K &kunci, T nilai) {
        return isi_.insert_or_assign(kunci, std::move(nilai)).first->second;
    }
    void hapus(const K &kunci) { isi_.erase(kunci); }
    void kosongkan() { isi_.clear(); }
    QList<K> kunci() const {
        QList<K> hasil;
        for (const auto &[k, _] : isi_)
            hasil.append(k);
        return hasil;
    }

    QStringList teksRagu() const override {
        QStringList hasil;
        for (const auto &[k, nilai] : isi_)
            if (const std::optional<QString> t = penjelas_(k, nilai))
                hasil.append(*t);
        return hasil;
    }

    // Record by record, each only while it is still in doubt: one check may settle others
    // too (a reload of the whole list), and one that fails leaves the rest to be read.
    QCoro::Task<void> periksa() override {
        if (!periksa_)
            co_return;
        for (const K &k : kunci()) {
            if (!dalamRagu(k))
                continue;
            try {
                QCoro::Task<void> baca = periksa_(k);
                co_await std::move(baca);
            } catch (...) {
                // Unread, the doubt stays as it was.
            }
        }
    }

private:
    bool dalamRagu(const K &kunci) const {
        const T *nilai = cari(kunci);
        return nilai && penjelas_(kunci, *nilai);
    }

    QString nama_;
    Penjelas penjelas_;
    Periksa periksa_;
    std::map<K, T> isi_;
};

} // namespace ragu_proses
