#pragma once

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class ColorPickWidget;
class PaintView;
class QAction;
class QButtonGroup;
class QHBoxLayout;
class QSkinButton;
class QSkinColorButton;
class QSkinToggleButton;
class QVBoxLayout;

// A picture shown before it is sent (a screen capture or a picture about to be sent), with tools
// to draw on it: pen, line, arrow, rectangle, ellipse and an eraser, a ten-colour popup, undo
// (Ctrl+Z) and redo (Ctrl+Shift+Z, Ctrl+Y). Send emits sig_send once with the drawing rendered
// into the picture at the picture's own size and closes the dialog; closing it otherwise emits
// nothing. The last tool and colour are kept in the user's settings.
//
// Openers make it delete itself on close and show it non-modally.
class PreViewDlg : public QDialog
{
    Q_OBJECT

public:
    PreViewDlg(const QPixmap& pixmap, QWidget* parent = nullptr);
    ~PreViewDlg() override;

    PaintView* Canvas() const { return graphicsView_; }
    // The colour popup while it is open.
    ColorPickWidget* ColorPopup() const;

signals:
    void sig_send(QPixmap pixmap);

private slots:
    void OnToolColor();
    void OnToolSelectShape();
    void OnUndo();
    void OnRedo();
    void OnApplyColor(QColor col);
    void OnDestroyedColorPickWidget(QObject* obj);
    void OnSendButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void SkinButtons();
    QSkinToggleButton* ButtonOfTool(int tool) const;

    QVBoxLayout* verticalLayout_ = nullptr;
    QWidget* tooWidget_ = nullptr;
    QHBoxLayout* toolLayout_ = nullptr;
    QSkinColorButton* colorButton_ = nullptr;
    QSkinToggleButton* penButton_ = nullptr;
    QSkinToggleButton* lineButton_ = nullptr;
    QSkinToggleButton* arrowButton_ = nullptr;
    QSkinToggleButton* rectangleButton_ = nullptr;
    QSkinToggleButton* circleButton_ = nullptr;
    QSkinToggleButton* eraserButton_ = nullptr;
    PaintView* graphicsView_ = nullptr;
    QWidget* buttonWidget_ = nullptr;
    QHBoxLayout* buttonLayout_ = nullptr;
    QSkinButton* sendButton_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;

    QPointer<ColorPickWidget> colorPick_;
    QButtonGroup* toolGroup_ = nullptr;
    bool firstShow_ = true;
};
