#include "api/TeamAllStream.h"

#include "api/OrgJson.h"

#include <QtCore/QMap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace
{
// Deeper bodies go to the document reader, which has its own limit.
const int kMaxDepth = 400;

const char* const kTopKeys[] = {"index", "name", "time", "users", "department", "error"};
enum TopKey { kTopIndex, kTopName, kTopTime, kTopUsers, kTopDepartment, kTopError, kTopKeyCount };
const char* const kTreeKeys[] = {"users", "department"};
enum TreeKey { kTreeUsers, kTreeDepartment, kTreeKeyCount };

// A key as it stands in the text: the bytes themselves when it has no escape, else decoded.
struct KeyText
{
    const char* data = nullptr;
    int size = 0;
    QByteArray decoded;
};

bool Matches(const KeyText& key, const char* name)
{
    return std::strlen(name) == size_t(key.size) && std::memcmp(name, key.data, size_t(key.size)) == 0;
}

// The user keys with their lengths, looked up once per member of every user.
struct UserKeyTable
{
    const char* names[OrgJson::kUserKeyCount];
    int sizes[OrgJson::kUserKeyCount];

    UserKeyTable()
    {
        for (int i = 0; i < OrgJson::kUserKeyCount; ++i) {
            names[i] = OrgJson::UserKeyName(i);
            sizes[i] = int(std::strlen(names[i]));
        }
    }
    int Find(const KeyText& key) const
    {
        for (int i = 0; i < OrgJson::kUserKeyCount; ++i) {
            if (sizes[i] == key.size && std::memcmp(names[i], key.data, size_t(key.size)) == 0)
                return i;
        }
        return -1;
    }
};

// The texts that many users share (status words, job titles, positions), each made once: found by
// their bytes in the body, which outlives the reading, so that an equal text costs no allocation.
// Texts written with escapes are decoded and then shared through `escaped`.
struct TextCache
{
    std::unordered_map<std::string_view, QString> byBytes;
    OrgJson::SharedTexts escaped;
};

bool SharedUserKey(int key)
{
    switch (key) {
    case OrgJson::kUserStatus:
    case OrgJson::kUserPosition:
    case OrgJson::kUserJobTitle:
    case OrgJson::kUserUserStatus:
    case OrgJson::kUserPcStatus:
    case OrgJson::kUserMobileStatus:
        return true;
    default:
        return false;
    }
}

int FindKey(const KeyText& key, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i) {
        if (Matches(key, names[i]))
            return i;
    }
    return -1;
}

// A pull reader of JSON text with the grammar of Qt's own reader (QJsonDocument::fromJson), so
// that what it accepts the document reader accepts too and reads the same.
class Reader
{
public:
    Reader(const char* begin, const char* end) : p_(begin), end_(end) {}

    bool AtEnd()
    {
        SkipSpace();
        return p_ == end_;
    }
    char Peek()
    {
        SkipSpace();
        return p_ < end_ ? *p_ : '\0';
    }
    bool Eat(char c)
    {
        if (Peek() != c)
            return false;
        ++p_;
        return true;
    }

