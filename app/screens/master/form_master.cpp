#include "screens/master/form_master.h"

#include "screens/booking/dialog_booking.h"
#include "screens/master/daftar_master.h"
#include "services/api_klien.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"
#include "widgets/gulir_pas.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace form_master {

namespace {

using rakit::label;
using rakit::palet;

// Whether no reply came to the failed request.
bool tanpaBalasan(std::exception_ptr galat) {
    try {
        std::rethrow_exception(galat);
    } catch (const ApiException &e) {
        return e.status == 0;
    } catch (...) {
        return false;
    }
}

QWidget *garis(QWidget *induk) {
    auto *g = new QWidget(induk);
    g->setFixedHeight(1);
    g->setAutoFillBackground(true);
    QPalette p = g->palette();
    p.setColor(QPalette::Window, palet().garisLembut);
    g->setPalette(p);
    return g;
}

QCoro::Task<void> isiSetelah(QPointer<QObject> penjaga, QCoro::Task<QList<Pilihan>> opsi,
                             std::function<void(QList<Pilihan>)> pakai) {
    try {
        QList<Pilihan> daftar = co_await std::move(opsi);
        if (penjaga)
            pakai(std::move(daftar));
    } catch (...) {
        // Nothing to offer: the drop-down keeps what it holds.
    }
}

} // namespace

KerangkaForm::KerangkaForm(const Isi &isi, dialog_standar::Penutup<QString> penutup)
    : dialog_standar::KartuLebar(isi.lebar)
    , penutup_(std::move(penutup))
    , tanyaHapus_(isi.tanyaHapus)
    , teksHapus_(isi.teksHapus) {
    aturDekorasi(AppTheme::kartu(20, AppTheme::terpasang().dialog.warna));
    setMaximumHeight(720);
    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 22, 0, 16);
    kolom->setSpacing(12);
    QLabel *judul = label(isi.judul, 19, 800, palet().teks, this);
    judul->setContentsMargins(24, 0, 24, 0);
    kolom->addWidget(judul);

    auto *gulir = new GulirPas(this);
    auto *isiGulir = new QWidget;
    bidang_ = new QVBoxLayout(isiGulir);
    bidang_->setContentsMargins(24, 4, 24, 4);
    bidang_->setSpacing(12);
    galat_ = label({}, 12.5, 600, palet().galat, isiGulir);
    galat_->setObjectName(isi.kunciGalat);
    galat_->setWordWrap(true);
    galat_->hide();
    bidang_->addWidget(galat_);
    gulir->pasang(isiGulir);
    kolom->addWidget(gulir, 1);
    kolom->addWidget(garis(this));

    auto *tombol = new QHBoxLayout;
    tombol->setContentsMargins(24, 0, 24, 0);
    tombol->setSpacing(8);
    if (isi.tampilHapus) {
        hapus_ = new QPushButton(QStringLiteral("Hapus"), this);
        hapus_->setObjectName(isi.kunciHapus);
        AppTheme::aturJenis(hapus_, JenisTombol::bahaya);
        connect(hapus_, &QPushButton::clicked, this, [this] { tugas::jalankan(hapus()); });
        tombol->addWidget(hapus_);
    }
    tombol->addStretch(1);
    batal_ = new QPushButton(QStringLiteral("Batal"), this);
    batal_->setObjectName(isi.kunciSimpan + QStringLiteral("-batal"));
    AppTheme::aturJenis(batal_, JenisTombol::garis);
    connect(batal_, &QPushButton::clicked, this, [this] { batal(); });
    tombol->addWidget(batal_);
    simpan_ = new QPushButton(QStringLiteral("Simpan"), this);
    simpan_->setObjectName(isi.kunciSimpan);
    AppTheme::aturJenis(simpan_, JenisTombol::isi);
    simpan_->setMinimumWidth(96);
    auto *tataSimpan = new QHBoxLayout(simpan_);
    tataSimpan->setContentsMargins(0, 0, 0, 0);
    putaran_ = new Putaran(18, palet().diAtasPrimer, simpan_);
    tataSimpan->addWidget(putaran_, 0, Qt::AlignCenter);
    putaran_->hide();
    connect(simpan_, &QPushButton::clicked, this, [this] { tugas::jalankan(simpan()); });
    tombol->addWidget(simpan_);
    kolom->addLayout(tombol);
}

void KerangkaForm::aturSibuk(bool sibuk) {
    sibuk_ = sibuk;
    for (QPushButton *b : {hapus_, batal_})
        if (b)
            b->setEnabled(!sibuk);
    simpan_->setEnabled(!sibuk && bolehSimpan_);
    simpan_->setText(sibuk ? QString() : QStringLiteral("Simpan"));
    putaran_->setVisible(sibuk);
}

