/*
 * Builds the Notifications preference page and ties each control to one setting. The constructor
 * builds the form, sets the texts and reads the stored values into the controls before any signal
 * is connected, so filling them stores nothing. After that, each click or combo change writes
 * straight to UserConfig, and the idle minutes are also passed on to ConfigHost. The note alert is
 * the one setting sent to the service: OnUseNoteCheck sends it, OnPutUserAlert takes the answer,
 * and RevertNoteAlert undoes the box when the call fails. An event filter paints the idle combo
 * itself with the arrow pixmap.
 */
#include "config/MCPageNotice.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/UserRecords.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "config/ConfigHost.h"
#include "config/ConfigStyle.h"
#include "config/PageForm.h"
#include "events/AlertStore.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinCheckButton.h"
#include "widgets/QSkinRadioButton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Minutes stored for each entry of the idle combo, paired index by index with kIdleTexts. Both
// arrays must keep four entries, because BuildForm and OnLanguageChanged each loop over exactly
// four.
constexpr int kIdleMinutes[] = {1, 3, 5, 10};
// These are only marked for translation and kept untranslated here, so tr() can translate them
// when the form is built and again on each language change.
const char* const kIdleTexts[] = {QT_TRANSLATE_NOOP("MCPageNotice", "1min"), QT_TRANSLATE_NOOP("MCPageNotice", "3min"),
                                  QT_TRANSLATE_NOOP("MCPageNotice", "5min"),
                                  QT_TRANSLATE_NOOP("MCPageNotice", "10min")};
constexpr int kPopupLabelWidth = 140;

// Builds a caption for the Notification Window section. The fixed 140 pixel width, right alignment
// and indent of 10 line these captions up in one column beside their controls.
QLabel* PopupLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedWidth(kPopupLabelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMargin(0);
    label->setIndent(10);
    CommonUtil::SetWidgetFont(label, ConfigStyle::kOptionPointSize, false, true);
    return label;
}

}  // namespace

// arrowPixmap_ is loaded once here and reused by every paint of the idle combo in eventFilter.
MCPageNotice::MCPageNotice(QWidget* parent)
    : MCPage(parent),
      arrowPixmap_(CommonUtil::LoadScaledPixmap(QLatin1String(ConfigStyle::kComboArrow))),
      api_(new Holvikapi)
{
    // The order matters. BuildForm creates the widgets that SetTexts and LoadSettings use, and
    // LoadSettings runs before the connects below, so checking the boxes and setting the combo
    // index does not reach the slots that store values.
    BuildForm();
    SetTexts();
    LoadSettings();

    connect(soundMsgCheck_, &QAbstractButton::clicked, this, &MCPageNotice::OnMsgSoundOnCheckClicked);
    connect(notiPCStatusCheck_, &QAbstractButton::clicked, this, &MCPageNotice::OnNotifyPCStatusCheckClicked);
    connect(alertSystemIdleCombo_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MCPageNotice::OnSystemIdleComboIndexChanged);
    // The filter takes over the combo's paint events; see eventFilter.
    alertSystemIdleCombo_->installEventFilter(this);
    connect(animation1Button_, &QAbstractButton::clicked, this, &MCPageNotice::OnAnimation1);
    connect(animation2Button_, &QAbstractButton::clicked, this, &MCPageNotice::OnAnimation2);
    connect(showFeedCheck_, &QAbstractButton::clicked, this, &MCPageNotice::OnShowFeedCheck);
    connect(showChattingCheck_, &QAbstractButton::clicked, this, &MCPageNotice::OnShowChattingCheck);
    connect(useNoteCheck_, &QAbstractButton::clicked, this, &MCPageNotice::OnUseNoteCheck);
    connect(showNoteCheck_, &QAbstractButton::clicked, this, &MCPageNotice::OnShowNoteCheck);

    // Without the note feature in this edition, the note row is still built and loaded but hidden,
    // so the user cannot reach its slots.
    if (!EditionConfig::GetInstance()->IsNoteEnabled()) {
        showNoteLabel_->hide();
        useNoteCheck_->hide();
        showNoteCheck_->hide();
    }

    // Connects OnLanguageChanged to the application's language signal, where the application has
    // one.
    PageForm::ConnectLanguageChanged(this);
}

