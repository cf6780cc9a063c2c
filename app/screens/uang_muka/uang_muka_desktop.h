#pragma once
// Deposits: the module page "Uang Muka". Which actions a user may take is the server's word:
// the rights sent with the deposit list govern the receive and refund buttons.

#include <QScrollArea>
#include <memory>

// The module page "Uang Muka": key figures, filter chips, search and the deposit list,
// paged by "Muat lebih banyak". When it opens it settles the receipts left in doubt that no
// form holds and says what it found; "Terima uang muka" waits for that check. A load that
// fails keeps the rows and figures of the one before, marked as maybe old (none before: no
// figure is shown).
class UangMukaDesktop : public QScrollArea {
    Q_OBJECT
public:
    explicit UangMukaDesktop(QWidget *induk = nullptr);
    ~UangMukaDesktop() override;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};
