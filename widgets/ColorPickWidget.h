#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QGridLayout;
class QSkinButton;
class QVBoxLayout;

// A popup of ten colour swatches. A click on a swatch hands its colour over and closes the popup;
// Escape or activating another window closes it without a colour. Openers create it without a
// parent with Qt::WA_DeleteOnClose and place it under the button that opened it.
class ColorPickWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPickWidget(QWidget* parent = nullptr);

signals:
    void sig_ApplyColor(QColor col);

public slots:
    void OnButtonColor01();
    void OnButtonColor02();
    void OnButtonColor03();
    void OnButtonColor04();
    void OnButtonColor05();
    void OnButtonColor06();
    void OnButtonColor07();
    void OnButtonColor08();
    void OnButtonColor09();
    void OnButtonColor10();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void Apply(int swatch);

    QVBoxLayout* verticalLayout_ = nullptr;
    QWidget* widget_ = nullptr;
    QGridLayout* gridLayout_ = nullptr;
    QSkinButton* buttons_[10] = {};

    bool activated_ = false;
};
