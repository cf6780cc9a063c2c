#pragma once
// The paged master-data list that the catalogue and the customer register share: a
// header row (title with the match count, search, new-record button, reload), a row
// for the screen's filter chips, the error banner, and the table in a card with its
// page footer. It numbers its page requests and applies only the latest reply, and
// only while it exists; the screen supplies the loader, the cells and what a row
// opens.

#include "models/master_data.h"
#include "theme/app_theme.h"
#include "widgets/kolam_baris.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class FooterHalaman;
class KolomCari;
class Putaran;
class QLabel;
class QPushButton;
class QVBoxLayout;

class KeadaanDaftar;

namespace bagian_shell {
class TeksSebaris;
class TombolIkon;
} // namespace bagian_shell

namespace daftar_master {

class BarisTabel;

// What a form closes with when it saved nothing it knows of, yet a save may have
// reached the server (a lost reply): the list reloads without a notice.
inline const QString hasilMuatUlang = QStringLiteral("muat-ulang");

// What a form closes with for the list to open the record `id`, searched for `cari`: the
// user chose to open the record that a check after a lost reply offered.
QString hasilTampilkan(qint64 id, const QString &cari);
struct Tampilkan {
    qint64 id = 0;
    QString cari;
};
// The record such a result asks for; none for any other result.
std::optional<Tampilkan> tampilkanDari(const QString &hasil);
// What a form closes with when its save needs a notice of its own (`teks`) in place of the
// plain one: what was saved differs from what the form held.
QString hasilNotis(const QString &teks);
// The notice such a result asks for; none for any other result.
std::optional<QString> notisDari(const QString &hasil);

// A column: its title and width; no width takes what is left.
struct Kolom {
    QString judul;
    std::optional<int> lebar{};
};

// Opens a form over `konteks`; completes with the form's result.
using Pembuka = std::function<QCoro::Task<std::optional<QString>>(QWidget *konteks)>;

// One row as the table shows it.
struct Baris {
    qint64 id = 0;
    QString nama;
    bool aktif = true;
    // Gives the cells of a row, as the list's `buatSel` made them, this record's values.
    std::function<void(const QList<QWidget *> &sel)> isiSel;
    // What a tap on the row and its edit button open.
    Pembuka buka;
};

struct Halaman {
    QList<Baris> rows;
    qint64 total = 0;
    qint64 ukuranHalaman = 0;
};

// The repository's page `muat` as the table shows it, each record made a row by `baris`.
template <typename T>
QCoro::Task<Halaman> keHalaman(QCoro::Task<HalamanMaster<T>> muat,
                               std::function<Baris(const T &)> baris) {
    const HalamanMaster<T> h = co_await std::move(muat);
    Halaman hasil{.total = h.total, .ukuranHalaman = h.ukuranHalaman};
    for (const T &r : h.rows)
        hasil.rows.append(baris(r));
    co_return hasil;
}

struct Konfig {
    // "Jasa"; also the notices after a form closed: "Jasa tersimpan.", "Jasa dihapus."
    QString judul;
    QString benda; // "jasa": "12 jasa", the footer, the empty text
    QString hintCari;
    QString labelBaru;  // "Jasa Baru"; empty: no new-record button
    QString kunciBaru;  // its object name
    QString kunciBaris; // row object names: prefix + id
    QString kunciAktif; // switch object names: prefix + id
    QString kunciUbah;  // edit-button object names: prefix + id
    QString teksKosong; // the table's text when no row matches
    QList<Kolom> kolom;
    // Makes the cells of one row inside `induk`, in column order. A row keeps its cells
    // from page to page; each record shown fills them through its `isiSel`.
    std::function<QList<QWidget *>(QWidget *induk)> buatSel;
    bool bisaStatus = false; // the active switch
    bool bisaBuka = false;   // the edit button and a tap on a row
    // The page of rows for `halaman` and the trimmed search.
    std::function<QCoro::Task<Halaman>(int halaman, QString cari)> muat;
    // The row's new active state.
    std::function<QCoro::Task<bool>(qint64 id)> ubahStatus;
    // What the new-record button opens.
    Pembuka bukaBaru;
};

class DaftarMaster : public QWidget {
    Q_OBJECT
public:
    // `depan` is put before the title (the catalogue's kind switch); may be null.
    DaftarMaster(Konfig konfig, QWidget *depan, QWidget *induk = nullptr);

    // Puts the screen's filter chips under the header.
    void aturChip(QWidget *chip);
    // The same list for other rights (a permission refresh): the new-record button, the
    // empty text and the rows' switch and edit button follow `konfig`; the rows, page and
    // search stay, and so do the title, search hint and columns.
    void aturKonfig(Konfig konfig);
    // Page 1 again, from the repository.
    void muatUlang();
    // The current page again.
    void muatHalaman();
    // Opens a row's form or a new record's (`baru`), then notices and reloads. Ignored
    // while the second click of a double click on the form that just closed may still
    // arrive.
    void buka(const Pembuka &pembuka, bool baru);

    KolomCari *cari() const { return cari_; }
    QString teksCari() const;
    int halaman() const { return halaman_; }
    bool memuat() const { return memuat_; }

private:
    // Loads the page asked for; fails after showing why it could not.
    QCoro::Task<void> muatTugas();
    QCoro::Task<void> bukaTugas(Pembuka pembuka, bool baru);
    QCoro::Task<void> ubahStatusTugas(Baris baris);
    QWidget *buatKepala(QWidget *depan);
    QWidget *buatTabel();
    BarisTabel *buatBaris(QWidget *induk);
    void sakelarDiklik(BarisTabel *baris);
    void tampilkan();
    void tampilkanBaris();
    bool bolehSentuh() const;
    // Opens the form of the record a form asked for, once the page read shows it.
    void bukaTertunda();

    Konfig k_;
    // The last page read.
    QList<Baris> baris_;
    qint64 total_ = 0;
    int halaman_ = 1;
    // The page whose rows are shown: a failed load goes back to it.
    int halamanTampil_ = 1;
    int ukuran_ = 25;
    bool memuat_ = false;
    int nomorMuat_ = 0;
    // Rows whose toggle is on its way: a second click would undo the first.
    QSet<qint64> berubah_;
    QElapsedTimer sejakForm_;
    // The record to open when the next page is read (hasilTampilkan).
    std::optional<qint64> bukaSetelahMuat_;

    QVBoxLayout *kolom_ = nullptr;
    QLabel *jumlah_ = nullptr;
    KolomCari *cari_ = nullptr;
    QPushButton *baru_ = nullptr;
    bagian_shell::TombolIkon *hapusCari_ = nullptr;
    QTimer tundaHapus_;
    bagian_shell::TombolIkon *muatUlang_ = nullptr;
    Putaran *putaranMuat_ = nullptr;
    KeadaanDaftar *keadaan_ = nullptr;
    std::optional<KolamBaris<BarisTabel>> kolam_;
    FooterHalaman *footer_ = nullptr;
};

// An empty text cell in `induk`: one line cut with an ellipsis; `redup` dimmed and
// slightly smaller, `tebal` extra bold, else medium weight.
bagian_shell::TeksSebaris *teks(QWidget *induk, bool redup = false, bool tebal = false);
// Gives a text cell `isi`, "-" for an empty text.
void isiTeks(QWidget *sel, const QString &isi);
// Gives the first cells of a row, text cells all, these texts in order.
void isiTeks(const QList<QWidget *> &sel, const QStringList &isi);

} // namespace daftar_master