    // Calls member(key) for each member of the object at the reader (which reads the value); false
    // when the text is not an object or member() gives up.
    template <class Member>
    bool Object(int depth, Member member)
    {
        if (depth > kMaxDepth || !Eat('{'))
            return false;
        if (Eat('}'))
            return true;
        for (;;) {
            KeyText key;
            if (Peek() != '"' || !Key(key) || !Eat(':') || !member(key))
                return false;
            if (Eat(','))
                continue;
            return Eat('}');
        }
    }
    // Calls element() for each element of the array at the reader.
    template <class Element>
    bool Array(int depth, Element element)
    {
        if (depth > kMaxDepth || !Eat('['))
            return false;
        if (Eat(']'))
            return true;
        for (;;) {
            if (!element())
                return false;
            if (Eat(','))
                continue;
            return Eat(']');
        }
    }
    // An object with no member: the readers skip it.
    bool EmptyObjectAhead()
    {
        if (Peek() != '{')
            return false;
        const char* q = p_ + 1;
        while (q < end_ && (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r'))
            ++q;
        return q < end_ && *q == '}';
    }

    // Any value, kept as the readers see it; a text through `cache` when given.
    bool Value(int depth, OrgJson::ScalarValue& value, TextCache* cache = nullptr)
    {
        switch (Peek()) {
        case '"':
            value.isText = true;
            return cache ? SharedString(value.text, *cache) : String(value.text);
        case '{':
            value.other = QJsonValue(QJsonValue::Object);
            return Skip(depth);
        case '[':
            value.other = QJsonValue(QJsonValue::Array);
            return Skip(depth);
        case 't':
            value.other = QJsonValue(true);
            return Literal("true");
        case 'f':
            value.other = QJsonValue(false);
            return Literal("false");
        case 'n':
            value.other = QJsonValue(QJsonValue::Null);
            return Literal("null");
        default:
            return Number(value.other);
        }
    }
    bool Skip(int depth)
    {
        switch (Peek()) {
        case '"': {
            // The usual skipped text, plain ASCII without escapes, is passed over undecoded.
            const char* q = p_ + 1;
            while (q < end_ && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20 &&
                   static_cast<unsigned char>(*q) < 0x80)
                ++q;
            if (q < end_ && *q == '"') {
                p_ = q + 1;
                return true;
            }
            QString ignored;
            return String(ignored);
        }
        case '{':
            return Object(depth + 1, [this, depth](const KeyText&) { return Skip(depth + 1); });
        case '[':
            return Array(depth + 1, [this, depth] { return Skip(depth + 1); });
        default: {
            OrgJson::ScalarValue ignored;
            return Value(depth, ignored);
        }
        }
    }

private:
    void SkipSpace()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }
    bool Literal(const char* word)
    {
        const size_t size = std::strlen(word);
        if (size_t(end_ - p_) < size || std::memcmp(p_, word, size) != 0)
            return false;
        p_ += size;
        return true;
    }
    // The number rules of Qt's reader: a whole number that fits 64 bits stays an integer.
    bool Number(QJsonValue& value)
    {
        const char* start = p_;
        if (p_ >= end_ || (*p_ != '-' && (*p_ < '0' || *p_ > '9')))
            return false;
        bool whole = true;
        if (p_ < end_ && *p_ == '-')
            ++p_;
        if (p_ < end_ && *p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
        }
        if (p_ < end_ && *p_ == '.') {
            whole = false;
            ++p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ < end_ && (*p_ == '-' || *p_ == '+'))
                ++p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
        }
        if (p_ == start)
            return false;
        if (whole && WholeNumber(start, p_, value))
            return true;
        const QByteArray number = QByteArray::fromRawData(start, int(p_ - start));
        bool ok = false;
        if (whole) {
            const qlonglong integer = number.toLongLong(&ok);
            if (ok) {
                value = QJsonValue(qint64(integer));
                return true;
            }
        }
        const double real = number.toDouble(&ok);
        if (!ok || !std::isfinite(real))
            return false;
        value = QJsonValue(real);
        return true;
    }
    // A whole number of the grammar above that fits 64 bits, read as QByteArray::toLongLong would.
    static bool WholeNumber(const char* begin, const char* end, QJsonValue& value)
    {
        const bool negative = *begin == '-';
        if (negative)
            ++begin;
        if (end - begin > 19)
            return false;
        quint64 magnitude = 0;
        for (const char* c = begin; c < end; ++c) {
            const quint64 digit = quint64(*c - '0');
            if (magnitude > (std::numeric_limits<quint64>::max() - digit) / 10)
                return false;
            magnitude = magnitude * 10 + digit;
        }
        const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
        if (magnitude > limit)
            return false;
        value = QJsonValue(negative ? qint64(0 - magnitude) : qint64(magnitude));
        return true;
    }
    // Valid UTF-8 only: the decoder's replacement characters must all stand in the text itself.
    static bool AppendUtf8(QString& text, const char* data, int size, bool ascii)
    {
        if (ascii) {
            if (text.isEmpty())
                text = QString::fromLatin1(data, size);
            else
                text += QLatin1String(data, size);
            return true;
        }
        const QString decoded = QString::fromUtf8(data, size);
        const int replaced = int(decoded.count(QChar(0xFFFD)));
        if (replaced != 0) {
            const QByteArray raw = QByteArray::fromRawData(data, size);
            if (int(raw.count("\xEF\xBF\xBD")) != replaced)
                return false;
        }
        if (text.isEmpty())
            text = decoded;
        else
            text += decoded;
        return true;
    }
    static int Hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    bool Escape(QString& text)
    {
        if (p_ >= end_)
            return false;
        const char c = *p_++;
        switch (c) {
        case '"': text += QLatin1Char('"'); return true;
        case '\\': text += QLatin1Char('\\'); return true;
        case '/': text += QLatin1Char('/'); return true;
        case 'b': text += QLatin1Char('\b'); return true;
        case 'f': text += QLatin1Char('\f'); return true;
        case 'n': text += QLatin1Char('\n'); return true;
        case 'r': text += QLatin1Char('\r'); return true;
        case 't': text += QLatin1Char('\t'); return true;
        case 'u': {
            if (end_ - p_ < 4)
                return false;
            int unit = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = Hex(p_[i]);
                if (digit < 0)
                    return false;
                unit = unit * 16 + digit;
            }
            p_ += 4;
            text += QChar(ushort(unit));
            return true;
        }
        default:
            return false;
        }
    }
    // The string at the reader (after its opening quote is checked).
    bool String(QString& text)
    {
        ++p_;  // the opening quote
        text.clear();
        for (;;) {
            const char* start = p_;
            bool ascii = true;
            while (p_ < end_ && *p_ != '"' && *p_ != '\\') {
                const unsigned char c = static_cast<unsigned char>(*p_);
                if (c < 0x20)
                    return false;
                ascii = ascii && c < 0x80;
                ++p_;
            }
            if (p_ >= end_)
                return false;
            if (*p_ == '"' && text.isEmpty()) {
                // The usual case, a text without escapes: made at its exact size.
                const bool read = p_ == start || AppendUtf8(text, start, int(p_ - start), ascii);
                ++p_;
                return read;
            }
            if (p_ != start && !AppendUtf8(text, start, int(p_ - start), ascii))
                return false;
            if (*p_++ == '"')
                return true;
            if (!Escape(text))
                return false;
        }
    }
    // A text that many users share: an unescaped one is looked up by its bytes before decoding.
    bool SharedString(QString& text, TextCache& cache)
    {
        const char* start = p_ + 1;
        const char* q = start;
        while (q < end_ && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20)
            ++q;
        if (q >= end_ || *q != '"') {
            if (!String(text))
                return false;
            cache.escaped.Share(text);
            return true;
        }
        const std::string_view bytes(start, size_t(q - start));
        const auto found = cache.byBytes.find(bytes);
        if (found != cache.byBytes.end()) {
            text = found->second;
            p_ = q + 1;
            return true;
        }
        if (!String(text))
            return false;
        cache.byBytes.emplace(bytes, text);
        return true;
    }
    bool Key(KeyText& key)
    {
        const char* start = p_ + 1;
        const char* q = start;
        while (q < end_ && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20 &&
               static_cast<unsigned char>(*q) < 0x80)
            ++q;
        if (q < end_ && *q == '"') {
            key.data = start;
            key.size = int(q - start);
            p_ = q + 1;
            return true;
        }
        QString text;
        if (!String(text))
            return false;
        key.decoded = text.toUtf8();
        key.data = key.decoded.constData();
        key.size = key.decoded.size();
        return true;
    }

    const char* p_;
    const char* end_;
};

