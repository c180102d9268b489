#pragma once

// Measures and paints the rows of a feed list (FeedListView over FeedListModel) and answers the
// rectangles of their clickable parts, which the view hit-tests. Rows are read from the model
// directly (FeedListModel::GetRow). By row kind: 1 (and unknown kinds) a post card, 2 the footer
// row, 3 a guide card (nothing painted: its widget covers the row), 4 a user's header card, 5 a
// feed group's header card (from the model's group header), 6 a team's header card.
//
// A post card's parts are laid out top-down from the card rectangle (CardRect): picture, name,
// department, group link, team label, time, body (the row's document at the card's width),
// "MoreView" when cut, the media strip, the files box, and the counters line; the watch button,
// the forced-notification mark and "Delete Post" sit in the top-right corner. Every part
// rectangle takes the card rectangle and the index and is empty when the part is absent.
//
// Measured heights are kept per row and viewport width (FeedRow::measuredHeight); painting reads
// only cached pictures (PixPool) and never sends a request. Texts of other people are drawn as
// plain text. Translated in the context "FeedListItemDelegate". GUI thread.

#include "app/TagRange.h"

#include <QtCore/QCache>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class FeedListModel;
class FeedListView;
struct FeedRow;
struct user_info;

class FeedListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FeedListItemDelegate(QObject* parent = nullptr);
    ~FeedListItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row's visual rectangle less the card margins; empty for an invalid index.
    QRect CardRect(const QModelIndex& index) const;

    // Parts of a post card.
    QRect PhotoRect(const QRect& card, const QModelIndex& index) const;
    QRect NameRect(const QRect& card, const QModelIndex& index) const;
    QRect DepartmentRect(const QRect& card, const QModelIndex& index) const;
    // The arrow and the group's name; the department's rectangle when the name is empty.
    QRect GroupNameRect(const QRect& card, const QModelIndex& index) const;
    QRect TeamLabelRect(const QRect& card, const QModelIndex& index) const;
    QRect TimeRect(const QRect& card, const QModelIndex& index) const;
    // Sets the document's text width to the card's when it differs.
    QRect BodyRect(const QRect& card, const QModelIndex& index) const;
    QRect MoreRect(const QRect& card, const QModelIndex& index) const;
    QRect ImagesRect(const QRect& card, const QModelIndex& index) const;
    QRect FilesRect(const QRect& card, const QModelIndex& index) const;
    QRect WatchRect(const QRect& card, const QModelIndex& index) const;
    QRect PushMarkRect(const QRect& card, const QModelIndex& index) const;
    QRect DeleteRect(const QRect& card, const QModelIndex& index) const;
    QRect LikeRect(const QRect& card, const QModelIndex& index) const;
    QRect ReplyRect(const QRect& card, const QModelIndex& index) const;
    QRect NumberRect(const QRect& card, const QModelIndex& index) const;
    // The body's mentions and post numbers with their rectangles on screen (card coordinates).
    QVector<TagRange> TagRangesAt(const QRect& card, const QModelIndex& index) const;

    // Buttons and texts of the header cards (the row rectangle and the index); empty when the row
    // is not of the card's kind.
    QRect GroupMembersRect(const QRect& card, const QModelIndex& index) const;
    QRect GroupFilesRect(const QRect& card, const QModelIndex& index) const;
    QRect GroupConfigRect(const QRect& card, const QModelIndex& index) const;
    QRect GroupFavoriteRect(const QRect& card, const QModelIndex& index) const;
    QRect GroupCardNameRect(const QRect& card, const QModelIndex& index) const;
    QRect GroupCardTeamRect(const QRect& card, const QModelIndex& index) const;
    QRect TeamInviteRect(const QRect& card, const QModelIndex& index) const;
    QRect TeamNameRect(const QRect& card, const QModelIndex& index) const;
    QRect TeamCardMembersRect(const QRect& card, const QModelIndex& index) const;

    // The row preview of a post body (FeedPreview::Cut). True when anything was cut.
    static bool MakePreviewText(const QString& content, int type, QString& out);

    // Whether "Delete Post" is offered on removable posts (on in this edition).
    void SetDeleteOffered(bool offered) { deleteOffered_ = offered; }
    bool IsDeleteOffered() const { return deleteOffered_; }
    // How many times a group cover was blurred (tests).
    int BlurCount() const { return blurCount_; }

    // Painters of a post's parts (painter, part rectangle, index, extras).
    void PaintPhoto(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    void PaintName(QPainter* painter, const QRect& rect, const QModelIndex& index, const QString& name, bool hover) const;
    void PaintDepartment(QPainter* painter, const QRect& rect, const QModelIndex& index, const QString& text) const;
    void PaintGroupName(QPainter* painter, const QRect& rect, const QModelIndex& index, bool hover) const;
    void PaintTeamLabel(QPainter* painter, const QRect& rect, const QModelIndex& index, bool hover) const;
    void PaintTime(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    void PaintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    void PaintMore(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    void PaintImages(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    void PaintFiles(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    void PaintWatch(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    void PaintPushMark(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    void PaintDelete(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    void PaintLike(QPainter* painter, const QRect& rect, const QModelIndex& index, bool hover) const;
    void PaintReply(QPainter* painter, const QRect& rect, const QModelIndex& index, bool hover) const;
    void PaintNumber(QPainter* painter, const QRect& rect, const QModelIndex& index, bool hover) const;

    // Painters of the other rows (painter, row rectangle, option, index).
    void PaintFooterRow(QPainter* painter, const QRect& rect, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const;
    void PaintUserHeaderCard(QPainter* painter, const QRect& rect, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const;
    void PaintGroupHeaderCard(QPainter* painter, const QRect& rect, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const;
    void PaintTeamHeaderCard(QPainter* painter, const QRect& rect, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const;

private:
    struct Parts;
    enum class Depth { Measure, All };

    FeedListView* View() const;
    FeedListModel* Model() const;
    FeedRow* RowOf(const QModelIndex& index) const;
    // The parts of a post card, in layout order; Measure stops after what the height needs.
    Parts Layout(const QRect& card, const FeedRow& row, Depth depth) const;
    QRect PartOf(const QRect& card, const QModelIndex& index, QRect Parts::*part) const;
    int PostHeight(const FeedRow& row, int viewportWidth, int rowNumber, int rowCount) const;
    bool IsHidden(const FeedRow& row) const;
    // The pointer in the view's viewport, outside any row when unknown.
    QPoint HoverPos() const;
    bool UnderPointer(const QRect& rect) const;
    void Wash(QPainter* painter, const QRect& rect) const;
    QRect CounterRect(int left, int top, const QPixmap& icon, const QString& text, const QFont& font) const;
    void PaintCounter(QPainter* painter, const QRect& rect, const QPixmap& icon, const QString& word, int count,
                      bool hover) const;
    void PaintCardButton(QPainter* painter, const QRect& rect, const QPixmap& normal, const QPixmap& hover,
                         bool rowHover) const;
    QPixmap Cropped(const QString& key, const QPixmap& picture, const QSize& size) const;
    const QPixmap& BlurredCover(const QPixmap& cover) const;
    QRect GroupButtonRect(const QRect& card, const QModelIndex& index, int position) const;
    static const user_info* Author(const FeedRow& row);
    // The picture of a group without a cover of its own, made on first use.
    const QPixmap& DefaultCover() const;

    QFont f8_, f9_, f9b_, f10b_, f13b_;
    QPixmap loading_, noImage_, profile_, decoration_, fileIcon_, pushMark_, arrow_;
    mutable QPixmap cover_;  // DefaultCover()
    QPixmap unwatched_, watched_, like_, liked_, reply_, number_;
    QPixmap config_[2], members_[2], invite_[2], files_[2], favorite_[3];
    QPixmap labelGray_, labelWhite_;
    bool deleteOffered_ = true;

    mutable bool painting_ = false;
    mutable QCache<QString, QPixmap> cropped_;
    mutable qint64 coverKey_ = 0;
    mutable QPixmap blurred_;
    mutable QPixmap scaledCover_;
    mutable int blurCount_ = 0;
};
