#pragma once
// The face of the purchase dialog: its head, the lines' column (store, purpose, lines,
// shipping, total), the payment column (account, note number, remarks, photos) and the
// footer, laid out, with the state they show and what that state allows. The work behind
// its buttons (loading, the line dialog, photos, saving, posting, deleting) is the dialog's
// (dialog_pembelian), which derives from it.
// It stays whole past 1,000 lines: the layout and the state it shows change together, and the
// dialog derives from both.

#include "data/api/pembelian_api.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"
#include "widgets/letak_tunda.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class Putaran;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class TeksLukis;
class WadahLukis;

namespace bagian_pembelian {
class MedanUang;
class PilihanSegmen;
} // namespace bagian_pembelian

namespace bagian_shell {
class TombolIkon;
}

namespace tampilan_pembelian {

// A photo picked and not uploaded yet.
struct FotoTunda {
    QByteArray isi;
    QString nama;
};

class TampilanPembelian : public Kartu {
public:
    QSize sizeHint() const override { return {1040, 780}; }
    // The dialog keeps its size, and so its place on the screen, whatever its content: the
    // wrapped labels inside would make it as high as their text, so that a footer message
    // shown or gone moved the whole dialog.
    bool hasHeightForWidth() const override { return false; }

protected:
    TampilanPembelian(std::optional<qint64> id, dialog_standar::Penutup<QString> penutup);

    void keyPressEvent(QKeyEvent *e) override;

    // The work whose failure the footer message tells.
    enum class Asal { simpan, barang, foto, bukti, draf };
    struct Pesan {
        Asal asal;
        QString teks;
    };

    // ---- derived values ------------------------------------------------------------

    bool bolehCatat() const;
    bool ro() const;
    // Read-only, or a save running: no field takes input.
    bool terkunci() const;
    std::optional<qint64> total() const;
    bool lewatBatas() const;
    ::FormPembelian form() const;
    // A field refusing what is typed, which says so under itself: a save brings it into view
    // and sends nothing. False when there is none.
    bool tolakIsian();
    std::optional<QString> galatDraf() const;
    std::optional<QString> galatPosting() const;
    // The purchase's code once a read or its create's reply told it.
    QString judul() const;

    // ---- rebuild -------------------------------------------------------------------

    // Updates every part in place, so that a field keeps its focus and caret.
    void segarkan();
    void isiBarang();
    void isiFoto();
    // The fields from a payload: a purchase read, or an attempt taken over.
    void isiDari(const ::FormPembelian &f);
    void aturSibuk(bool sibuk);
    void aturPesan(Asal asal, QString teks);
    // The failure shown for the caught exception.
    void aturGalat(Asal asal);
    // A success answers the failure of the same work: its message goes; one of other work
    // (a save's lost reply beside a photo removed) still holds.
    void hapusPesan(Asal asal);

    dialog_standar::Penutup<QString> penutup_;
    std::optional<qint64> id_;
    std::optional<PembelianDetail> detail_;
    QString keperluan_ = QStringLiteral("stok");
    QString dana_ = QStringLiteral("kas");
    std::optional<qint64> idAkun_;
    QList<AkunSumber> akun_;
    QList<BarisBelanja> barang_;
    QList<BuktiPembelian> bukti_;
    // The names of the photos uploaded since the purchase was last read.
    QStringList terunggah_;
    QList<FotoTunda> tunda_;
    bool memuat_ = true;
    bool sibuk_ = false;
    int sampingan_ = 0;
    std::optional<Pesan> pesan_;
    std::optional<QString> galatMuat_;
    // The purchase this dialog created, while no read of it has succeeded.
    std::optional<pembelian_api::DrafBelumDibaca> belumDibaca_;

    QLineEdit *toko_ = nullptr;
    bagian_pembelian::MedanUang *ongkir_ = nullptr;
    QComboBox *akunPilih_ = nullptr;
    QLineEdit *nota_ = nullptr;
    QPlainTextEdit *catatan_ = nullptr;

private:
    // The work behind the buttons.
    virtual QCoro::Task<void> muat() = 0;
    virtual QCoro::Task<void> batal() = 0;
    virtual QCoro::Task<void> ubahBarang(std::optional<int> indeks) = 0;
    virtual QCoro::Task<void> tambahFoto() = 0;
    virtual QCoro::Task<void> hapusBukti(qint64 idBukti) = 0;
    virtual QCoro::Task<void> hapusDraf() = 0;
    virtual QCoro::Task<void> simpanSaja(bool baru) = 0;
    virtual QCoro::Task<void> postingkan(bool lanjut) = 0;

    // ---- layout --------------------------------------------------------------------

