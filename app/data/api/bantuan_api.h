#pragma once
// The workshop administrator's chat contact, offered on the login screen, and the
// replaceable opener of external addresses (the update download uses it too).

#include "utils/teramati.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// What opening the support chat came to.
enum class HasilBantuan {
    dibuka,      // the chat opened
    modeDesain,  // design mode: nothing to reach, nothing opened
    nomorKosong, // the server has no (usable) number
    gagalMuat,   // loading the number failed
    gagalBuka,   // the link could not be opened
};

namespace bantuan_api {

// The administrator's chat number as the server sent it; none until loaded (and
// when the server has none). Once loaded it stays for the rest of the process.
Teramati<std::optional<QString>> &nomorBantuan();

// Opens an address in the system's default external application; true when the
// system took it. Replaceable (tests put a recorder here).
using PeluncurUrl = std::function<bool(const QUrl &)>;
PeluncurUrl &peluncurUrl();

// GET "/support" without sign-in; sets nomorBantuan (also to none) and returns it.
// Without an API client: none, and nothing changes. Fails with the request's
// ApiException; an unreadable reply fails as ApiException::tidakDikenal().
QCoro::Task<std::optional<QString>> muatNomorBantuan();

// Opens the chat with the administrator, loading the number first when it is not
// known yet. A failed load is gagalMuat, an opener that refuses or throws gagalBuka.
QCoro::Task<HasilBantuan> bukaBantuanWhatsapp();

// The help text the chat starts with.
QString teksBantuan();

// The click-to-chat link for `nomor`: the chat service's address, the number
// reduced to its digits (with a leading "+" kept), "?text=" and the help text
// percent-encoded as a URI component. None when the number holds no digit. The
// number comes from an unauthenticated reply, so nothing of it but digits may
// reach the address: no path, query or other host can be slipped in.
std::optional<QUrl> tautanObrolan(const QString &nomor);

} // namespace bantuan_api
