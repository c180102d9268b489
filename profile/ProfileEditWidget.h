#pragma once

// The editor of the signed-in user's own profile, a top-level window: the account's photo, status
// message, phones and birthday, the user status (one shared status, or one per team in the team
// list) and, on a page that slides in over the window, the profile kept for one team. It loads
// everything at its first show and hands a save to the rest of the program through the
// organisation store and the session's profile announcement.
//
// A save runs as a chain: the account (only when something changed), the small thumbnail of a new
// photo (only when it is not cached), the statuses; the window closes at the end. Every failure
// leaves the window open with its edits and says so once the failing answer has been handled.
// While a step is in flight Save, the photo buttons and the team page do nothing.
//
// The birthday goes back as it was loaded unless the user changed the lists, so a stored value the
// lists cannot show (or a hidden birthday row) is never rewritten. A save on the team page
// refreshes only the team rows and entries: edits on the main page stay.
//
// An edition without profile editing shows the profile without its edit controls (status message,
// phones, birthday, status, memo, photo buttons, team profiles); Save then only closes the window.

#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/WaitCursor.h"
#include "profile/UserExtra.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <functional>

class ContentsEdit;
class EmojiPickWidget;
class ProfileEditTeamList;
class ProfilePhotoLoader;
class ProfileTeamEditWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSkinButton;
class QSkinComboBox;
struct get_internal_user_alternative_Ret;
struct get_team_userstatus_Ret;
struct get_user_Ret;
struct put_user_Ret;
struct put_user_teams_userstatus_Ret;

class ProfileEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileEditWidget(QWidget* parent = nullptr);
    ~ProfileEditWidget() override;

    const QVector<user_info>& GetProfiles() const { return profiles_; }
    bool IsBusy() const { return busy_; }
    // The photo as edited; null when there is none (the default picture shows).
    QPixmap GetPhoto() const { return photo_; }
    // True while a chosen picture file is being decoded.
    bool IsReadingPicture() const { return readingPicture_; }
    // The team page while it is open, else null.
    ProfileTeamEditWidget* TeamEditWidget() const;
    QRect PhotoRect() const;
    QRect DeletePhotoRect() const;
    QRect ChangePhotoRect() const;

    // Test seam: the crop step between the chosen picture and the photo. It returns false when the
    // crop was cancelled; by default the crop dialog runs window-modally.
    using CropStep = std::function<bool(QWidget* parent, const QPixmap& picture, QPixmap* cropped)>;
    static void SetCropStepForTest(CropStep step);

public slots:
    void OnEmojiPick();
    void OnEmojiDlgDestroyed(QObject* obj);
    void OnSaveButtonClicked();
    void OnViewTeamButtonClicked(qulonglong team, qulonglong organization);
    void OnTeamPreveButtonClicked();
    void OnTeamEditAnimationFinished();
    void OnTeamProfileChanged(qulonglong team, qulonglong organization, QString profile_image, QString message,
                              QString mobile, QString phone);
    void OnTeamProfileDeleted();
    void OnTeamEditDestroyed(QObject* obj);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The form and the look.
    void BuildForm();
    QWidget* AddInfoRow(const char* rowName, QLabel** caption, const char* captionName, const QString& text);
    void SetupLook();
    void ApplyEdition();
    void PaintSaveButton();

    // Loading.
    void RequestProfiles();
    void SetProfiles(const QVector<user_info>& profiles);
    void FillBirthdayLists();
    void RefreshTeamList();
    void UpdateFields();
    void RefreshStatusCombo();
    void LoadPhoto();
    void _get_user_finished_callback(const get_user_Ret& ret);
    void _get_team_userstatus_finished_callback(const get_team_userstatus_Ret& ret);
    void _get_internal_user_alternative_finished_callback(const get_internal_user_alternative_Ret& ret);

    // The team page.
    void ShowTeamEditWidget(const user_info& profile);
    void HideTeamEditWidget();

    // The photo.
    // The change and delete buttons show once the profile is loaded, when the user may edit it.
    bool PhotoButtonsShown() const;
    bool HandlePhotoEvent(QEvent* event);
    void PaintPhotoArea();
    void ChangePhoto();
    void OnPictureRead(const QImage& picture);

    // The save chain.
    bool IsBirthdayComplete(bool withYear) const;
    QString GetBirthdayText(bool withYear) const;
    bool BirthdayListsChanged() const;
    void FetchSavedThumb(quint64 team, quint64 user, std::function<void()> then);
    void SaveStatuses();
    void StartRequest();
    void EndRequest();
    // Shows the box once the current call has returned, when the window still exists.
    void ReportLater(const QString& title, const QString& text);
    QVector<user_info> DefaultTeamEntries() const;
    void _put_user_finished_callback(const put_user_Ret& ret);
    void _put_user_teams_userstatus_finished_callback(const put_user_teams_userstatus_Ret& ret);

    bool firstShow_ = true;
    QVector<user_info> profiles_;
    team_info statusTeam_;
    QPointer<EmojiPickWidget> emojiDlg_;
    Holvikapi api_;
    bool busy_ = false;
    bool readingPicture_ = false;
    QPoint pressPos_;
    QImage loadedImage_;
    QPixmap photo_;
    QPixmap defaultPhoto_;
    QPixmap closePixmap_;
    QPixmap changePhotoPixmaps_[3];
    QPointer<ProfileTeamEditWidget> teamEditWidget_;
    WaitCursor waitCursor_{true};
    user_extra userExtra_;
    ProfilePhotoLoader* photoLoader_ = nullptr;
    // The list indexes the birthday showed when it was loaded.
    int loadedYear_ = 0;
    int loadedMonth_ = 0;
    int loadedDay_ = 0;

    QScrollArea* editScrollArea_ = nullptr;
    QWidget* scrollAreaContents_ = nullptr;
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
    QWidget* infoWidget_6 = nullptr;
    QLabel* label6_ = nullptr;
    QSkinComboBox* statusCombo_ = nullptr;
    QWidget* infoWidget_9 = nullptr;
    QLabel* label9_ = nullptr;
    QLabel* label9_text_ = nullptr;
    QWidget* infoWidget_1 = nullptr;
    QLabel* label1_ = nullptr;
    QLineEdit* label1_phone_edit_ = nullptr;
    QWidget* infoWidget_2 = nullptr;
    QLabel* label2_ = nullptr;
    QLineEdit* label2_mobile_edit_ = nullptr;
    QWidget* infoWidget_3 = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label3_email_ = nullptr;
    QWidget* infoWidget_4 = nullptr;
    QLabel* label4_ = nullptr;
    QComboBox* combo_year_ = nullptr;
    QComboBox* combo_month_ = nullptr;
    QComboBox* combo_day_ = nullptr;
    QWidget* infoWidget_7 = nullptr;
    QLabel* label7_ = nullptr;
    ContentsEdit* memoEdit_ = nullptr;
    QWidget* infoWidget_8 = nullptr;
    QLabel* label8_ = nullptr;
    QLabel* label8_text_ = nullptr;
    QWidget* widget3_teamprofile_ = nullptr;
    QLabel* teamLabel_ = nullptr;
    ProfileEditTeamList* teamList_ = nullptr;
    QSkinButton* saveButton_ = nullptr;
};
