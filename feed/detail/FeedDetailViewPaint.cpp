// The painted parts of the post detail page (title bar, header, picture boxes, like bar, search
// bar) with their mouse handling, the fetching of pictures near the visible part of the page,
// the scrolling helpers and the search inside the post.

#include "feed/detail/FeedDetailView.h"

#include "api/ApiCallTo.h"
#include "api/StorageRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "base/Log.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/DetailReplyItemWidget.h"
#include "feed/detail/DetailReplyList.h"
#include "feed/detail/DetailReplyStyle.h"
#include "feed/detail/FeedContentsBrowser.h"
#include "feed/detail/FeedDetailScrollArea.h"
#include "feed/list/FeedHost.h"
#include "image/FeedImageViewer.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QSet>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>

namespace {


// Maps the current global cursor position into the widget's own coordinates. The header and
// like-bar handlers hit-test with it rather than with the event's position, and so does the header
// painter, which has no event to read from.
QPoint CursorIn(const QWidget* widget)
{
    return widget->mapFromGlobal(QCursor::pos());
}

// Shades a painted area when the cursor is over it. It runs after the text is drawn, so the fill
// goes on top of the text. Hover feedback therefore appears only when the widget is repainted,
// which the header's mouse-move handler triggers.
void ShadeWhenHovered(QPainter& painter, const QRect& rect, const QPoint& cursor)
{
    if (rect.contains(cursor))
        painter.fillRect(rect, DetailReplyStyle::HoverFill());
}

}  // namespace

// One filter routes every event for the painted child widgets to its own handler. A true result
// stops the event there; this is how the Paint cases replace each widget's own painting.
bool FeedDetailView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == titleWidget_)
        return TitleBarEvent(event);
    if (watched == baseInfoWidget_)
        return HeaderEvent(event);
    if (watched == imageBaseWidget_)
        return ImageAreaEvent(event);
    if (watched == likeUserWidget_)
        return LikeBarEvent(event);
    if (watched == searchWidget_)
        return SearchBarEvent(event);
    // A Ctrl+Shift wheel over the contents viewport only emits sig_AdjustControl. The event is not
    // consumed, so the browser still receives it and handles it as usual.
    if (watched == contentsBrowser_->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
            emit sig_AdjustControl();
    }
    return QWidget::eventFilter(watched, event);
}

// Answers only Paint, so mouse events on the title bar fall through to the widget.
bool FeedDetailView::TitleBarEvent(QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    // The painter is opened before the empty-name check. With no group name the handler still
    // returns true, which leaves the bar blank instead of letting the widget paint itself.
    QPainter painter(titleWidget_);
    if (feed_.groupname.isEmpty())
        return true;
    const QRect bar = titleWidget_->rect();
    painter.fillRect(bar, DetailReplyStyle::PageFill());
    painter.setPen(DetailReplyStyle::PageLine());
    painter.drawLine(bar.bottomLeft(), bar.bottomRight());
    // The group name starts 13 scaled pixels to the right of the back button and sits in a band 37
    // scaled pixels high.
    const int left = backButton_->geometry().right() + 1 + DpiUtil::Scale(13);
    const QRect nameBox(left, 0, bar.right() - left, DpiUtil::Scale(37));
    const QRect name = CommonUtil::DrawText(&painter, nameBox, Qt::AlignLeft | Qt::AlignVCenter, feed_.groupname, 10,
                                            true, DetailReplyStyle::PageText(), true, true);
    // The team name starts 17 pixels after the drawn group name and may run to 30 pixels short of
    // the bar's right edge. For example, a name ending at x=200 on a 600-wide bar gives a box from
    // x=218 that is 383 pixels wide.
    const QRect teamBox(name.right() + 1 + 17, 0, bar.right() - 30 - (name.right() + 17), nameBox.height() + 2);
    const QRect team = CommonUtil::DrawText(&painter, teamBox, Qt::AlignLeft | Qt::AlignVCenter,
                                            TeamPool::GetTeamName(feed_.team), 8, false, DetailReplyStyle::GreyText(), true, true);
    // The badge pixmap is stretched around the team text's rect only when team text was actually
    // drawn.
    if (!team.isEmpty())
        CommonUtil::DrawStretchedPixmap(&painter, CommonUtil::TextBadgeRect(team), teamLabelPixmap_, 10, 1, 10);
    return true;
}

// Paints only a background and a bottom rule; the search edit inside the bar paints itself.
bool FeedDetailView::SearchBarEvent(QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    QPainter painter(searchWidget_);
    const QRect bar = searchWidget_->rect();
    painter.fillRect(bar, DetailReplyStyle::PageFill());
    painter.setPen(DetailReplyStyle::PageLine());
    painter.drawLine(bar.bottomLeft(), bar.bottomRight());
    return true;
}

// ---- Header ----

