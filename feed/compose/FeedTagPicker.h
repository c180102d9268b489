#pragma once

// What the mention and post-tag pickers share: the popup around one candidate list (no margins,
// the list as focus proxy), its height fitted to the rows, its place at the caret, the keys and
// focus of the list (Escape and focus loss give up, Return or Enter choose the current row), and
// choosing a row (a real candidate is reported, the hint row hides the popup).

#include "widgets/TagPicker.h"

class QListWidget;

class FeedTagPicker : public TagPicker
{
    Q_OBJECT

public:
    explicit FeedTagPicker(QWidget* parent = nullptr);

public slots:
    void OnItemDoubleClicked(QListWidgetItem* item);

protected:
    // Puts the list into the popup; called once by the constructor of the picker.
    void SetUpList(QListWidget* list);
    // Height for the rows (unscaled `rowHeight`, five rows at most, plus 4); unchanged without rows.
    void FitToRows(int rowHeight);
    void PlaceAtCaret(const QRect& globalCaret);
    // A candidate row (not the hint row).
    virtual bool IsCandidate(QListWidgetItem* item) const = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list_ = nullptr;
};