void KerangkaForm::aturBolehSimpan(bool boleh) {
    bolehSimpan_ = boleh;
    aturSibuk(sibuk_);
}

void KerangkaForm::aturGalat(const std::optional<QString> &galat) {
    galat_->setText(galat.value_or(QString()));
    galat_->setVisible(galat.has_value());
    // Under the fields, after any that the form added since.
    bidang_->removeWidget(galat_);
    bidang_->addWidget(galat_);
}

void KerangkaForm::gagal(std::exception_ptr galat) {
    aturSibuk(false);
    QString teks = dialog_booking::pesanGalatBooking(galat);
    if (tanpaBalasan(galat)) {
        mungkinTersimpan_ = true;
        teks +=
            QStringLiteral("\nData mungkin sudah tersimpan; cek daftar sebelum menyimpan lagi.");
    }
    aturGalat(teks);
}

QCoro::Task<void> KerangkaForm::simpan() {
    if (sibuk_)
        co_return;
    if (const std::optional<QString> galat = galatIsi()) {
        aturGalat(galat);
        co_return;
    }
    aturSibuk(true);
    QCoro::Task<void> t = kirimSibuk(kirimSimpan(), QStringLiteral("simpan"));
    co_await std::move(t);
}

QCoro::Task<void> KerangkaForm::hapus() {
    if (sibuk_)
        co_return;
    QPointer<KerangkaForm> diri(this);
    QCoro::Task<std::optional<bool>> tanya = konfirmasiHapus(this, tanyaHapus_, teksHapus_);
    const std::optional<bool> jawab = co_await std::move(tanya);
    if (!diri || !jawab.value_or(false) || sibuk_)
        co_return;
    aturSibuk(true);
    QCoro::Task<void> t = kirimSibuk(kirimHapus(), QStringLiteral("hapus"));
    co_await std::move(t);
}

QCoro::Task<void> KerangkaForm::kirimSibuk(QCoro::Task<void> kirim, QString hasil) {
    QPointer<KerangkaForm> diri(this);
    aturGalat(std::nullopt);
    try {
        co_await std::move(kirim);
        if (diri)
            penutup_.tutup(hasil);
    } catch (...) {
        if (diri)
            gagal(std::current_exception());
    }
}

void KerangkaForm::batal() {
    if (mungkinTersimpan_)
        penutup_.tutup(daftar_master::hasilMuatUlang);
    else
        penutup_.batal();
}

void KerangkaForm::keyPressEvent(QKeyEvent *e) {
    if (e->key() != Qt::Key_Escape) {
        dialog_standar::KartuLebar::keyPressEvent(e);
        return;
    }
    // While busy the save would end unseen; after a lost reply the list must reload.
    e->accept();
    if (!sibuk_)
        batal();
}

QCoro::Task<std::optional<QString>>
buka(QWidget *konteks, std::function<QWidget *(dialog_standar::Penutup<QString>)> buat) {
    dialog_standar::Opsi opsi{.barrierDismissible = false, .jarakTepi = QMargins(20, 20, 20, 20)};
    QCoro::Task<std::optional<QString>> t =
        dialog_standar::tampilDialog<QString>(konteks, std::move(buat), opsi);
    co_return co_await std::move(t);
}

void isiNanti(QObject *penjaga, QCoro::Task<QList<Pilihan>> opsi,
              std::function<void(QList<Pilihan>)> pakai) {
    tugas::jalankan(isiSetelah(penjaga, std::move(opsi), std::move(pakai)));
}

QCoro::Task<std::optional<bool>> konfirmasiHapus(QWidget *konteks, QString judul, QString teks) {
    QCoro::Task<std::optional<bool>> t = dialog_standar::tampilDialog<bool>(
        konteks, [judul, teks](dialog_standar::Penutup<bool> penutup) -> QWidget * {
            auto *kartu = new dialog_standar::KartuLebar(420);
            kartu->setObjectName(QStringLiteral("konfirmasi-hapus"));
            auto *kolom = new QVBoxLayout(kartu);
            kolom->setContentsMargins(24, 22, 24, 18);
            kolom->setSpacing(10);
            QLabel *j = label(judul, 17, 800, palet().teks, kartu);
            j->setWordWrap(true);
            kolom->addWidget(j);
            QLabel *t = label(teks, 13, 400, palet().teksKedua, kartu);
            t->setWordWrap(true);
            kolom->addWidget(t);
            auto *baris = new QHBoxLayout;
            baris->addStretch(1);
            auto *kembali = new QPushButton(QStringLiteral("Kembali"), kartu);
            kembali->setObjectName(QStringLiteral("konfirmasi-kembali"));
            AppTheme::aturJenis(kembali, JenisTombol::garis);
            QObject::connect(kembali, &QPushButton::clicked, kartu,
                             [penutup] { penutup.tutup(false); });
            auto *hapus = new QPushButton(QStringLiteral("Hapus"), kartu);
            hapus->setObjectName(QStringLiteral("konfirmasi-hapus-ya"));
            AppTheme::aturJenis(hapus, JenisTombol::bahaya);
            QObject::connect(hapus, &QPushButton::clicked, kartu,
                             [penutup] { penutup.tutup(true); });
            baris->addWidget(kembali);
            baris->addWidget(hapus);
            kolom->addSpacing(6);
            kolom->addLayout(baris);
            return kartu;
        });
    co_return co_await std::move(t);
}

