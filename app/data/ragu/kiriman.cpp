/*
 * Turns a write whose reply was lost into an error or a question the user can act on, and judges
 * whether a server record could come from that write. A failed change goes through takPasti: a
 * definite refusal reaches the caller unchanged, while a doubtful one leads to a read of the
 * server that either settles it or raises the error built by galatTakPasti. The time functions
 * compare a record's creation stamp with the start of the attempt. The texts share a few
 * fragments, so that the wording stays the same wherever a doubt is told.
 */
#include "data/ragu/kiriman.h"

#include "data/ragu/waktu_klien.h"
#include "services/api_klien.h"

namespace kiriman {

// Stays above the texts joined from it: globals of one file are built in order of definition, so a
// text placed earlier would read a string not yet built.
const QString teksTanpaJawaban =
    QStringLiteral("Jawaban server tidak sampai atau tidak dapat dibaca.");

namespace {

const QString sebelumKirimLagi =
    QStringLiteral("; server diperiksa dulu sebelum apa pun dikirim lagi.");

// Every kind of write other than hapus is told as a possible save.
QString mungkinSudah(Tulis tulis) {
    return tulis == Tulis::hapus ? QStringLiteral("Data mungkin sudah terhapus")
                                 : QStringLiteral("Data mungkin sudah tersimpan");
}

} // namespace

const QString teksTakPasti =
    teksTanpaJawaban + QLatin1Char(' ') + mungkinSudah(Tulis::simpan) + sebelumKirimLagi;

const QString teksDimuatUlang =
    teksTanpaJawaban +
    QStringLiteral(" Keadaan terbaru sudah dimuat ulang dari server; periksa sebelum mengulang.");

QString teksTakPastiUntuk(Tulis tulis) {
    return teksTanpaJawaban + QLatin1Char(' ') + mungkinSudah(tulis) + sebelumKirimLagi;
}

QString teksBelumDiperiksa(Tulis tulis) {
    return QStringLiteral("Server belum dapat diperiksa. ") + mungkinSudah(tulis) +
           QStringLiteral("; tekan lagi untuk memeriksanya sebelum apa pun dikirim.");
}

const QString judulMungkin = QStringLiteral("Mungkin sudah tersimpan");

const QString teksMungkin =
    QStringLiteral("Data ini sudah ada di server dan mungkin yang tadi tersimpan. Buka untuk "
                   "memeriksanya, atau simpan sebagai data baru.");

const QString tombolBaru = QStringLiteral("Simpan sebagai baru");

QString tombolBuka(const QString &kode) {
    return QStringLiteral("Buka ") + kode;
}

QString tombolSimpanKe(const QString &kode) {
    return QStringLiteral("Simpan perubahan ke ") + kode;
}

QString Pertanyaan::judul() const {
    return temuan == Temuan::namaSama ? QStringLiteral("Nama sudah dipakai") : judulMungkin;
}

QString Pertanyaan::teks() const {
    if (temuan == Temuan::namaSama)
        return QStringLiteral("Data ini hanya bernama sama dengan yang tadi dikirim; isinya "
                              "berbeda.") +
               (bolehBaru ? QStringLiteral(" Simpan sebagai data baru, atau tutup untuk kembali "
                                           "ke isian.")
                          : QStringLiteral(" Buka untuk memeriksanya."));
    // The only wording that offers both opening the record and saving anew. Past this point an
    // unchanged input implies that bolehBaru is false, so the next return offers opening alone.
    if (!berubah && bolehBaru)
        return teksMungkin;
    const QString awal = QStringLiteral(
        "Data ini sudah ada di server dengan isi yang tadi dikirim, mungkin yang tadi tersimpan.");
    if (!berubah)
        return awal + QStringLiteral(" Buka untuk memeriksanya.");
    return awal + (bolehBaru ? QStringLiteral(" Simpan perubahan sesudahnya ke data ini, atau "
                                              "simpan sebagai data baru.")
                             : QStringLiteral(" Simpan perubahan sesudahnya ke data ini."));
}

QString teksTemuan(Temuan temuan, const QString &ringkas, const QString &kode, bool adaIsian) {
    switch (temuan) {
    case Temuan::ada:
        return ringkas + QStringLiteral(" sudah tercatat sebagai ") + kode + QLatin1Char('.');
    case Temuan::tidakAda:
        return ringkas + (adaIsian ? QStringLiteral(" tidak tercatat di server; isiannya "
                                                    "dikembalikan ke formulir ini.")
                                   : QStringLiteral(" tidak tercatat di server; isiannya "
                                                    "ditawarkan lagi di formulir berikutnya."));
    case Temuan::namaSama:
        return ringkas + QStringLiteral(" belum pasti tercatat; ") + kode +
               QStringLiteral(" hanya bernama sama. Buka formulirnya untuk memastikan sebelum "
                              "mengulang.");
    // Leaves the switch for the cautious wording below it. Without a default label, the compiler
    // can warn when a new Temuan has no case here.
    case Temuan::mungkin:
        break;
    }
    return ringkas + QStringLiteral(" mungkin sudah tercatat sebagai ") + kode +
           QStringLiteral("; buka formulirnya untuk memastikan sebelum mengulang.");
}

QString teksTemuanGagal(const QString &ringkas) {
    return ringkas + QStringLiteral(" belum pasti tercatat, dan server belum dapat diperiksa; "
                                    "diperiksa lagi sebelum apa pun dikirim.");
}

namespace {

// Two clocks read to the second, and the server's commit a moment before its reply's stamp.
constexpr qint64 selaMulaiDetik = 2;

// Rounds down for negative values too, where a plain remainder would round towards zero: -1 with a
// unit of 1000 gives -1000, not 0.
qint64 bulatBawah(qint64 nilai, qint64 satuan) {
    return nilai - ((nilai % satuan) + satuan) % satuan;
}

} // namespace

// Taken before the write goes out: dibuatSejak counts from this moment, so a later reading could
// rule out the very record the write made.
QDateTime mulaiPercobaan() {
    return waktu_klien::sekarangServer();
}

// A missing or invalid time on either side answers false, so such a record is not taken for the
// one just sent.
bool dibuatSejak(const QDateTime &stempel, const QDateTime &mulai) {
    if (!stempel.isValid() || !mulai.isValid())
        return false;
    // A stamp on a whole minute may have been written without its seconds.
    const QTime jam = stempel.time();
    const qint64 presisi = jam.second() == 0 && jam.msec() == 0 ? 60000 : 1000;
    // The start is rounded to the stamp's own precision. For a start at 10:05:01.400, less two
    // seconds is 10:04:59.400: a stamp of 10:04:59 passes and 10:04:58 does not, while a stamp of
    // 10:04:00 is measured by the minute and passes.
    const qint64 sejak = bulatBawah(mulai.toMSecsSinceEpoch() - selaMulaiDetik * 1000, presisi);
    return stempel.toMSecsSinceEpoch() >= sejak;
}

bool dibuatSejak(const std::optional<QDateTime> &stempel, const QDateTime &mulai) {
    return stempel && dibuatSejak(*stempel, mulai);
}

// Needs a non-null exception, since rethrowing a null one is undefined.
bool takPasti(const std::exception_ptr &galat) {
    try {
        std::rethrow_exception(galat);
    } catch (const ApiException &e) {
        return e.hasilTakPasti();
    } catch (...) {
        // An exception of another type says nothing about what the server did, so it counts as
        // doubt.
        return true;
    }
}

ApiException galatSamaMenunggu() {
    return ApiException(
        0, QStringLiteral("sama_menunggu"),
        QStringLiteral("Simpanan yang sama masih menunggu kepastian di jendela lain "
                       "program ini, jadi tidak dikirim lagi dari sini. "
                       "Selesaikan di jendela itu, atau tekan simpan lagi nanti: "
                       "server diperiksa dulu sebelum apa pun dikirim."));
}

ApiException galatTakPasti(const QString &teks) {
    return ApiException(0, ApiException::kodeTakPasti, teks);
}

QCoro::Task<void> ubahLaluMuatUlang(std::function<QCoro::Task<void>()> ubah,
                                    std::function<QCoro::Task<void>()> muatUlang) {
    // The lambda's capture lives in the lambda object, not in its coroutine frame. It stays valid
    // because ubahLaluPastikan takes the function by value and keeps it until the check ends.
    return ubahLaluPastikan(std::move(ubah),
                            [muatUlang = std::move(muatUlang)]() -> QCoro::Task<bool> {
                                QCoro::Task<void> muat = muatUlang();
                                co_await std::move(muat);
                                // A reload proves nothing about the write, so after a doubtful
                                // change this path always ends in the error with teksDimuatUlang.
                                co_return false;
                            });
}

QCoro::Task<void> ubahLaluPastikan(std::function<QCoro::Task<void>()> ubah,
                                   std::function<QCoro::Task<bool>()> periksa) {
    std::exception_ptr galat;
    try {
        QCoro::Task<void> kerja = ubah();
        co_await std::move(kerja);
        co_return;
    } catch (...) {
        // Kept for later because co_await is not allowed inside a catch block, and the check has
        // to be awaited.
        galat = std::current_exception();
    }
    if (!takPasti(galat))
        std::rethrow_exception(galat);
    // Only a check that answers true lets the doubtful change end as a success.
    bool sudah = false;
    try {
        QCoro::Task<bool> baca = periksa();
        sudah = co_await std::move(baca);
    } catch (...) {
        // Even a definite refusal of the read leaves the write in doubt, so the read's own error
        // is not passed on.
        throw galatTakPasti();
    }
    if (!sudah)
        throw galatTakPasti(teksDimuatUlang);
}

} // namespace kiriman
