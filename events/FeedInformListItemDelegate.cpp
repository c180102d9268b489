/*
 * Paints each row of a notification list and reports its height. Both paint and sizeHint build the
 * row's sentence through BuildDocument: RowText picks the wording from the row type and from
 * whether the post, comment or user is the signed-in user, then SetupTextDocument lays it out with
 * an optional push-icon placeholder, and each word from BoldWords is made bold. paint then draws
 * the round picture, the sentence, the real push icon over its placeholder, a content preview, the
 * team label, the group name, the relative time, the close button under the cursor and a separator
 * line. sizeHint caches document heights in heights_, keyed by width, push flag and sentence.
 * CloseButtonRect, ProfileRect and TextRect hold the row geometry used by painting.
 */
#include "events/FeedInformListItemDelegate.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "events/FeedInformList.h"
#include "events/FeedInformListItem.h"
#include "events/FeedNotifyDlg.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "widgets/KitStyle.h"

#include <QtCore/QUrl>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>

using DpiUtil::Scale;

namespace {

// Used both as the resource URL of the placeholder image and as the image name paint searches for,
// so the two must stay equal.
const QString kPushIconName = QStringLiteral("ForcingPushIcon");
// Once the cache reaches this many entries it is cleared completely rather than trimmed.
const int kHeightCacheLimit = 8192;

// Types whose row has no content line: likes, invitations and group changes.
bool HasNoContentLine(int type)
{
    return type == 2 || type == 3 || (type >= 6 && type <= 10);
}

// A null user falls back to the shared unknown user; if that is also null the name is an empty
// string, which the bold pass skips.
QString NameOf(const user_info* user)
{
    if (!user)
        user = TeamPool::GetUnknownUser();
    return user ? user->name : QString();
}

}  // namespace

// All pixmaps and fonts are built once here from the parent list. The bold and text fonts are 9
// point and the small font, used for the preview and the footer, is 8 point.
FeedInformListItemDelegate::FeedInformListItemDelegate(FeedInformList* parent)
    : QStyledItemDelegate(parent),
      defaultPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png"))),
      pushPixmap_(KitStyle::LoadFrame(KitStyle::kAlarmToggle, 1)),
      closePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close.png"))),
      teamLabelPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png"))),
      boldFont_(FontHelper(parent).SetPointSize(9, true).SetBold(true).Font()),
      textFont_(FontHelper(parent).SetPointSize(9, true).SetBold(false).Font()),
      smallFont_(FontHelper(parent).SetPointSize(8, true).SetBold(false).Font())
{
}

FeedInformListItemDelegate::~FeedInformListItemDelegate() = default;

FeedInformList* FeedInformListItemDelegate::List() const
{
    // Null when the parent is not a FeedInformList; every caller checks for this before using the
    // list.
    return qobject_cast<FeedInformList*>(parent());
}

FeedInformListItem* FeedInformListItemDelegate::ItemAt(const QModelIndex& index) const
{
    FeedInformList* list = List();
    if (!list || !index.isValid())
        return nullptr;
    // Relies on every item in the list being a FeedInformListItem, because a static_cast performs
    // no check.
    return static_cast<FeedInformListItem*>(list->item(index.row()));
}

QRect FeedInformListItemDelegate::CloseButtonRect(const QRect& rowRect) const
{
    // Placed 8 px in from the row's inclusive right edge and 10 px below its top. Example: right
    // 399 and a 16 px wide pixmap give a left edge of 375.
    return QRect(QPoint(rowRect.right() - closePixmap_.width() - 8, rowRect.top() + 10), closePixmap_.size());
}

QRect FeedInformListItemDelegate::ProfileRect(const QModelIndex& index) const
{
    FeedInformList* list = List();
    if (!list || !index.isValid())
        return QRect();
    const QRect row = list->visualRect(index);
    // Takes the row from the list's visualRect, so an index alone is enough. The picture is a
    // scaled 40 px square, inset 10 px from the row's top-left.
    return QRect(row.left() + 10, row.top() + 10, Scale(40), Scale(40));
}

