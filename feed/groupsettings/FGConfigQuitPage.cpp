/*
 * Runs the leave-group flow as a chain of questions and asynchronous requests, kept to one at a
 * time by the base page's busy state. A click checks permission and asks for confirmation; a
 * prepare request then reports the caller's membership and what leaving would mean; OnPrepared
 * picks the follow-up question before SendLeave sends the removal. Busy starts before the first
 * question and is cleared on each path that ends the exchange, so the guard in OnQuitButtonClicked
 * holds across modal boxes and pending replies. Each modal box is followed by a QPointer check,
 * because the page may be destroyed while the box is open.
 */
#include "feed/groupsettings/FGConfigQuitPage.h"

#include "api/Holvikapi.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilPixmap.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "feed/groupsettings/FGConfigStyle.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

// How far below the notice area's top the bold title is drawn.
constexpr int kTitleTop = 40;
// Vertical gap between the title's bottom and the explanation text.
constexpr int kTextGap = 10;

}  // namespace

FGConfigQuitPage::FGConfigQuitPage(const feedgroup_info* group, QWidget* parent) : FGConfigPage(group, parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FGConfigQuitPage"));
    // The selector matches this object name, so a name set by a caller before construction keeps
    // the fill from applying.
    setStyleSheet(FeedStyle::FillSheet(QStringLiteral("QWidget#FGConfigQuitPage"), FGConfigStyle::PageFill()));
    setWindowTitle(tr("Leave Group"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    w1_ = new QWidget(this);
    w1_->setObjectName(QStringLiteral("w1_"));
    w1_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The notice is painted rather than laid out, so this fixed 140 pixels must hold the title (40
    // pixels down) and the wrapped text below it.
    w1_->setFixedHeight(140);
    auto* w2 = new QWidget(this);
    w2->setObjectName(QStringLiteral("w2_"));
    auto* row = new QHBoxLayout(w2);
    row->setSpacing(6);
    // Only the side margins change; the layout's default bottom margin is kept.
    row->setContentsMargins(15, 0, 15, row->contentsMargins().bottom());
    quitButton_ = new QSkinButton(w2);
    quitButton_->setObjectName(QStringLiteral("quitButton_"));
    quitButton_->setFixedSize(350, 40);
    quitButton_->setText(tr("Leave Group."));
    quitButton_->SetTextColor(KitStyle::White());
    quitButton_->SetFontPointSize(13);
    quitButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_round_red.png")), false);
    quitButton_->SetStretchWidths(15, 1, 15);
    row->addWidget(quitButton_);
    layout->addWidget(w1_);
    layout->addWidget(w2);
    // The expanding spacer takes the leftover height and keeps the notice and the button at the
    // top.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // w1_ has no children; its whole content comes from PaintNoticeWidget through this filter.
    w1_->installEventFilter(this);
    connect(quitButton_, &QAbstractButton::clicked, this, &FGConfigQuitPage::OnQuitButtonClicked);
}

bool FGConfigQuitPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == w1_ && event->type() == QEvent::Paint) {
        PaintNoticeWidget();
        return true;
    }
    return FGConfigPage::eventFilter(watched, event);
}

void FGConfigQuitPage::PaintNoticeWidget()
{
    QPainter painter(w1_);
    const QRect area = w1_->rect();
    const QString title = tr("FeedGroup quit way..?");
    painter.save();
    painter.setFont(FontHelper(&painter).SetPointSize(10, true).SetBold(true).Font());
    painter.setPen(KitStyle::Black());
    // translated keeps the full height, so the rectangle reaches below w1_; top-aligned text is
    // not affected.
    const QRect titleArea = area.translated(0, kTitleTop);
    painter.drawText(titleArea, Qt::AlignHCenter | Qt::AlignTop, title);
    // Measured before restore(), so the bold title font is the one used for the height.
    const QRect bounds = painter.boundingRect(titleArea, Qt::AlignHCenter | Qt::AlignTop, title);
    painter.restore();
    painter.save();
    painter.setFont(FontHelper(&painter).SetPointSize(9, true).Font());
    painter.setPen(FGConfigStyle::InfoText());
    QRect textArea = area;
    // Places the explanation 10 pixels under the title; for example, a title ending at y=55 starts
    // the text at y=65.
    textArea.moveTop(bounds.bottom() + kTextGap);
    painter.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     tr("To leave the group, this group of articles, files, comments, etc, then You can not view or "
                        "delete."));
    painter.restore();
}

