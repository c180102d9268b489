/*
 * Registers TagRange as a metatype during static initialisation and compares ranges field by
 * field, laid-out rectangles included.
 */
#include "app/TagRange.h"

namespace {
// Ranges travel through queued signals between viewers.
const int tagRangeTypeId = qRegisterMetaType<TagRange>("TagRange");
}

bool TagRange::operator==(const TagRange& other) const
{
    Q_UNUSED(tagRangeTypeId);
    return kind == other.kind && start == other.start && end == other.end && text == other.text &&
           id == other.id && rects == other.rects;
}