QRect FeedInformListItemDelegate::TextRect(const QRect& rowRect) const
{
    // The left edge is an absolute x of Scale(40) + 20, past the picture, and does not depend on
    // rowRect.left(); at 100% this is x 60. The right edge stops 30 px short for the close button,
    // and the bottom 8 px above the row's bottom.
    return QRect(QPoint(Scale(40) + 20, rowRect.top() + 10), QPoint(rowRect.right() - 30, rowRect.bottom() - 8));
}

QString FeedInformListItemDelegate::SenderName(const noti_info& row) const
{
    return NameOf(TeamPool::GetUser(row.team, row.user, 0));
}

QString FeedInformListItemDelegate::AuthorName(const noti_info& row) const
{
    return NameOf(TeamPool::GetUser(row.team, row.feeduser, 0));
}

QString FeedInformListItemDelegate::RowText(const noti_info& row, const QString& sender, const QString& author) const
{
    // Compared with feeduser, replyuser and user to choose between "your" wording and a named
    // wording.
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    // joincount includes the sender, so the "others" count is one less. Example: joincount 3 gives
    // "with 2 others"; joincount 1 gives the short form.
    const bool others = row.joincount >= 2;
    const QString n = QString::number(row.joincount - 1);
    const QString& group = row.groupname;
    // Looked up only when replyuser is nonzero; otherwise replyName stays empty and the
    // comment-author wordings are not used.
    const user_info* replyUser = row.replyuser ? TeamPool::GetUser(row.team, row.replyuser, 0) : nullptr;
    const QString replyName = replyUser ? replyUser->name : QString();
    // Every sentence is filled in one call, so that a name holding "%1" stays as typed.
    switch (row.type) {
    case 0:
        return others ? tr("%0 wrote a new post in %1 with %2 others.").arg(sender, group, n)
                      : tr("%0 wrote a new post in %1.").arg(sender, group);
    case 1:
        // When reply equals parent, the reply is on the post itself and the post author's name is
        // used; otherwise it answers a comment and the comment author's name is used.
        if (row.reply == row.parent) {
            if (row.feeduser == me)
                return others ? tr("%0 was reply in your posting with %1 others.").arg(sender, n)
                              : tr("%0 was reply in your posting.").arg(sender);
            return others ? tr("%0 was reply in %1's posting with %2 others.").arg(sender, author, n)
                          : tr("%0 was reply in %1's posting.").arg(sender, author);
        }
        if (row.replyuser == me)
            return others ? tr("%0 replied to your comment with %1 others.").arg(sender, n)
                          : tr("%0 replied to your comment.").arg(sender);
        if (replyUser)
            return others ? tr("%0 replied to %1's comment with %2 others.").arg(sender, replyName, n)
                          : tr("%0 replied to %1's comment.").arg(sender, replyName);
        return others ? tr("%0 replied to comment with %1 others.").arg(sender, n)
                      : tr("%0 replied to comment.").arg(sender);
    case 2:
        // A like on a post yields an empty sentence unless the signed-in user wrote the post.
        if (row.feeduser != me)
            return QString();
        return others ? tr("%0 like your posting with %1 others.").arg(sender, n) : tr("%0 like your posting.").arg(sender);
    case 3:
        return others ? tr("%0 like your comment with %1 others.").arg(sender, n) : tr("%0 like your comment.").arg(sender);
    case 4:
        return tr("%0 tagged you in post.").arg(sender);
    case 5:
        // Falls back to the plain wording when the tag is in a reply to the post, or when the
        // comment's author cannot be found.
        if (row.reply == row.parent || !replyUser)
            return others ? tr("%0 was tagging you in a reply with %1 others.").arg(sender, n)
                          : tr("%0 was tagging you in a reply.").arg(sender);
        return others ? tr("%0 was tagging you in a reply in %1's comment with %2 others.").arg(sender, replyName, n)
                      : tr("%0 was tagging you in a reply in %1's comment.").arg(sender, replyName);
    case 6:
        return tr("You are automatically invited to groupfeed %0.").arg(group);
    case 7:
        return tr("%0 invite you in %1.").arg(sender, group);
    case 8:
        return tr("%0 banish you in %1.").arg(sender, group);
    case 9:
        // Type 9 depends on content being exactly "join" or "exit"; any other content gives an
        // empty sentence.
        if (row.content == QLatin1String("join"))
            return tr("%0 set the manager in %1.").arg(sender, group);
        if (row.content == QLatin1String("exit"))
            return tr("%0 release the manager in %1.").arg(sender, group);
        return QString();
    case 10:
        // content is passed as the first name and groupname as the second.
        return tr("%0 change notice board's name %1 to %2.").arg(sender, row.content, group);
    case 11:
        if (row.user == me)
            return tr("you start watching your post.");
        return tr("you start watching %0's post.").arg(sender);
    default:
        // Unknown types get an empty sentence; the picture, preview and footer are still painted.
        return QString();
    }
}

