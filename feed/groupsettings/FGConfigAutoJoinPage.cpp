/*
 * Builds and runs the automatic invitation settings page. The top toggle enables the middle form,
 * whose three exclusive options pick all colleagues, chosen departments, or chosen job titles and
 * positions. The first show requests the current setting, and OnLoaded fills the controls and
 * lists, sets loaded_ and only then enables Apply. The Add buttons run chooser dialogs through
 * RunChooser and store the picks with SetLists, which repaints the two info widgets; those widgets
 * have no child labels, and eventFilter paints their summaries. ApplyAutoJoin turns the controls
 * back into one request, and OnSaved reports each server code.
 */
#include "feed/groupsettings/FGConfigAutoJoinPage.h"

#include "api/Holvikapi.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "feed/groupsettings/FGConfigPageForm.h"
#include "feed/groupsettings/FGConfigStyle.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedStyle.h"
#include "org/DepartmentSelectDlg.h"
#include "profile/RankSelectDlg.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinRadioButton.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Dialog result that counts as a confirmed choice; any other exec() result drops the chooser's
// picks.
constexpr int kChosen = 0x400;

// Edition type 4 swaps the "Position" wording for "Appointment" in the option text, its label and
// the job summary.
bool AppointmentWording()
{
    return EditionConfig::GetInstance()->editionType_ == 4;
}

// Plain horizontal rule with no line width of its own, drawn by the line sheet; it separates the
// top, middle and button areas.
QFrame* Line(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(0);
    line->setStyleSheet(KitStyle::LineSheet());
    return line;
}

// Runs the chooser, made on the heap as a child of the page, and hands it to `chosen` when the
// user confirmed a choice. A detached group deletes the settings dialog, and the chooser with it,
// while the chooser's loop runs: then nothing more happens.
template <class Chooser, class Chosen>
void RunChooser(Chooser* made, Chosen chosen)
{
    // The guard is taken before exec() so that it also sees a deletion that happens inside the
    // chooser's nested event loop.
    const QPointer<Chooser> chooser(made);
    const int result = chooser->exec();
    if (!chooser)
        return;
    if (result == kChosen)
        chosen(*chooser);
    // The page deletes the chooser as soon as it returns, so each Add click frees its dialog
    // instead of leaving it among the page's children.
    delete chooser.data();
}

}  // namespace

// The radio buttons enable their own Add button directly; the check toggle goes through
// OnAutoJoinCheckToggled, which also resyncs both Add buttons.
FGConfigAutoJoinPage::FGConfigAutoJoinPage(const feedgroup_info* group, QWidget* parent) : FGConfigPage(group, parent)
{
    BuildForm();
    connect(autoJoinCheck_, &QAbstractButton::toggled, this, &FGConfigAutoJoinPage::OnAutoJoinCheckToggled);
    connect(departmentRadioButton_, &QAbstractButton::toggled, departmentAddButton_, &QWidget::setEnabled);
    connect(jobPositionRadioButton_, &QAbstractButton::toggled, jobPositionAddButton_, &QWidget::setEnabled);
    connect(departmentAddButton_, &QAbstractButton::clicked, this, &FGConfigAutoJoinPage::OnDepartmentAddButtonClicked);
    connect(jobPositionAddButton_, &QAbstractButton::clicked, this, &FGConfigAutoJoinPage::OnJobPositionAddButtonClicked);
    connect(cancelButton_, &QAbstractButton::clicked, this, &FGConfigAutoJoinPage::reject);
    connect(applyButton_, &QAbstractButton::clicked, this, &FGConfigAutoJoinPage::ApplyAutoJoin);
    // The info widgets have no children, so without this filter they would paint nothing;
    // eventFilter draws their summaries on each Paint event.
    departmentInfoWidget_->installEventFilter(this);
    jobPositionInfoWidget_->installEventFilter(this);
    // Nothing to save until the setting has arrived: defaults would switch the invitation off.
    applyButton_->setEnabled(false);
}

