#pragma once

#include <QtCore/QPoint>

#include "widgets/QSkinTabButton.h"

// A tab button with a count badge at its picture's top-left corner.
class TabCountButton : public QSkinTabButton
{
    Q_OBJECT

public:
    explicit TabCountButton(QWidget* parent = nullptr);

    // 0 or less shows no badge.
    void SetCount(int count);
    // The badge's displacement from its default place, not scaled.
    void SetCountOffset(const QPoint& offset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_ = 0;
    QPoint countOffset_;
};
