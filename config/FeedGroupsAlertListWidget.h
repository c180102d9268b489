#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QListView>

class FeedGroupsAlertListItemDelegate;
class FeedGroupsAlertModel;
class QComboBox;

// The feed-group alert list: team headers fold their team's rows on a click; a press on an
// enabled drop-down face of a group row opens a real drop-down there, the only one the list holds,
// and a pick of another entry is reported by sig_choiceChosen. The wheel scrolls the list, also
// over a drop-down, and closes an open one.
class FeedGroupsAlertListWidget : public QListView
{
    Q_OBJECT

public:
    explicit FeedGroupsAlertListWidget(QWidget* parent);

    FeedGroupsAlertModel* Model() const { return model_; }
    FeedGroupsAlertListItemDelegate* Delegate() const { return delegate_; }
    // The drop-down of the row being used, or null.
    QComboBox* Editor() const;
    // Opens the drop-down `choice` of `row` (what a press on its face does); false when it may not.
    bool OpenChoice(int row, int choice, bool showPopup);
    // Folds or unfolds the team of a header row (what a click on it does).
    void ToggleTeam(int row);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void sig_choiceChosen(int row, int choice, bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void CloseEditor();

    FeedGroupsAlertModel* model_;
    FeedGroupsAlertListItemDelegate* delegate_;
    QPointer<QComboBox> editor_;
    int editorRow_ = -1;
    int editorChoice_ = -1;
};
