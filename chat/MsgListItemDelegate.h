#pragma once

// Measures and paints the rows of a chat message list (MsgListModel): own and other people's
// text bubbles, link cards, file cards, pictures, system lines, notices, local rows of messages
// being sent and of uploads, bot buttons and bubble footers; and gives the list view the
// rectangles it tests the mouse against. Its parent is the list view; every measure reads that
// view (viewport, row rectangles, selection, thumbnails, text selection, bottom space).
//
// Own bubbles (the signed-in user's, and every local row) stand at the right, 10 pixels in;
// other people's stand beside their photo and name. Every bubble shows its own time.
//
// Other people's text is laid out as plain text: names, file names and captions are drawn as
// text, and message documents are filled as plain text before emoji, tags and links are made.
//
// Each row's measures, and the laid-out message documents of a bounded number of rows, are kept
// while what they depend on stays the same (the record, the viewport width, the text scale, the
// search highlight, the emoji set, the signed-in user); a kept answer always equals a fresh one.
// Records are read through the model and compared, so a record changed in place is measured
// anew; rows that leave the model take their measures with them.
//
// Geometry is in the view's viewport coordinates. Invalid rectangles are (0, 0) to (-1, -1).
// Pointers and references it hands out are valid until the next call.

#include "api/MessageRecords.h"
#include "app/TagRange.h"

#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QMargins>
#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtGui/QFontMetrics>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

#include <memory>

class MsgListModel;
class MsgListView;
class MsgTextBlock;
class MsgUploadProgress;
class QTextDocument;

class MsgListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MsgListItemDelegate(MsgListView* view);
    ~MsgListItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // (-1, -1) without a widget in the option, for a row without record and for kinds that show
    // nothing; (20, 20) for an invalid option rectangle. The last row adds the view's bottom space.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // ---- Geometry (the view's hit areas) ----
    // The viewport's width less 140.
    int BubbleMaxWidth() const;
    // The bubble, card or picture of kinds 1, 2, 5 and -4 to -8.
    QRect GetBubbleRect(const QModelIndex& index) const;
    // The text inside the bubble (an invalid bubble is computed); left of a deleted message's
    // text lies its notice mark.
    QRect GetTextRect(const QModelIndex& index, const QRect& bubble) const;
    // Other people's messages of kinds 1, 2 and 5.
    QRect GetPhotoRect(const QModelIndex& index) const;
    QRect GetNameRect(const QModelIndex& index) const;
    // (width, height) of the bot buttons of a text message; (-1, -1) when it has none.
    QSize BotButtonsSize(const QModelIndex& index) const;
    // The bubble's bottom strip that holds the bot buttons.
    QRect GetButtonsRect(const QModelIndex& index, const QRect& bubble) const;
    // A copy of the button whose row holds the point (a point on the line between two rows
    // belongs to the upper one); an empty button otherwise.
    extra_button_info BotButtonAt(const QModelIndex& index, const QPoint& point, const QRect& area) const;
    // The footer of a cut text ("AllView") or a file card: 32 pixels directly above the bot
    // buttons (at the bubble's bottom without them), 5 pixels in on the tail's side.
    QRect GetFooterRect(const QModelIndex& index, const QRect& bubble) const;
    // The footer of a link card ("Property", "Copy URL"), placed like GetFooterRect.
    QRect GetLinkFooterRect(const QModelIndex& index, const QRect& bubble) const;
    // "Save to pc" and "Save to cloud"; without cloud storage the left half is the whole footer
    // and the right one is invalid.
    static void SplitFooter(const QRect& footer, QRect& left, QRect& right);
    // Two halves of the same width; the right one starts at the left one's last column.
    static void SplitHalves(const QRect& rect, QRect& left, QRect& right);
    // The sending or error mark of kinds -6, -7, -8, where it is painted.
    QRect GetStatusMarkRect(const QModelIndex& index) const;
    // The cancel button of an upload row (kinds -4, -5), where it is painted.
    QRect GetUploadCancelRect(const QModelIndex& index) const;
    // Fitted into 300 x 300 (screen-scaled), never enlarged; 40 x 40 when a side ends below 15.
    static QSize ThumbnailSize(const QSize& size);
    static QPixmap ScaleThumbnail(const QPixmap& pixmap);

    // ---- Message text ----
    // Fills a document with the message's text as every row measures and draws it: text scale,
    // margin 0, the given width, plain text ("..." after a cut one), emoji pictures, readable
    // hash tags (their ranges appended to tagRanges) and links.
    static void BuildMessageDocument(QTextDocument* document, const msg_info& msg, int width,
                                     QVector<TagRange>& tagRanges);
    // Bold with a yellow background on every occurrence of the search text.
    void ApplyHighlight(QTextDocument* document) const;
    // The laid-out document of a text row (kinds 1, 5, -6, -7, -8) exactly as it is drawn at the
    // top-left of GetTextRect, search highlight included; null for other rows.
    const QTextDocument* GetMessageDocument(const QModelIndex& index, QVector<TagRange>* tagRanges = nullptr) const;
    void SetHighlightText(const QString& text);
    QString GetHighlightText() const { return highlightText_; }

    // ---- Read counts ----
    // Copies the reply of a read-count request; the bubbles show the counts from then on.
    void SetReadCounts(const get_messages_status_Ret& status);
    const get_messages_status_Ret& GetReadCounts() const { return readStatus_; }
    // The count of the first range that holds the message's id, empty without one (the rows paint
    // the model's read-count role).
    QString UnreadCountText(const msg_info& msg) const;

    // ---- Parts shown ----
    // A text message whose three link strings are all set.
    static bool IsLinkCard(const msg_info& msg);
    // The label as shown: its first 100 characters and "..." when longer.
    static QString BotButtonLabel(const extra_button_info& button);
    // What the footer of a cut text or a normal file card says, left half first; empty for rows
    // without such a footer.
    static QStringList BubbleFooterTexts(const msg_info& msg);
    // The icon of a file card: the error icon on own cards of deleted or expired files.
    QPixmap FileCardIcon(const msg_info& msg) const;
    // The colour of "text" bot-button labels: active in a chat window, grey in the read view.
    QColor TextButtonColor() const;

    // How many times a row was measured afresh rather than from what was kept (tests, benchmarks).
    int MeasuredCount() const { return measuredCount_; }

    // ---- Width changes (the list measures a long list in slices) ----
    // While on, a row not yet measured at the viewport's width lays out with the size it had at an
    // earlier width, when it had one; painting and the hit areas always measure. Off forgets the
    // earlier sizes, and every size is exact again.
    void SetInterimSizes(bool on);
    bool HasInterimSizes() const { return interimSizes_; }
    // Whether the row's measure at the current width is kept.
    bool IsMeasured(const QModelIndex& index) const;
    // Measures the row at the current width unless its measure is kept.
    void MeasureRow(const QModelIndex& index) const;

    // ---- Uploads ----
    // The library's progress callback of a chat upload; the context is the upload's
    // MsgUploadProgress. A canceled upload is told to stop and stores nothing; 0 of 0 stores
    // zeros without repainting; anything else is stored and the upload row repainted.
    static void OnUploadProgress(void* context, QString name, qint64 sent, qint64 total, bool& cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MsgUploadProgress;

    // How one record measures.
    struct RowGeometry
    {
        QSize size{-1, -1};       // size hint without the bottom space
        QSize bubble;             // bubble, card or picture; invalid for rows without
        QSize nameBox;            // the sender's name as bounded at 9 pt bold
        QSize buttons{-1, -1};    // BotButtonsSize
        QVector<int> buttonRows;  // height of each bot button's row
        QString title;            // file or link-card title as drawn
        QSize titleBox;           // its bounding box at 9 pt bold (narrowed for long file names)
        QString sizeText;         // file size as drawn
        QSize sizeBox;            // its bounding box at 8 pt
    };
    // A measure kept for a record, with what it was measured from.
    struct CachedGeometry
    {
        msg_info input;
        QString sender;
        QSize thumbnail;
        QString systemText;
        RowGeometry geometry;
    };
    // A laid-out message document kept for a record.
    struct MessageDocument
    {
        msg_info input;
        int width = 0;
        std::unique_ptr<QTextDocument> document;
        QVector<TagRange> ranges;
    };
    // What every kept measure depends on besides the record.
    struct LayoutContext
    {
        int viewportWidth = -1;
        int textScale = 0;
        int fontScale = 0;
        float dpiScale = 0;
        quint64 emojiGeneration = 0;
        quint64 me = 0;
        bool operator==(const LayoutContext& other) const;
    };
    // One row as a call sees it.
    struct RowRef
    {
        const msg_info* msg = nullptr;
        QModelIndex index;
        QRect rect;  // the row rectangle
        bool own = false;
        QMargins margins;
        RowGeometry geometry;
        QString systemText;  // invitation and leave lines
        QString sender;      // the sender's name where the row shows it
    };

    const MsgListModel* Model() const;
    // Drops every kept measure when the context or the model changed.
    void Refresh() const;
    void ClearCaches() const;
    void ForgetRows(int first, int last) const;
    bool ResolveRow(const QModelIndex& index, const QRect& rowRect, RowRef& row) const;
    bool ResolveRow(const QModelIndex& index, RowRef& row) const;
    // The earlier size of a row not measured at this width, while interim sizes are on.
    bool InterimSize(const QModelIndex& index, QSize& size) const;
    RowGeometry GeometryOf(const msg_info& msg, bool own, const QString& sender, QString& systemText) const;
    RowGeometry Measure(const msg_info& msg, bool own, const QString& sender, const QString& systemText,
                        const QSize& thumbnail) const;
    void MeasureTextBubble(const msg_info& msg, bool own, RowGeometry& geometry) const;
    void MeasureFileCard(const QString& name, quint64 size, bool own, bool withFooter, RowGeometry& geometry) const;
    void MeasureButtons(const msg_info& msg, bool own, RowGeometry& geometry) const;
    QSize MinimumBubble(const QSize& size, bool own) const;
    QSize Thumbnail(const msg_info& msg) const;
    // Texts drawn by the painter are measured for the view's screen, at the user's text size.
    QFontMetrics Metrics(int pointSize, bool bold) const;
    QRect TextBox(int pointSize, bool bold, const QRect& rect, int flags, const QString& text) const;
    QString SystemText(const msg_info& msg) const;
    // The laid-out text of an invitation or leave line at that width (kept for the rows drawn).
    const MsgTextBlock* SystemBlock(const msg_info& msg, const QString& text, int width) const;
    int DocumentWidth() const;
    const MessageDocument* Document(const msg_info& msg) const;

    QRect BubbleRect(const RowRef& row) const;
    QRect PhotoRect(const RowRef& row) const;
    QRect NameRect(const RowRef& row) const;
    QRect TextRect(const RowRef& row, const QRect& bubble) const;
    QRect ButtonsRect(const RowRef& row, const QRect& bubble) const;
    QRect FooterRect(const RowRef& row, const QRect& bubble) const;
    QRect StatusMarkRect(const RowRef& row) const;
    static QRect ProgressBarRect(const QRect& bubble);
    QRect CancelRect(const QRect& bubble) const;
    const MsgUploadProgress* FindUpload(const QModelIndex& index) const;

    // Painting.
    void PaintTextRow(QPainter* painter, const RowRef& row, bool selected) const;
    void PaintLinkCard(QPainter* painter, const RowRef& row, bool selected) const;
    void PaintDeletedRow(QPainter* painter, const RowRef& row, bool selected) const;
    void PaintPendingRow(QPainter* painter, const RowRef& row) const;
    void PaintSystemLine(QPainter* painter, const RowRef& row, bool selected) const;
    void PaintNotice(QPainter* painter, const RowRef& row, bool selected) const;
    void PaintPill(QPainter* painter, const RowRef& row, bool selected) const;
    void PaintLoadingRow(QPainter* painter, const RowRef& row) const;
    void PlaceIndexWidget(const RowRef& row) const;
    void PaintFileCard(QPainter* painter, const RowRef& row, bool selected) const;
    void PaintPicture(QPainter* painter, const RowRef& row, bool selected) const;
    void PaintUpload(QPainter* painter, const RowRef& row) const;
    // Photo and name of other people's rows, then the bubble (with its background when asked).
    QRect BeginBubble(QPainter* painter, const RowRef& row, bool background) const;
    // Time, unread count (when asked) and selection tint of a bubble.
    void EndBubble(QPainter* painter, const RowRef& row, const QRect& bubble, bool withCount, bool selected) const;
    void DrawBubble(QPainter* painter, const QPixmap& image, const QRect& rect) const;
    void DrawMessageText(QPainter* painter, const RowRef& row, const QRect& textRect) const;
    void DrawProfilePhoto(QPainter* painter, const RowRef& row) const;
    void DrawSenderName(QPainter* painter, const RowRef& row) const;
    void DrawTimeAndCount(QPainter* painter, const RowRef& row, const QRect& bubble, bool withCount) const;
    void DrawIcon(QPainter* painter, const QPixmap& icon, const QPoint& at) const;
    void DrawCardTexts(QPainter* painter, const RowRef& row, const QRect& icon, const QRect& bubble) const;
    void DrawBotButtons(QPainter* painter, const RowRef& row, const QRect& area) const;
    void DrawBubbleFooter(QPainter* painter, const RowRef& row, const QRect& bubble) const;
    void DrawLinkFooter(QPainter* painter, const RowRef& row, const QRect& bubble) const;
    void DrawFooterLine(QPainter* painter, const RowRef& row, const QPoint& from, const QPoint& to) const;
    void DrawProgress(QPainter* painter, const RowRef& row, const QRect& bubble) const;
    static void Tint(QPainter* painter, const QRect& rect);
    // Walks the bot buttons of a bubble's strip: each row's top and height.
    template <typename Visit>
    void ForEachButtonRow(const RowRef& row, const QRect& area, Visit visit) const;
    std::unique_ptr<QTextDocument> ButtonDocument(const extra_button_info& button, int width) const;

    MsgListView* view_;
    QPixmap loadingImage_;
    QPixmap ownBubbleImage_;
    QPixmap otherBubbleImage_;
    QPixmap defaultPhoto_;
    QPixmap fileIcon_;
    QPixmap fileErrorIcon_;
    QPixmap cancelImage_;
    QPixmap sendingImage_;
    QPixmap errorImage_;
    QPixmap noticeImage_;
    QPixmap linkImage_;

    get_messages_status_Ret readStatus_;
    QString highlightText_;
    QVector<MsgUploadProgress*> uploads_;

    mutable int measuredCount_ = 0;
    bool interimSizes_ = false;
    // Sizes measured at an earlier width, while interim sizes are on.
    mutable QHash<const msg_info*, QSize> earlierSizes_;
    mutable LayoutContext context_;
    mutable QPointer<const MsgListModel> trackedModel_;
    mutable QHash<const msg_info*, CachedGeometry> geometry_;
    mutable QCache<const msg_info*, MessageDocument> documents_;
    mutable QCache<const msg_info*, MsgTextBlock> systemBlocks_;
};
