#pragma once

// The guide card of an empty feed page, the index widget of the page's guide row (kind 3): it looks
// like a post of the product's support account, with a guide text, a button that starts the
// suggested action and an inert sample bar ("Like 0", "Reply 0", "#000000"). Kind 0 suggests
// creating a feed group (naming the card's team when it has one), kind 1 writing the first post;
// other kinds show nothing. The texts are built on the first show, after the page set the kind and
// the team, and again when the language changes. Names are escaped; the card's browser opens no
// link by itself, and a click on the one promotional link goes through the link policy.
//
// The card keeps its height at its text's height plus 150 px (scaled); the row takes the card's
// current height.

#include <QtGui/QIcon>
#include <QtGui/QTextDocument>
#include <QtWidgets/QWidget>

class FeedHost;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSkinButton;
class QTextBrowser;
class QVBoxLayout;

class FeedListGuideItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FeedListGuideItemWidget(QWidget* parent = nullptr);
    ~FeedListGuideItemWidget() override;

    void SetHost(FeedHost* host) { host_ = host; }
    void SetKind(int kind) { guideKind_ = kind; }
    void SetTeam(quint64 team) { guideTeam_ = team; }
    int Kind() const { return guideKind_; }
    quint64 Team() const { return guideTeam_; }
    // The body's lines as HTML, joined by "\n".
    QString GuideText() const;
    const QTextDocument& Document() const { return doc_; }
    QPushButton* CreateButton() const { return createBtn_; }
    QList<QLabel*> SampleLabels() const;
    QList<QSkinButton*> SampleButtons() const;

signals:
    // The card took another height: its row is measured again.
    void sig_HeightChanged();

public slots:
    void OnCreatedBtnClicked();
    void OnLanguageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetupUi();
    void RetranslateUi();
    void UpdateTexts();
    // Height of the text plus the space below it, unless within a few pixels already.
    void FitHeight();
    void SetSampleTexts();
    void OnAnchorClicked(const QUrl& link);

    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* iconWidget_ = nullptr;
    QWidget* widget_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* titleWiget_ = nullptr;
    QTextBrowser* contents_ = nullptr;
    QWidget* widget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* createBtn_ = nullptr;
    QWidget* buttonsWiget_ = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QSkinButton* likeBtn_ = nullptr;
    QLabel* likeLabel_ = nullptr;
    QSkinButton* replyBtn_ = nullptr;
    QLabel* replyLabel_ = nullptr;
    QSkinButton* numberBtn_ = nullptr;
    QLabel* numberLabel_ = nullptr;

    bool shown_ = false;
    QIcon icon_;
    int guideKind_ = 0;
    quint64 guideTeam_ = 0;
    QTextDocument doc_;
    FeedHost* host_ = nullptr;
};
