/*
 * Builds the General settings page as a fixed-size column of caption and control rows, fills its
 * three combo boxes from parallel constant tables, and wires each control so that a user's click
 * or choice writes straight into GlobalConfig or UserConfig. LoadConfig sets the checks and radios
 * from the current settings, while the combos get their current item only once, in FillCombos
 * during construction. A language change reaches the page through OnLanguageChanged, which
 * rewrites every text and lays out the tray row again, because translated texts can change its
 * width. The page draws its combo boxes itself through an event filter, using the arrow pixmap
 * loaded in the constructor, and edition type 4 hides the startup row.
 */
#include "config/MCPageGeneral.h"

#include "api/Holvikapi.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "config/ConfigHost.h"
#include "config/ConfigStyle.h"
#include "config/PageForm.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinCheckButton.h"
#include "widgets/QSkinRadioButton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Parallel to kLockTexts: entry i of one belongs to entry i of the other, and FillCombos stores
// the minutes as item data, so 0 is the "Not used" choice.
constexpr int kLockMinutes[] = {0, 1, 3, 5, 10};
const char* const kLockTexts[] = {
    QT_TRANSLATE_NOOP("MCPageGeneral", "Not used"), QT_TRANSLATE_NOOP("MCPageGeneral", "1 min"),
    QT_TRANSLATE_NOOP("MCPageGeneral", "3 min"), QT_TRANSLATE_NOOP("MCPageGeneral", "5 min"),
    QT_TRANSLATE_NOOP("MCPageGeneral", "10 min")};
// Parallel to kLanguageTexts; the code is the item data that FillCombos compares with
// GlobalConfig::Language().
const char* const kLanguageCodes[] = {"ko", "en", "ja", "zh", "zh-TW"};
const char* const kLanguageTexts[] = {
    QT_TRANSLATE_NOOP("MCPageGeneral", "korean"), QT_TRANSLATE_NOOP("MCPageGeneral", "english"),
    QT_TRANSLATE_NOOP("MCPageGeneral", "japanese"), QT_TRANSLATE_NOOP("MCPageGeneral", "simplified chinese"),
    QT_TRANSLATE_NOOP("MCPageGeneral", "traditional chinese")};
// Percentages stored as item data and shown as text, for example 125 becomes "125%".
constexpr int kTextScales[] = {100, 125, 150};
// The horizontal space between two tray choices; LayOutTrayChoices also counts it when it adds up
// a line's width.
constexpr int kTrayChoiceGap = 6;
// The space between two rows; less while the tray row takes more than one line, so that the
// page's rows keep their height inside the dialog.
constexpr int kRowGap = 10;
constexpr int kTightRowGap = 4;
// The hidden shortcut that raises the log's trace level.
constexpr int kTraceShortcut = Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_T;

// Read afresh on every call; type 3 changes the quick-window text, and type 4 hides the startup
// options and shows them unchecked.
int GeneralPageEditionType()
{
    return EditionConfig::GetInstance()->editionType_;
}

// The expanding spacer after the combo keeps it at its own width at the left of the row instead of
// stretching across the page.
QComboBox* Combo(QWidget* parent, QHBoxLayout* row, const char* name)
{
    QComboBox* combo = PageForm::Combo(parent, QLatin1String(name));
    row->addWidget(combo);
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return combo;
}

// Looks up an item by its data rather than its text, so a lookup still works after the texts are
// translated; returns -1 when no item carries the value.
int FindData(const QComboBox* combo, const QVariant& value)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i) == value)
            return i;
    }
    return -1;
}

}  // namespace

