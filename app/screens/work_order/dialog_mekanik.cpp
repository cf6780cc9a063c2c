#include "screens/work_order/dialog_mekanik.h"

#include "data/keadaan/wo_state.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialog_mekanik {

namespace {

using kartu_kirim::KartuKirim;
using kartu_kirim::Kirim;
using kartu_kirim::lebarTanya;
using kartu_kirim::Penutup;
using rakit::palet;

const Aksen &aksenMekanik(StatusMekanik s) {
    switch (s) {
    case StatusMekanik::tersedia:
        return Aksen::hijau();
    case StatusMekanik::hampir:
        return Aksen::kuning();
    case StatusMekanik::sibuk:
        break;
    }
    return Aksen::merah();
}

// One mechanic of the picker: the initial on a disc in the colour of availability, the
// name and the note.
class BarisMekanik : public QAbstractButton {
public:
    BarisMekanik(const MekanikMaster &m, const QString &nama, QWidget *induk)
        : QAbstractButton(induk)
        , mekanik_(m) {
        setObjectName(nama);
        setText(m.nama);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(56);
    }
    QSize sizeHint() const override { return {lebarTanya - 48, 56}; }
    const QString &nama() const { return mekanik_.nama; }
    void aturTerpilih(bool terpilih) {
        terpilih_ = terpilih;
        update();
    }
    // The work order's mechanic as the server has it, marked beside the name.
    void aturKini(bool kini) {
        kini_ = kini;
        setAccessibleDescription(kini ? teksKini() : QString());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = palet();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (terpilih_ || underMouse() || hasFocus()) {
            p.setPen(terpilih_ ? QPen(w.primer, 1.4) : QPen(Qt::NoPen));
            p.setBrush(denganAlfa(w.primer, terpilih_ ? 0.08 : 0.05));
            p.drawRoundedRect(r, 12, 12);
        }
        const Aksen &a = aksenMekanik(mekanik_.status);
        const QRectF bulat(10, (height() - 36) / 2.0, 36, 36);
        p.setPen(Qt::NoPen);
        p.setBrush(a.lembut);
        p.drawEllipse(bulat);
        p.setPen(a.tua);
        p.setFont(AppTheme::font(14, 800));
        const QString inisial =
            mekanik_.nama.isEmpty() ? QStringLiteral("?") : mekanik_.nama.left(1).toUpper();
        p.drawText(bulat, Qt::AlignCenter, inisial);
        const QRectF teks(56, 8, width() - 66, height() - 16);
        p.setPen(w.teks);
        p.setFont(AppTheme::font(13.5, 700));
        p.drawText(teks, Qt::AlignLeft | Qt::AlignTop, mekanik_.nama);
        p.setPen(w.teksRedup);
        p.setFont(AppTheme::font(12));
        p.drawText(teks, Qt::AlignLeft | Qt::AlignBottom, mekanik_.catatan);
        if (kini_) {
            p.setPen(w.primer);
            p.setFont(AppTheme::font(11.5, 700));
            p.drawText(teks, Qt::AlignRight | Qt::AlignTop, teksKini());
        }
    }

private:
    static QString teksKini() { return QStringLiteral("Saat ini"); }

    MekanikMaster mekanik_;
    bool terpilih_ = false;
    bool kini_ = false;
};

// `mekanikKini`: the mechanic the work order has now, as the shared list holds it.
class DialogMekanik : public KartuKirim<MekanikMaster> {
public:
    DialogMekanik(const WorkOrder &wo, const QList<MekanikMaster> &mekanik,
                  std::function<std::optional<QString>()> mekanikKini,
                  Penutup<MekanikMaster> penutup, Kirim<MekanikMaster> kirim)
        : KartuKirim(lebarTanya, QStringLiteral("dialog-mekanik"), std::move(penutup),
                     std::move(kirim))
        , mekanikKini_(std::move(mekanikKini)) {
        tambahJudul(QStringLiteral("Tugaskan mekanik · ") + wo.kode);
        if (mekanik.isEmpty())
            tata_->addWidget(rakit::label(QStringLiteral("Belum ada mekanik."), 13.5, 400,
                                          palet().teksRedup, this,
                                          QStringLiteral("tanpa-mekanik")));
        for (qsizetype i = 0; i < mekanik.size(); ++i) {
            const MekanikMaster m = mekanik.at(i);
            auto *baris = new BarisMekanik(m, QStringLiteral("mekanik-%1").arg(i), this);
            connect(baris, &QAbstractButton::clicked, this, [this, m] {
                dipilih_ = m.nama;
                this->kirim(m);
            });
            tata_->addWidget(baris);
            tata_->addSpacing(4);
            baris_.append(baris);
        }
        tambahPesan();
        tata_->addSpacing(14);
        auto *bawah = new QHBoxLayout;
        bawah->addStretch(1);
        batal_ = rakit::tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"),
                               this);
        connect(batal_, &QPushButton::clicked, this, [this] { batal(); });
        bawah->addWidget(batal_);
        tata_->addLayout(bawah);
        tandai(wo.mekanik, wo.mekanik);
    }

protected:
    void kunci(bool terkunci) override {
        for (QWidget *b : std::as_const(baris_))
            b->setEnabled(!terkunci);
        batal_->setEnabled(!terkunci);
        // After a send that failed the work order may hold another mechanic than it did: the
        // one the server has is marked. It is also the one chosen, unless the refusal was only
        // that another desk had changed the mechanic: the pick tapped then still stands.
        if (!terkunci) {
            const std::optional<QString> kini = mekanikKini_();
            tandai(kini, ditolakBerubah() ? dipilih_ : kini);
        }
    }

private:
    // Marks `kini`, the work order's mechanic, and shows `pilihan` as chosen, giving it the
    // focus. A focused entry is drawn lit: only the chosen one may start so, and without one
    // no entry is chosen (nor taken by Enter).
    void tandai(const std::optional<QString> &kini, const std::optional<QString> &pilihan) {
        fokus_ = batal_;
        for (BarisMekanik *b : std::as_const(baris_)) {
            b->aturKini(kini == b->nama());
            const bool dia = pilihan == b->nama() && fokus_ == batal_;
            b->aturTerpilih(dia);
            if (dia)
                fokus_ = b;
        }
        fokus_->setFocus();
    }

    std::function<std::optional<QString>()> mekanikKini_;
    std::optional<QString> dipilih_; // the mechanic last tapped
    QList<BarisMekanik *> baris_;
    QPushButton *batal_ = nullptr;
    QWidget *fokus_ = nullptr;
};

} // namespace

QCoro::Task<std::optional<MekanikMaster>> pilihMekanik(QWidget *konteks, WorkOrder wo,
                                                       QList<MekanikMaster> mekanik,
                                                       Kirim<MekanikMaster> kirim) {
    const WorkOrder sekarang = std::move(wo);
    const QList<MekanikMaster> daftar = std::move(mekanik);
    std::function<std::optional<QString>()> mekanikKini = [sekarang] {
        const std::optional<WorkOrder> kini = wo_state::cariWo(sekarang.kode);
        return kini ? kini->mekanik : sekarang.mekanik;
    };
    dialog_standar::Pembangun<MekanikMaster> bangunDialog =
        [sekarang, daftar, mekanikKini, kirim](Penutup<MekanikMaster> penutup) {
            return new DialogMekanik(sekarang, daftar, mekanikKini, std::move(penutup), kirim);
        };
    co_return co_await dialog_standar::tampilDialog<MekanikMaster>(konteks, std::move(bangunDialog),
                                                                   kartu_kirim::opsiKirim);
}

} // namespace dialog_mekanik
