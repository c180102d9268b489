/*
 * Builds and runs the note composing window. setupUi lays out the team combo, the recipient line,
 * the title and body editors, the attachment list and the send row. The constructor then wires
 * them to a NoteDraft, which holds the recipients, and to a NoteSender, whose transfer and post
 * signals come back here. The chosen team governs recipients, tags and cloud attachments, so
 * changing it may clear them, after a question once the window has been shown. Closing asks before
 * discarding typed content unless forceClose set forceClosing_; popups are released only once a
 * close is certain.
 */
#include "note/NewNoteWidget.h"

#include "api/TeamRecords.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilText.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "image/EmojiPickWidget.h"
#include "image/PreViewDlg.h"
#include "image/ScreenCaptureWidget.h"
#include "note/NoteDraft.h"
#include "note/NoteHost.h"
#include "note/NoteSender.h"
#include "note/NoteStyle.h"
#include "org/JoinOtherDlg.h"
#include "org/TeamPool.h"
#include "storage/MyCloudDlg.h"
#include "widgets/ColorPickWidget.h"
#include "widgets/ContentsEdit.h"
#include "widgets/DateTimePickWidget.h"
#include "chat/ImageAttachList.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinComboBox.h"
#include "widgets/TabCountButton.h"

#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
// When set, replaces the recipient chooser's exec in OnAddUserButtonClicked; empty otherwise.
NewNoteWidget::ChooserHook g_chooserHook;

// Names the widget where it is made and returns it, so creation, naming and assignment fit in one
// expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
}  // namespace

void NewNoteWidget::SetChooserHookForTest(ChooserHook hook)
{
    g_chooserHook = std::move(hook);
}

NewNoteWidget::NewNoteWidget(QWidget* parent)
    : QWidget(parent)
    , draft_(new NoteDraft(this))
    , sender_(new NoteSender)
{
    // Everything below uses the ui_ pointers, so the layout must exist first.
    setupUi();
    // A plain top-level window (never a tool window) with the system menu and both size buttons.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowType_Mask) | Qt::Window |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
    // The window is deleted once a close is accepted; closeEvent's ignore keeps it alive.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    const EditionConfig* edition = EditionConfig::GetInstance();
    // Drops are accepted only when the edition allows them; a null edition means none.
    if (edition && edition->dragAndDrop_)
        setAcceptDrops(true);

    // Filled before the change slot is connected, so adding the teams clears nothing.
    FillTeamCombo();
    connect(ui_.teamCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &NewNoteWidget::OnTeamComboChanged);
    ui_.teamCombo_->setFont(FontHelper(ui_.teamCombo_).SetPointSize(ui_.teamCombo_->font().pointSize(), true).SetBold(true).Font());

    // The line is read-only, so its text changes only from code. Clearing it, as RefreshRecipients
    // and UpdateRecipientsText do when no team is chosen, also empties the draft's recipients.
    connect(ui_.recipientsEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            draft_->ClearRecipients();
    });
    // UpdateRecipientsText shows the count only when the names do not fit.
    ui_.userCountLabel_->hide();
    connect(ui_.addUserButton_, &QPushButton::clicked, this, &NewNoteWidget::OnAddUserButtonClicked);

    ui_.titleEdit_->SetIgnoreTextScale(false);
    ui_.titleEdit_->tagTypes_ = 0;
    // The title takes no tags and stays on one line.
    ui_.titleEdit_->singleLine_ = true;

    SetUpToolbar();
    // Escape in the body hides the tag popups; closeEvent checks the same popups before closing.
    connect(ui_.inputEdit_, &ContentsEdit::sig_EscapeKey, ui_.inputEdit_, &ContentsEdit::HideTagWidgets);

    connect(ui_.fileListWidgetToggleBtn_, &QPushButton::clicked, this, [this] {
        // The signal lets AdjustSizeFilelist resize after the list is shown or hidden.
        ui_.fileListWidget_->setVisible(ui_.fileListWidgetToggleBtn_->isChecked());
        emit ui_.fileListWidget_->sig_NeedToAdjust();
    });
    // The button starts checked, so this click unchecks it and hides the list before the adjust
    // slot is connected; InitOnFirstShow reopens it when files exist.
    ui_.fileListWidgetToggleBtn_->click();
    connect(ui_.fileListWidget_, &ImageAttachList::sig_NeedToAdjust, this, &NewNoteWidget::AdjustSizeFilelist);
    connect(ui_.fileListWidget_, &ImageAttachList::sig_Show, this, &NewNoteWidget::OnShowFileListWidget);
    // The list itself refuses drops; the window takes them when the edition allows.
    ui_.fileListWidget_->setAcceptDrops(false);

    SetUpSendRow();

    CommonUtil::SetMenuStyle(this);
    // Scaled only after every child exists, so the whole tree is covered.
    DpiUtil::ScaleWidgetTree(this);

    connect(sender_.get(), &NoteSender::sig_TransferFinished, this, &NewNoteWidget::OnTransferFinished);
    connect(sender_.get(), &NoteSender::sig_PostFinished, this, &NewNoteWidget::OnPostFinished);
}

