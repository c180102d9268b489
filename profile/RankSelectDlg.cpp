/*
 * A dialog that shows a team's job titles and positions as two checklists side by side, each
 * topped by an info bar that this dialog paints through an event filter with the column title and
 * the checked count. At first show it requests the job titles. Their reply fills the left list,
 * sorted by name and pre-checked from the given indexes, and only then are the positions
 * requested. Failures stop the wait cursor and post an error box. Select copies the checked
 * indexes back into jobTitles_ and positions_ and closes with QMessageBox::Ok, unless both lists
 * are empty.
 */
#include "profile/RankSelectDlg.h"

#include "api/ApiCallTo.h"
#include "api/TeamRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "profile/ProfileStyle.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/SimpleCheckListWidget.h"

#include <QtCore/QTimer>
#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

using namespace ProfileStyle;

// A plain, zero-width frame styled by the kit as a separator line.
QFrame* MakeLine(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(0);
    line->setStyleSheet(KitStyle::LineSheet());
    return line;
}

// Edition type 4 renames positions to appointments in the window title and the right info bar.
bool IsAppointmentEdition()
{
    return EditionConfig::GetInstance()->editionType_ == 4;
}

// By name, by UTF-16 code units: not locale-aware, upper case first.
template <class Entry>
void SortByName(QVector<Entry>& entries)
{
    // A stable sort keeps the service's order among equal names. Case sensitivity means "Zeta"
    // sorts before "apple", because 'Z' (0x5A) is below 'a' (0x61).
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0; });
}

}  // namespace

