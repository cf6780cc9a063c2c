#include "screens/dialog_ragu.h"

#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/kiriman.h"
#include "data/ragu/ragu_proses.h"
#include "screens/bagian_dialog.h"
#include "screens/bagian_layar.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace dialog_ragu {

namespace {

using dialog_standar::Penutup;

// One answer of the question: its button's text and name, and what it answers.
struct Jawaban {
    QString teks;
    QString kunci;
    Pilihan pilihan;
};

// The card: the record found, the title and advice over it, and the answers in a row; the
// last answer is the plain choice, filled and with the keyboard.
QWidget *kartuTanya(const QString &rincian, const QString &judul, const QString &saran,
                    const QList<Jawaban> &jawaban, Penutup<Pilihan> penutup) {
    const Palet &w = rakit::palet();
    auto *kartu = new dialog_standar::KartuLebar(440, penutup.induk());
    kartu->setObjectName(QStringLiteral("tanya-ragu"));
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(24, 20, 24, 20);
    tata->setSpacing(10);
    tata->addWidget(bagian_dialog::judul(
        judul, std::nullopt, [penutup] { penutup.batal(); }, kartu));
    auto *kotak = new bagian_layar::Kotak(w.latarHalaman, w.garisHalus, kartu);
    auto *tataKotak = new QVBoxLayout(kotak);
    tataKotak->setContentsMargins(14, 12, 14, 12);
    auto *isi = rakit::label(rincian, 13.5, 700, w.teks, kotak, QStringLiteral("rincian-ragu"));
    isi->setWordWrap(true);
    tataKotak->addWidget(isi);
    tata->addWidget(kotak);
    auto *teksSaran = rakit::label(saran, 13, 500, w.teksKedua, kartu);
    teksSaran->setWordWrap(true);
    tata->addWidget(teksSaran);
    tata->addSpacing(8);
    auto *baris = new QHBoxLayout;
    baris->setSpacing(8);
    baris->addStretch(1);
    QPushButton *utama = nullptr;
    for (qsizetype i = 0; i < jawaban.size(); ++i) {
        const Jawaban &j = jawaban.at(i);
        const bool terakhir = i + 1 == jawaban.size();
        utama = rakit::tombol(j.teks, terakhir ? JenisTombol::isi : JenisTombol::garis, j.kunci,
                              kartu);
        QObject::connect(utama, &QPushButton::clicked, kartu,
                         [penutup, p = j.pilihan] { penutup.tutup(p); });
        baris->addWidget(utama);
    }
    tata->addLayout(baris);
    if (utama)
        utama->setFocus();
    return kartu;
}

// What the check found decides the answers. A record that only shares the name is not the
// user's: saving anew is the one choice where the server takes it (closing goes back to the
// input). Else the record found, as it is or with the changes.
QList<Jawaban> jawabanUntuk(const QString &kode, const kiriman::Pertanyaan &pertanyaan) {
    const Jawaban baru{kiriman::tombolBaru, QStringLiteral("simpan-baru"), Pilihan::simpanBaru};
    const Jawaban buka{kiriman::tombolBuka(kode), QStringLiteral("buka-ragu"), Pilihan::buka};
    if (pertanyaan.temuan == kiriman::Temuan::namaSama)
        return {pertanyaan.tawarBaru() ? baru : buka};
    QList<Jawaban> hasil;
    if (pertanyaan.tawarBaru())
        hasil.append(baru);
    hasil.append(pertanyaan.tawarSimpanKe()
                     ? Jawaban{kiriman::tombolSimpanKe(kode), QStringLiteral("simpan-ke"),
                               Pilihan::simpanKe}
                     : buka);
    return hasil;
}

QCoro::Task<std::optional<Pilihan>> tanyaKartu(QWidget *konteks, QString rincian, QString judul,
                                                QString saran, QList<Jawaban> jawaban) {
    auto dialog = dialog_standar::tampilDialog<Pilihan>(
        konteks, [rincian, judul, saran, jawaban](Penutup<Pilihan> penutup) -> QWidget * {
            return kartuTanya(rincian, judul, saran, jawaban, std::move(penutup));
        });
    co_return co_await std::move(dialog);
}

QWidget *kartuTutup(const TanyaTutup &t, Penutup<bool> penutup) {
    const Palet &w = rakit::palet();
    auto *kartu = new dialog_standar::KartuLebar(400, penutup.induk());
    kartu->setObjectName(t.nama);
    auto *kolom = new QVBoxLayout(kartu);
    kolom->setContentsMargins(24, 22, 24, 18);
    kolom->setSpacing(10);
    kolom->addWidget(rakit::label(t.judul, 16, 800, w.teks, kartu));
    QLabel *isi = rakit::label(t.teks, 13, 500, w.teksKedua, kartu, QStringLiteral("teks-tutup"));
    isi->setWordWrap(true);
    kolom->addWidget(isi);
    auto *tombol = new QHBoxLayout;
    tombol->addStretch(1);
    auto *lanjut = new QPushButton(QStringLiteral("Lanjut mengisi"), kartu);
    lanjut->setObjectName(QStringLiteral("lanjut-mengisi"));
    AppTheme::aturJenis(lanjut, JenisTombol::teks);
    auto *buang = new QPushButton(t.buang, kartu);
    buang->setObjectName(t.namaBuang);
    AppTheme::aturJenis(buang, JenisTombol::bahaya);
    QObject::connect(lanjut, &QAbstractButton::clicked, kartu, [penutup] { penutup.tutup(false); });
    QObject::connect(buang, &QAbstractButton::clicked, kartu, [penutup] { penutup.tutup(true); });
    tombol->addWidget(lanjut);
    tombol->addWidget(buang);
    kolom->addLayout(tombol);
    lanjut->setFocus();
    return kartu;
}

// Every write still in doubt, the journal's and those the data units hold in this process,
// each told as what the check `laporan` found of it, or as its unit tells it.
QStringList semuaRagu(const QList<jurnal_ragu::Laporan> &laporan = {}) {
    return jurnal_ragu::teksTiapRagu(laporan) + ragu_proses::semua();
}

// Closing the window with writes in doubt first reads the server, and asks when some stay
// in doubt; only then does the window close.
class PenjagaTutup : public QObject {
public:
    PenjagaTutup(QWidget *jendela, QWidget *konteks)
        : QObject(jendela)
        , jendela_(jendela)
        , konteks_(konteks) {
        jendela->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objek, QEvent *e) override {
        if (objek != jendela_ || e->type() != QEvent::Close || boleh_ || !konteks_ ||
            semuaRagu().isEmpty())
            return false;
        e->ignore();
        // Asked once this close has ended: a window cannot be closed again from inside its
        // own close, which a check that settles at once would try.
        if (!bertanya_)
            QMetaObject::invokeMethod(
                this, [this] { tugas::jalankan(tanya()); }, Qt::QueuedConnection);
        bertanya_ = true;
        return true;
    }

private:
    QCoro::Task<void> tanya() {
        QPointer<PenjagaTutup> diri(this);
        QCoro::Task<bool> tanya = bolehPergi(konteks_, QStringLiteral("Tetap tutup"));
        const bool boleh = co_await std::move(tanya);
        if (!diri)
            co_return;
        bertanya_ = false;
        boleh_ = boleh;
        if (boleh)
            jendela_->close();
    }