NewNoteWidget::~NewNoteWidget()
{
    // The sender is destroyed here, before the popups go.
    sender_.reset();
    // Deletes whichever popups still exist; if closeEvent already released them, their pointers
    // are null and nothing is deleted twice.
    ReleasePopups();
}

void NewNoteWidget::setupUi()
{
    setObjectName(QStringLiteral("NewNoteWidget"));
    resize(NoteStyle::ComposerSize());
    auto* verticalLayout = Named(new QVBoxLayout(this), "verticalLayout");
    verticalLayout->setSpacing(5);
    verticalLayout->setContentsMargins(11, 11, 11, 11);

    auto* horizontalLayout = Named(new QHBoxLayout, "horizontalLayout");
    horizontalLayout->setSpacing(6);
    ui_.teamCombo_ = Named(new QSkinComboBox(this), "teamCombo_");
    ui_.teamCombo_->setMinimumSize(NoteStyle::kTeamComboMinWidth, NoteStyle::kTeamComboHeight);
    ui_.teamCombo_->setCursor(Qt::PointingHandCursor);
    // Stretches 1 against 100 give the recipient box nearly all spare width.
    horizontalLayout->addWidget(ui_.teamCombo_, 1);

    ui_.recipientsBox = Named(new QWidget(this), "widget");
    ui_.recipientsBox->setStyleSheet(NoteStyle::BoxSheet("widget"));
    auto* horizontalLayout_4 = Named(new QHBoxLayout(ui_.recipientsBox), "horizontalLayout_4");
    horizontalLayout_4->setSpacing(6);
    horizontalLayout_4->setContentsMargins(5, 0, 4, 0);
    ui_.recipientsEdit_ = Named(new QLineEdit(ui_.recipientsBox), "recipientsEdit_");
    ui_.recipientsEdit_->setMinimumWidth(NoteStyle::kRecipientsMinWidth);
    ui_.recipientsEdit_->setCursor(Qt::IBeamCursor);
    // The recipient line takes no focus and no typing; recipients come only through the add
    // button.
    ui_.recipientsEdit_->setFocusPolicy(Qt::NoFocus);
    ui_.recipientsEdit_->setStyleSheet(QStringLiteral("border: none;"));
    ui_.recipientsEdit_->setDragEnabled(true);
    ui_.recipientsEdit_->setReadOnly(true);
    ui_.userCountLabel_ = Named(new QLabel(ui_.recipientsBox), "userCountLabel_");
    ui_.userCountLabel_->setStyleSheet(NoteStyle::CountLabelSheet());
    ui_.addUserButton_ = Named(new QPushButton(ui_.recipientsBox), "addUserButton_");
    ui_.addUserButton_->setFixedSize(NoteStyle::kAddUserButtonSide, NoteStyle::kAddUserButtonSide);
    ui_.addUserButton_->setCursor(Qt::PointingHandCursor);
    ui_.addUserButton_->setStyleSheet(QStringLiteral("border: none;;"));
    ui_.addUserButton_->setIcon(QIcon(QStringLiteral(":/Holvik/image/btn_people_add.png")));
    horizontalLayout_4->addWidget(ui_.recipientsEdit_);
    horizontalLayout_4->addWidget(ui_.userCountLabel_);
    horizontalLayout_4->addWidget(ui_.addUserButton_);
    horizontalLayout->addWidget(ui_.recipientsBox, 100);
    verticalLayout->addLayout(horizontalLayout);

    ui_.editBaseWidget = Named(new QWidget(this), "editBaseWidget");
    ui_.editBaseWidget->setStyleSheet(NoteStyle::BoxSheet("editBaseWidget"));
    auto* verticalLayout_2 = Named(new QVBoxLayout(ui_.editBaseWidget), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(1, 1, 1, 1);

    ui_.titleEdit_ = Named(new ContentsEdit(ui_.editBaseWidget), "titleEdit_");
    ui_.titleEdit_->setFixedHeight(NoteStyle::kTitleHeight);
    ui_.titleEdit_->setMinimumWidth(0);
    ui_.titleEdit_->setMaximumWidth(QWIDGETSIZE_MAX);
    ui_.titleEdit_->viewport()->setCursor(Qt::IBeamCursor);
    ui_.titleEdit_->setFocusPolicy(Qt::StrongFocus);
    ui_.titleEdit_->setStyleSheet(
        NoteStyle::PanelSheet("ContentsEdit", "titleEdit_", "margin-top: 5px; margin-left: 5px; "));
    ui_.titleEdit_->setFrameShape(QFrame::NoFrame);
    ui_.titleEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.titleEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.titleEdit_->setTabChangesFocus(true);
    ui_.titleEdit_->setLineWrapMode(QTextEdit::NoWrap);
    ui_.titleEdit_->setAcceptRichText(false);

    ui_.toolboxWidget_ = Named(new QWidget(ui_.editBaseWidget), "toolboxWidget_");
    ui_.toolboxWidget_->setStyleSheet(NoteStyle::ToolboxSheet());

    ui_.inputEdit_ = Named(new ContentsEdit(ui_.editBaseWidget), "inputEdit_");
    ui_.inputEdit_->setStyleSheet(NoteStyle::PanelSheet("ContentsEdit", "inputEdit_", "margin-left: 5px; "));
    ui_.inputEdit_->setFrameShape(QFrame::NoFrame);

    ui_.fileListWidgetToggleBtn_ = Named(new QPushButton(ui_.editBaseWidget), "fileListWidgetToggleBtn_");
    ui_.fileListWidgetToggleBtn_->setFixedHeight(NoteStyle::kToggleHeight);
    ui_.fileListWidgetToggleBtn_->setMinimumWidth(0);
    ui_.fileListWidgetToggleBtn_->setMaximumWidth(QWIDGETSIZE_MAX);
    ui_.fileListWidgetToggleBtn_->setCursor(Qt::PointingHandCursor);
    ui_.fileListWidgetToggleBtn_->setStyleSheet(NoteStyle::ToggleSheet());
    QIcon toggleIcon;
    toggleIcon.addFile(QStringLiteral(":/Holvik/image/divider_on.png"), QSize(), QIcon::Normal, QIcon::Off);
    toggleIcon.addFile(QStringLiteral(":/Holvik/image/divider_off.png"), QSize(), QIcon::Normal, QIcon::On);
    ui_.fileListWidgetToggleBtn_->setIcon(toggleIcon);
    ui_.fileListWidgetToggleBtn_->setIconSize(NoteStyle::ToggleIconSize());
    ui_.fileListWidgetToggleBtn_->setCheckable(true);
    // Starts checked; the constructor's click then unchecks it.
    ui_.fileListWidgetToggleBtn_->setChecked(true);

    ui_.fileListWidget_ = Named(new ImageAttachList(ui_.editBaseWidget), "fileListWidget_");
    ui_.fileListWidget_->setFrameShape(QFrame::NoFrame);
    ui_.fileListWidget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.fileListWidget_->setDragDropMode(QAbstractItemView::DragDrop);
    ui_.fileListWidget_->setViewMode(QListView::IconMode);

    ui_.sendBoxWidget_ = Named(new QWidget(ui_.editBaseWidget), "sendBoxWidget_");
    ui_.sendBoxWidget_->setStyleSheet(NoteStyle::SendBoxSheet());

    verticalLayout_2->addWidget(ui_.titleEdit_);
    verticalLayout_2->addWidget(ui_.toolboxWidget_);
    verticalLayout_2->addWidget(ui_.inputEdit_);
    verticalLayout_2->addWidget(ui_.fileListWidgetToggleBtn_);
    verticalLayout_2->addWidget(ui_.fileListWidget_);
    verticalLayout_2->addWidget(ui_.sendBoxWidget_);
    verticalLayout->addWidget(ui_.editBaseWidget);
    retranslateUi();
}

void NewNoteWidget::retranslateUi()
{
    setWindowTitle(tr("Note Send"));
    ui_.recipientsEdit_->setPlaceholderText(tr("Press [+]button to enter recipients."));
    ui_.titleEdit_->setPlaceholderText(tr("Please enter a subject."));
    ui_.inputEdit_->setPlaceholderText(tr("Leave a note for your colleagues!"));
    // RefreshRecipients replaces this with the real count.
    ui_.userCountLabel_->setText(tr("0 users"));
    ui_.addUserButton_->setText(QString());
    ui_.fileListWidgetToggleBtn_->setText(QString());
}

void NewNoteWidget::FillTeamCombo()
{
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    for (const team_info& team : teams)
        ui_.teamCombo_->addItem(team.name, QVariant::fromValue<quint64>(team.index));
    // With one team, it is chosen and the body editor is tied to it. With zero teams the combo
    // stays empty and teamComboIndex_ keeps its value.
    if (teams.size() == 1) {
        ui_.teamCombo_->setCurrentIndex(0);
        teamComboIndex_ = 0;
        ui_.inputEdit_->teamIndex_ = teams.first().index;
    } else if (teams.size() > 1) {
        // With several teams the prompt row, which carries no data, goes in at row 0. current + 1
        // keeps the same team selected: with three teams, row 0 (the first team) becomes row 1 and
        // stays current.
        const int current = ui_.teamCombo_->currentIndex();
        ui_.teamCombo_->insertItem(0, tr("Select Team."));
        ui_.teamCombo_->setCurrentIndex(current + 1);
        teamComboIndex_ = current + 1;
    }
}

quint64 NewNoteWidget::GetSelectedTeam() const
{
    const QVariant data = ui_.teamCombo_->currentData(Qt::UserRole);
    // The prompt row has no data, so it reads as team 0, meaning no team.
    return data.canConvert<quint64>() ? data.value<quint64>() : 0;
}

DateTimePickWidget* NewNoteWidget::GetDateTimePicker() const
{
    return dateTimePickWidget_.data();
}

const QVector<note_to_info>& NewNoteWidget::recipients_() const
{
    return draft_->Recipients();
}

void NewNoteWidget::SetTeam(quint64 team)
{
    teamIndex_ = team;
    for (int row = 0; row < ui_.teamCombo_->count(); ++row) {
        const QVariant data = ui_.teamCombo_->itemData(row, Qt::UserRole);
        // Rows without data count as team 0, so SetTeam(0) selects the prompt row when there is
        // one.
        const quint64 rowTeam = data.isValid() ? data.value<quint64>() : 0;
        if (rowTeam != team)
            continue;
        // When the row changes, this runs the connected OnTeamComboChanged, which may clear
        // recipients, tags and cloud files tied to the previous team; the two assignments after it
        // store the same values.
        ui_.teamCombo_->setCurrentIndex(row);
        teamComboIndex_ = row;
        ui_.inputEdit_->teamIndex_ = team;
        // A note not in kNew mode keeps its team: the combo stays disabled.
        if (draft_->GetMode() != NoteDraft::kNew)
            ui_.teamCombo_->setEnabled(false);
        // With no matching row the combo is unchanged, but teamIndex_ still holds the new team.
        return;
    }
}

void NewNoteWidget::OnTeamComboChanged(int index)
{
    // -1 arrives when the combo is cleared; nothing is changed then.
    if (index < 0)
        return;
    const quint64 team = GetSelectedTeam();
    if (team != ui_.inputEdit_->teamIndex_) {
        // RemoveTags(false) serves here only as part of the test; tags are removed with
        // RemoveTags(true) once the change is accepted.
        const bool dependent = !draft_->Recipients().isEmpty() || ui_.inputEdit_->RemoveTags(false) ||
                               ui_.fileListWidget_->GetServerFileCount() > 0;
        if (dependent) {
            // Before the first show no question is asked: dependents are cleared silently.
            if (firstShown_) {
                const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
                    this, tr("Notice"),
                    tr("If you change the team to post will remove the applied tags and attached cloud files.Do you want to continue?"),
                    tr("yes"), tr("no"));
                if (answer != QMessageBox::Yes) {
                    // Disconnected while the old row is restored, so the rollback does not
                    // re-enter this slot and ask again.
                    disconnect(ui_.teamCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                               &NewNoteWidget::OnTeamComboChanged);
                    ui_.teamCombo_->setCurrentIndex(teamComboIndex_);
                    connect(ui_.teamCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                            &NewNoteWidget::OnTeamComboChanged);
                    return;
                }
            }
            draft_->ClearRecipients();
            RefreshRecipients();
            ui_.inputEdit_->RemoveTags(true);
            ui_.fileListWidget_->RemoveServerFiles();
        }
    }
    // Remembers the last accepted row, which a refused change rolls back to.
    teamComboIndex_ = index;
    ui_.inputEdit_->teamIndex_ = team;
}