QWidget *bidang(const QString &teksLabel, QWidget *kontrol, const QString &bawah) {
    auto *w = new QWidget;
    auto *kolom = new QVBoxLayout(w);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(5);
    kolom->addWidget(label(teksLabel, 12, 600, palet().teksKedua, w));
    kontrol->setParent(w);
    kolom->addWidget(kontrol);
    if (!bawah.isEmpty())
        kolom->addWidget(label(bawah, 11.5, 400, palet().teksRedup, w));
    return w;
}

QWidget *berdampingan(QWidget *kiri, QWidget *kanan) {
    auto *w = new QWidget;
    auto *baris = new QHBoxLayout(w);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(12);
    baris->addWidget(kiri, 1, Qt::AlignTop);
    baris->addWidget(kanan, 1, Qt::AlignTop);
    return w;
}

QLineEdit *medan(const QString &kunci, const QString &hint) {
    auto *m = new QLineEdit;
    m->setObjectName(kunci);
    m->setPlaceholderText(hint);
    return m;
}

void pasangImbuhan(QLineEdit *m, const QString &imbuhan, bool awalan) {
    const QString nama = QStringLiteral("imbuhan");
    delete m->findChild<QLabel *>(nama, Qt::FindDirectChildrenOnly);
    m->setTextMargins(0, 0, 0, 0);
    if (imbuhan.isEmpty())
        return;
    QLabel *l = label(imbuhan, 13, 600, palet().teksRedup, m);
    l->setObjectName(nama);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int lebar = l->fontMetrics().horizontalAdvance(imbuhan) + 2;
    const int tepi = 12;
    l->setFixedWidth(lebar);
    if (awalan)
        m->setTextMargins(lebar + 2, 0, 0, 0);
    else
        m->setTextMargins(0, 0, lebar + 2, 0);
    l->setAlignment(Qt::AlignVCenter | (awalan ? Qt::AlignLeft : Qt::AlignRight));
    // Placed now and on every resize of the field.
    const auto letak = [m, l, awalan, lebar, tepi] {
        l->setGeometry(awalan ? tepi : m->width() - tepi - lebar, 0, lebar, m->height());
    };
    letak();
    class Pengawas : public QObject {
    public:
        Pengawas(std::function<void()> f, QObject *induk)
            : QObject(induk)
            , f_(std::move(f)) {}
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
                f_();
            return false;
        }

    private:
        std::function<void()> f_;
    };
    m->installEventFilter(new Pengawas(letak, l));
    l->show();
}

QComboBox *pilihan(const QString &kunci) {
    auto *k = new QComboBox;
    k->setObjectName(kunci);
    // As tall as the text fields beside and above it.
    k->setMinimumHeight(QLineEdit().sizeHint().height());
    return k;
}

void isiPilihan(QComboBox *kotak, const QList<Pilihan> &opsi, std::optional<qint64> id) {
    const QSignalBlocker diam(kotak);
    kotak->clear();
    for (const Pilihan &p : opsi)
        kotak->addItem(p.nama, p.id);
    kotak->setCurrentIndex(id ? kotak->findData(*id) : -1);
}

Kapital::Kapital(bool perKata, QObject *induk)
    : QValidator(induk)
    , perKata_(perKata) {}

QValidator::State Kapital::validate(QString &teks, int &) const {
    if (!perKata_) {
        teks = teks.toUpper();
        return Acceptable;
    }
    for (qsizetype i = 0; i < teks.size(); ++i)
        if (i == 0 || teks[i - 1].isSpace())
            teks[i] = teks[i].toUpper();
    return Acceptable;
}

const QValidator *validatorAngka() {
    static const auto *v =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")));
    return v;
}

} // namespace form_master
