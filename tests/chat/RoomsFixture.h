#pragma once

// What the conversations tests share: room records built in one line, the sample organisation of
// the local service in TeamPool, a recording holder of the list (badges, announcements, lock), a
// test edition, the signed-in user's settings, and a paint device that records what a row draws
// (texts with their fonts and colours, pictures, filled areas).

#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "chat/RoomListEntry.h"
#include "chat/RoomListHost.h"
#include "tests/org/OrgFixture.h"

#include <QtCore/QStringList>
#include <QtGui/QPaintEngine>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QTextItem>

namespace RoomsFixture {

using namespace OrgFixture;

const quint64 kMe = 101;

inline RoomListEntry Room(quint64 room, quint64 team, int roomtype, const QVector<quint64>& users, int newcount = 0,
                          quint64 created = 1000, const QString& name = QString(), int state = 1)
{
    RoomListEntry entry;
    entry.room = room;
    entry.team = team;
    entry.roomtype = roomtype;
    entry.users = users;
    entry.newcount = newcount;
    entry.created = created;
    entry.name = name;
    entry.state = state;
    entry.msgtype = 1;
    entry.content = QStringLiteral("hello %1").arg(room);
    return entry;
}

// The people of the local service's sample data set, as TeamPool holds them after sign-in.
inline void StoreSampleOrganisation()
{
    TeamPool::Clear();
    TeamPool::InitUnknownNames();
    StoreTeam(1, QStringLiteral("Vrel Works"), {Department(1, 11, QStringLiteral("Engineering"), 0)},
              {User(1, 101, QStringLiteral("Mina Park"), 11), User(1, 102, QStringLiteral("Jonas Berg"), 11),
               User(1, 103, QStringLiteral("Aiko Tanaka"), 11), User(1, 104, QStringLiteral("Liam O'Connor"), 11),
               User(1, 105, QStringLiteral("Wei Chen"), 11), User(1, 106, QStringLiteral("Sofia Rossi"), 11),
               User(1, 107, QStringLiteral("Kim Seo-yeon"), 11), User(1, 108, QStringLiteral("Omar Haddad"), 11),
               User(1, 109, QStringLiteral("Emma Lind"), 11), User(1, 112, QStringLiteral("Helper Bot"), 11)});
    StoreTeam(2, QStringLiteral("Vrel Partners"), {Department(2, 21, QStringLiteral("Desk"), 0)},
              {User(2, 101, QStringLiteral("Mina Park"), 21), User(2, 107, QStringLiteral("Kim Seo-yeon"), 21),
               User(2, 110, QStringLiteral("Lukas Novak"), 21), User(2, 111, QStringLiteral("Ana Souza"), 21)});
}

// A test edition of that type, installed.
inline EditionConfig* InstallEdition(int type = 4)
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    EditionConfig::InstallForTest(edition);
    return edition;
}

inline void SetShowExitRoom(bool on)
{
    if (!UserConfig::GetInstance())
        CreateUserConfig(QStringLiteral("mina.park@vrel.example"));
    UserConfig::GetInstance()->SetShowExitRoom(on);
}

// The colleagues and conversations window as the list sees it.
class Host : public RoomListHost
{
public:
    void SetConversationsCount(int count) override { counts << count; }
    void SetConversationsBadge(int count) override { badges << count; }
    void NotifyNewMessage(const RoomListEntry& entry) override { notified << entry.room; }
    bool IsAppLocked() const override { return locked; }

    QList<int> counts;
    QList<int> badges;
    QList<quint64> notified;
    bool locked = false;
};

// A paint device whose engine records what is drawn instead of drawing it.
class PaintLog : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPointF position;
        QFont font;
        QColor color;
    };
    struct Picture
    {
        QRectF target;
        qint64 cacheKey;
    };
    struct Fill
    {
        QRectF rect;
        QColor color;
    };

    explicit PaintLog(const QSize& size) : size_(size), engine_(this) {}

    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine_); }
    QStringList Texts() const
    {
        QStringList all;
        for (const Text& text : texts)
            all << text.text;
        return all;
    }
    const Text* FindText(const QString& text) const
    {
        for (const Text& drawn : texts) {
            if (drawn.text == text)
                return &drawn;
        }
        return nullptr;
    }
    bool DrewPicture(const QPixmap& picture) const
    {
        for (const Picture& drawn : pictures) {
            if (drawn.cacheKey == picture.cacheKey())
                return true;
        }
        return false;
    }
    int Calls() const { return texts.size() + pictures.size() + fills.size(); }

    QList<Text> texts;
    QList<Picture> pictures;
    QList<Fill> fills;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PaintLog* log) : QPaintEngine(QPaintEngine::AllFeatures), log_(log) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & QPaintEngine::DirtyPen)
                pen_ = state.pen();
            if (state.state() & QPaintEngine::DirtyBrush)
                brush_ = state.brush();
            if (state.state() & QPaintEngine::DirtyTransform)
                transform_ = state.transform();
        }
        void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF&) override
        {
            log_->pictures.append({transform_.mapRect(target), pixmap.cacheKey()});
        }
        void drawTextItem(const QPointF& position, const QTextItem& item) override
        {
            log_->texts.append({item.text(), transform_.map(position), item.font(), pen_.color()});
        }
        void drawRects(const QRectF* rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                log_->fills.append({transform_.mapRect(rects[i]), brush_.color()});
        }
        void drawRects(const QRect* rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                log_->fills.append({transform_.mapRect(QRectF(rects[i])), brush_.color()});
        }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}

    private:
        PaintLog* log_;
        QPen pen_;
        QBrush brush_;
        QTransform transform_;
    };

    QSize size_;
    Engine engine_;
};

}  // namespace RoomsFixture