void FGConfigQuitPage::OnQuitButtonClicked()
{
    // One exchange at a time: a second click while one runs (or while one of its questions is
    // open) starts nothing.
    if (IsBusy())
        return;
    // In a frozen group only an administrator may leave; the check comes before StartBusy, so
    // there is no busy state to undo.
    if (group_->freeze && group_->membertype != FGConfigStyle::kAdministrator) {
        MsgBox::Information(this, tr("Notice"),
                            EditionConfig::GetInstance()->functionalUnitGroups_
                                ? tr("Only administrator is able to use\nexit of Functional-Unit groupfeed.")
                                : tr("Only administrator is able to use\nexit of fixed groupfeed."));
        return;
    }
    // Busy starts before the question box, so a second click while it is open is ignored.
    StartBusy();
    const QPointer<FGConfigQuitPage> self(this);
    const auto answer =
        MsgBox::QuestionWithTexts(this, tr("Notice"), tr("Are you sure you want to leave the group?"), tr("yes"), tr("no"));
    // If the page was destroyed during the box, return at once; the destructor already stopped the
    // cursor.
    if (!self)
        return;
    if (answer != QMessageBox::Yes) {
        StopBusy();
        return;
    }
    delete_feedgroup_user_prepare_Arg arg;
    arg.feedgroup = group_->feedgroup;
    // A false return means the exchange is over, so busy is cleared and the button works again.
    if (!ApiCallLater(Api(), &Holvikapi::delete_feedgroup_user_prepare, arg, this, &FGConfigQuitPage::OnPrepared))
        StopBusy();
}

void FGConfigQuitPage::OnPrepared(const delete_feedgroup_user_prepare_Ret& ret)
{
    // A failed prepare ends quietly, with only busy cleared.
    if (ret.http_result != 0) {
        StopBusy();
        return;
    }
    // Non-administrators have already confirmed and go straight to SendLeave.
    if (ret.membertype == FGConfigStyle::kAdministrator) {
        const QPointer<FGConfigQuitPage> self(this);
        // An administrator who must name a successor, where the group is not being removed, is
        // only told so; nothing is sent.
        if (ret.needadmin && !ret.removegroup) {
            MsgBox::InformationWithIcon(this, tr("Notice"), tr("After specifying the new administrator can quit."),
                                        QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
            if (self)
                StopBusy();
            return;
        }
        // needadmin together with removegroup means the group goes away with this member;
        // otherwise the question is about giving up administrator rights.
        const QString question =
            ret.needadmin ? tr("Last members leave because the group will be deleted.\nAre you sure you want to leave?")
                          : tr("Are you sure you want to give up and leave with administrator privileges?");
        const auto answer = MsgBox::QuestionWithTexts(this, tr("Question"), question, tr("yes"), tr("no"));
        if (!self)
            return;
        if (answer != QMessageBox::Yes) {
            StopBusy();
            return;
        }
    }
    SendLeave();
}

void FGConfigQuitPage::SendLeave()
{
    delete_feedgroup_user_Arg arg;
    arg.feedgroup = group_->feedgroup;
    if (!ApiCallLater(Api(), &Holvikapi::delete_feedgroup_user, arg, this, &FGConfigQuitPage::OnLeft))
        StopBusy();
}

void FGConfigQuitPage::OnLeft(const delete_feedgroup_user_Ret& ret)
{
    // Cleared before the result check, so a failed removal still frees the button.
    StopBusy();
    if (ret.http_result != 0)
        return;
    FeedHost* host = Host();
    // The group id comes from the request echoed in the reply.
    const quint64 feedGroup = ret.arg.feedgroup;
    if (host)
        host->RefreshNotifications();
    // The dialog ends first: dropping the group closes the group page that owns it.
    EndDialog();
    if (host)
        host->DropFeedGroup(feedGroup);
}
