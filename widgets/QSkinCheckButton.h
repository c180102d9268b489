#pragma once

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>

// A check box whose indicator is painted from four frames (unchecked, checked, checked and
// disabled, unchecked and disabled), skinned from the start with the program's check picture.
class QSkinCheckButton : public QCheckBox
{
    Q_OBJECT

public:
    explicit QSkinCheckButton(QWidget* parent = nullptr);

    // Four frames (W - 1) / 4 wide, one pixel apart.
    bool SetSkinPixmap(const QPixmap& sprite);
    // The first two pictures must load; a third or fourth that does not is the second again.
    bool SetSkinPixmapFiles(const QString& path0, const QString& path1, const QString& path2,
                            const QString& path3);
    void SetTextColor(const QColor& color);
    // Of the indicator only; the text stays opaque.
    void SetOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRect> frames_;
    QPixmap sprite_;
    QColor textColor_;
    double opacity_ = 1.0;
};
