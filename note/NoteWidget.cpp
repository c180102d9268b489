/*
 * Shows one note, in its own window or embedded, as a blue header (sender picture, name,
 * department, team badge, date, status, read count), a title, a recipients line, the body, image
 * and file lists, and a bottom row of reply, forward and resend buttons. ShowNote clears the view
 * and asks the server for the note. OnNoteLoaded first cleans markup notes on a pool thread, then
 * hands the reply to TakeNote, which stores it in note_ and calls UpdateView to fill every part.
 * askedNote_ ties each reply to the latest request, so late replies are dropped. Body, title and
 * lists have heights fixed to their content, so the outer scroll area does all scrolling, and
 * resize and scroll-range changes re-elide and re-measure them.
 */
#include "note/NoteWidget.h"

#include "api/ApiCallTo.h"
#include "api/UserRecords.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilText.h"
#include "app/DialogPositioner.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "app/UserConfig.h"
#include "events/NotifyWidget.h"
#include "feed/detail/FeedFileList.h"
#include "image/PixPool.h"
#include "note/ContentImageListWidget.h"
#include "note/NoteBoxDlg.h"
#include "note/NoteDraft.h"
#include "note/NoteHost.h"
#include "note/NoteStyle.h"
#include "widgets/KitStyle.h"
#include "org/TeamPool.h"
#include "widgets/ContentsBrowser.h"
#include "widgets/PastedHtml.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDateTime>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

using namespace NoteStyle;

// One rectangle shared by every instance, handed to each viewer's DialogPositioner in the
// constructor.
QRect NoteWidget::lastGeometry_;

