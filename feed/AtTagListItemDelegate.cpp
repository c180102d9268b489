/*
 * Only ties the delegate to its parent; painting stays with QStyledItemDelegate.
 */
#include "feed/AtTagListItemDelegate.h"

AtTagListItemDelegate::AtTagListItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
