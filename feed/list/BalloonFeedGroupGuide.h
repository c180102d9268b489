#pragma once

// The one-time balloon that points at the feed tab's create-feed-group button: two white lines (and
// in edition type 0 a white underlined "See more" link). Its close button stores
// OnceConfig/BalloonNewGroupFeed in the user's settings and hides it; it is not deleted (the feed
// tab, its parent, shows and places it and deletes it with itself).

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class QLabel;
class QSkinButton;

class BalloonFeedGroupGuide : public QWidget
{
    Q_OBJECT

public:
    explicit BalloonFeedGroupGuide(QWidget* parent = nullptr);
    ~BalloonFeedGroupGuide() override;

    QLabel* TextLabel() const { return textLabel_; }
    QSkinButton* CloseButton() const { return closeBtn_; }

public slots:
    void OnClickedCloseBtn();
    void OnLanguageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetupUi();
    void RetranslateUi();
    void UpdateText();

    QLabel* textLabel_ = nullptr;
    QSkinButton* closeBtn_ = nullptr;
    QPixmap background_;
    QPixmap closePixmap_;
    bool shown_ = false;
};
