/*
 * Answers saved-bill calls at once with fixed neutral values, reading no argument and contacting
 * no server.
 */
#include "data/nota_draft_api.h"

#include "data/nota_draft.h"

QString RingkasanDraft::judul() const { return QStringLiteral("Nota tanpa nama"); }

namespace nota_draft_api {

QCoro::Task<QList<RingkasanDraft>> daftarDraftApi() { co_return QList<RingkasanDraft>{}; }

QCoro::Task<qint64> simpanDraftApi(const NotaDraft &, std::optional<QString>) { co_return 0; }

// Null for every id, so a caller must test the pointer before using it.
QCoro::Task<std::unique_ptr<NotaDraft>> muatDraftApi(qint64) { co_return std::unique_ptr<NotaDraft>(); }

QCoro::Task<void> hapusDraftApi(qint64) { co_return; }

QCoro::Task<QHash<qint64, InfoGrosir>> muatInfoGrosirApi(ApiKlien &, QList<qint64>,
                                                         std::optional<qint64>) {
    co_return QHash<qint64, InfoGrosir>{};
}

// Completes without touching the bill, so a null pointer is harmless here.
QCoro::Task<void> segarkanTingkatDraft(NotaDraft *) { co_return; }

} // namespace nota_draft_api