    void bangun();
    // A scroll area made inside `induk`, its column inside the area's viewport: built where
    // they stay, they are styled once.
    static QScrollArea *gulir(QWidget *induk, const std::function<QWidget *(QWidget *)> &buat);
    QWidget *bangunKepala();
    static TeksLukis *judulSeksi(const QString &teks, WadahLukis *isi);
    QWidget *bangunKolomBarang(QWidget *induk);
    QWidget *bangunKolomBayar(QWidget *induk);
    QWidget *bangunKaki(QWidget *induk);

    // ---- rebuild -------------------------------------------------------------------

    // The notice of a posted purchase, made above the store's name the first time it shows:
    // drafts, most of what the dialog opens, have none.
    void aturCatatanDiposting();
    QString teksSudahDiposting() const;
    // Before the rows of a section are rebuilt or locked: the focus on one of them goes to
    // the section's own button, not to whichever field follows them in the focus chain.
    static void fokusKeBagian(const QList<QWidget *> &kendali, QWidget *tombol);
    // At most how many line rows a first frame shows: the lines' column is at most as high
    // as the dialog can be less its head and footer, the list starts below the fields above
    // it, and a row is at least two lines of text between its margins.
    int barisSeLayar() const;
    // Where the list of lines starts in its column, scrolled to the top: below the fields.
    int atasDaftar() const;
    // The rows from `dari` on, as many as a first frame shows, until all are there; none
    // once the list was rebuilt since (`angkatan`).
    void lanjutkanBaris(int angkatan, int dari);
    // Up to `banyak` rows from `dari`; where the next would begin. Rows added to a list on
    // screen follow the rows before them on Tab, before the photos, and take the lock the
    // fields have.
    int tambahBaris(int dari, int banyak);
    QWidget *barisBarang(int indeks, QWidget *induk);
    static QWidget *namaiBaris(QWidget *baris, int indeks);
    // An attachment's row in the photos' list: its icon and name; its layout, for more.
    QHBoxLayout *barisBukti(const QString &objek, const QString &nama, QWidget *induk);
    QWidget *barisTunda(int indeks, QWidget *induk);
    // A line's or a photo's remove button, reached with Tab, and one of the `kendali` that
    // hand the focus on when their list is made again.
    template <typename F>
    QWidget *tombolHapus(QWidget *baris, int sisi, const QString &nama, const QString &petunjuk,
                         QList<QWidget *> &kendali, F hapus);

    // Counts the rebuilds of the line rows: rows still to come belong to the latest only.
    int angkatanBaris_ = 0;

    QStackedLayout *tumpuk_ = nullptr;
    Putaran *putarMuat_ = nullptr;
    letak_tunda::Letak letakGalatMuat_;
    QLabel *galatMuatLabel_ = nullptr;
    letak_tunda::Letak letakCobaLagi_;
    QPushButton *cobaLagi_ = nullptr;
    QWidget *kepala_ = nullptr;
    QLabel *judul_ = nullptr;
    bagian_shell::TombolIkon *tutup_ = nullptr;
    QVBoxLayout *kolomBarang_ = nullptr;
    letak_tunda::Letak letakDiposting_;
    QLabel *diposting_ = nullptr;
    bagian_pembelian::PilihanSegmen *keperluanPilih_ = nullptr;
    TeksLukis *keperluanKet_ = nullptr;
    QPushButton *tambahBarang_ = nullptr;
    QVBoxLayout *tataBarang_ = nullptr;
    QList<QWidget *> kendaliBaris_;
    QLabel *labelTotal_ = nullptr;
    QLabel *nilaiTotal_ = nullptr;
    bagian_pembelian::PilihanSegmen *danaPilih_ = nullptr;
    QWidget *kotakAkun_ = nullptr;
    letak_tunda::Letak letakDibayarDari_;
    QLabel *dibayarDari_ = nullptr;
    letak_tunda::Letak letakTalangan_;
    QLabel *talangan_ = nullptr;
    QVBoxLayout *tataFoto_ = nullptr;
    QList<QWidget *> kendaliFoto_;
    QPushButton *tambahFoto_ = nullptr;
    QLabel *petunjuk_ = nullptr;
    QWidget *kaki_ = nullptr;
    QPushButton *hapusDraf_ = nullptr;
    QLabel *pesanLabel_ = nullptr;
    letak_tunda::Letak letakTutupBawah_;
    QPushButton *tutupBawah_ = nullptr;
    QPushButton *simpan_ = nullptr;
    QPushButton *posting_ = nullptr;
    Putaran *putarPosting_ = nullptr;
};

} // namespace tampilan_pembelian
