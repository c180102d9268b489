#pragma once

// A paint device that keeps the texts, pictures and filled rectangles painted on it, for tests
// that check what a delegate or a widget draws (which text, where, in which font and colour)
// rather than its pixels. Positions are in device coordinates (the painter's transform applied).

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

#include <memory>

// What was painted: texts (pieces of one line painted one after the other in the same font and
// colour, each starting where the last ended, are joined), pictures and filled rectangles, in
// painting order.
struct Painted
{
    struct Text
    {
        QString text;
        QPointF position;  // the start of the baseline
        QFont font;
        QColor color;
        QRectF box;  // from the font's ascent to its descent along the text
    };
    struct Picture
    {
        QRectF target;
        QPixmap pixmap;
    };
    struct Fill
    {
        QRectF rect;
        QColor color;
    };

    QStringList TextList() const
    {
        QStringList list;
        for (const Text& text : texts)
            list << text.text;
        return list;
    }
    const Text* Find(const QString& text) const
    {
        for (const Text& painted : texts) {
            if (painted.text == text)
                return &painted;
        }
        return nullptr;
    }
    // The texts whose box centre lies inside the rectangle, joined in painting order.
    QString TextIn(const QRectF& rect) const
    {
        QString joined;
        for (const Text& painted : texts) {
            if (rect.contains(painted.box.center()))
                joined += painted.text;
        }
        return joined;
    }

    QVector<Text> texts;
    QVector<Picture> pictures;
    QVector<Fill> fills;
    // The bounding rectangles of the paths drawn (rounded rectangles, for one).
    QVector<QRectF> paths;
};

class PaintRecorder : public QPaintDevice
{
public:
    using Text = Painted::Text;

    explicit PaintRecorder(const QSize& size) : size_(size), engine_(new Engine(this)) {}
    ~PaintRecorder() override = default;

    QPaintEngine* paintEngine() const override { return engine_.get(); }
    const Painted::Text* Find(const QString& text) const { return painted.Find(text); }
    QStringList TextList() const { return painted.TextList(); }
    QString TextIn(const QRectF& rect) const { return painted.TextIn(rect); }

    Painted painted;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PaintRecorder* device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & QPaintEngine::DirtyPen)
                pen_ = state.pen();
            if (state.state() & QPaintEngine::DirtyBrush)
                brush_ = state.brush();
            if (state.state() & QPaintEngine::DirtyTransform)
                transform_ = state.transform();
        }
        void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF&) override
        {
            device_->painted.pictures.append({transform_.mapRect(target), pixmap});
        }
        void drawTextItem(const QPointF& point, const QTextItem& item) override
        {
            const QPointF position = transform_.map(point);
            const QFontMetricsF metrics(item.font());
            const QRectF box = transform_.mapRect(QRectF(point.x(), point.y() - metrics.ascent(), item.width(),
                                                         metrics.ascent() + metrics.descent()));
            if (!device_->painted.texts.isEmpty()) {
                Text& last = device_->painted.texts.last();
                // The next piece of the same line: it starts where the last one ends.
                if (qFuzzyCompare(last.position.y(), position.y()) && last.font == item.font()
                    && last.color == pen_.color() && last.position.x() < position.x()
                    && position.x() <= last.box.right() + 2) {
                    last.text += item.text();
                    last.box = last.box.united(box);
                    return;
                }
            }
            device_->painted.texts.append({item.text(), position, item.font(), pen_.color(), box});
        }
        void drawRects(const QRectF* rects, int count) override
        {
            for (int i = 0; i < count && brush_.style() != Qt::NoBrush; ++i)
                device_->painted.fills.append({transform_.mapRect(rects[i]), brush_.color()});
        }
        void drawRects(const QRect* rects, int count) override
        {
            for (int i = 0; i < count; ++i) {
                const QRectF rect(rects[i]);
                drawRects(&rect, 1);
            }
        }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath& path) override
        {
            device_->painted.paths.append(transform_.mapRect(path.boundingRect()));
        }
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawImage(const QRectF& target, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
        {
            device_->painted.pictures.append({transform_.mapRect(target), QPixmap::fromImage(image)});
        }

    private:
        PaintRecorder* device_;
        QPen pen_;
        QBrush brush_;
        QTransform transform_;
    };

    QSize size_;
    std::unique_ptr<Engine> engine_;
};

// Counts the paint events a widget gets once installed as its event filter.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};
