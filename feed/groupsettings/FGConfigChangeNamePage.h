#pragma once

#include "feed/groupsettings/FGConfigPage.h"

#include <QtGui/QPixmap>

class QImage;
class QLabel;
class QLineEdit;
class QSkinButton;
struct put_feedgroup_base_Ret;

// The name and cover page (administrators): the cover as a round picture with a mark to go back
// to the built-in cover and one to choose a picture file, the name with its counter. "Change"
// sends the name and any cover change in one request (the picture as Base64 JPEG, at most 1024
// pixels on its longer side, prepared off the GUI thread); success has the group page reload the
// group, renames it on the feed pages and ends the dialog without a message.
class FGConfigChangeNamePage : public FGConfigPage
{
    Q_OBJECT

public:
    FGConfigChangeNamePage(const feedgroup_info* group, QWidget* parent);

    static constexpr int kNameLimit = 60;
    enum CoverState { kKeepCover = 0, kDeleteCover = 1, kFileCover = 2 };

    QLineEdit* NameEdit() const { return nameEdit_; }
    QLabel* CounterLabel() const { return inputLabel_; }
    QSkinButton* ApplyButton() const { return applyButton_; }
    QWidget* ImageWidget() const { return imageWidget_; }
    int CoverStateNow() const { return coverState_; }
    bool HasCover() const { return hasCover_; }
    bool IsLocked() const { return busy_; }
    // A chosen picture is still being prepared.
    bool IsPreparingCover() const { return preparing_; }
    // The two marks of the cover area, in its coordinates.
    QRect DeleteMarkRect() const;
    QRect ChangePhotoRect() const;

public slots:
    void OnCancelButtonClicked();
    void OnApplyButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void SetBusy(bool busy);
    QRect CoverRect() const;
    void PaintCover();
    bool CoverMouse(QEvent* event);
    bool NameEditEvent(QEvent* event);
    // Decodes the chosen file at reduced size and encodes it on a worker thread; the preview and the
    // text for the request follow when it is done (a later choice or the delete mark drops it).
    void PrepareCover(const QString& path);
    void OnCoverPrepared(int generation, const QString& path, const QImage& picture, const QString& encoded);
    void Send(put_feedgroup_base_Arg arg);
    void OnSaved(const put_feedgroup_base_Ret& ret);

    QWidget* imageWidget_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLabel* inputLabel_ = nullptr;
    QSkinButton* applyButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
    bool busy_ = false;
    bool hasCover_ = false;
    int coverState_ = kKeepCover;
    QString coverFilePath_;
    QString coverEncoded_;
    int coverGeneration_ = 0;
    bool preparing_ = false;
    bool sendWhenPrepared_ = false;
    put_feedgroup_base_Arg pendingArg_;
    QPixmap coverPixmap_;
    QPixmap defaultCoverPixmap_;
    QPixmap deleteMarkPixmap_;
    QPixmap changePhotoPixmaps_[3];
    QPixmap clearIconPixmap_;
    QRect clearIconRect_;
    QPoint pressPos_;
    QPoint mousePos_{-1, -1};
    bool mouseDown_ = false;
    bool clearPressed_ = false;
};
