#pragma once

#include "config/MCPage.h"

#include <QtCore/QPointer>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QSkinButton;
class QSkinCheckButton;
class QSkinRadioButton;
class QWidget;
class UserConfig;

// The "File" page: where downloads go, what the download window does at the end, automatic
// acceptance of direct transfers, the picture preview before sending, the picture cache with its
// clear button and, in edition type 3, the document-store folder. Clicks store at once; the
// document-store folder is stored when its field's editing finishes, never later (a page that
// outlives the session writes nothing into the next account's settings). The cache is measured
// on a worker thread, so a large cache never stalls the window.
class MCPageFile : public MCPage
{
    Q_OBJECT

public:
    explicit MCPageFile(QWidget* parent);
    ~MCPageFile() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void LoadConfig() override;

public slots:
    void OnRoutingPath();
    void OnTargetPath();
    void OnCloseDownWndCheck();
    void OnDownFolderOpenCheck();
    void OnAutoAcceptCheck();
    void OnPreViewImage();
    void OnClearCache();
    void OnPathPickButton();
    void OnLanguageChanged();

private:
    void BuildForm();
    void SetTexts();
    // Measures the cache anew (on a worker) and shows the size on the clear button.
    void RefreshCacheButton();
    void ShowCacheSize(quint64 bytes);
    void OnVornPathEdited();

    QString vornDefaultPath_;
    // The settings the page was filled from: the field's text goes only there.
    QPointer<UserConfig> loadedConfig_;
    quint64 cacheBytes_ = 0;
    // The measurement the button waits for; earlier ones that finish late are dropped.
    int cacheGeneration_ = 0;

    QLabel* downPathLabel_ = nullptr;
    QSkinRadioButton* routingPathButton_ = nullptr;
    QSkinRadioButton* targetPathButton_ = nullptr;
    QButtonGroup* buttonGroupDownPath_ = nullptr;
    QLineEdit* downPathEdit_ = nullptr;
    QSkinButton* downPathButton_ = nullptr;
    QLabel* closeDownWndLabel_ = nullptr;
    QSkinCheckButton* closeDownWndCheck_ = nullptr;
    QSkinCheckButton* downFolderOpenCheck_ = nullptr;
    QWidget* widget_3_ = nullptr;
    QLabel* autoAcceptLabel_ = nullptr;
    QSkinCheckButton* autoAcceptCheck_ = nullptr;
    QLabel* previewImageLabel_ = nullptr;
    QSkinCheckButton* previewImageCheck_ = nullptr;
    QLabel* cacheLabel_ = nullptr;
    QSkinButton* cacheClearButton_ = nullptr;
    QLabel* vornPathLabel_ = nullptr;
    QLineEdit* vornPathEdit_ = nullptr;
};