MCPageGeneral::MCPageGeneral(QWidget* parent)
    : MCPage(parent)
{
    // Loaded once here and reused by every combo paint in PaintComboBox.
    arrowPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(ConfigStyle::kComboArrow));
    // BuildForm has to run first: SetTexts writes into its widgets and calls LayOutTrayChoices,
    // which needs trayChoices_, rowGaps_ and startupGap_.
    BuildForm();
    SetTexts();

    // QAbstractButton::clicked is emitted for user activation, not by setChecked, so setting these
    // controls from LoadConfig does not trigger these slots.
    connect(autoRunCheck_, &QAbstractButton::clicked, this, &MCPageGeneral::OnAutoRunOnWinStartCheckClicked);
    connect(autoLoginCheck_, &QAbstractButton::clicked, this,
            qOverload<bool>(&MCPageGeneral::OnAutoLoginOnStartCheckClicked));
    connect(layoutMaintainCheck_, &QAbstractButton::clicked, this, &MCPageGeneral::OnSaveLastLayoutCheckClicked);
    connect(trayAllCheck_, &QAbstractButton::clicked, this, &MCPageGeneral::OnTrayAllCheck);
    connect(trayMainCheck_, &QAbstractButton::clicked, this, &MCPageGeneral::OnTrayMainCheck);
    connect(trayChangeViewCheck_, &QAbstractButton::clicked, this, &MCPageGeneral::OnTrayChangeViewCheck);
    connect(quickMainCheck_, &QAbstractButton::clicked, this, &MCPageGeneral::OnEnableQuickMain);
    connect(groupListLeftButton_, &QAbstractButton::clicked, this, &MCPageGeneral::OnGroupListLeft);
    connect(groupListRightButton_, &QAbstractButton::clicked, this, &MCPageGeneral::OnGroupListRight);

    // The combos are connected inside FillCombos, only after their first item is chosen.
    FillCombos();

    // Added to the page, so with Qt's default window shortcut context the key combination works
    // only while the page's window is active.
    auto* hidden = new QAction(this);
    hidden->setShortcut(QKeySequence(kTraceShortcut));
    connect(hidden, &QAction::triggered, this, &MCPageGeneral::OnHiddenAction);
    addAction(hidden);

    PageForm::ConnectLanguageChanged(this);

    // Hides the startup row and collapses its gap to zero height; because LayOutTrayChoices
    // resizes startupGap_ only while its height is above zero, later relayouts after a language
    // change leave it collapsed.
    if (GeneralPageEditionType() == 4) {
        autoLabel_->hide();
        autoRunCheck_->hide();
        autoLoginCheck_->hide();
        startupGap_->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        // changeSize alone does not make the layout recompute, so it is invalidated here.
        layout()->invalidate();
    }
}