    QWidget *jendela_;
    QPointer<QWidget> konteks_;
    bool boleh_ = false;
    bool bertanya_ = false;
};

// A notice lists this many findings; a longer report is counted, and its list screens hold
// the rest.
constexpr qsizetype barisLaporan = 3;

// The texts of the first `n` findings, one a line.
QString teksBaris(const QList<jurnal_ragu::Laporan> &laporan, qsizetype n) {
    QStringList teks;
    for (qsizetype i = 0; i < qMin(n, laporan.size()); ++i)
        teks.append(laporan.at(i).teks);
    return teks.join(QLatin1Char('\n'));
}

QString judulLaporan(qsizetype jumlah, qsizetype ragu) {
    const QString awal = QStringLiteral("%1 simpanan yang belum pasti tercatat ").arg(jumlah);
    if (ragu == 0)
        return awal + QStringLiteral("sudah diperiksa.");
    return awal + QStringLiteral("diperiksa; %1 masih belum pasti.").arg(ragu);
}

// The first few findings of a long report, those still in doubt first (what the user must
// still look at), and how many more there are.
QString barisPertama(QList<jurnal_ragu::Laporan> laporan) {
    std::stable_partition(laporan.begin(), laporan.end(),
                          [](const jurnal_ragu::Laporan &l) { return !l.selesai; });
    return teksBaris(laporan, barisLaporan) +
           QStringLiteral("\n\u2026 dan %1 lainnya; lihat di daftar masing-masing.")
               .arg(laporan.size() - barisLaporan);
}

// The sign-in's report follows a notice still showing (the cashier's of a sale in doubt
// brought back onto the bill) rather than hide it.
void laporkanSetelahNotis(QWidget *shell, const QList<jurnal_ragu::Laporan> &laporan) {
    if (QWidget *tampil = notis::aktif(shell))
        QObject::connect(tampil, &QObject::destroyed, shell,
                         [shell, laporan] { tampilkanLaporan(shell, laporan); });
    else
        tampilkanLaporan(shell, laporan);
}

} // namespace

