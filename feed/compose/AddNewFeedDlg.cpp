// The post composer's form, its two modes, the group choice, first show, painting and closing.

#include "feed/compose/AddNewFeedDlg.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilText.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "chat/ImageAttachList.h"
#include "feed/compose/ComposerStyle.h"
#include "feed/compose/FeedPostSender.h"
#include "image/EmojiPickWidget.h"
#include "image/PreViewDlg.h"
#include "image/ScreenCaptureWidget.h"
#include "org/TeamComboBox.h"
#include "storage/MyCloudDlg.h"
#include "widgets/ColorPickWidget.h"
#include "widgets/ContentsEdit.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinToggleButton.h"
#include "widgets/TabCountButton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QSpacerItem>

namespace {
// Sets the object name and returns the same pointer, so creating and naming a widget fit in one
// expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

int ComposerEditionType()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    // Gives 0 when no EditionConfig instance exists; only the values 1, 3 and 4 are acted on in
    // this file.
    return edition ? edition->editionType_ : 0;
}

// Draws only the chosen edges in the frame colour. QRect's right and bottom are the last pixel
// column and row, so the lines land inside the widget.
void PaintEdges(QPainter& painter, const QRect& rect, bool top, bool sides, bool bottom)
{
    painter.setPen(ComposerStyle::FrameLine());
    if (top)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (sides) {
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.drawLine(rect.topRight(), rect.bottomRight());
    }
    if (bottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}
}  // namespace

