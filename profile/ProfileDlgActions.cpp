// The profile window's action buttons, the copying of values in edition type 3, the customer rows
// and telephone buttons of edition type 2, and the links of the status message and the e-mail.

#include "profile/ProfileDlg.h"

#include "app/AnalyticsEvents.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "edition/CustomData.h"
#include "edition/CustomUserInfo.h"
#include "events/PushNotifier.h"
#include "org/OrgSession.h"
#include "org/PendingMessage.h"
#include "platform/DesktopShell.h"
#include "profile/ProfileStyle.h"
#include "widgets/ContentsBrowser.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

using namespace ProfileStyle;

// Elides to the label's current width, so the result depends on how wide the label is at call
// time. setText runs only when the shown text differs, so a refill with the same value leaves the
// label alone.
void SetElidedText(QLabel* label, const QString& text)
{
    const QString shown = CommonUtil::ElideTextWithFont(label->font(), text, Qt::ElideRight, label->width());
    if (label->text() != shown)
        label->setText(shown);
}

// A label wider than its button (a longer translation) is drawn a point smaller until it fits,
// down to kMinActionPoints: it is never cut at the button's edges.
void FitActionText(QSkinButton* button)
{
    // The room for the label is the scaled button width less the padding on both sides. For
    // example, a scaled width of 80 and a pad of 6 leave 68 pixels.
    const int room = DpiUtil::Scale(kActionWidth) - 2 * DpiUtil::Scale(kActionTextPad);
    int points = button->font().pointSize();
    // Each pass drops one point and measures again with the new font. The loop stops at
    // kMinActionPoints whatever the width then is.
    while (points > kMinActionPoints && QFontMetrics(button->font()).horizontalAdvance(button->text()) > room)
        button->SetFontPointSize(--points);
}

}  // namespace

// Every one of the six button members is dereferenced here, so they must all exist before this
// runs.
void ProfileDlg::InitButtons()
{
    // One table row per action button: row picks the button's frame in kActionButtons, and slot is
    // connected to the button's clicked signal.
    struct Action
    {
        QSkinButton* button;
        QString text;
        int row;
        void (ProfileDlg::*slot)();
    };
    const Action actions[] = {
        {editButton_, tr("Edit Profile"), kEditRow, &ProfileDlg::OnEditButtonClicked},
        {chattingButton_, tr("OneByOne Talk"), kChatRow, &ProfileDlg::OnChattingButtonClicked},
        {noteButton_, tr("Note"), kNoteRow, &ProfileDlg::OnNoteButtonClicked},
        {personalButton_, tr("PersonalPage"), kPostsRow, &ProfileDlg::OnPersonalButtonClicked},
        {callHotLineButton_, tr("Call Hotline"), kHotlineRow, &ProfileDlg::OnCallHotline},
        {callMobileButton_, tr("Call Mobile"), kMobileRow, &ProfileDlg::OnCallMobile},
    };
    for (const Action& action : actions) {
        QSkinButton* button = action.button;
        button->SetSkinPixmap(KitStyle::LoadFrame(kActionButtons, action.row), false);
        button->SetImageSize(DpiUtil::Scale(kActionImageSide), DpiUtil::Scale(kActionImageSide));
        button->SetImagePos(QPoint(DpiUtil::Scale(kActionImageX), DpiUtil::Scale(kActionImageY)));
        button->SetFontBold(true);
        button->SetTextColor(ValueText());
        button->SetDisabledTextColor(DisabledActionText());
        button->SetTextPos(QPoint(0, DpiUtil::Scale(kActionTextDrop)));
        button->setText(action.text);
        FitActionText(button);
        // clicked carries a bool, but Qt allows connecting it to these slots that take no
        // arguments.
        connect(button, &QAbstractButton::clicked, this, action.slot);
    }
    // One size for the whole row: the smallest that a label needed.
    int smallest = actions[0].button->font().pointSize();
    // The row takes the smallest size any label reached. For example, sizes of 9, 8 and 9 give 8
    // for all six buttons.
    for (const Action& action : actions)
        smallest = qMin(smallest, action.button->font().pointSize());
    // Only the buttons whose size differs are changed, so buttons already at the smallest size are
    // not restyled again.
    for (const Action& action : actions) {
        if (action.button->font().pointSize() != smallest)
            action.button->SetFontPointSize(smallest);
    }
}

