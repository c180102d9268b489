/*
 * Shows and handles the popup for one received note. The constructor loads the scaled pixmaps,
 * fills a flat background and hands it with the close image to SetupPopupForm, which must run
 * before xButton_ is connected. The show handler asks for the sender's picture. The paint handler
 * lays out photo, name, message and optional team badge to the left of the close button. A first
 * left click opens the note through PushNotifier and closes the popup.
 */
#include "note/NoteNotifyDlg.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "events/PushNotifier.h"
#include "note/NoteStyle.h"
#include "widgets/QSkinButton.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

using DpiUtil::Scale;

NoteNotifyDlg::NoteNotifyDlg(quint64 team, quint64 note, quint64 user, const QString& teamName,
                             const QString& senderName, const QString& text)
    : NotifyDlg(nullptr),
      team_(team),
      note_(note),
      user_(user),
      teamText_(teamName),
      name_(senderName),
      message_(text),
      defaultPhoto_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png"))),
      lockPhoto_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile_lock.png"))),
      closePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close.png"))),
      memoIcon_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_alarm_popup_memo.png"))),
      teamLabelPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png")))
{
    // The background is a solid fill at the popup's size and is also used when painting the frame.
    background_ = QPixmap(NoteStyle::NotePopupSize());
    background_.fill(NoteStyle::NotePopupColor());
    SetupPopupForm(QStringLiteral("NoteNotifyDlg"), background_, closePixmap_);
    connect(xButton_, &QAbstractButton::clicked, this, &QWidget::close);
}

NoteNotifyDlg::~NoteNotifyDlg() = default;

int NoteNotifyDlg::TextTop() const
{
    // The shift is added in unscaled units before scaling, and only when the team line is empty.
    return Scale(NoteStyle::kNotePopupTextTop + (teamText_.isEmpty() ? NoteStyle::kNotePopupNoTeamShift : 0));
}

void NoteNotifyDlg::showEvent(QShowEvent* event)
{
    RequestPhotoOnce(team_, user_);
    NotifyDlg::showEvent(event);
}

void NoteNotifyDlg::paintEvent(QPaintEvent*)
{
    using namespace NoteStyle;
    QPainter painter(this);
    PaintFrame(&painter, background_);
    // The photo is centred vertically, kNotePopupIndent in from the left edge.
    const QRect photo(Scale(kNotePopupIndent), (height() - Scale(kNotePopupPhotoSide)) / 2, Scale(kNotePopupPhotoSide),
                      Scale(kNotePopupPhotoSide));
    PaintPhoto(&painter, photo, team_, user_, defaultPhoto_, lockPhoto_);
    if (!memoIcon_.isNull())
        painter.drawPixmap(photo.right() + 1 - memoIcon_.width(), photo.top(), memoIcon_);

    const int left = photo.right() + Scale(kNotePopupTextGap);
    // Text runs from the photo's gap to an indent short of the close button, so each elided line
    // ends before that button.
    const int right = xButton_->geometry().left() - Scale(kNotePopupIndent);
    const int lineHeight = Scale(kNotePopupLineHeight);
    int top = TextTop();
    const QFont nameFont = FontHelper(this).SetPointSize(9, true).Font();
    const QRect nameRect(left, top, right - left, lineHeight);
    painter.setFont(nameFont);
    painter.setPen(NotePopupNameColor());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                     CommonUtil::ElideTextWithFont(nameFont, name_, Qt::ElideRight, nameRect.width()));
    top += lineHeight + Scale(kNotePopupLineGap);
    const QFont messageFont = FontHelper(this).SetPointSize(9, true).SetBold(true).Font();
    const QRect messageRect(left, top, right - left, lineHeight);
    CommonUtil::DrawEmojiTextLine(&painter, messageRect, messageFont, NotePopupTextColor(),
                                  CommonUtil::ElideTextWithFont(messageFont, message_, Qt::ElideRight, messageRect.width()),
                                  16, 16);
    if (teamText_.isEmpty())
        return;
    top += lineHeight + Scale(kNotePopupLineGap);
    // The badge starts 5 scaled pixels in, and its width is capped at kNotePopupTeamMaxWidth or
    // the text width, whichever is smaller.
    const QRect badge(left + Scale(5), top, qMin(right - left, Scale(kNotePopupTeamMaxWidth)), Scale(kNotePopupBadgeHeight));
    PaintTeamLabel(&painter, badge, teamText_, teamLabelPixmap_);
}

void NoteNotifyDlg::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // clicked_ makes only the first left press open the note, even if more presses arrive before
    // the popup is gone.
    if (event->button() != Qt::LeftButton || clicked_)
        return;
    clicked_ = true;
    PushNotifier::GetInstance()->OpenNote(note_);
    close();
}
