#pragma once

#include <QtCore/QObject>
#include <QtCore/QVector>

class QPushButton;
class QWidget;

// The row of section tabs inside a settings page: plain push buttons drawn as captions (blue while
// their section is visible, black otherwise) over a white bar with a grey bottom line; the hand
// cursor over a tab. Showing a tab's section hides the others.
class FGConfigPageTabs : public QObject
{
    Q_OBJECT

public:
    FGConfigPageTabs(QWidget* bar, QWidget* page);

    // A tab with its caption and its section; the tab is sized to its caption.
    QPushButton* AddTab(const QString& caption, QWidget* section);
    void ShowSection(QWidget* section);
    void ShowAll();
    void Repaint();
    QPushButton* TabAt(int index) const { return tabs_.at(index).button; }
    int Count() const { return tabs_.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tab
    {
        QPushButton* button;
        QWidget* section;
    };
    QWidget* bar_;
    QWidget* page_;
    QVector<Tab> tabs_;
};
