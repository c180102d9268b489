#pragma once

// Shows a finished body read-only at its full height, on its parent's background, and makes its
// tags touchable: the owner hands over the tag ranges it got when it read the markers; hovering a
// tag shows a pointing hand and a grey highlight, and clicks are reported. Its document loads only
// the program's own resources, and it never follows a link.

#include "app/TagRange.h"

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtWidgets/QTextBrowser>

class QEvent;
class QMouseEvent;
class QPaintEvent;
class QWheelEvent;

class ContentsBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit ContentsBrowser(QWidget* parent = nullptr);

    void SetTagRanges(const QVector<TagRange>& ranges);
    // Lays the document out at the widget's width and returns its height.
    int GetDocumentHeight();
    // The range under a viewport point with its hit rectangles; a default range when none.
    TagRange HitTestTag(const QPoint& point) const;

signals:
    void sig_TagOver(QPoint pt, TagRange tag);
    void sig_TagClicked(TagRange tag);
    void sig_TextClicked(QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QPoint pressPoint_;
    QVector<TagRange> tagRanges_;
    bool tagHover_ = false;
};
