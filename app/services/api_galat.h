#pragma once
// The error record of every server call and of local refusals, apart from the client that
// raises it: screens read it, and never see the client itself.

#include <QByteArray>
#include <QString>
#include <exception>

// The error record of every server call and of local refusals. Status 0 means
// no reply came (or a local refusal that screens treat as such).
class ApiException : public std::exception {
public:
    ApiException(int status, QString code, QString message);

    int status;
    QString code;
    QString message;

    QString teks() const; // "ApiException(<status>, <code>): <message>"
    const char *what() const noexcept override;

    // Whether a write that failed this way may have been carried out all the same: the
    // request may have reached the server and no answer that can be read came back (no
    // reply, a time-out, a reply cut off, a 2xx that is no readable envelope, a 5xx without
    // the server's code, data that cannot be read), or the failure already tells such a
    // write to its screen (code kodeTakPasti). A refusal the server wrote, and a request
    // that never left, are not. The one rule of an unknown outcome: kiriman::takPasti applies
    // it to any failure.
    bool hasilTakPasti() const;
    // The code of a write whose outcome is unknown as a screen is told it (status 0).
    static const QString kodeTakPasti;

    // A reply that arrived but cannot be read into the records it should hold.
    static ApiException tidakDikenal();
    // No reply: the transport failed (`uraian` says how). `belumTerkirim` when the
    // request cannot have reached the server (no connection could be made).
    static ApiException jaringan(const QString &uraian, bool belumTerkirim = false);
    // No stored session: nothing was sent.
    static ApiException belumMasuk();
    // The same failure for a request that cannot have been carried out: the token refresh
    // before it (or after the server refused its expired token) failed, so the write itself
    // was never taken, whatever became of the refresh.
    ApiException tanpaKiriman() const;
    // The sign-in's reply came after a sign-out or a session end: nobody is signed in.
    static ApiException masukDibatalkan();

private:
    QByteArray teksUtf8_;
    bool belumTerkirim_ = false;
};