AddNewFeedDlg::AddNewFeedDlg(QWidget* parent)
    : QWidget(parent)
    , sender_(new FeedPostSender)
{
    // setupUi must come first: every later step uses ui_ members it creates.
    setupUi();
    const EditionConfig* edition = EditionConfig::GetInstance();
    setAcceptDrops(edition && edition->dragAndDrop_);

    SetUpEditor();
    // At this point the combo is still empty, so SelectedGroup finds no group and the generic
    // placeholder text is set.
    RefreshPlaceholder();
    connect(ui_.teamCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &AddNewFeedDlg::OnGroupComboChanged);

    // These five widgets get their background and edges from eventFilter, which handles only them.
    for (QWidget* widget : {ui_.inputWidget_, ui_.toolWidget_, static_cast<QWidget*>(ui_.imageWidgetToggleBtn_),
                            ui_.imageWidget_, ui_.buttonWidget_})
        widget->installEventFilter(this);
    // Two dividers are loaded; eventFilter picks one by whether the attachment area is visible.
    dividerOnPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(ComposerStyle::kDividerOn));
    dividerOffPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(ComposerStyle::kDividerOff));
    connect(ui_.imageWidgetToggleBtn_, &QPushButton::clicked, this, &AddNewFeedDlg::OnImageWidgetToggled);
    connect(ui_.imageList_, &ImageAttachList::sig_NeedToAdjust, this, &AddNewFeedDlg::AdjustControl);
    connect(ui_.imageList_, &ImageAttachList::sig_Show, this, &AddNewFeedDlg::OnShowListWidget);
    // Drops on the attachment list itself are turned off; the dialog's own drop setting is decided
    // above.
    ui_.imageList_->setAcceptDrops(false);
    ui_.buttonWidget_->show();

    SetUpToolRow();
    SetUpButtonRow();
    connect(this, &AddNewFeedDlg::sig_DropFile, this, &AddNewFeedDlg::OnEditDropFile);
    // Must follow SetUpToolRow: the shortcuts capture btnBold_, btnUnderLine_ and btnStrikeOut_,
    // which setupUi does not create.
    SetUpShortcuts();

    // Removes the help button and makes the dialog a top-level window with minimise and maximise
    // buttons.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Window | Qt::WindowMinMaxButtonsHint);
    CommonUtil::SetMenuStyle(this);

    // Edition 3 retitles the cloud button's tooltip and turns cloud attachment off. Edition 4
    // hides the button and also turns cloud attachment off. Every other edition keeps both.
    const int type = ComposerEditionType();
    if (type == 3) {
        ui_.cloudButton_->setToolTip(tr("Open VORN folder"));
        ui_.inputEdit_->cloudAttach_ = false;
    } else if (type == 4) {
        ui_.cloudButton_->hide();
        ui_.inputEdit_->cloudAttach_ = false;
    }

    // The program's application object announces a change of catalogue.
    QObject* application = QCoreApplication::instance();
    // The string-based connect is made only when the application object declares that signal, so
    // no failed-connection warning is printed when it does not.
    if (application && application->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(application, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
    // Runs after every child has been created, so the whole tree is scaled.
    DpiUtil::ScaleWidgetTree(this);

    connect(sender_.get(), &FeedPostSender::sig_StorageFinished, this, &AddNewFeedDlg::OnStorageFinished);
    connect(sender_.get(), &FeedPostSender::sig_UploadFinished, this, &AddNewFeedDlg::OnUploadFinished);
    connect(sender_.get(), &FeedPostSender::sig_PostFinished, this, &AddNewFeedDlg::OnPostFinished);
    connect(sender_.get(), &FeedPostSender::sig_PutFinished, this, &AddNewFeedDlg::OnPutFinished);
}

AddNewFeedDlg::~AddNewFeedDlg()
{
    // The uploads go before the rows they report to.
    sender_.reset();
    // Closes the pickers and deletes those without a parent. Then the temporary clip files are
    // removed from disk.
    ClosePickers();
    RemoveClipFiles();
}

// Lays out a vertical stack from top to bottom: group combo, 5-pixel gap, input panel (tool row
// above the editor), attachment toggle, attachment area, and button row.
void AddNewFeedDlg::setupUi()
{
    setObjectName(QStringLiteral("AddNewFeedDlg"));
    resize(ComposerStyle::WindowSize());
    setMinimumSize(ComposerStyle::WindowMinimumSize());
    auto* verticalLayout_2 = Named(new QVBoxLayout(this), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    const int outer = ComposerStyle::kOuterMargin;
    verticalLayout_2->setContentsMargins(outer, outer, outer, outer);

    ui_.teamCombo_ = Named(new TeamComboBox(this), "teamCombo_");
    ui_.teamCombo_->setMinimumSize(ComposerStyle::kComboMinWidth, ComposerStyle::kComboHeight);
    ui_.teamCombo_->setMaximumHeight(ComposerStyle::kComboHeight);
    verticalLayout_2->addWidget(ui_.teamCombo_);
    verticalLayout_2->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));

    ui_.inputWidget_ = Named(new QWidget(this), "inputWidget_");
    ui_.inputWidget_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui_.inputWidget_->setStyleSheet(QStringLiteral("QWidget#inputWidget_{ background-color: %1; }")
                                        .arg(ComposerStyle::PanelFill().name()));
    auto* verticalLayout_4 = Named(new QVBoxLayout(ui_.inputWidget_), "verticalLayout_4");
    verticalLayout_4->setSpacing(0);
    // The 1-pixel margin keeps the editor from covering the edges that eventFilter paints on the
    // panel's border.
    verticalLayout_4->setContentsMargins(1, 1, 1, 1);
    ui_.toolWidget_ = Named(new QWidget(ui_.inputWidget_), "toolWidget_");
    ui_.toolWidget_->setFixedHeight(ComposerStyle::kToolRowHeight);
    ui_.inputEdit_ = Named(new ContentsEdit(ui_.inputWidget_), "inputEdit_");
    ui_.inputEdit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui_.inputEdit_->setMinimumHeight(ComposerStyle::kEditorMinHeight);
    ui_.inputEdit_->setFrameShape(QFrame::NoFrame);
    ui_.inputEdit_->setFrameShadow(QFrame::Plain);
    ui_.inputEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui_.inputEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalLayout_4->addWidget(ui_.toolWidget_);
    verticalLayout_4->addWidget(ui_.inputEdit_);
    verticalLayout_2->addWidget(ui_.inputWidget_);

    ui_.imageWidgetToggleBtn_ = Named(new QSkinToggleButton(this), "imageWidgetToggleBtn_");
    ui_.imageWidgetToggleBtn_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    ui_.imageWidgetToggleBtn_->setMaximumHeight(ComposerStyle::kAreaToggleHeight);
    ui_.imageWidgetToggleBtn_->setCursor(Qt::PointingHandCursor);
    verticalLayout_2->addWidget(ui_.imageWidgetToggleBtn_);

    ui_.imageWidget_ = Named(new QWidget(this), "imageWidget_");
    ui_.imageWidget_->setFixedHeight(ComposerStyle::kAttachAreaHeight);
    ui_.imageWidget_->setStyleSheet(QStringLiteral("QWidget#imageWidget_{ background-color: %1; }")
                                        .arg(ComposerStyle::PanelFill().name()));
    auto* verticalLayout = Named(new QVBoxLayout(ui_.imageWidget_), "verticalLayout");
    verticalLayout->setSpacing(0);
    // Margins only on the left and right, where the attachment area's side edges are painted.
    verticalLayout->setContentsMargins(1, 0, 1, 0);
    ui_.imageList_ = Named(new ImageAttachList(ui_.imageWidget_), "imageList_");
    ui_.imageList_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui_.imageList_->setFrameShape(QFrame::NoFrame);
    ui_.imageList_->setFrameShadow(QFrame::Plain);
    ui_.imageList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.imageList_->setDropIndicatorShown(false);
    ui_.imageList_->setDragDropMode(QAbstractItemView::DragDrop);
    ui_.imageList_->setViewMode(QListView::IconMode);
    verticalLayout->addWidget(ui_.imageList_);
    verticalLayout_2->addWidget(ui_.imageWidget_);

    ui_.buttonWidget_ = Named(new QWidget(this), "buttonWidget_");
    ui_.buttonWidget_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui_.buttonWidget_->setFixedHeight(ComposerStyle::kButtonRowHeight);
    ui_.buttonWidget_->setStyleSheet(QStringLiteral("QWidget#buttonWidget_{ background-color: %1; }")
                                         .arg(ComposerStyle::ButtonRowFill().name()));
    verticalLayout_2->addWidget(ui_.buttonWidget_);
}

