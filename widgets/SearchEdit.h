#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QLineEdit>

// The one-line search field: light grey, a magnifier and a grey guide text while empty, a round
// clear button at the right end while it holds text. Clicking the button empties the field, then
// emits sig_deleteClicked. A field holding only blanks, or one in which an input method is
// composing the first character, shows neither.
class SearchEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SearchEdit(QWidget* parent = nullptr);

    QString guideText_;  // assigned by the owning window

signals:
    void sig_deleteClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsBlank() const;
    bool Paint(QObject* watched, QEvent* event);

    bool clearPressed_;
    QPixmap clearPixmap_;
    QPixmap searchPixmap_;
    QRect clearRect_;
    QString preeditText_;
};
