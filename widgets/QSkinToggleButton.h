#pragma once

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QPixmap>
#include <QtWidgets/QPushButton>

// A checkable button painted from two frames, off and on; its text shows only while it is
// checked. Until a skin is set it paints as a plain push button.
class QSkinToggleButton : public QPushButton
{
    Q_OBJECT

public:
    explicit QSkinToggleButton(QWidget* parent = nullptr);

    // Two frames (W - 1) / 2 wide, one pixel apart.
    bool SetSkinPixmap(const QPixmap& sprite);
    // Two frames W / 2 wide without a gap. False, with the skin unchanged, when the file does
    // not load.
    bool SetSkinPixmapFile(const QString& path);
    bool SetSkinPixmapPair(const QPixmap& off, const QPixmap& on);
    bool SetSkinPixmapFilePair(const QString& offPath, const QString& onPath);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap sprite_;
    QList<QRect> frames_;
    int frameWidth_ = -1;
    int frameHeight_ = -1;
};
