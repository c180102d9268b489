/*
 * Gives every settings page its frameless look, a way up the parent chain to the owning dialog and
 * the feed host, a wait cursor that is never started or stopped twice, and a helper that paints
 * edge hair lines from event filters. The dialog helpers all go through Dialog(), so they do
 * nothing when the page is not two levels below an FGConfigDlg. ReportSavedAndClose guards its
 * modal box with a QPointer, because the page can be destroyed while the box is open.
 */
#include "feed/groupsettings/FGConfigPage.h"

#include "api/Holvikapi.h"
#include "feed/groupsettings/FGConfigDlg.h"
#include "feed/groupsettings/FGConfigStyle.h"
#include "feed/list/FeedHost.h"
#include "widgets/MsgBox.h"

#include <QtCore/QEvent>

#include <QtGui/QPainter>

FGConfigPage::FGConfigPage(const feedgroup_info* group, QWidget* parent)
    : QDialog(parent), group_(group), api_(new Holvikapi)
{
    // Clearing Qt::Window keeps the page a child inside the page area instead of a separate
    // top-level window.
    setWindowFlags((windowFlags() & ~Qt::Window) | Qt::FramelessWindowHint);
}

FGConfigPage::~FGConfigPage()
{
    // Stopping here means a page destroyed mid-request does not leave its wait cursor started.
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
}

void FGConfigPage::reject()
{
    // Esc on a page rejects the whole dialog rather than only hiding the page; with no dialog
    // above, nothing happens.
    if (FGConfigDlg* dialog = Dialog())
        dialog->reject();
}

FGConfigDlg* FGConfigPage::Dialog() const
{
    QWidget* area = parentWidget();
    // The parent is the page area and its parent the dialog; qobject_cast gives null for any other
    // type.
    return area ? qobject_cast<FGConfigDlg*>(area->parentWidget()) : nullptr;
}

FeedHost* FGConfigPage::Host() const
{
    const FGConfigDlg* dialog = Dialog();
    return dialog ? dialog->Host() : nullptr;
}

void FGConfigPage::StartBusy()
{
    if (!waitCursor_.IsStarted())
        waitCursor_.Start();
}

void FGConfigPage::StopBusy()
{
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
}

void FGConfigPage::CloseDialog()
{
    if (FGConfigDlg* dialog = Dialog())
        dialog->close();
}

void FGConfigPage::EndDialog()
{
    if (FGConfigDlg* dialog = Dialog())
        dialog->done(0);
}

void FGConfigPage::PaintEdgeLine(QWidget* widget, bool top)
{
    QPainter painter(widget);
    painter.setPen(FGConfigStyle::PageTabLine());
    const QRect area = widget->rect();
    if (top)
        painter.drawLine(area.topLeft(), area.topRight());
    else
        painter.drawLine(area.bottomLeft(), area.bottomRight());
}

bool FGConfigPage::PaintEdgeLines(QObject* watched, QEvent* event, QWidget* underlined, QWidget* overlined)
{
    if (event->type() != QEvent::Paint || (watched != underlined && watched != overlined))
        return false;
    // An overlined widget gets its top edge and an underlined one its bottom edge, so passing
    // inputWidget_ as underlined draws under the search field.
    PaintEdgeLine(static_cast<QWidget*>(watched), watched == overlined);
    return true;
}

bool FGConfigPage::ReportSavedAndClose(const QString& title, const QString& text)
{
    const QPointer<FGConfigPage> self(this);
    MsgBox::InformationWithIcon(this, title, text, QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
    // The box runs its own event loop; if the page was deleted meanwhile, no member may be
    // touched.
    if (!self)
        return false;
    if (FeedHost* host = Host())
        host->ReloadGroupInfo();
    close();
    return true;
}
