#pragma once

#include <QtCore/QString>

namespace CommonUtil {

// The size as people read it under a file: whole bytes below 1 KB ("1 byte", "26 bytes"), else two
// decimals, a blank and the unit ("1.50 KB").
QString FormatReadableSize(qint64 bytes);

}  // namespace CommonUtil