// Visibility from the entry; SetUserInfo then disables by the membership state.
void ProfileDlg::UpdateButtons()
{
    editButton_->show();
    chattingButton_->show();
    personalButton_->show();
    // The note button follows the edition setting first; the own-profile check below can still
    // hide it.
    noteButton_->setVisible(EditionConfig::GetInstance()->IsNoteEnabled());
    // Your own profile is recognised by its user index. It shows edit and posts; anyone else's
    // shows chat, posts and, when enabled, note.
    if (profile_.index == OrgSession::GetInstance()->GetMyUserIndex()) {
        chattingButton_->hide();
        noteButton_->hide();
    } else {
        editButton_->hide();
    }
}

void ProfileDlg::OnEditButtonClicked()
{
    // The edit window is opened through the session, and this window closes straight after.
    OrgSession::GetInstance()->ShowProfileEdit();
    close();
}

void ProfileDlg::OnChattingButtonClicked()
{
    OrgSession* session = OrgSession::GetInstance();
    // A blocked member gets no new chat. Without colleague views nothing happens and the window
    // stays open. Otherwise an existing direct room opens if one is found, and the window still
    // closes and records the event even when no room exists.
    if (profile_.status == QLatin1String("block")) {
        if (!session->HasColleagueViews())
            return;
        if (const quint64 room = session->FindDirectRoom(profile_.team, profile_.index))
            session->OpenChatRoom(room);
    } else if (!session->StartChat(profile_.team, 0, QList<quint64>{profile_.index}, PendingMessage())) {
        // If StartChat fails, the window stays open and no analytics event is sent.
        return;
    }
    close();
    session->SendAnalyticsEvent(AnalyticsEvents::kProfile, AnalyticsEvents::kPrivateChatStart,
                                AnalyticsEvents::kPrivateChat);
}

void ProfileDlg::OnNoteButtonClicked()
{
    // The new note is addressed to this one member only, in the profile's team.
    OrgSession::GetInstance()->ShowNewNote(profile_.team, QVector<quint64>{profile_.index});
    close();
}

void ProfileDlg::OnPersonalButtonClicked()
{
    OrgSession* session = OrgSession::GetInstance();
    // The window shows the member's posts, closes, and then sends the analytics event.
    session->ShowPersonalFeed(profile_.team, profile_.index);
    close();
    session->SendAnalyticsEvent(AnalyticsEvents::kProfile, AnalyticsEvents::kViewPostsStart, AnalyticsEvents::kViewPosts);
}

// ---- copying values (edition type 3)

QString ProfileDlg::GetFieldText(QObject* widget) const
{
    // Maps each copyable widget to its value in profile_, not to the possibly elided label text.
    // Per the header, the department name and birthday are already display texts there. Any other
    // widget gives an empty string, so a press on it does not arm a copy.
    if (widget == label_status_msg_)
        return GetStatusMessageText();
    if (widget == label0_status_)
        return profile_.user_status;
    if (widget == label2_jobtitle_)
        return profile_.job_title;
    if (widget == label1_position_)
        return profile_.position;
    if (widget == label3_department_edit_)
        return profile_.department.name;
    if (widget == label4_phone_)
        return profile_.phone;
    if (widget == label5_mobile_)
        return profile_.mobile;
    if (widget == label6_email_)
        return profile_.email;
    if (widget == label7_birthday_)
        return profile_.birthday;
    return QString();
}

void ProfileDlg::HandleFieldMouseEvent(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events from non-widgets are ignored. The memo is left out, so it never copies and never
    // changes its cursor.
    if (!widget || widget == label13_memo_)
        return;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press arms a copy only when the field has text; a null point means not armed.
        pressPos_ = GetFieldText(watched).isEmpty() ? QPoint() : static_cast<QMouseEvent*>(event)->pos();
        break;
    case QEvent::MouseButtonRelease:
        // A release counts as a click only when it lands within kCopyClickDistance (Manhattan
        // distance) of the press. For example, a press at (10,5) and a release at (13,7) give 5,
        // so a drag to select text does not copy.
        if (!pressPos_.isNull() &&
            (static_cast<QMouseEvent*>(event)->pos() - pressPos_).manhattanLength() < kCopyClickDistance)
            CopyToClipboard(GetFieldText(watched));
        // Cleared after every release, so the next release needs a new press.
        pressPos_ = QPoint();
        break;
    case QEvent::MouseMove:
        // Only the arrow cursor is swapped for the I-beam; any other cursor shape is kept.
        if (widget->cursor().shape() == Qt::ArrowCursor)
            widget->setCursor(Qt::IBeamCursor);
        break;
    default:
        break;
    }
}

