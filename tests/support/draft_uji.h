#pragma once
// One saved bill as the test server keeps it, for the tests of two desks on one bill: a read
// gives what it holds, an update replaces it, a delete removes it. Once it is removed a read
// and a delete find nothing (404), as after another desk paid it.

#include "support/uji_api.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace uji {

class DraftUji {
public:
    // Routes GET and DELETE /drafts/<id> and POST /drafts on `u`; the bill holds `label` and
    // `cart`.
    DraftUji(ServerApiUji &u, qint64 id, const QString &label, const QJsonObject &cart)
        : isi_(std::make_shared<std::optional<QJsonObject>>(
              QJsonObject{{QStringLiteral("label"), label}, {QStringLiteral("cart"), cart}})) {
        const QString jalur = QStringLiteral("/drafts/") + QString::number(id);
        u.rute("GET", jalur, [isi = isi_](const PermintaanTercatat &) {
            return *isi ? Jawaban::data(QJsonDocument(**isi).toJson(QJsonDocument::Compact))
                        : tidakAda();
        });
        u.rute("DELETE", jalur, [isi = isi_](const PermintaanTercatat &) {
            return std::exchange(*isi, std::nullopt) ? Jawaban::data("null") : tidakAda();
        });
        u.rute("POST", QStringLiteral("/drafts"), [isi = isi_, id](const PermintaanTercatat &p) {
            QJsonObject badan = QJsonDocument::fromJson(p.badan).object();
            badan.remove(QStringLiteral("id"));
            badan.remove(QStringLiteral("total"));
            *isi = badan;
            return Jawaban::data(QStringLiteral(R"({"id":%1})").arg(id).toUtf8());
        });
    }

    // What the server holds; none once deleted.
    const std::optional<QJsonObject> &isi() const { return *isi_; }
    // Another desk saved `cart` into it.
    void ubahCart(const QJsonObject &cart) {
        if (*isi_)
            (*isi_)->insert(QStringLiteral("cart"), cart);
    }
    // Another desk paid it, and deleted it after the sale.
    void hapus() { isi_->reset(); }

private:
    static Jawaban tidakAda() {
        return Jawaban::galat(404, QStringLiteral("draft_not_found"),
                              QStringLiteral("Nota tersimpan tidak ditemukan."));
    }

    std::shared_ptr<std::optional<QJsonObject>> isi_;
};

} // namespace uji
