#pragma once

// The mouse, paint and input-method handling of a search field with a clear icon: the field
// paints the magnifier and the hint while nothing is typed or composed, the clear icon while text
// (not only blanks) is present; a press and a release both on the icon empty the field; while an
// input method composes, sig_Composing reports the field's text followed by the composition.
// It installs itself as the field's event filter; owners handle keys in their own filter.

#include <QtCore/QObject>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QPixmap>

class QLineEdit;

class SearchEditFilter : public QObject
{
    Q_OBJECT

public:
    SearchEditFilter(QLineEdit* edit, const QString& hint);

    void SetHint(const QString& hint) { hint_ = hint; }
    QString Composition() const { return composition_; }
    // Where the clear icon was last painted, in the field's coordinates; null until then.
    QRect ClearRect() const { return clearRect_; }

signals:
    void sig_Composing(QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Paint();
    void PaintFieldItself();

    QLineEdit* edit_;
    QString hint_;
    QPixmap clearPixmap_;
    QPixmap searchPixmap_;
    QRect clearRect_;
    bool pressedOnClear_ = false;
    QString composition_;
};
