#pragma once

// The popup of a new post, a reply or a mention: the sender's round photo, the title with its
// names in bold, a line with the forced-notification and watch marks and the first line of the
// text, and a footer with the team in a grey label and the feed group's name. The first left
// click hides it, opens the post (at the reply for kinds 8 and 12) and closes it 500 ms later.

#include "events/NotifyDlg.h"

#include <QtCore/QStringList>
#include <QtGui/QPixmap>

class QTextDocument;

class FeedNotifyDlg : public NotifyDlg
{
    Q_OBJECT

public:
    FeedNotifyDlg(int kind, quint64 team, quint64 feedGroup, quint64 feed, quint64 reply, quint64 sender,
                  const QString& teamName, const QString& groupName, const QString& title, const QStringList& names,
                  const QString& content, bool push, bool watch);
    ~FeedNotifyDlg() override;

    // The title as plain text: margin -1, no indent, 9 point (scaled) normal, wrapping anywhere,
    // all in the colour.
    static void SetDocumentText(QTextDocument* document, const QString& text, int pointSize, bool bold,
                                const QColor& color);
    // Plain text in the default font, wrapping anywhere, all in the colour.
    static void SetPlainDocument(QTextDocument* document, const QString& text, const QFont& font, qreal margin,
                                 const QColor& color);
    // Every occurrence of the word, letter case ignored, becomes bold (weight 75) in the colour.
    static void SetBoldWord(QTextDocument* document, const QString& word, const QColor& color);

    // Where the last paint put the text column, the content line and the footer.
    QRect ColumnRect() const { return columnRect_; }
    QRect LineRect() const { return lineRect_; }
    QRect FooterRect() const { return footerRect_; }
    int GetKind() const { return kind_; }
    quint64 GetFeed() const { return feed_; }
    QString GetTitle() const { return title_; }

public slots:
    void OnXButtonClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int kind_;
    quint64 team_;
    quint64 feedGroup_;
    quint64 feed_;
    quint64 reply_;
    quint64 sender_;
    QString teamName_;
    QString groupName_;
    QString title_;
    QStringList names_;
    QString content_;
    bool push_;
    bool watch_;
    QPixmap profilePixmap_;
    QPixmap lockPixmap_;
    QPixmap closePixmap_;
    QPixmap teamLabelPixmap_;
    QPixmap backgroundPixmap_;
    QPixmap pushPixmap_;
    QPixmap watchPixmap_;
    bool clicked_ = false;
    QRect columnRect_;
    QRect lineRect_;
    QRect footerRect_;
};
