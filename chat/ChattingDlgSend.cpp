// The chat window's sending: what the input box holds becomes a pending row and a request of the
// library's one-at-a-time message queue; the answer gives the row the server's id (or turns it into
// a failed row that the user can resend or remove). Bot answers, texts handed over by the
// conversations list, the emoji picker, the input toggle of bot conversations and the diagnostic
// command that sends the log file reach the same path.
//
// Every row is found again by its local key, which a per-window counter hands out: it never repeats,
// even for two sends within one millisecond. Boxes open after the library's callback has returned.

#include "chat/ChattingDlg.h"

#include "api/ApiCallTo.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilFormat.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/TagRange.h"
#include "base/Log.h"
#include "chat/BottomButtonsWidget.h"
#include "chat/MsgListView.h"
#include "image/EmojiPickWidget.h"
#include "rooms/MsgListModel.h"
#include "widgets/ContentsEdit.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>

namespace {

// Typed into the input box, it offers to send the program's log file instead.
const QString kDiagnosticCommand = QStringLiteral("{0C3D8A26-E19B-4F07-9D5C-A2B06E4F1D38}");

const char kFailMsgIndex[] = "FailMsgIndex";

bool IsDebugMode()
{
    GlobalConfig* global = GlobalConfig::GetInstance();
    return global && global->IsDebugMode();
}

// A non-empty object, or an array with at least one element.
bool IsExtrasJson(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    return (document.isObject() && !document.object().isEmpty()) ||
           (document.isArray() && !document.array().isEmpty());
}

// A copy of the program's log file beside it, under a name with the application and the time;
// empty when it could not be made.
QString CopyLogFile()
{
    const QString log = GetLogFilePath();
    EditionConfig* edition = EditionConfig::GetInstance();
    const QString name = QStringLiteral("%1_%2.log")
                             .arg(edition ? edition->GetApplicationName() : QCoreApplication::applicationName(),
                                  CommonUtil::MakeTimestampName());
    const QString copy = CommonUtil::MakeUniqueFilePath(QFileInfo(log).absolutePath(), name);
    return !copy.isEmpty() && QFile::copy(log, copy) ? copy : QString();
}

}  // namespace

// ---- sending what the user typed

void ChattingDlg::OnSendButtonClicked()
{
    if (closing_)
        return;
    ui_.inputText_->HideTagWidgets();
    QVector<TagRange> ranges;
    const QString text = ui_.inputText_->GetPlainContents(ranges).trimmed();
    if (text.isEmpty())
        return;
    if (text == kDiagnosticCommand) {
        // On Yes a copy of the log goes to the room as a file; on No the command goes out as text.
        const QPointer<ChattingDlg> self(this);
        const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
            this, tr("Notice"), tr("Do you want to send log files?"), tr("yes"), tr("no"));
        if (!self || closing_)
            return;
        if (answer == QMessageBox::Yes) {
            ui_.inputText_->clear();
            const QString copy = CopyLogFile();
            if (!copy.isEmpty())
                OnDropFile({QUrl::fromLocalFile(copy)});
            return;
        }
    }
    if (!IsDebugMode())
        ui_.inputText_->clear();

    post_message_Arg arg;
    for (const TagRange& range : qAsConst(ranges)) {
        if (range.kind == 3)
            arg.tagfeeds.append(range.id);
    }
    arg.room = room_().room;
    arg.type = 1;
    arg.content = text;

    if (pendingExtras_.version == 0 && !botTextId_.isEmpty()) {
        pendingExtras_.version = 2;
        pendingExtras_.type = QStringLiteral("user");
        pendingExtras_.id = botTextId_;
    }
    if (pendingExtras_.version >= 2) {
        arg.extras = std::exchange(pendingExtras_, extra_info());
    } else if (!ui_.extraInputEdit_->isHidden()) {
        // Extras of version 1 stay pending; in debug mode the extras box may carry raw ones.
        const QString raw = ui_.extraInputEdit_->toPlainText();
        if (!raw.isEmpty() && !IsExtrasJson(raw)) {
            MsgBox::Information(this, tr("error"), QStringLiteral("invalid json obejct"), QMessageBox::Ok);
            return;
        }
        arg.extras.json = raw;
    }
    PostMessage(arg);
}

