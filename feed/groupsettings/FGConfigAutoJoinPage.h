#pragma once

#include "feed/groupsettings/FGConfigPage.h"

#include <QtCore/QVector>

class QSkinButton;
class QSkinRadioButton;
struct get_feedgroup_autojoin_Ret;
struct put_feedgroup_autojoin_Ret;

// The automatic invitation page (administrators, where the edition offers it): off, all
// colleagues, the members of chosen departments or the holders of chosen job titles and
// positions ("appointments" in edition type 4). The setting is loaded at the first show; Apply
// stays disabled until it has arrived, so defaults never switch an invitation off.
class FGConfigAutoJoinPage : public FGConfigPage
{
    Q_OBJECT

public:
    FGConfigAutoJoinPage(const feedgroup_info* group, QWidget* parent);

    QSkinRadioButton* AutoJoinCheck() const { return autoJoinCheck_; }
    QSkinRadioButton* AllButton() const { return allRadioButton_; }
    QSkinRadioButton* DepartmentButton() const { return departmentRadioButton_; }
    QSkinRadioButton* JobPositionButton() const { return jobPositionRadioButton_; }
    QSkinButton* DepartmentAddButton() const { return departmentAddButton_; }
    QSkinButton* JobPositionAddButton() const { return jobPositionAddButton_; }
    QSkinButton* ApplyButton() const { return applyButton_; }
    QWidget* MiddleWidget() const { return middleWidget_; }
    QVector<quint64> Departments() const { return departmentList_; }
    // The summaries as painted.
    QString DepartmentSummary() const;
    QString JobPositionSummary() const;
    void SetLists(const QVector<quint64>& departments, const QVector<quint64>& jobTitles,
                  const QVector<quint64>& positions);

public slots:
    void OnAutoJoinCheckToggled(bool checked);
    void OnDepartmentAddButtonClicked();
    void OnJobPositionAddButtonClicked();
    void ApplyAutoJoin();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void LoadAutoJoin();
    void OnLoaded(const get_feedgroup_autojoin_Ret& ret);
    void OnSaved(const put_feedgroup_autojoin_Ret& ret);
    void ReportNotSent();

    QSkinRadioButton* autoJoinCheck_ = nullptr;
    QWidget* middleWidget_ = nullptr;
    QSkinRadioButton* allRadioButton_ = nullptr;
    QSkinRadioButton* departmentRadioButton_ = nullptr;
    QSkinRadioButton* jobPositionRadioButton_ = nullptr;
    QSkinButton* departmentAddButton_ = nullptr;
    QSkinButton* jobPositionAddButton_ = nullptr;
    QWidget* departmentInfoWidget_ = nullptr;
    QWidget* jobPositionInfoWidget_ = nullptr;
    QSkinButton* applyButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
    bool firstShow_ = true;
    bool loaded_ = false;
    QVector<quint64> departmentList_;
    QVector<quint64> jobTitleList_;
    QVector<quint64> positionList_;
};
