#pragma once
// A drop-down in the look of the theme's text inputs: the same rounded border, fill,
// focus colour and height as the fields beside it, with a line chevron. The style sheet
// leaves combo boxes the toolkit's slim frame (a style sheet frame would take their
// arrows away), so the look is painted here. The shown text is cut with an ellipsis when
// it is wider than the box; the open list shows it whole. The placeholder shows while
// nothing is chosen.

#include <QComboBox>

class PilihanMasukan : public QComboBox {
    Q_OBJECT
public:
    explicit PilihanMasukan(QWidget *induk = nullptr);

    // As tall as a text field in the same font.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};