bool FeedDetailView::HeaderEvent(QEvent* event)
{
    // The rects tested here are the ones PaintHeader stored on its last run, so hit areas always
    // match what was last painted.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint cursor = CursorIn(baseInfoWidget_);
        // A press only records which area it landed on. It returns false so the widget still gets
        // the press.
        if (avatarRect_.contains(cursor) || nameRect_.contains(cursor))
            pressArea_ = kPressAuthor;
        else if (groupRect_.contains(cursor))
            pressArea_ = kPressGroup;
        else if (readRect_.contains(cursor))
            pressArea_ = kPressRead;
        else if (unreadRect_.contains(cursor))
            pressArea_ = kPressUnread;
        else if (membersRect_.contains(cursor))
            pressArea_ = kPressMembers;
        return false;
    }
    case QEvent::MouseButtonRelease: {
        // A click needs its press and its release on one area; every release ends the press.
        const QPoint cursor = CursorIn(baseInfoWidget_);
        const PressArea pressed = pressArea_;
        pressArea_ = kPressNone;
        if (pressed == kPressAuthor && (avatarRect_.contains(cursor) || nameRect_.contains(cursor)))
            emit sig_UserIconClicked(feed_.user);
        else if (pressed == kPressGroup && groupRect_.contains(cursor))
            emit sig_FeedGroupNameClicked(feed_.feedgroup);
        else if (pressed == kPressRead && readRect_.contains(cursor))
            emit sig_ShowFeedReadUsers();
        else if (pressed == kPressUnread && unreadRect_.contains(cursor))
            emit sig_ShowFeedUnreadUsers();
        else if (pressed == kPressMembers && membersRect_.contains(cursor))
            emit sig_ShowUserList();
        return false;
    }
    // The whole header is repainted on every move so that ShadeWhenHovered can add or remove the
    // hover fill. Returning true keeps the move from reaching the widget.
    case QEvent::MouseMove: {
        const QPoint cursor = CursorIn(baseInfoWidget_);
        bool over = false;
        // An area emptied by PaintHeader (group, unread or members) never contains the cursor, so
        // it cannot turn on the hand cursor.
        for (const QRect& rect : {avatarRect_, nameRect_, groupRect_, readRect_, unreadRect_, membersRect_})
            over = over || rect.contains(cursor);
        baseInfoWidget_->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
        baseInfoWidget_->update();
        return true;
    }
    case QEvent::Paint: {
        QPainter painter(baseInfoWidget_);
        PaintHeader(painter);
        return true;
    }
    default:
        return false;
    }
}

