/*
 * Finds the administrator's chat number and opens a chat with it. bukaBantuanWhatsapp takes the
 * number from the shared value in nomorBantuan and calls muatNomorBantuan only when that is empty.
 * tautanObrolan then builds the link, and the replaceable opener receives it. Each way this can
 * end becomes one HasilBantuan value.
 */
#include "data/api/bantuan_api.h"

#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/json_baca.h"

#include <QDesktopServices>
#include <QJsonObject>

namespace bantuan_api {

namespace {

// The chat service's click-to-chat address; the number follows it.
const QString alamatObrolan = QStringLiteral("https://wa.me/");

// encodeURIComponent leaves these marks as they are, beside letters, digits and "-_.~".
const QByteArray tandaAmanKomponen = QByteArrayLiteral("!'()*");

// A plus counts only as the first character after trimming: "+62 812-34" becomes "+6281234", while
// "(+62) 812" becomes "62812". Comparing with the ASCII range drops digits of other scripts, so
// toLatin1 in tautanObrolan loses nothing.
QString hanyaAngka(const QString &nomor) {
    const QString bersih = nomor.trimmed();
    QString hasil;
    if (bersih.startsWith(QLatin1Char('+')))
        hasil += QLatin1Char('+');
    for (const QChar c : bersih)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            hasil += c;
    return hasil;
}

std::optional<QString> nomorDariData(const QJsonValue &data) {
    if (!data.isObject())
        return std::nullopt;
    // The reader's own error is turned into an ApiException because that is the only type
    // bukaBantuanWhatsapp catches around the load.
    try {
        return json_baca::teksIsi(data.toObject(), "whatsapp");
    } catch (const GalatBaca &) {
        throw ApiException::tidakDikenal();
    }
}

} // namespace

Teramati<std::optional<QString>> &nomorBantuan() {
    static Teramati<std::optional<QString>> nilai;
    return nilai;
}

PeluncurUrl &peluncurUrl() {
    static PeluncurUrl peluncur = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return peluncur;
}

QString teksBantuan() {
    return QStringLiteral("Halo, saya butuh bantuan untuk masuk/memakai aplikasi BrenvikKelvora "
                          "(versi %1).")
        .arg(QString::fromLatin1(layanan::versiAplikasi));
}

std::optional<QUrl> tautanObrolan(const QString &nomor) {
    const QString angka = hanyaAngka(nomor);
    if (angka.isEmpty() || angka == QLatin1String("+"))
        return std::nullopt;
    // The address is put together as bytes that are already percent-encoded, hence fromEncoded
    // below.
    const QByteArray alamat = alamatObrolan.toLatin1() + angka.toLatin1() + "?text=" +
                              teksBantuan().toUtf8().toPercentEncoding(tandaAmanKomponen);
    return QUrl::fromEncoded(alamat, QUrl::StrictMode);
}

QCoro::Task<std::optional<QString>> muatNomorBantuan() {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return std::nullopt;
    const QJsonValue data = co_await klien->ambilPublik(QStringLiteral("/support"));
    const std::optional<QString> nomor = nomorDariData(data);
    nomorBantuan().setel(nomor);
    co_return std::optional<QString>(nomor);
}

QCoro::Task<HasilBantuan> bukaBantuanWhatsapp() {
    if (!layanan::api())
        co_return HasilBantuan::modeDesain;
    // None stands both for "not loaded" and for "the server has none", so without a number each
    // call asks the server again.
    std::optional<QString> nomor = nomorBantuan().nilai();
    if (!nomor) {
        bool gagal = false;
        try {
            nomor = co_await muatNomorBantuan();
        } catch (const ApiException &) {
            gagal = true;
        }
        if (gagal)
            co_return HasilBantuan::gagalMuat;
    }
    const std::optional<QUrl> tautan = nomor ? tautanObrolan(*nomor) : std::nullopt;
    if (!tautan)
        co_return HasilBantuan::nomorKosong;
    bool dibuka = false;
    try {
        dibuka = peluncurUrl()(*tautan);
    } catch (...) {
        dibuka = false;
    }
    co_return dibuka ? HasilBantuan::dibuka : HasilBantuan::gagalBuka;
}

} // namespace bantuan_api
