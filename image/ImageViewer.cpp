/*
 * Shows one file at a time in a dialog: a picture, or a card or notice rendered in its place,
 * painted into a child widget whose size and position set the zoom and pan. ShowImage picks what
 * image_ holds, and PlaceForMode lays out imageWidget_ for fit or original mode. eventFilter sends
 * that widget's paints to PaintImageWidget, which scales from the nearest reduction and caches the
 * result in scaled_, keyed by the source's cacheKey; large pictures are scaled on a worker thread
 * through ScaleLater. Zoom, rotation and resize all move imageWidget_ and then refresh zoomFactor_
 * and draggable_, which the mouse handlers and zoom limits read. The menu and the saved layout are
 * set up on the first show.
 */
#include "image/ImageViewer.h"

#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "image/ImageStyle.h"
#include "image/ImageViewerHost.h"
#include "image/PictureReductions.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinCheckButton.h"

#include <QtCore/QDateTime>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace S = ImageViewerStyle;

namespace {

// Buttons never take keyboard focus, so clicking one leaves focus where it was.
QSkinButton* NewButton(QWidget* parent, const char* name)
{
    auto* button = new QSkinButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void SkinButton(QSkinButton* button, const QRect& rect)
{
    button->SetSkinPixmap(CommonUtil::LoadScaledPixmapRect(QLatin1String(S::kToolSprite), rect), false);
}

// The skin is stretched in slices of 40, 1 and 40 so its ends keep their shape at any width. The
// label starts at the DPI-scaled x of 37.
void SkinTextButton(QSkinButton* button, const QRect& rect, const QString& text, const QSize& size)
{
    SkinButton(button, rect);
    button->setFixedSize(size);
    button->setText(text);
    button->SetTextColor(S::ToolText());
    button->SetHoverTextColor(S::ToolText());
    button->SetDisabledTextColor(S::ToolDisabledText());
    button->SetTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button->SetTextPos(QPoint(DpiUtil::Scale(S::kTextButtonTextX), 0));
    button->SetStretchWidths(S::kTextButtonSlice, 1, S::kTextButtonSlice);
}

}  // namespace

// BuildForm must run first, because everything below styles, connects or filters the widgets it
// creates. rotation_ holds the quarter turn that OnImageRotate applies.
ImageViewer::ImageViewer(QWidget* parent)
    : QDialog(parent)
{
    menu_ = new QMenu(this);
    rotation_.rotate(90, Qt::ZAxis);
    BuildForm();

    // Bounding by its own size means the loading picture only ever shrinks: 200 by 150 becomes 100
    // by 75, while 60 by 60 stays as it is.
    const QPixmap loading{QLatin1String(S::kLoadingPicture)};
    loadingPixmap_ = CommonUtil::ScalePixmap(
        loading.scaled(S::LoadingMaxSize().boundedTo(loading.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    itemBackground_ = CommonUtil::LoadScaledPixmap(QLatin1String(S::kItemBackPicture));

    // The filters let this dialog paint the tool box backgrounds, and both paint and handle the
    // mouse for imageWidget_, which has no class of its own.
    showCheckWidget_->installEventFilter(this);
    buttonWidget_->installEventFilter(this);
    // imageWidget_ is in no layout. The layout functions, zoom and drag size and move it by hand,
    // and lower keeps it beneath the paging buttons and the tool box.
    imageWidget_ = new QWidget(this);
    imageWidget_->setObjectName(QStringLiteral("imageWidget_"));
    imageWidget_->setMouseTracking(true);
    imageWidget_->installEventFilter(this);
    imageWidget_->lower();

    showCheckBox_->SetTextColor(S::ToolText());
    showCheckBox_->SetOpacity(S::kShowCheckOpacity);
    connect(showCheckBox_, &QAbstractButton::clicked, this, &ImageViewer::OnButtonCheckShowAlways);
    auto paging = [](QSkinButton* button, const QRect& rect) {
        button->SetSkinPixmap(CommonUtil::LoadScaledPixmapRect(QLatin1String(S::kPagingSprite), rect), false);
        button->SetImageSize(DpiUtil::Scale(S::PagingImageSize().width()), DpiUtil::Scale(S::PagingImageSize().height()));
    };
    paging(prevButton_, S::PrevRect());
    paging(nextButton_, S::NextRect());
    SkinTextButton(originalButton_, S::OriginalRect(), tr("original"), S::TextButtonSize());
    SkinTextButton(fitButton_, S::FitRect(), tr("fit"), S::TextButtonSize());
    SkinTextButton(downButton_, S::SaveRect(), tr("Save to pc"), S::SaveButtonSize());
    SkinTextButton(cloudButton_, S::CloudRect(), tr("Save to cloud"), S::CloudButtonSize());
    SkinButton(zoomoutButton_, S::ZoomOutRect());
    SkinButton(zoominButton_, S::ZoomInRect());
    SkinButton(rotationButton_, S::RotateRect());
    SkinButton(fileViewButton_, S::FileViewRect());
    zoomoutButton_->SetToolTipText(tr("Zoom Out"));
    zoominButton_->SetToolTipText(tr("Zoom In"));
    rotationButton_->SetToolTipText(tr("Rotate"));
    fileViewButton_->SetToolTipText(tr("FileView"));
    connect(originalButton_, &QAbstractButton::clicked, this, &ImageViewer::OnButtonViewOriginal);
    connect(fitButton_, &QAbstractButton::clicked, this, &ImageViewer::OnButtonViewFit);
    connect(zoomoutButton_, &QAbstractButton::clicked, this, &ImageViewer::OnImageZoomOut);
    connect(zoominButton_, &QAbstractButton::clicked, this, &ImageViewer::OnImageZoomIn);
    connect(rotationButton_, &QAbstractButton::clicked, this, &ImageViewer::OnImageRotate);
    cloudButton_->hide();

    BuildActions();
    setMouseTracking(true);
    CommonUtil::SetMenuStyle(this);
    DpiUtil::ScaleWidgetTree(this);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(tr("ImageViewerCaption"));
}

// QPixmapCache is application-wide, so this empties every entry, not only the ones the viewer
// made.
ImageViewer::~ImageViewer()
{
    QPixmapCache::clear();
}

// The top row holds the paging buttons at both sides, with an expanding spacer between them, and
// both stretch vertically. The second row holds the tool box, centred between two expanding
// spacers.
void ImageViewer::BuildForm()
{
    setObjectName(QStringLiteral("ImageViewer"));
    resize(S::WindowSize());
    setMinimumSize(S::WindowSize());
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto* controlLayout = new QHBoxLayout;
    controlLayout->setObjectName(QStringLiteral("controlLayout_"));
    controlLayout->setSpacing(6);
    prevButton_ = NewButton(this, "prevButton_");
    nextButton_ = NewButton(this, "nextButton_");
    for (QSkinButton* paging : {prevButton_, nextButton_}) {
        paging->setFixedWidth(S::kPagingButtonWidth);
        paging->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    }
    controlLayout->addWidget(prevButton_);
    controlLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    controlLayout->addWidget(nextButton_);
    verticalLayout->addLayout(controlLayout);

    auto* toolLayout = new QHBoxLayout;
    toolLayout->setObjectName(QStringLiteral("toolLayout_"));
    toolLayout->setSpacing(6);
    toolLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget_->setFixedHeight(S::kToolBoxHeight);
    toolLayout->addWidget(buttonWidget_);
    toolLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(toolLayout);

    auto* tools = new QHBoxLayout(buttonWidget_);
    tools->setObjectName(QStringLiteral("horizontalLayout_2"));
    tools->setSpacing(5);
    tools->setContentsMargins(15, 20, 15, 20);
    showCheckWidget_ = new QWidget(buttonWidget_);
    showCheckWidget_->setObjectName(QStringLiteral("showCheckWidget_"));
    showCheckWidget_->setFixedHeight(S::kShowCheckHeight);
    auto* checkLayout = new QHBoxLayout(showCheckWidget_);
    checkLayout->setObjectName(QStringLiteral("horizontalLayout"));
    checkLayout->setSpacing(0);
    checkLayout->setContentsMargins(10, 0, 10, 0);
    showCheckBox_ = new QSkinCheckButton(showCheckWidget_);
    showCheckBox_->setObjectName(QStringLiteral("showCheckBox_"));
    showCheckBox_->setText(tr("Show Always"));
    showCheckBox_->setFocusPolicy(Qt::NoFocus);
    checkLayout->addWidget(showCheckBox_);
    tools->addWidget(showCheckWidget_);

    originalButton_ = NewButton(buttonWidget_, "originalButton_");
    fitButton_ = NewButton(buttonWidget_, "fitButton_");
    zoomoutButton_ = NewButton(buttonWidget_, "zoomoutButton_");
    zoominButton_ = NewButton(buttonWidget_, "zoominButton_");
    rotationButton_ = NewButton(buttonWidget_, "rotationButton_");
    downButton_ = NewButton(buttonWidget_, "downButton_");
    cloudButton_ = NewButton(buttonWidget_, "cloudButton_");
    fileViewButton_ = NewButton(buttonWidget_, "fileViewButton_");
    zoomoutButton_->setFixedSize(S::IconButtonSize());
    // An equal minimum and maximum act as a fixed size.
    zoominButton_->setMaximumSize(S::IconButtonSize());
    zoominButton_->setMinimumSize(S::IconButtonSize());
    rotationButton_->setFixedSize(S::IconButtonSize());
    fileViewButton_->setFixedSize(S::IconButtonSize());
    tools->addWidget(originalButton_);
    tools->addWidget(fitButton_);
    tools->addWidget(zoomoutButton_);
    tools->addWidget(zoominButton_);
    tools->addWidget(rotationButton_);
    tools->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    tools->addWidget(downButton_);
    tools->addWidget(cloudButton_);
    tools->addWidget(fileViewButton_);
}

// Actions are added to the dialog so their shortcuts work while it is active. Those without text
// exist only as extra shortcuts and never reach the menu.
void ImageViewer::BuildActions()
{
    auto make = [this](const QString& text, const QKeySequence& key, void (ImageViewer::*slot)()) {
        auto* action = new QAction(text, this);
        if (!key.isEmpty())
            action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    // Plus and Ctrl+= both zoom in; Minus and Ctrl+Minus both zoom out.
    zoomInAction_ = make(tr("Zoom In"), QKeySequence(Qt::Key_Plus), &ImageViewer::OnImageZoomIn);
    zoomInKeyAction_ = make(QString(), QKeySequence(Qt::CTRL + Qt::Key_Equal), &ImageViewer::OnImageZoomIn);
    zoomOutAction_ = make(tr("Zoom Out"), QKeySequence(Qt::Key_Minus), &ImageViewer::OnImageZoomOut);
    zoomOutKeyAction_ = make(QString(), QKeySequence(Qt::CTRL + Qt::Key_Minus), &ImageViewer::OnImageZoomOut);
    rotateAction_ = make(tr("Rotate"), QKeySequence(), &ImageViewer::OnImageRotate);
    copyAction_ = make(tr("Copy"), QKeySequence(Qt::CTRL + Qt::Key_C), &ImageViewer::OnImageCopy);
    originalAction_ = make(QString(), QKeySequence(Qt::CTRL + Qt::Key_1), &ImageViewer::OnButtonViewOriginal);
    fitAction_ = make(QString(), QKeySequence(Qt::CTRL + Qt::Key_0), &ImageViewer::OnButtonViewFit);
}

// Called once, from the first showEvent, so the menu is never filled twice.
void ImageViewer::InitMenu()
{
    menu_->addAction(zoomInAction_);
    menu_->addAction(zoomOutAction_);
    menu_->addAction(rotateAction_);
    menu_->addAction(copyAction_);
}

// ---- showing ----

QImage ImageViewer::FittedCopy(const QImage& picture, const QVector<QImage>& reductions, const QSize& window)
{
    // As LayoutFit places it: a picture larger than the window fits within the margins.
    if (!window.isValid() || (picture.width() <= window.width() && picture.height() <= window.height()))
        return QImage();
    // A window of 850 by 500 and a 2000 by 1000 picture give an area of 846 by 496 and a target of
    // 846 by 423.
    const QSize area(window.width() - 2 * S::kViewMargin, window.height() - 2 * S::kViewMargin);
    const QSize target = picture.size().scaled(area, Qt::KeepAspectRatio);
    // The target is empty when the window is no bigger than the margins.
    if (target.isEmpty())
        return QImage();
    // Smooth scaling starts from the copy Nearest picks for the target rather than from the full
    // picture.
    return PictureReductions::Nearest(picture, reductions, target)
        .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The checks run in order, so a deleted or expired file shows its notice whatever its type. A null
// picture leaves image_ null, which paints the loading picture and the download percentage. Only
// type 2 keeps the picture itself; type 3 gets a notice and every other type a rendered card.
void ImageViewer::ShowImage(const file_info& file, const QPixmap& picture, const QVector<QImage>& reductions,
                            const QImage& fitted)
{
    currentFile_ = file;
    // State is reset first so reductions or card text from the previous file are never reused.
    // scaled_ is not cleared, but its key belongs to the previous pixmap and cannot match a new
    // one, so the first paint scales afresh unless a fitted copy replaces it below.
    cardText_.clear();
    reduced_.clear();
    reducedKey_ = 0;
    if (picture.isNull()) {
        image_ = QPixmap();
    } else if (file.owner == kAllOnesId) {
        cardText_ = tr("The original file is deleted or unavailable.");
        image_ = file.type == 1 ? RenderFileCard(picture, file, ownerName_, cardText_) : RenderNotice(picture, cardText_);
    } else if (file.id == QLatin1String(kExpiredId)) {
        cardText_ = tr("The original file has expired and cannot be loaded.");
        image_ = RenderNotice(picture, cardText_);
    } else if (file.type == 2) {
        image_ = picture;
        for (const QImage& reduction : reductions)
            reduced_.append(QPixmap::fromImage(reduction));
        // Reductions apply only while image_ is this very pixmap. A rotated copy gets a new
        // cacheKey, so it is painted from itself.
        reducedKey_ = image_.cacheKey();
        // Painted as it is when the widget's size still matches.
        if (!fitted.isNull()) {
            scaled_ = QPixmap::fromImage(fitted);
            scaledKey_ = image_.cacheKey();
        }
    } else if (file.type == 3) {
        cardText_ = tr("Please play in a separate player after you save the file.");
        image_ = RenderNotice(picture, cardText_);
    } else {
        image_ = RenderFileCard(picture, file, ownerName_, QString());
        cardText_ = file.name;
    }
    PlaceForMode();
    UpdateView();
    repaint();
}

QPixmap ImageViewer::RenderNotice(const QPixmap& picture, const QString& text)
{
    // At scale 1 with a 500 by 500 cut, the canvas is 500 by 650, the picture spans y 30 to 529
    // and the text starts at y 550. The canvas is transparent, so the viewer's black fill shows
    // around it.
    const int side = DpiUtil::Scale(S::kNoticeSquare);
    const QPixmap cut = CommonUtil::CropPixmapCenter(picture, side, side);
    const int width = qMax(cut.width(), DpiUtil::Scale(S::kCardMinWidth));
    QPixmap canvas(width, cut.height() + DpiUtil::Scale(S::kCardExtraHeight));
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawPixmap((width - cut.width()) / 2, DpiUtil::Scale(S::kNoticePictureTop), cut);
    const int top = cut.height() + DpiUtil::Scale(S::kNoticeTextGap);
    CommonUtil::DrawText(&painter, QRect(0, top, width, canvas.height() - top),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text, S::kNoticePointSize, true,
                         S::CardText());
    return canvas;
}

QPixmap ImageViewer::RenderFileCard(const QPixmap& icon, const file_info& file, const QString& ownerName,
                                    const QString& text)
{
    // An 80 by 80 icon at scale 1 gives a canvas of 400 by 230 and a middle of 115. The icon spans
    // y 35 to 114, and the first line starts at y 135.
    const int width = qMax(icon.width(), DpiUtil::Scale(S::kCardMinWidth));
    QPixmap canvas(width, icon.height() + DpiUtil::Scale(S::kCardExtraHeight));
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    const int middle = canvas.height() / 2;
    painter.drawPixmap((width - icon.width()) / 2, middle - icon.height(), icon);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    int top = middle + DpiUtil::Scale(S::kCardTextGap);
    auto line = [&](const QString& value) {
        const QRect drawn = CommonUtil::DrawText(&painter, QRect(0, top, width, canvas.height() - top), flags, value,
                                                 S::kCardPointSize, true, S::CardText(), false, true);
        // Each line starts 5 below the rectangle the previous one was drawn in, so a wrapped name
        // pushes the rest down.
        top = drawn.bottom() + DpiUtil::Scale(S::kCardLineGap);
    };
    // A deleted file shows only the given text, with no name, owner or date.
    if (file.owner == kAllOnesId) {
        line(text);
        return canvas;
    }
    // created is read as seconds since the epoch, cut to 32 bits.
    const QDateTime created = QDateTime::fromSecsSinceEpoch(quint32(file.created));
    line(file.name);
    line(ownerName);
    line(CommonUtil::FormatFullDate(created.date(), created) + QStringLiteral(" | ") +
         CommonUtil::FormatFileSize(qint64(file.size)));
    return canvas;
}

void ImageViewer::OnDownloadProgress(void* context, QString, qint64 received, qint64 total, bool&)
{
    auto* viewer = static_cast<ImageViewer*>(context);
    if (!viewer || total == 0)
        return;
    // The percentage is an integer: 512 of 2048 bytes gives 25, and a total of 0 returns earlier
    // so there is no division by zero. repaint draws at once, and while image_ is still null the
    // widget shows this percentage.
    viewer->progress_ = int(received * 100 / total);
    viewer->imageWidget_->repaint();
}

// ---- placing ----

QRect ImageViewer::ViewArea() const
{
    return rect().adjusted(S::kViewMargin, S::kViewMargin, -S::kViewMargin, -S::kViewMargin);
}

void ImageViewer::CentreImageWidget()
{
    // The widget is centred in the whole dialog; with equal margins on every side, this is also
    // the centre of ViewArea.
    imageWidget_->move(width() / 2 - imageWidget_->width() / 2, height() / 2 - imageWidget_->height() / 2);
}

// Only axes where geometry is larger than the area change: it slides so no gap opens at either
// edge. With an area from 2 to 847, a geometry from 100 to 1099 moves left to 2 and ends at 1001.
// Smaller axes are left for the caller to centre.
QRect ImageViewer::CoverArea(QRect geometry) const
{
    const QRect area = ViewArea();
    if (geometry.width() > area.width()) {
        if (geometry.left() > area.left())
            geometry.moveLeft(area.left());
        if (geometry.right() < area.right())
            geometry.moveRight(area.right());
    }
    if (geometry.height() > area.height()) {
        if (geometry.top() > area.top())
            geometry.moveTop(area.top());
        if (geometry.bottom() < area.bottom())
            geometry.moveBottom(area.bottom());
    }
    return geometry;
}

void ImageViewer::LayoutFit()
{
    if (image_.isNull()) {
        imageWidget_->resize(loadingPixmap_.size());
        CentreImageWidget();
    } else {
        imageWidget_->resize(image_.size());
        // The picture is compared against the whole window, not ViewArea, as FittedCopy does. A
        // picture that fits the window but not the view area stays full size here, and resizeEvent
        // bounds it.
        if (image_.width() > width() || image_.height() > height())
            imageWidget_->setGeometry(S::kViewMargin, S::kViewMargin, width() - 2 * S::kViewMargin,
                                      height() - 2 * S::kViewMargin);
        else
            CentreImageWidget();
    }
    imageWidget_->lower();
    // Fit mode never pans.
    draggable_ = false;
    RefreshZoomFactor();
}

void ImageViewer::LayoutOriginal()
{
    if (image_.isNull()) {
        LayoutFit();
        return;
    }
    imageWidget_->resize(image_.size());
    CentreImageWidget();
    imageWidget_->lower();
    const QRect area = ViewArea();
    // Panning is needed when the picture is larger than the view area in either direction.
    draggable_ = area.width() < image_.width() || area.height() < image_.height();
    RefreshZoomFactor();
}

void ImageViewer::PlaceForMode()
{
    if (fitMode_ == 1)
        LayoutFit();
    else
        LayoutOriginal();
}

void ImageViewer::RefreshZoomFactor()
{
    // zoomFactor_ is the painted width over the source width. A 2000 by 1000 picture in an 846 by
    // 496 widget paints 846 by 423, giving 0.423. A zero width leaves the factor unchanged.
    const QPixmap& source = image_.isNull() ? loadingPixmap_ : image_;
    if (source.width() <= 0)
        return;
    const QSize painted = source.size().scaled(imageWidget_->size(), Qt::KeepAspectRatio);
    if (painted.width() > 0)
        zoomFactor_ = double(painted.width()) / source.width();
}

bool ImageViewer::CanZoomOut() const
{
    // Zooming out stops once the widget drops under 10 pixels on a side or the factor drops under
    // 0.1.
    return imageWidget_->width() >= S::kMinZoomSide && imageWidget_->height() >= S::kMinZoomSide &&
           zoomFactor_ >= S::kMinZoom;
}

bool ImageViewer::IsLivePicture() const
{
    return currentFile_.type == 2 && currentFile_.owner != kAllOnesId;
}

void ImageViewer::SetPictureToolsEnabled(bool enabled)
{
    // Eight actions and five buttons are switched; the save, cloud and file view buttons stay as
    // they are.
    for (QAction* action : {zoomInAction_, zoomInKeyAction_, zoomOutAction_, zoomOutKeyAction_, rotateAction_,
                            copyAction_, originalAction_, fitAction_})
        action->setEnabled(enabled);
    for (QSkinButton* button : {zoominButton_, zoomoutButton_, rotationButton_, originalButton_, fitButton_})
        button->setEnabled(enabled);
}

// ---- painting ----

void ImageViewer::PaintImageWidget()
{
    // Painting on imageWidget_ works here only because eventFilter calls this from that widget's
    // own paint event.
    QPainter painter(imageWidget_);
    painter.fillRect(imageWidget_->rect(), S::Canvas());
    const QPixmap& source = image_.isNull() ? loadingPixmap_ : image_;
    // The picture is letterboxed inside the widget and keeps its aspect ratio.
    const QSize target = source.size().scaled(imageWidget_->size(), Qt::KeepAspectRatio);
    const QRect placed(QPoint((imageWidget_->width() - target.width()) / 2, (imageWidget_->height() - target.height()) / 2),
                       target);
    // Reductions are used only for the pixmap ShowImage received them with. The loading picture
    // and a rotated image_ are drawn from themselves.
    const QPixmap& from =
        source.cacheKey() == reducedKey_ ? PictureReductions::Nearest(source, reduced_, target) : source;
    scaledFrom_ = from.size();
    // The cached copy is reused only when both its size and its source key match.
    if (scaled_.size() == target && scaledKey_ == source.cacheKey()) {
        painter.drawPixmap(placed.topLeft(), scaled_);
    } else if (qint64(from.width()) * from.height() <= S::kScaleAtOncePixels) {
        // Up to 2,000,000 source pixels are scaled here. 1600 by 1200 (1,920,000) is scaled here;
        // 2000 by 1500 (3,000,000) goes to the branch below.
        scaled_ = from.isNull() ? QPixmap() : from.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledKey_ = source.cacheKey();
        painter.drawPixmap(placed.topLeft(), scaled_);
    } else {
        // A large picture: the part to repaint straight from the nearest copy, its pixels
        // interpolated. Only while the whole of it is in view, a smoothly scaled copy of that size
        // is made by a worker and painted once there; zoomed in further, no copy larger than the
        // view is ever made.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(placed), from, QRectF(from.rect()));
        const QSize area = ViewArea().size();
        // A worker is started only when the target fits in the view area. Otherwise the cache is
        // dropped, so a stale copy is never painted.
        if (target.width() <= area.width() && target.height() <= area.height()) {
            ScaleLater(from, target, source.cacheKey());
        } else {
            scaled_ = QPixmap();
            scaledKey_ = 0;
        }
    }
    // The factor follows what was actually painted, so the zoom limits below use the current size.
    if (target.width() > 0 && source.width() > 0)
        zoomFactor_ = double(target.width()) / source.width();
    if (IsLivePicture()) {
        // Zoom in stays enabled up to a factor of 2.0 inclusive, so the last step may pass it
        // before the button turns off.
        const bool in = zoomFactor_ <= S::kMaxZoom;
        zoomInAction_->setEnabled(in);
        zoomInKeyAction_->setEnabled(in);
        zoominButton_->setEnabled(in);
        const bool out = CanZoomOut();
        zoomOutAction_->setEnabled(out);
        zoomOutKeyAction_->setEnabled(out);
        zoomoutButton_->setEnabled(out);
    }
    // While no image is loaded, the percentage from OnDownloadProgress is drawn over the loading
    // picture.
    if (image_.isNull())
        CommonUtil::DrawText(&painter, imageWidget_->rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(progress_),
                             S::kProgressPointSize, true, S::ProgressText());
}

void ImageViewer::ScaleLater(const QPixmap& from, const QSize& target, qint64 key)
{
    // One worker at a time; at its end the widget repaints and asks again if the size moved on.
    if (scaling_)
        return;
    scaling_ = true;
    // The worker gets a QImage, because QPixmap belongs to the GUI thread. The result travels back
    // through the shared pointer that both lambdas hold.
    const QImage picture = from.toImage();
    auto scaled = std::make_shared<QImage>();
    QThread* worker = QThread::create(
        [picture, scaled, target] { *scaled = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Connected with this as context, so the handler runs on the dialog's thread and is dropped if
    // the dialog is destroyed first.
    connect(worker, &QThread::finished, this, [this, scaled, target, key] {
        scaling_ = false;
        const QPixmap& source = image_.isNull() ? loadingPixmap_ : image_;
        // The result is kept only if the image and the widget size are the same as when the worker
        // started. Either way update repaints, which starts a new worker for the current size if
        // one is needed.
        if (source.cacheKey() == key && source.size().scaled(imageWidget_->size(), Qt::KeepAspectRatio) == target) {
            scaled_ = QPixmap::fromImage(std::move(*scaled));
            scaledKey_ = key;
        }
        imageWidget_->update();
    });
    worker->start();
}

bool ImageViewer::HasOpenLink() const
{
    // Only live ordinary files (type 1) get the Open link; deleted, expired or id-less ones do
    // not.
    return !currentFile_.id.isEmpty() && currentFile_.id != QLatin1String(kExpiredId) && currentFile_.owner != kAllOnesId &&
           currentFile_.type == 1;
}

void ImageViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), S::Canvas());
    if (!HasOpenLink()) {
        // Cleared so presses and releases cannot hit a link that is no longer drawn.
        openLinkRect_ = QRect();
        return;
    }
    QRect area = rect();
    // The link sits 7 pixels below imageWidget_, so it follows zoom and panning.
    area.setTop(imageWidget_->geometry().bottom() + 1 + S::kOpenLinkGap);
    const QRect text = CommonUtil::DrawText(&painter, area, Qt::AlignHCenter | Qt::AlignTop, tr("Open"),
                                            S::kOpenLinkPointSize, true, S::OpenLink(), false, true);
    // The clickable frame is the text padded by 35 at each side, 5 above and 6 below.
    openLinkRect_ = text.adjusted(-S::kOpenLinkPadX, -S::kOpenLinkPadTop, S::kOpenLinkPadX, S::kOpenLinkPadBottom);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(S::OpenLink(), S::kOpenLinkPen, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::transparent);
    painter.drawRoundedRect(openLinkRect_, S::kOpenLinkRadius, S::kOpenLinkRadius);
}

void ImageViewer::PaintToolBox(QWidget* widget)
{
    QPainter painter(widget);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (widget == buttonWidget_) {
        painter.setPen(S::ToolBoxFill());
        painter.setBrush(S::ToolBoxFill());
        // The 70-pixel box is inset by 10 at top and bottom, so its fill is 50 high.
        painter.drawRoundedRect(widget->rect().adjusted(0, S::kToolBoxInset, 0, -S::kToolBoxInset), S::kToolBoxRadius,
                                S::kToolBoxRadius);
    } else {
        const int slice = DpiUtil::Scale(S::kItemBackSlice);
        // Otherwise this is the Show Always background, stretched in slices of 5, 1 and 5 scaled
        // for DPI.
        CommonUtil::DrawStretchedPixmap(&painter, widget->rect(), itemBackground_, slice, DpiUtil::Scale(1), slice);
    }
}

bool ImageViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imageWidget_) {
        if (event->type() == QEvent::Paint) {
            PaintImageWidget();
            // Returning true stops the widget's own painting. Other events still reach the widget
            // after HandleImageMouse.
            return true;
        }
        HandleImageMouse(event);
        return false;
    }
    // The tool widgets are painted here before the event goes on, and only while they are visible.
    if ((watched == buttonWidget_ || watched == showCheckWidget_) && event->type() == QEvent::Paint &&
        static_cast<QWidget*>(watched)->isVisible())
        PaintToolBox(static_cast<QWidget*>(watched));
    return QDialog::eventFilter(watched, event);
}

// ---- view modes, zoom, rotation, copy ----

void ImageViewer::OnButtonViewFit()
{
    // fitMode_ is read again by PlaceForMode, resizeEvent and SetCaption.
    fitMode_ = 1;
    LayoutFit();
    UpdateView();
    update();
}

void ImageViewer::OnButtonViewOriginal()
{
    fitMode_ = 0;
    LayoutOriginal();
    UpdateView();
    update();
}

void ImageViewer::OnImageZoomIn()
{
    // Only type 2 files zoom; cards and notices stay put.
    if (currentFile_.type != 2 || zoomFactor_ > S::kMaxZoom)
        return;
    const int step = S::kZoomStep;
    // The widget grows by 70 on every side, 140 per dimension, around its current centre, without
    // keeping the aspect ratio; PaintImageWidget letterboxes inside it. From 846 by 496 the widget
    // becomes 986 by 636, and a 2000 by 1000 picture then paints at 986 by 493, a factor of 0.493.
    const QRect grown = imageWidget_->geometry().adjusted(-step, -step, step, step);
    imageWidget_->setGeometry(grown);
    RefreshZoomFactor();
    const QRect area = ViewArea();
    draggable_ = area.width() < grown.width() || area.height() < grown.height();
    imageWidget_->update();
}

void ImageViewer::OnImageZoomOut()
{
    if (currentFile_.type != 2 || !CanZoomOut())
        return;
    const int step = S::kZoomStep;
    // Shrinking is refused outright when either side would fall below 10.
    const QRect shrunk = imageWidget_->geometry().adjusted(step, step, -step, -step);
    if (shrunk.width() < S::kMinZoomSide || shrunk.height() < S::kMinZoomSide)
        return;
    imageWidget_->setGeometry(shrunk);
    RefreshZoomFactor();
    const QRect area = ViewArea();
    draggable_ = area.width() < shrunk.width() || area.height() < shrunk.height();
    if (draggable_) {
        // If the widget is still larger than the view, it slides so no gap shows; otherwise it is
        // centred.
        imageWidget_->setGeometry(CoverArea(shrunk));
        setCursor(Qt::OpenHandCursor);
    } else {
        CentreImageWidget();
        setCursor(Qt::ArrowCursor);
    }
    imageWidget_->update();
}

void ImageViewer::OnImageRotate()
{
    if (image_.isNull())
        return;
    // A positive angle turns clockwise on screen. The rotated pixmap has a new cacheKey, so
    // scaled_ and the reductions stop matching it.
    image_ = image_.transformed(rotation_, Qt::FastTransformation);
    PlaceForMode();
    update();
}

void ImageViewer::OnImageCopy()
{
    if (image_.isNull())
        return;
    // image_ is copied as shown, so a card, a notice or the rotated picture goes to the clipboard.
    QGuiApplication::clipboard()->setPixmap(image_);
    // The tray notice is shown only when a host exists.
    if (ImageViewerHost* host = ImageViewerHost::Get())
        host->ShowTrayMessage(tr("Notice"), tr("Image was copied."));
}

// ---- mouse ----

void ImageViewer::HandleImageMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && draggable_) {
            setCursor(Qt::ClosedHandCursor);
            // The offset between cursor and widget is kept in global coordinates, so the picture
            // follows the cursor one to one.
            dragOffset_ = mouse->globalPos() - imageWidget_->pos();
            dragging_ = true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The cursor is set on the dialog; imageWidget_ has none of its own, so it shows the
        // dialog's.
        if (draggable_)
            setCursor(dragging_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        else
            setCursor(Qt::ArrowCursor);
        if ((mouse->buttons() & Qt::LeftButton) && draggable_ && dragging_) {
            QRect target(mouse->globalPos() - dragOffset_, imageWidget_->size());
            const QRect area = ViewArea();
            // The widget covers the area on large axes and is centred on small ones, as in
            // resizeEvent.
            target = CoverArea(target);
            if (target.width() < area.width())
                target.moveLeft(area.left() + (area.width() - target.width()) / 2);
            if (target.height() < area.height())
                target.moveTop(area.top() + (area.height() - target.height()) / 2);
            imageWidget_->move(target.topLeft());
        }
        // Mouse positions here are in imageWidget_ coordinates and must be mapped to the dialog
        // for IsOverTools.
        if (!showCheckBox_->isChecked())
            SetToolsVisible(IsOverTools(imageWidget_->mapTo(this, mouse->pos())));
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && draggable_) {
            setCursor(Qt::OpenHandCursor);
            dragging_ = false;
        }
        break;
    case QEvent::Leave:
        setCursor(Qt::ArrowCursor);
        break;
    case QEvent::Close:
        // A close clears any drag in progress.
        dragOffset_ = QPoint();
        dragging_ = false;
        break;
    default:
        break;
    }
}

void ImageViewer::mousePressEvent(QMouseEvent* event)
{
    // A press off the link resets the point to null, which means no click is pending.
    if (event->button() == Qt::LeftButton && HasOpenLink())
        pressPoint_ = openLinkRect_.contains(event->pos()) ? event->pos() : QPoint();
    QDialog::mousePressEvent(event);
}

void ImageViewer::mouseReleaseEvent(QMouseEvent* event)
{
    // A right release anywhere off the link opens the context menu.
    if (event->button() == Qt::RightButton && !openLinkRect_.contains(event->pos())) {
        menu_->popup(event->globalPos());
    } else if (event->button() == Qt::LeftButton && HasOpenLink() && !pressPoint_.isNull()) {
        // A press at (100, 200) and a release at (103, 201) are 4 apart, within 5, so the file
        // opens.
        const QPoint pressed = pressPoint_;
        pressPoint_ = QPoint();
        // Both ends on the link and close together: a click, not a drag across it.
        if (openLinkRect_.contains(event->pos()) && (event->pos() - pressed).manhattanLength() <= S::kClickSlop) {
            OpenFile();
            return;
        }
    }
    QDialog::mouseReleaseEvent(event);
}

void ImageViewer::mouseMoveEvent(QMouseEvent* event)
{
    // The pointing hand marks the Open link; the tool check below may replace it with the arrow.
    if (HasOpenLink())
        setCursor(openLinkRect_.contains(event->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!showCheckBox_->isChecked()) {
        const bool over = IsOverTools(event->pos());
        if (over)
            setCursor(Qt::ArrowCursor);
        SetToolsVisible(over);
    }
    QDialog::mouseMoveEvent(event);
}

void ImageViewer::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        // Ctrl with the wheel zooms. The plain wheel pages, up to the previous file and down to
        // the next; other modifiers do nothing here.
        if (event->modifiers() == Qt::ControlModifier) {
            if (delta > 0)
                OnImageZoomIn();
            else
                OnImageZoomOut();
        } else if (event->modifiers() == Qt::NoModifier) {
            if (delta > 0)
                GoPrevious();
            else
                GoNext();
        }
    }
    QDialog::wheelEvent(event);
}