// Paints the header and, as a side effect, rebuilds every hit rect that HeaderEvent uses. While
// loading, or before the first load, only the background is drawn and the rects keep their
// previous values.
void FeedDetailView::PaintHeader(QPainter& painter)
{
    const QRect header = baseInfoWidget_->rect();
    painter.fillRect(header, DetailReplyStyle::PageFill());
    if (loading_ || !loaded_)
        return;
    const QPoint cursor = CursorIn(baseInfoWidget_);
    const user_info* author = TeamPool::GetUser(feed_.team, feed_.user);
    // Falls back to the pool's unknown-user record when the author is not found. The null check
    // below still covers the case where that record is missing too.
    if (!author)
        author = TeamPool::GetUnknownUser();
    QFont bold = painter.font();
    bold.setPointSize(9);
    bold.setBold(true);
    QFont small = painter.font();
    small.setPointSize(8);

    // The avatar is always the same 40-scaled-pixel square at the origin. The default profile
    // pixmap is shown until the thumb pool has the 80-pixel profile thumb.
    avatarRect_ = QRect(0, 0, DpiUtil::Scale(40), DpiUtil::Scale(40));
    QPixmap avatar = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(feed_.team, feed_.user, 80), true);
    CommonUtil::DrawCircularPixmap(&painter, avatarRect_, avatar.isNull() ? profilePixmap_ : avatar);

    // The author line ends before the buttons at the top right: a long name, department or group
    // is shortened with "…" in the space left, the name first.
    const int maxRight = header.right() - deleteButton_->width() - modificationButton_->width() -
                         watchOnPixmap_.width() - pushPixmap_.width() - 40;
    // The name box is as wide as the whole header. The real limit comes from eliding the text to
    // maxRight minus the box's left edge, and qMax keeps that width from going negative on a
    // narrow header.
    const QRect nameBox(avatarRect_.right() + 1 + 15, 0, header.width(), avatarRect_.height());
    const QString name = CommonUtil::ElideTextWithFont(bold, author ? author->name : QString(), Qt::ElideRight,
                                                       qMax(0, maxRight - nameBox.left()));
    painter.setFont(bold);
    painter.setPen(DetailReplyStyle::PageText());
    nameRect_ = painter.boundingRect(nameBox, Qt::AlignLeft | Qt::AlignTop, name);
    painter.drawText(nameRect_, Qt::AlignLeft | Qt::AlignTop, name);
    ShadeWhenHovered(painter, nameRect_, cursor);

    // A single space stands for "no department". It still gives a measurable bounding rect, which
    // the group arrow uses for its vertical centre and left edge.
    QString department = TeamPool::GetUserDepartmentName(feed_.team, feed_.user);
    if (department.isEmpty())
        department = QStringLiteral(" ");
    painter.setFont(small);
    painter.setPen(DetailReplyStyle::GreyText());
    const QRect departmentBox(nameRect_.right() + 1 + 5, nameRect_.top() + 2, header.width(), nameRect_.height());
    // Eliding can shrink a department to an empty string in a tight space. It is then put back to
    // the single space so the layout below keeps working.
    if (department != QStringLiteral(" ")) {
        department = CommonUtil::ElideTextWithFont(small, department, Qt::ElideRight, qMax(0, maxRight - departmentBox.left()));
        if (department.isEmpty())
            department = QStringLiteral(" ");
    }
    const QRect departmentRect = painter.boundingRect(departmentBox, Qt::AlignLeft | Qt::AlignTop, department);
    painter.drawText(departmentRect, Qt::AlignLeft | Qt::AlignTop, department);

    // Cleared on every paint so a feed without a group leaves no clickable group area from an
    // earlier paint.
    groupRect_ = QRect();
    if (!feed_.groupname.isEmpty()) {
        // The 7-pixel gap before the arrow is dropped when the department is only the placeholder
        // space, so the arrow follows the name directly.
        const int arrowLeft = departmentRect.right() + 1 + (department == QStringLiteral(" ") ? 0 : 7);
        const QRect arrow(QPoint(arrowLeft, departmentRect.center().y() - arrowPixmap_.height() / 2),
                          arrowPixmap_.size());
        painter.drawPixmap(arrow, arrowPixmap_);
        const int groupLeft = arrow.right() + 1 + 7;
        const QString group = CommonUtil::ElideTextWithFont(bold, feed_.groupname, Qt::ElideRight, qMax(0, maxRight - groupLeft));
        painter.setFont(bold);
        painter.setPen(DetailReplyStyle::PageText());
        groupRect_ = painter.boundingRect(QRect(groupLeft, nameRect_.top(), header.width(), nameRect_.height()),
                                          Qt::AlignLeft | Qt::AlignTop, group);
        painter.drawText(groupRect_, Qt::AlignLeft | Qt::AlignTop, group);
        ShadeWhenHovered(painter, groupRect_, cursor);
    }

    // Second line: team label, time, readers, unread or members.
    painter.setFont(small);
    painter.setPen(DetailReplyStyle::GreyText());
    const int top = nameRect_.bottom() + 1 + 10;
    int left = nameRect_.left() + 5;
    // Each call draws the text at the running left edge on the second line and moves that edge to
    // the text's right side. It returns the drawn rect so hit areas can be kept.
    const auto drawNext = [&](const QString& text) {
        const QRect rect = painter.boundingRect(QRect(left, top, header.width(), header.height()),
                                                Qt::AlignLeft | Qt::AlignTop, text);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
        left = rect.right() + 1;
        return rect;
    };
    const QString team = TeamPool::GetTeamName(feed_.team);
    if (!team.isEmpty()) {
        // The team name on this line is cut to a third of the header width, whatever the other
        // parts need.
        const QString shown = CommonUtil::ElideTextWithFont(small, team, Qt::ElideRight, header.width() / 3);
        const QRect teamRect = drawNext(shown);
        const QRect label = CommonUtil::TextBadgeRect(teamRect);
        // The badge is drawn over the team text already placed, so the text is drawn again on top
        // of it. The next item then starts 5 pixels after the badge rather than after the text.
        CommonUtil::DrawStretchedPixmap(&painter, label, teamLabelPixmap_, 10, 1, 10);
        painter.drawText(teamRect, Qt::AlignLeft | Qt::AlignTop, shown);
        left = label.right() + 1 + 5;
    }
    timeText_ = CommonUtil::FormatRelativeTime(uint(feed_.created));
    drawNext(QStringLiteral("%1 - ").arg(timeText_));
    // Replacing "%0" by hand, instead of using arg(), fills the placeholder in whatever
    // translation tr() returns.
    readText_ = tr("%0 people read").replace(QStringLiteral("%0"), QString::number(feed_.readcount));
    readRect_ = drawNext(readText_);
    ShadeWhenHovered(painter, readRect_, cursor);
    // The unread and members texts and rects are reset on every paint, so only the branch chosen
    // below leaves a clickable area.
    unreadText_.clear();
    unreadRect_ = QRect();
    membersRect_ = QRect();
    const EditionConfig* edition = EditionConfig::GetInstance();
    // One less than the group's user count minus the readers. For example, 10 users and 3 readers
    // give 6. A negative result means the unread part is not shown.
    const int unread = int(feedGroup_.usercount) - feed_.readcount - 1;
    // An edition that asks for reader members wins over the unread count. Without an edition
    // config, the unread count is shown whenever the group has users and the count is not
    // negative.
    if (edition && edition->showReaderMembers_) {
        drawNext(QStringLiteral(" - "));
        membersRect_ = drawNext(tr("Members"));
        ShadeWhenHovered(painter, membersRect_, cursor);
    } else if ((!edition || edition->showUnreadReaders_) && unread >= 0 && feedGroup_.usercount > 0) {
        drawNext(QStringLiteral(" - "));
        unreadText_ = tr("%0 people unread").replace(QStringLiteral("%0"), QString::number(unread));
        unreadRect_ = drawNext(unreadText_);
        ShadeWhenHovered(painter, unreadRect_, cursor);
    }
}

