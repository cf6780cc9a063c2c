#include "screens/work_order/antrean_desktop.h"

#include "data/sesi.h"
#include "data/wo_api.h"
#include "data/wo_state.h"
#include "screens/bagian_shell.h"
#include "screens/work_order/panel_wo.h"
#include "services/layanan.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int lebarLebar = 420;
constexpr int lebarSempit = 360;
// Windows at least this wide give the wide panel.
constexpr int batasJendelaLebar = 1280;

bool terbuka(const WorkOrder &wo) {
    return wo.tahap != TahapWo::selesai && wo.tahap != TahapWo::dibatalkan;
}

QString teksBaris(const WorkOrder &wo) {
    return wo.kode + QStringLiteral(" · ") + wo.plat + QStringLiteral(" · ") + wo.pelanggan +
           QStringLiteral(" · ") + work_order::labelTahap(wo.tahap);
}

} // namespace

struct AntreanDesktop::Isi {
    AntreanDesktop *layar;
    Pengguna pengguna;
    std::function<void()> bayar;
    std::optional<QString> dipilih{};
    QListWidget *daftar = nullptr;
    QHBoxLayout *baris = nullptr;
    QWidget *panel = nullptr; // a PanelWo, or null

    int lebarPanel() const {
        return layar->window()->width() >= batasJendelaLebar ? lebarLebar : lebarSempit;
    }

    void ambilPilihan() {
        const std::optional<QString> kode = wo_state::woDipilihAntrean().nilai();
        if (!kode)
            return;
        wo_state::woDipilihAntrean().setel(std::nullopt);
        dipilih = kode;
        segarkan();
    }

    void segarkanDaftar() {
        const QSignalBlocker tahan(daftar);
        daftar->clear();
        for (const WorkOrder &wo : wo_state::daftarWo().nilai()) {
            if (!terbuka(wo))
                continue;
            auto *item = new QListWidgetItem(teksBaris(wo), daftar);
            item->setData(Qt::UserRole, wo.kode);
            if (wo.kode == dipilih)
                item->setSelected(true);
        }
    }

    // The panel follows the selection and the newest copy of its work order; a selection
    // whose work order is not in the list shows no panel but stays.
    void segarkan() {
        segarkanDaftar();
        const std::optional<WorkOrder> wo =
            dipilih ? wo_state::cariWo(*dipilih) : std::optional<WorkOrder>();
        auto *panelWo = qobject_cast<PanelWo *>(panel);
        if (!wo) {
            bagian_shell::lepasNanti(panel);
            return;
        }
        if (panelWo) {
            panelWo->aturWo(*wo);
            return;
        }
        QPointer<AntreanDesktop> diri(layar);
        panel = new PanelWo(
            *wo, pengguna,
            [diri] {
                if (!diri)
                    return;
                diri->isi_->dipilih.reset();
                diri->isi_->segarkan();
            },
            bayar, lebarPanel(), layar);
        baris->addWidget(panel);
        panel->show();
    }
};

AntreanDesktop::AntreanDesktop(Pengguna pengguna, std::function<void()> bayar, QWidget *induk)
    : QWidget(induk)
    , isi_(new Isi{.layar = this, .pengguna = std::move(pengguna), .bayar = std::move(bayar)}) {
    setObjectName(QStringLiteral("halaman-antrean"));
    const Palet &w = AppTheme::terpasang().warna;
    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(24, 20, 24, 24);
    kolom->setSpacing(12);
    auto *atas = new QHBoxLayout;
    auto *judul = new QLabel(QStringLiteral("Work Order"), this);
    judul->setObjectName(QStringLiteral("judul-halaman"));
    AppTheme::aturTeks(judul, 20, 800, w.teks);
    atas->addWidget(judul);
    atas->addStretch(1);
    if (layanan::api()) {
        // Mechanics have no cashier screen and its strip: this is their reload.
        auto *muat = new QPushButton(QStringLiteral("Muat ulang"), this);
        muat->setObjectName(QStringLiteral("muat-ulang-wo"));
        muat->setCursor(Qt::PointingHandCursor);
        connect(muat, &QPushButton::clicked, this,
                [] { tugas::jalankan(wo_api::muatUlangWo(true)); });
        atas->addWidget(muat);
    }
    kolom->addLayout(atas);

    isi_->baris = new QHBoxLayout;
    isi_->baris->setSpacing(16);
    isi_->daftar = new QListWidget(this);
    isi_->daftar->setObjectName(QStringLiteral("daftar-wo"));
    isi_->daftar->setFont(AppTheme::font(13.5, 600));
    isi_->daftar->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(isi_->daftar, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        isi_->dipilih = item->data(Qt::UserRole).toString();
        isi_->segarkan();
    });
    isi_->baris->addWidget(isi_->daftar, 1);
    kolom->addLayout(isi_->baris, 1);

    wo_state::daftarWo().dengar(this, [this] { isi_->segarkan(); });
    // Also a code set before the page existed.
    wo_state::woDipilihAntrean().dengar(this, [this] { isi_->ambilPilihan(); });
    sesi::penggunaAktif().dengar(this, [this] {
        const std::optional<Pengguna> &aktif = sesi::penggunaAktif().nilai();
        if (!aktif || aktif->id != isi_->pengguna.id)
            return;
        isi_->pengguna = *aktif;
        if (auto *p = qobject_cast<PanelWo *>(isi_->panel))
            p->aturPengguna(*aktif);
    });
    isi_->segarkan();
    isi_->ambilPilihan();
    tugas::jalankan(wo_api::muatUlangWo());
}

AntreanDesktop::~AntreanDesktop() = default;

void AntreanDesktop::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    if (auto *p = qobject_cast<PanelWo *>(isi_->panel))
        p->aturLebar(isi_->lebarPanel());
}