void AddNewFeedDlg::SetUpShortcuts()
{
    const struct {
        QKeySequence key;
        QSkinToggleButton* button;
    } toggles[] = {{QKeySequence(Qt::CTRL | Qt::Key_B), ui_.btnBold_},
                   {QKeySequence(Qt::CTRL | Qt::Key_U), ui_.btnUnderLine_},
                   {QKeySequence(Qt::CTRL | Qt::Key_T), ui_.btnStrikeOut_}};
    for (const auto& toggle : toggles) {
        auto* action = new QAction(this);
        action->setShortcut(toggle.key);
        // Active only while focus is inside the dialog.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QSkinToggleButton* button = toggle.button;
        // The shortcut clicks the toggle button, so formatting goes through the button's own click
        // handling and its checked state stays in step.
        connect(action, &QAction::triggered, button, [button] { button->click(); });
        addAction(action);
    }
    auto* post = new QAction(this);
    post->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    post->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(post, &QAction::triggered, this, &AddNewFeedDlg::OnStartWrite);
    addAction(post);
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    // Escape goes through close(), so closeEvent's tag-popup check and discard question still
    // apply.
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
}

// ---- modes and groups

MyCloudDlg* AddNewFeedDlg::GetCloudDlg() const
{
    return cloudDlg_.data();
}

PreViewDlg* AddNewFeedDlg::GetPreViewDlg() const
{
    return previewDlg_.data();
}

EmojiPickWidget* AddNewFeedDlg::GetEmojiPicker() const
{
    return emojiPicker_.data();
}

ColorPickWidget* AddNewFeedDlg::GetColorPicker() const
{
    return colorPicker_.data();
}

ScreenCaptureWidget* AddNewFeedDlg::GetCaptureWidget() const
{
    return captureWidget_.data();
}


