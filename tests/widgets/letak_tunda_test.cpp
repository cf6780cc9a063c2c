// Places for parts a form makes the first time they show: a part takes its place in the column
// and on Tab whichever is made first, a place that held the part's room gives it up to the
// part, and a failure's "Coba lagi" goes on Tab before what follows it.

#include "widgets/galat_ulang.h"
#include "widgets/letak_tunda.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using letak_tunda::Letak;
using letak_tunda::letakDi;

namespace {

// A column of two fields with three places between them, shown in a window of its own.
struct Kolom {
    QWidget jendela;
    QVBoxLayout *tata = new QVBoxLayout(&jendela);
    QLineEdit *atas = new QLineEdit(&jendela);
    std::array<Letak, 3> letak;
    QLineEdit *bawah = nullptr;

    explicit Kolom(int ruang = 0) {
        tata->setSpacing(10);
        tata->addWidget(atas);
        for (Letak &l : letak)
            l = letakDi(tata, ruang);
        bawah = new QLineEdit(&jendela);
        tata->addWidget(bawah);
        tata->addStretch(1);
        jendela.show();
    }

    // The widgets that Tab stops at, from the top field on.
    QList<QWidget *> urutanTab() const {
        QList<QWidget *> urutan{atas};
        for (QWidget *w = atas->nextInFocusChain(); w != atas; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                urutan.append(w);
        return urutan;
    }
};

} // namespace

class UjiLetakTunda : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Parts made in any order stand, in the column and on Tab, in the order of their places.
    void urutanTetap_data() {
        QTest::addColumn<QList<int>>("dibuat");
        QTest::newRow("berurutan") << QList<int>{0, 1, 2};
        QTest::newRow("terbalik") << QList<int>{2, 1, 0};
        QTest::newRow("tengah dulu") << QList<int>{1, 2, 0};
    }
    void urutanTetap() {
        QFETCH(QList<int>, dibuat);
        Kolom k;
        std::array<QPushButton *, 3> bagian{};
        for (int i : dibuat) {
            const Letak &l = k.letak.at(i);
            bagian.at(i) = new QPushButton(QString::number(i), l.induk());
            bagian.at(i)->setFocusPolicy(Qt::StrongFocus);
            l.isi(bagian.at(i));
            letak_tunda::sisipkanTab(
                bagian.at(i),
                letak_tunda::pertamaAda({i < 2 ? bagian.at(i + 1) : nullptr,
                                         i < 1 ? bagian.at(i + 2) : nullptr, k.bawah}));
            bagian.at(i)->show();
        }
        for (int i = 0; i < 3; ++i)
            QCOMPARE(k.tata->indexOf(bagian.at(i)), k.tata->indexOf(k.letak.at(i).tanda) - 1);
        QVERIFY(k.tata->indexOf(bagian.at(0)) < k.tata->indexOf(bagian.at(1)));
        QVERIFY(k.tata->indexOf(bagian.at(1)) < k.tata->indexOf(bagian.at(2)));
        QCOMPARE(k.urutanTab(),
                 (QList<QWidget *>{k.atas, bagian.at(0), bagian.at(1), bagian.at(2), k.bawah}));
    }

    // A part with several fields goes on Tab before what follows it in the order it has them,
    // also a field made after the others that stands first, and stays so placed again.
    void bagianBerisiBanyak_data() {
        QTest::addColumn<bool>("pertamaTerakhir"); // its first field is made last
        QTest::addColumn<int>("kali");
        QTest::newRow("berurutan") << false << 1;
        QTest::newRow("pertama dibuat terakhir") << true << 1;
        QTest::newRow("ditempatkan lagi") << true << 2;
    }
    void bagianBerisiBanyak() {
        QFETCH(bool, pertamaTerakhir);
        QFETCH(int, kali);
        Kolom k;
        auto *bagian = new QWidget(k.letak.at(1).induk());
        auto *tata = new QVBoxLayout(bagian);
        std::array<QLineEdit *, 3> medan{};
        for (int i : pertamaTerakhir ? std::array{1, 2, 0} : std::array{0, 1, 2})
            medan.at(i) = new QLineEdit(bagian);
        for (QLineEdit *m : medan)
            tata->addWidget(m);
        if (pertamaTerakhir)
            letak_tunda::sisipkanTab(medan.at(0), medan.at(1));
        k.letak.at(1).isi(bagian);
        for (int i = 0; i < kali; ++i)
            letak_tunda::sisipkanTab(letak_tunda::tabDi(bagian), k.bawah);
        bagian->show();
        QCOMPARE(k.urutanTab(),
                 (QList<QWidget *>{k.atas, medan.at(0), medan.at(1), medan.at(2), k.bawah}));
        QCOMPARE(letak_tunda::tabPertama(bagian), medan.at(0));
    }

    // A place holding its part's room (the spacing before it included) keeps the field under it
    // where the part will push it, and gives the room up to the part: nothing moves.
    void ruangDiserahkan() {
        const int ruang = 40;
        Kolom k(ruang);
        k.tata->activate();
        const int yAwal = k.bawah->y();
        QLabel *isi = new QLabel(QStringLiteral("isi"), k.letak.at(0).induk());
        isi->setFixedHeight(ruang - k.tata->spacing());
        k.letak.at(0).isi(isi);
        isi->show();
        k.tata->activate();
        QCOMPARE(k.letak.at(0).tanda->sizeHint().height(), 0);
        QCOMPARE(k.bawah->y(), yAwal);
    }

    // A failure is made at its place the first time there is one, its "Coba lagi" on Tab
    // before the widget that follows it, and hides while there is none.
    void galatDiTempatnya() {
        Kolom k;
        int ulang = 0;
        galat_ulang::GalatUlang galat({.letak = k.letak.at(1), .berikut = [&k] { return k.bawah; }},
                                      QStringLiteral("galat"), QStringLiteral("ulang"),
                                      [&ulang] { ++ulang; });
        galat.atur(std::nullopt);
        QVERIFY(!k.jendela.findChild<QLabel *>(QStringLiteral("galat")));
        galat.atur(QStringLiteral("Server tidak menjawab."));
        auto *teks = k.jendela.findChild<QLabel *>(QStringLiteral("galat"));
        auto *tombol = k.jendela.findChild<QPushButton *>(QStringLiteral("ulang"));
        QVERIFY(teks && tombol);
        QCOMPARE(teks->text(), QStringLiteral("Server tidak menjawab."));
        QVERIFY(tombol->isVisibleTo(&k.jendela));
        QCOMPARE(k.tata->indexOf(tombol->parentWidget()), k.tata->indexOf(k.letak.at(1).tanda) - 1);
        QCOMPARE(k.urutanTab().indexOf(tombol) + 1, k.urutanTab().indexOf(k.bawah));
        QTest::mouseClick(tombol, Qt::LeftButton);
        QCOMPARE(ulang, 1);
        galat.atur(std::nullopt);
        QVERIFY(!tombol->isVisibleTo(&k.jendela));
    }
};

QTEST_MAIN(UjiLetakTunda)
#include "letak_tunda_test.moc"
