#include "data/api/gabung_cart.h"

#include <QHash>
#include <QJsonArray>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace nota_draft_api {

namespace {

// The members of a cart or of a line that change together; each group is one side's whole.
using Kelompok = QList<QStringList>;

const Kelompok kelompokCart{{QStringLiteral("customerId"), QStringLiteral("customerLabel"),
                             QStringLiteral("customerTierDiscount")},
                            {QStringLiteral("manualDisc"), QStringLiteral("voucherCode")},
                            {QStringLiteral("vehicleKind")}};
const Kelompok kelompokBaris{
    {QStringLiteral("price"), QStringLiteral("wsAuto"), QStringLiteral("wsRemoved")},
    {QStringLiteral("qty")},
    {QStringLiteral("discType"), QStringLiteral("discValue")},
    {QStringLiteral("stock")}};

QJsonObject bagian(const QJsonObject &o, const QStringList &kunci) {
    QJsonObject hasil;
    for (const QString &k : kunci)
        if (o.contains(k))
            hasil.insert(k, o.value(k));
    return hasil;
}

// `segar` with every group of `milik` that differs from `dasar`.
QJsonObject gabungAnggota(const QJsonObject &dasar, const QJsonObject &milik,
                          const QJsonObject &segar, const Kelompok &kelompok) {
    QJsonObject hasil = segar;
    for (const QStringList &kunci : kelompok) {
        const QJsonObject punyaKu = bagian(milik, kunci);
        if (punyaKu == bagian(dasar, kunci))
            continue;
        for (const QString &k : kunci)
            hasil.remove(k);
        for (auto it = punyaKu.begin(); it != punyaKu.end(); ++it)
            hasil.insert(it.key(), it.value());
    }
    return hasil;
}

// What tells a line apart: kind, name, whether it was typed in, package and, outside the
// typed-in lines (whose id is only their place), the catalogue id.
QJsonObject identitasBaris(const QJsonObject &o) {
    QJsonObject identitas = bagian(o, {QStringLiteral("type"), QStringLiteral("name"),
                                       QStringLiteral("manual"), QStringLiteral("packageId")});
    if (!o.value(u"manual").toBool())
        identitas.insert(QStringLiteral("id"), o.value(u"id"));
    return identitas;
}

QJsonArray barisCart(const QJsonObject &cart) {
    return cart.value(u"items").toArray();
}

// The local links (negative) of the packages of `milik` that `dasar` does not hold and
// `segar` does, moved below every link of both: two desks' new packages stay two.
QJsonArray pisahkanPaketBaru(const QJsonArray &dasar, const QJsonArray &milik,
                             const QJsonArray &segar) {
    const auto paket = [](const QJsonArray &baris) {
        QList<qint64> ids;
        for (const QJsonValue &v : baris)
            if (const QJsonValue id = v.toObject().value(u"packageId"); id.isDouble())
                ids.append(id.toInteger());
        return ids;
    };
    const QList<qint64> lama = paket(dasar);
    const QList<qint64> lain = paket(segar);
    const QList<qint64> punyaKu = paket(milik);
    qint64 terkecil = 0;
    for (const qint64 id : lain + punyaKu)
        terkecil = std::min(terkecil, id);
    QHash<qint64, qint64> ganti;
    for (const qint64 id : punyaKu)
        if (id < 0 && lain.contains(id) && !lama.contains(id) && !ganti.contains(id))
            ganti.insert(id, --terkecil);
    QJsonArray hasil;
    for (const QJsonValue &v : milik) {
        QJsonObject o = v.toObject();
        if (const auto baru = ganti.constFind(o.value(u"packageId").toInteger());
            baru != ganti.cend())
            o.insert(QStringLiteral("packageId"), *baru);
        hasil.append(o);
    }
    return hasil;
}

// ---- which line of an edited copy is which line of the base

// Lines carry no identity of their own (carts of every version must merge), so an edited
// copy is read as the cheapest story of edits: a bill never reorders its lines, so the story
// keeps the order; a line may change, go, or come (at the end, as a bill adds them). Changing
// a line costs less than removing it and adding one like it; a line come in between costs more
// than any change of a line and an addition at the end, so a line changed beside one like it
// added reads as that.
constexpr int biayaPerKelompok = 10; // per member group that changed
constexpr int biayaHapus = 30;
constexpr int biayaTambahAkhir = 30;
constexpr int biayaSisip = 75;
constexpr int takMungkin = std::numeric_limits<int>::max() / 4;
// More equally cheap stories than this are not told apart: the merge asks.
constexpr qsizetype batasCerita = 64;

// For every base line, the line of the copy it became; -1 = removed.
using Cerita = QList<qsizetype>;

class PenjajarBaris {
public:
    PenjajarBaris(const QJsonArray &dasar, const QJsonArray &salinan)
        : dasar_(dasar)
        , salinan_(salinan)
        , n_(dasar.size())
        , m_(salinan.size())
        , biaya_((n_ + 1) * (m_ + 1), 0) {
        for (qsizetype i = 0; i <= n_; ++i)
            for (qsizetype j = 0; j <= m_; ++j)
                biaya(i, j) = i == 0 && j == 0 ? 0 : termurah(i, j);
    }