void NewNoteWidget::AddRecipients(const QVector<quint64>& users)
{
    draft_->AddRecipients(users, NoteHost::MyUserIndex());
}

void NewNoteWidget::OnAddUserButtonClicked()
{
    const quint64 team = GetSelectedTeam();
    // Team 0 means the prompt row or an empty combo.
    if (team == 0) {
        MsgBox::Information(this, tr("Notice"), tr("There is no selected Team. Please try again."));
        return;
    }
    QSet<quint64> users;
    for (const note_to_info& recipient : draft_->Recipients())
        users.insert(recipient.user);
    JoinOtherDlg chooser(team, this);
    chooser.setWindowTitle(tr("Recipients"));
    chooser.setWindowModality(Qt::WindowModal);
    chooser.setModal(true);
    chooser.SetCheckedUsers(users);
    // The window can be closed and deleted while the chooser runs its own loop; alive then turns
    // null and nothing below runs.
    const QPointer<NewNoteWidget> alive(this);
    const int result = g_chooserHook ? g_chooserHook(chooser) : chooser.exec();
    // Only a result of 1024 takes the choice; any other result leaves the recipients as they were.
    if (!alive || result != 1024)
        return;
    QVector<note_to_info> chosen;
    for (const JoinItemInfo& item : chooser.GetJoinItems()) {
        // Only items of kind 1 with a nonzero id become recipients.
        if (item.kind != 1 || item.id == 0)
            continue;
        note_to_info recipient;
        recipient.user = item.id;
        recipient.name = item.name;
        chosen.append(recipient);
    }
    // The whole list is replaced, so users unchecked in the chooser are dropped.
    draft_->SetRecipients(chosen);
    RefreshRecipients();
}

