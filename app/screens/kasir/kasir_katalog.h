#pragma once
// The catalogue card of the cashier screen: its header (KepalaKatalog: tabs, category
// chips, the Motor/Mobil switch of the direct-sale bill), a paged grid (kisi_katalog) of
// catalogue or package cards (kartu_katalog), and the package dialogs (dialog_katalog). It
// searches with the screen header's search field (KasirDesktop::kolomCari, which must exist
// before this panel is made) and adds to the bill on screen; Enter there, which a barcode
// scanner sends after the code, adds the one entry that answers.

#include "data/api/master_wo_api.h"
#include "data/api/paket_katalog.h"
#include "models/kasir.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class KasirDesktop;

class PanelKatalog : public QWidget {
    Q_OBJECT
public:
    explicit PanelKatalog(KasirDesktop &layar, QWidget *induk = nullptr);
    ~PanelKatalog() override;

    // The first loads of the screen's start (server mode: catalogue and categories).
    void mulai();
    // Reloads the catalogue; server mode only, otherwise returns at once. Never fails.
    QCoro::Task<void> muatKatalog();

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;

    // Shows the state as it stands: tabs, chips, progress, switch, body and footer.
    void segarkan();
    void saatCariBerubah(const QString &teks);
    void ikutiDraft();
    void gantiJenis(JenisItem jenis);
    void bukaTabPaket();
    void pilihKategori(std::optional<KategoriKatalog> kategori);
    void pilihHalaman(int halaman);
    void pilihUkuran(int ukuran);
    void tambahKeNota(const ItemKatalog &entri);
    // One unit of `entri` onto the bill on screen, as the card's "Tambah" allows; a refusal
    // is told. Gives the quantity the bill held before, none when refused.
    std::optional<double> tambahSatu(const ItemKatalog &entri);
    // Enter in the search field, which a barcode scanner sends after the code: searches at
    // once and adds the one entry that answers.
    QCoro::Task<void> cariSekarang();
    void ambilJawaban(const QString &kode, const QList<ItemKatalog> &daftar);
    // The catalogue load; gives its reply (also when a newer load has taken the screen),
    // none on failure or when the screen has gone.
    QCoro::Task<std::optional<QList<ItemKatalog>>> cariKatalog();
    // The loads and actions below never fail.
    QCoro::Task<void> muatKategori();
    QCoro::Task<void> muatPaket();
    QCoro::Task<void> gantiUnit(JenisUnit unit);
    // The package's lines priced for `unit`; a failure is told in a toast and gives nothing.
    QCoro::Task<std::optional<DetailPaket>> muatDetail(PaketKatalog paket, JenisUnit unit);
    QCoro::Task<void> infoPaket(PaketKatalog paket);
    QCoro::Task<void> tambahPaket(PaketKatalog paket);
};