// Modify mode hides the group combo and the forcing-push toggle. eventFilter also leaves out the
// push label, and OnLanguageChanged reuses the mode to pick the title.
void AddNewFeedDlg::SetModifyMode(bool modify)
{
    modifyMode_ = modify;
    setWindowTitle(modify ? tr("Modify Feed") : tr("Add Feed"));
    ui_.teamCombo_->setVisible(!modify);
    ui_.forcingPushButton_->setVisible(!modify);
}

void AddNewFeedDlg::SetTabHost(QObject* tab, FeedHost* host)
{
    tab_ = tab;
    tabHost_ = host;
}

FeedHost* AddNewFeedDlg::Host() const
{
    // Once a tab has been set, its host is used; with a null tab, host_ is used instead.
    return tab_ ? tabHost_ : host_;
}

void AddNewFeedDlg::SetFeedGroups(const QVector<feedgroups_info>& groups, quint64 selected)
{
    // Signals are blocked so that rebuilding the combo does not run OnGroupComboChanged, which
    // could revert the choice or ask a question.
    const QSignalBlocker blocker(ui_.teamCombo_);
    ui_.teamCombo_->clear();
    // Row 0 is a placeholder holding an int 0. SelectedGroup rejects it because it is not a
    // feedgroups_info.
    ui_.teamCombo_->insertItem(0, tr("Select group."), QVariant::fromValue(0));
    groupIndex_ = 0;
    ui_.teamCombo_->setCurrentIndex(0);
    for (const feedgroups_info& group : groups) {
        if (group.feedgroup == 0)
            continue;
        ui_.teamCombo_->addItem(group.groupname, QVariant::fromValue(group));
        // A selected id of 0 matches nothing, and a repeated id ends on its last row. Example:
        // groups 0, 4 and 9 with selected 9 give the rows placeholder, 4 and 9, and groupIndex_
        // becomes 2.
        if (selected != 0 && group.feedgroup == selected)
            groupIndex_ = ui_.teamCombo_->count() - 1;
    }
    ui_.teamCombo_->setCurrentIndex(groupIndex_);
    const feedgroups_info chosen = SelectedGroup();
    // The editor's team and group follow the chosen row; with only the placeholder chosen, both
    // become 0.
    ui_.inputEdit_->teamIndex_ = chosen.team;
    ui_.inputEdit_->feedGroupIndex_ = chosen.feedgroup;
    RefreshPlaceholder();
    ui_.inputEdit_->update();
}

void AddNewFeedDlg::SetFeed(const Feed& feed)
{
    // LoadFeedContents reads this record on first show, so it must be set before the dialog is
    // first shown for modify mode to load the post.
    feed_record_ = feed;
    ui_.inputEdit_->teamIndex_ = feed.team;
    ui_.inputEdit_->feedGroupIndex_ = feed.feedgroup;
}

feedgroups_info AddNewFeedDlg::SelectedGroup() const
{
    const QVariant data = ui_.teamCombo_->currentData(Qt::UserRole);
    if (data.userType() == qMetaTypeId<feedgroups_info>())
        return data.value<feedgroups_info>();
    // Modify mode without the group in the list: the post's own group (the opener checked the right).
    feedgroups_info group;
    // Used only in modify mode with a real post. Otherwise an all-zero group is returned, which
    // counts as no selection.
    if (modifyMode_ && feed_record_.feed != 0) {
        group.team = feed_record_.team;
        group.feedgroup = feed_record_.feedgroup;
        group.groupname = feed_record_.groupname;
        group.writable = true;
    }
    return group;
}

void AddNewFeedDlg::RefreshPlaceholder()
{
    const feedgroups_info group = SelectedGroup();
    QString text;
    // A group name appears only when both the team and the group are nonzero; otherwise the prompt
    // asks the user to pick a group.
    if (group.team != 0 && group.feedgroup != 0)
        text = tr("Leave a message for colleagues in %0!").replace(QLatin1String("%0"), group.groupname);
    else
        text = tr("After you select a group to post convey to your colleagues!");
    // Edition 1 replaces either text with the attachment-retention notice.
    if (ComposerEditionType() == 1)
        text = tr("Please note that attachments from group feeds older than 3 years (36 months) will be deleted.");
    ui_.inputEdit_->setPlaceholderText(text);
}

