#pragma once

#include "api/FeedGroupRecords.h"
#include "app/WaitCursor.h"

#include <QtWidgets/QDialog>

#include <memory>

class FGConfigDlg;
class FeedHost;
class Holvikapi;

// What every page of the feed-group settings dialog shares: a frameless child of the dialog's page
// area holding a pointer to the dialog's one group record, its own library object and a manual
// wait cursor that marks its request in flight. Esc, and closing the page while it is shown,
// reject the whole dialog. The dialog and the top bar's services are reached through the parent
// chain (page, page area, dialog); a page outliving that chain reaches nothing.
class FGConfigPage : public QDialog
{
    Q_OBJECT

public:
    FGConfigPage(const feedgroup_info* group, QWidget* parent);
    ~FGConfigPage() override;

    const feedgroup_info* Group() const { return group_; }
    bool IsBusy() const { return waitCursor_.IsStarted(); }

public slots:
    void reject() override;

protected:
    FGConfigDlg* Dialog() const;
    FeedHost* Host() const;
    Holvikapi* Api() const { return api_.get(); }
    void StartBusy();
    void StopBusy();
    // Closes the dialog (its close event rejects it) or ends it with done(0).
    void CloseDialog();
    void EndDialog();
    // A grey hair line along the widget's top or bottom edge (inside a paint event of it).
    static void PaintEdgeLine(QWidget* widget, bool top);
    // For a paint event of `underlined` or `overlined`: the line under or over it, and true.
    static bool PaintEdgeLines(QObject* watched, QEvent* event, QWidget* underlined, QWidget* overlined);
    // A save went through: the success box, then the open group page reloads its group and the
    // page closes (and so the dialog). False when the page went while the box was open.
    bool ReportSavedAndClose(const QString& title, const QString& text);

    const feedgroup_info* group_;

private:
    std::unique_ptr<Holvikapi> api_;
    WaitCursor waitCursor_{true};
};
