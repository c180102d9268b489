/*
 * Edits a group's name and cover picture and sends both in one put_feedgroup_base request. The
 * cover strip and the name field are plain widgets whose painting and mouse handling the page
 * takes over through its event filter: the cover is drawn round with a delete mark and a
 * three-frame change-photo mark, and a clear icon is painted over the name field. Choosing a
 * picture starts PrepareCover on a worker thread, and coverGeneration_ lets a later choice or the
 * delete mark discard an older result. An Apply pressed while a picture is still being prepared is
 * parked in pendingArg_ and sent from OnCoverPrepared. busy_ locks the inputs from Apply until the
 * answer, alongside the base page's StartBusy/StopBusy.
 */
#include "feed/groupsettings/FGConfigChangeNamePage.h"

#include "api/Holvikapi.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "feed/groups/FeedGroupNameDlg.h"
#include "feed/groupsettings/FGConfigDlg.h"
#include "feed/groupsettings/FGConfigPageForm.h"
#include "feed/groupsettings/FGConfigStyle.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedStyle.h"
#include "image/PixPool.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QEvent>
#include <QtCore/QThread>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace {

// Cover side in unscaled pixels; painting scales it with DpiUtil::Scale, so at a scale of 1.5 the
// round cover is 120 pixels across.
constexpr int kCoverSide = 80;
// Side of the change-photo mark before scaling; the source strip holds three 30-pixel frames.
constexpr int kMarkSide = 30;
// Thumbnail size asked of PixPool for the cached cover preview.
constexpr int kCoverThumbSize = 720;
// put_feedgroup_base answer code that OnSaved reports as an upload-capacity failure.
constexpr int kSizeLimitCode = 9;
// Gap between the clear icon's right edge and the name field's right edge.
constexpr int kClearRight = 10;

}  // namespace

FGConfigChangeNamePage::FGConfigChangeNamePage(const feedgroup_info* group, QWidget* parent) : FGConfigPage(group, parent)
{
    // The form comes first because the lines below use imageWidget_, nameEdit_, inputLabel_ and
    // the buttons it creates.
    BuildForm();
    clearIconPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close_circle.png"));
    defaultCoverPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/cover_01.png"));
    deleteMarkPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close.png"));
    // Frames sit 31 pixels apart in the strip: frame 0 covers x 0..29, frame 1 x 31..60 and frame
    // 2 x 62..91. PaintCover uses 0 at rest, 1 under the mouse and 2 while the button is down.
    for (int frame = 0; frame < 3; ++frame)
        changePhotoPixmaps_[frame] = CommonUtil::LoadScaledPixmapRect(QStringLiteral(":/Holvik/image/btn_change_photo.png"),
                                                                     QRect(frame * 31, 0, 30, 30));
    // Only an already cached thumbnail is used; when none is found coverPixmap_ stays null and
    // PaintCover draws the default cover instead.
    const QString url = PixPool::GetThumbUrl(group_->thumbnail.host, group_->thumbnail.path, 0, kCoverThumbSize);
    const QPixmap cached = PixPool::GetThumbPixmap(url, true);
    if (!cached.isNull())
        coverPixmap_ = CommonUtil::CropPixmapCenter(cached, DpiUtil::Scale(kCoverSide), DpiUtil::Scale(kCoverSide));
    // The group has a picture of its own when its record names one, shown or not yet cached.
    hasCover_ = !group_->thumbnail.path.isEmpty();
    // The filter paints this widget and handles its mouse; mouse tracking delivers moves without a
    // pressed button, so the hover frame can follow the pointer.
    imageWidget_->installEventFilter(this);
    imageWidget_->setMouseTracking(true);
    nameEdit_->setText(group_->groupname);
    nameEdit_->installEventFilter(this);
    // The counter reads like "12/60"; setMaxLength in BuildForm keeps the first number at 60 or
    // below.
    inputLabel_->setText(QStringLiteral("%1/%2").arg(nameEdit_->text().size()).arg(kNameLimit));
    connect(nameEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { inputLabel_->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kNameLimit)); });
    connect(cancelButton_, &QAbstractButton::clicked, this, &FGConfigChangeNamePage::OnCancelButtonClicked);
    connect(applyButton_, &QAbstractButton::clicked, this, &FGConfigChangeNamePage::OnApplyButtonClicked);
}