void AddNewFeedDlg::OnGroupComboChanged(int index)
{
    // A negative index, as after clear(), is ignored.
    if (index < 0)
        return;
    const QVariant data = ui_.teamCombo_->itemData(index, Qt::UserRole);
    const feedgroups_info group =
        data.userType() == qMetaTypeId<feedgroups_info>() ? data.value<feedgroups_info>() : feedgroups_info();
    // Choosing the placeholder snaps back to the last accepted group, so a group, once chosen,
    // cannot be unselected here.
    if (group.feedgroup == 0) {
        RevertGroupChoice();
        return;
    }
    // The question comes up only when the team changes and either RemoveTags(false) returns true
    // or cloud files are attached. Within the same team, the choice is taken silently.
    if (group.team != ui_.inputEdit_->teamIndex_ &&
        (ui_.inputEdit_->RemoveTags(false) || ui_.imageList_->GetServerFileCount() > 0)) {
        // The modal question runs its own event loop, in which the dialog may be destroyed. The
        // guard is checked before any member is used.
        const QPointer<AddNewFeedDlg> alive(this);
        const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
            this, tr("Notice"),
            tr("If you change the team to post will remove the applied tags and attached cloud files.Do you want to continue?"),
            tr("yes"), tr("no"));
        if (!alive)
            return;
        if (answer != QMessageBox::Yes) {
            RevertGroupChoice();
            return;
        }
        ui_.inputEdit_->RemoveTags(true);
        ui_.imageList_->RemoveServerFiles();
        // Emitting the list's adjust signal runs AdjustControl, which is connected to it in the
        // constructor.
        emit ui_.imageList_->sig_NeedToAdjust();
    }
    // groupIndex_ is what RevertGroupChoice restores, so it changes only once a choice has been
    // accepted.
    groupIndex_ = index;
    ui_.inputEdit_->teamIndex_ = group.team;
    ui_.inputEdit_->feedGroupIndex_ = group.feedgroup;
    RefreshPlaceholder();
}

void AddNewFeedDlg::RevertGroupChoice()
{
    // Disconnecting keeps setCurrentIndex from re-entering OnGroupComboChanged. The arguments must
    // match the constructor's connect exactly, or the handler would fire or end up connected
    // twice.
    disconnect(ui_.teamCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &AddNewFeedDlg::OnGroupComboChanged);
    ui_.teamCombo_->setCurrentIndex(groupIndex_);
    connect(ui_.teamCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddNewFeedDlg::OnGroupComboChanged);
}

// ---- first show

void AddNewFeedDlg::showEvent(QShowEvent* event)
{
    // Runs the setup once, before the base class shows the widget.
    if (firstShow_) {
        firstShow_ = false;
        InitOnFirstShow();
    }
    QWidget::showEvent(event);
}

void AddNewFeedDlg::InitOnFirstShow()
{
    CommonUtil::SetScrollBarStyle(ui_.inputEdit_);
    CommonUtil::SetScrollBarStyle(ui_.imageList_);
    if (modifyMode_)
        LoadFeedContents();
    // With no attachments, the toggle handler runs once.
    if (ui_.imageList_->count() == 0)
        OnImageWidgetToggled();
    AdjustControl();
    ui_.inputEdit_->setFocus(Qt::OtherFocusReason);
}

void AddNewFeedDlg::LoadFeedContents()
{
    // The editor's own whitelist applies to the markup of a formatted post; it loads nothing.
    if (feed_record_.type == 2)
        ui_.inputEdit_->SetHtmlContents(feed_record_.content, feed_record_.taguser_ids, true);
    else
        ui_.inputEdit_->SetPlainContents(feed_record_.content, feed_record_.taguser_ids, true);
    // The cursor is moved to the end before the character format is reset.
    ui_.inputEdit_->moveCursor(QTextCursor::End);
    ui_.inputEdit_->ResetCharFormat();
    // Attached files are added only after the text has been loaded.
    ui_.imageList_->AddServerFiles(feed_record_.files);
}