void NewNoteWidget::RefreshRecipients()
{
    const quint64 team = GetSelectedTeam();
    // Clearing the line also empties the draft's recipients through the constructor's textChanged
    // handler.
    if (team == 0) {
        ui_.recipientsEdit_->clear();
        ui_.recipientsEdit_->setToolTip(QString());
        ui_.userCountLabel_->clear();
        return;
    }
    draft_->FillRecipientNames(team);
    QString toolTip;
    // Fills recipientNames_text_ and the tooltip text from the draft, with the name limit.
    MakeRecipientNames(team, draft_->Recipients(), NoteStyle::kRecipientNameLimit, recipientNames_text_, toolTip);
    // Names are other people's text: never read as rich text.
    ui_.recipientsEdit_->setToolTip(toolTip.isEmpty() ? QString() : QStringLiteral("<p style='white-space:pre'>%1</p>")
                                                                         .arg(toolTip.toHtmlEscaped()));
    // The placeholder is replaced by hand: three recipients give "3users" in the untranslated
    // text.
    ui_.userCountLabel_->setText(tr("%0users").replace(QStringLiteral("%0"), QString::number(draft_->Recipients().size())));
    UpdateRecipientsText();
}

void NewNoteWidget::UpdateRecipientsText()
{
    if (GetSelectedTeam() == 0) {
        ui_.recipientsEdit_->clear();
        return;
    }
    const QFont font = ui_.recipientsEdit_->font();
    QString elided = CommonUtil::ElideTextWithFont(font, recipientNames_text_, Qt::ElideRight,
                                                   ui_.recipientsEdit_->width() - NoteStyle::kRecipientsElideMargin);
    // When every name fits, the count label is hidden. Otherwise the label is shown, the layout is
    // activated so the line narrows to make room, and the names are elided again against the new,
    // smaller width.
    if (elided == recipientNames_text_) {
        if (!ui_.userCountLabel_->isHidden())
            ui_.userCountLabel_->hide();
    } else if (ui_.userCountLabel_->isHidden()) {
        ui_.userCountLabel_->show();
        if (layout())
            layout()->activate();
        elided = CommonUtil::ElideTextWithFont(font, recipientNames_text_, Qt::ElideRight,
                                               ui_.recipientsEdit_->width() - NoteStyle::kRecipientsElideMargin);
    }
    // The line clears the recipients when it becomes empty: an elided text never is.
    const QSignalBlocker blocker(ui_.recipientsEdit_);
    ui_.recipientsEdit_->setText(elided);
}

void NewNoteWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs once; firstShown_ also makes OnTeamComboChanged ask before clearing.
    if (firstShown_)
        return;
    firstShown_ = true;
    InitOnFirstShow();
}

void NewNoteWidget::InitOnFirstShow()
{
    CommonUtil::SetScrollBarStyle(ui_.inputEdit_);
    CommonUtil::SetScrollBarStyle(ui_.fileListWidget_);
    RefreshRecipients();
    ui_.inputEdit_->moveCursor(QTextCursor::Start);
    // Reopens the attachment list that the constructor hid, when files are already attached.
    if (ui_.fileListWidget_->count() > 0 && !ui_.fileListWidgetToggleBtn_->isChecked())
        ui_.fileListWidgetToggleBtn_->click();
    // Focus goes to the title when it is empty, otherwise to the body.
    if (ui_.titleEdit_->toPlainText().isEmpty())
        ui_.titleEdit_->setFocus(Qt::OtherFocusReason);
    else
        ui_.inputEdit_->setFocus(Qt::OtherFocusReason);
}

void NewNoteWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width changes how many names fit and whether the count shows.
    UpdateRecipientsText();
}

void NewNoteWidget::SetSending(bool sending)
{
    sending_ = sending;
    // The send button is left out: while sending it reads Cancel and stays usable.
    for (QWidget* widget : {static_cast<QWidget*>(ui_.teamCombo_), static_cast<QWidget*>(ui_.titleEdit_),
                            static_cast<QWidget*>(ui_.inputEdit_), static_cast<QWidget*>(ui_.recipientsEdit_),
                            static_cast<QWidget*>(ui_.fileButton_), static_cast<QWidget*>(ui_.cloudButton_),
                            static_cast<QWidget*>(ui_.captureButton_)})
        widget->setEnabled(!sending);
    // The team stays locked for a note made from another one.
    if (draft_->GetMode() != NoteDraft::kNew)
        ui_.teamCombo_->setEnabled(false);
    ui_.sendButton_->setText(sending ? tr("Cancel") : tr("Send"));
    // The attachment list is told about the upload and refuses removals until it ends.
    ui_.fileListWidget_->uploading_ = sending;
    ui_.fileListWidget_->SetRemoveEnabled(!sending);
}

