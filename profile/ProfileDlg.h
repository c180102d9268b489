#pragma once

// The profile window of one colleague (or of the signed-in user) as a member of one team: photo
// with presence, name line, status message, user status, job title, position, department path,
// phones, e-mail, birthday and the rows some editions add, with the action buttons below the photo
// (edit the own profile, chat, note, the user's posts, and the two telephone buttons of one
// edition).
//
// It shows the entry it was given at once, asks the service for the current copy at its first
// show (one get_user_team a window) and refills itself from the answer; afterwards it follows
// announced profile changes of its (team, user, organisation) without asking again. The photo
// comes from the thumbnail cache or the service. Everything talks to the service through the
// window's own Holvikapi; the windows above this folder are reached through OrgSession.
//
// Every value is plain text; only the e-mail of edition type 4 is a link (escaped, "mailto:"
// only). Boxes that a library answer calls for open after the answer has been handled.

#include "api/Holvikapi.h"
#include "api/UserRecords.h"
#include "profile/UserExtra.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class ContentsBrowser;
class ProfileImageViewer;
class ProfilePhotoLoader;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSkinButton;
struct get_internal_user_alternative_Ret;
struct get_user_team_Ret;

class ProfileDlg : public QDialog
{
    Q_OBJECT

public:
    ProfileDlg(QWidget* parent, const user_info& user);
    ~ProfileDlg() override;

    // Refills the rows of edition type 2 from the edition's data and updates its telephone buttons.
    void ShowContactFields();

    // The entry shown (display texts in its department name and birthday once loaded).
    const user_info& GetProfile() const { return profile_; }
    // The key the window was opened for.
    quint64 GetTeam() const { return team_; }
    quint64 GetUser() const { return user_; }
    quint64 GetOrganization() const { return organization_; }

public slots:
    void OnEditButtonClicked();
    void OnChattingButtonClicked();
    void OnNoteButtonClicked();
    void OnPersonalButtonClicked();
    void OnCallHotline();
    void OnCallMobile();
    void OnImageViewerFinished(QObject* obj);
    // Announced entries: the window's own one refills the rows (no request, no announcement).
    void OnProfileChanged(QVector<user_info> users);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void BuildForm();
    QLabel* AddRow(int row, const char* captionName, const char* valueName, QLabel** caption);
    void InitButtons();
    void InitFieldRows();
    void SetFieldRow(QLabel* caption, QWidget* value, const QString& text);
    void InstallEventFilters();
    void SetEditionRowsVisible(bool visible);
    void SetRowVisible(QWidget* caption, QWidget* value, bool visible);
    void SetHeights(int info, int dialog);
    void ClearFields();
    void LoadProfile();
    void RequestProfile();
    void SetUserInfo(const user_info& user);
    void UpdateButtons();
    void FillFields();
    QString GetStatusMessageText() const;
    void SetStatusMessage(const QString& text);
    void SetElided(QLabel* label, const QString& text);
    void ShowEmail();
    void RequestAlternative();
    void LoadPhoto();
    QRect PhotoRect() const;
    bool HandlePhotoEvent(QEvent* event);
    void ShowPhotoViewer(const QPixmap& pixmap);
    void PaintInfoPanel();
    void PaintMemo();
    // Shows the box once the current call has returned, then closes the window when it still exists.
    void ReportAndClose(const QString& text);

    // Edition type 3: values that a click copies.
    QString GetFieldText(QObject* widget) const;
    void HandleFieldMouseEvent(QObject* watched, QEvent* event);
    void CopyToClipboard(const QString& text);
    void UpdateCallButtons();
    void OnEmailLinkActivated(const QString& link);
    void OnStatusLinkClicked(const QUrl& link);

    void _get_user_team_finished_callback(const get_user_team_Ret& ret);
    void _get_internal_user_alternative_finished_callback(const get_internal_user_alternative_Ret& ret);

    bool firstShow_ = true;
    user_info profile_;
    // The last entry applied, before its department name and birthday became display texts.
    user_info entry_;
    QPixmap photo_;
    QPixmap defaultPhoto_;
    QPointer<ProfileImageViewer> imageViewer_;
    Holvikapi api_;
    QPoint pressPos_;
    user_extra userExtra_;
    quint64 team_ = 0;
    quint64 user_ = 0;
    quint64 organization_ = 0;
    // The service's copy has arrived; live changes apply only from then on.
    bool loaded_ = false;
    // The consignee is asked once per load; resizes reuse the answer.
    bool alternativeAsked_ = false;
    bool announcing_ = false;
    ProfilePhotoLoader* photoLoader_ = nullptr;

    QWidget* leftWidget_ = nullptr;
    QWidget* rightWidget_ = nullptr;
    QWidget* imageWidget_ = nullptr;
    QWidget* buttonWidget_ = nullptr;
    QWidget* cusomBtnWidget_ = nullptr;
    QWidget* infoWidget_ = nullptr;
    QGridLayout* infoLayout_ = nullptr;
    QSkinButton* editButton_ = nullptr;
    QSkinButton* chattingButton_ = nullptr;
    QSkinButton* noteButton_ = nullptr;
    QSkinButton* personalButton_ = nullptr;
    QSkinButton* callHotLineButton_ = nullptr;
    QSkinButton* callMobileButton_ = nullptr;
    QLabel* label_name_ = nullptr;
    QLabel* label_ = nullptr;
    ContentsBrowser* label_status_msg_ = nullptr;
    QLabel* label0_ = nullptr;
    QLabel* label0_status_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label2_jobtitle_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label1_position_ = nullptr;
    QLabel* label3_ = nullptr;
    QLineEdit* label3_department_edit_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* label4_phone_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label5_mobile_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label6_email_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* label7_birthday_ = nullptr;
    QLabel* label13_ = nullptr;
    QLabel* label13_memo_ = nullptr;
    QLabel* label8_ = nullptr;
    QLabel* label8_text_ = nullptr;
    QLabel* label9_ = nullptr;
    QLabel* label9_text_ = nullptr;
    QLabel* label10_ = nullptr;
    QLabel* label10_text_ = nullptr;
    QLabel* label11_ = nullptr;
    QLabel* label11_text_ = nullptr;
    QLabel* label12_ = nullptr;
    QLabel* label12_text_ = nullptr;
    QLabel* label14_ = nullptr;
    QLabel* label14_text_ = nullptr;
    QLabel* label15_ = nullptr;
    QLabel* label15_text_ = nullptr;
    QLabel* label16_ = nullptr;
    QLabel* label16_text_ = nullptr;
};
