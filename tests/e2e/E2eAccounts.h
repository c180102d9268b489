#pragma once

// The sample data set's accounts that the end-to-end tests sign in with or act as.

#include <QtCore/QString>

inline const QString kMina = QStringLiteral("mina.park@vrel.example");
inline const QString kLiam = QStringLiteral("liam.oconnor@vrel.example");
inline const QString kAiko = QStringLiteral("aiko.tanaka@vrel.example");
inline const QString kJonas = QStringLiteral("jonas.berg@vrel.example");
