#pragma once

// A screen grabber that hands out a fixed picture: a 200 x 100 pattern in which every pixel is
// told apart by its colour, or nothing at all.

#include "platform/ScreenGrabber.h"

#include <QtGui/QImage>

class FixedScreenGrabber : public ScreenGrabber
{
public:
    explicit FixedScreenGrabber(screen_grab grab)
        : grab_(std::move(grab))
    {
    }

    screen_grab GrabDesktop() override
    {
        ++grabs;
        return grab_;
    }

    static QPixmap Pattern(int width = 200, int height = 100)
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, 128 + (x / 256) * 8));
        }
        return QPixmap::fromImage(image);
    }

    // The pattern over a single screen at (0, 0).
    static FixedScreenGrabber* WithPattern()
    {
        const QPixmap pattern = Pattern();
        return new FixedScreenGrabber({pattern, pattern.rect()});
    }

    int grabs = 0;

private:
    screen_grab grab_;
};
