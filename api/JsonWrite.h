#pragma once

// Writing request bodies with exact 64-bit numbers. QJsonDocument writes every number through a
// double, so an id past 2^53 would change on the wire. Id() puts a marker into the document and
// Serialize() turns each marker back into the exact decimal number: build bodies with these and
// always serialize them with Serialize(), never with QJsonDocument::toJson. (Putting a QJsonValue
// built from a 64-bit integer into a QJsonObject or QJsonArray also goes through a double; values of
// a parsed document keep their 64 bits.)

#include "api/HolvikapiGlobal.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QVector>

namespace JsonWrite
{
// A JSON number holding exactly `id` (unsigned decimal).
HOLVIKAPI_EXPORT QJsonValue Id(quint64 id);
// A JSON number holding exactly `value` (signed decimal).
HOLVIKAPI_EXPORT QJsonValue SignedId(qint64 value);
// Arrays of exact numbers, in order.
HOLVIKAPI_EXPORT QJsonArray IdArray(const QVector<quint64>& ids);
HOLVIKAPI_EXPORT QJsonArray SignedIdArray(const QVector<qint64>& ids);
// Arrays of ids written as JSON strings of their unsigned decimal digits.
HOLVIKAPI_EXPORT QJsonArray IdTextArray(const QVector<quint64>& ids);

// Compact UTF-8 JSON text with every Id()/SignedId() marker written as its exact number.
HOLVIKAPI_EXPORT QByteArray Serialize(const QJsonObject& object);
HOLVIKAPI_EXPORT QByteArray Serialize(const QJsonArray& array);
}  // namespace JsonWrite