void FGConfigChangeNamePage::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FGConfigChangeNamePage"));
    setStyleSheet(FeedStyle::FillSheet(QStringLiteral("QDialog#FGConfigChangeNamePage"), FGConfigStyle::PageFill()));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    imageWidget_ = new QWidget(this);
    imageWidget_->setObjectName(QStringLiteral("imageWidget_"));
    imageWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    imageWidget_->setFixedHeight(kCoverSide);
    auto* edit = new QWidget(this);
    edit->setObjectName(QStringLiteral("editWidget_"));
    edit->setFixedHeight(32);
    auto* row = new QHBoxLayout(edit);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    nameEdit_ = new QLineEdit(edit);
    nameEdit_->setObjectName(QStringLiteral("nameEdit_"));
    nameEdit_->setFixedSize(350, 30);
    nameEdit_->setFrame(false);
    nameEdit_->setMaxLength(kNameLimit);
    CommonUtil::SetWidgetFont(nameEdit_, 9, false, true);
    CommonUtil::SetLineEditStyle(nameEdit_, KitStyle::InputFillRgb(), 10, 5, 30, 5);
    inputLabel_ = new QLabel(edit);
    inputLabel_->setObjectName(QStringLiteral("inputLabel_"));
    inputLabel_->setFixedWidth(35);
    inputLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CommonUtil::SetWidgetColors(inputLabel_, FGConfigStyle::InputLabelText(), FGConfigStyle::PageFill());
    CommonUtil::SetWidgetFont(inputLabel_, 9, false, true);
    row->addStretch();
    row->addWidget(nameEdit_);
    row->addWidget(inputLabel_);
    row->addStretch();
    layout->addSpacing(60);
    layout->addWidget(imageWidget_);
    layout->addSpacing(20);
    layout->addWidget(edit);
    layout->addStretch();
    // ButtonRow writes the two buttons into applyButton_ and cancelButton_, which the constructor
    // connects afterwards.
    QWidget* buttons = FGConfigPageForm::ButtonRow(this, &applyButton_, &cancelButton_, tr("Change"), tr("Close"));
    buttons->setObjectName(QStringLiteral("buttonWidget_"));
    layout->addWidget(buttons);
}

void FGConfigChangeNamePage::SetBusy(bool busy)
{
    // busy_ is this page's own lock, separate from the base page's busy state; CoverMouse and
    // OnApplyButtonClicked test it.
    busy_ = busy;
    for (QWidget* widget : {imageWidget_, static_cast<QWidget*>(nameEdit_), static_cast<QWidget*>(applyButton_),
                            static_cast<QWidget*>(cancelButton_)})
        widget->setEnabled(!busy);
}

QRect FGConfigChangeNamePage::CoverRect() const
{
    // The cover is centred horizontally at the top of imageWidget_: for a 400-wide widget at scale
    // 1, (0 + 399) / 2 - 40 gives x 159 with an 80-pixel side.
    const int side = DpiUtil::Scale(kCoverSide);
    const QRect area = imageWidget_->rect();
    return QRect((area.left() + area.right()) / 2 - side / 2, 0, side, side);
}

QRect FGConfigChangeNamePage::DeleteMarkRect() const
{
    const QRect cover = CoverRect();
    QRect mark(QPoint(0, cover.top()), deleteMarkPixmap_.size());
    // The delete mark keeps its pixmap's own size and sits in the cover's top-right corner, one
    // pixel in from the right edge.
    mark.moveRight(cover.right() - 1);
    return mark;
}

