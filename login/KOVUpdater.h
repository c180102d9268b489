#pragma once

#include <QtWidgets/QDialog>

// The updater. Until the real update check is in place it ends Rejected (no update) as soon as
// the caller's event loop runs; a test may choose the result.
class KOVUpdater : public QDialog
{
    Q_OBJECT

public:
    explicit KOVUpdater(QWidget* parent = nullptr);

    static void SetResultForTest(int result);
};
