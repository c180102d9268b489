/*
 * Constructs the picker's row delegate; its painting is inherited as it is.
 */
#include "feed/ShapTagListItemDelegate.h"

ShapTagListItemDelegate::ShapTagListItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