void AddNewFeedDlg::OnLanguageChanged()
{
    setWindowTitle(modifyMode_ ? tr("Modify Feed") : tr("Add Feed"));
    ui_.imageWidgetToggleBtn_->setText(QString());
    // The button's text follows posting_, so a retranslation during an upload keeps "Cancel".
    ui_.writetButton_->setText(posting_ ? tr("Cancel") : tr("Post"));
    ui_.clearButton_->setText(tr("Clear Style"));
    // Only the placeholder row is retitled, and only when the combo has rows.
    if (ui_.teamCombo_->count() > 0)
        ui_.teamCombo_->setItemText(0, tr("Select group."));
    RefreshPlaceholder();
}

void AddNewFeedDlg::OnForcingPushButtonClicked()
{
    // Reports the toggle's current state; the state itself is not changed here.
    const QString text = ui_.forcingPushButton_->isChecked() ? tr("It was set the forcing push settings.")
                                                             : tr("It was release the forcing push settings.");
    MsgBox::InformationWithIcon(this, tr("Notice"), text, QMessageBox::Ok, QMessageBox::NoButton,
                                CommonUtil::LoadScaledPixmap(QLatin1String(ComposerStyle::kPushAlertIcon)));
}

// ---- painting

void AddNewFeedDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), ComposerStyle::WindowFill());
}

bool AddNewFeedDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Non-paint events, and widgets other than the five, go to the base class.
    if (event->type() != QEvent::Paint)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != ui_.inputWidget_ && widget != ui_.toolWidget_ && widget != ui_.imageWidgetToggleBtn_ &&
                    widget != ui_.imageWidget_ && widget != ui_.buttonWidget_))
        return QWidget::eventFilter(watched, event);
    QPainter painter(widget);
    const QRect area = widget->rect();
    if (widget == ui_.inputWidget_ || widget == ui_.imageWidget_) {
        painter.fillRect(area, ComposerStyle::PanelFill());
        PaintEdges(painter, area, true, true, false);
    } else if (widget == ui_.toolWidget_) {
        PaintEdges(painter, area, false, false, true);
    } else if (widget == ui_.imageWidgetToggleBtn_) {
        painter.fillRect(area, ComposerStyle::PanelFill());
        PaintEdges(painter, area, true, true, false);
        // The "off" divider shows while the attachment area is visible, and the "on" divider while
        // it is hidden.
        const QPixmap& divider = ui_.imageWidget_->isVisible() ? dividerOffPixmap_ : dividerOnPixmap_;
        if (!divider.isNull()) {
            // Dividing by the device pixel ratio gives the logical size. A 32×16 pixmap at ratio 2
            // is drawn 16×8, centred on the toggle.
            const QSize size = divider.size() / divider.devicePixelRatio();
            painter.drawPixmap(QRect(QPoint(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2), size),
                               divider);
        }
    } else {
        painter.fillRect(area, ComposerStyle::PanelFill());
        PaintEdges(painter, area, true, true, true);
        // The push label is drawn only outside modify mode, where the forcing-push toggle is
        // visible.
        if (!modifyMode_)
            PaintPushLabel(painter);
    }
    // Returning true consumes the paint event, so these widgets' own paintEvent does not run after
    // this.
    return true;
}

