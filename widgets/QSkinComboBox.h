#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>

// A flat white combo box with a thin grey border, its current text on the left and a drop-down
// arrow on the right; light blue under the mouse. Its popup rows are painted by
// QSkinComboComboItemDelegate.
class QSkinComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QSkinComboBox(QWidget* parent = nullptr);

    void SetBorderHidden(bool hidden);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool borderHidden_ = false;
    QPixmap arrow_;
};
