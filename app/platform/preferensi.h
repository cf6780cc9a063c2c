#pragma once
// The machine's preferences store (print settings, dismissed announcements). On
// Windows it is a file under the user's application-data folder, company "BrenvikPOS",
// product "Brenvik POS", so that it travels with the roaming profile and needs no
// registry rights; elsewhere the platform's usual store of organisation "Brenvik",
// application "BrenvikPOS". The application sets no organisation of its own, and
// QSettings without one reports an access error, so both names are given here.

#include <QSettings>

class Preferensi : public QSettings {
public:
    Preferensi();
};
