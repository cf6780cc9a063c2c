// The stacking layout of a long list: items at their own heights for the width, in order,
// the hidden ones left out, never squeezed by a parent that has less room for a moment, and
// measured afresh when an item's height changes.

#include "widgets/tata_tumpuk.h"

#include <QTest>

namespace {

// A row whose height halves as its width doubles, as wrapping text does.
class Baris : public QWidget {
public:
    Baris(int luas, QWidget *induk)
        : QWidget(induk)
        , luas_(luas) {
        QSizePolicy p = sizePolicy();
        p.setHeightForWidth(true);
        setSizePolicy(p);
    }

    void aturLuas(int luas) {
        luas_ = luas;
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override { return luas_ / std::max(lebar, 1); }
    QSize sizeHint() const override { return {100, heightForWidth(100)}; }

private:
    int luas_;
};

struct Kolom {
    QWidget induk;
    TataTumpuk *tata = new TataTumpuk(&induk, 10);
    QList<Baris *> baris;

    explicit Kolom(std::initializer_list<int> luas) {
        for (int l : luas) {
            baris.append(new Baris(l, &induk));
            tata->addWidget(baris.last());
        }
    }

    QList<QRect> kotak() const {
        QList<QRect> hasil;
        for (const Baris *b : baris)
            hasil.append(b->isHidden() ? QRect() : b->geometry());
        return hasil;
    }
};

} // namespace

class UjiTataTumpuk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tumpukDanTinggi() {
        Kolom k{4000, 8000, 2000};
        QCOMPARE(k.tata->heightForWidth(200), 20 + 10 + 40 + 10 + 10);
        QCOMPARE(k.tata->heightForWidth(400), 10 + 10 + 20 + 10 + 5);
        k.tata->setGeometry(QRect(5, 7, 200, 90));
        QCOMPARE(k.kotak(), (QList<QRect>{QRect(5, 7, 200, 20), QRect(5, 37, 200, 40),
                                          QRect(5, 87, 200, 10)}));
        // Hidden rows take no room and no gap.
        k.baris[1]->hide();
        QCOMPARE(k.tata->heightForWidth(200), 20 + 10 + 10);
        k.tata->setGeometry(QRect(0, 0, 200, 40));
        QCOMPARE(k.kotak(), (QList<QRect>{QRect(0, 0, 200, 20), QRect(), QRect(0, 30, 200, 10)}));
    }

    // Fault: given less height than the rows need (the list before its scroll area grows it),
    // a box layout squeezed every row, and each was laid out again at its full height a pass
    // later.
    void kurangRuangTidakMenekan() {
        Kolom k{4000, 8000, 2000};
        k.tata->setGeometry(QRect(0, 0, 200, 90));
        const QList<QRect> penuh = k.kotak();
        k.tata->setGeometry(QRect(0, 0, 200, 30));
        QCOMPARE(k.kotak(), penuh);
    }

    // Fault: a height kept from before a row changed made the list too short for it.
    void tinggiBaruDiukur() {
        Kolom k{4000, 8000};
        QCOMPARE(k.tata->heightForWidth(200), 20 + 10 + 40);
        k.baris[0]->aturLuas(12000);
        QCOMPARE(k.tata->heightForWidth(200), 60 + 10 + 40);
        QCOMPARE(k.induk.heightForWidth(200), 60 + 10 + 40);
    }
};

QTEST_MAIN(UjiTataTumpuk)
#include "tata_tumpuk_test.moc"
