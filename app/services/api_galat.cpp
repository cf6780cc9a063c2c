/*
 * Builds the failure records that server calls throw and decides, from the status, the code and a
 * not-sent flag, whether a failed write may still have taken effect.
 */
#include "services/api_galat.h"

// The text is cached last, once the fields it reads are set; changing a public field later does
// not alter what().
ApiException::ApiException(int status_, QString code_, QString message_)
    : status(status_)
    , code(std::move(code_))
    , message(std::move(message_))
    , teksUtf8_(teks().toUtf8()) {}

QString ApiException::teks() const {
    // The last two values go in together, so a "%2" inside the code or message stays literal.
    return QStringLiteral("ApiException(%1, %2): %3").arg(status).arg(code, message);
}

const char *ApiException::what() const noexcept {
    return teksUtf8_.constData();
}

ApiException ApiException::tidakDikenal() {
    return ApiException(0, QStringLiteral("respons_tidak_dikenal"),
                        QStringLiteral("Data dari server tidak dapat dibaca. Perbarui aplikasi."));
}

ApiException ApiException::jaringan(const QString &uraian, bool belumTerkirim) {
    ApiException e(0, QStringLiteral("jaringan"),
                   QStringLiteral("Tidak bisa terhubung ke server: ") + uraian);
    e.belumTerkirim_ = belumTerkirim;
    return e;
}

const QString ApiException::kodeTakPasti = QStringLiteral("hasil_tidak_pasti");

bool ApiException::hasilTakPasti() const {
    // Checked first, since a refused connection also carries status 0 and "jaringan", which would
    // otherwise count as in doubt below.
    if (belumTerkirim_)
        return false;
    // ApiKlien::kirim fills in these codes when the reply has none: a 502 with an HTML body is in
    // doubt, a 503 with its own code is not.
    const bool tanpaKodeServer =
        code == QLatin1String("respons_tidak_valid") || code == QLatin1String("galat");
    // A gateway's or a crashed handler's 5xx says nothing of what was committed.
    if ((status >= 200 && status <= 299) || (status >= 500 && tanpaKodeServer))
        return true;
    if (status != 0)
        return false;
    return code == QLatin1String("jaringan") || code == QLatin1String("respons_tidak_dikenal") ||
           code == kodeTakPasti;
}

ApiException ApiException::tanpaKiriman() const {
    ApiException e = *this;
    e.belumTerkirim_ = true;
    return e;
}

ApiException ApiException::belumMasuk() {
    return ApiException(401, QStringLiteral("token_invalid"), QStringLiteral("Belum masuk."));
}

ApiException ApiException::masukDibatalkan() {
    return ApiException(0, QStringLiteral("masuk_dibatalkan"),
                        QStringLiteral("Proses masuk dihentikan karena sesi sudah ditutup. "
                                       "Silakan masuk lagi."));
}
