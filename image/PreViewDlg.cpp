/*
 * Shows a picture in a paint view where the user draws on it with a chosen tool and colour, and
 * emits the drawn picture when send is pressed. The constructor builds the widgets in code, skins
 * them, wires undo and redo shortcuts and an exclusive tool group, then restores the last tool and
 * colour from the user configuration. Every tool or colour change goes to the paint view and back
 * to the configuration. The colour popup is a separate top-level window tracked by a guarded
 * pointer and closed along with the dialog.
 */
#include "image/PreViewDlg.h"

#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "image/ImageStyle.h"
#include "image/PaintView.h"
#include "widgets/ColorPickWidget.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinColorButton.h"
#include "widgets/QSkinToggleButton.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>

namespace {

// The stylesheet shared by the tool bar and the button bar.
QString BarSheet()
{
    return QStringLiteral("background-color: %1;").arg(KitStyle::Sheet(PaintStyle::BarBackground()));
}

// A sprite cell less its 2-pixel inset, scaled for the screen.
QPixmap Cell(const char* sprite, const QRect& cell)
{
    // The adjustment moves each edge inward by the inset, so a cell of w×h becomes
    // (w−2·inset)×(h−2·inset) with its origin shifted by the inset.
    const int inset = PaintStyle::kCellInset;
    return CommonUtil::LoadScaledPixmapRect(QString::fromLatin1(sprite), cell.adjusted(inset, inset, -inset, -inset));
}

}  // namespace

PreViewDlg::PreViewDlg(const QPixmap& pixmap, QWidget* parent)
    : QDialog(parent)
{
    // The widgets must exist before the actions, connections and skins below use them.
    BuildForm();
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);

    // Added to the dialog, so the shortcut fires while any child of the active dialog has focus.
    undoAction_ = new QAction(tr("Undo"), this);
    undoAction_->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Z));
    connect(undoAction_, &QAction::triggered, this, &PreViewDlg::OnUndo);
    addAction(undoAction_);
    redoAction_ = new QAction(tr("Redo"), this);
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z), QKeySequence(Qt::CTRL + Qt::Key_Y)});
    connect(redoAction_, &QAction::triggered, this, &PreViewDlg::OnRedo);
    addAction(redoAction_);

    // Sets the default colour on the button; the restored colour below overrides it.
    SkinButtons();
    connect(colorButton_, &QPushButton::clicked, this, &PreViewDlg::OnToolColor);
    toolGroup_ = new QButtonGroup(this);
    toolGroup_->setExclusive(true);
    // All six buttons share one exclusive group, so only one stays checked, and one slot that
    // finds the tool from the sender.
    for (QSkinToggleButton* button : {penButton_, lineButton_, arrowButton_, rectangleButton_, circleButton_, eraserButton_}) {
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, &PreViewDlg::OnToolSelectShape);
        toolGroup_->addButton(button);
    }
    connect(sendButton_, &QPushButton::clicked, this, &PreViewDlg::OnSendButtonClicked);

    graphicsView_->SetPixmap(pixmap);
    UserConfig* config = UserConfig::GetInstance();
    // Without a configuration the pen and the default colour are used.
    const int tool = config ? config->PreviewPaintShape() : PaintStyle::kPen;
    graphicsView_->SetTool(tool);
    // ButtonOfTool maps any value other than the five listed tools to the pen button.
    ButtonOfTool(tool)->setChecked(true);
    const QColor color = config ? config->PreviewPaintColor() : PaintStyle::DefaultPaintColor();
    colorButton_->SetColor(color);
    graphicsView_->SetColor(color);

    // Runs last so that every child built above is scaled.
    DpiUtil::ScaleWidgetTree(this);
}

PreViewDlg::~PreViewDlg()
{
    // The popup has no parent and is not deleted with the dialog; closing it deletes it through
    // its delete-on-close flag.
    if (colorPick_)
        colorPick_->close();
}

