#pragma once
// A vertical scroll area as tall as its content: it scrolls only when the dialog or
// column it sits in cannot give it that much. Content that grows or shrinks (an error
// text, a panel shown) asks its holder for the new height. The content keeps the white
// of the dialog under it: the scroll area's own fill is off.

#include <QPointer>
#include <QScrollArea>

class GulirPas : public QScrollArea {
    Q_OBJECT
public:
    explicit GulirPas(QWidget *induk = nullptr);

    // Shows `isi` in place of the content shown so far. The old content goes once control
    // is back in the event loop: the click that led here may have come from one of its
    // buttons.
    void pasang(QWidget *isi);

    // Scrolls `w`, a widget of the content, into view: now, and once more when the
    // content has taken its new size, for what was just put into `w`.
    void tampilkan(QWidget *w);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QPointer<QWidget> tampil_;
};
