/*
 * Builds the file-transfer preferences page in code. It covers how downloads choose their folder,
 * the download window options, auto accept, image preview, the cache with its clear button and,
 * with the document store, an editable open path. Controls are filled from UserConfig once in
 * LoadConfig, and each user change writes its setting at once. The cache size is counted on the
 * global thread pool and shown through ShowCacheSize, with cacheGeneration_ dropping stale
 * answers. eventFilter draws the outline of the two frameless path fields and handles focus and
 * Return on the open-path field.
 */
#include "config/MCPageFile.h"

#include "app/CommonUtilFolders.h"
#include "app/CommonUtilFormat.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "app/WaitCursor.h"
#include "config/ConfigHost.h"
#include "config/ConfigStyle.h"
#include "config/PageForm.h"
#include "widgets/FileChooser.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinCheckButton.h"
#include "widgets/QSkinRadioButton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// The delay before the open-path field selects its text on focus, so the selection is made after
// the events that come with gaining focus have been handled.
constexpr int kVornSelectDelayMs = 100;

int FilePageEditionType()
{
    return EditionConfig::GetInstance()->editionType_;
}

// Caption for a row of several stacked options: top-left with a 1-pixel margin so it lines up with
// the first option.
QLabel* TopCaption(QWidget* parent, const char* name)
{
    QLabel* label = PageForm::Caption(parent, QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMargin(1);
    return label;
}

// 30 pixels high and frameless, because eventFilter paints the outline instead. Text margins of 10
// and 5 pixels keep the text off that outline.
QLineEdit* PathEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedHeight(30);
    edit->setFrame(false);
    edit->setTextMargins(10, 5, 10, 5);
    return edit;
}

}  // namespace

MCPageFile::MCPageFile(QWidget* parent)
    : MCPage(parent)
{
    BuildForm();

    connect(routingPathButton_, &QAbstractButton::clicked, this, &MCPageFile::OnRoutingPath);
    connect(targetPathButton_, &QAbstractButton::clicked, this, &MCPageFile::OnTargetPath);
    connect(closeDownWndCheck_, &QAbstractButton::clicked, this, &MCPageFile::OnCloseDownWndCheck);
    connect(downFolderOpenCheck_, &QAbstractButton::clicked, this, &MCPageFile::OnDownFolderOpenCheck);
    connect(autoAcceptCheck_, &QAbstractButton::clicked, this, &MCPageFile::OnAutoAcceptCheck);
    connect(previewImageCheck_, &QAbstractButton::clicked, this, &MCPageFile::OnPreViewImage);

    // The clear button is skinned here rather than in BuildForm; its text comes later from
    // ShowCacheSize.
    cacheClearButton_->SetTextColor(ConfigStyle::ButtonTextColor());
    cacheClearButton_->SetFontPointSize(ConfigStyle::kOptionPointSize);
    cacheClearButton_->SetStretchWidths(5, 1, 5);
    const QPixmap strip(QStringLiteral(":/Holvik/image/btn_line_h30.png"));
    // Three 30 by 30 frames are cut from one strip at x 0, 31 and 62, with a 1-pixel gap between
    // them; the fourth pixmap reuses the second frame.
    cacheClearButton_->SetSkinPixmaps(strip.copy(0, 0, 30, 30), strip.copy(31, 0, 30, 30), strip.copy(62, 0, 30, 30),
                                      strip.copy(31, 0, 30, 30));
    connect(cacheClearButton_, &QAbstractButton::clicked, this, &MCPageFile::OnClearCache);

    // Both path fields go through eventFilter for painting, focus and keys.
    downPathEdit_->installEventFilter(this);
    vornPathEdit_->installEventFilter(this);
    downPathButton_->SetSkinPixmap(QPixmap(QStringLiteral(":/Holvik/image/btn_directory.png")), false);
    connect(downPathButton_, &QAbstractButton::clicked, this, &MCPageFile::OnPathPickButton);

    const int edition = FilePageEditionType();
    ConfigHost* host = ConfigHost::Get();
    // The document store needs edition 3 and a host that allows it; with no host there is no
    // store.
    const bool documentStore = edition == 3 && host && host->CanUseDocumentStore();
    // Edition 4 or the document store hides the auto accept row.
    if (edition == 4 || documentStore)
        widget_3_->hide();
    if (documentStore) {
        // Passed as the default to VornPathTarget in LoadConfig; it stays empty when there is no
        // document store.
        vornDefaultPath_ = tr("VornDefaultPath");
        // Stored only on editingFinished, so typing alone writes nothing.
        connect(vornPathEdit_, &QLineEdit::editingFinished, this, &MCPageFile::OnVornPathEdited);
    } else {
        vornPathLabel_->hide();
        vornPathEdit_->hide();
    }
    // SetTexts runs after the hiding and shows the cache button with the last known byte count
    // until a count comes back.
    SetTexts();

    PageForm::ConnectLanguageChanged(this);
}

