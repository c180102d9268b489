#pragma once

// Building the query part and the text segments of the storage, file and relay paths (internal
// to the library). Every value is percent-encoded from its UTF-8 bytes; only ASCII letters,
// digits, "-", ".", "_" and "~" stay as they are.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

class StorageQuery
{
public:
    // One path segment: "/" and every other reserved byte are encoded.
    static QString Segment(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

    void Add(const QString& key, const QString& value)
    {
        items_ << QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') + Segment(value);
    }
    void Add(const QString& key, qint64 value) { Add(key, QString::number(value)); }
    void AddUnsigned(const QString& key, quint64 value) { Add(key, QString::number(value)); }
    void AddIfNotEmpty(const QString& key, const QString& value)
    {
        if (!value.isEmpty())
            Add(key, value);
    }
    void AddIfNot(const QString& key, qint64 value, qint64 none)
    {
        if (value != none)
            Add(key, value);
    }

    // "?a=1&b=2", or empty when no item was added.
    QString Text() const { return items_.isEmpty() ? QString() : QLatin1Char('?') + items_.join(QLatin1Char('&')); }

private:
    QStringList items_;
};