void FGConfigAutoJoinPage::BuildForm()
{
    using namespace FGConfigPageForm;
    // The fill sheet selects QDialog#FGConfigAutoJoinPage, so it only matches while the object
    // keeps this default name.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FGConfigAutoJoinPage"));
    setWindowTitle(QStringLiteral("FGConfigAutoJoinPage"));
    setStyleSheet(FeedStyle::FillSheet(QStringLiteral("QDialog#FGConfigAutoJoinPage"), FGConfigStyle::PageFill()));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("topWidget_"));
    top->setFixedHeight(100);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setSpacing(0);
    topLayout->setContentsMargins(30, 15, 30, 15);
    autoJoinCheck_ = Toggle(top, "autoJoinCheck_", tr("Set this group feed as an auto-invite group feed."));
    topLayout->addWidget(Centred(top, "checkWidget_", autoJoinCheck_));
    QLabel* info = InfoLabel(top, "topInfoLabel_",
                             tr("When you set up an auto-invite, colleagues who meet the criteria you set are "
                                "automatically invited to this group feed."));
    info->setWordWrap(true);
    topLayout->addWidget(info);

    middleWidget_ = new QWidget(this);
    middleWidget_->setObjectName(QStringLiteral("middleWidget_"));
    // Disabled until the toggle is checked; OnAutoJoinCheckToggled switches it with the toggle.
    middleWidget_->setEnabled(false);
    auto* form = new QFormLayout(middleWidget_);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    form->setContentsMargins(50, 0, 50, 0);
    form->setLabelAlignment(Qt::AlignCenter);
    const auto label = [this](const char* name, const QString& text) {
        QLabel* made = SectionLabel(middleWidget_, name, text, FGConfigStyle::kOptionPointSize, false);
        CommonUtil::SetWidgetColors(made, FGConfigStyle::InfoText(), KitStyle::White());
        return made;
    };
    const auto option = [this](const char* name, const QString& text) {
        QSkinRadioButton* made = Option(middleWidget_, name, text);
        made->setFixedWidth(150);
        return made;
    };
    const auto addButton = [this](const char* name) {
        auto* button = new QSkinButton(middleWidget_);
        button->setObjectName(QLatin1String(name));
        button->setText(tr("Add"));
        button->setFixedSize(100, 30);
        button->SetTextColor(KitStyle::Black());
        button->SetDisabledTextColor(FGConfigStyle::InfoText());
        // The strip holds 30x30 frames at x 0, 31 and 62, one pixel apart; the frame at 62 is
        // passed twice.
        const QPixmap strip(QStringLiteral(":/Holvik/image/btn_line_h30.png"));
        button->SetSkinPixmaps(strip.copy(0, 0, 30, 30), strip.copy(31, 0, 30, 30), strip.copy(62, 0, 30, 30),
                               strip.copy(62, 0, 30, 30));
        button->SetStretchWidths(5, 1, 5);
        // Both Add buttons start disabled and then follow their radio buttons through the toggled
        // connections made in the constructor.
        button->setEnabled(false);
        return button;
    };
    // The info widget is written through the pointer so the caller's member receives it; stretch 1
    // lets it fill the row after the fixed 100-pixel button.
    const auto infoRow = [this](QSkinButton* button, const char* infoName, QWidget** info) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->setContentsMargins(0, 0, 0, 0);
        *info = new QWidget(middleWidget_);
        (*info)->setObjectName(QLatin1String(infoName));
        row->addWidget(button);
        row->addWidget(*info, 1);
        return row;
    };
    allRadioButton_ = option("allRadioButton_", tr("All"));
    departmentRadioButton_ = option("departmentRadioButton_", tr("Division"));
    jobPositionRadioButton_ =
        option("jobPositionRadioButton_", AppointmentWording() ? tr("JobTitle/Appointment") : tr("JobTitle/Position"));
    // The group makes the three options exclusive; none is checked until OnLoaded picks one.
    auto* group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("middleButtonGroup"));
    group->addButton(allRadioButton_);
    group->addButton(departmentRadioButton_);
    group->addButton(jobPositionRadioButton_);
    departmentAddButton_ = addButton("departmentAddButton_");
    jobPositionAddButton_ = addButton("jobPositionAddButton_");
    form->addRow(allRadioButton_, label("allLabel_", tr("Add all your colleagues to the groupfeed.")));
    form->addRow(departmentRadioButton_,
                 label("departmentLabel_", tr("Add colleagues from a specific department to groupfeed.")));
    form->addRow(QString(), infoRow(departmentAddButton_, "departmentInfoWidget_", &departmentInfoWidget_));
    form->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));
    form->addRow(jobPositionRadioButton_,
                 label("jobPositionLabel_", AppointmentWording()
                                                ? tr("Add colleagues from specific jobtitle/appointment to groupfeed.")
                                                : tr("Add colleagues from specific jobtitle/positions to groupfeed.")));
    form->addRow(QString(), infoRow(jobPositionAddButton_, "jobPositionInfoWidget_", &jobPositionInfoWidget_));

    layout->addWidget(top);
    layout->addWidget(Line(this, "line_1"));
    layout->addWidget(middleWidget_, 1);
    layout->addWidget(Line(this, "line_2"));
    layout->addWidget(ButtonRow(this, &applyButton_, &cancelButton_, tr("Apply"), tr("Close")));
}