    // Every cheapest story; none when there are more than batasCerita.
    std::optional<QList<Cerita>> semua() {
        int terbaik = takMungkin;
        for (qsizetype p = 0; p <= m_; ++p)
            terbaik = std::min(terbaik, totalSampai(p));
        for (qsizetype p = 0; p <= m_ && !lewatBatas_; ++p)
            if (totalSampai(p) == terbaik) {
                Cerita c(n_, -1);
                telusuri(n_, p, false, c);
            }
        if (lewatBatas_)
            return std::nullopt;
        return hasil_;
    }

private:
    int &biaya(qsizetype i, qsizetype j) { return biaya_[i * (m_ + 1) + j]; }

    int biayaPasang(qsizetype i, qsizetype j) const {
        const QJsonObject d = dasar_.at(i).toObject();
        const QJsonObject s = salinan_.at(j).toObject();
        if (identitasBaris(d) != identitasBaris(s))
            return takMungkin;
        int beda = 0;
        for (const QStringList &kunci : kelompokBaris)
            beda += bagian(d, kunci) != bagian(s, kunci) ? biayaPerKelompok : 0;
        return beda;
    }

    int termurah(qsizetype i, qsizetype j) {
        int b = takMungkin;
        if (i > 0)
            b = std::min(b, biaya(i - 1, j) + biayaHapus);
        if (j > 0)
            b = std::min(b, biaya(i, j - 1) + biayaSisip);
        if (i > 0 && j > 0)
            b = std::min(b, biaya(i - 1, j - 1) + biayaPasang(i - 1, j - 1));
        return b;
    }

    // The copy's lines from `p` on came at the end.
    int totalSampai(qsizetype p) { return biaya(n_, p) + int(m_ - p) * biayaTambahAkhir; }

    // Walks back every cheapest way into (i, j). Between two kept lines the removals are
    // taken as coming before the additions, so one story is walked once.
    void telusuri(qsizetype i, qsizetype j, bool sesudahHapus, Cerita &c) {
        if (lewatBatas_)
            return;
        if (i == 0 && j == 0) {
            if (hasil_.size() == batasCerita)
                lewatBatas_ = true;
            else
                hasil_.append(c);
            return;
        }
        const int di = biaya(i, j);
        if (i > 0 && j > 0 && biaya(i - 1, j - 1) + biayaPasang(i - 1, j - 1) == di) {
            c[i - 1] = j - 1;
            telusuri(i - 1, j - 1, false, c);
            c[i - 1] = -1;
        }
        if (i > 0 && biaya(i - 1, j) + biayaHapus == di)
            telusuri(i - 1, j, true, c);
        if (j > 0 && !sesudahHapus && biaya(i, j - 1) + biayaSisip == di)
            telusuri(i, j - 1, false, c);
    }