void ChattingDlg::PostMessage(post_message_Arg arg)
{
    if (room_().state == 0) {
        ui_.inputText_->clear();
        return;
    }
    if (room_().users.isEmpty()) {
        loader_->AddNoticeAtEnd(tr("can not send msg for user count."));
        ScrolltoLast();
        ui_.inputText_->clear();
        return;
    }
    if (IsSendBlocked())
        return;
    if (loader_->Model()->rowCount() == 0)
        AddDateRow(CommonUtil::FormatFullDate(CommonUtil::CurrentDateTime().date(), CommonUtil::CurrentDateTime()), 0);
    arg.local_time = loader_->GetTimeline()->NextLocalKey();
    AddEchoRow(arg.local_time, arg.content);
    JumpToLatest();
    ui_.msgListView_->viewport()->update();
    loader_->Timeline(room_())->Post(arg);
}

// The timeline has reconciled the rows with the answer (the pending row carries the message's id,
// or went because the service's row came first, or failed with its request kept).
void ChattingDlg::_post_message_finished_callback(const post_message_Ret& ret)
{
    if (closing_)
        return;
    if (ret.arg.type == 2 && ret.arg.local_data != 0) {
        // An upload's file message (its row reconciled as a text's is): too little storage is
        // told; else the newer messages come in.
        if (ret.http_result == 9) {
            QTimer::singleShot(0, this, [this] {
                if (!closing_)
                    MsgBox::Information(this, tr("Notice"), tr("You can not upload capacity is insufficient."), QMessageBox::Ok);
            });
        }
        if (ret.http_result == 0) {
            RequestNewerPage(true, false);
            ui_.msgListView_->StartUpdateTimer();
        }
        return;
    }
    if (ret.http_result == 0) {
        RequestNewerPage(true, false);
        return;
    }
    if ((ret.http_result == 403 || ret.http_result == 404) && rooms_.Store())
        rooms_.Store()->RequestRefresh(room_().room);
    if (ret.http_result == 413) {
        QTimer::singleShot(0, this, [this] {
            if (!closing_)
                MsgBox::Information(this, tr("Notice"), tr("Cannot send because contents is too much."), QMessageBox::Ok);
        });
    }
}

// ---- failed rows

void ChattingDlg::OnSendFailMsgClicked(QModelIndex index)
{
    const msg_info* row = loader_->Model()->GetMessage(index);
    if (!index.isValid() || !row)
        return;
    if (!ui_.failMenu_) {
        ui_.failMenu_ = new QMenu(this);
        ui_.failMenu_->setObjectName(QStringLiteral("failMsgMenu_"));
        ui_.failMenu_->addAction(ui_.resendAction_);
        ui_.failMenu_->addAction(ui_.removeFailAction_);
    }
    ui_.resendAction_->setEnabled(row->type == -7 && !IsBotRoom());
    ui_.failMenu_->setProperty(kFailMsgIndex, qlonglong(row->msg));
    ui_.failMenu_->popup(QCursor::pos());
}

namespace {

// The key of the failed row the menu was opened on (0: none).
quint64 FailedRowKey(const QMenu* menu)
{
    if (!menu)
        return 0;
    bool ok = false;
    const qlonglong key = menu->property(kFailMsgIndex).toLongLong(&ok);
    return ok ? quint64(key) : 0;
}

}  // namespace