// ---- Picture boxes ----

bool FeedDetailView::ImageAreaEvent(QEvent* event)
{
    // Picture boxes use the event's own position, unlike the header. The press position is kept so
    // the release can require both ends to fall in the same box.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint cursor = static_cast<QMouseEvent*>(event)->pos();
        imagePressed_ = false;
        for (const ImgRect& box : imageBoxes_)
            imagePressed_ = imagePressed_ || box.rect.contains(cursor);
        imagePressPos_ = cursor;
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint cursor = static_cast<QMouseEvent*>(event)->pos();
        // The pressed flag is read and cleared first, so a release that follows a press outside
        // every box does nothing.
        const bool pressed = imagePressed_;
        imagePressed_ = false;
        if (!pressed)
            return false;
        // Only the first box containing both points is reported. Overlapping boxes would give the
        // click to the earliest one in imageBoxes_.
        for (const ImgRect& box : imageBoxes_) {
            if (box.rect.contains(cursor) && box.rect.contains(imagePressPos_)) {
                emit sig_FeedThumbClicked(box);
                break;
            }
        }
        return false;
    }
    case QEvent::Paint: {
        QPainter painter(imageBaseWidget_);
        PaintImageBoxes(painter);
        return true;
    }
    default:
        return false;
    }
}

void FeedDetailView::PaintImageBoxes(QPainter& painter)
{
    // Boxes outside the exposed area are skipped. A null exposed rect, seen when the widget is not
    // visible, means every box is painted.
    const QRect exposed = imageBaseWidget_->visibleRegion().boundingRect();
    for (const ImgRect& box : imageBoxes_) {
        if (!exposed.isNull() && !box.rect.adjusted(-1, -1, 1, 1).intersects(exposed))
            continue;
        painter.fillRect(box.rect.adjusted(-1, -1, 1, 1), DetailReplyStyle::ThumbBackground());
        QPixmap picture;
        // A box whose owner is kAllOnesId shows the no-image pixmap and never looks in the thumb
        // cache.
        if (box.file.owner == kAllOnesId) {
            picture = noImagePixmap_;
        } else {
            auto it = thumbs_.find(box.file.id);
            // A box whose picture has not arrived keeps only its background fill. ShowThumb
            // repaints it once the picture comes in.
            if (it == thumbs_.end())
                continue;
            // Painting stamps the entry with a rising counter, and DropOldThumbs evicts the entry
            // with the lowest stamp.
            it->lastPaint = ++paintClock_;
            picture = it->picture;
            if (picture.width() > box.rect.width() || picture.height() > box.rect.height()) {
                // The cache key packs the box width into the high 32 bits and the height into the
                // low 32. A 200x150 box therefore has its own scaled copy, apart from a 150x200
                // box. Pictures no larger than the box are drawn at their own size.
                const quint64 key = (quint64(box.rect.width()) << 32) | quint64(box.rect.height());
                QPixmap& scaled = it->scaled[key];
                if (scaled.isNull())
                    scaled = picture.scaled(box.rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
                picture = scaled;
            }
        }
        if (picture.isNull())
            continue;
        // The picture, scaled or not, is centred on the box. A smaller picture leaves the
        // background fill showing around it.
        QRect target(QPoint(0, 0), picture.size());
        target.moveCenter(box.rect.center());
        painter.drawPixmap(target, picture);
        // Files of type 3 get the play icon drawn over the box.
        if (box.file.type == 3)
            CommonUtil::DrawVideoPlayIcon(&painter, box.rect, box.width, box.height);
    }
}

FeedImageViewer* FeedDetailView::GetImageViewer() const
{
    return imageViewer_.data();
}

void FeedDetailView::OnFeedThumbClicked(ImgRect img)
{
    // The viewer's list skips placeholder boxes, so it holds only real files in box order.
    QVector<file_info> files;
    for (const ImgRect& box : imageBoxes_) {
        if (box.file.owner != kAllOnesId)
            files << box.file;
    }
    // The list is built first, but nothing opens when the clicked box is a placeholder, has no
    // file id, or has an invalid rect.
    if (img.file.owner == kAllOnesId || img.file.id.isEmpty() || !img.rect.isValid())
        return;
    OpenImageViewer(files, img.file);
    // Analytics are sent only when a host is set; the viewer opens either way.
    if (host_) {
        host_->SendAnalyticsScreen(QStringLiteral("FileViewer"), {{QStringLiteral("cd1"), QString::number(feed_.team)}});
        host_->SendAnalyticsEvent(QStringLiteral("02_Groupfeed"), QStringLiteral("0201_File_Click"),
                                  QStringLiteral("020102_Photos"));
    }
}

void FeedDetailView::OnShowImageViewer(QVector<file_info>& files)
{
    if (!files.isEmpty())
        OpenImageViewer(files, files.first());
}

void FeedDetailView::OpenImageViewer(const QVector<file_info>& files, const file_info& first)
{
    if (files.isEmpty())
        return;
    // Only one viewer is kept. An open one is closed before the new one replaces it.
    if (imageViewer_)
        imageViewer_->close();
    // The viewer has no parent and deletes itself on close, so it lives as a top-level window
    // apart from this view.
    auto* viewer = new FeedImageViewer(nullptr);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    imageViewer_ = viewer;
    viewer->SetFiles(feed_.team, files, first);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

// ---- Like bar ----

bool FeedDetailView::LikeBarEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        likePressPos_ = CursorIn(likeUserWidget_);
        return false;
    case QEvent::MouseButtonRelease: {
        // A click is reported only when the release lands on exactly the pixel of the press; any
        // movement in between cancels it.
        const QPoint cursor = CursorIn(likeUserWidget_);
        if (cursor == likePressPos_)
            emit sig_LikeWidgetClicked(cursor);
        return false;
    }
    case QEvent::MouseMove: {
        const QPoint cursor = CursorIn(likeUserWidget_);
        int square = -1;
        // The loop stops at the first square under the cursor, so the lowest index wins if squares
        // overlap.
        for (int i = 0; i < likeRects_.size() && square < 0; ++i) {
            if (likeRects_.at(i).contains(cursor))
                square = i;
        }
        if (square < 0) {
            QToolTip::hideText();
            likeUserWidget_->setCursor(Qt::ArrowCursor);
            return false;
        }
        likeUserWidget_->setCursor(Qt::PointingHandCursor);
        // The hand cursor is set for any square, but a tooltip appears only when that square has a
        // matching like record.
        if (square < feed_.likes.size()) {
            const quint64 liker = feed_.likes.at(square).user;
            const user_info* user = TeamPool::GetUser(feed_.team, liker);
            if (!user)
                user = TeamPool::GetUnknownUser();
            QString text = user ? user->name : QString();
            const QString department = TeamPool::GetUserDepartmentName(feed_.team, liker);
            if (!department.isEmpty())
                text += QStringLiteral("(%1)").arg(department);
            // The name and department are converted from plain text to rich text so the tooltip
            // does not read them as markup.
            QToolTip::showText(QCursor::pos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), likeUserWidget_);
        }
        return false;
    }
    case QEvent::Paint: {
        // With no likes the handler returns true without painting anything, so the widget's own
        // painting is suppressed as well.
        if (feed_.likecount == 0)
            return true;
        QPainter painter(likeUserWidget_);
        painter.setClipRect(likeUserWidget_->rect());
        // Draws as many avatars as there are both squares and like records, clipped to the widget.
        for (int i = 0; i < likeRects_.size() && i < feed_.likes.size(); ++i) {
            const QPixmap avatar =
                PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(feed_.team, feed_.likes.at(i).user, 80), true);
            CommonUtil::DrawCircularPixmap(&painter, likeRects_.at(i), avatar.isNull() ? profilePixmap_ : avatar);
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- Pictures ----

void FeedDetailView::LoadThumb(const file_info& file)
{
    // Only files of type 2 or 3 with a real owner get a thumb; anything else returns without a
    // request.
    if (file.owner == kAllOnesId || (file.type != 2 && file.type != 3))
        return;
    const QString url = PixPool::GetThumbUrl(file.thumbnail.host, file.thumbnail.path, 0, 500);
    // An empty URL stops here. A thumb already held in memory or on disk is taken without a
    // network request.
    if (url.isEmpty() || TakeKnownThumb(file.id, url))
        return;
    // The pending list keeps a file id from being requested twice while a request or disk read is
    // still out.
    if (pendingThumbs_.contains(file.id))
        return;
    pendingThumbs_.append(file.id);
    get_thumb_file_Arg arg;
    arg.request_url = url;
    arg.info = file;
    arg.widget = scrollArea_->viewport();
    // If the call cannot be placed, the id leaves the pending list so a later pass can try again.
    if (!ApiCallTo(&api_, &Holvikapi::get_thumb_file, arg, this, &FeedDetailView::OnThumbFile))
        pendingThumbs_.removeAll(file.id);
}

// Returns true when the picture is either stored right now (held in memory) or on its way from
// disk. Returns false only when the pool has no copy of this URL at all, and the caller must then
// fetch it.
bool FeedDetailView::TakeKnownThumb(const QString& fileId, const QString& url)
{
    const QPixmap held = PixPool::HeldThumb(url);
    if (!held.isNull()) {
        StoreThumb(fileId, held);
        return true;
    }
    if (!PixPool::HasThumb(url))
        return false;
    // On disk: read and decoded beside the GUI thread (a page's 30 pictures took 300 ms here).
    if (pendingThumbs_.contains(fileId))
        return true;
    pendingThumbs_.append(fileId);
    // The load counter is copied so that a disk read finishing after a new load is dropped. Its id
    // then stays in the pending list.
    const int load = loadCount_;
    PixPool::ReadCachedLater(url, this, [this, fileId, load](const QImage& image) {
        if (load != loadCount_)
            return;
        pendingThumbs_.removeAll(fileId);
        ShowThumb(fileId, QPixmap::fromImage(image));
    });
    return true;
}

void FeedDetailView::OnThumbFile(const get_thumb_file_Ret& ret)
{
    const QString fileId = ret.arg.info.id;
    // Code 6 is handled apart from other failures: no failure picture is stored, so the thumb
    // stays absent and can be requested again.
    if (ret.http_result == 6) {
        // Every end leaves the pending set, a cancelled request too: the next rest asks again.
        pendingThumbs_.removeAll(fileId);
        return;
    }
    if (ret.http_result != 0 || ret.data.isEmpty()) {
        // Other failures, and empty answers, store the failure pixmap. Because callers fetch only
        // ids missing from thumbs_, such a file is not requested again.
        pendingThumbs_.removeAll(fileId);
        ShowThumb(fileId, failedThumbPixmap_);
        return;
    }
    // Decoding a picture took 25-50 ms of the GUI thread, and a page's pictures arrive back to
    // back: it runs on a worker, and the id stays pending until the picture is here. A load in
    // between (api_.Clear) makes the picture stale.
    const int load = loadCount_;
    PixPool::DecodeAnswer(ret.arg.request_url, ret.data, this, [this, fileId, load](const QImage& image) {
        if (load != loadCount_)
            return;
        pendingThumbs_.removeAll(fileId);
        // A picture that cannot be decoded is shown as the failure pixmap, the same as a failed
        // request.
        ShowThumb(fileId, image.isNull() ? failedThumbPixmap_ : QPixmap::fromImage(image));
    });
}

void FeedDetailView::ShowThumb(const QString& fileId, const QPixmap& picture)
{
    StoreThumb(fileId, picture);
    // Repaints both the scroll viewport and the picture area, then passes the picture to any reply
    // rows from the first visible row on.
    scrollArea_->viewport()->update();
    imageBaseWidget_->update();
    UpdateReplyThumbs();
}

void FeedDetailView::HandReplyThumbs(DetailReplyItemWidget* row, bool fetch)
{
    // With fetch false, a row only receives pictures already in the cache. With fetch true,
    // missing ones are also requested first, and a memory-held picture stored by that request is
    // handed over in the same loop.
    for (const file_info& file : row->PendingThumbnailFiles()) {
        if (fetch && !thumbs_.contains(file.id))
            LoadThumb(file);
        const auto held = thumbs_.constFind(file.id);
        if (held != thumbs_.constEnd())
            row->SetThumbnail(file.id, held->picture);
    }
}

void FeedDetailView::UpdateReplyThumbs()
{
    // Walks from the first visible row to the end of the list, skipping hidden rows. Rows below
    // the viewport are included, so a picture shared by several replies reaches all of them.
    for (int row = replyList_->FirstVisibleRow(); row >= 0 && row < replyList_->count(); ++row) {
        auto* widget = qobject_cast<DetailReplyItemWidget*>(replyList_->itemWidget(replyList_->item(row)));
        if (widget && !replyList_->isRowHidden(row))
            HandReplyThumbs(widget, false);
    }
}

// The rect is in baseWidget_ coordinates. Only reply rows whose vertical span meets it get
// pictures and author avatars requested.
void FeedDetailView::LoadReplyThumbs(const QRect& rect)
{
    if (replyList_->isHidden() || replyList_->count() == 0)
        return;
    QSet<quint64> authors;
    for (int row = replyList_->FirstVisibleRow(); row >= 0 && row < replyList_->count(); ++row) {
        auto* widget = qobject_cast<DetailReplyItemWidget*>(replyList_->itemWidget(replyList_->item(row)));
        if (!widget || replyList_->isRowHidden(row))
            continue;
        const int top = widget->mapTo(baseWidget_, QPoint(0, 0)).y();
        // A row ending exactly at the rect's top is out; a row starting exactly at its bottom is
        // in.
        if (top > rect.bottom() || top + widget->height() <= rect.top())
            continue;
        const quint64 author = widget->ReplyInfo().user;
        // Each author's avatar is requested once per call, however many of their replies are in
        // view. Author 0 is never requested.
        if (author != 0 && !authors.contains(author)) {
            authors.insert(author);
            PixPool::GetInstance()->RequestProfileThumb(&api_, feed_.team, author, 80, replyList_->viewport());
        }
        HandReplyThumbs(widget, true);
    }
}

void FeedDetailView::OnReplyRowMade(DetailReplyItemWidget* row)
{
    if (!row)
        return;
    // A new row gets only pictures held in memory or on disk. Network requests wait for the
    // visible-rect pass that the timer below sets off.
    for (const file_info& file : row->PendingThumbnailFiles()) {
        // Held in memory or on disk: no request (a disk read comes back through ShowThumb).
        const QString url = PixPool::GetThumbUrl(file.thumbnail.host, file.thumbnail.path, 0, 500);
        if (!thumbs_.contains(file.id) && file.owner != kAllOnesId && !url.isEmpty())
            TakeKnownThumb(file.id, url);
    }
    HandReplyThumbs(row, false);
    scrollArea_->StartVisibleRectTimer();
}

// Storing a picture also drops its scaled copies, since they were made from the old one. The entry
// counts as freshly used so it is not the first one evicted.
void FeedDetailView::StoreThumb(const QString& fileId, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    ThumbEntry& thumb = thumbs_[fileId];
    thumb.picture = picture;
    thumb.scaled.clear();
    thumb.lastPaint = ++paintClock_;
    DropOldThumbs();
}

void FeedDetailView::DropOldThumbs()
{
    // Each pass scans the whole map for the lowest stamp and erases that entry. This repeats until
    // the size is back at kMaxThumbs.
    while (thumbs_.size() > kMaxThumbs) {
        auto oldest = thumbs_.begin();
        for (auto it = thumbs_.begin(); it != thumbs_.end(); ++it) {
            if (it->lastPaint < oldest->lastPaint)
                oldest = it;
        }
        thumbs_.erase(oldest);
    }
}

void FeedDetailView::OnScrollVisibleRect(QRect viewRC)
{
    // Rects are queued first. A call made while the loop below runs, such as one raised by a load
    // it started, only adds its rect, and the outer loop then processes it.
    visibleRects_.append(viewRC);
    if (visibleRectBusy_)
        return;
    visibleRectBusy_ = true;
    while (!visibleRects_.isEmpty()) {
        const QRect rect = visibleRects_.takeFirst();
        // The band widens the rect by kThumbBand above and below, so pictures just outside the
        // view are fetched early. A rect at y=1000 with height 600 covers 1000-kThumbBand through
        // 1600+kThumbBand. A width of at least 1 keeps the band from being empty.
        const QRect band(rect.left(), rect.top() - kThumbBand, qMax(1, rect.width()), rect.height() + 2 * kThumbBand);
        const int imageTop = imageBaseWidget_->mapTo(baseWidget_, QPoint(0, 0)).y();
        if (imageBaseWidget_->isVisible()) {
            for (const ImgRect& box : imageBoxes_) {
                QRect placed = box.rect.translated(0, imageTop);
                placed.setLeft(band.left());  // only the vertical position counts
                if (placed.intersects(band) && !thumbs_.contains(box.file.id))
                    LoadThumb(box.file);
            }
        }
        // Like avatars are requested only when the like bar meets the rect itself, not the widened
        // band.
        const QRect likeBar(likeUserWidget_->mapTo(baseWidget_, QPoint(0, 0)), likeUserWidget_->size());
        if (likeUserWidget_->isVisible() && likeBar.intersects(rect)) {
            for (int i = 0; i < likeRects_.size() && i < feed_.likes.size(); ++i)
                PixPool::GetInstance()->RequestProfileThumb(&api_, feed_.team, feed_.likes.at(i).user, 80,
                                                            likeUserWidget_);
        }
        LoadReplyThumbs(rect);
    }
    visibleRectBusy_ = false;
    scrollArea_->viewport()->update();
}

void FeedDetailView::OnScrollShowHide()
{
    AdjustControl();
}

// Repaints every reply row that has a widget, not just the visible ones, and requests the author's
// avatar for the header.
void FeedDetailView::OnCompleteRepaint()
{
    for (int row = 0; row < replyList_->count(); ++row) {
        if (QWidget* widget = replyList_->itemWidget(replyList_->item(row)))
            widget->update();
    }
    PixPool::GetInstance()->RequestProfileThumb(&api_, feed_.team, feed_.user, 80, baseWidget_);
}

// ---- Scrolling ----

void FeedDetailView::OnScrollTo(QPoint pt)
{
    WriteLog(2, "FeedDetailView::OnScrollTo", "%d", pt.y());
    QScrollBar* bar = scrollArea_->verticalScrollBar();
    // The point is global. The bar is set so that this point ends up 60 scaled pixels below the
    // top of the view, and nothing happens while the bar is hidden.
    if (bar && bar->isVisible())
        bar->setValue(baseWidget_->mapFromGlobal(pt).y() - DpiUtil::Scale(60));
}

void FeedDetailView::OnScrollToReply(qulonglong reply)
{
    DetailReplyItemWidget* widget = replyList_->ReplyWidget(reply);
    if (!widget)
        return;
    // The row is highlighted before the scroll. The 50-pixel margins keep it off the very edge of
    // the view.
    widget->StartHighlight();
    scrollArea_->ensureWidgetVisible(widget, 50, 50);
    UpdateReplyThumbs();
}

void FeedDetailView::OnScrollToWidget(QWidget* widget)
{
    if (!widget)
        return;
    if (auto* row = qobject_cast<DetailReplyItemWidget*>(widget))
        row->StartHighlight();
    scrollArea_->ensureWidgetVisible(widget, 50, 50);
    UpdateReplyThumbs();
}

void FeedDetailView::OnScrollToTargetReply()
{
    // Scrolling goes by the rows' real heights.
    replyList_->BuildPendingRows();
    // Scrolling to the bottom is a one-shot request and is handled before the target reply. When
    // it applies, any target reply is left for a later call.
    if (scrollToBottom_ && replyList_->count() > 0) {
        scrollToBottom_ = false;
        baseWidget_->updateGeometry();
        emit sig_ScrollTo(baseWidget_->mapToGlobal(baseWidget_->rect().bottomLeft()));
        return;
    }
    if (targetReply_ == 0 || replyList_->count() == 0)
        return;
    // The target's row is looked up once. The button is then pressed while that row stays hidden
    // and the button is still shown, and once more after that if the button is still visible.
    const int row = replyList_->RowOfReply(targetReply_);
    while (row >= 0 && replyList_->isRowHidden(row) && moreReplyButton_->isVisible())
        OnMoreReplyButtonClicked();
    if (moreReplyButton_->isVisible())
        OnMoreReplyButtonClicked();
    baseWidget_->updateGeometry();
    emit sig_ScrollToReply(targetReply_);
    // The target is cleared after the scroll signal is emitted, so each target is scrolled to only
    // once.
    targetReply_ = 0;
}

void FeedDetailView::OnMoreReplyButtonClicked()
{
    // The busy flag drops a nested call made while one is running. Updates are paused so the list
    // growth and the scroll jump appear as one change.
    if (moreRepliesBusy_)
        return;
    moreRepliesBusy_ = true;
    replyList_->BuildPendingRows();
    setUpdatesEnabled(false);
    const int before = replyList_->height();
    replyList_->ShowMoreReplies();
    AdjustControl();
    int growth = replyList_->height() - before;
    // When no hidden rows remain, the button's height is taken off the growth. For example, a list
    // going from 800 to 1400 with a 30-pixel button gives 570.
    if (!replyList_->HasHiddenRows())
        growth -= moreReplyButton_->height();
    if (growth > 0) {
        QScrollBar* bar = scrollArea_->verticalScrollBar();
        // The maximum is raised first because the scroll range may not yet include the new height,
        // and setValue would otherwise be clamped.
        if (bar->maximum() < bar->value() + growth)
            bar->setMaximum(bar->value() + growth);
        bar->setValue(bar->value() + growth);
    }
    setUpdatesEnabled(true);
    moreRepliesBusy_ = false;
}

// ---- Search ----

void FeedDetailView::ShowSearch()
{
    searchWidget_->show();
    searchEdit_->setFocus(Qt::OtherFocusReason);
    // Selecting all lets new typing replace the previous search term.
    searchEdit_->selectAll();
    searchEdit_->update();
}

void FeedDetailView::CloseSearch()
{
    ClearSearchHighlight();
    searchWidget_->hide();
}

bool FeedDetailView::CloseTagPopup()
{
    ContentsEdit* edit = replyInput_->GetEdit();
    // True only when a reply input edit exists and it reports that it hid its tag widgets.
    return edit && edit->HideTagWidgets();
}

void FeedDetailView::SearchNext()
{
    const QString text = searchEdit_->text();
    // A position of -1 means the search is still walking the post text. Only when the text has no
    // further hit does it move on to the replies, starting from row 0.
    if (replySearchPos_ == -1) {
        SearchInContents(text);
        if (!searchCursor_.isNull())
            return;
        replySearchPos_ = 0;
    }
    SearchInReplies(text, replySearchPos_);
    // Past the last reply hit the walk starts over at the text, on this very step.
    if (replySearchPos_ == -1)
        SearchInContents(text);
}

void FeedDetailView::SearchInContents(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    int from = 0;
    // The previous hit gets its saved format back before the search continues from that hit's end.
    // Each step therefore leaves only one hit marked.
    if (!searchCursor_.isNull()) {
        searchCursor_.setCharFormat(searchFormat_);
        from = searchCursor_.position();
    }
    searchCursor_ = contentsBrowser_->document()->find(text, from);
    if (searchCursor_.isNull())
        return;
    // The hit's own format is saved before the highlight is merged in, so it can be restored
    // later.
    searchFormat_ = searchCursor_.charFormat();
    QTextCharFormat hit;
    hit.setFontWeight(75);
    hit.setBackground(DetailReplyStyle::FindBackground());
    searchCursor_.mergeCharFormat(hit);
    const QRect rect = CommonUtil::DocumentCursorRect(contentsBrowser_->document(), searchCursor_);
    // The hit's rect is in document coordinates. It is mapped through the browser to a global
    // point, which OnScrollTo needs.
    OnScrollTo(contentsBrowser_->mapToGlobal(rect.topLeft()));
}

void FeedDetailView::SearchInReplies(const QString& text, int& position)
{
    if (text.trimmed().isEmpty())
        return;
    // The previous reply match is cleared before searching, so only the new hit is marked. The
    // position is advanced by FindNext through the reference.
    replyList_->ClearCurrentMatch();
    const QRect rect = replyList_->FindNext(text, position);
    if (rect.isValid())
        OnScrollTo(rect.topLeft());
}

void FeedDetailView::ClearSearchHighlight()
{
    if (!searchCursor_.isNull())
        searchCursor_.setCharFormat(searchFormat_);
    // The reply list's highlight is cleared only while the search was in its reply phase. Every
    // field is then reset so the next SearchNext starts over at the post text.
    if (replySearchPos_ != -1)
        replyList_->ClearSearchHighlight();
    replySearchPos_ = -1;
    searchCursor_ = QTextCursor();
    searchFormat_ = QTextCharFormat();
}
