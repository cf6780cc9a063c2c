#pragma once
// Deposits: the module page "Uang Muka". Which actions a user may take is the server's word:
// the rights sent with the deposit list govern the receive and refund buttons.

#include <QScrollArea>
#include <memory>

// The module page "Uang Muka": key figures, filter chips, search and the deposit list,
// paged by "Muat lebih banyak". When it opens it settles the receipts left in doubt that no
// form holds and says what it found; "Terima uang muka" waits for that check. A reload
// after a change that fails keeps the rows, with a note that they and the figures may be
// old.
class UangMukaDesktop : public QScrollArea {
    Q_OBJECT
public:
    explicit UangMukaDesktop(QWidget *induk = nullptr);
    ~UangMukaDesktop() override;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};