void NewNoteWidget::ReleasePopups()
{
    // Each popup is closed before it is deleted, so its own close handling runs; the date and
    // colour pickers are only deleted.
    if (emojiPickWidget_)
        emojiPickWidget_->close();
    if (cloudDlg_)
        cloudDlg_->close();
    if (captureWidget_)
        captureWidget_->close();
    if (previewDlg_)
        previewDlg_->close();
    delete emojiPickWidget_.data();
    delete cloudDlg_.data();
    delete captureWidget_.data();
    delete previewDlg_.data();
    delete dateTimePickWidget_.data();
    delete colorPickWidget_.data();
}

void NewNoteWidget::closeEvent(QCloseEvent* event)
{
    // A forced close skips the tag check and the question.
    if (forceClosing_) {
        ReleasePopups();
        QWidget::closeEvent(event);
        return;
    }
    // Escape or close with tag popups open only hides the popups.
    if (ui_.inputEdit_->HideTagWidgets()) {
        event->ignore();
        return;
    }
    // An untouched note closes without a question.
    const bool untouched = ui_.titleEdit_->toPlainText().isEmpty() && ui_.inputEdit_->toPlainText().isEmpty() &&
                           ui_.fileListWidget_->count() == 0 && draft_->Recipients().isEmpty();
    if (!untouched) {
        // Sending may stop while the question's loop runs; when it was on before and is off after
        // a "No", OnSendButtonClicked is called.
        const bool wasSending = sending_;
        closeAsking_ = true;
        const QPointer<NewNoteWidget> alive(this);
        const QMessageBox::StandardButton answer =
            MsgBox::Question(this, tr("Notice"), tr("Are you sure you want to cancel making note?"),
                             QMessageBox::Yes | QMessageBox::No);
        // The window may be deleted during the question; if so, nothing more touches it.
        if (!alive)
            return;
        closeAsking_ = false;
        if (answer != QMessageBox::Yes) {
            event->ignore();
            if (wasSending && !sending_)
                OnSendButtonClicked();
            return;
        }
    }
    // Popups go only once the close is certain: "No" keeps the reservation picker.
    ReleasePopups();
    QWidget::closeEvent(event);
}

void NewNoteWidget::forceClose()
{
    // While CloseActiveModalChild reports a modal child, the close is retried 100 ms later; the
    // timer belongs to this window, so no retry runs after it is deleted.
    if (CommonUtil::CloseActiveModalChild(this)) {
        QTimer::singleShot(100, this, &NewNoteWidget::forceClose);
        return;
    }
    // The flag makes closeEvent close at once without a question.
    forceClosing_ = true;
    close();
}
