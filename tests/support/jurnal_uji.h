#pragma once
// The journal of writes in doubt as a test starts it: empty, in the test's own home, so
// that a doubt one test left is not met by the next. `prosesBaru` reads the same database
// anew, as a second start of the program on this PC would.

#include "data/ragu/jurnal_ragu.h"
#include "support/widget_uji.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <functional>

namespace uji {

inline void jurnalKosong() {
    const QString berkas = jurnal_ragu::berkas();
    jurnal_ragu::tutup();
    for (const char *akhiran : {"", "-wal", "-shm"})
        QFile::remove(berkas + QLatin1String(akhiran));
    jurnal_ragu::pesan().setel(std::nullopt);
    jurnal_ragu::buka(berkas);
}

// While it lives, the journal cannot be written: it is opened where no folder can be made (a
// file stands in the way), as on a PC whose data folder is broken. Then the journal the test
// had is opened again.
class JurnalTakTertulis {
public:
    JurnalTakTertulis()
        : asal_(jurnal_ragu::berkas()) {
        QFile penghalang(asal_ + QStringLiteral(".penghalang"));
        penghalang.open(QIODevice::WriteOnly);
        jurnal_ragu::buka(penghalang.fileName() + QStringLiteral("/ragu.db"));
        jurnal_ragu::pesan().setel(std::nullopt);
    }
    ~JurnalTakTertulis() {
        QFile::remove(asal_ + QStringLiteral(".penghalang"));
        jurnal_ragu::buka(asal_);
    }
    JurnalTakTertulis(const JurnalTakTertulis &) = delete;
    JurnalTakTertulis &operator=(const JurnalTakTertulis &) = delete;

private:
    QString asal_;
};

inline void prosesBaru() {
    jurnal_ragu::buka(jurnal_ragu::berkas());
}

// The ways of closing such a form: its close mark or Escape ("escape"), answered by keeping the
// input or throwing it away ("buang").
inline void tabelTutupIsianDikembalikan() {
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("buang");
    for (const bool escape : {false, true})
        for (const bool buang : {false, true})
            QTest::addRow("%s, %s", escape ? "Escape" : "tanda tutup",
                          buang ? "buang" : "lanjut mengisi")
                << escape << buang;
}

// Closing a form that holds input given back from the journal: `tutup` (its close mark,
// "Batal", Escape) asks over it, "Lanjut mengisi" leaves it open as it was, throwing the
// input away closes it. False when it went otherwise.
inline bool tutupIsianDikembalikan(QWidget *jendela, const std::function<void()> &tutup,
                                   bool buang) {
    const QPointer<QWidget> form = dialog_standar::isiTeratas(jendela);
    tutup();
    const auto tanya = [&] {
        QWidget *d = dialog_standar::isiTeratas(jendela);
        return d && d != form && d->objectName() == u"konfirmasi-tutup" ? d : nullptr;
    };
    if (!form || !putarSampai([&] { return tanya(); }))
        return false;
    QAbstractButton *jawab = anakTampil<QAbstractButton>(
        tanya(), buang ? QStringLiteral("buang-isian") : QStringLiteral("lanjut-mengisi"));
    if (!jawab)
        return false;
    QTest::mouseClick(jawab, Qt::LeftButton);
    return putarSampai([&] {
        QWidget *teratas = dialog_standar::isiTeratas(jendela);
        return buang ? !form && !teratas : teratas == form;
    });
}

// The same, closed by Escape to the focused widget when `escape`, else by `klikTutup`.
inline bool tutupIsianDikembalikan(QWidget *jendela, bool escape,
                                   const std::function<void()> &klikTutup, bool buang) {
    return tutupIsianDikembalikan(
        jendela,
        [&] {
            if (escape)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                klikTutup();
        },
        buang);
}

} // namespace uji