QRect FGConfigChangeNamePage::ChangePhotoRect() const
{
    const QRect cover = CoverRect();
    const int side = DpiUtil::Scale(kMarkSide);
    QRect mark(0, 0, side, side);
    // The change-photo mark fills the cover's bottom-right corner, one pixel in on both sides.
    mark.moveBottomRight(cover.bottomRight() - QPoint(1, 1));
    return mark;
}

bool FGConfigChangeNamePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imageWidget_) {
        if (event->type() == QEvent::Paint) {
            // Returning true means the widget's own painting never runs.
            PaintCover();
            return true;
        }
        // Mouse handling returns false except when the page was destroyed during the file choice,
        // so the events otherwise still reach imageWidget_.
        return CoverMouse(event);
    }
    if (watched == nameEdit_)
        return NameEditEvent(event);
    return FGConfigPage::eventFilter(watched, event);
}

void FGConfigChangeNamePage::PaintCover()
{
    QPainter painter(imageWidget_);
    painter.setRenderHint(QPainter::Antialiasing);
    CommonUtil::DrawCircularPixmap(&painter, CoverRect(), coverPixmap_.isNull() ? defaultCoverPixmap_ : coverPixmap_);
    painter.drawPixmap(DeleteMarkRect(), deleteMarkPixmap_);
    // The frames follow the last mouse position this filter saw.
    const QRect photo = ChangePhotoRect();
    // After a Leave mousePos_ is (-1, -1), outside the mark, so the rest frame is drawn.
    const int frame = photo.contains(mousePos_) ? (mouseDown_ ? 2 : 1) : 0;
    painter.drawPixmap(photo, changePhotoPixmaps_[frame]);
}

bool FGConfigChangeNamePage::CoverMouse(QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::Leave) {
        // A position outside every rect clears the hover frame on the next paint.
        mousePos_ = QPoint(-1, -1);
        imageWidget_->update();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    mousePos_ = mouse->pos();
    if (type == QEvent::MouseMove) {
        imageWidget_->update();
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        // pressPos_ changes only on a press over one of the marks; a press elsewhere keeps the
        // older value, which the release test below compares against.
        mouseDown_ = true;
        if (DeleteMarkRect().contains(mouse->pos()) || ChangePhotoRect().contains(mouse->pos()))
            pressPos_ = mouse->pos();
        imageWidget_->update();
        return false;
    }
    mouseDown_ = false;
    // A click counts only when the mouse did not move between press and release.
    if (mouse->pos() != pressPos_) {
        imageWidget_->update();
        return false;
    }
    if (DeleteMarkRect().contains(mouse->pos())) {
        if (!busy_) {
            // Bumping the generation makes OnCoverPrepared ignore a picture still being prepared.
            // A group without a picture of its own has nothing to delete, so it returns to
            // kKeepCover rather than kDeleteCover.
            ++coverGeneration_;
            preparing_ = false;
            coverState_ = hasCover_ ? kDeleteCover : kKeepCover;
            coverPixmap_ = defaultCoverPixmap_;
            coverFilePath_.clear();
            coverEncoded_.clear();
        }
    } else if (ChangePhotoRect().contains(mouse->pos())) {
        QString path;
        FeedHost* host = Host();
        // The page is held by QPointer across SelectImageFile; if it no longer exists afterwards,
        // none of its members are touched and the event is consumed.
        const QPointer<FGConfigChangeNamePage> self(this);
        if (!busy_ && host && host->SelectImageFile(this, &path) && self)
            PrepareCover(path);
        if (!self)
            return true;
    }
    imageWidget_->update();
    return false;
}