QString FeedInformListItemDelegate::RowSentence(const noti_info& row) const
{
    // Both names are looked up again on every call, and both paint and sizeHint call this.
    return RowText(row, SenderName(row), AuthorName(row));
}

QStringList FeedInformListItemDelegate::BoldWords(const noti_info& row) const
{
    // Sender, group and author are added even when the sentence does not contain them. Empty
    // entries are skipped later, and any other match anywhere in the sentence also turns bold.
    QStringList words{SenderName(row), row.groupname, AuthorName(row)};
    if (row.joincount >= 2) {
        // The count phrase is bolded in both its "others" and "more" forms. The second is added
        // only when the translations differ, so the same text is not searched twice.
        const QString others = tr("%0 others").arg(row.joincount - 1);
        const QString more = tr("%0 more").arg(row.joincount - 1);
        words << others;
        if (more != others)
            words << more;
    }
    // The former name held in content appears in the type 10 sentence, so it is bolded as well.
    if (row.type == 10)
        words << row.content;
    if (row.replyuser != 0) {
        // The comment author's name is added only if the user can be found.
        if (const user_info* replyUser = TeamPool::GetUser(row.team, row.replyuser, 0))
            words << replyUser->name;
    }
    return words;
}

void FeedInformListItemDelegate::SetupTextDocument(QTextDocument* document, const QString& text, const QFont& font,
                                                   bool push) const
{
    // A margin of 0, so the document's origin is the text rect's top-left corner.
    FeedNotifyDlg::SetPlainDocument(document, text, font, 0, KitStyle::Black());
    if (push) {
        // A transparent stand-in of the icon's size; the icon is painted over it.
        QPixmap blank(pushPixmap_.size().isEmpty() ? QSize(16, 16) : pushPixmap_.size());
        blank.fill(Qt::transparent);
        // The resource must be registered before insertImage, so the layout reserves the image's
        // width.
        document->addResource(QTextDocument::ImageResource, QUrl(kPushIconName), blank);
        QTextCursor start(document);
        start.movePosition(QTextCursor::Start);
        // Inserted at the very start, together with a trailing space. This puts it in the first
        // block, where paint looks for it.
        start.insertImage(kPushIconName);
        start.insertText(QStringLiteral(" "));
    }
}

void FeedInformListItemDelegate::BoldOccurrences(QTextDocument* document, const QString& text)
{
    FeedNotifyDlg::SetBoldWord(document, text, KitStyle::Black());
}

void FeedInformListItemDelegate::BuildDocument(QTextDocument* document, const noti_info& row, const QFont& font,
                                               int width) const
{
    // Text and placeholder are set first, then the width, then the bold words. Bolding changes
    // glyph widths, so the height is only final after this function returns.
    SetupTextDocument(document, RowSentence(row), font, row.push);
    document->setTextWidth(width);
    for (const QString& word : BoldWords(row))
        BoldOccurrences(document, word);
}

