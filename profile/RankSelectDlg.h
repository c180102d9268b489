#pragma once

// The chooser of any number of a team's job titles and positions ("appointments" in edition type
// 4). It loads both lists at its first show, the positions only after the job titles arrived,
// pre-checks the given indexes and, after Select, hands back the indexes checked in each list
// (indexes the service no longer lists drop out). Run it with exec(): 1024 when the user selected.

#include "api/Holvikapi.h"
#include "app/WaitCursor.h"

#include <QtCore/QVector>
#include <QtWidgets/QDialog>

class QSkinButton;
class SimpleCheckListWidget;
struct get_team_jobtitle_Ret;
struct get_team_position_Ret;

class RankSelectDlg : public QDialog
{
    Q_OBJECT

public:
    RankSelectDlg(quint64 team, const QVector<quint64>& jobTitles, const QVector<quint64>& positions,
                  QWidget* parent = nullptr);
    ~RankSelectDlg() override;

    // The checked indexes, valid once exec() returned 1024.
    QVector<quint64> GetJobTitleList() const { return jobTitles_; }
    QVector<quint64> GetPositionList() const { return positions_; }

public slots:
    void OnOkButtonClicked();
    void OnCancelButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void RequestJobTitles();
    void RequestPositions();
    void PaintInfoBar(QWidget* bar);
    void ReportRefused();

    void _get_team_jobtitle_finished_callback(const get_team_jobtitle_Ret& ret);
    void _get_team_position_finished_callback(const get_team_position_Ret& ret);

    bool firstShow_ = true;
    WaitCursor waitCursor_{true};
    Holvikapi api_;
    quint64 teamIndex_ = 0;
    QVector<quint64> jobTitles_;
    QVector<quint64> positions_;

    QWidget* jobtitleInfoWidget_ = nullptr;
    SimpleCheckListWidget* jobtitleListWidget_ = nullptr;
    QWidget* positionInfoWidget_ = nullptr;
    SimpleCheckListWidget* positionListWidget_ = nullptr;
    QSkinButton* okButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
};
