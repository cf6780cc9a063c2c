#pragma once
// Accent colours by which modules, states and items are told apart at a glance.
// By convention hijau marks a good state (online, cash session open, paid,
// success), kuning a waiting or warning state (offline, design mode, no cash
// session) and merah a cancelled, unpaid or failed one.

#include <QColor>
#include <QList>
#include <QString>

// Three colours made from one hue (HSL, alpha 1).
struct Aksen {
    QColor
        lembut; // saturation 0.80, lightness 0.94: background of a badge, pill, tab or card header
    QColor tua; // saturation 0.70, lightness 0.32: text and icons on that background
    QColor utama; // saturation 0.72, lightness 0.50: borders, dots and fills

    // Hue in degrees; any real is taken modulo 360 (a value that is not finite counts as 0).
    static Aksen dariHue(double hue);

    // A stable accent for any name: the same key gives the same accent on every
    // machine and in every run (a hash over its UTF-16 code units).
    static const Aksen &untuk(const QString &kunci);

    // The eight named accents, made on first use and kept for the life of the process.
    static const Aksen &merah();  // hue 8
    static const Aksen &jingga(); // hue 28
    static const Aksen &kuning(); // hue 44
    static const Aksen &hijau();  // hue 145
    static const Aksen &tosca();  // hue 185
    static const Aksen &biru();   // hue 215
    static const Aksen &ungu();   // hue 265
    static const Aksen &pink();   // hue 335
    // The eight in this order: merah, jingga, kuning, hijau, tosca, biru, ungu, pink.
    static const QList<Aksen> &semua();

    bool operator==(const Aksen &) const = default;
};