void ImageViewer::leaveEvent(QEvent* event)
{
    if (!showCheckBox_->isChecked())
        SetToolsVisible(false);
    QDialog::leaveEvent(event);
}

// ---- tools ----

bool ImageViewer::IsOverTools(const QPoint& point) const
{
    // A point counts as over the tools near the left edge within the previous button's width, near
    // the right within the next button's width plus one, or near the bottom within the tool box
    // height plus one. A window 850 wide with a 35-wide next button counts x from 814.
    return point.x() <= prevButton_->width() || point.x() >= width() - nextButton_->width() - 1 ||
           point.y() >= height() - buttonWidget_->height() - 1;
}

void ImageViewer::SetToolsVisible(bool visible)
{
    prevButton_->setVisible(visible);
    nextButton_->setVisible(visible);
    buttonWidget_->setVisible(visible);
}

bool ImageViewer::ToolsVisible() const
{
    // isHidden reflects the last explicit hide even while the dialog itself is hidden, unlike
    // isVisible.
    return !buttonWidget_->isHidden();
}

void ImageViewer::OnButtonCheckShowAlways()
{
    // The setting is saved only when a config exists.
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetImageViewShowToolBox(showCheckBox_->isChecked());
}

void ImageViewer::SetCaption(const QString& middle)
{
    // The caption does not change until a file with a name is shown. It then reads as the caption,
    // then ( middle ), then the mode in brackets and the file name.
    if (currentFile_.name.isEmpty())
        return;
    setWindowTitle(tr("ImageViewerCaption") + QStringLiteral(" ( %1 )").arg(middle) +
                   QStringLiteral(" [ %1 ] - %2").arg(fitMode_ == 1 ? tr("FitScaled") : tr("OriginalScaled"),
                                                      currentFile_.name));
}

