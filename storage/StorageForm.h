#pragma once

// Helpers of the storage windows' forms.

#include <QtWidgets/QWidget>

namespace StorageForm {

template <class T>
T* Named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

inline void FixHeight(QWidget* widget, int height)
{
    widget->setMinimumHeight(height);
    widget->setMaximumHeight(height);
}

}  // namespace StorageForm