void tampilkanLaporan(QWidget *layar, const QList<jurnal_ragu::Laporan> &laporan) {
    if (!layar || laporan.isEmpty())
        return;
    const qsizetype ragu = std::count_if(laporan.cbegin(), laporan.cend(),
                                         [](const jurnal_ragu::Laporan &l) { return !l.selesai; });
    const bool panjang = laporan.size() > barisLaporan;
    notis::tampilkan(layar, {.judul = panjang ? judulLaporan(laporan.size(), ragu)
                                              : teksBaris(laporan, barisLaporan),
                             .sub = panjang ? barisPertama(laporan) : QString(),
                             .lebar = 520,
                             .lama = std::chrono::seconds(10),
                             .latarGalat = ragu > 0});
}

QCoro::Task<bool> bolehTutup(QWidget *konteks, TanyaTutup tanya) {
    auto dialog = dialog_standar::tampilDialog<bool>(
        konteks, [tanya](Penutup<bool> penutup) { return kartuTutup(tanya, std::move(penutup)); });
    const std::optional<bool> jawab = co_await std::move(dialog);
    co_return jawab.value_or(false);
}

TanyaTutup tanyaIsianKembali() {
    return {.judul = QStringLiteral("Buang isian yang dikembalikan?"),
            .teks = QStringLiteral("Isian ini tidak tercatat di server dan hanya ada di formulir "
                                   "ini; jika formulir ditutup, isiannya hilang."),
            .buang = QStringLiteral("Buang isian")};
}

std::optional<TanyaTutup> tanyaTutupForm(bool ragu, bool dikembalikan, const NamaForm &nama,
                                         std::optional<TanyaTutup> lain) {
    if (ragu)
        return TanyaTutup{
            .judul = QStringLiteral("Tutup ") + nama.rekaman.toLower() + QStringLiteral(" baru?"),
            .teks = nama.rekaman +
                    QStringLiteral(" ini mungkin sudah tercatat di server. Isian yang tadi "
                                   "dikirim tetap tersimpan di PC ini dan ditawarkan lagi di \"") +
                    nama.tombol +
                    QStringLiteral("\" berikutnya; server diperiksa dulu sebelum apa pun "
                                   "dikirim lagi."),
            .buang = QStringLiteral("Tutup")};
    if (dikembalikan)
        return tanyaIsianKembali();
    return lain;
}

QCoro::Task<bool> bolehTutupForm(QWidget *form, std::optional<TanyaTutup> tanya) {
    if (!tanya)
        co_return true;
    QPointer<QWidget> hidup(form);
    QCoro::Task<bool> jawab = bolehTutup(form, std::move(*tanya));
    const bool boleh = co_await std::move(jawab);
    co_return boleh && !hidup.isNull();
}

