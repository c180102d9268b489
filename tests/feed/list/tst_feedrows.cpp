// The rows of a feed list measured and painted: hidden posts of muted groups on the news feed,
// the heights of every row kind and of posts with their parts, the card margins, the geometry of
// the post card's corner and header, the media strip, the footer row, the header cards with their
// buttons, the blurred cover kept per delegate, and the guard against a nested paint.

#include "FeedFixture.h"

#include "app/CommonUtilPixmap.h"
#include "app/UserConfig.h"
#include "events/AlertStore.h"
#include "feed/list/FeedListGuideItemWidget.h"
#include "feed/list/FeedStyle.h"
#include "image/PixPool.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEngine>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

using namespace FeedFixture;

namespace {

// Span gives bottom minus top, which for a QRect is its height minus one. The post height checks
// build their expected sums from these spans plus fixed gaps.
int Span(const QRect& rect)
{
    return rect.bottom() - rect.top();
}

// A paint device that calls a hook on its first filled rectangle (to paint again from inside a
// paint) and otherwise draws nothing.
class HookDevice : public QPaintDevice
{
public:
    // The hook is moved into the engine, and the engine calls it on the first filled rectangle.
    explicit HookDevice(std::function<void()> hook) : engine_(std::move(hook)) {}
    // paintEngine is const but must hand QPainter a mutable engine, hence the const_cast.
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine_); }

protected:
    // The device reports 1000 by 1000 pixels at 96 dpi, 32-bit depth and ratio 1, so QPainter can
    // begin on it. Any other metric reads as 0.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Declaring all features lets QPainter send its drawing straight to this engine.
        explicit Engine(std::function<void()> hook) : QPaintEngine(AllFeatures), hook_(std::move(hook)) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawRects(const QRectF*, int) override
        {
            // std::exchange clears hook_ before the call. The hook therefore runs on the first
            // drawRects only, and a fill made from inside the hook cannot start it again.
            if (auto hook = std::exchange(hook_, nullptr))
                hook();
        }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        Type type() const override { return User; }

    private:
        std::function<void()> hook_;
    };
    Engine engine_;
};

// Loads a bundled image cut to the given part rect, as an image that can be compared with what the
// delegate painted.
QImage PartImage(const char* file, const QRect& part)
{
    return CommonUtil::LoadScaledPixmapRect(QStringLiteral(":/Holvik/image/") + QLatin1String(file), part).toImage();
}

}  // namespace

