#pragma once

// The base of every notification popup: a frameless tool window above the others, shown without
// taking the focus at the bottom-right corner of the primary screen's available area, which
// slides in at its first show, stays and slides out (Raising) when someone is signed in. It also
// holds what the painted popups share: the 380 x 90 form with its close button, the frame, the
// sender's round photo (fetched with the popup's own library object, which ends with it) and the
// grey team label.

#include "events/Raising.h"

#include <QtWidgets/QDialog>

#include <memory>

class Holvikapi;
class QPainter;
class QSkinButton;

class NotifyDlg : public QDialog
{
    Q_OBJECT

public:
    explicit NotifyDlg(QWidget* parent = nullptr);
    ~NotifyDlg() override;

    Raising* GetRaising() { return &raising_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Places the popup and starts the slide; nothing while nobody is signed in.
    void StartRaising();

    // The form: the object name, the size of the background (380 x 90 before scaling) and the
    // close button "xButton_" with the close picture at the top-right corner. The popup paints all of itself
    // (PaintFrame first): no background fill.
    void SetupPopupForm(const QString& objectName, const QPixmap& background, const QPixmap& closePixmap);
    // Asks the picture pool once, in the next turn of the event loop, for the sender's photo; the pool
    // repaints the popup.
    void RequestPhotoOnce(quint64 team, quint64 user);
    // The background over the whole popup and its grey border.
    void PaintFrame(QPainter* painter, const QPixmap& background);
    // The locked photo while locked, else the cached thumbnail, else the default photo.
    void PaintPhoto(QPainter* painter, const QRect& rect, quint64 team, quint64 user, const QPixmap& defaultPhoto,
                    const QPixmap& lockedPhoto);
    // The team name, 8 point grey, in the rectangle with the label frame around it; the painted
    // text's bounding rectangle.
    QRect PaintTeamLabel(QPainter* painter, const QRect& rect, const QString& teamName, const QPixmap& label);

    QSkinButton* xButton_ = nullptr;

private:
    bool firstShow_ = true;
    bool needPhoto_ = true;
    Raising raising_;
    std::unique_ptr<Holvikapi> api_;
};