// What one reading gathers before the records are finished.
struct Gathered
{
    bool nested = false;
    TextCache texts;
    QVector<user_info> rootUsers;  // nested layout: the users at the root, when read after a department
    QVector<user_info> users;      // all users in their order (nested: the first rootCount at the root)
    int rootCount = 0;
    QVector<department_info> departments;
};

bool ReadUser(Reader& reader, int depth, QVector<user_info>& users, TextCache& texts)
{
    static const UserKeyTable keys;
    if (reader.EmptyObjectAhead())
        return reader.Skip(depth);
    OrgJson::ScalarValue values[OrgJson::kUserKeyCount];
    bool seen[OrgJson::kUserKeyCount] = {};
    const bool ok = reader.Object(depth + 1, [&](const KeyText& key) {
        const int i = keys.Find(key);
        if (i < 0)
            return reader.Skip(depth + 1);
        if (seen[i])
            return false;
        seen[i] = true;
        return reader.Value(depth + 1, values[i], SharedUserKey(i) ? &texts : nullptr);
    });
    if (!ok)
        return false;
    users.append(OrgJson::ReadUser([&values](int key) -> const OrgJson::ScalarValue& { return values[key]; }));
    return true;
}

bool ReadUsers(Reader& reader, int depth, QVector<user_info>& users, TextCache& texts)
{
    if (reader.Peek() != '[')
        return reader.Skip(depth);
    return reader.Array(depth + 1, [&] {
        if (reader.Peek() != '{')
            return reader.Skip(depth + 1);
        return ReadUser(reader, depth + 1, users, texts);
    });
}

bool ReadDepartments(Reader& reader, int depth, Gathered& gathered);

