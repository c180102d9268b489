#pragma once

// Paints and measures the rows of the notification lists: the sender's round picture, the row's
// sentence (chosen by type and by whose post or comment it is, names in bold, wrapping), a preview
// of the content, the team label, the feed group, the time and, under the mouse, the close button.
// It gives the panel the two clickable areas of a row. Document heights are kept per sentence and
// width, so that a long list lays out once.

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class FeedInformList;
class FeedInformListItem;
class QTextDocument;
struct noti_info;

class FeedInformListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FeedInformListItemDelegate(FeedInformList* parent);
    ~FeedInformListItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QRect CloseButtonRect(const QRect& rowRect) const;
    // Empty for an invalid index.
    QRect ProfileRect(const QModelIndex& index) const;
    QRect TextRect(const QRect& rowRect) const;

    // The sentence of a row; the sender and the author are names.
    QString RowText(const noti_info& row, const QString& sender, const QString& author) const;
    // The words of the row's sentence painted bold.
    QStringList BoldWords(const noti_info& row) const;
    void SetupTextDocument(QTextDocument* document, const QString& text, const QFont& font, bool push) const;
    static void BoldOccurrences(QTextDocument* document, const QString& text);

private:
    FeedInformList* List() const;
    FeedInformListItem* ItemAt(const QModelIndex& index) const;
    QString SenderName(const noti_info& row) const;
    QString AuthorName(const noti_info& row) const;
    QString RowSentence(const noti_info& row) const;
    // The row's sentence laid out at the width: bold words, the push picture.
    void BuildDocument(QTextDocument* document, const noti_info& row, const QFont& font, int width) const;
    QPixmap Picture(const noti_info& row) const;

    QPixmap defaultPixmap_;
    QPixmap pushPixmap_;
    QPixmap closePixmap_;
    QPixmap teamLabelPixmap_;
    QFont boldFont_;
    QFont textFont_;
    QFont smallFont_;
    mutable QHash<QString, int> heights_;
};