void PreViewDlg::BuildForm()
{
    setObjectName(QStringLiteral("PreViewDlg"));
    resize(PaintStyle::PreviewSize());
    setMinimumSize(PaintStyle::PreviewMinimumSize());
    setWindowTitle(tr("PreViewDlg"));
    verticalLayout_ = new QVBoxLayout(this);
    verticalLayout_->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout_->setSpacing(0);
    verticalLayout_->setContentsMargins(0, 0, 0, 0);

    tooWidget_ = new QWidget(this);
    tooWidget_->setObjectName(QStringLiteral("tooWidget_"));
    tooWidget_->setFixedHeight(PaintStyle::kPreviewToolBarHeight);
    tooWidget_->setStyleSheet(BarSheet());
    tooWidget_->setAcceptDrops(false);
    toolLayout_ = new QHBoxLayout(tooWidget_);
    toolLayout_->setObjectName(QStringLiteral("horizontalLayout_2"));
    toolLayout_->setSpacing(PaintStyle::kPreviewToolSpacing);
    const int margin = PaintStyle::kPreviewToolMargin;
    toolLayout_->setContentsMargins(margin, 0, margin, 0);
    colorButton_ = new QSkinColorButton(tooWidget_);
    colorButton_->setObjectName(QStringLiteral("colorButton_"));
    colorButton_->setFixedSize(PaintStyle::ColorButtonSize());
    toolLayout_->addWidget(colorButton_);
    // Buttons join the layout in call order, so the calls below fix their left-to-right order.
    const auto toolButton = [this](const char* name, const QSize& size) {
        auto* button = new QSkinToggleButton(tooWidget_);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(size);
        toolLayout_->addWidget(button);
        return button;
    };
    penButton_ = toolButton("penButton_", PaintStyle::ToolButtonSize());
    lineButton_ = toolButton("lineButton_", PaintStyle::ToolButtonSize());
    arrowButton_ = toolButton("arrowButton_", PaintStyle::ToolButtonSize());
    rectangleButton_ = toolButton("rectangleButton_", PaintStyle::ToolButtonSize());
    circleButton_ = toolButton("circleButton_", PaintStyle::ToolButtonSize());
    eraserButton_ = toolButton("eraserButton_", PaintStyle::EraserButtonSize());
    // The stretch keeps the tool buttons packed at the left.
    toolLayout_->addStretch();
    verticalLayout_->addWidget(tooWidget_);

    graphicsView_ = new PaintView(this);
    graphicsView_->setObjectName(QStringLiteral("graphicsView_"));
    graphicsView_->setFrameShape(QFrame::NoFrame);
    // Stretch factor 1 gives the view all height beyond the two fixed-height bars.
    verticalLayout_->addWidget(graphicsView_, 1);

    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget_->setFixedHeight(PaintStyle::kPreviewButtonBarHeight);
    buttonWidget_->setStyleSheet(BarSheet());
    buttonLayout_ = new QHBoxLayout(buttonWidget_);
    buttonLayout_->setObjectName(QStringLiteral("horizontalLayout"));
    buttonLayout_->setSpacing(PaintStyle::kPreviewButtonSpacing);
    const int buttonMargin = PaintStyle::kPreviewButtonMargin;
    buttonLayout_->setContentsMargins(buttonMargin, buttonMargin, buttonMargin, buttonMargin);
    sendButton_ = new QSkinButton(buttonWidget_);
    sendButton_->setObjectName(QStringLiteral("sendButton_"));
    sendButton_->setFixedSize(PaintStyle::SendButtonSize());
    // As the default button, Enter triggers send.
    sendButton_->setDefault(true);
    sendButton_->setText(tr("send"));
    // Stretches on both sides centre the send button.
    buttonLayout_->addStretch();
    buttonLayout_->addWidget(sendButton_);
    buttonLayout_->addStretch();
    verticalLayout_->addWidget(buttonWidget_);

    // Chains focus from colour to pen, arrow, rectangle and then send.
    setTabOrder(colorButton_, penButton_);
    setTabOrder(penButton_, arrowButton_);
    setTabOrder(arrowButton_, rectangleButton_);
    setTabOrder(rectangleButton_, sendButton_);
}

