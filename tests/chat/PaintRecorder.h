/*
 * Records drawing instead of rasterising it. A QPainter opened on PaintRecorder gets the
 * recorder's one RecordingPaintEngine. Its updateState keeps the current pen, brush and transform,
 * and its text, picture and rectangle calls append to three public vectors in call order. Paths,
 * polygons, lines, ellipses, points and tiled pixmaps are dropped. Tests read the vectors back
 * through the recorder's accessors and its TextList, TextIn and Find helpers.
 */
#pragma once

// A paint device that records what is drawn on it instead of drawing: every run of text with its
// position, pen colour and font, every picture with its target rectangle, and every filled
// rectangle with its colour. Positions are in device coordinates (the painter's transform
// applied). Lets a test say which text a row draws, where and in which colour.

#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>

struct RecordedText
{
    QString text;
    QPointF at;    // the baseline's start
    QRectF box;    // the run's ink box, approximately (font ascent and descent)
    QColor color;
    QFont font;
};

struct RecordedPixmap
{
    QRectF rect;
    // Stays 0 for pictures that come through drawImage, which has no pixmap to take a key from.
    qint64 cacheKey = 0;
    // Only the source part of the picture, so a test can compare the pixels that were actually
    // placed.
    QImage image;
};

struct RecordedFill
{
    QRectF rect;
    QColor color;
};

class RecordingPaintEngine : public QPaintEngine
{
public:
    // With every feature claimed, QPainter hands text and rectangles straight to the overrides
    // below rather than breaking them down into other primitives first.
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // A state carries only what changed since the last update, so each part is copied under its
    // own dirty flag and the rest keep their earlier values.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            pen_ = state.pen();
        if (state.state() & QPaintEngine::DirtyBrush)
            brush_ = state.brush();
        if (state.state() & QPaintEngine::DirtyFont)
            font_ = state.font();
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
    }

    // The box's top is the baseline less the ascent, its height is the font's full height and its
    // width is the item's advance. For example, at baseline (10, 20) with ascent 12 and height 15,
    // a run 30 wide gives (10, 8, 30, 15) before the transform. The colour comes from the pen,
    // because text is drawn with the pen.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        RecordedText text;
        text.text = item.text();
        text.at = transform_.map(p);
        text.font = item.font();
        text.color = pen_.color();
        const QFontMetricsF metrics(item.font());
        text.box = transform_.mapRect(QRectF(p.x(), p.y() - metrics.ascent(), item.width(), metrics.height()));
        texts.append(text);
    }

    // The copy is of the source part, and the cache key lets a test tell which pixmap was drawn
    // where.
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override
    {
        RecordedPixmap drawn;
        drawn.rect = transform_.mapRect(r);
        drawn.cacheKey = pixmap.cacheKey();
        drawn.image = pixmap.copy(source.toRect()).toImage();
        pixmaps.append(drawn);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override
    {
        RecordedPixmap drawn;
        drawn.rect = transform_.mapRect(r);
        drawn.image = image.copy(source.toRect());
        pixmaps.append(drawn);
    }

    // Only rectangles drawn with a brush become fills; an outline-only rectangle leaves nothing.
    // The pen is ignored here.
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            if (brush_.style() != Qt::NoBrush)
                fills.append({transform_.mapRect(rects[i]), brush_.color()});
        }
    }
    // Integer rectangles go through the floating-point overload so both follow the same rule.
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }
    // Discarded, so a test sees only texts, pictures and brushed rectangles.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}

    QVector<RecordedText> texts;
    QVector<RecordedPixmap> pixmaps;
    QVector<RecordedFill> fills;

private:
    QPen pen_;
    QBrush brush_;
    QFont font_;
    QTransform transform_;
};

class PaintRecorder : public QPaintDevice
{
public:
    explicit PaintRecorder(const QSize& size) : size_(size) {}
    ~PaintRecorder() override = default;

    // The method is const but the engine is mutable, so every painter opened on this device shares
    // one engine and its records add up across painters.
    QPaintEngine* paintEngine() const override { return &engine_; }

    const QVector<RecordedText>& Texts() const { return engine_.texts; }
    const QVector<RecordedPixmap>& Pixmaps() const { return engine_.pixmaps; }
    const QVector<RecordedFill>& Fills() const { return engine_.fills; }

    // The runs of text in drawing order.
    QStringList TextList() const
    {
        QStringList list;
        for (const RecordedText& text : engine_.texts)
            list << text.text;
        return list;
    }
    // The runs inside the rectangle (their ink box's centre), joined in drawing order.
    QString TextIn(const QRectF& rect) const
    {
        QString joined;
        for (const RecordedText& text : engine_.texts) {
            if (rect.contains(text.box.center()))
                joined += text.text;
        }
        return joined;
    }
    // Gives the first run whose text matches exactly, or null. The pointer points into the vector,
    // so a later recording may reallocate it and leave the pointer dangling.
    const RecordedText* Find(const QString& text) const
    {
        for (const RecordedText& drawn : engine_.texts) {
            if (drawn.text == text)
                return &drawn;
        }
        return nullptr;
    }

protected:
    // Describes a 96 dpi device of the given size. Millimetres are pixels × 25.4 / 96 in integer
    // arithmetic, for example 400 × 254 / 960 = 105. A pixel ratio of 1 keeps painter coordinates
    // equal to device pixels.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize size_;
    mutable RecordingPaintEngine engine_;
};
