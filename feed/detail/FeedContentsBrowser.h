#pragma once

// The body text of the post on the detail page: read-only, never loading anything but the
// program's own resources, never following a link by itself. It knows the mentions, hash tags and
// links of the text as TagRange records: the pointer turns into a hand over one, the range under
// the pointer is shaded, and hovering and clicking a range are reported.

#include "app/TagRange.h"

#include <QtCore/QPoint>
#include <QtCore/QVector>
#include <QtWidgets/QTextBrowser>

class FeedContentsBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit FeedContentsBrowser(QWidget* parent = nullptr);

    void SetTagRanges(const QVector<TagRange>& ranges);
    const QVector<TagRange>& TagRanges() const { return tagRanges_; }
    // The first range (in the order given) whose characters cover the viewport point. Rectangles
    // are computed once per layout of the text: a range is measured only when the point lies in
    // the band of lines from its first to its last character, and kept until the text, its
    // layout or the ranges change.
    bool HitTestTag(const QPoint& point, TagRange& tag) const;

signals:
    void sig_MouseClicked(QPoint pt);
    void sig_TagOver(QPoint pt, TagRange tag);
    void sig_TagClicked(TagRange tag);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // What is known of one range under the current layout.
    struct RangeBox
    {
        bool banded = false;
        int top = 0;
        int bottom = -1;
        bool measured = false;
        QVector<QRect> rects;
    };

    void WatchLayout();
    void DropBoxes() const;
    const RangeBox& BoxOf(int index, const QPoint& point) const;

    bool hover_ = false;
    QPoint pressPos_;
    QVector<TagRange> tagRanges_;
    // One box per range; emptied whenever the text or its layout changes.
    mutable QVector<RangeBox> boxes_;
    // A click is being reported (a receiver may run a nested event loop): per browser.
    bool clickBusy_ = false;
};