void MCPageGeneral::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MCPageGeneral"));
    resize(507, 563);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStyleSheet(ConfigStyle::PageSheet("MCPageGeneral"));

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    column->setContentsMargins(20, 20, 20, 20);

    // Rows are built top to bottom; each row's gap except the startup gap goes into rowGaps_ so
    // that LayOutTrayChoices can change them all together, and the last row has none.
    QHBoxLayout* row = PageForm::Row(column, "horizontalLayout_1", 0);
    autoLabel_ = PageForm::Caption(this, QStringLiteral("autoLabel_"));
    autoLoginCheck_ = PageForm::Check(this, QStringLiteral("autoLoginCheck_"));
    autoLoginCheck_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(autoLabel_);
    row->addWidget(autoLoginCheck_);
    row = PageForm::Row(column, "horizontalLayout_2", 0);
    autoRunCheck_ = PageForm::Check(this, QStringLiteral("autoRunCheck_"));
    autoRunCheck_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The indent takes the caption's place, so the second startup check lines up with the first.
    row->addWidget(PageForm::Indent(this, "widget"));
    row->addWidget(autoRunCheck_);
    // Kept apart from rowGaps_ so that edition type 4 can collapse it on its own.
    startupGap_ = PageForm::Gap(column, kRowGap);

    row = PageForm::Row(column, "horizontalLayout_3", 0);
    layoutLabel_ = PageForm::Caption(this, QStringLiteral("layoutLabel_"));
    layoutMaintainCheck_ = PageForm::Check(this, QStringLiteral("layoutMaintainCheck_"));
    row->addWidget(layoutLabel_);
    row->addWidget(layoutMaintainCheck_);
    rowGaps_ << PageForm::Gap(column, kRowGap);

    row = PageForm::Row(column, "horizontalLayout_4", 0);
    trayLabel_ = PageForm::Caption(this, QStringLiteral("trayLabel_"));
    trayAllCheck_ = PageForm::Radio(this, QStringLiteral("trayAllCheck_"));
    trayMainCheck_ = PageForm::Radio(this, QStringLiteral("trayMainCheck_"));
    trayChangeViewCheck_ = PageForm::Radio(this, QStringLiteral("trayChangeViewCheck_"));
    // LayOutTrayChoices reads these minimum widths as the least width a choice takes on its line.
    trayAllCheck_->setMinimumWidth(100);
    trayMainCheck_->setMinimumWidth(100);
    // Top alignment keeps the caption beside the first line when the choices wrap onto more lines.
    trayLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(trayLabel_, 0, Qt::AlignTop);
    // A vertical stack of horizontal lines; it stays empty here and is filled by
    // LayOutTrayChoices.
    trayChoices_ = new QVBoxLayout;
    trayChoices_->setObjectName(QStringLiteral("trayChoices_"));
    trayChoices_->setSpacing(6);
    row->addLayout(trayChoices_, 1);
    // QButtonGroup is exclusive by default, so exactly one of the three radios stays checked.
    buttonGroupTray_ = new QButtonGroup(this);
    buttonGroupTray_->setObjectName(QStringLiteral("buttonGroupTray_"));
    buttonGroupTray_->addButton(trayAllCheck_);
    buttonGroupTray_->addButton(trayMainCheck_);
    buttonGroupTray_->addButton(trayChangeViewCheck_);
    rowGaps_ << PageForm::Gap(column, kRowGap);

    row = PageForm::Row(column, "horizontalLayout_5", 0);
    groupListSplitLabel_ = PageForm::Caption(this, QStringLiteral("groupListSplitLabel_"));
    groupListLeftButton_ = PageForm::Radio(this, QStringLiteral("groupListLeftButton_"));
    groupListRightButton_ = PageForm::Radio(this, QStringLiteral("groupListRightButton_"));
    groupListLeftButton_->setFixedWidth(100);
    groupListRightButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(groupListSplitLabel_);
    row->addWidget(groupListLeftButton_);
    row->addWidget(groupListRightButton_);
    buttonGroupGroupList_ = new QButtonGroup(this);
    buttonGroupGroupList_->setObjectName(QStringLiteral("buttonGroupGroupList_"));
    buttonGroupGroupList_->addButton(groupListLeftButton_);
    buttonGroupGroupList_->addButton(groupListRightButton_);
    rowGaps_ << PageForm::Gap(column, kRowGap);

    row = PageForm::Row(column, "horizontalLayout_6", 0);
    quickMainLabel_ = PageForm::Caption(this, QStringLiteral("quickMainLabel_"));
    quickMainCheck_ = PageForm::Check(this, QStringLiteral("quickMainCheck_"));
    row->addWidget(quickMainLabel_);
    row->addWidget(quickMainCheck_);
    rowGaps_ << PageForm::Gap(column, kRowGap);

    row = PageForm::Row(column, "horizontalLayout_7", 0);
    autoLockLabel_ = PageForm::Caption(this, QStringLiteral("autoLockLabel_"));
    // A plain label rather than a caption, since it sits where a control would; the combo goes to
    // the next row under an indent.
    autoLockText_ = new QLabel(this);
    autoLockText_->setObjectName(QStringLiteral("autoLockText_"));
    CommonUtil::SetWidgetFont(autoLockText_, ConfigStyle::kOptionPointSize, false, true);
    row->addWidget(autoLockLabel_);
    row->addWidget(autoLockText_);
    row = PageForm::Row(column, "horizontalLayout_8", 0);
    row->addWidget(PageForm::Indent(this, "widget_3"));
    autoLockTimeCombo_ = Combo(this, row, "autoLockTimeCombo_");
    rowGaps_ << PageForm::Gap(column, kRowGap);

    row = PageForm::Row(column, "horizontalLayout_9", 0);
    languageLabel_ = PageForm::Caption(this, QStringLiteral("languageLabel_"));
    row->addWidget(languageLabel_);
    languageCombo_ = Combo(this, row, "languageCombo_");
    rowGaps_ << PageForm::Gap(column, kRowGap);

    row = PageForm::Row(column, "horizontalLayout_10", 0);
    textScaleLabel_ = PageForm::Caption(this, QStringLiteral("textScaleLabel_"));
    row->addWidget(textScaleLabel_);
    textScaleCombo_ = Combo(this, row, "textScaleCombo_");

    // The expanding spacer takes the page's spare height, keeping the rows at the top.
    column->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// The three choices of the tray row stand side by side while their texts fit beside the caption;