MCPageFile::~MCPageFile()
{
    // The field may still hold the focus: losing it while the page is torn down stores nothing.
    disconnect(vornPathEdit_, nullptr, this, nullptr);
}

void MCPageFile::BuildForm()
{
    setObjectName(QStringLiteral("MCPageFile"));
    // 494 by 406, with 20-pixel margins on every side.
    resize(494, 406);

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(20, 20, 20, 20);

    QWidget* row = PageForm::RowWidget(this, column, "widget_1", "horizontalLayout_1");
    downPathLabel_ = TopCaption(row, "downPathLabel_");
    row->layout()->addWidget(downPathLabel_);
    auto* choices = new QVBoxLayout;
    choices->setObjectName(QStringLiteral("verticalLayout_4"));
    choices->setSpacing(6);
    routingPathButton_ = PageForm::Radio(row, QStringLiteral("routingPathButton_"));
    targetPathButton_ = PageForm::Radio(row, QStringLiteral("targetPathButton_"));
    // Expanding so the two long choices take the row's width; MCPage::FitOptionTexts breaks their
    // text into lines when that width is short.
    routingPathButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    targetPathButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    choices->addWidget(routingPathButton_);
    choices->addWidget(targetPathButton_);
    // The group makes the two radios exclusive, which is QButtonGroup's default, so checking one
    // unchecks the other.
    buttonGroupDownPath_ = new QButtonGroup(this);
    buttonGroupDownPath_->setObjectName(QStringLiteral("buttonGroupDownPath_"));
    buttonGroupDownPath_->addButton(routingPathButton_);
    buttonGroupDownPath_->addButton(targetPathButton_);
    auto* folder = new QHBoxLayout;
    folder->setObjectName(QStringLiteral("horizontalLayout_3"));
    folder->setSpacing(6);
    downPathEdit_ = PathEdit(row, "downPathEdit_");
    // Read-only: the folder changes only through the picker button, which also stores it.
    downPathEdit_->setReadOnly(true);
    downPathButton_ = new QSkinButton(row);
    downPathButton_->setObjectName(QStringLiteral("downPathButton_"));
    downPathButton_->setFixedSize(40, 30);
    folder->addWidget(downPathEdit_);
    folder->addWidget(downPathButton_);
    choices->addLayout(folder);
    static_cast<QHBoxLayout*>(row->layout())->addLayout(choices);

    row = PageForm::RowWidget(this, column, "widget_2", "horizontalLayout_4");
    closeDownWndLabel_ = TopCaption(row, "closeDownWndLabel_");
    row->layout()->addWidget(closeDownWndLabel_);
    auto* window = new QVBoxLayout;
    window->setObjectName(QStringLiteral("verticalLayout_3"));
    window->setSpacing(6);
    closeDownWndCheck_ = PageForm::Check(row, QStringLiteral("closeDownWndCheck_"));
    downFolderOpenCheck_ = PageForm::Check(row, QStringLiteral("downFolderOpenCheck_"));
    window->addWidget(closeDownWndCheck_);
    window->addWidget(downFolderOpenCheck_);
    static_cast<QHBoxLayout*>(row->layout())->addLayout(window);

    widget_3_ = PageForm::RowWidget(this, column, "widget_3", "horizontalLayout_5");
    autoAcceptLabel_ = PageForm::Caption(widget_3_, QStringLiteral("autoAcceptLabel_"));
    autoAcceptCheck_ = PageForm::Check(widget_3_, QStringLiteral("autoAcceptCheck_"));
    widget_3_->layout()->addWidget(autoAcceptLabel_);
    widget_3_->layout()->addWidget(autoAcceptCheck_);

    row = PageForm::RowWidget(this, column, "widget", "horizontalLayout_7");
    previewImageLabel_ = PageForm::Caption(row, QStringLiteral("previewImageLabel_"));
    previewImageCheck_ = PageForm::Check(row, QStringLiteral("previewImageCheck_"));
    row->layout()->addWidget(previewImageLabel_);
    row->layout()->addWidget(previewImageCheck_);

    row = PageForm::RowWidget(this, column, "widget_4", "horizontalLayout_6");
    cacheLabel_ = PageForm::Caption(row, QStringLiteral("cacheLabel_"));
    cacheLabel_->setFixedHeight(30);
    cacheClearButton_ = new QSkinButton(row);
    cacheClearButton_->setObjectName(QStringLiteral("cacheClearButton_"));
    cacheClearButton_->setFixedSize(200, 30);
    row->layout()->addWidget(cacheLabel_);
    row->layout()->addWidget(cacheClearButton_);
    // The spacer keeps the clear button at its fixed 200 pixels on the left.
    static_cast<QHBoxLayout*>(row->layout())->addSpacerItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    row = PageForm::RowWidget(this, column, "widget_5", "horizontalLayout_9");
    vornPathLabel_ = PageForm::Caption(row, QStringLiteral("vornPathLabel_"));
    vornPathEdit_ = PathEdit(row, "vornPathEdit_");
    row->layout()->addWidget(vornPathLabel_);
    row->layout()->addWidget(vornPathEdit_);

    column->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void MCPageFile::SetTexts()
{
    setWindowTitle(tr("MCPageFile"));
    downPathLabel_->setText(tr("Download Path"));
    routingPathButton_->setText(tr("Specify download path for each download"));
    targetPathButton_->setText(tr("Download to specified download path"));
    closeDownWndLabel_->setText(tr("Download Window"));
    closeDownWndCheck_->setText(tr("close window after file download"));
    downFolderOpenCheck_->setText(tr("Folder auto open after file download"));
    autoAcceptLabel_->setText(tr("Auto Accept"));
    autoAcceptCheck_->setText(tr("Receiving automatically when receiving files"));
    previewImageLabel_->setText(tr("Image Transfer"));
    previewImageCheck_->setText(tr("Preview Image Transfer"));
    cacheLabel_->setText(tr("Cache"));
    vornPathLabel_->setText(tr("VORN Open Path"));
    // Rebuilds the clear button text from cacheBytes_, so a language change needs no new count for
    // the label.
    ShowCacheSize(cacheBytes_);
}

void MCPageFile::LoadConfig()
{
    UserConfig* config = UserConfig::GetInstance();
    if (!config)
        return;
    // Remembered so OnVornPathEdited writes only into the settings the field was filled from.
    loadedConfig_ = config;
    const bool routing = config->DownPathRouting();
    downPathEdit_->setText(config->DownPathTarget());
    // Only one radio is set, and the group clears the other. The folder field is enabled only for
    // the fixed-folder choice.
    PageForm::SetChecked(routing ? routingPathButton_ : targetPathButton_, true);
    downPathEdit_->setEnabled(!routing);
    // Starts the first background count of the cache.
    RefreshCacheButton();
    PageForm::SetChecked(closeDownWndCheck_, config->CloseDownWnd());
    PageForm::SetChecked(downFolderOpenCheck_, config->DownFolderOpen());
    PageForm::SetChecked(autoAcceptCheck_, config->P2PAutoAccept());
    PageForm::SetChecked(previewImageCheck_, config->PreViewChattImage());
    // Edition 3 only; vornDefaultPath_ is empty unless the constructor found the document store.
    if (FilePageEditionType() == 3)
        vornPathEdit_->setText(config->VornPathTarget(vornDefaultPath_));
}

void MCPageFile::RefreshCacheButton()
{
    // Each request takes a new number, and an answer shows only if no later request has started.
    // For example, count 1 starts at load and count 2 after clearing; if count 1 finishes last, 1
    // differs from 2 and it is dropped.
    const int generation = ++cacheGeneration_;
    const QPointer<MCPageFile> guard(this);
    QThreadPool::globalInstance()->start([guard, generation] {
        // Runs on a pool thread, so the count does not block the GUI; the page is touched only
        // back on the GUI thread.
        const quint64 bytes = CommonUtil::GetCacheSize(false);
        // Back on the GUI thread through the application object, which outlives every page.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, generation, bytes] {
                // guard is null once the page is destroyed, so a late answer does nothing.
                if (guard && guard->cacheGeneration_ == generation)
                    guard->ShowCacheSize(bytes);
            },
            Qt::QueuedConnection);
    });
}

