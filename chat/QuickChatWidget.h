#pragma once

// The quick-chat popup, one per session: a stay-on-top tool window with one input line. Typed
// text lists the matching colleagues (the colleague page's search) and group conversations (the
// conversations list's search); Return or a double click opens the chat and hides the popup, a
// click on a picture opens the profile. It searches nothing itself and never places itself.

#include <QtCore/QModelIndex>
#include <QtWidgets/QWidget>

#include <memory>

class Holvikapi;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QVBoxLayout;
class QuickChatHost;
class QuickChatListItem;
class QuickChatListWidget;
class SearchEditFilter;

class QuickChatWidget : public QWidget
{
    Q_OBJECT

public:
    static QuickChatWidget* GetInstance();
    // The existing popup or null.
    static QuickChatWidget* FindInstance();
    static void ReleaseInstance();
    // Not owned; null removes the host.
    static void SetHost(QuickChatHost* host);
    // The main window's side for the chat folder's popups; null when none is installed.
    static QuickChatHost* GetHost();

    void ShowQuickChat();
    void Search(const QString& text);
    void OpenChat(QuickChatListItem* item);
    void ResetList();
    void Dismiss();

    QuickChatListWidget* GetListWidget() const { return searchListWidget_; }
    QLineEdit* GetInputEdit() const { return inputEdit_; }
    QString GetSearchHint() const { return searchHint_; }

public slots:
    void OnTextChanged(QString text);
    void OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex);
    void OnListItemDoubleClicked(QListWidgetItem* item);
    void OnListItemProfileClicked(qulonglong team, qulonglong user, qulonglong organization);
    void OnLanguageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QuickChatWidget();
    ~QuickChatWidget() override;

    void SetIdleOrResultsSize(bool results);
    void SetTitle();

    QVBoxLayout* verticalLayout = nullptr;
    QLabel* infoLabel_ = nullptr;
    QLineEdit* inputEdit_ = nullptr;
    QuickChatListWidget* searchListWidget_ = nullptr;
    std::unique_ptr<Holvikapi> api_;
    bool releasing_ = false;
    SearchEditFilter* inputFilter_ = nullptr;
    QString searchHint_;
    bool openingChat_ = false;
    bool openingProfile_ = false;
};
