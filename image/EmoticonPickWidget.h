#pragma once

// The chat window's popup of the emoticon collections installed with the program: one tab per
// folder of "image/custom" (ResourceFolders), one picture per image file in it. A double click
// emits sig_EmoticonPixmap with the picture's file and hides the picker. The chat window owns one
// picker for its whole life: closing (Esc) and deactivation only hide it, and the next opening
// shows the same tab. A tab's list fills when the tab is first chosen, its pictures decoded and
// scaled off the GUI thread; a list still empty reads its folder again each time.

#include <QtCore/QVector>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <vector>

class CellPictureLoader;
class QButtonGroup;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class EmoticonPickWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EmoticonPickWidget(QWidget* parent = nullptr);
    ~EmoticonPickWidget() override;

    // True while a list is still being filled.
    bool IsFilling() const;

signals:
    void sig_EmoticonPixmap(QString filePath);

public slots:
    void OnTabKey();
    void OnTabButtonClicked();
    void OnListItemDoubleClicked(QListWidgetItem* item);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LoadTabs(const QString& folder);
    QListWidget* MakeList();
    void FillList(QListWidget* list, const QString& folder);
    void OnPictures(int job, const QVector<int>& indexes, const QVector<QImage>& images);
    void OnFillFinished(int job);
    // The first checked tab button, null when none is.
    QPushButton* CheckedTab() const;
    static QListWidget* ListOf(const QPushButton* button);
    static QString TabName(const QString& folder);

    QWidget* listWidget_ = nullptr;
    QWidget* tabWidget_ = nullptr;
    bool firstShow_ = true;
    QButtonGroup* tabGroup_ = nullptr;
    std::vector<QPushButton*> tabButtons_;

    CellPictureLoader* loader_ = nullptr;
    // A running fill: its job, list and files in order.
    struct Fill
    {
        int job = 0;
        QListWidget* list = nullptr;
        QStringList files;
    };
    QVector<Fill> fills_;
};