void PreViewDlg::SkinButtons()
{
    const QRect colorRect = PaintStyle::ColorButtonRect();
    // The colour button opens the popup instead of toggling.
    colorButton_->setCheckable(false);
    colorButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmapRect(QString::fromLatin1(PaintStyle::kColorButtonSkin), colorRect),
                                false);
    colorButton_->SetColor(PaintStyle::DefaultPaintColor());
    colorButton_->SetToolTipText(tr("Pen Color"));

    const QList<QPair<QSkinToggleButton*, QString>> tools = {
        {penButton_, tr("Pen")}, {lineButton_, tr("Line")}, {arrowButton_, tr("Arrow")},
        {rectangleButton_, tr("Rectangle")}, {circleButton_, tr("Circle")}};
    const int cell = PaintStyle::kToolCell;
    // Row r of the sprite holds the r-th tool of the list at y = r·kToolGrid, its unchecked cell
    // at x 0 and its checked cell at kToolOnColumnX; for example, the arrow (row 2) is read at y =
    // 2·kToolGrid.
    for (int row = 0; row < tools.size(); ++row) {
        const int y = row * PaintStyle::kToolGrid;
        tools[row].first->SetSkinPixmapPair(Cell(PaintStyle::kToolSprite, QRect(0, y, cell, cell)),
                                            Cell(PaintStyle::kToolSprite, QRect(PaintStyle::kToolOnColumnX, y, cell, cell)));
        tools[row].first->setToolTip(tools[row].second);
    }
    // The eraser takes its two states from its own sprite.
    eraserButton_->SetSkinPixmapPair(Cell(PaintStyle::kEraserSprite, PaintStyle::EraserOffRect()),
                                     Cell(PaintStyle::kEraserSprite, PaintStyle::EraserOnRect()));
    eraserButton_->setToolTip(tr("Eraser"));

    KitStyle::ApplySkin(sendButton_, PaintStyle::SendSkin());
    sendButton_->SetFontBold(true);
}

ColorPickWidget* PreViewDlg::ColorPopup() const
{
    // Null while no popup is open.
    return colorPick_.data();
}

QSkinToggleButton* PreViewDlg::ButtonOfTool(int tool) const
{
    // Any unlisted value, including the pen, yields the pen button.
    switch (tool) {
    case PaintStyle::kEraser:
        return eraserButton_;
    case PaintStyle::kLine:
        return lineButton_;
    case PaintStyle::kArrow:
        return arrowButton_;
    case PaintStyle::kRectangle:
        return rectangleButton_;
    case PaintStyle::kCircle:
        return circleButton_;
    default:
        return penButton_;
    }
}

void PreViewDlg::OnToolSelectShape()
{
    const QObject* button = sender();
    int tool = PaintStyle::kPen;
    // A sender matching none of the five buttons leaves the pen; a direct call with no sender also
    // gives the pen.
    for (int candidate : {PaintStyle::kEraser, PaintStyle::kLine, PaintStyle::kArrow, PaintStyle::kRectangle, PaintStyle::kCircle}) {
        if (button == ButtonOfTool(candidate))
            tool = candidate;
    }
    graphicsView_->SetTool(tool);
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetPreviewPaintShape(tool);
}

// One popup at a time, under the colour button.
void PreViewDlg::OnToolColor()
{
    // A second click while the popup is open does nothing.
    if (colorPick_)
        return;
    // Parentless so it shows as its own top-level window; the destroyed signal clears the guard
    // once it is deleted on close.
    auto* popup = new ColorPickWidget(nullptr);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    connect(popup, &ColorPickWidget::sig_ApplyColor, this, &PreViewDlg::OnApplyColor);
    connect(popup, &QObject::destroyed, this, &PreViewDlg::OnDestroyedColorPickWidget);
    colorPick_ = popup;
    // Places the popup's top-left corner at the colour button's lower-left corner on screen.
    popup->move(colorButton_->mapToGlobal(colorButton_->rect().bottomLeft()));
    popup->show();
}

void PreViewDlg::OnApplyColor(QColor col)
{
    // The button, the view and the stored preference all take the new colour, so the next dialog
    // opens with it.
    colorButton_->SetColor(col);
    graphicsView_->SetColor(col);
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetPreviewPaintColor(col);
}

void PreViewDlg::OnDestroyedColorPickWidget(QObject*)
{
    // A popup is made only while none is open, so this is the guarded one; the guard is not read
    // here, where the popup is half destroyed.
    colorPick_.clear();
}

void PreViewDlg::OnUndo()
{
    graphicsView_->Undo();
}

void PreViewDlg::OnRedo()
{
    graphicsView_->Redo();
}

void PreViewDlg::OnSendButtonClicked()
{
    // The view's picture, drawing included, is emitted before closing, so receivers get it while
    // the dialog still exists.
    QPixmap picture = graphicsView_->GetPixmap();
    emit sig_send(picture);
    close();
}

void PreViewDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Fills the whole dialog after the base painting; child widgets paint over this background.
    painter.fillRect(rect(), COLOR_PAINT_BG);
}

void PreViewDlg::showEvent(QShowEvent* event)
{
    // Only the first show is kept within the screen, so later shows keep wherever the user moved
    // the dialog.
    if (firstShow_) {
        firstShow_ = false;
        CommonUtil::MoveIntoScreen(this);
    }
    QDialog::showEvent(event);
}