namespace {
// A button on the brand-blue header: its text, and the deeper blue it turns under the pointer.
QString HeaderButtonSheet(const QColor& text, const char* font)
{
    // %2 is pasted in raw, so the font fragment must be empty or end in "; ", as both callers'
    // arguments do. The normal background is the header colour, so the button blends into widget_1
    // until hovered.
    return QStringLiteral("QPushButton { border: none; color: %1; %2text-align: left; background-color: %3; }\n"
                          "QPushButton:hover { background-color: %4; }")
        .arg(KitStyle::Sheet(text), QLatin1String(font), KitStyle::Sheet(HeaderColor()), KitStyle::Sheet(HeaderPressedColor()));
}

// A tooltip that reads as the text was written ("R&D", "<b>"): the tooltip takes rich text, so
// the plain text is converted, never escaped and left to be read as plain.
QString PlainTextToolTip(const QString& text)
{
    // An empty title or list gives a null string, so no tooltip is shown rather than an empty one.
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

// Names the widget and returns the same pointer, so a widget is created, named and stored in one
// expression; #id selectors such as QWidget#widget_1 in the stylesheets match these names.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
}  // namespace

NoteWidget::NoteWidget(QWidget* parent)
    : QWidget(parent)
{
    // Must run first: every ui_ pointer used below is created here.
    BuildForm();
    teamLabelPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_white.png"));
    defaultProfilePixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png"));
    teamFont_ = FontHelper(this).SetPointSize(kNoteTeamPoints, true).Font();
    // Paint events of these two widgets are taken over by eventFilter.
    ui_.profile_->installEventFilter(this);
    ui_.teamWidget_->installEventFilter(this);
    connect(ui_.profile_, &QPushButton::clicked, this, &NoteWidget::OnUserProfileClicked);
    connect(ui_.nameWidget_, &QPushButton::clicked, this, &NoteWidget::OnUserProfileClicked);
    // SetViewMode(0) below decides which of these header buttons show.
    ui_.goButton_->hide();
    ui_.deleteButton_->hide();
    ui_.backupButton_->hide();
    connect(ui_.goButton_, &QPushButton::clicked, this, [this] {
        if (NoteHost* host = NoteHost::Get())
            host->ShowNoteViewer(note_.note);
    });
    connect(ui_.deleteButton_, &QPushButton::clicked, this, &NoteWidget::ConfirmDelete);
    connect(ui_.backupButton_, &QPushButton::clicked, this, &NoteWidget::OnBackupButtonClicked);
    connect(ui_.readWidget_, &QPushButton::clicked, this, &NoteWidget::OnShowReadUsersWidget);
    connect(ui_.toWidget_, &QPushButton::clicked, this, &NoteWidget::OnShowRecipientsWidget);
    // Every scroll position change reports the viewport's rectangle; a range change means the
    // content or the scroll bar changed, so OnScrollShowHide re-fits the width-dependent parts.
    connect(ui_.scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { OnScrollVisibleRect(ui_.scrollArea->viewport()->rect()); });
    connect(ui_.scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this, &NoteWidget::OnScrollShowHide);

    ContentsBrowser* body = ui_.contentsBrowser_;
    body->setMouseTracking(true);
    // The browser follows no link itself; clicks arrive through anchorClicked at
    // OnContentsAnchorClicked.
    body->setOpenLinks(false);
    body->setOpenExternalLinks(false);
    // Zero margin, so AdjustContentsHeight can size the browser from the document height alone.
    body->document()->setDocumentMargin(0);
    body->document()->setDefaultFont(FontHelper(body).SetPointSize(kNoteTextPoints, true).Font());
    QTextOption wrap = body->document()->defaultTextOption();
    // Horizontal scrolling is off in both the browser and the scroll area, so long unbroken
    // strings such as URLs must break anywhere to stay visible.
    wrap.setWrapMode(QTextOption::WrapAnywhere);
    body->document()->setDefaultTextOption(wrap);
    connect(body, &QTextBrowser::anchorClicked, this, &NoteWidget::OnContentsAnchorClicked);
    connect(body, &ContentsBrowser::sig_TagClicked, this, &NoteWidget::OnTagClicked);
    connect(body, &ContentsBrowser::sig_TagOver, this, &NoteWidget::OnTagOver);
    ui_.imageListWidget_->hide();
    ui_.imageListWidget_->setSpacing(3);
    connect(ui_.imageListWidget_, &QListWidget::itemClicked, this, &NoteWidget::OnImageClicked);
    ui_.fileListWidget_->hide();
    connect(ui_.fileListWidget_, &FeedFileList::sig_saveCloudFils, this, &NoteWidget::OnSaveCloudFiles);
    // Needs widget_2, which BuildForm created.
    BuildButtons();

    // Escape closes the window, but only while in mode 0; SetViewMode adds and removes this
    // action.
    closeAction_ = new QAction(this);
    closeAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(closeAction_, &QAction::triggered, this, &QWidget::close);
    // UpdateView returns at once while note_.note is 0.
    SetViewMode(0);
    UpdateView();
    // Only a parentless widget becomes a real window: system menu, minimise and maximise, with the
    // help button and Tool flag cleared.
    if (!parent) {
        setWindowFlags((windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::Tool)) | Qt::Window |
                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    }
    // Runs once the whole widget tree exists.
    DpiUtil::ScaleWidgetTree(this);
    // Follows a viewer window only (not one embedded in the note search).
    positioner_ = new DialogPositioner(this, &lastGeometry_);
}

NoteWidget::~NoteWidget()
{
    // Pending requests go before the widgets they would touch.
    api_.Clear();
}

// Top layout: baseWidget_ (header, scroll area, button bar) and, beside it, errorMsgLabel_.
// SetMessage and UpdateView show one of the two at a time; ClearView hides both.
void NoteWidget::BuildForm()
{
    setObjectName(QStringLiteral("NoteWidget"));
    resize(500, 460);
    setMinimumSize(500, 460);
    setWindowTitle(tr("Note"));
    auto* outer = Named(new QVBoxLayout(this), "verticalLayout_2");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    ui_.baseWidget_ = Named(new QWidget(this), "baseWidget_");
    ui_.baseWidget_->setStyleSheet(PanelSheet("QWidget", "baseWidget_"));
    auto* base = Named(new QVBoxLayout(ui_.baseWidget_), "verticalLayout_4");
    base->setSpacing(0);
    base->setContentsMargins(0, 0, 0, 0);
    BuildHeader();
    base->addWidget(ui_.widget_1);

    ui_.scrollArea = Named(new QScrollArea(ui_.baseWidget_), "scrollArea");
    ui_.scrollArea->setFrameShape(QFrame::NoFrame);
    ui_.scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.scrollArea->setWidgetResizable(true);
    auto* contents = Named(new QWidget, "scrollAreaWidgetContents");
    contents->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    contents->setStyleSheet(PanelSheet("QWidget", "scrollAreaWidgetContents"));
    auto* column = Named(new QVBoxLayout(contents), "verticalLayout_3");
    column->setSpacing(6);
    // -1 keeps the style's default left and right margins.
    column->setContentsMargins(-1, 20, -1, 10);
    ui_.title_ = Named(new QTextBrowser(contents), "title_");
    ui_.title_->setFixedHeight(30);
    ui_.title_->setFont(FontHelper(ui_.title_).SetPointSize(16, true).SetBold(true).Font());
    ui_.title_->viewport()->setCursor(Qt::IBeamCursor);
    ui_.title_->setStyleSheet(QStringLiteral("border: none; text-align: left;"));
    ui_.title_->setFrameShape(QFrame::NoFrame);
    ui_.title_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.title_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.title_->setContentsMargins(0, 0, 0, 0);
    ui_.title_->document()->setDocumentMargin(0);
    ui_.title_->document()->setIndentWidth(0);
    column->addWidget(ui_.title_);
    auto* recipients = Named(new QHBoxLayout, "horizontalLayout_5");
    recipients->setSpacing(6);
    ui_.label = Named(new QLabel(tr("Recipients"), contents), "label");
    ui_.label->setStyleSheet(TextSheet(LabelTextColor()));
    recipients->addWidget(ui_.label);
    // "---" stays until UpdateRecipientsLine sets the names; a click opens OnShowRecipientsWidget.
    ui_.toWidget_ = Named(new QPushButton(QStringLiteral("---"), contents), "toWidget_");
    ui_.toWidget_->setCursor(Qt::PointingHandCursor);
    ui_.toWidget_->setStyleSheet(QStringLiteral("border: none; %1 text-align: left;").arg(TextSheet(RecipientsColor())));
    recipients->addWidget(ui_.toWidget_);
    recipients->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(recipients);
    // No scroll bars: AdjustContentsHeight fixes its height to the document, so the outer scroll
    // area scrolls the whole note.
    ui_.contentsBrowser_ = Named(new ContentsBrowser(contents), "contentsBrowser_");
    ui_.contentsBrowser_->setFrameShape(QFrame::NoFrame);
    ui_.contentsBrowser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.contentsBrowser_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(ui_.contentsBrowser_);
    auto* images = Named(new QHBoxLayout, "horizontalLayout_6");
    images->setSpacing(0);
    ui_.imageListWidget_ = Named(new ContentImageListWidget(contents), "imageListWidget_");
    ui_.imageListWidget_->setFocusPolicy(Qt::NoFocus);
    ui_.imageListWidget_->setFrameShape(QFrame::NoFrame);
    ui_.imageListWidget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.imageListWidget_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.imageListWidget_->setSelectionMode(QAbstractItemView::NoSelection);
    ui_.imageListWidget_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui_.imageListWidget_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    images->addWidget(ui_.imageListWidget_);
    column->addLayout(images);
    ui_.fileListWidget_ = Named(new FeedFileList(contents), "fileListWidget_");
    ui_.fileListWidget_->setFrameShape(QFrame::NoFrame);
    ui_.fileListWidget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.fileListWidget_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(ui_.fileListWidget_);
    // Expanding spacer pushes the parts to the top when the note is short.
    column->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    ui_.scrollArea->setWidget(contents);
    base->addWidget(ui_.scrollArea);

    // Bottom bar with a top border line; BuildButtons fills it.
    ui_.widget_2 = Named(new QWidget(ui_.baseWidget_), "widget_2");
    ui_.widget_2->setStyleSheet(QStringLiteral("QWidget#widget_2 { border-top: 1px solid %1; }").arg(KitStyle::Sheet(FrameLineColor())));
    base->addWidget(ui_.widget_2);
    outer->addWidget(ui_.baseWidget_);
    // A sibling of baseWidget_, not inside it, so it can show while the whole note area is hidden.
    ui_.errorMsgLabel_ = Named(new QLabel(this), "errorMsgLabel_");
    ui_.errorMsgLabel_->setAlignment(Qt::AlignCenter);
    ui_.errorMsgLabel_->setStyleSheet(TextSheet(LabelTextColor()));
    outer->addWidget(ui_.errorMsgLabel_);
}

// Fixed 60 px header: profile button, two text rows, then go, backup and delete buttons on the
// right. BuildForm calls it after creating baseWidget_, the parent of widget_1.
void NoteWidget::BuildHeader()
{
    ui_.widget_1 = Named(new QWidget(ui_.baseWidget_), "widget_1");
    ui_.widget_1->setFixedHeight(60);
    ui_.widget_1->setStyleSheet(
        QStringLiteral("QWidget#widget_1 { background-color: %1; border-bottom: 1px solid %2; }")
            .arg(KitStyle::Sheet(HeaderColor()), KitStyle::Sheet(HeaderLineColor())));
    auto* header = Named(new QHBoxLayout(ui_.widget_1), "horizontalLayout");
    header->setSpacing(10);
    header->setContentsMargins(15, 10, 15, 10);
    ui_.profile_ = Named(new QPushButton(ui_.widget_1), "profile_");
    ui_.profile_->setFixedSize(40, 40);
    ui_.profile_->setCursor(Qt::PointingHandCursor);
    ui_.profile_->setStyleSheet(QStringLiteral("border: none;"));
    header->addWidget(ui_.profile_);
    auto* rows = Named(new QVBoxLayout, "verticalLayout");
    rows->setSpacing(3);
    auto* first = Named(new QHBoxLayout, "horizontalLayout_3");
    first->setSpacing(6);
    ui_.nameWidget_ = Named(new QPushButton(ui_.widget_1), "nameWidget_");
    ui_.nameWidget_->setMinimumWidth(5);
    ui_.nameWidget_->setCursor(Qt::PointingHandCursor);
    ui_.nameWidget_->setStyleSheet(HeaderButtonSheet(HeaderNameColor(), "font: bold; "));
    first->addWidget(ui_.nameWidget_);
    ui_.departmentLabel_ = Named(new QLabel(ui_.widget_1), "departmentLabel_");
    ui_.departmentLabel_->setMinimumWidth(10);
    // Plain text, so a department name with markup characters shows as written.
    ui_.departmentLabel_->setTextFormat(Qt::PlainText);
    ui_.departmentLabel_->setStyleSheet(TextSheet(HeaderTextColor()));
    first->addWidget(ui_.departmentLabel_);
    first->addItem(new QSpacerItem(1, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    rows->addLayout(first);
    auto* second = Named(new QHBoxLayout, "horizontalLayout_4");
    second->setSpacing(6);
    // Has no content of its own: PaintTeamLabel draws the badge in it, and UpdateHeaderLayout sets
    // its width.
    ui_.teamWidget_ = Named(new QWidget(ui_.widget_1), "teamWidget_");
    ui_.teamWidget_->setMinimumSize(20, 20);
    second->addWidget(ui_.teamWidget_);
    ui_.dateWidget_ = Named(new QLabel(ui_.widget_1), "dateWidget_");
    ui_.dateWidget_->setMinimumWidth(30);
    ui_.dateWidget_->setStyleSheet(TextSheet(HeaderTextColor(), "text-align: left;"));
    second->addWidget(ui_.dateWidget_);
    ui_.statusWidget_ = Named(new QLabel(ui_.widget_1), "statusWidget_");
    ui_.statusWidget_->setStyleSheet(TextSheet(HeaderTextColor(), "text-align: right;"));
    second->addWidget(ui_.statusWidget_);
    // The "-" separator and the read count beside it are shown only for the user's own notes
    // (UpdateView).
    ui_.readWidgetBar_ = Named(new QLabel(QStringLiteral("-"), ui_.widget_1), "readWidgetBar_");
    ui_.readWidgetBar_->setAlignment(Qt::AlignCenter);
    ui_.readWidgetBar_->setStyleSheet(TextSheet(HeaderTextColor()));
    second->addWidget(ui_.readWidgetBar_);
    ui_.readWidget_ = Named(new QPushButton(ui_.widget_1), "readWidget_");
    ui_.readWidget_->setCursor(Qt::PointingHandCursor);
    ui_.readWidget_->setStyleSheet(HeaderButtonSheet(HeaderTextColor(), ""));
    second->addWidget(ui_.readWidget_);
    second->addItem(new QSpacerItem(1, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    rows->addLayout(second);
    header->addLayout(rows);
    // Writes the new button into the ui_ slot passed by reference, then adds it to the header row.
    const auto headerButton = [this, header](QPushButton*& button, const char* name, const QString& text) {
        button = Named(new QPushButton(text, ui_.widget_1), name);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(HeaderButtonSheet(HeaderTextColor(), ""));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        header->addWidget(button);
    };
    headerButton(ui_.goButton_, "goButton_", tr("→ Go"));
    ui_.goButton_->setFixedWidth(85);
    headerButton(ui_.backupButton_, "backupButton_", tr("Backup"));
    headerButton(ui_.deleteButton_, "deleteButton_", tr("Delete note"));
}

// Right-aligned row of skinned buttons, all sharing one skin pixmap loaded once, each wired to its
// slot.
void NoteWidget::BuildButtons()
{
    auto* row = Named(new QHBoxLayout(ui_.widget_2), "horizontalLayout_2");
    row->setSpacing(6);
    row->setContentsMargins(-1, 10, 10, 10);
    row->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    const QPixmap skin = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_round_white_s.png"));
    // Captures skin and row by reference; it is used only while BuildButtons runs.
    const auto button = [&](QSkinButton*& target, const char* name, const QString& text, void (NoteWidget::*slot)()) {
        target = Named(new QSkinButton(ui_.widget_2), name);
        target->setText(text);
        target->SetFontPointSize(kNoteTextPoints);
        // The 15 px ends are the same 15 reserved on each side in the width computed below.
        target->SetStretchWidths(15, 1, 15);
        target->SetSkinPixmap(skin, false);
        connect(target, &QPushButton::clicked, this, slot);
        row->addWidget(target);
    };
    button(ui_.reserveCancelButton_, "reserveCancelButton_", tr("Cancel "), &NoteWidget::OnReserveCancelButtonClicked);
    // Only a minimum size: UpdateView later renames it "Cancel reservation", so its width must
    // follow the text.
    ui_.reserveCancelButton_->setMinimumSize(74, 30);
    ui_.reserveCancelButton_->hide();
    button(ui_.resendButton_, "resendButton_", tr("Re-send"), &NoteWidget::OnResendButtonClicked);
    button(ui_.replyAllButton_, "replyAllButton_", tr("Reply all"), &NoteWidget::OnReplyAllButtonClicked);
    button(ui_.replyButton_, "replyButton_", tr("Reply"), &NoteWidget::OnReplyButtonClicked);
    button(ui_.forwardButton_, "forwardButton_", tr("Forwarding"), &NoteWidget::OnForwardButtonClicked);
    // 74 x 30, or wider where the (translated) text needs it beside the skin's rounded ends.
    for (QSkinButton* fixed : {ui_.resendButton_, ui_.replyAllButton_, ui_.replyButton_, ui_.forwardButton_}) {
        // Example: text 60 px wide gives qMax(74, 60 + 30) = 90 px; text 30 px wide gives 74 px.
        const int textWidth = QFontMetrics(fixed->font()).horizontalAdvance(fixed->text());
        fixed->setFixedSize(qMax(74, textWidth + 2 * 15), 30);
    }
}

// Mode 0 is the standalone viewer (Escape closes it, delete shown); mode 1 shows the go button,
// which opens the note through NoteHost, and UpdateView hides the bottom row. Any other value only
// stores the mode. Backup visibility is re-read from EditionConfig on every call and is hidden
// when there is no instance.
void NoteWidget::SetViewMode(int mode)
{
    viewMode_ = mode;
    if (mode == 0) {
        addAction(closeAction_);
        ui_.goButton_->hide();
        ui_.deleteButton_->show();
    } else if (mode == 1) {
        removeAction(closeAction_);
        ui_.goButton_->show();
        ui_.deleteButton_->hide();
    }
    const EditionConfig* edition = EditionConfig::GetInstance();
    ui_.backupButton_->setVisible(edition && edition->backup_);
}

// Non-empty text replaces the whole note area with the centred message; empty text brings the note
// area back and hides the label.
void NoteWidget::SetMessage(const QString& text)
{
    ui_.errorMsgLabel_->setText(text);
    ui_.baseWidget_->setVisible(text.isEmpty());
    ui_.errorMsgLabel_->setVisible(!text.isEmpty());
}

// Passes all arguments unchanged to MakeRecipientNames; text and toolTip are outputs.
void NoteWidget::MakeRecipientsText(quint64 team, const QVector<note_to_info>& to, int limit, QString& text,
                                    QString& toolTip)
{
    MakeRecipientNames(team, to, limit, text, toolTip);
}

bool NoteWidget::IsOwnNote() const
{
    // A user index of 0 never counts as own, even if MyUserIndex returns 0.
    return note_.user != 0 && note_.user == NoteHost::MyUserIndex();
}

void NoteWidget::ShowNote(quint64 note)
{
    // Id 0 is ignored, so event() calling this with no note set does nothing.
    if (note == 0)
        return;
    // A quicker selection drops the request before it (and a post preview on its way).
    api_.Clear();
    tooltipBusy_ = false;
    ClearView();
    note_.note = note;
    // OnNoteLoaded and its queued step compare each reply with this; a reply for any other id is
    // dropped.
    askedNote_ = note;
    get_note_Arg arg;
    arg.note = note;
    // requested_ is set only once a call has started, so if starting fails, event() tries again on
    // the next window activation.
    if (ApiCallTo(&api_, &Holvikapi::get_note, arg, this, &NoteWidget::OnNoteLoaded))
        requested_ = true;
}

void NoteWidget::SetNoteInfo(const notes_info& note)
{
    // Fills note_ from a summary without asking the server. ClearView hides the note area, so
    // nothing shows until the full note loads, which event() starts on first activation.
    if (note.note == 0)
        return;
    ClearView();
    note_ = note_info();
    // Resets note_ first, then copies only the notes_info part, so fields that exist only in
    // note_info stay at their defaults.
    static_cast<notes_info&>(note_) = note;
    teamName_ = TeamPool::GetTeamName(note.team);
    const user_info* sender = TeamPool::GetUser(note.team, note.user, 0);
    if (!sender)
        return;
    // The title is set only when TeamPool knows the sender.
    setWindowTitle(QStringLiteral("%1: %2 [%3]").arg(tr("Note"), sender->name, teamName_));
}

bool NoteWidget::event(QEvent* e)
{
    // Lazy load: a window given only SetNoteInfo fetches its note the first time it is activated.
    if (e->type() == QEvent::WindowActivate && !requested_)
        ShowNote(note_.note);
    return QWidget::event(e);
}

// Note and team come from note_; the user is the reader for a read event or the sender for a
// deleted one.
get_events_Ret::Event_Note NoteWidget::NoteEvent(quint64 user) const
{
    get_events_Ret::Event_Note event;
    event.note = note_.note;
    event.team = note_.team;
    event.user = user;
    return event;
}

void NoteWidget::OnNoteLoaded(const get_note_Ret& ret)
{
    if (ret.arg.note != askedNote_)
        return;
    // Errors, notes of a type other than 2 and empty bodies go straight to TakeNote, with no
    // cleaning.
    if (ret.http_result != 0 || ret.note.type != 2 || ret.note.content.isEmpty()) {
        TakeNote(ret);
        return;
    }
    // Cleaning another user's markup took 20-50 ms of the GUI thread for a 100 KB note: it runs
    // beside it, and the note is taken in once it is done (unless another note was asked for, or
    // the window went, meanwhile).
    const QPointer<NoteWidget> self(this);
    // The task holds copies of ret and a QPointer and never touches the widget on the pool thread.
    QThreadPool::globalInstance()->start([self, ret] {
        CleanBody body;
        body.source = ret.note.content;
        body.stripped = StripPastedHtml(body.source);
        body.clean = CleanPastedHtmlStyles(body.stripped, &body.parsed);
        body.ready = true;
        // With no application object left, the cleaned result is dropped.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // Queued to the application object, so this lambda runs on the GUI thread, where self and
        // askedNote_ can be checked.
        QMetaObject::invokeMethod(app, [self, ret, body] {
            if (!self || ret.arg.note != self->askedNote_)
                return;
            // Stored before TakeNote, so SetBody finds it ready for the same content and does not
            // clean it again.
            self->cleanBody_ = body;
            self->TakeNote(ret);
        }, Qt::QueuedConnection);
    });
}

void NoteWidget::TakeNote(const get_note_Ret& ret)
{
    NoteHost* host = NoteHost::Get();
    NotifyWidget* panel = host ? host->GetNotifyWidget() : nullptr;
    // Success: store, show, refresh the notification panel, and tell the note box that the current
    // user has read the note.
    if (ret.http_result == 0) {
        note_ = ret.note;
        // The id comes from the request, the same one askedNote_ matched.
        note_.note = ret.arg.note;
        UpdateView();
        if (panel)
            panel->RequestNews();
        if (NoteBoxDlg* box = host ? host->GetNoteBoxDlg() : nullptr) {
            const get_events_Ret::Event_Note read = NoteEvent(host->GetMyUserIndex());
            box->OnEventReadNote(&read);
        }
        return;
    }
    // Failures other than 403 leave the view as ClearView left it, with nothing shown.
    if (ret.http_result != 403)
        return;
    if (panel)
        panel->RequestNews();
    note_.note = ret.arg.note;
    // Copied into the lambda; the pointer emitted below points at that copy and is valid only
    // during the emit.
    const get_events_Ret::Event_Note gone = NoteEvent(note_.user);
    // The box opens after the library's callback has returned.
    QTimer::singleShot(0, this, [this, gone] {
        MsgBox::Information(this, tr("Notice"), tr("This note cannot be confirmed."));
        // close() may end in the widget's deletion, so the QPointer is checked before emitting.
        const QPointer<NoteWidget> alive(this);
        if (viewMode_ != 1)
            close();
        if (alive)
            emit sig_NoteDeleted(&gone);
    });
}

void NoteWidget::ClearView()
{
    // Empties every part and re-fits the heights to nothing. Both the note area and the message
    // label end up hidden, so the widget shows nothing until UpdateView or SetMessage. cleanBody_
    // is kept; SetBody compares its source with the content.
    note_ = note_info();
    ui_.nameWidget_->setText(QString());
    ui_.departmentLabel_->setText(QString());
    ui_.dateWidget_->setText(QString());
    ui_.readWidget_->setText(QString());
    ui_.title_->setToolTip(QString());
    ui_.contentsBrowser_->clear();
    ui_.contentsBrowser_->SetTagRanges({});
    AdjustContentsHeight();
    ui_.imageListWidget_->clear();
    ui_.fileListWidget_->Clear();
    AdjustImageListHeight();
    AdjustFileListHeight();
    for (QWidget* widget : {static_cast<QWidget*>(ui_.baseWidget_), static_cast<QWidget*>(ui_.errorMsgLabel_),
                            static_cast<QWidget*>(ui_.replyAllButton_), static_cast<QWidget*>(ui_.replyButton_),
                            static_cast<QWidget*>(ui_.forwardButton_), static_cast<QWidget*>(ui_.resendButton_)})
        widget->hide();
}

void NoteWidget::UpdateView()
{
    if (note_.note == 0)
        return;
    ui_.errorMsgLabel_->hide();
    ui_.baseWidget_->show();
    // Own notes get the read count and resend; other users' notes get reply, forward and, with
    // more than one recipient, reply all.
    const bool own = IsOwnNote();
    ui_.readWidgetBar_->setVisible(own);
    ui_.readWidget_->setVisible(own);
    ui_.resendButton_->setVisible(own);
    ui_.replyAllButton_->setVisible(!own && note_.to.size() > 1);
    ui_.replyButton_->setVisible(!own);
    ui_.forwardButton_->setVisible(!own);

    // An unknown sender falls back to the unknown-user entry; if that is null too, name,
    // department and picture stay as ClearView left them.
    const user_info* sender = TeamPool::GetUser(note_.team, note_.user, 0);
    if (!sender)
        sender = TeamPool::GetUnknownUser();
    if (sender) {
        ui_.nameWidget_->setText(sender->name);
        ui_.departmentLabel_->setText(sender->department.name);
        // Requested through api_, so pending requests go with api_.Clear(); PaintProfilePicture
        // reads the cached thumb by the same team, user and side.
        PixPool::GetInstance()->RequestProfileThumb(&api_, note_.team, note_.user, kNoteProfileThumbSide, ui_.profile_);
    }
    teamName_ = TeamPool::GetTeamName(note_.team);
    // After teamName_ is set, since the badge width depends on it.
    UpdateHeaderLayout();
    setWindowTitle(QStringLiteral("%1: %2 [%3]").arg(tr("Note"), sender ? sender->name : QString(), teamName_));

    // A non-zero sendtime (scheduled send) replaces the creation time. For own scheduled notes,
    // status 1 swaps delete and resend for a cancel-reservation button, and statuses 2 to 4 show
    // their label; other statuses leave the status label unchanged. Scheduled notes from others
    // hide it.
    uint date = uint(note_.created);
    if (note_.sendtime != 0) {
        date = note_.sendtime;
        if (own) {
            switch (note_.status) {
            case 1:
                ui_.statusWidget_->setText(tr("Reservation"));
                ui_.statusWidget_->show();
                ui_.deleteButton_->hide();
                ui_.resendButton_->hide();
                ui_.reserveCancelButton_->setText(tr("Cancel reservation"));
                ui_.reserveCancelButton_->show();
                break;
            case 2:
            case 3:
            case 4:
                ui_.statusWidget_->setText(note_.status == 2 ? tr("Complete") : note_.status == 3 ? tr("Cancel") : tr("Failure"));
                ui_.statusWidget_->show();
                ui_.reserveCancelButton_->hide();
                break;
            default:
                break;
            }
        } else {
            ui_.statusWidget_->hide();
        }
    } else {
        ui_.statusWidget_->hide();
        ui_.reserveCancelButton_->hide();
    }
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(date));
    ui_.dateWidget_->setText(CommonUtil::FormatDashedDateTime(time.date(), time));
    // Mode 1 hides the whole bottom row, overriding the choices above.
    if (viewMode_ == 1) {
        for (QWidget* button : {ui_.reserveCancelButton_, ui_.resendButton_, ui_.replyAllButton_, ui_.replyButton_,
                                ui_.forwardButton_})
            button->hide();
    }
    // Example: three recipients, two with a non-zero readtime, gives "2 read".
    int read = 0;
    for (const note_to_info& to : note_.to)
        read += to.readtime != 0;
    ui_.readWidget_->setText(tr("%0 read").replace(QStringLiteral("%0"), QString::number(read)));
    // Title and recipients are filled before the body; the body is then laid out and its height
    // fitted.
    UpdateTitle();
    ui_.title_->setToolTip(PlainTextToolTip(note_.title));
    UpdateRecipientsLine();
    SetBody();
    AdjustContentsHeight();

    ui_.fileListWidget_->Clear();
    ui_.fileListWidget_->SetTeamIndex(note_.team);
    ui_.fileListWidget_->SetKeyword(searchKeyword_);
    // Every file goes to the file list; files of type 2 or 3 also go to the image list.
    for (const file_info& file : note_.files) {
        ui_.fileListWidget_->show();
        ui_.fileListWidget_->AddFile(file);
        if (file.type == 2 || file.type == 3) {
            ui_.imageListWidget_->show();
            ui_.imageListWidget_->AddImageItem(file);
        }
    }
    AdjustImageListHeight();
    AdjustFileListHeight();
    // Deferred to the next event-loop pass, so the layouts have settled before the visible
    // rectangle is reported.
    QTimer::singleShot(0, this, [this] { OnScrollVisibleRect(ui_.scrollArea->viewport()->rect()); });
}

void NoteWidget::SetBody()
{
    QTextDocument* document = ui_.contentsBrowser_->document();
    if (note_.type == 2) {
        // Another user's markup: only what the pasted-HTML rules keep; the document loads nothing
        // from outside.
        if (!cleanBody_.ready || cleanBody_.source != note_.content) {
            cleanBody_.ready = true;
            cleanBody_.source = note_.content;
            cleanBody_.stripped = StripPastedHtml(note_.content);
            cleanBody_.clean = CleanPastedHtmlStyles(cleanBody_.stripped, &cleanBody_.parsed);
        }
        // When cleaning could not parse the markup, the stripped text is shown as plain text
        // instead.
        if (cleanBody_.parsed)
            document->setHtml(cleanBody_.clean);
        else
            document->setPlainText(PlainTextOfMarkup(cleanBody_.stripped));
    } else {
        document->setPlainText(note_.content);
    }
    // Both paths get emoji as 18 x 18 images before mentions are parsed.
    CommonUtil::ReplaceEmojiWithImages(document, 18, 18);
    QVector<quint64> mentions;
    for (const qint64 user : note_.tagusers)
        mentions.append(quint64(user));
    QVector<TagRange> ranges;
    CommonUtil::ParseMarkupInDocument(document, mentions, ranges);
    // Only plain-text bodies get their URLs turned into links; markup bodies keep the links they
    // already have.
    if (note_.type != 2)
        CommonUtil::LinkifyUrls(document);
    ui_.contentsBrowser_->SetTagRanges(ranges);
    // One edit block: the document lays itself out once for all tags, not once a tag.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const TagRange& range : qAsConst(ranges)) {
        cursor.setPosition(range.start);
        cursor.setPosition(range.end, QTextCursor::KeepAnchor);
        // Ranges of kind 2 get MentionCharFormat(false); every other kind gets true.
        cursor.mergeCharFormat(CommonUtil::MentionCharFormat(range.kind != 2));
    }
    cursor.endEditBlock();
    // Last, so keyword highlighting lies over the mention formats.
    HighlightKeyword(document);
}

void NoteWidget::HighlightKeyword(QTextDocument* document) const
{
    // No keyword leaves the document untouched.
    if (searchKeyword_.isEmpty())
        return;
    QTextCharFormat highlight;
    // 75 is QFont::Bold.
    highlight.setFontWeight(75);
    highlight.setBackground(KeywordHighlightColor());
    CommonUtil::HighlightWords(document, highlight, {searchKeyword_});
}

void NoteWidget::UpdateHeaderLayout()
{
    const int textWidth =
        CommonUtil::TextBoundingRectWithFont(teamFont_, rect(), Qt::AlignLeft | Qt::AlignTop, teamName_).width();
    // Example at scale 1: width 600 for an own note leaves 600 - 135 - 200 = 265. A 100 px name
    // gives a 120 px badge, a 300 px name is capped at 265, and a window so narrow that room is
    // negative gives 0.
    const int room = width() - DpiUtil::Scale(135) - DpiUtil::Scale(IsOwnNote() ? 200 : 130);
    ui_.teamWidget_->setFixedWidth(qMax(0, qMin(textWidth + DpiUtil::Scale(20), room)));
}

void NoteWidget::UpdateTitle()
{
    if (note_.note == 0) {
        ui_.title_->setPlainText(QString());
        return;
    }
    // Elided to the viewport width minus 20; the viewport narrows when the vertical bar appears,
    // which is why OnScrollShowHide calls this. setPlainText drops all formatting, so highlighting
    // is applied again on each call.
    ui_.title_->setPlainText(CommonUtil::ElideTextWithFont(ui_.title_->font(), note_.title, Qt::ElideRight,
                                                           ui_.scrollArea->viewport()->width() - DpiUtil::Scale(20)));
    HighlightKeyword(ui_.title_->document());
}

void NoteWidget::UpdateRecipientsLine()
{
    QString text;
    QString toolTip;
    MakeRecipientsText(note_.team, note_.to, kRecipientNameLimit, text, toolTip);
    // Elided to the widget width minus 90, leaving room for the label; the full list goes in the
    // tooltip, and " > " is appended after eliding.
    const QString shown = ui_.toWidget_->fontMetrics().elidedText(text, Qt::ElideRight, width() - DpiUtil::Scale(90));
    ui_.toWidget_->setText(shown + QStringLiteral(" > "));
    ui_.toWidget_->setToolTip(PlainTextToolTip(toolTip));
}

void NoteWidget::AdjustContentsHeight()
{
    QTextDocument* document = ui_.contentsBrowser_->document();
    // Setting a width lays the whole text out again, even the same width (a 100 KB note: 15-30 ms);
    // at an unchanged width the layout is current.
    if (document->textWidth() != qreal(ui_.contentsBrowser_->width()))
        document->setTextWidth(ui_.contentsBrowser_->width());
    // Example: a document 143.6 px tall gives a fixed height of 144 + 2 = 146.
    ui_.contentsBrowser_->setFixedHeight(qRound(document->size().height()) + 2);
}

void NoteWidget::AdjustImageListHeight()
{
    // An empty list is hidden; otherwise it is shown, fixed to its content height plus 2 and laid
    // out at once.
    if (ui_.imageListWidget_->count() == 0) {
        ui_.imageListWidget_->hide();
        return;
    }
    ui_.imageListWidget_->show();
    ui_.imageListWidget_->setFixedHeight(ui_.imageListWidget_->GetListHeight() + 2);
    ui_.imageListWidget_->doItemsLayout();
}

void NoteWidget::AdjustFileListHeight()
{
    // Same rule as the image list: hidden when empty, otherwise fixed to GetListHeight() + 2.
    if (ui_.fileListWidget_->count() == 0) {
        ui_.fileListWidget_->hide();
        return;
    }
    ui_.fileListWidget_->show();
    ui_.fileListWidget_->setFixedHeight(ui_.fileListWidget_->GetListHeight() + 2);
    ui_.fileListWidget_->doItemsLayout();
}

void NoteWidget::resizeEvent(QResizeEvent* event)
{
    // Every width-dependent step runs again after the base handling.
    QWidget::resizeEvent(event);
    UpdateHeaderLayout();
    UpdateTitle();
    UpdateRecipientsLine();
    AdjustContentsHeight();
    AdjustImageListHeight();
    AdjustFileListHeight();
}

void NoteWidget::OnScrollShowHide()
{
    // The scroll bar appearing or vanishing changes the viewport width, so the title and all
    // heights are re-fitted.
    UpdateTitle();
    AdjustContentsHeight();
    AdjustImageListHeight();
    AdjustFileListHeight();
}

bool NoteWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only paint events of the two watched widgets are handled here, and they are consumed, so
    // profile_'s own button painting never runs; every other event passes on.
    if (event->type() != QEvent::Paint)
        return false;
    if (watched == ui_.profile_)
        return PaintProfilePicture();
    if (watched == ui_.teamWidget_)
        return PaintTeamLabel();
    return false;
}

bool NoteWidget::PaintProfilePicture()
{
    QPixmap picture =
        PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(note_.team, note_.user, kNoteProfileThumbSide), false);
    // The default picture shows until the thumb is in PixPool's cache.
    if (picture.isNull())
        picture = defaultProfilePixmap_;
    QPainter painter(ui_.profile_);
    CommonUtil::DrawCircularPixmap(&painter, ui_.profile_->rect(), picture);
    return true;
}

bool NoteWidget::PaintTeamLabel()
{
    QPainter painter(ui_.teamWidget_);
    const QRect r = ui_.teamWidget_->rect();
    CommonUtil::DrawStretchedPixmap(&painter, r, teamLabelPixmap_, 10, 1, 10);
    // The stretched pill keeps 10 px ends; the name is inset 8 px on each side and elided to that.
    // Example: a 120 px badge leaves 104 px for the name.
    const QRect area = r.adjusted(8, 0, -8, 0);
    const QString text = CommonUtil::ElideTextWithFont(teamFont_, teamName_, Qt::ElideRight, area.width());
    const QRect bounds = CommonUtil::TextBoundingRectWithFont(teamFont_, area, Qt::AlignLeft | Qt::AlignVCenter, text);
    // The badge picture is a filled white pill: the name goes on it in the brand colour, as in the
    // chat window's title (white would not show).
    CommonUtil::DrawTextWithFont(&painter, bounds, Qt::AlignLeft | Qt::AlignVCenter, text, teamFont_, KitStyle::Brand());
    return true;
}

void NoteWidget::setVisible(bool visible)
{
    // Placed before the window shows: the positioner takes the geometry of a shown viewer as the
    // one the next viewer cascades from.
    if (visible && !placed_) {
        placed_ = true;
        RestorePlacement();
    }
    QWidget::setVisible(visible);
}

void NoteWidget::RestorePlacement()
{
    CommonUtil::SetMenuStyle(this);
    // A window shown minimised asks for the user's attention instead.
    if (isMinimized())
        QApplication::alert(this, 0);
    UserConfig* config = UserConfig::GetInstance();
    // The saved geometry is used only when MaintainLayout is on; otherwise an empty array leaves
    // placement to the positioner.
    positioner_->Place(config && config->MaintainLayout() ? config->NoteWidgetGeometry() : QByteArray());
}

void NoteWidget::closeEvent(QCloseEvent* event)
{
    // A backup dialog still open is closed along with the note and forgotten.
    if (QWidget* backup = backupDialog_.data())
        backup->close();
    backupDialog_ = nullptr;
    UserConfig* config = UserConfig::GetInstance();
    // Saved only when MaintainLayout is on; RestorePlacement reads it back on the next first show.
    if (config && config->MaintainLayout())
        config->SetNoteWidgetGeometry(saveGeometry());
    QWidget::closeEvent(event);
}