bool FGConfigChangeNamePage::NameEditEvent(QEvent* event)
{
    // The clear icon is drawn and reacts only while the name holds non-blank text.
    const bool hasText = !nameEdit_->text().trimmed().isEmpty();
    switch (event->type()) {
    case QEvent::Paint: {
        // The line edit paints itself first, so the icon ends up on top of its text and frame.
        nameEdit_->event(event);
        if (hasText) {
            QPainter painter(nameEdit_);
            const QRect area = nameEdit_->rect();
            // clearIconRect_ is set only while painting, so the mouse cases test against the last
            // painted position. Centring example: a 30-high field and a 16-high icon give top = 29
            // / 2 - 15 / 2 = 7.
            clearIconRect_ = QRect(QPoint(0, 0), clearIconPixmap_.size());
            clearIconRect_.moveRight(area.right() - kClearRight);
            clearIconRect_.moveTop((area.top() + area.bottom()) / 2 - (clearIconRect_.height() - 1) / 2);
            painter.drawPixmap(clearIconRect_, clearIconPixmap_);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
        if (hasText)
            clearPressed_ = clearIconRect_.contains(static_cast<QMouseEvent*>(event)->pos());
        return false;
    case QEvent::MouseButtonRelease:
        // The text is cleared only when both press and release fell on the icon; every release
        // resets the cursor and clearPressed_.
        if (hasText && clearPressed_ && clearIconRect_.contains(static_cast<QMouseEvent*>(event)->pos()))
            nameEdit_->clear();
        nameEdit_->setCursor(Qt::IBeamCursor);
        clearPressed_ = false;
        return false;
    case QEvent::MouseMove:
        if (hasText)
            nameEdit_->setCursor(clearIconRect_.contains(static_cast<QMouseEvent*>(event)->pos()) ? Qt::PointingHandCursor
                                                                                                 : Qt::IBeamCursor);
        return false;
    default:
        return false;
    }
}

void FGConfigChangeNamePage::OnApplyButtonClicked()
{
    // IsBusy covers a request in flight; busy_ also covers the wait for a picture that is still
    // being prepared.
    if (IsBusy() || busy_)
        return;
    QString name = nameEdit_->text();
    // U+FFFC, the object replacement character, becomes a space before trimming, so a name made
    // only of such characters counts as empty.
    name.replace(QChar(0xFFFC), QLatin1Char(' '));
    name = name.trimmed();
    if (name.isEmpty()) {
        MsgBox::Information(this, tr("Notice"), tr("Please enter a groupfeed name."));
        return;
    }
    // The comparison ignores case, so a change of letter case alone, with the cover untouched, is
    // reported as no change.
    if (coverState_ == kKeepCover && name.compare(group_->groupname, Qt::CaseInsensitive) == 0) {
        MsgBox::Information(this, tr("Notice"), tr("There is no change. Please try again."));
        return;
    }
    // Both locks are taken before sending; Send or OnCoverPrepared releases them on failure, and
    // OnSaved releases them on an answer.
    StartBusy();
    SetBusy(true);
    put_feedgroup_base_Arg arg;
    arg.feedgroup = group_->feedgroup;
    arg.name = name;
    if (coverState_ == kDeleteCover) {
        // A fixed text in coverimage marks removal of the current picture rather than carrying
        // picture data.
        arg.coverimage = QStringLiteral("delete_image");
    } else if (coverState_ == kFileCover && preparing_) {
        // Sent as soon as the picture is ready.
        pendingArg_ = arg;
        sendWhenPrepared_ = true;
        return;
    } else if (coverState_ == kFileCover) {
        // A ready picture goes as its Base64 text; with kKeepCover, coverimage keeps the
        // argument's default.
        arg.coverimage = coverEncoded_;
    }
    Send(arg);
}

void FGConfigChangeNamePage::PrepareCover(const QString& path)
{
    // Each choice takes a new generation, and only the result carrying the latest one is used.
    const int generation = ++coverGeneration_;
    preparing_ = true;
    coverState_ = kFileCover;
    coverFilePath_ = path;
    // The previous choice's text is dropped at once, so an Apply during preparation must wait for
    // the new one.
    coverEncoded_.clear();
    struct Prepared
    {
        QImage picture;
        QString encoded;
    };
    // The shared result outlives both the worker lambda and the finished handler, whichever runs
    // last; the worker itself captures no pointer to the page.
    auto prepared = std::make_shared<Prepared>();
    QThread* worker = QThread::create([path, prepared] {
        prepared->picture = FeedGroupNameDlg::ReadCover(path);
        if (!prepared->picture.isNull())
            prepared->encoded = CommonUtil::ImageToBase64(prepared->picture);
    });
    // The page may go first: the answer is then dropped with the connection.
    connect(worker, &QThread::finished, this, [this, generation, path, prepared] {
        OnCoverPrepared(generation, path, prepared->picture, prepared->encoded);
    });
    // The thread object deletes itself once its work has ended.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void FGConfigChangeNamePage::OnCoverPrepared(int generation, const QString& path, const QImage& picture,
                                             const QString& encoded)
{
    // A stale result, left behind by a later choice or by the delete mark, is discarded without
    // touching any state.
    if (generation != coverGeneration_)
        return;
    preparing_ = false;
    // Both a null decode and an empty encoding count as failure.
    if (picture.isNull() || encoded.isEmpty()) {
        // Not a picture after all: the cover stays as it was before the choice.
        coverState_ = kKeepCover;
        coverFilePath_.clear();
        // An Apply parked behind this preparation is abandoned: both locks are released and
        // nothing is sent.
        if (sendWhenPrepared_) {
            sendWhenPrepared_ = false;
            StopBusy();
            SetBusy(false);
        }
        imageWidget_->update();
        return;
    }
    // The preview is cropped to the centre square at the scaled cover size.
    coverPixmap_ = CommonUtil::CropPixmapCenter(QPixmap::fromImage(picture), DpiUtil::Scale(kCoverSide),
                                                DpiUtil::Scale(kCoverSide));
    coverFilePath_ = path;
    coverEncoded_ = encoded;
    imageWidget_->update();
    if (sendWhenPrepared_) {
        sendWhenPrepared_ = false;
        // The parked argument already holds the group and the name; only the picture text is
        // added.
        pendingArg_.coverimage = coverEncoded_;
        Send(pendingArg_);
    }
}

void FGConfigChangeNamePage::Send(put_feedgroup_base_Arg arg)
{
    // If ApiCallLater does not make the call, no answer will come, so both locks are released
    // here.
    if (!ApiCallLater(Api(), &Holvikapi::put_feedgroup_base, arg, this, &FGConfigChangeNamePage::OnSaved)) {
        StopBusy();
        SetBusy(false);
    }
}

void FGConfigChangeNamePage::OnSaved(const put_feedgroup_base_Ret& ret)
{
    // The base lock is released before any message; the page lock is released only afterwards, and
    // only if the page survived the message box.
    StopBusy();
    const int code = ret.http_result;
    if (code != 0) {
        const QPointer<FGConfigChangeNamePage> self(this);
        // 409 reports a name that is already taken, 400 a name rejected as non-text, and any other
        // non-zero code gets a general message.
        if (code == kSizeLimitCode)
            MsgBox::Information(this, tr("FileUpload"), tr("You can not upload capacity is insufficient."));
        else if (code == 409)
            MsgBox::Information(this, tr("GroupName change"), tr("The group name is already registered. Please re-enter."));
        else if (code == 400)
            MsgBox::Information(this, tr("Notice"), tr("groupFeed name can be entered only text."));
        else
            MsgBox::Information(this, tr("Notice"), tr("unkown error. try again."));
        if (self)
            SetBusy(false);
        return;
    }
    FeedHost* host = Host();
    // The dialog's signal has the group page reload the group; the feed pages are then renamed
    // with the name sent, and the dialog ends without a message.
    if (FGConfigDlg* dialog = Dialog())
        emit dialog->sig_GroupChanged();
    if (host)
        host->SetFeedGroupName(ret.arg.feedgroup, ret.arg.name);
    EndDialog();
}

void FGConfigChangeNamePage::OnCancelButtonClicked()
{
    CloseDialog();
}
