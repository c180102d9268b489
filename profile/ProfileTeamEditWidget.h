#pragma once

// The page of the profile editor on which the signed-in user edits the profile kept for one team
// (one organisation entry of it): status message, work and mobile phone and, on the primary
// entry, the photo; the rest shows read-only. Save sends only what changed; Reset, after a
// question, removes the team's own profile so that the default one applies again. The page loads
// the entry once, at its first show, and reports a save or a reset to the editor by signal.
//
// While a save or reset is in flight, Back, Save, Reset and the photo buttons do nothing; a
// failed save or reset keeps the page and its edits and says so. Boxes that an answer calls for
// open after the answer has been handled.

#include "api/Holvikapi.h"
#include "api/UserRecords.h"
#include "app/WaitCursor.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class ContentsEdit;
class EmojiPickWidget;
class ProfilePhotoLoader;
class QLabel;
class QLineEdit;
class QSkinButton;
struct delete_user_team_Ret;
struct get_user_team_Ret;
struct put_user_team_Ret;

class ProfileTeamEditWidget : public QWidget
{
    Q_OBJECT

public:
    ProfileTeamEditWidget(const user_info& profile, QWidget* parent = nullptr);
    ~ProfileTeamEditWidget() override;

    const user_info& GetProfile() const { return profile_; }
    bool IsBusy() const { return busy_; }
    // A chosen picture is being decoded (no other picture is chosen meanwhile).
    bool IsReadingPicture() const { return readingPicture_; }
    // The photo as edited; null when there is none.
    QPixmap GetPhoto() const { return photo_; }
    QRect PhotoRect() const;
    QRect DeletePhotoRect() const;
    QRect ChangePhotoRect() const;

signals:
    void sig_teamProfileChanged(qulonglong team, qulonglong organization, QString profile_image, QString message,
                                QString mobile, QString phone);
    void sig_teamProfileDeleted();
    void sig_prevButtonClicked();

public slots:
    void OnEmojiPick();
    void OnEmojiDlgDestroyed(QObject* obj);
    void OnPrevButtonClicked();
    void OnInitButtonClicked();
    void OnSaveButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void SetupLook();
    QLabel* AddInfoRow(QLayout* rows, const char* captionName, const QString& caption, QWidget* value);
    void RequestProfile();
    void SetUserInfo(const user_info& profile);
    void UpdateFields();
    void LoadPhoto();
    void PaintPhotoArea();
    void HandlePhotoMouse(QEvent* event);
    void ChangePhoto();
    // The chosen picture, decoded (null when the file was no picture).
    void OnPictureRead(const QImage& picture);
    void PaintButton(QSkinButton* button);
    void StartRequest();
    void EndRequest();
    // Shows the box once the current call has returned; closes the page afterwards when asked and
    // when the page still exists.
    void ReportLater(const QString& title, const QString& text, bool closeAfter);

    void _get_user_team_finished_callback(const get_user_team_Ret& ret);
    void _put_user_team_finished_callback(const put_user_team_Ret& ret);
    void _delete_user_team_finished_callback(const delete_user_team_Ret& ret);

    Holvikapi api_;
    QPointer<EmojiPickWidget> emojiDlg_;
    QImage loadedImage_;
    user_info profile_;
    bool busy_ = false;
    bool readingPicture_ = false;
    QPoint pressPos_;
    QPixmap photo_;
    QPixmap defaultPhoto_;
    QPixmap closePixmap_;
    QPixmap backPixmap_;
    QPixmap changePhotoPixmaps_[3];
    WaitCursor waitCursor_{true};
    bool firstShow_ = true;
    ProfilePhotoLoader* photoLoader_ = nullptr;

    QSkinButton* prevButton_ = nullptr;
    QWidget* widget1_ = nullptr;
    QWidget* imageWidget_ = nullptr;
    QWidget* nameWidget_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    ContentsEdit* statusEdit_ = nullptr;
    QSkinButton* emojiButton_ = nullptr;
    QWidget* widget2_ = nullptr;
    QLabel* defaultLabel_ = nullptr;
    QWidget* infoWidget_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label2_position_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label1_rank_ = nullptr;
    QLabel* label3_ = nullptr;
    QLineEdit* label3_department_edit_ = nullptr;
    QLabel* label4_ = nullptr;
    QLineEdit* label4_phone_edit_ = nullptr;
    QLabel* label5_ = nullptr;
    QLineEdit* label5_mobile_edit_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label6_email_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* label7_birthday_ = nullptr;
    QWidget* buttonWidget_ = nullptr;
    QSkinButton* initButton_ = nullptr;
    QSkinButton* saveButton_ = nullptr;
};