// ---- window ----

void ImageViewer::RestoreLayout()
{
    UserConfig* config = UserConfig::GetInstance();
    // Without a config, the layout is kept and the tool box is shown.
    const bool maintain = config ? config->MaintainLayout() : true;
    if (maintain) {
        const QByteArray saved = config ? config->ImageViewGeometry() : QByteArray();
        // With no saved geometry, the window keeps the size BuildForm gave it.
        if (!saved.isEmpty())
            CommonUtil::RestoreGeometry(this, saved);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        // The window takes half the primary screen and is centred on it: 1920 by 1080 gives 960 by
        // 540.
        resize(desk.width() / 2, desk.height() / 2);
        move(desk.center() - rect().center());
    }
    const bool showTools = config ? config->ImageViewShowToolBox() : true;
    showCheckBox_->setChecked(showTools);
    SetToolsVisible(showTools);
}

void ImageViewer::showEvent(QShowEvent* event)
{
    // The menu and layout are set up once; later shows keep the user's state.
    if (firstShow_) {
        InitMenu();
        RestoreLayout();
        firstShow_ = false;
    }
    QDialog::showEvent(event);
}

void ImageViewer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QRect area = ViewArea();
    if (fitMode_ == 1) {
        LayoutFit();
        // LayoutFit tests against the whole window, so a picture sized between the view area and
        // the window is bounded to the area here.
        if (area.width() < imageWidget_->width() || area.height() < imageWidget_->height()) {
            imageWidget_->resize(imageWidget_->size().boundedTo(area.size()));
            CentreImageWidget();
            RefreshZoomFactor();
        }
        return;
    }
    // In original mode, panning is recomputed for the new size. The widget is centred when it
    // fits; otherwise it slides to cover the area and is centred on any smaller axis.
    draggable_ = area.width() < imageWidget_->width() || area.height() < imageWidget_->height();
    if (!draggable_) {
        CentreImageWidget();
        return;
    }
    QRect geometry = CoverArea(imageWidget_->geometry());
    if (geometry.width() < area.width())
        geometry.moveLeft(area.left() + (area.width() - geometry.width()) / 2);
    if (geometry.height() < area.height())
        geometry.moveTop(area.top() + (area.height() - geometry.height()) / 2);
    imageWidget_->setGeometry(geometry);
}

void ImageViewer::StoreGeometry()
{
    UserConfig* config = UserConfig::GetInstance();
    // Geometry is stored only when the layout is to be kept.
    if (config && config->MaintainLayout())
        config->SetImageViewGeometry(saveGeometry());
}

void ImageViewer::closeEvent(QCloseEvent* event)
{
    // When CloseActiveModalChild reports true, this close is ignored and tried again 100 ms later.
    if (CommonUtil::CloseActiveModalChild(this)) {
        event->ignore();
        QTimer::singleShot(100, this, &QWidget::close);
        return;
    }
    StoreGeometry();
    QDialog::closeEvent(event);
}

void ImageViewer::reject()
{
    // Escape goes through reject, not closeEvent, so the geometry is stored here too.
    StoreGeometry();
    QDialog::reject();
}