bool ReadDepartment(Reader& reader, int depth, Gathered& gathered)
{
    if (reader.EmptyObjectAhead())
        return reader.Skip(depth);
    // The department goes before its sub-departments; its users are those read from its "users".
    const int slot = gathered.departments.size();
    gathered.departments.append(department_info());
    const int firstUser = gathered.users.size();
    int endUser = firstUser;
    OrgJson::ScalarValue values[OrgJson::kDepartmentKeyCount];
    bool seen[OrgJson::kDepartmentKeyCount] = {};
    bool seenTree[kTreeKeyCount] = {};
    const bool ok = reader.Object(depth + 1, [&](const KeyText& key) {
        for (int i = 0; i < OrgJson::kDepartmentKeyCount; ++i) {
            if (!Matches(key, OrgJson::DepartmentKeyName(i)))
                continue;
            if (seen[i])
                return false;
            seen[i] = true;
            return reader.Value(depth + 1, values[i]);
        }
        const int tree = gathered.nested ? FindKey(key, kTreeKeys, kTreeKeyCount) : -1;
        if (tree < 0)
            return reader.Skip(depth + 1);
        if (seenTree[tree])
            return false;
        seenTree[tree] = true;
        if (tree == kTreeDepartment)
            return ReadDepartments(reader, depth + 1, gathered);
        // Its users come before those of its sub-departments.
        if (seenTree[kTreeDepartment] && gathered.departments.size() != slot + 1)
            return false;
        const bool read = ReadUsers(reader, depth + 1, gathered.users, gathered.texts);
        endUser = gathered.users.size();
        return read;
    });
    if (!ok)
        return false;
    const department_info department =
        OrgJson::ReadDepartment([&values](int key) -> const OrgJson::ScalarValue& { return values[key]; });
    gathered.departments[slot] = department;
    for (int i = firstUser; i < endUser; ++i) {
        gathered.users[i].department.index = department.index;
        gathered.users[i].department.name = department.name;
    }
    return true;
}

bool ReadDepartments(Reader& reader, int depth, Gathered& gathered)
{
    if (reader.Peek() != '[')
        return reader.Skip(depth);
    return reader.Array(depth + 1, [&] {
        if (reader.Peek() != '{')
            return reader.Skip(depth + 1);
        return ReadDepartment(reader, depth + 1, gathered);
    });
}
}  // namespace

namespace TeamAllStream
{
bool Read(const QByteArray& body, get_team_all_Ret& ret)
{
    Reader reader(body.constData(), body.constData() + body.size());
    if (reader.Peek() != '{')
        return false;
    Gathered gathered;
    gathered.nested = ret.arg.version == 1;
    // Every department and user has an "index": room enough for the users without regrowing.
    static const char kIndexKey[] = "\"index\"";
    const std::boyer_moore_horspool_searcher<const char*> indexKey(kIndexKey, kIndexKey + 7);
    int indexes = 0;
    for (const char* at = body.constData(), *end = at + body.size();
         (at = std::search(at, end, indexKey)) != end; at += 7)
        ++indexes;
    gathered.users.reserve(indexes);

    OrgJson::ScalarValue head[3];
    bool seen[kTopKeyCount] = {};
    const bool ok = reader.Object(0, [&](const KeyText& key) {
        const int top = FindKey(key, kTopKeys, kTopKeyCount);
        if (top < 0)
            return reader.Skip(0);
        if (top == kTopError || seen[top])
            return false;
        seen[top] = true;
        if (top == kTopUsers) {
            // Root users read ahead of every department go straight into the one list.
            if (!gathered.nested || (gathered.departments.isEmpty() && gathered.users.isEmpty())) {
                const bool read = ReadUsers(reader, 0, gathered.users, gathered.texts);
                gathered.rootCount = gathered.nested ? gathered.users.size() : 0;
                return read;
            }
            return ReadUsers(reader, 0, gathered.rootUsers, gathered.texts);
        }
        if (top == kTopDepartment)
            return ReadDepartments(reader, 0, gathered);
        return reader.Value(0, head[top]);
    });
    if (!ok || !reader.AtEnd())
        return false;

    ret.index = OrgJson::U64(head[kTopIndex]);
    ret.name = OrgJson::Text(head[kTopName]);
    ret.time = OrgJson::U64(head[kTopTime]);
    QMap<quint64, QString> names;  // the flat layout's department table
    for (department_info& department : gathered.departments) {
        department.team = ret.index;
        department.team_name = ret.name;
        if (!gathered.nested)
            names.insert(department.index, department.name);
    }
    QVector<user_info> users;
    if (gathered.nested) {
        if (!gathered.rootUsers.isEmpty()) {
            users = std::move(gathered.rootUsers);
            gathered.rootCount = users.size();
            users.reserve(users.size() + gathered.users.size());
            for (user_info& user : gathered.users)
                users.append(std::move(user));
        } else {
            users = std::move(gathered.users);
        }
        // Users at the root belong to department 0, named after the team.
        for (int i = 0; i < gathered.rootCount; ++i) {
            users[i].department.index = 0;
            users[i].department.name = ret.name;
        }
    } else {
        users = std::move(gathered.users);
        for (user_info& user : users)
            user.department.name = names.value(user.department.index);
    }
    // The texts that repeat are shared already: read through the cache, or given from the team and
    // its departments.
    for (user_info& user : users) {
        user.team = ret.index;
        user.team_name = ret.name;
    }
    ret.departments += gathered.departments;
    ret.users += users;
    return true;
}
}  // namespace TeamAllStream
