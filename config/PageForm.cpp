/*
 * Free helpers that build the parts of a preference page's form, with names, widths and fonts
 * taken from ConfigStyle. They also paint the pages' combos by hand. The language helpers find the
 * application's language support at run time by name through Qt's meta-object system, so a page
 * works whether or not the running application object declares the signal.
 */
#include "config/PageForm.h"

#include "app/CommonUtilStyle.h"
#include "app/FontHelper.h"
#include "config/ConfigStyle.h"
#include "widgets/QSkinCheckButton.h"
#include "widgets/QSkinComboItemDelegate.h"
#include "widgets/QSkinRadioButton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QStyleOptionComboBox>

namespace PageForm {

QHBoxLayout* Row(QVBoxLayout* column, const char* name, int spacing)
{
    // The row is created without a parent; addLayout below makes the column its owner.
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->setSpacing(spacing);
    column->addLayout(row);
    return row;
}

QWidget* RowWidget(QWidget* page, QVBoxLayout* column, const char* name, const char* layoutName)
{
    auto* widget = new QWidget(page);
    widget->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(widget);
    row->setObjectName(QLatin1String(layoutName));
    row->setSpacing(6);
    // The captions line up with those of the pages built on plain rows; the options get the width.
    row->setContentsMargins(0, 11, 0, 11);
    column->addWidget(widget);
    return widget;
}

QWidget* Indent(QWidget* parent, const char* name)
{
    auto* indent = new QWidget(parent);
    indent->setObjectName(QLatin1String(name));
    indent->setFixedWidth(ConfigStyle::kCaptionWidth);
    return indent;
}

QSpacerItem* Gap(QVBoxLayout* column, int height)
{
    // The fixed vertical policy keeps the gap at its height when the page grows; the width of 20
    // is only a minimum.
    auto* gap = new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(gap);
    return gap;
}

QLabel* Caption(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedWidth(ConfigStyle::kCaptionWidth);
    // A caption longer than its column (a wider font, another language) goes on to a second line.
    label->setWordWrap(true);
    CommonUtil::SetWidgetFont(label, ConfigStyle::kOptionPointSize, true, true);
    return label;
}

QSkinCheckButton* Check(QWidget* parent, const QString& name)
{
    auto* box = new QSkinCheckButton(parent);
    box->setObjectName(name);
    CommonUtil::SetWidgetFont(box, ConfigStyle::kOptionPointSize, false, true);
    return box;
}

QSkinRadioButton* Radio(QWidget* parent, const QString& name)
{
    auto* radio = new QSkinRadioButton(parent);
    radio->setObjectName(name);
    CommonUtil::SetWidgetFont(radio, ConfigStyle::kOptionPointSize, false, true);
    return radio;
}

void SetChecked(QAbstractButton* button, bool on)
{
    button->setChecked(on);
}

QComboBox* Combo(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setFixedSize(ConfigStyle::kComboWidth, ConfigStyle::kComboHeight);
    // The delegate is parented to the combo, so it is destroyed along with it.
    combo->setItemDelegate(new QSkinComboItemDelegate(combo));
    return combo;
}

void PaintCombo(QComboBox* combo, const QPixmap& arrow)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // Everything is drawn by hand. The text box is inset 7 pixels from the left and 5 from the top
    // and bottom, and it stops 20 short of the right edge to leave room for the arrow. The arrow
    // sits 5 pixels in from the right and is centred vertically. For example, with a right edge at
    // 99 and an arrow 10 wide, it is drawn at x = 99 - 5 - 10 + 1 = 85.
    const QRect r = combo->rect();
    QPainter painter(combo);
    painter.fillRect(r, (option.state & QStyle::State_MouseOver) ? ConfigStyle::ComboHoverColor()
                                                                 : ConfigStyle::PageColor());
    painter.setPen(QPen(ConfigStyle::ComboOutlineColor(), 1));
    // The outline stops one pixel short of the right and bottom edges, so it stays inside the
    // widget.
    painter.drawRect(QRect(r.topLeft(), QPoint(r.right() - 1, r.bottom() - 1)));
    painter.setPen(ConfigStyle::ComboTextColor());
    painter.setFont(FontHelper(combo).SetPointSize(ConfigStyle::kComboPointSize, true).SetBold(true).Font());
    painter.drawText(QRect(QPoint(r.left() + 7, r.top() + 5), QPoint(r.right() - 20, r.bottom() - 5)),
                     Qt::AlignLeft | Qt::AlignVCenter, combo->currentText());
    painter.drawPixmap(r.right() - 5 - arrow.width() + 1, (r.top() + r.bottom()) / 2 - (arrow.height() - 1) / 2,
                       arrow);
}

bool IsOn(const QSkinCheckButton* box)
{
    // A partially checked box counts as off.
    return box->checkState() == Qt::Checked;
}

void ConnectLanguageChanged(QObject* page)
{
    QCoreApplication* app = QCoreApplication::instance();
    // The lookup and the connection go by the signal's name, so this builds and runs against any
    // QCoreApplication. Without the signal nothing is connected, and the page never retranslates.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        QObject::connect(app, SIGNAL(sig_languageChanged()), page, SLOT(OnLanguageChanged()));
}

bool CanSwitchLanguage()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    const QMetaObject* meta = app->metaObject();
    // Both InitializeLanguage() and the signal must be present in the running application object's
    // meta-object.
    return meta->indexOfMethod("InitializeLanguage()") >= 0 && meta->indexOfSignal("sig_languageChanged()") >= 0;
}

}  // namespace PageForm