QPixmap FeedInformListItemDelegate::Picture(const noti_info& row) const
{
    QPixmap picture;
    if (row.type == 6) {
        // Type 6 shows the edition's main icon, stretched to 80×80 without keeping its aspect
        // ratio; every other type shows the sender's 80 px profile thumbnail.
        picture = QPixmap(EditionConfig::GetInstance()->GetEditionImagePath(QStringLiteral("icon_main.ico")));
        if (!picture.isNull())
            picture = picture.scaled(80, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        picture = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(row.team, row.user, 80), true);
    }
    // A failed load in either branch shows the default profile image.
    return picture.isNull() ? defaultPixmap_ : picture;
}

void FeedInformListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    FeedInformList* list = List();
    if (!option.widget || !option.rect.isValid() || !index.isValid() || !list)
        return;
    FeedInformListItem* item = ItemAt(index);
    if (!item)
        return;
    const noti_info& row = *item;
    const QRect rowRect = option.rect;
    // The outer save pairs with the restore at the end, so pen and fill changes do not leak to
    // other rows.
    painter->save();
    // Status 2 gets the regular row background; every other status gets Grey235.
    painter->fillRect(rowRect, row.status == 2 ? KitStyle::RowBackground() : KitStyle::Grey235());

    CommonUtil::DrawCircularPixmap(painter, ProfileRect(index), Picture(row));

    const QRect text = TextRect(rowRect);
    QTextDocument document;
    // Painted with textFont_, while sizeHint measures with boldFont_.
    BuildDocument(&document, row, textFont_, text.width());
    painter->save();
    // drawContents always paints at the painter's origin, so the painter is moved to the text rect
    // and restored straight afterwards.
    painter->translate(text.topLeft());
    document.drawContents(painter);
    painter->restore();
    const QRect documentRect(text.topLeft(), document.size().toSize());

    if (row.push) {
        // Only the first block is scanned, because SetupTextDocument inserted the placeholder at
        // the document start.
        const QTextBlock block = document.begin();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat() || fragment.charFormat().toImageFormat().name() != kPushIconName)
                continue;
            // The layout works in block-relative positions, so the block's start is subtracted.
            const int position = fragment.position() - block.position();
            const QTextLine line = block.layout()->lineForTextPosition(position);
            if (!line.isValid())
                break;
            const QPointF origin = block.layout()->position();
            // Adds the block layout origin, the caret x of the placeholder and the text rect's
            // left edge, which turns document coordinates into row coordinates now that the
            // translate is undone.
            const qreal x = origin.x() + line.cursorToX(position) + text.left();
            const qreal y = origin.y() + line.y() + text.top();
            const qreal h = line.height();
            // Centres the icon on the line, then moves it 2 px down. Example: line y 0, height 18
            // and a 16 px icon give text.top + 9 − 7 + 2, which is text.top + 4 (integer division
            // of 15 by 2 gives 7).
            painter->drawPixmap(int(x), int(y + h * 0.5 - (pushPixmap_.height() - 1) / 2 + 2.0), pushPixmap_);
            break;
        }
    }

    QRect content = documentRect;
    // The preview line sits 5 px below the sentence and is Scale(20) high. Rows without a content
    // line keep content equal to the document rect, so the footer follows the sentence directly.
    if (!HasNoContentLine(row.type)) {
        content = QRect(text.left(), documentRect.bottom() + 5, text.width(), Scale(20));
        QString line = CommonUtil::ElideTextWithFont(smallFont_, row.content, Qt::ElideRight, text.width());
        // The ellipsis is added only when eliding did not already shorten the text and the row is
        // marked cut.
        if (line == row.content && row.cut)
            line += QStringLiteral("...");
        CommonUtil::DrawEmojiTextLine(painter, content, smallFont_, KitStyle::Grey112(), line, 16, 16);
    }

    // The footer starts 11 px below the preview, or below the sentence, and 7 px in from the
    // text's left edge.
    const QRect teamRect(QPoint(text.left() + 7, content.bottom() + 11),
                         QSize(text.right() - text.left() - 6, text.height()));
    const QRect bounds = CommonUtil::DrawTextWithFont(painter, teamRect, Qt::AlignLeft | Qt::AlignTop,
                                                      TeamPool::GetTeamName(row.team), smallFont_,
                                                      KitStyle::SubText(), true, true);
    const QRect label = CommonUtil::TextBadgeRect(bounds);
    CommonUtil::DrawStretchedPixmap(painter, label, teamLabelPixmap_, 10, 1, 10);

    // The group name begins 7 px to the right of the team label, on the same top line as the team
    // name.
    CommonUtil::DrawText(painter, QRect(QPoint(label.right() + 7, bounds.top()), QPoint(text.right(), bounds.bottom())),
                         Qt::AlignLeft | Qt::AlignTop, row.groupname, 8, false, KitStyle::SubText(), true);
    // The time goes in a copy of the text rect moved to the label's left edge and 5 px below the
    // label.
    CommonUtil::DrawText(painter, text.translated(label.left() - text.left(), label.bottom() + 5 - text.top()),
                         Qt::AlignLeft | Qt::AlignTop, CommonUtil::FormatRelativeTime(uint(row.created)), 8, false,
                         KitStyle::SubText(), false);

    // The close button shows when either the real cursor position or the style's mouse-over state
    // places the pointer on this row.
    const QPoint cursor = list->viewport()->mapFromGlobal(QCursor::pos());
    if (rowRect.contains(cursor) || (option.state & QStyle::State_MouseOver))
        painter->drawPixmap(CloseButtonRect(rowRect), closePixmap_);

    // A one-pixel separator is drawn along the row's bottom edge.
    painter->setPen(KitStyle::Grey233());
    painter->drawLine(rowRect.bottomLeft(), rowRect.bottomRight());
    painter->restore();
}

