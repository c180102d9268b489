/*
 * Builds the favourite ordering dialog in code: the reorderable list above a full-width save
 * button. SetFeedGroups appends rows in the order given. Save reads the ids back from the list top
 * to bottom and sends them through ApiCallLater. OnStarOrderSaved then either reports
 * sig_OrderSaved and closes, or shows the failure message and leaves the list as the user arranged
 * it. The save button is painted by the dialog's event filter, not by its own style.
 */
#include "feed/groups/FeedGroupOrderingDlg.h"

#include "api/Holvikapi.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "feed/groups/FeedGroupOrderingList.h"
#include "feed/groups/FeedGroupStyle.h"
#include "widgets/MsgBox.h"

#include <QtGui/QPainter>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace FeedGroupStyle;

FeedGroupOrderingDlg::FeedGroupOrderingDlg(QWidget* parent) : QDialog(parent), api_(new Holvikapi)
{
    setObjectName(QStringLiteral("FeedGroupOrderingDlg"));
    resize(kOrderingWidth, kOrderingHeight);
    setMinimumSize(kOrderingWidth, kOrderingHeight);
    // Only the width may grow; the height stays at kOrderingHeight.
    setMaximumSize(QWIDGETSIZE_MAX, kOrderingHeight);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    groupListWidget_ = new FeedGroupOrderingList(this);
    groupListWidget_->setObjectName(QStringLiteral("groupListWidget_"));
    groupListWidget_->setFrameShape(QFrame::NoFrame);
    groupListWidget_->setSpacing(0);
    verticalLayout->addWidget(groupListWidget_);
    saveButton_ = new QPushButton(this);
    saveButton_->setObjectName(QStringLiteral("saveButton_"));
    saveButton_->setFixedHeight(kSaveButtonHeight);
    verticalLayout->addWidget(saveButton_);

    CommonUtil::SetWidgetColors(saveButton_, SaveButtonText(), SaveButtonBackground());
    CommonUtil::SetWidgetFont(saveButton_, kSaveButtonPointSize, true, false);
    connect(saveButton_, &QPushButton::clicked, this, &FeedGroupOrderingDlg::OnSaveButtonClicked);
    // The filter paints the button and switches the cursor while the mouse is over it.
    saveButton_->installEventFilter(this);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("FeedGroupOrderingCation"));
    DpiUtil::ScaleWidgetTree(this);
}

FeedGroupOrderingDlg::~FeedGroupOrderingDlg() = default;

void FeedGroupOrderingDlg::SetFeedGroups(const QVector<feedgroups_info>& groups)
{
    // Rows are appended, so calling this twice lists each group twice.
    for (const feedgroups_info& group : groups)
        groupListWidget_->AddFeedGroup(group);
}

void FeedGroupOrderingDlg::OnSaveButtonClicked()
{
    // An empty list sends nothing and shows no message.
    if (groupListWidget_->count() == 0)
        return;
    put_feedgroups_star_Arg arg;
    arg.feedgroups = groupListWidget_->FeedGroupIds();
    // Failing to make the request gives the same message as a failed answer.
    if (!ApiCallLater(api_.get(), &Holvikapi::put_feedgroups_star, arg, this, &FeedGroupOrderingDlg::OnStarOrderSaved))
        ShowFailure();
}

void FeedGroupOrderingDlg::OnStarOrderSaved(const put_feedgroups_star_Ret& ret)
{
    // Any non-zero http_result counts as a failure, and the dialog stays open.
    if (ret.http_result != 0) {
        ShowFailure();
        return;
    }
    emit sig_OrderSaved();
    close();
}

void FeedGroupOrderingDlg::ShowFailure()
{
    // The dialog stays open with the user's order, also when the request could not be sent.
    MsgBox::Information(this, tr("Notice"), tr("unkown error. try again."));
}

bool FeedGroupOrderingDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == saveButton_) {
        switch (event->type()) {
        case QEvent::Enter:
            // The cursor is set on the dialog, which the button shows unless it has its own.
            setCursor(Qt::PointingHandCursor);
            break;
        case QEvent::Leave:
            setCursor(Qt::ArrowCursor);
            break;
        // Returning true skips the button's own painting, so only the filled rectangle and the
        // centred "Save" appear. The text colour is the ButtonText role of the button's palette.
        case QEvent::Paint: {
            QPainter painter(saveButton_);
            painter.fillRect(saveButton_->rect(), SaveButtonBackground());
            painter.setFont(saveButton_->font());
            painter.setPen(saveButton_->palette().color(QPalette::ButtonText));
            painter.drawText(saveButton_->rect(), Qt::AlignCenter, tr("Save"));
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FeedGroupOrderingDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // The whole dialog is filled with the row background before its children paint.
    QPainter painter(this);
    painter.fillRect(rect(), RowBackground());
}
