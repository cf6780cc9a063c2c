/*
 * Shows a calendar on a dialog card and turns the way it closes into an optional date. A builder
 * lambda makes the card, and dialog_standar::tampilDialog calls it with the handle that closes the
 * dialog. A confirmed date goes through penutup.tutup, while the title's close action and Batal go
 * through penutup.batal.
 */
#include "screens/riwayat/dialog_tanggal.h"

#include "screens/bagian_dialog.h"
#include "widgets/dialog_standar.h"
#include "widgets/rakit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace dialog_tanggal {

using rakit::tombol;

QCoro::Task<std::optional<QDate>> tampilkanTanggal(QWidget *konteks, QString bantuan, QDate awal,
                                                   QDate min, QDate maks) {
    // The arguments are captured by copy, so the builder holds its own title and dates whenever it
    // is called.
    dialog_standar::Pembangun<QDate> pembangun =
        [=](dialog_standar::Penutup<QDate> penutup) -> QWidget * {
        auto *kartu = new dialog_standar::KartuLebar(380, penutup.induk());
        kartu->setObjectName(QStringLiteral("dialog-tanggal"));
        auto *tata = new QVBoxLayout(kartu);
        tata->setContentsMargins(22, 20, 22, 18);
        tata->setSpacing(12);
        tata->addWidget(bagian_dialog::judul(
            bantuan, std::nullopt, [penutup] { penutup.batal(); }, kartu));
        auto *kalender = new QCalendarWidget(kartu);
        kalender->setObjectName(QStringLiteral("kalender"));
        kalender->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        kalender->setFirstDayOfWeek(Qt::Monday);
        kalender->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        kalender->setDateRange(min, maks);
        // The opening day is pulled into the range: with 10 to 20 March, an `awal` of 5 March
        // opens on the 10th. std::clamp needs `min` to be no later than `maks`.
        kalender->setSelectedDate(std::clamp(awal, min, maks));
        tata->addWidget(kalender);
        auto *baris = new QHBoxLayout;
        baris->addStretch(1);
        auto *batal =
            tombol(QStringLiteral("Batal"), JenisTombol::teks, QStringLiteral("batal"), kartu);
        QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.batal(); });
        auto *ok =
            tombol(QStringLiteral("Pilih"), JenisTombol::isi, QStringLiteral("pilih"), kartu);
        QObject::connect(ok, &QPushButton::clicked, kartu,
                         [penutup, kalender] { penutup.tutup(kalender->selectedDate()); });
        // Double-clicking a day or pressing Enter on it picks it at once, without going through
        // Pilih.
        QObject::connect(kalender, &QCalendarWidget::activated, kartu,
                         [penutup](QDate d) { penutup.tutup(d); });
        baris->addWidget(batal);
        baris->addWidget(ok);
        tata->addLayout(baris);
        kalender->setFocus();
        return kartu;
    };
    co_return co_await dialog_standar::tampilDialog<QDate>(konteks, std::move(pembangun));
}

} // namespace dialog_tanggal