MCPageNotice::~MCPageNotice() = default;

void MCPageNotice::BuildForm()
{
    setObjectName(QStringLiteral("MCPageNotice"));
    // The page is built at 522 by 366; MainConfigDlg later resizes it to its page area.
    resize(522, 366);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStyleSheet(ConfigStyle::PageSheet("MCPageNotice"));

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    column->setContentsMargins(20, 20, 20, 20);

    // The first three rows hold the caption with its text, then an indented idle combo, then an
    // indented PC status box. Indent has the caption column's width, so the combo and the box line
    // up under the text rather than under the caption.
    QHBoxLayout* row = PageForm::Row(column, "horizontalLayout_2", 0);
    alertLabel_ = PageForm::Caption(this, QStringLiteral("alertLabel_"));
    alertMobileLabel_ = new QLabel(this);
    alertMobileLabel_->setObjectName(QStringLiteral("alertMobileLabel_"));
    alertMobileLabel_->setMinimumSize(250, 25);
    CommonUtil::SetWidgetFont(alertMobileLabel_, ConfigStyle::kOptionPointSize, false, true);
    row->addWidget(alertLabel_);
    row->addWidget(alertMobileLabel_);

    row = PageForm::Row(column, "horizontalLayout_3", 0);
    row->addWidget(PageForm::Indent(this, "widget"));
    alertSystemIdleCombo_ = PageForm::Combo(this, QStringLiteral("alertSystemIdleCombo_"));
    row->addWidget(alertSystemIdleCombo_);
    row->addSpacerItem(new QSpacerItem(40, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));

    row = PageForm::Row(column, "horizontalLayout_4", 0);
    row->addWidget(PageForm::Indent(this, "widget_2"));
    notiPCStatusCheck_ = PageForm::Check(this, QStringLiteral("notiPCStatusCheck_"));
    row->addWidget(notiPCStatusCheck_);
    PageForm::Gap(column, 15);

    row = PageForm::Row(column, "horizontalLayout_1", 0);
    soundLabel_ = PageForm::Caption(this, QStringLiteral("soundLabel_"));
    soundMsgCheck_ = PageForm::Check(this, QStringLiteral("soundMsgCheck_"));
    soundMsgCheck_->setMinimumSize(250, 25);
    row->addWidget(soundLabel_);
    row->addWidget(soundMsgCheck_);
    PageForm::Gap(column, 15);

    row = PageForm::Row(column, "horizontalLayout_5", 0);
    pushWidgetLabel_ = PageForm::Caption(this, QStringLiteral("pushWidgetLabel_"));
    pushWidgetLabel_->setMinimumWidth(0);
    pushWidgetLabel_->setMaximumWidth(QWIDGETSIZE_MAX);
    row->addWidget(pushWidgetLabel_);

    // Rows with spacing 10 make up the Notification Window section; each row is a PopupLabel
    // followed by its controls.
    row = PageForm::Row(column, "horizontalLayout_6", 10);
    animationLabel_ = PopupLabel(this, "animationLabel_");
    animation1Button_ = PageForm::Radio(this, QStringLiteral("animation1Button_"));
    animation1Button_->setFixedWidth(100);
    animation2Button_ = PageForm::Radio(this, QStringLiteral("animation2Button_"));
    row->addWidget(animationLabel_);
    row->addWidget(animation1Button_);
    row->addWidget(animation2Button_);
    // The group makes the two animation buttons exclusive. It stores nothing itself: each button's
    // click slot writes its own value.
    animationButtonGroup_ = new QButtonGroup(this);
    animationButtonGroup_->setObjectName(QStringLiteral("animationButtonGroup_"));
    animationButtonGroup_->addButton(animation1Button_);
    animationButtonGroup_->addButton(animation2Button_);

    row = PageForm::Row(column, "horizontalLayout_7", 10);
    showFeedLabel_ = PopupLabel(this, "showFeedLabel_");
    showFeedCheck_ = PageForm::Check(this, QStringLiteral("showFeedCheck_"));
    row->addWidget(showFeedLabel_);
    row->addWidget(showFeedCheck_);

    row = PageForm::Row(column, "horizontalLayout_8", 10);
    showChattingLabel_ = PopupLabel(this, "showChattingLabel_");
    showChattingCheck_ = PageForm::Check(this, QStringLiteral("showChattingCheck_"));
    row->addWidget(showChattingLabel_);
    row->addWidget(showChattingCheck_);

    row = PageForm::Row(column, "horizontalLayout", 10);
    showNoteLabel_ = PopupLabel(this, "showNoteLabel_");
    useNoteCheck_ = PageForm::Check(this, QStringLiteral("useNoteCheck_"));
    useNoteCheck_->setFixedWidth(100);
    showNoteCheck_ = PageForm::Check(this, QStringLiteral("showNoteCheck_"));
    row->addWidget(showNoteLabel_);
    row->addWidget(useNoteCheck_);
    row->addWidget(showNoteCheck_);

    column->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Each item's data holds its minutes. LoadSettings finds an item with findData, and
    // OnSystemIdleComboIndexChanged reads the minutes back.
    for (int i = 0; i < 4; ++i)
        alertSystemIdleCombo_->addItem(tr(kIdleTexts[i]), kIdleMinutes[i]);
}