QSize FeedInformListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Before the view has a valid rect, a placeholder 20×20 size is returned.
    if (!option.rect.isValid())
        return QSize(20, 20);
    FeedInformList* list = List();
    FeedInformListItem* item = ItemAt(index);
    // A hidden list or a missing item returns an invalid size of -1×-1.
    if (!index.isValid() || !list || !list->isVisible() || !item)
        return QSize(-1, -1);
    const noti_info& row = *item;
    // The width comes from the viewport's rect, which matches the text width paint uses when a row
    // spans the viewport.
    const int width = TextRect(list->viewport()->rect()).width();
    const QString sentence = RowSentence(row);
    // Example key: "320|1|" followed by the sentence. Rows that differ only in their bold words
    // share an entry.
    const QString key = QStringLiteral("%1|%2|%3").arg(width).arg(row.push ? 1 : 0).arg(sentence);
    auto found = heights_.constFind(key);
    int documentHeight = 0;
    if (found != heights_.constEnd()) {
        documentHeight = found.value();
    } else {
        QTextDocument document;
        BuildDocument(&document, row, boldFont_, width);
        documentHeight = int(document.size().height());
        // When the limit is reached, every cached height is dropped before the new one is stored.
        if (heights_.size() >= kHeightCacheLimit)
            heights_.clear();
        heights_.insert(key, documentHeight);
    }
    const int lineHeight = QFontMetrics(smallFont_).height();
    // Example with a document 36 high and a line height of 14: a row without a content line is 36
    // + 28 + 37 = 101; otherwise it is 36 + 42 + 42 = 120.
    if (HasNoContentLine(row.type))
        return QSize(-1, documentHeight + 2 * lineHeight + 37);
    return QSize(-1, documentHeight + 3 * lineHeight + 42);
}