void FGConfigAutoJoinPage::showEvent(QShowEvent* event)
{
    // Loading only on the first show keeps a page that is shown again from replacing unsaved edits
    // with the server's copy.
    if (firstShow_) {
        firstShow_ = false;
        LoadAutoJoin();
    }
    FGConfigPage::showEvent(event);
}

void FGConfigAutoJoinPage::ReportNotSent()
{
    MsgBox::Information(this, EditionConfig::GetProductName(), tr("An error occurred while communicating with the server."));
}

void FGConfigAutoJoinPage::LoadAutoJoin()
{
    get_feedgroup_autojoin_Arg arg;
    arg.feedgroup = group_->feedgroup;
    StartBusy();
    // When the call cannot be queued, OnLoaded never runs, so busy is cleared here and Apply stays
    // disabled.
    if (!ApiCallLater(Api(), &Holvikapi::get_feedgroup_autojoin, arg, this, &FGConfigAutoJoinPage::OnLoaded)) {
        StopBusy();
        ReportNotSent();
    }
}

void FGConfigAutoJoinPage::OnLoaded(const get_feedgroup_autojoin_Ret& ret)
{
    StopBusy();
    const int code = ret.http_result;
    // Code 6 returns with no message and leaves Apply disabled.
    if (code == 6)
        return;
    if (code == 403) {
        MsgBox::Information(this, tr("error"), tr("You do not have permission."));
        return;
    }
    if (code != 0) {
        MsgBox::Information(this, tr("error"), tr("Failed to load auto invite settings."));
        return;
    }
    // auto_join 0 only clears the toggle. Otherwise join_all 1 wins, then a non-empty department
    // list, then any job title or position; for example, join_all 0 with departments {3, 5} checks
    // Division and stores both ids.
    if (ret.auto_join == 0) {
        autoJoinCheck_->setChecked(false);
    } else {
        autoJoinCheck_->setChecked(true);
        if (ret.join_all == 1) {
            allRadioButton_->setChecked(true);
        } else if (!ret.department.isEmpty()) {
            departmentRadioButton_->setChecked(true);
            departmentList_ = ret.department;
        } else if (!ret.job_title.isEmpty() || !ret.job_position.isEmpty()) {
            jobPositionRadioButton_->setChecked(true);
            jobTitleList_ = ret.job_title;
            positionList_ = ret.job_position;
        }
    }
    // Only a successful load reaches this point. The update() calls repaint the summaries with the
    // counts just stored.
    loaded_ = true;
    applyButton_->setEnabled(true);
    departmentInfoWidget_->update();
    jobPositionInfoWidget_->update();
}

void FGConfigAutoJoinPage::OnAutoJoinCheckToggled(bool checked)
{
    // The Add buttons were disabled explicitly, so enabling the container alone would leave them
    // disabled; each one is set from its own radio button here.
    middleWidget_->setEnabled(checked);
    if (checked) {
        departmentAddButton_->setEnabled(departmentRadioButton_->isChecked());
        jobPositionAddButton_->setEnabled(jobPositionRadioButton_->isChecked());
    }
}

// Replaces all three lists at once and repaints both summaries; callers pass the current value for
// any list they keep.
void FGConfigAutoJoinPage::SetLists(const QVector<quint64>& departments, const QVector<quint64>& jobTitles,
                                    const QVector<quint64>& positions)
{
    departmentList_ = departments;
    jobTitleList_ = jobTitles;
    positionList_ = positions;
    departmentInfoWidget_->update();
    jobPositionInfoWidget_->update();
}

void FGConfigAutoJoinPage::OnDepartmentAddButtonClicked()
{
    // The choosers need the group's team, so nothing opens without a group.
    if (!group_)
        return;
    // The chooser starts from the current departments; confirming replaces only that list and
    // keeps the job titles and positions.
    RunChooser(new DepartmentSelectDlg(group_->team, departmentList_, this), [this](DepartmentSelectDlg& chooser) {
        SetLists(chooser.departments_, jobTitleList_, positionList_);
    });
}