// a choice that would pass the page's edge starts the next line.
void MCPageGeneral::LayOutTrayChoices()
{
    // Empties the lines from any earlier run; deleting a widget item does not delete its widget,
    // so the radios, owned by the page, survive and are placed again below.
    while (QLayoutItem* item = trayChoices_->takeAt(0)) {
        if (QLayout* line = item->layout()) {
            while (QLayoutItem* inner = line->takeAt(0))
                delete inner;
        }
        delete item;
    }
    // The width left for the choices beside the caption.
    const int available = ConfigStyle::kPageContentWidth - ConfigStyle::kCaptionWidth;
    QHBoxLayout* line = nullptr;
    int used = 0;
    for (QSkinRadioButton* choice : {trayAllCheck_, trayMainCheck_, trayChangeViewCheck_}) {
        // The wider of the minimum and the hint, so a choice with a 100 minimum and an 80 hint
        // counts as 100.
        const int width = qMax(choice->minimumWidth(), choice->sizeHint().width());
        // Example with 300 available and widths 100, 100 and 120: the first starts a line (used
        // 100), the second fits (100 + 6 + 100 = 206), and the third would reach 332, so it starts
        // a second line.
        if (!line || used + kTrayChoiceGap + width > available) {
            line = new QHBoxLayout;
            line->setSpacing(kTrayChoiceGap);
            trayChoices_->addLayout(line);
            used = 0;
        } else {
            used += kTrayChoiceGap;
        }
        line->addWidget(choice);
        used += width;
    }
    // The stretch at the end of each line keeps its choices packed to the left; every item in
    // trayChoices_ is a QHBoxLayout added above, so the cast holds.
    for (int i = 0; i < trayChoices_->count(); ++i)
        static_cast<QHBoxLayout*>(trayChoices_->itemAt(i)->layout())->addStretch(1);
    // With two or more lines every row gap shrinks from 10 to 4 to make up for the taller tray
    // row.
    const int gap = trayChoices_->count() > 1 ? kTightRowGap : kRowGap;
    for (QSpacerItem* rowGap : qAsConst(rowGaps_))
        rowGap->changeSize(20, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Skipped while the gap is collapsed to zero, as it is for edition type 4.
    if (startupGap_->sizeHint().height() > 0)
        startupGap_->changeSize(20, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout()->invalidate();
}

void MCPageGeneral::SetTexts()
{
    autoLabel_->setText(tr("AutoPlay"));
    autoLoginCheck_->setText(tr("Automatically Log In at service start up"));
    autoRunCheck_->setText(tr("AutoPlay at Windows start up"));
    layoutLabel_->setText(tr("Window Layout"));
    layoutMaintainCheck_->setText(tr("Keep last layout"));
    trayLabel_->setText(tr("Double click tray icon"));
    trayAllCheck_->setText(tr("AllWindow"));
    trayMainCheck_->setText(tr("MainWindow"));
    trayChangeViewCheck_->setText(tr("ChangeView"));
    // Placed right after the tray texts because the line breaks come from the size hints of those
    // texts.
    LayOutTrayChoices();
    groupListSplitLabel_->setText(tr("Groupfeed list"));
    groupListLeftButton_->setText(tr("Left"));
    groupListRightButton_->setText(tr("Right"));
    quickMainLabel_->setText(tr("Quick window"));
    quickMainCheck_->setText(GeneralPageEditionType() == 3 ? tr("On(Press Left Alt twice)") : tr("On(Press Pause twice)"));
    autoLockLabel_->setText(tr("Auto Lock"));
    autoLockText_->setText(tr("Application auto lock if inactive for"));
    languageLabel_->setText(tr("Language"));
    textScaleLabel_->setText(tr("Text size"));
}

void MCPageGeneral::FillCombos()
{
    // The bound 5 matches the length of both lock tables.
    for (int i = 0; i < 5; ++i)
        autoLockTimeCombo_->addItem(tr(kLockTexts[i]), kLockMinutes[i]);
    UserConfig* user = UserConfig::GetInstance();
    // Without a user configuration the combo falls back to the first item.
    const int lockIndex = user ? FindData(autoLockTimeCombo_, user->AutoLockTime()) : 0;
    // A stored value missing from the table, such as 7 minutes, gives -1 from FindData and so
    // shows "Not used".
    autoLockTimeCombo_->setCurrentIndex(lockIndex < 0 ? 0 : lockIndex);
    // Connected only after the current index is set, so filling the combo stores nothing.
    connect(autoLockTimeCombo_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MCPageGeneral::OnAutoLockComboIndexChanged);
    // Routes the combo's events to eventFilter, which draws it through PaintComboBox.
    autoLockTimeCombo_->installEventFilter(this);

    for (int i = 0; i < 5; ++i)
        languageCombo_->addItem(tr(kLanguageTexts[i]), QString::fromLatin1(kLanguageCodes[i]));
    languageCombo_->setCurrentIndex(FindData(languageCombo_, GlobalConfig::GetInstance()->Language()));
    connect(languageCombo_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MCPageGeneral::OnLanguageComboIndexChanged);
    languageCombo_->installEventFilter(this);

    for (int percent : kTextScales)
        textScaleCombo_->addItem(QStringLiteral("%1%").arg(percent), percent);
    textScaleCombo_->setCurrentIndex(FindData(textScaleCombo_, GlobalConfig::GetInstance()->TextScale()));
    connect(textScaleCombo_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MCPageGeneral::OnTextScaleComboIndexChanged);
    textScaleCombo_->installEventFilter(this);
}

void MCPageGeneral::LoadConfig()
{
    GlobalConfig* global = GlobalConfig::GetInstance();
    UserConfig* user = UserConfig::GetInstance();
    // With no user configuration the page leaves every control as it is, including those backed by
    // global settings.
    if (!user)
        return;
    PageForm::SetChecked(autoRunCheck_, global->AutoRunOnBoot());
    PageForm::SetChecked(autoLoginCheck_, global->AutoLogin());
    PageForm::SetChecked(layoutMaintainCheck_, user->MaintainLayout());
    const int tray = user->TrayOpenType();
    // Tray type 2 checks the main-window choice and 3 the change-view choice; 1 or any other value
    // checks the all-windows choice.
    PageForm::SetChecked(tray == 2 ? trayMainCheck_ : tray == 3 ? trayChangeViewCheck_ : trayAllCheck_, true);
    PageForm::SetChecked(quickMainCheck_, user->EnableQuickMain());
    PageForm::SetChecked(user->GroupListSplitLeft() ? groupListLeftButton_ : groupListRightButton_, true);
    // Edition type 4 always shows these as off whatever the global settings hold, and nothing is
    // written back.
    if (GeneralPageEditionType() == 4) {
        PageForm::SetChecked(autoRunCheck_, false);
        PageForm::SetChecked(autoLoginCheck_, false);
    }
}

void MCPageGeneral::OnAutoRunOnWinStartCheckClicked()
{
    GlobalConfig::GetInstance()->SetAutoRunOnBoot(autoRunCheck_->isChecked());
}

void MCPageGeneral::OnAutoLoginOnStartCheckClicked(bool checked)
{
    // The notice appears only when the option is turned on.
    if (checked) {
        MsgBox::InformationWithIcon(this, tr("Auto Login Instructions"),
                                    tr("For your privacy, please use only your personal PC, not a public PC."),
                                    QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
    }
    GlobalConfig* global = GlobalConfig::GetInstance();
    // On enable the current refresh token is stored with the flag; on disable the stored token is
    // cleared, so none is left behind.
    if (autoLoginCheck_->isChecked()) {
        global->SetAutoLogin(true);
        global->SetAutoLoginToken(Holvikapi::GetRefreshToken());
    } else {
        global->SetAutoLogin(false);
        global->SetAutoLoginToken(QString());
    }
}

void MCPageGeneral::OnSaveLastLayoutCheckClicked()
{
    UserConfig::GetInstance()->SetMaintainLayout(layoutMaintainCheck_->isChecked());
}

void MCPageGeneral::OnTrayAllCheck()
{
    UserConfig::GetInstance()->SetTrayOpenType(1);
}

void MCPageGeneral::OnTrayMainCheck()
{
    UserConfig::GetInstance()->SetTrayOpenType(2);
}

void MCPageGeneral::OnTrayChangeViewCheck()
{
    UserConfig::GetInstance()->SetTrayOpenType(3);
}

void MCPageGeneral::OnEnableQuickMain()
{
    UserConfig::GetInstance()->SetEnableQuickMain(quickMainCheck_->isChecked());
}

void MCPageGeneral::OnGroupListLeft()
{
    // The host may be absent; the side is still stored so it applies the next time.
    if (ConfigHost* host = ConfigHost::Get())
        host->SetGroupListSide(true);
    UserConfig::GetInstance()->SetGroupListSplitLeft(true);
}

void MCPageGeneral::OnGroupListRight()
{
    if (ConfigHost* host = ConfigHost::Get())
        host->SetGroupListSide(false);
    UserConfig::GetInstance()->SetGroupListSplitLeft(false);
}

void MCPageGeneral::OnAutoLockComboIndexChanged(int index)
{
    // The item data is the minutes from kLockMinutes, with 0 meaning no lock.
    UserConfig::GetInstance()->SetAutoLockTime(autoLockTimeCombo_->itemData(index).toInt());
}

void MCPageGeneral::OnLanguageComboIndexChanged(int index)
{
    const QString code = languageCombo_->itemData(index).toString();
    // Nothing is stored for an empty code or when switching is refused.
    if (code.isEmpty() || !PageForm::CanSwitchLanguage())
        return;
    GlobalConfig::GetInstance()->SetLanguage(code);
    QCoreApplication* app = QCoreApplication::instance();
    bool loaded = false;
    // Called by name and synchronously, so loaded is set before the check below; if the
    // application has no such method the call fails and loaded stays false, which is logged.
    QMetaObject::invokeMethod(app, "InitializeLanguage", Qt::DirectConnection, Q_RETURN_ARG(bool, loaded));
    if (!loaded)
        WriteLog(1, "MCPageGeneral::OnLanguageComboIndexChanged", "no catalogue loaded");
    if (ConfigHost* host = ConfigHost::Get())
        host->RetranslateTray();
    // Emits the application's signal by name, after the tray has its new texts.
    QMetaObject::invokeMethod(app, "sig_languageChanged", Qt::DirectConnection);
}

void MCPageGeneral::OnTextScaleComboIndexChanged(int index)
{
    // Stored at once, but only applied after a restart, as the notice says.
    GlobalConfig::GetInstance()->SetTextScale(textScaleCombo_->itemData(index).toInt());
    MsgBox::InformationWithIcon(this, tr("Notice"),
                                tr("Exit and restart %0 and the text size will be applied.")
                                    .replace(QLatin1String("%0"), EditionConfig::GetProductName()),
                                QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
}

void MCPageGeneral::OnHiddenAction()
{
    // Raises the log to trace level 2, reached only by the hidden shortcut.
    SetTraceLevel(2);
}

void MCPageGeneral::OnLanguageChanged()
{
    SetTexts();
    // Only the lock and language items are translated; text-size items are numbers. Item data is
    // unchanged, so the current choices stay.
    for (int i = 0; i < 5; ++i) {
        autoLockTimeCombo_->setItemText(i, tr(kLockTexts[i]));
        languageCombo_->setItemText(i, tr(kLanguageTexts[i]));
    }
}

bool MCPageGeneral::eventFilter(QObject* watched, QEvent* event)
{
    // Only the three combos are handled; events of any other object pass on untouched.
    if (watched == autoLockTimeCombo_ || watched == languageCombo_ || watched == textScaleCombo_)
        return PaintComboBox(watched, event);
    return false;
}

bool MCPageGeneral::PaintComboBox(QObject* watched, QEvent* event)
{
    // Non-paint events go on to the combo, so it still reacts to the mouse and keys.
    if (event->type() != QEvent::Paint)
        return false;
    auto* combo = qobject_cast<QComboBox*>(watched);
    // The watched object is always one of the combos here, so the cast succeeds.
    if (!combo)
        return true;
    PageForm::PaintCombo(combo, arrowPixmap_);
    // Consumes the paint event so that the default combo drawing does not paint over PaintCombo's.
    return true;
}
