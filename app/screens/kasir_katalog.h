#pragma once
// The catalogue card of the cashier screen: the tabs "Jasa", "Part" and "Paket", the
// category chips, the Motor/Mobil switch of the direct-sale bill, a paged grid of
// catalogue or package cards, and the package contents dialog. It searches with the
// screen header's search field (KasirDesktop::kolomCari, which must exist before this
// panel is made) and adds to the bill on screen.

#include <QWidget>
#include <memory>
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
};