// Each test gets a fresh FeedListView wired to a recording host, with organisation, alerts and the
// news-feed setting restored first.
class TestFeedRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The English translator is installed so that painted texts such as "4 members" match the
        // strings checked below.
        QVERIFY(SetUp(english_));
        CreateUserConfig(QStringLiteral("rows@alpha.test"));
    }

    void init()
    {
        // Restoring the organisation undoes the name changes made by longAuthorLine and
        // longTeamName. Alert and setting resets keep one row's muting from reaching the next.
        StoreOrganisation();
        AlertStore::GetInstance()->Reset();
        UserConfig::GetInstance()->SetHideNoNotiGroupsOnNewsFeed(false);
        view_ = std::make_unique<FeedListView>();
        host_.canInvite = true;
        host_.calls.clear();
        view_->SetHost(&host_);
    }

    // The view is destroyed after each test, so its delegate state, such as the blur count, starts
    // fresh.
    void cleanup() { view_.reset(); }

    // A post is hidden only on the news feed with the setting on, when it is neither watched nor
    // pushed and its group's stored alert has new posts off. Each row after "muted" changes one of
    // these conditions.
    void mutedRows_data()
    {
        QTest::addColumn<bool>("newsFeed");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("watch");
        QTest::addColumn<bool>("push");
        QTest::addColumn<int>("alert");  // -1 none stored, 0 new posts off, 1 on
        QTest::addColumn<bool>("hidden");
        QTest::newRow("muted") << true << true << false << false << 0 << true;
        QTest::newRow("watched") << true << true << true << false << 0 << false;
        QTest::newRow("pushed") << true << true << false << true << 0 << false;
        QTest::newRow("alert on") << true << true << false << false << 1 << false;
        QTest::newRow("nothing stored") << true << true << false << false << -1 << false;
        QTest::newRow("setting off") << true << false << false << false << 0 << false;
        QTest::newRow("other pages") << false << true << false << false << 0 << false;
    }
    void mutedRows()
    {
        QFETCH(bool, newsFeed);
        QFETCH(bool, setting);
        QFETCH(int, alert);
        Feed post = Post(1);
        QFETCH(bool, watch);
        QFETCH(bool, push);
        post.watch = watch;
        post.push = push;
        if (alert >= 0)
            AlertStore::GetInstance()->SetFeedGroupAlert(post.feedgroup, FeedGroupAlert{post.feedgroup, 1, alert == 1, true});
        UserConfig::GetInstance()->SetHideNoNotiGroupsOnNewsFeed(setting);
        // The second post is watched, so it is never hidden. It shows whether the first row took
        // any space.
        Feed shown = Post(2);
        shown.watch = true;
        view_->Model()->AppendFeeds({post, shown}, false);
        view_->SetNewsFeedMode(newsFeed);
        SetUpView(*view_);
        QFETCH(bool, hidden);
        // A hidden row measures 0x0, so the next row's rect starts at the top, 0.
        QCOMPARE(SizeOf(*view_, 0) == QSize(0, 0), hidden);
        QCOMPARE(view_->visualRect(view_->Model()->index(1, 0)).top() == 0, hidden);
    }

    // Both group ids share the low 32 bits 0x46 and differ only in the high 32 bits. Only the
    // first has new posts off, so only it is hidden: alerts are told apart by the full 64-bit id.
    void groupsSharingLowBits()
    {
        const quint64 low = 0x46;
        Feed first = Post(1);
        first.feedgroup = (quint64(1) << 32) | low;
        Feed second = Post(2);
        second.feedgroup = (quint64(2) << 32) | low;
        AlertStore::GetInstance()->SetFeedGroupAlert(first.feedgroup, FeedGroupAlert{first.feedgroup, 1, false, true});
        AlertStore::GetInstance()->SetFeedGroupAlert(second.feedgroup, FeedGroupAlert{second.feedgroup, 1, true, true});
        UserConfig::GetInstance()->SetHideNoNotiGroupsOnNewsFeed(true);
        view_->Model()->AppendFeeds({first, second}, false);
        view_->SetNewsFeedMode(true);
        SetUpView(*view_);
        QCOMPARE(SizeOf(*view_, 0), QSize(0, 0));
        QVERIFY(SizeOf(*view_, 1).height() > 100);
    }

    void otherRowHeights_data()
    {
        // Kinds 4, 5 and 6 are the user, group and team cards at 200, kind 2 is the footer at 45,
        // and kind 3 is the guide. A guide with no widget is 200. With a widget it takes the
        // widget's own height, which is what -1 stands for.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("guideHeight");  // 0: no guide widget
        QTest::addColumn<int>("height");
        QTest::newRow("user card") << 4 << 0 << 200;
        QTest::newRow("group card") << 5 << 0 << 200;
        QTest::newRow("team card") << 6 << 0 << 200;
        QTest::newRow("footer") << 2 << 0 << 45;
        QTest::newRow("guide without widget") << 3 << 0 << 200;
        QTest::newRow("guide (the card's own height)") << 3 << 123 << -1;
    }
    void otherRowHeights()
    {
        QFETCH(int, kind);
        QFETCH(int, guideHeight);
        view_->Model()->InsertFeed(0, Row(kind));
        SetUpView(*view_, 480);
        if (guideHeight) {
            // The guide widget gets the view as parent and is placed on row 0 with setIndexWidget.
            auto* guide = new FeedListGuideItemWidget(view_.get());
            guide->SetKind(1);
            guide->resize(300, guideHeight);
            view_->setIndexWidget(view_->Model()->index(0, 0), guide);
            QCOMPARE(guide->Kind(), 1);
        }
        QFETCH(int, height);
        // For -1 the expected height is read from the widget set on row 0, here 123.
        if (height < 0)
            height = view_->indexWidget(view_->Model()->index(0, 0))->height();
        QCOMPARE(SizeOf(*view_, 0), QSize(480, height));
    }

    void postHeights_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("media");
        QTest::addColumn<int>("files");
        QTest::newRow("plain") << false << false << 0;
        QTest::newRow("cut") << true << false << 0;
        QTest::newRow("media") << false << true << 0;
        QTest::newRow("files") << false << false << 2;
        QTest::newRow("everything") << true << true << 1;
    }
    void postHeights()
    {
        QFETCH(bool, cut);
        QFETCH(bool, media);
        QFETCH(int, files);
        // The body is long enough to wrap at 400 pixels, so the later narrowing changes its line
        // count.
        Feed post = Post(1, QStringLiteral("a body long enough to wrap once or twice at this width, more words here"));
        post.cut = cut;
        if (media)
            post.files.append(Media(2));
        post.filecount = files;
        post.mediacount = media ? 1 : 0;
        view_->Model()->AppendFeeds({post, Post(2)}, false);
        SetUpView(*view_, 400);
        const QModelIndex index = view_->Model()->index(0, 0);
        FeedListItemDelegate* delegate = view_->Delegate();
        const QRect card = delegate->CardRect(index);
        // The expected height is the body and photo spans plus fixed space of 72 and 16. Each
        // optional part adds its span plus a gap: 11 for "See more", 11 for media and 14 for
        // files. The "everything" row adds all three.
        int expected = Span(delegate->BodyRect(card, index)) + Span(delegate->PhotoRect(card, index)) + 72 + 16;
        QCOMPARE(delegate->MoreRect(card, index).isValid(), cut);
        QCOMPARE(delegate->ImagesRect(card, index).isValid(), media);
        // The files rect depends only on filecount: "files" has no file entries and still gets
        // one.
        QCOMPARE(delegate->FilesRect(card, index).isValid(), files > 0);
        if (cut)
            expected += Span(delegate->MoreRect(card, index)) + 11;
        if (media)
            expected += Span(delegate->ImagesRect(card, index)) + 11;
        if (files)
            expected += Span(delegate->FilesRect(card, index)) + 14;
        QCOMPARE(SizeOf(*view_, 0).height(), expected);
        // The counters stay below every part above them and inside the card.
        const QRect like = delegate->LikeRect(card, index);
        QVERIFY(like.top() > delegate->BodyRect(card, index).bottom());
        if (media)
            QVERIFY(like.top() > delegate->ImagesRect(card, index).bottom());
        QVERIFY(like.bottom() < card.bottom());
        // The body follows the width: a narrower list wraps it into more lines.
        const int wide = SizeOf(*view_, 0).height();
        // After the resize, doItemsLayout makes the view measure its rows again at the new width.
        view_->resize(260, 600);
        view_->doItemsLayout();
        QVERIFY(SizeOf(*view_, 0).height() > wide);
    }

    void cardMargins()
    {
        view_->Model()->AppendFeeds({Post(1), Post(2), Post(3)}, false);
        SetUpView(*view_, 400);
        FeedListModel* model = view_->Model();
        // Each result is the card's inset inside its row as left, top, right, bottom.
        auto margins = [&](int row) {
            const QModelIndex index = model->index(row, 0);
            const QRect visual = view_->visualRect(index);
            const QRect card = view_->Delegate()->CardRect(index);
            return QStringLiteral("%1,%2,%3,%4")
                .arg(card.left() - visual.left())
                .arg(card.top() - visual.top())
                .arg(visual.right() - card.right())
                .arg(visual.bottom() - card.bottom());
        };
        // Each card is inset 5 on both sides. The first has 6 above it and later ones 3, with 3
        // below each.
        QCOMPARE(margins(0), QStringLiteral("5,6,5,3"));
        QCOMPARE(margins(1), QStringLiteral("5,3,5,3"));
        QCOMPARE(margins(2), QStringLiteral("5,3,5,3"));
        const int before = SizeOf(*view_, 2).height();
        model->SetAtEnd(true);
        // At the end of the list the last card gets 6 below it while its row height stays the
        // same, so the larger margin comes out of the card.
        QCOMPARE(margins(2), QStringLiteral("5,3,5,6"));
        QCOMPARE(SizeOf(*view_, 2).height(), before);
    }

    void cornerAndHeader()
    {
        Feed plain = Post(1);
        // The long group name fills the header, so where its rect ends shows how much room the
        // push mark takes.
        plain.groupname = QString(80, QLatin1Char('G'));
        plain.removable = true;
        Feed pushed = plain;
        pushed.feed = 2;
        pushed.push = true;
        Feed noGroup = Post(3);
        noGroup.groupname.clear();
        view_->Model()->AppendFeeds({plain, pushed, noGroup}, false);
        SetUpView(*view_, 500);
        FeedListItemDelegate* delegate = view_->Delegate();
        const QModelIndex first = view_->Model()->index(0, 0);
        const QModelIndex second = view_->Model()->index(1, 0);
        const QModelIndex third = view_->Model()->index(2, 0);
        const QRect card1 = delegate->CardRect(first);
        const QRect card2 = delegate->CardRect(second);
        const QRect card3 = delegate->CardRect(third);
        QVERIFY(!delegate->PushMarkRect(card1, first).isValid());
        // The header parts are laid out from the right. The watch mark sits 10 from the card's
        // right edge, the push mark 11 to its left, and "Delete post" 11 to the left of whichever
        // is nearer.
        QCOMPARE(delegate->DeleteRect(card1, first).right(), delegate->WatchRect(card1, first).left() - 11);
        const QRect mark = delegate->PushMarkRect(card2, second);
        QCOMPARE(mark.right(), delegate->WatchRect(card2, second).left() - 11);
        QCOMPARE(delegate->DeleteRect(card2, second).right(), mark.left() - 11);
        // With the push mark present, the group name ends 15 to 35 pixels earlier than in the same
        // post without it.
        const int earlier = delegate->GroupNameRect(card1, first).right() - delegate->GroupNameRect(card2, second).right();
        QVERIFY2(earlier >= 15 && earlier <= 35, qPrintable(QString::number(earlier)));
        // A post without a group name puts its group rect exactly where the department rect is.
        QCOMPARE(delegate->GroupNameRect(card3, third), delegate->DepartmentRect(card3, third));
        QCOMPARE(delegate->WatchRect(card1, first).left(), card1.right() - delegate->WatchRect(card1, first).width() - 10);
        // Not offered: no "Delete post".
        delegate->SetDeleteOffered(false);
        QVERIFY(!delegate->DeleteRect(card1, first).isValid());
    }

    // A long author name and department are shortened with "…" before the "Delete post" mark.
    void longAuthorLine()
    {
        // This edits the shared user in TeamPool. StoreOrganisation at the end, and again in init,
        // puts the organisation back.
        user_info* ann = TeamPool::GetUser(kTeam, kAnn);
        ann->name = QStringLiteral("Annabel Leonora Winterbourne-Castellanos de la Vega");
        ann->department.name = QStringLiteral("International Sales and Partner Relations");
        Feed post = Post(1);
        post.removable = true;
        view_->Model()->AppendFeeds({post}, false);
        SetUpView(*view_, 400);
        FeedListItemDelegate* delegate = view_->Delegate();
        const QModelIndex index = view_->Model()->index(0, 0);
        const QRect card = delegate->CardRect(index);
        // Both the name and the department must end left of the "Delete post" mark.
        const int limit = delegate->DeleteRect(card, index).left();
        QVERIFY(delegate->NameRect(card, index).right() < limit);
        QVERIFY(delegate->DepartmentRect(card, index).right() < limit);
        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        bool elided = false;
        for (const QString& text : recorder.TextList())
            elided = elided || (text.startsWith(QStringLiteral("Annabel")) && text.endsWith(QChar(0x2026)));
        QVERIFY(elided);
        StoreOrganisation();
    }

    void longTeamName()
    {
        // The team name is 200 'W', far wider than the 400-pixel card.
        StoreOrganisation(QString(200, QLatin1Char('W')));
        view_->Model()->InsertFeed(0, Row(6));
        SetUpView(*view_, 400);
        const QModelIndex index = view_->Model()->index(0, 0);
        const QRect row = view_->visualRect(index);
        const QRect name = view_->Delegate()->TeamNameRect(row, index);
        // The name keeps at least 30 pixels of space from each side of the row.
        QVERIFY(name.left() >= row.left() + 30);
        QVERIFY(name.right() <= row.right() - 30);
        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        bool elided = false;
        for (const QString& text : recorder.TextList())
            elided = elided || (text.startsWith(QLatin1Char('W')) && text.endsWith(QChar(0x2026)));
        QVERIFY(elided);
    }

    void mediaStrip()
    {
        Feed post = Post(1);
        for (int i = 0; i < 10; ++i) {
            // Ten media are added with their thumbnails stored in PixPool under the thumbnail URL
            // the delegate asks for, so painting finds a picture for each.
            post.files.append(Media(i == 1 ? 3 : 2, 5, QStringLiteral("/m%1.png").arg(i)));
            QPixmap picture(120, 90);
            picture.fill(Qt::darkGreen);
            PixPool::StorePixmap(PixPool::GetThumbUrl(QStringLiteral("thumbs.test"), QStringLiteral("/m%1.png").arg(i), 0,
                                                      FeedStyle::kMediaThumbSize),
                                 picture, false, true);
        }
        post.mediacount = 10;
        view_->Model()->AppendFeeds({post}, false);
        SetUpView(*view_, 450);
        const QModelIndex index = view_->Model()->index(0, 0);
        const QRect strip = view_->Delegate()->ImagesRect(view_->Delegate()->CardRect(index), index);
        // The strip has room for four 80-pixel cells with 4-pixel gaps, but not for five.
        QVERIFY(strip.width() >= 4 * 80 + 3 * 4 && strip.width() < 5 * 80 + 4 * 4);
        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        int cells = 0;
        for (const Painted::Picture& picture : recorder.painted.pictures)
            cells += picture.target.size() == QSizeF(80, 80) ? 1 : 0;
        // Three cells show pictures. The fourth holds "+ 7", the remaining 10 - 3 media, centred
        // between 3 * 84 and 4 * 84 from the strip's left.
        QCOMPARE(cells, 3);
        const Painted::Text* more = recorder.Find(QStringLiteral("+ 7"));
        QVERIFY(more);
        QVERIFY(more->box.center().x() > strip.left() + 3 * 84 && more->box.center().x() < strip.left() + 4 * 84);
    }

    void mediaWithoutPictures()
    {
        Feed post = Post(1);
        // Neither media entry has a stored thumbnail. The expected pictures are the "none" image
        // cropped to 80x80 and the loading image scaled to 30x30.
        post.files = {Media(2, quint64(-1), QStringLiteral("/gone.png")), Media(2, 5, QStringLiteral("/uncached.png"))};
        post.mediacount = 2;
        view_->Model()->AppendFeeds({post}, false);
        SetUpView(*view_, 500);
        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        const QImage none = CommonUtil::CropPixmapCenter(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_none.png")), 80, 80).toImage();
        const QImage loading = CommonUtil::ScaleDownPixmap(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/loading.png")), QSize(30, 30)).toImage();
        bool sawNone = false;
        bool sawLoading = false;
        for (const Painted::Picture& picture : recorder.painted.pictures) {
            sawNone = sawNone || picture.pixmap.toImage() == none;
            sawLoading = sawLoading || picture.pixmap.toImage() == loading;
        }
        QVERIFY(sawNone);
        QVERIFY(sawLoading);
    }

    void footerRow()
    {
        // Passing true adds a footer row after the post, at row 1.
        view_->Model()->AppendFeeds({Post(1)}, true);
        SetUpView(*view_, 400);
        PaintRecorder loading(view_->viewport()->size());
        RecordRow(*view_, 1, loading);
        // Before the end is reached, the footer paints exactly one picture.
        QCOMPARE(loading.painted.pictures.size(), 1);
        view_->Model()->SetAtEnd(true);
        PaintRecorder band(view_->viewport()->size());
        RecordRow(*view_, 1, band);
        // At the end, the footer paints no picture, and its first fill is the grey band
        // (240,240,240).
        QVERIFY(band.painted.pictures.isEmpty());
        QVERIFY(!band.painted.fills.isEmpty());
        QCOMPARE(band.painted.fills.first().color, QColor(240, 240, 240));
    }

    void starredGroupUnderPointer()
    {
        FeedGroupHeader header;
        header.team = kTeam;
        header.groupname = QStringLiteral("Design");
        header.star = true;
        header.usercount = 4;
        view_->Model()->SetGroupHeader(header);
        view_->Model()->InsertFeed(0, Row(5, 0));
        SetUpView(*view_, 500);
        const QModelIndex index = view_->Model()->index(0, 0);
        const QRect favorite = view_->Delegate()->GroupFavoriteRect(view_->visualRect(index), index);
        // Moving the mouse over the favourite button stores the pointer position in the view. The
        // delegate reads that position when painting under the mouse.
        QMouseEvent move(QEvent::MouseMove, favorite.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view_->viewport(), &move);
        QCOMPARE(view_->HoverPos(), favorite.center());
        PaintRecorder recorder(view_->viewport()->size());
        {
            QPainter painter(&recorder);
            QStyleOptionViewItem option = Option(*view_, index);
            option.state |= QStyle::State_MouseOver;
            view_->Delegate()->paint(&painter, option, index);
        }
        const QImage set = PartImage("btn_cover_fav.png", FeedStyle::FavoritePart(2));
        bool found = false;
        for (const Painted::Picture& picture : recorder.painted.pictures)
            found = found || (picture.target.toRect() == favorite && picture.pixmap.toImage() == set);
        QVERIFY(found);
        QVERIFY(recorder.Find(QStringLiteral("4 members")));
    }

    void coverBlurredOncePerChange()
    {
        view_->Model()->InsertFeed(0, Row(5, 0));
        SetUpView(*view_, 500);
        // Each call sets a header with the given cover path and paints row 0.
        auto paintCover = [&](const QString& path) {
            FeedGroupHeader header;
            header.thumbnail.host = QStringLiteral("thumbs.test");
            header.thumbnail.path = path;
            view_->Model()->SetGroupHeader(header);
            PaintRow(*view_, 0);
        };
        for (const QString& path : {QStringLiteral("/a.png"), QStringLiteral("/b.png")}) {
            // Red and blue covers are stored under the cover thumbnail URL, so the delegate has a
            // picture to blur for each path.
            QPixmap picture(200, 100);
            picture.fill(path.contains(QLatin1Char('a')) ? Qt::red : Qt::blue);
            PixPool::StorePixmap(PixPool::GetThumbUrl(QStringLiteral("thumbs.test"), path, 0, FeedStyle::kCoverThumbSize),
                                 picture, false, true);
        }
        // The list itself painted the default cover when it was shown.
        const int before = view_->Delegate()->BlurCount();
        paintCover(QStringLiteral("/a.png"));
        paintCover(QStringLiteral("/a.png"));
        // Painting the same cover twice blurs it once.
        QCOMPARE(view_->Delegate()->BlurCount(), before + 1);
        paintCover(QStringLiteral("/b.png"));
        paintCover(QStringLiteral("/a.png"));
        // Changing to b and back to a blurs two more times, so the delegate holds only the latest
        // blurred cover.
        QCOMPARE(view_->Delegate()->BlurCount(), before + 3);
    }

    void teamCard_data()
    {
        QTest::addColumn<bool>("canInvite");
        QTest::addColumn<int>("stored");  // -1 none
        QTest::addColumn<QString>("members");
        // With no right to invite there is no invite rect or button. With no stored count the card
        // reads "0 members".
        QTest::newRow("no right, no count") << false << -1 << QStringLiteral("0 members");
        QTest::newRow("right and count") << true << 12 << QStringLiteral("12 members");
    }
    void teamCard()
    {
        QFETCH(bool, canInvite);
        QFETCH(int, stored);
        host_.canInvite = canInvite;
        if (stored >= 0)
            TeamPool::SetTeamMemberCount(kTeam, stored);
        view_->Model()->InsertFeed(0, Row(6));
        SetUpView(*view_, 500);
        const QModelIndex index = view_->Model()->index(0, 0);
        const QRect invite = view_->Delegate()->TeamInviteRect(view_->visualRect(index), index);
        QCOMPARE(invite.isValid(), canInvite);
        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        // The invite button is compared in its unpressed look, InvitePart(false).
        const QImage button = PartImage("btn_cover.png", FeedStyle::InvitePart(false));
        int buttons = 0;
        for (const Painted::Picture& picture : recorder.painted.pictures)
            buttons += picture.pixmap.toImage() == button ? 1 : 0;
        // The button is painted once when inviting is allowed, and not at all otherwise.
        QCOMPARE(buttons, canInvite ? 1 : 0);
        QVERIFY(recorder.Find(QStringLiteral("Alpha")));
        QFETCH(QString, members);
        QVERIFY2(recorder.Find(members), qPrintable(recorder.TextList().join(QLatin1Char('|'))));
    }

    void userCard()
    {
        // The user card shows the user's name and address.
        view_->Model()->InsertFeed(0, Row(4, kTeam, kAnn));
        SetUpView(*view_, 500);
        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        QVERIFY(recorder.Find(QStringLiteral("Ann")));
        QVERIFY(recorder.Find(QStringLiteral("ann@alpha.test")));
    }

    void postTexts()
    {
        Feed post = Post(42, QStringLiteral("body"));
        post.likecount = 3;
        post.replycount = 2;
        post.filecount = 4;
        post.removable = true;
        post.cut = true;
        view_->Model()->AppendFeeds({post}, false);
        SetUpView(*view_, 500);
        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        // The "#42" text comes from the post's feed id. The counts appear as separate " 4", " 3"
        // and " 2" texts after their labels.
        for (const char* text : {"Ann", "Sales", "Design", "Alpha", "See more", "Total files:", " 4", "Delete post",
                                 "Like", " 3", "Comment", " 2", "#42"})
            QVERIFY2(recorder.Find(QString::fromUtf8(text)), text);
        // "See more" is painted in blue (0,168,255) and the department in grey (150,150,150).
        QCOMPARE(recorder.Find(QStringLiteral("See more"))->color, QColor(0, 168, 255));
        QCOMPARE(recorder.Find(QStringLiteral("Sales"))->color, QColor(150, 150, 150));
    }

    void nestedPaintPaintsNothing()
    {
        view_->Model()->AppendFeeds({Post(1), Post(2)}, false);
        SetUpView(*view_, 400);
        const QModelIndex first = view_->Model()->index(0, 0);
        const QModelIndex second = view_->Model()->index(1, 0);
        PaintRecorder nested(view_->viewport()->size());
        // The hook paints the second row into nested while the first row's paint is still running,
        // because the device calls it on the first fill.
        HookDevice device([&] {
            QPainter inner(&nested);
            view_->Delegate()->paint(&inner, Option(*view_, second), second);
        });
        {
            QPainter painter(&device);
            view_->Delegate()->paint(&painter, Option(*view_, first), first);
        }
        // Nothing is recorded, so a paint started inside another one draws nothing.
        QVERIFY(nested.TextList().isEmpty());
        QVERIFY(nested.painted.fills.isEmpty());
        // And the guard is cleared afterwards.
        PaintRecorder after(view_->viewport()->size());
        // Painting a row once the outer paint has finished records text again.
        RecordRow(*view_, 1, after);
        QVERIFY(!after.TextList().isEmpty());
    }

private:
    // The English translator is loaded once in initTestCase and kept for the whole run.
    QTranslator english_;
    // The recording host lists the view's calls and controls whether inviting is allowed.
    RecordingHost host_;
    // A new view is built in init and dropped in cleanup.
    std::unique_ptr<FeedListView> view_;
};

QTEST_MAIN(TestFeedRows)
#include "tst_feedrows.moc"