void FGConfigAutoJoinPage::OnJobPositionAddButtonClicked()
{
    if (!group_)
        return;
    // Starts from the current titles and positions; confirming replaces both and keeps the
    // departments.
    RunChooser(new RankSelectDlg(group_->team, jobTitleList_, positionList_, this), [this](RankSelectDlg& chooser) {
        SetLists(departmentList_, chooser.GetJobTitleList(), chooser.GetPositionList());
    });
}

void FGConfigAutoJoinPage::ApplyAutoJoin()
{
    // Ignored while a request is in flight or before the setting has loaded, so the defaults are
    // never sent.
    if (IsBusy() || !loaded_)
        return;
    put_feedgroup_autojoin_Arg arg;
    arg.feedgroup = group_->feedgroup;
    // type stays -1 for the department and job branches, which send their lists instead; an
    // unchecked toggle sends 0 and All sends 1.
    arg.type = -1;
    if (!autoJoinCheck_->isChecked()) {
        arg.type = 0;
    } else if (allRadioButton_->isChecked()) {
        arg.type = 1;
    } else if (departmentRadioButton_->isChecked()) {
        arg.department = departmentList_;
        // An empty selection is refused here and never sent to the server.
        if (arg.department.isEmpty()) {
            MsgBox::Information(this, tr("Notice"), tr("No item selected. please try again."));
            return;
        }
    } else {
        arg.job_title = jobTitleList_;
        arg.job_position = positionList_;
        if (arg.job_title.isEmpty() && arg.job_position.isEmpty()) {
            MsgBox::Information(this, tr("Notice"), tr("No item selected. please try again."));
            return;
        }
    }
    StartBusy();
    // A call that cannot be queued never reaches OnSaved, so busy is cleared here.
    if (!ApiCallLater(Api(), &Holvikapi::put_feedgroup_autojoin, arg, this, &FGConfigAutoJoinPage::OnSaved)) {
        StopBusy();
        ReportNotSent();
    }
}

void FGConfigAutoJoinPage::OnSaved(const put_feedgroup_autojoin_Ret& ret)
{
    StopBusy();
    const int code = ret.http_result;
    // A 413 shows the server's max_users when it is non-negative, so 300 reads "more than 300
    // people"; a negative value gets the generic text. Code 6 shows nothing.
    if (code == 0) {
        ReportSavedAndClose(tr("Notify"), tr("Config setting success."));
    } else if (code == 413) {
        MsgBox::Information(this, tr("Notice"), ret.max_users < 0
                                                    ? tr("Too many users in group.")
                                                    : tr("You can not invite more than %0 people.").arg(ret.max_users));
    } else if (code == 403) {
        MsgBox::Information(this, tr("Notice"), tr("You do not have permission."));
    } else if (code == 400) {
        MsgBox::Information(this, tr("Notice"), tr("The setup failed. Please check your selection."));
    } else if (code != 6) {
        MsgBox::Information(this, tr("error"), tr("unknown error."));
    }
}

QString FGConfigAutoJoinPage::DepartmentSummary() const
{
    // Combines the Division label with the number of chosen departments.
    return QStringLiteral("%1 %2").arg(tr("Division"), tr("%0 piece").arg(departmentList_.size()));
}

QString FGConfigAutoJoinPage::JobPositionSummary() const
{
    // Titles and positions are counted separately and joined with a comma.
    const QString titles = QStringLiteral("%1 %2").arg(tr("JobTitle"), tr("%0 piece").arg(jobTitleList_.size()));
    const QString positions = QStringLiteral("%1 %2").arg(AppointmentWording() ? tr("Appointment") : tr("Position"),
                                                          tr("%0 piece").arg(positionList_.size()));
    return QStringLiteral("%1, %2").arg(titles, positions);
}

bool FGConfigAutoJoinPage::eventFilter(QObject* watched, QEvent* event)
{
    // Handles only Paint events of the two info widgets; everything else goes on to normal
    // processing.
    if ((watched != departmentInfoWidget_ && watched != jobPositionInfoWidget_) || event->type() != QEvent::Paint)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QPainter painter(widget);
    painter.fillRect(widget->rect(), KitStyle::White());
    CommonUtil::DrawText(&painter, widget->rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         watched == departmentInfoWidget_ ? DepartmentSummary() : JobPositionSummary(), 9, true,
                         FGConfigStyle::TabChecked());
    // Returning true replaces the widget's own painting, so the white fill and the summary are all
    // it shows.
    return true;
}
