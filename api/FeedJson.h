#pragma once

// Reading the service's post and reply objects (internal to the library): the post and reply
// parsers share these so that both read the keys in the same order and stamp the same ids into
// the attached files.

#include "api/FeedRecords.h"

#include <QtCore/QJsonObject>

namespace FeedJson
{
// A post of a list (with "feed") or the single post of get_feed (id from the request, with
// "readcount"). Files get the post's feed and feed group.
void ReadPost(const QJsonObject& object, feeds_info& post, bool single);
// A reply embedded in a post (every key; files get feed group, feed and reply) or a reply of a
// reply page (`listed`: no parent, flags, like count or files).
void ReadReply(const QJsonObject& object, reply_info& reply, quint64 feedgroup, quint64 feed);
void ReadListedReply(const QJsonObject& object, reply_info& reply);
// "likes" and "reads": {"user", "created"} per element.
QVector<people_info> ReadPeople(const QJsonValue& array);
// Percent-encoded UTF-8 for a path segment or a query value.
QString Encode(const QString& text);
}  // namespace FeedJson
