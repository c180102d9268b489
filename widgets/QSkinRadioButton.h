#pragma once

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QRadioButton>

// A radio button whose indicator is painted from four frames (unchecked, checked, checked and
// disabled, unchecked and disabled), skinned from the start with the program's radio picture.
class QSkinRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit QSkinRadioButton(QWidget* parent = nullptr);

    // Four frames (W - 1) / 4 wide, one pixel apart.
    bool SetSkinPixmap(const QPixmap& sprite);
    // All four pictures must load.
    bool SetSkinPixmapFiles(const QString& path0, const QString& path1, const QString& path2,
                            const QString& path3);
    void SetTextColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRect> frames_;
    QPixmap sprite_;
    QColor textColor_;
};
