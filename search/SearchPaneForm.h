#pragma once

// The form both panes of the unified search window share: on the left a white strip with the
// team filter above the hit list, on the right a header strip (title, team badge and a link button
// at its right end) above the detail area, the two columns in a splitter. The panes name the
// header and the area after what they show.

class QBoxLayout;
class QSkinButton;
class QSplitter;
class QVBoxLayout;
class QWidget;
class SearchRetList;
class TeamComboBox;

struct search_pane_form
{
    QWidget* searchRetWidget_ = nullptr;
    QWidget* comboWidget_ = nullptr;
    TeamComboBox* teamCombo_ = nullptr;
    QWidget* searchDetailWidget_ = nullptr;
    QWidget* header_ = nullptr;
    QSkinButton* linkButton_ = nullptr;
    QWidget* detailArea_ = nullptr;
    QVBoxLayout* detailLayout_ = nullptr;
    QSplitter* splitter_ = nullptr;
};

namespace SearchPaneForm {

// The white input bar of a search window (50 high) with its row layout of that name.
QWidget* InputBar(QWidget* window, const char* layoutName, int margin, int verticalMargin, QBoxLayout** row);

// Builds the form on the pane, with the list in the left column.
search_pane_form Build(QWidget* pane, const char* paneName, SearchRetList* list, const char* headerName,
                       const char* areaName);

}  // namespace SearchPaneForm