void AddNewFeedDlg::PaintPushLabel(QPainter& painter)
{
    const QString label = tr("Forcing Push");
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    // Measured in the font drawn and on the device painted on: its resolution may differ from
    // the default screen's, and the text is clipped to the measured box.
    const QFont font = FontHelper(&painter).SetPointSize(ComposerStyle::kPushLabelPoints, true).SetBold(false).Font();
    // The 1000×100 box only gives the measurement room; the label must fit inside it to be
    // measured whole.
    const QRect measured = QFontMetrics(font, painter.device()).boundingRect(QRect(0, 0, 1000, 100), flags, label);
    // The spacer reserves the label's width plus spacing, which pushes the following buttons past
    // the label.
    const int wanted = measured.width() + ComposerStyle::kPushLabelSpacing;
    // The size changes only when it differs. The repaint that the timer triggers then finds an
    // equal width, and painting does not loop.
    if (ui_.pushLabelSpacer_ && ui_.pushLabelSpacer_->sizeHint().width() != wanted) {
        ui_.pushLabelSpacer_->changeSize(wanted, 20, QSizePolicy::Minimum, QSizePolicy::Minimum);
        // The layout follows after this paint, and the whole bar is painted again: only the moved
        // buttons' places would be, and the label drawn at its first place would stay in between.
        QTimer::singleShot(0, ui_.buttonWidget_, [this] {
            if (QLayout* layout = ui_.buttonWidget_->layout()) {
                layout->invalidate();
                layout->activate();
            }
            ui_.buttonWidget_->update();
        });
    }
    // The text box starts just right of the toggle plus a gap and is centred on the toggle
    // vertically; the extra pixel of width keeps the last glyph inside the clip.
    const QRect toggle = ui_.forcingPushButton_->geometry();
    const QRect text(toggle.right() + 1 + ComposerStyle::kPushLabelGap, toggle.center().y() - measured.height() / 2,
                     measured.width() + 1, measured.height());
    CommonUtil::DrawTextWithFont(&painter, text, flags, label, font, ComposerStyle::PushLabelText(), false, false);
}

// ---- closing

void AddNewFeedDlg::ClosePickers()
{
    // Each picker that still exists is closed; missing ones are skipped.
    for (QWidget* window : {static_cast<QWidget*>(colorPicker_.data()), static_cast<QWidget*>(emojiPicker_.data()),
                            static_cast<QWidget*>(cloudDlg_.data()), static_cast<QWidget*>(captureWidget_.data()),
                            static_cast<QWidget*>(previewDlg_.data())}) {
        if (window)
            window->close();
    }
    // Those without a parent that did not go on close go now.
    delete colorPicker_.data();
    delete emojiPicker_.data();
    delete captureWidget_.data();
}

void AddNewFeedDlg::RemoveClipFiles()
{
    // The result of each removal is not checked. The list is then emptied, so a second call
    // removes nothing.
    for (const QString& path : qAsConst(clipFiles_))
        QFile::remove(path);
    clipFiles_.clear();
}

void AddNewFeedDlg::closeEvent(QCloseEvent* event)
{
    // forceClose_ skips the tag-popup check and the discard question.
    if (forceClose_) {
        ClosePickers();
        QWidget::closeEvent(event);
        return;
    }
    // While tag popups are open, a close only hides them and the dialog stays.
    if (ui_.inputEdit_->HideTagWidgets()) {
        event->ignore();
        return;
    }
    // The question is asked only when there is text or at least one attachment.
    if (!ui_.inputEdit_->toPlainText().isEmpty() || ui_.imageList_->count() > 0) {
        // closeQuestionOpen_ is raised only while the discard question is on screen.
        closeQuestionOpen_ = true;
        const QPointer<AddNewFeedDlg> alive(this);
        const QMessageBox::StandardButton answer =
            MsgBox::Question(this, tr("Post cancel"), tr("Do you cancel a post?"), QMessageBox::Yes | QMessageBox::No);
        // The dialog may be destroyed while the question is open; in that case nothing more is
        // touched.
        if (!alive)
            return;
        closeQuestionOpen_ = false;
        // On "No", the close is refused, and a post that was put off while the question was open
        // is sent now.
        if (answer != QMessageBox::Yes) {
            const bool deferred = postDeferred_;
            postDeferred_ = false;
            event->ignore();
            if (deferred)
                SendPost();
            return;
        }
        // On "Yes", any put-off post is dropped and the posting state is left before the window
        // closes.
        postDeferred_ = false;
        SetPostingState(false);
    }
    ClosePickers();
    QWidget::closeEvent(event);
}

void AddNewFeedDlg::forceClose()
{
    // While a modal child is active, the close is retried every 100 ms. Once none is left,
    // forceClose_ makes closeEvent skip its questions.
    if (CommonUtil::CloseActiveModalChild(this)) {
        QTimer::singleShot(100, this, &AddNewFeedDlg::forceClose);
        return;
    }
    forceClose_ = true;
    close();
}
