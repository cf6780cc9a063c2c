#pragma once
// The merge of two edits of one saved bill's cart: this bill's and another desk's, each made
// on the copy both started from. It is nota_draft_api's own (nota_draft_api.h includes this
// header), kept in its namespace.

#include <QJsonObject>
#include <optional>

namespace nota_draft_api {

// A cart edited on a copy of a saved bill that another desk saved into meanwhile: `segar`
// (the server's copy) with the changes made here since `dasar` (what the bill started from)
// to `milik` (the bill on screen) applied. Lines are told apart by kind, name, catalogue id
// (a typed-in line has none) and package; of several such lines, each copy's are matched to
// the base's by the fewest edits that explain them (lines keep their order; a line changed is
// matched before a line removed and one added). A line added here is added after the
// server's lines (its package renumbered when a package of the other desk took its local
// link; the same catalogue line or package added at both desks is this bill's, once), one
// removed here is removed; of a line on both, its price, quantity, discount and stock limit
// are each this bill's where it changed them, else the server's. The same for the customer,
// the bill discount and the vehicle kind. Everything else is the server's, so nothing the
// other desk did is lost unless this bill changed the same thing. A typed-in line's id is its
// new place. None when the copies can be read in more than one way that gives different lines
// (two alike lines, one edited at one desk and one at the other): ask rather than guess.
std::optional<QJsonObject> gabungCart(const QJsonObject &dasar, const QJsonObject &milik,
                                      const QJsonObject &segar);

} // namespace nota_draft_api
