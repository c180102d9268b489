/*
 * Only the base's empty constructor and destructor; subclasses supply the rest.
 */
#include "widgets/AttachTransferRow.h"

AttachTransferRow::AttachTransferRow(QWidget* parent)
    : QWidget(parent)
{
}

AttachTransferRow::~AttachTransferRow() = default;
