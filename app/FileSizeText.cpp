/*
 * Spells out sizes below 1024 bytes, of either sign, in bytes; larger sizes split FormatFileSize's
 * text after its two decimals.
 */
#include "app/FileSizeText.h"

#include "app/CommonUtilFormat.h"

namespace CommonUtil {

QString FormatReadableSize(qint64 bytes)
{
    if (bytes > -1024 && bytes < 1024)
        return bytes == 1 ? QStringLiteral("1 byte") : QString::number(bytes) + QStringLiteral(" bytes");
    const QString compact = FormatFileSize(bytes);
    // For "1.50KB" the last dot is at 1, so unit is 4 and the result is "1.50 KB".
    const int unit = compact.lastIndexOf(QLatin1Char('.')) + 3;
    return compact.left(unit) + QLatin1Char(' ') + compact.mid(unit);
}

}  // namespace CommonUtil
