/*
 * Builds and runs a fixed-size modal dialog that shows a guide text with some phrases in red, a
 * subtitle strip, a side picture, and Agree and Disagree buttons that end the dialog with 1 and 0.
 * BuildForm creates every widget, and the constructor then looks the buttons up by object name, so
 * it must run first. The subtitle strip and the picture panel have no paint code of their own. The
 * dialog's eventFilter draws them from the two pixmaps loaded at construction. A process-wide test
 * value can end the dialog as soon as its event loop starts.
 */
#include "login/AgreementDlg.h"

#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QBrush>
#include <QtGui/QPainter>
#include <QtGui/QTextBlockFormat>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextDocument>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

namespace {

// Shared by every AgreementDlg in the process; -1 shows the dialog normally, and SetResultForTest
// changes it for dialogs built afterwards.
int g_agreementResultForTest = -1;

// Builds the resource path from the edition's resource folder and the file name; cleanPath folds
// doubled separators and dot segments before loading.
QPixmap EditionPicture(const QString& name)
{
    return CommonUtil::LoadScaledPixmap(QDir::cleanPath(
        QStringLiteral(":/Holvik/image/%1/%2").arg(EditionConfig::GetInstance()->GetResourceFolder(), name)));
}

void SetUpRoundButton(QSkinButton* button, const KitStyle::ButtonSkin& skin)
{
    // Turning auto-default off keeps keyboard focus from moving the default role, so Enter keeps
    // pressing the button that BuildForm marked as default (Agree).
    button->setAutoDefault(false);
    KitStyle::ApplySkin(button, skin);
}

}  // namespace

AgreementDlg::AgreementDlg(QWidget* parent)
    : QDialog(parent)
{
    // Both pixmaps are kept for the life of the dialog and are redrawn by eventFilter on every
    // paint of their panels.
    confidentialImage_ = EditionPicture(QStringLiteral("img_confidential.png"));
    deviceImage_ = EditionPicture(QStringLiteral("img_device.png"));
    BuildForm();

    agreementText_->setText(tr("Sorba user guide message."));
    CommonUtil::SetScrollBarStyle(agreementText_);
    QTextDocument* document = agreementText_->document();
    // The font goes on the document rather than the widget so that the line-height and highlight
    // steps below work on text already in that font.
    document->setDefaultFont(FontHelper(document).SetPointSize(11, true).SetBold(true).Font());
    CommonUtil::SetDocumentLineHeight(document, 130.0, QTextBlockFormat::ProportionalHeight);
    QTextCharFormat red;
    red.setForeground(QBrush(KitStyle::Red()));
    // The red character format and the five phrases are handed to CommonUtil::HighlightWords
    // together; the text must already be set above.
    CommonUtil::HighlightWords(document, red, HighlightedPhrases());

    // These lookups rely on the object names given in BuildForm; a renamed button would make the
    // pointers null.
    auto* agree = findChild<QSkinButton*>(QStringLiteral("agreeButton"));
    auto* disagree = findChild<QSkinButton*>(QStringLiteral("disagreeButton"));
    SetUpRoundButton(agree, KitStyle::RoundBlue());
    SetUpRoundButton(disagree, KitStyle::RoundWhite());
    connect(agree, &QSkinButton::clicked, this, &AgreementDlg::OnAgreeButtonClicked);
    connect(disagree, &QSkinButton::clicked, this, &AgreementDlg::OnDisagreeButtonClicked);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Sorba user guide title"));
    // The filters are what paint these two panels; without them both stay blank.
    subtitleWidget_->installEventFilter(this);
    imageWidget_->installEventFilter(this);
    // Runs after every widget exists and has its fixed size, so the whole tree is scaled at once.
    DpiUtil::ScaleWidgetTree(this);

    if (g_agreementResultForTest >= 0) {
        const int result = g_agreementResultForTest;
        // Deferred with a zero timer so done() runs from the event loop that exec() starts, not
        // inside the constructor.
        QTimer::singleShot(0, this, [this, result] { done(result); });
    }
}

AgreementDlg::~AgreementDlg() = default;