void MCPageFile::ShowCacheSize(quint64 bytes)
{
    // Kept so SetTexts can rebuild the label without counting again.
    cacheBytes_ = bytes;
    cacheClearButton_->setText(
        QStringLiteral("%1 (%2)").arg(tr("clear cache"), CommonUtil::FormatFileSize(qint64(bytes))));
}

void MCPageFile::OnRoutingPath()
{
    // The folder field is greyed while each download asks for its own path.
    downPathEdit_->setEnabled(false);
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetDownPathRouting(true);
}

void MCPageFile::OnTargetPath()
{
    downPathEdit_->setEnabled(true);
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetDownPathRouting(false);
}

void MCPageFile::OnCloseDownWndCheck()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetCloseDownWnd(PageForm::IsOn(closeDownWndCheck_));
}

void MCPageFile::OnDownFolderOpenCheck()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetDownFolderOpen(PageForm::IsOn(downFolderOpenCheck_));
}

void MCPageFile::OnAutoAcceptCheck()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetP2PAutoAccept(PageForm::IsOn(autoAcceptCheck_));
}

void MCPageFile::OnPreViewImage()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetPreViewChattImage(PageForm::IsOn(previewImageCheck_));
}

void MCPageFile::OnClearCache()
{
    {
        // The wait cursor lives only in this block, so it is restored before the background count
        // starts. The clearing itself runs on the GUI thread.
        WaitCursor wait(false);
        CommonUtil::ClearCache(false);
    }
    RefreshCacheButton();
}

