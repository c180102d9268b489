#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>

struct feedgroups_info;

// The drop-down that picks a team or a feed group of a team. Each entry carries a feedgroups_info
// as its user data, from which it is painted: team 0 a plain entry, a team alone a team entry in
// bold, a team and a group a feed-group entry with the team's name in front (or, without
// showTeamName_, set apart by a dash in the list). An entry without user data paints nothing.
// The windows that use it fill it with QComboBox's own calls.
class TeamComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TeamComboBox(QWidget* parent = nullptr);

    // Paints an entry's text in `rect`: `text` for a plain or team entry, the group of a feed-group
    // entry in the list (`inList`) or the closed box.
    static void PaintEntryText(QPainter* painter, const QRect& rect, const feedgroups_info& info,
                               const QString& text, bool showTeamName, bool inList);

    bool showTeamName_ = true;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap arrowPixmap_;
};
