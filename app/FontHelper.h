#pragma once

#include <QtGui/QFont>

class QPainter;
class QTextDocument;
class QWidget;

// Builds a font in one expression: FontHelper(painter).SetPointSize(9, true).SetBold(true).Font().
// Scaled point sizes follow the user's text-scale percent, set once at start-up.
class FontHelper
{
public:
    FontHelper();
    explicit FontHelper(QPainter* painter);
    explicit FontHelper(QTextDocument* document);
    explicit FontHelper(QWidget* widget);

    FontHelper& SetPointSize(int size, bool scaled);
    FontHelper& SetBold(bool bold);
    FontHelper& SetStyleStrategy(QFont::StyleStrategy strategy);
    QFont Font() const;

    static void SetTextScale(int percent);
    static int ScaledSize(int size, bool scaled);

private:
    QFont font_;
};