void MCPageFile::OnPathPickButton()
{
    UserConfig* config = UserConfig::GetInstance();
    // Starts at the stored folder, or at the downloads folder when none is stored or there are no
    // settings.
    QString start = config ? config->DownPathTarget() : QString();
    if (start.isEmpty())
        start = CommonUtil::GetDownloadsFolder();
    QFileDialog dialog(this, tr("Select Directory"), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    QStringList chosen;
    const QPointer<MCPageFile> guard(this);
    // The page may be destroyed while the dialog runs, so guard is tested before any member is
    // used. Cancelling or an empty choice stores nothing.
    if (!FileChooser::Run(dialog, chosen) || !guard || chosen.isEmpty() || chosen.first().isEmpty())
        return;
    const QString folder = chosen.first();
    // An unwritable folder is refused with a message, and the old path is kept.
    if (!CommonUtil::IsDirWritable(folder)) {
        MsgBox::Information(this, windowTitle(), tr("The folder does not have write permissions."), QMessageBox::Ok);
        return;
    }
    // Fetched again, since the settings read before the dialog may have been replaced while it was
    // open.
    config = UserConfig::GetInstance();
    if (!config)
        return;
    // The field and the setting change together, and only after every check has passed.
    downPathEdit_->setText(folder);
    config->SetDownPathTarget(folder);
}

void MCPageFile::OnVornPathEdited()
{
    UserConfig* config = UserConfig::GetInstance();
    // With no settings, or settings other than those loaded in LoadConfig, nothing is stored.
    if (config && config == loadedConfig_)
        config->SetVornPathTarget(vornPathEdit_->text());
}

void MCPageFile::OnLanguageChanged()
{
    SetTexts();
    // Also starts a fresh count; any older count still in flight is dropped by the generation
    // test.
    RefreshCacheButton();
}

bool MCPageFile::eventFilter(QObject* watched, QEvent* event)
{
    // Any other watched object passes through untouched.
    if (watched != downPathEdit_ && watched != vornPathEdit_)
        return false;
    auto* edit = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::Paint: {
        // The field paints itself first, then a 1-pixel outline is drawn inside its rect, with the
        // right and bottom edges pulled in by one so they stay visible. Returning true stops the
        // event there, so the field does not paint again over the outline.
        edit->event(event);
        QPainter painter(edit);
        painter.setPen(ConfigStyle::EditOutlineColor());
        painter.drawRect(edit->rect().adjusted(0, 0, -1, -1));
        return true;
    }
    case QEvent::FocusIn:
        // Select-all is delayed by kVornSelectDelayMs and tied to this page, so it is dropped if
        // the page is gone. Returning false lets the field still take the focus.
        if (edit == vornPathEdit_)
            QTimer::singleShot(kVornSelectDelayMs, this, [this] { vornPathEdit_->selectAll(); });
        return false;
    case QEvent::KeyPress:
        // Return is swallowed for the open-path field only. The field never sees it, so Return
        // neither ends editing there nor reaches the page's dialog handling. Keypad Enter
        // (Key_Enter) is not matched and passes through.
        return edit == vornPathEdit_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return;
    default:
        return false;
    }
}