void MCPageNotice::SetTexts()
{
    alertLabel_->setText(tr("Mobile notification"));
    alertMobileLabel_->setText(tr("Send a mobile notifications if inactive for"));
    notiPCStatusCheck_->setText(tr("Receive notification from PC when switching state."));
    soundLabel_->setText(tr("Sound"));
    soundMsgCheck_->setText(tr("Sound on"));
    pushWidgetLabel_->setText(tr("Notification Window"));
    animationLabel_->setText(tr("Animation"));
    animation1Button_->setText(tr("basic"));
    animation2Button_->setText(tr("Action"));
    showFeedLabel_->setText(tr("Groupfeed notification"));
    showFeedCheck_->setText(tr("View"));
    showChattingLabel_->setText(tr("Chat notification"));
    showChattingCheck_->setText(tr("View"));
    showNoteLabel_->setText(tr("Note notification"));
    useNoteCheck_->setText(tr("Receive"));
    showNoteCheck_->setText(tr("View"));
}

// Read when the page is built, before any control is connected, so filling it stores nothing.
void MCPageNotice::LoadSettings()
{
    // Without the config instance, every control keeps the state BuildForm left it in, including
    // the note box, which is read from AlertStore further down.
    UserConfig* config = UserConfig::GetInstance();
    if (!config)
        return;
    PageForm::SetChecked(soundMsgCheck_, config->MessageSoundOn());
    PageForm::SetChecked(notiPCStatusCheck_, config->NotifyPCStatus());
    // A stored value that is not in the list, for example 7 minutes, makes findData return -1. The
    // combo then falls back to index 0, the 1 minute entry, and nothing is written back.
    const int idle = alertSystemIdleCombo_->findData(config->SystemIdleCheckMin());
    alertSystemIdleCombo_->setCurrentIndex(idle < 0 ? 0 : idle);
    // The popups move in exactly when the stored kind is 1.
    PageForm::SetChecked(config->PushAnimation() == 1 ? animation2Button_ : animation1Button_, true);
    PageForm::SetChecked(showFeedCheck_, config->PushFeedContents());
    PageForm::SetChecked(showChattingCheck_, config->PushChattingContents());
    // The note alert is read from AlertStore, not from UserConfig, because the service keeps it.
    // "View" is enabled only while receiving is on.
    PageForm::SetChecked(useNoteCheck_, AlertStore::GetInstance()->noteAlert_ == 1);
    PageForm::SetChecked(showNoteCheck_, config->PushNoteContents());
    showNoteCheck_->setEnabled(useNoteCheck_->isChecked());
}