RankSelectDlg::RankSelectDlg(quint64 team, const QVector<quint64>& jobTitles, const QVector<quint64>& positions,
                             QWidget* parent)
    : QDialog(parent)
    , teamIndex_(team)
    , jobTitles_(jobTitles)
    , positions_(positions)
{
    BuildForm();
    okButton_->setText(tr("Select"));
    cancelButton_->setText(tr("Cancel"));
    KitStyle::ApplySkin(okButton_, KitStyle::RoundBlue());
    KitStyle::ApplySkin(cancelButton_, KitStyle::RoundWhite());
    connect(okButton_, &QAbstractButton::clicked, this, &RankSelectDlg::OnOkButtonClicked);
    connect(cancelButton_, &QAbstractButton::clicked, this, &RankSelectDlg::OnCancelButtonClicked);
    // The filters route each info bar's paint events to PaintInfoBar. The check-change connections
    // repaint a bar so its count follows every check.
    jobtitleInfoWidget_->installEventFilter(this);
    positionInfoWidget_->installEventFilter(this);
    connect(jobtitleListWidget_, &SimpleCheckListWidget::sig_checkChanged, jobtitleInfoWidget_,
            QOverload<>::of(&QWidget::update));
    connect(positionListWidget_, &SimpleCheckListWidget::sig_checkChanged, positionInfoWidget_,
            QOverload<>::of(&QWidget::update));
    setWindowTitle(IsAppointmentEdition() ? tr("Add JobTitle/Appointment") : tr("Add JobTitle/Position"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    DpiUtil::ScaleWidgetTree(this);
}

RankSelectDlg::~RankSelectDlg()
{
    // The request may still be pending when the dialog is closed, so a running wait cursor is
    // stopped here.
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
}

void RankSelectDlg::BuildForm()
{
    setObjectName(QStringLiteral("RankSelectDlg"));
    resize(kChooserWidth, kChooserHeight);
    setMinimumSize(kChooserWidth, kChooserHeight);
    setStyleSheet(QStringLiteral("QDialog#RankSelectDlg{ background-color: %1; }").arg(KitStyle::Sheet(WindowFill())));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    // Layout from top to bottom: a line, two columns split by a vertical line, a line, then the
    // button row centred between two expanding spacers.
    outer->addWidget(MakeLine(this, "line_5", QFrame::HLine));

    auto* columns = new QHBoxLayout;
    columns->setObjectName(QStringLiteral("horizontalLayout"));
    columns->setSpacing(0);
    // Builds one column, an info bar 50 pixels high, a line and a checklist, and stores the new
    // widgets through the two out-pointers into the members.
    auto makeSide = [this](const char* layoutName, const char* infoName, const char* lineName, const char* listName,
                           QWidget** info, SimpleCheckListWidget** list) {
        auto* side = new QVBoxLayout;
        side->setObjectName(QLatin1String(layoutName));
        side->setSpacing(0);
        *info = new QWidget(this);
        (*info)->setObjectName(QLatin1String(infoName));
        (*info)->setFixedHeight(50);
        *list = new SimpleCheckListWidget(this);
        (*list)->setObjectName(QLatin1String(listName));
        (*list)->setFrameShape(QFrame::NoFrame);
        side->addWidget(*info);
        side->addWidget(MakeLine(this, lineName, QFrame::HLine));
        side->addWidget(*list);
        return side;
    };
    columns->addLayout(makeSide("leftLayout_", "jobtitleInfoWidget_", "line_3", "jobtitleListWidget_",
                                &jobtitleInfoWidget_, &jobtitleListWidget_));
    columns->addWidget(MakeLine(this, "line_2", QFrame::VLine));
    QVBoxLayout* right = makeSide("rightLayout_", "positionInfoWidget_", "line_4", "positionListWidget_",
                                  &positionInfoWidget_, &positionListWidget_);
    // The right column keeps its right margin but has no left or bottom margin.
    right->setContentsMargins(0, right->contentsMargins().top(), right->contentsMargins().right(), 0);
    columns->addLayout(right);
    outer->addLayout(columns);
    outer->addWidget(MakeLine(this, "line", QFrame::HLine));

    auto* buttonWidget = new QWidget(this);
    buttonWidget->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget->setFixedHeight(60);
    auto* buttons = new QHBoxLayout(buttonWidget);
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttons->setSpacing(10);
    buttons->setContentsMargins(buttons->contentsMargins().left(), 10, buttons->contentsMargins().right(), 10);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Neither button is auto-default, so focus alone never makes one the dialog's default.
    for (QSkinButton** button : {&okButton_, &cancelButton_}) {
        *button = new QSkinButton(buttonWidget);
        (*button)->setObjectName(QLatin1String(button == &okButton_ ? "okButton_" : "cancelButton_"));
        (*button)->setFixedSize(120, 40);
        (*button)->setAutoDefault(false);
        buttons->addWidget(*button);
    }
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addWidget(buttonWidget);
}

void RankSelectDlg::showEvent(QShowEvent* event)
{
    // The lists are loaded once; later shows keep what was loaded and checked.
    if (firstShow_) {
        firstShow_ = false;
        RequestJobTitles();
    }
    QDialog::showEvent(event);
}

void RankSelectDlg::ReportRefused()
{
    waitCursor_.Stop();
    // The box is posted through a zero timer so that it opens after the current call has returned.
    QTimer::singleShot(0, this, [this] {
        MsgBox::Information(this, EditionConfig::GetProductName(),
                            tr("An error occurred while communicating with the server."), QMessageBox::Ok);
    });
}

void RankSelectDlg::RequestJobTitles()
{
    // With team 0 nothing is requested, and both lists stay empty.
    if (teamIndex_ == 0)
        return;
    waitCursor_.Start();
    get_team_jobtitle_Arg arg;
    arg.team = teamIndex_;
    if (!ApiCallTo(&api_, &Holvikapi::get_team_jobtitle, arg, this, &RankSelectDlg::_get_team_jobtitle_finished_callback))
        ReportRefused();
}

void RankSelectDlg::RequestPositions()
{
    if (teamIndex_ == 0)
        return;
    waitCursor_.Start();
    get_team_position_Arg arg;
    arg.team = teamIndex_;
    if (!ApiCallTo(&api_, &Holvikapi::get_team_position, arg, this, &RankSelectDlg::_get_team_position_finished_callback))
        ReportRefused();
}

void RankSelectDlg::_get_team_jobtitle_finished_callback(const get_team_jobtitle_Ret& ret)
{
    // The positions are requested only from here, so failed job titles leave the right list
    // unloaded as well.
    waitCursor_.Stop();
    if (ret.http_result != 0) {
        QTimer::singleShot(0, this, [this] { MsgBox::Information(this, tr("error"), tr("unknown error."), QMessageBox::Ok); });
        return;
    }
    // The reply is copied before sorting. Each entry is checked when its index was among the given
    // ones, and given indexes the service no longer lists are never added, so they are lost on
    // Select.
    QVector<jobtitle_info> entries = ret.jobtitles;
    SortByName(entries);
    for (const jobtitle_info& entry : entries)
        jobtitleListWidget_->AddItem(entry.name, entry.index, jobTitles_.contains(entry.index));
    jobtitleInfoWidget_->update();
    RequestPositions();
}

void RankSelectDlg::_get_team_position_finished_callback(const get_team_position_Ret& ret)
{
    waitCursor_.Stop();
    if (ret.http_result != 0) {
        QTimer::singleShot(0, this, [this] { MsgBox::Information(this, tr("error"), tr("unknown error."), QMessageBox::Ok); });
        return;
    }
    QVector<position_info> entries = ret.positions;
    SortByName(entries);
    for (const position_info& entry : entries)
        positionListWidget_->AddItem(entry.name, entry.index, positions_.contains(entry.index));
    positionInfoWidget_->update();
}

bool RankSelectDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && (watched == jobtitleInfoWidget_ || watched == positionInfoWidget_)) {
        PaintInfoBar(static_cast<QWidget*>(watched));
        // Returning true stops the bar's own paint handling after PaintInfoBar has drawn it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RankSelectDlg::PaintInfoBar(QWidget* bar)
{
    QPainter painter(bar);
    QRect area = bar->rect();
    painter.fillRect(area, WindowFill());
    const bool left = bar == jobtitleInfoWidget_;
    const QString title = left ? tr("JobTitle") : IsAppointmentEdition() ? tr("Appointment") : tr("Position");
    const SimpleCheckListWidget* list = left ? jobtitleListWidget_ : positionListWidget_;
    // The count is put in place of "%0" by plain replacement. Three checked rows, for example,
    // read "3 item selected".
    const QString count = tr("%0 item selected").replace(QLatin1String("%0"), QString::number(list->GetCheckedCount()));
    const int pad = DpiUtil::Scale(kInfoBarPad);
    const QRect drawn = CommonUtil::DrawText(&painter, area.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                             title, kButtonPoints, false, ValueText(), false, true);
    // The count starts where the drawn title ends, plus a scaled gap, so it always follows the
    // title whatever its width.
    area.setLeft(drawn.right());
    CommonUtil::DrawText(&painter, area.adjusted(DpiUtil::Scale(kInfoBarGap), 0, -pad, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, count, kButtonPoints, false, AccentText());
}

void RankSelectDlg::OnOkButtonClicked()
{
    // The stored lists are overwritten before the emptiness check, so they already hold the empty
    // result when the dialog stays open.
    jobTitles_.clear();
    jobtitleListWidget_->GetCheckedIds(jobTitles_);
    positions_.clear();
    positionListWidget_->GetCheckedIds(positions_);
    if (jobTitles_.isEmpty() && positions_.isEmpty()) {
        MsgBox::Information(this, tr("Notice"), tr("No item selected. please try again."), QMessageBox::Ok);
        return;
    }
    // QMessageBox::Ok is the value 1024 that exec() returns on Select. Cancel returns
    // QMessageBox::Cancel and leaves the stored lists as given.
    done(QMessageBox::Ok);
}

void RankSelectDlg::OnCancelButtonClicked()
{
    done(QMessageBox::Cancel);
}
