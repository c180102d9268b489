/*
 * Keeps one process-wide factory in a function-local static. SetFactory replaces it and Create
 * calls it, so a factory registered later affects only pickers created after that.
 */
#include "widgets/TagPicker.h"

#include <QtCore/QRect>

namespace {

TagPicker::Factory& RegisteredFactory()
{
    static TagPicker::Factory factory;
    return factory;
}

}  // namespace

void TagPicker::SetFactory(const Factory& factory)
{
    RegisteredFactory() = factory;
}

TagPicker* TagPicker::Create(Kind kind, QWidget* parent)
{
    const Factory& factory = RegisteredFactory();
    return factory ? factory(kind, parent) : nullptr;
}

TagPicker::TagPicker(QWidget* parent) : QWidget(parent) {}

void TagPicker::PlaceAt(const QRect& globalRect)
{
    // bottomLeft is the rectangle's last row, so adding 1 places the picker on the first row below
    // it.
    const QPoint below = globalRect.bottomLeft() + QPoint(0, 1);
    // A picker without a parent is a top-level window and takes the global point as it is.
    move(parentWidget() ? parentWidget()->mapFromGlobal(below) : below);
    show();
    raise();
}