void MCPageNotice::LoadConfig()
{
}

void MCPageNotice::OnMsgSoundOnCheckClicked()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetMessageSoundOn(PageForm::IsOn(soundMsgCheck_));
}

void MCPageNotice::OnNotifyPCStatusCheckClicked()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetNotifyPCStatus(PageForm::IsOn(notiPCStatusCheck_));
}

void MCPageNotice::OnSystemIdleComboIndexChanged(int index)
{
    // Reads the minutes from the item's data. A 0 becomes 1, so a threshold of zero is never
    // stored. ConfigHost then applies the new threshold.
    int minutes = alertSystemIdleCombo_->itemData(index).toInt();
    if (minutes == 0)
        minutes = 1;
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetSystemIdleCheckMin(minutes);
    if (ConfigHost* host = ConfigHost::Get())
        host->ApplyIdleThreshold();
}

// Stores 0 here and 1 in OnAnimation2. This matches LoadSettings, where a stored 1 selects the
// second button and any other value selects the first.
void MCPageNotice::OnAnimation1()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetPushAnimation(0);
}

void MCPageNotice::OnAnimation2()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetPushAnimation(1);
}

void MCPageNotice::OnShowFeedCheck()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetPushFeedContents(PageForm::IsOn(showFeedCheck_));
}

void MCPageNotice::OnShowChattingCheck()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetPushChattingContents(PageForm::IsOn(showChattingCheck_));
}

void MCPageNotice::OnShowNoteCheck()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetPushNoteContents(PageForm::IsOn(showNoteCheck_));
}

void MCPageNotice::OnUseNoteCheck()
{
    // "View" follows the box at once; the new value is then sent to the service, unlike the other
    // settings on this page, which are stored locally.
    showNoteCheck_->setEnabled(useNoteCheck_->isChecked());
    put_user_alert_Arg arg;
    arg.note = useNoteCheck_->isChecked();
    // One request at a time: the box waits for the answer.
    useNoteCheck_->setEnabled(false);
    // When the call cannot even be started, the box is reverted at once, in the same way as after
    // a failed answer.
    if (!ApiCallTo(api_.get(), &Holvikapi::put_user_alert, arg, this, &MCPageNotice::OnPutUserAlert))
        RevertNoteAlert();
}

void MCPageNotice::OnPutUserAlert(const put_user_alert_Ret& result)
{
    // Any nonzero http_result counts as a failure. On success the box is enabled again and
    // ConfigHost is asked to refresh the user alert.
    if (result.http_result != 0) {
        RevertNoteAlert();
        return;
    }
    useNoteCheck_->setEnabled(true);
    if (ConfigHost* host = ConfigHost::Get())
        host->RefreshUserAlert();
}

void MCPageNotice::RevertNoteAlert()
{
    useNoteCheck_->setEnabled(true);
    // The click has already flipped the box, so inverting it restores the value it had before, and
    // "View" follows it again.
    useNoteCheck_->setChecked(!useNoteCheck_->isChecked());
    showNoteCheck_->setEnabled(useNoteCheck_->isChecked());
    // Not from inside the library's callback: the box runs an event loop of its own.
    QTimer::singleShot(0, this, [this] {
        MsgBox::Information(this, tr("Notice"), tr("unknown error."), QMessageBox::Ok);
    });
}

void MCPageNotice::OnLanguageChanged()
{
    SetTexts();
    // SetTexts does not cover the combo's item texts, so they are translated again here, by index.
    for (int i = 0; i < 4; ++i)
        alertSystemIdleCombo_->setItemText(i, tr(kIdleTexts[i]));
}

// Returning true for the combo's paint events keeps the default painting from running after
// PaintCombo. Every other object and event passes through unchanged.
bool MCPageNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != alertSystemIdleCombo_ || event->type() != QEvent::Paint)
        return false;
    PageForm::PaintCombo(alertSystemIdleCombo_, arrowPixmap_);
    return true;
}