void ChattingDlg::OnFailMsgResendAction()
{
    const quint64 key = FailedRowKey(ui_.failMenu_);
    if (key == 0)
        return;
    const QModelIndex index = loader_->Model()->FindIndex(key);
    const msg_info* row = loader_->Model()->GetMessage(index);
    if (!index.isValid() || !row)
        return;
    const int kind = row->type;
    const int at = index.row();
    if (kind == -7 && loader_->GetTimeline()->FailedMessages().contains(key)) {
        RemoveRow(at);
        PostMessage(loader_->GetTimeline()->FailedMessages().value(key));
        return;
    }
    RemoveRow(at);
}

void ChattingDlg::OnRemoveFailMsgAction()
{
    const quint64 key = FailedRowKey(ui_.failMenu_);
    if (key == 0)
        return;
    const QModelIndex index = loader_->Model()->FindIndex(key);
    if (index.isValid())
        RemoveRow(index.row());
}

// ---- side doors

void ChattingDlg::SendTextWithExtra(const QString& text, const extra_info& extras)
{
    if (IsSendBlocked())
        return;
    ui_.inputText_->setPlainText(text);
    pendingExtras_ = extras;
    OnSendButtonClicked();
}

void ChattingDlg::SendPendingMessage()
{
    if (closing_)
        return;
    if (pendingTextFromOutside_ && !pendingText_.isEmpty()) {
        // Another process handed it over: it waits in the input box, and the user decides whether
        // it goes out.
        ui_.inputText_->setPlainText(std::exchange(pendingText_, QString()));
        ui_.inputText_->moveCursor(QTextCursor::End);
        ui_.inputText_->setFocus();
    }
    if (IsBotRoom()) {
        RequestBotInit();
        return;
    }
    if (!pendingFiles_.isEmpty()) {
        const QList<QUrl> files = std::exchange(pendingFiles_, QList<QUrl>());
        // Another process handed them over: the user decides whether they go out.
        const QPointer<ChattingDlg> self(this);
        if (!pendingTextFromOutside_ ||
            MsgBox::Question(this, tr("Notice"), tr("Send these files to this room?")) == QMessageBox::Yes) {
            if (!self || closing_)
                return;
            OnDropFile(files);
        }
        if (!self || closing_)
            return;
    }
    if (pendingText_.isEmpty())
        return;
    const QString text = std::exchange(pendingText_, QString());
    if (!IsSendBlocked()) {
        ui_.inputText_->setPlainText(text);
        pendingExtras_ = extra_info();
        OnSendButtonClicked();
    }
}

// ---- emoji picker and input toggle

void ChattingDlg::OnEmojiPick()
{
    ui_.inputText_->HideTagWidgets();
    if (emojiPicker_) {
        CloseEmojiPicker();
        return;
    }
    auto* picker = new EmojiPickWidget(nullptr);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    emojiPicker_ = picker;
    connect(picker, &QObject::destroyed, this, &ChattingDlg::OnEmojiDlgDestroyed);
    connect(picker, &EmojiPicker::sig_InsertEmojiPixmap, ui_.inputText_, &ContentsEdit::OnInsertEmojiPixmap);
    const QPoint bottomLeft = ui_.emojiButton_->mapToGlobal(QPoint(0, ui_.emojiButton_->height()));
    picker->adjustSize();
    picker->move(bottomLeft.x() + 21, bottomLeft.y() - picker->height());
    picker->show();
}

void ChattingDlg::OnEmojiDlgDestroyed(QObject*)
{
    emojiPicker_ = nullptr;
}

void ChattingDlg::OnInputWidgetToggle()
{
    setUpdatesEnabled(false);
    if (ui_.bottomButtonsWidget_->isVisible()) {
        ui_.bottomButtonsWidget_->hide();
        ui_.inputWidget_->show();
        ui_.inputWidgetToggle_->SetSkinPixmap(ui_.botChangePixmaps_[1], false);
    } else {
        ui_.bottomButtonsWidget_->show();
        ui_.inputWidget_->hide();
        ui_.inputWidgetToggle_->SetSkinPixmap(ui_.botChangePixmaps_[0], false);
    }
    ui_.inputWidgetToggle_->update();
    setUpdatesEnabled(true);
}