void AgreementDlg::BuildForm()
{
    setObjectName(QStringLiteral("AgreementDlg"));
    // The layout below is laid out for this fixed 775 by 390 size; the 200-pixel picture panel and
    // the 22-pixel subtitle strip are fixed too.
    setFixedSize(775, 390);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto* topWidget = new QWidget(this);
    topWidget->setObjectName(QStringLiteral("topWidget"));
    auto* horizontalLayout = new QHBoxLayout(topWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(11, 11, 11, 11);

    auto* agreementWidget = new QWidget(topWidget);
    agreementWidget->setObjectName(QStringLiteral("agreementWidget"));
    auto* verticalLayout2 = new QVBoxLayout(agreementWidget);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(6);
    verticalLayout2->setContentsMargins(11, 11, 11, 11);
    subtitleWidget_ = new QWidget(agreementWidget);
    subtitleWidget_->setObjectName(QStringLiteral("subtitleWidget"));
    subtitleWidget_->setFixedHeight(22);
    agreementText_ = new QTextBrowser(agreementWidget);
    agreementText_->setObjectName(QStringLiteral("agreementText"));
    agreementText_->setFrameShape(QFrame::NoFrame);
    verticalLayout2->addWidget(subtitleWidget_);
    verticalLayout2->addWidget(agreementText_);

    imageWidget_ = new QWidget(topWidget);
    imageWidget_->setObjectName(QStringLiteral("imageWidget"));
    imageWidget_->setFixedWidth(200);
    horizontalLayout->addWidget(agreementWidget);
    horizontalLayout->addWidget(imageWidget_);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(KitStyle::LineSheet());

    auto* bottomWidget = new QWidget(this);
    bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
    auto* horizontalLayout2 = new QHBoxLayout(bottomWidget);
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout2->setSpacing(15);
    horizontalLayout2->setContentsMargins(11, 11, 11, 11);
    horizontalLayout2->addItem(new QSpacerItem(617, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* agree = new QSkinButton(bottomWidget);
    agree->setObjectName(QStringLiteral("agreeButton"));
    agree->setMinimumSize(150, 40);
    agree->setText(tr("Agree"));
    // Makes Enter press Agree; SetUpRoundButton later turns off only auto-default and leaves this
    // setting.
    agree->setDefault(true);
    auto* disagree = new QSkinButton(bottomWidget);
    disagree->setObjectName(QStringLiteral("disagreeButton"));
    disagree->setMinimumSize(150, 40);
    disagree->setText(tr("Disagree"));
    horizontalLayout2->addWidget(agree);
    horizontalLayout2->addWidget(disagree);

    verticalLayout->addWidget(topWidget);
    verticalLayout->addWidget(line);
    verticalLayout->addWidget(bottomWidget);
}

void AgreementDlg::SetResultForTest(int result)
{
    g_agreementResultForTest = result;
}

QStringList AgreementDlg::HighlightedPhrases()
{
    return {QString::fromUtf8("영업 비밀 및 사내 중요 정보"), QString::fromUtf8("원본파일 유통(피드, 대화)"),
            QString::fromUtf8("캡쳐 이미지"), QString::fromUtf8("사적인 목적"),
            QString::fromUtf8("(모임,취미 등)")};
}

void AgreementDlg::OnAgreeButtonClicked()
{
    done(1);
}

void AgreementDlg::OnDisagreeButtonClicked()
{
    done(0);
}

// Lets the base class paint first, then covers the whole dialog in white.
void AgreementDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), KitStyle::White());
}

bool AgreementDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only paint events are handled here; every other event goes to the base filter unchanged.
    if (event->type() != QEvent::Paint)
        return QDialog::eventFilter(watched, event);
    if (watched == subtitleWidget_) {
        QPainter painter(subtitleWidget_);
        painter.fillRect(subtitleWidget_->rect(), KitStyle::White());
        // The subtitle image is drawn unscaled at the top-left corner, on top of a white fill;
        // returning true stops the widget's own painting.
        if (!confidentialImage_.isNull())
            painter.drawPixmap(0, 0, confidentialImage_);
        return true;
    }
    if (watched == imageWidget_) {
        if (!deviceImage_.isNull()) {
            QPainter painter(imageWidget_);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The image gets a 20-pixel inset on each side. For a 200 by 300 panel the box is 160
            // by 260, and a 400 by 300 image scales to 160 by 120, centred on the panel.
            const QRect area = imageWidget_->rect().adjusted(20, 20, -20, -20);
            const QPixmap scaled =
                deviceImage_.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QRect target(QPoint(0, 0), scaled.size());
            target.moveCenter(imageWidget_->rect().center());
            painter.drawPixmap(target, scaled);
        }
        // True even when the picture failed to load, so the panel then shows nothing.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