void ProfileDlg::CopyToClipboard(const QString& text)
{
    // In any edition other than type 3 this does nothing, even though the mouse handling still
    // calls it.
    if (EditionConfig::GetInstance()->editionType_ != 3)
        return;
    // The text goes to the main clipboard, not the X11 selection, and a tray notice confirms the
    // copy.
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    PushNotifier::GetInstance()->ShowTrayMessage(tr("Notice"), tr("Copied to clipboard."));
}

// ---- links

void ProfileDlg::OnEmailLinkActivated(const QString& link)
{
    // The link is parsed in strict mode, and only a valid mailto URL is opened.
    const QUrl url(link, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("mailto"))
        DesktopShell::GetInstance()->OpenUrl(url);
}

void ProfileDlg::OnStatusLinkClicked(const QUrl& link)
{
    const QString scheme = link.scheme();
    // Links from the status message open only for the http, https and mailto schemes; all others
    // are ignored.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        DesktopShell::GetInstance()->OpenUrl(link);
}

// ---- the customer data of edition type 2

void ProfileDlg::ShowContactFields()
{
    // Without custom data this returns before UpdateCallButtons, so the telephone buttons keep
    // their state.
    CustomData* data = EditionConfig::GetInstance()->GetCustomData();
    if (!data)
        return;
    const custom_user_info info = data->GetUserInfo(profile_.team, profile_.index);
    // An empty id means there is no record: the rows keep their old text, but the call buttons are
    // still updated.
    if (!info.id.isEmpty()) {
        SetElidedText(label8_text_, info.absence);
        SetElidedText(label9_text_, info.supporter);
        SetElidedText(label10_text_, info.supporterRank);
        SetElidedText(label11_text_, info.supporterHotline);
        SetElidedText(label12_text_, info.workingStyle);
        // Both manager rows follow hasManager. Their old text is not cleared when they are hidden.
        SetRowVisible(label14_, label14_text_, info.hasManager);
        SetRowVisible(label15_, label15_text_, info.hasManager);
        if (info.hasManager) {
            SetElidedText(label14_text_, info.manager);
            SetElidedText(label15_text_, info.managerOp);
        }
        // The phone row then shows both numbers, for example "123 (Hotline 456)".
        if (!info.hotline.isEmpty())
            SetElidedText(label4_phone_, QStringLiteral("%1 (%2 %3)").arg(profile_.phone, tr("Hotline"), info.hotline));
    }
    UpdateCallButtons();
}

void ProfileDlg::UpdateCallButtons()
{
    CustomData* data = EditionConfig::GetInstance()->GetCustomData();
    OrgSession* session = OrgSession::GetInstance();
    const quint64 me = session->GetMyUserIndex();
    // Missing custom data, click-to-call switched off, or your own profile all return before the
    // hide calls, so the buttons keep their previous visibility.
    if (!data || !EditionConfig::GetInstance()->clickToCall_ || profile_.index == me)
        return;
    callHotLineButton_->hide();
    callMobileButton_->hide();
    // Your own record is looked up under the first of your teams, or team 0 when you have none.
    const QVector<quint64> myTeams = session->GetMyTeamIndexes();
    const custom_user_info mine = data->GetUserInfo(myTeams.isEmpty() ? 0 : myTeams.first(), me);
    // If you have no hotline yourself, both buttons stay hidden.
    if (mine.hotline.isEmpty())
        return;
    const custom_user_info theirs = data->GetUserInfo(profile_.team, profile_.index);
    // Each button shows when either the custom record or the profile has that number.
    callHotLineButton_->setVisible(!theirs.hotline.isEmpty() || !profile_.phone.isEmpty());
    callMobileButton_->setVisible(!theirs.mobile.isEmpty() || !profile_.mobile.isEmpty());
}

void ProfileDlg::OnCallHotline()
{
    // Asks custom data to place the call from you to this member in the profile's team; nothing
    // happens without custom data.
    if (CustomData* data = EditionConfig::GetInstance()->GetCustomData())
        data->RequestCallHotline(profile_.team, OrgSession::GetInstance()->GetMyUserIndex(), profile_.index);
}

void ProfileDlg::OnCallMobile()
{
    if (CustomData* data = EditionConfig::GetInstance()->GetCustomData())
        data->RequestCallMobile(profile_.team, OrgSession::GetInstance()->GetMyUserIndex(), profile_.index);
}