QCoro::Task<bool> bolehTutupForm(QWidget *form, bool dikembalikan) {
    return bolehTutupForm(form, dikembalikan ? std::optional(tanyaIsianKembali()) : std::nullopt);
}

QCoro::Task<void> selesaikanTertunda(QWidget *layar, QStringList jenis) {
    QPointer<QWidget> hidup(layar);
    QList<jurnal_ragu::Laporan> laporan;
    for (const QString &j : jenis) {
        QCoro::Task<QList<jurnal_ragu::Laporan>> periksa = jurnal_ragu::periksa(j);
        laporan.append(co_await std::move(periksa));
    }
    if (hidup)
        tampilkanLaporan(layar, laporan);
}

QCoro::Task<void> periksaSaatMasuk(QWidget *shell) {
    QPointer<QWidget> hidup(shell);
    QCoro::Task<QList<jurnal_ragu::Laporan>> periksa = jurnal_ragu::periksaSemua();
    const QList<jurnal_ragu::Laporan> laporan = co_await std::move(periksa);
    // Told from the event loop: a check with nothing to ask the server ends inside the
    // shell's constructor, before the shell lies in the window that shows the notice.
    if (hidup)
        QMetaObject::invokeMethod(
            shell, [shell, laporan] { laporkanSetelahNotis(shell, laporan); },
            Qt::QueuedConnection);
}

void jagaPenutupan(QWidget *jendela, QWidget *konteks) {
    new PenjagaTutup(jendela, konteks);
}

QCoro::Task<bool> bolehPergi(QWidget *konteks, QString lanjut) {
    QPointer<QWidget> tetap(konteks);
    QCoro::Task<QList<jurnal_ragu::Laporan>> periksa = jurnal_ragu::periksaSemua();
    const QList<jurnal_ragu::Laporan> laporan = co_await std::move(periksa);
    QCoro::Task<void> periksaProses = ragu_proses::periksaSemua();
    co_await std::move(periksaProses);
    if (!tetap)
        co_return false;
    QList<jurnal_ragu::Laporan> selesai;
    std::copy_if(laporan.cbegin(), laporan.cend(), std::back_inserter(selesai),
                 [](const jurnal_ragu::Laporan &l) { return l.selesai; });
    tampilkanLaporan(konteks, selesai);
    const QStringList ragu = semuaRagu(laporan);
    if (ragu.isEmpty())
        co_return true;
    QCoro::Task<std::optional<Pilihan>> tanya = tanyaKartu(
        konteks, ragu.join(QLatin1Char('\n')), QStringLiteral("Simpanan belum pasti tercatat"),
        jurnal_ragu::teksMasihRagu(ragu.size()),
        {{QStringLiteral("Kembali"), QStringLiteral("kembali-ragu"), Pilihan::simpanBaru},
         {lanjut, QStringLiteral("lanjut-ragu"), Pilihan::buka}});
    const std::optional<Pilihan> jawab = co_await std::move(tanya);
    co_return jawab == Pilihan::buka;
}

QCoro::Task<std::optional<Pilihan>> tanya(QWidget *konteks, QString rincian, QString kode,
                                          kiriman::Pertanyaan pertanyaan) {
    return tanyaKartu(konteks, std::move(rincian), pertanyaan.judul(), pertanyaan.teks(),
                       jawabanUntuk(kode, pertanyaan));
}

QCoro::Task<std::optional<Pilihan>> tanya(QWidget *konteks, QString rincian, QString kode) {
    return tanya(konteks, std::move(rincian), std::move(kode), kiriman::Pertanyaan{});
}

QCoro::Task<std::optional<Pilihan>> tanya(QWidget *konteks, QString rincian, Kata kata) {
    return tanyaKartu(
        konteks, std::move(rincian), std::move(kata.judul), std::move(kata.saran),
        {{kata.simpanBaru, QStringLiteral("simpan-baru"), Pilihan::simpanBaru},
         {kata.buka, QStringLiteral("buka-ragu"), Pilihan::buka}});
}

} // namespace dialog_ragu
