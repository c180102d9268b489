#pragma once

// The emoji popup of the text editors: seven categories of the pool's emoji set behind a row of
// tab buttons; a click on an emoji emits sig_InsertEmojiPixmap with its code point and leaves the
// picker open. Esc and deactivation close it (its users set delete-on-close). A category's list
// fills when it is first chosen, its pictures scaled off the GUI thread; a category still empty is
// read again each time it is chosen.
//
// The pool's emoji set must be loaded before (PixPool::LoadEmoji, at the main window's start).

#include "widgets/EmojiPicker.h"

#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtGui/QImage>

class CellPictureLoader;
class QButtonGroup;
class QListWidget;
class QListWidgetItem;
class QSkinButton;

class EmojiPickWidget : public EmojiPicker
{
    Q_OBJECT

public:
    explicit EmojiPickWidget(QWidget* parent = nullptr);
    ~EmojiPickWidget() override;

    static constexpr int kCategoryCount = 7;
    // The visible category (1 to 7), 0 before the first show.
    int CurrentCategory() const;
    // True while a list is still being filled.
    bool IsFilling() const;

public slots:
    void OnButton1();
    void OnButton2();
    void OnButton3();
    void OnButton4();
    void OnButton5();
    void OnButton6();
    void OnButton7();
    void OnTabKey();
    void OnListItemClicked(QListWidgetItem* item);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowCategory(int category);
    void FillList(int category);
    void OnPictures(int job, const QVector<int>& indexes, const QVector<QImage>& images);
    void OnFillFinished(int job);
    QListWidget* List(int category) const { return lists_.at(category - 1); }

    QWidget* listWidget_ = nullptr;
    QListWidget* iconList1_ = nullptr;
    QListWidget* iconList2_ = nullptr;
    QListWidget* iconList3_ = nullptr;
    QListWidget* iconList4_ = nullptr;
    QListWidget* iconList5_ = nullptr;
    QListWidget* iconList6_ = nullptr;
    QListWidget* iconList7_ = nullptr;
    QWidget* tabWidget_ = nullptr;
    QSkinButton* emojiButton1_ = nullptr;
    QSkinButton* emojiButton2_ = nullptr;
    QSkinButton* emojiButton3_ = nullptr;
    QSkinButton* emojiButton4_ = nullptr;
    QSkinButton* emojiButton5_ = nullptr;
    QSkinButton* emojiButton6_ = nullptr;
    QSkinButton* emojiButton7_ = nullptr;
    QButtonGroup* buttonGroup = nullptr;
    bool firstShow_ = true;
    QString title_;

    QVector<QListWidget*> lists_;
    QVector<QSkinButton*> buttons_;
    CellPictureLoader* loader_ = nullptr;
    // The fill job of each category (0: none running) and the codes it was given, in order.
    QVector<int> fillJobs_;
    QVector<QStringList> fillCodes_;
};
