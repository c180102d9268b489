#include "profile/ProfileEditWidget.h"

ProfileEditWidget::ProfileEditWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProfileEditWidget"));
    recorder_.Record(QStringLiteral("ProfileEditWidget"));
}
