#pragma once
// The server's cash sessions ("shift"): the open session and its money totals
// kept in process-wide values, the list of closed sessions, and opening and
// closing a session.
//
// Loads may overlap (the shell, the cashier and the cash-session dialog each
// start one). A load writes only when no newer load and no close has written
// since it started, so a reply that left the server before a close cannot
// bring the closed session back as open.
//
// Without the global API client (design mode) the loads do nothing and opening
// and closing work on the session held in this process.

#include "models/shift.h"
#include "utils/teramati.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace shift_api {

// Whether an opening or a close sent from this process is in doubt (its reply was lost and no
// read of the server has settled it): the open session held may not be the server's.
Teramati<bool> &shiftRagu();
// A close in doubt that a later check (segarkanShift) settled: the session as closed, its
// summary to be shown; the one that shows it empties it.
Teramati<std::optional<ShiftKas>> &tutupTerselesaikan();

// The totals of the open server session as last loaded; none at start.
Teramati<std::optional<TotalShift>> &totalShiftAktif();

// GET /cash-sessions/current into shift_state::shiftAktif and totalShiftAktif,
// the cashier being the signed-in user's name ("-" when nobody is). Never
// fails: a failed or unreadable load leaves both as they were.
QCoro::Task<void> muatShiftAktif();

// GET /cash-sessions into shift_state::riwayatShift. Never fails: a failed or
// unreadable load leaves the list as it was.
QCoro::Task<void> muatRiwayatShift();

// The open session, then the closed ones, after an opening or a close in doubt is settled as
// its next press would settle it. Never fails.
QCoro::Task<void> segarkanShift();

// POST /cash-sessions/open, then the open session is loaded. Fails with the
// ApiException of the request, leaving the values as they were.
QCoro::Task<void> aksiBukaShift(qint64 kasAwal, QString namaKasir);

// POST /cash-sessions/close; the session as closed, its expected cash and
// difference computed from the totals reloaded just before (those last loaded
// when the reload fails). It is put in front of the closed sessions and the
// open session and its totals are emptied. With no open session or no totals
// after the reload, fails with ApiException 0 "shift_belum_termuat" and posts
// nothing.
// Fails with the ApiException of the request, leaving the values as they were.
// In design mode none when no session is open.
QCoro::Task<std::optional<ShiftKas>> aksiTutupShift(QString catatan, qint64 kasAkhir);

} // namespace shift_api