    const QJsonArray &dasar_;
    const QJsonArray &salinan_;
    const qsizetype n_;
    const qsizetype m_;
    QList<int> biaya_;
    QList<Cerita> hasil_;
    bool lewatBatas_ = false;
};

// Which base line each line of the copy was; -1 = added.
QList<qsizetype> asalBaris(const Cerita &cerita, qsizetype jumlah) {
    QList<qsizetype> asal(jumlah, -1);
    for (qsizetype d = 0; d < cerita.size(); ++d)
        if (cerita.at(d) >= 0)
            asal[cerita.at(d)] = d;
    return asal;
}

// A typed-in line's id is its place, as the bill writes it.
QJsonArray nomoriManual(const QJsonArray &baris) {
    QJsonArray hasil;
    for (qsizetype i = 0; i < baris.size(); ++i) {
        QJsonObject o = baris.at(i).toObject();
        if (o.value(u"manual").toBool())
            o.insert(QStringLiteral("id"), QStringLiteral("m-") + QString::number(i));
        hasil.append(o);
    }
    return hasil;
}

// The lines of both edits told as `kuCerita` (from the base to this bill's lines) and
// `lainCerita` (to the server's), the typed-in lines numbered by their new places.
QJsonArray gabungMenurut(const QJsonArray &dasar, const QJsonArray &milik, const QJsonArray &segar,
                         const Cerita &kuCerita, const Cerita &lainCerita) {
    const QList<qsizetype> asalKu = asalBaris(kuCerita, milik.size());
    const QList<qsizetype> asalLain = asalBaris(lainCerita, segar.size());
    // A catalogue line or package added at both desks is one line, as the bill would join
    // them; two typed-in lines added are two.
    QList<bool> milikDipakai(milik.size(), false);
    const auto tambahanKuYangSama = [&](const QJsonObject &s) -> qsizetype {
        if (s.value(u"manual").toBool())
            return -1;
        for (qsizetype m = 0; m < milik.size(); ++m)
            if (asalKu.at(m) < 0 && !milikDipakai.at(m) &&
                identitasBaris(milik.at(m).toObject()) == identitasBaris(s))
                return m;
        return -1;
    };
    QJsonArray hasil;
    for (qsizetype i = 0; i < segar.size(); ++i) {
        const QJsonObject s = segar.at(i).toObject();
        if (const qsizetype d = asalLain.at(i); d >= 0) {
            if (const qsizetype m = kuCerita.at(d); m >= 0)
                hasil.append(gabungAnggota(dasar.at(d).toObject(), milik.at(m).toObject(), s,
                                           kelompokBaris));
            // else removed here
        } else if (const qsizetype m = tambahanKuYangSama(s); m >= 0) {
            milikDipakai[m] = true;
            hasil.append(milik.at(m)); // added on both: this bill's
        } else {
            hasil.append(s); // added there
        }
    }
    for (qsizetype m = 0; m < milik.size(); ++m)
        if (asalKu.at(m) < 0 && !milikDipakai.at(m))
            hasil.append(milik.at(m));
    return nomoriManual(hasil);
}

// None when the equally cheap stories of the edits give different lines.
std::optional<QJsonArray> gabungBaris(const QJsonArray &dasar, const QJsonArray &milikAsli,
                                      const QJsonArray &segar) {
    const QJsonArray milik = pisahkanPaketBaru(dasar, milikAsli, segar);
    const std::optional<QList<Cerita>> ceritaKu = PenjajarBaris(dasar, milik).semua();
    const std::optional<QList<Cerita>> ceritaLain = PenjajarBaris(dasar, segar).semua();
    if (!ceritaKu || !ceritaLain)
        return std::nullopt;
    const QJsonArray hasil =
        gabungMenurut(dasar, milik, segar, ceritaKu->first(), ceritaLain->first());
    for (const Cerita &ku : *ceritaKu)
        for (const Cerita &lain : *ceritaLain)
            if (gabungMenurut(dasar, milik, segar, ku, lain) != hasil)
                return std::nullopt;
    return hasil;
}

} // namespace

std::optional<QJsonObject> gabungCart(const QJsonObject &dasar, const QJsonObject &milik,
                                      const QJsonObject &segar) {
    const std::optional<QJsonArray> baris =
        gabungBaris(barisCart(dasar), barisCart(milik), barisCart(segar));
    if (!baris)
        return std::nullopt;
    QJsonObject hasil = gabungAnggota(dasar, milik, segar, kelompokCart);
    hasil.insert(QStringLiteral("items"), *baris);
    return hasil;
}

} // namespace nota_draft_api
