#include "data/api/pengumuman_api.h"

#include "platform/preferensi.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/json_baca.h"
#include "utils/tugas.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>
#include <QTimer>

namespace {

const QString kunciSimpan = QStringLiteral("pengumuman_ditutup");

TingkatPengumuman tingkatDari(const QJsonValue &v) {
    if (v == QJsonValue(QStringLiteral("penting")))
        return TingkatPengumuman::penting;
    if (v == QJsonValue(QStringLiteral("peringatan")))
        return TingkatPengumuman::peringatan;
    return TingkatPengumuman::info;
}

QString judulDari(const QJsonValue &v) {
    return json_baca::kosong(v) ? QString() : json_baca::teksBentuk(v);
}

// `a` followed by the keys of `b` it lacks, in their order.
QStringList gabung(QStringList a, const QStringList &b) {
    for (const QString &k : b)
        if (!a.contains(k))
            a.append(k);
    return a;
}

// A list of one text comes back from the store as a plain text; toStringList()
// reads both. Anything else (a damaged entry) reads as no key.
QStringList kunciTersimpan() {
    return Preferensi().value(kunciSimpan).toStringList();
}

} // namespace

Pengumuman Pengumuman::dariJson(const QJsonObject &o) {
    return {
        .id = json_baca::bulatPotong(o, "id"),
        .judul = judulDari(o.value(QStringLiteral("title"))),
        .isi = json_baca::teksIsi(o, "body", true),
        .tingkat = tingkatDari(o.value(QStringLiteral("level"))),
        .versi = json_baca::bulatPotongAtau(o, "version", 0),
    };
}

QString Pengumuman::kunciTutup() const {
    return QString::number(id) + QLatin1Char('_') + QString::number(versi);
}

namespace pengumuman_api {

namespace {

PengaturanPengumuman &pengaturanBerlaku() {
    static PengaturanPengumuman nilai;
    return nilai;
}

// A child of the application, so it goes with it and not with the statics.
QPointer<QTimer> &timerPengumuman() {
    static QPointer<QTimer> timer;
    return timer;
}

// Moves on at every stop: a poll that started before the stop must not bring the
// announcements of the closed shell back.
int &generasi() {
    static int nilai = 0;
    return nilai;
}

void mulaiPoll() {
    tugas::jalankan(muatPengumuman());
}

} // namespace

Teramati<QList<Pengumuman>> &daftarPengumuman() {
    static Teramati<QList<Pengumuman>> nilai;
    return nilai;
}

Teramati<QStringList> &pengumumanDitutup() {
    static Teramati<QStringList> nilai;
    return nilai;
}

void mulaiPemantauanPengumuman() {
    // Keys closed earlier in this run stay closed even when the store could not
    // keep them.
    pengumumanDitutup().setel(gabung(kunciTersimpan(), pengumumanDitutup().nilai()));
    mulaiPoll();
    delete timerPengumuman().data();
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(pengaturanBerlaku().selang);
    QObject::connect(timer, &QTimer::timeout, timer, [] { mulaiPoll(); });
    timer->start();
    timerPengumuman() = timer;
}

void hentikanPemantauanPengumuman() {
    delete timerPengumuman().data();
    ++generasi();
    daftarPengumuman().setel({});
}

QCoro::Task<void> muatPengumuman() {
    ApiKlien *api = layanan::api();
    if (!api)
        co_return;
    const int generasiMulai = generasi();
    try {
        const QJsonValue data = co_await api->ambilPublik(QStringLiteral("/announcements"));
        if (!data.isArray())
            co_return;
        QList<Pengumuman> baru;
        for (const QJsonValue &v : data.toArray())
            if (v.isObject())
                baru.append(Pengumuman::dariJson(v.toObject()));
        if (generasi() == generasiMulai)
            daftarPengumuman().setel(baru);
    } catch (const ApiException &) {
        // Silent: the last good list stays shown.
    } catch (const GalatBaca &) {
        // One unreadable item drops the whole poll.
    }
}

QList<Pengumuman> pengumumanTampil() {
    const QStringList &ditutup = pengumumanDitutup().nilai();
    QList<Pengumuman> hasil;
    for (const Pengumuman &p : daftarPengumuman().nilai())
        if (!ditutup.contains(p.kunciTutup()))
            hasil.append(p);
    return hasil;
}

void tutupPengumuman(const Pengumuman &p) {
    pengumumanDitutup().setel(gabung(pengumumanDitutup().nilai(), {p.kunciTutup()}));
    // The entry only grows: keys stored by an earlier run are kept as well. A store
    // that cannot be written is ignored; the key then lasts for this run.
    Preferensi simpan;
    simpan.setValue(kunciSimpan, gabung(kunciTersimpan(), pengumumanDitutup().nilai()));
    simpan.sync();
}

const PengaturanPengumuman &pengaturan() {
    return pengaturanBerlaku();
}

void aturPengaturan(PengaturanPengumuman baru) {
    pengaturanBerlaku() = baru;
}

} // namespace pengumuman_api
