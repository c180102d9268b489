#pragma once

#include "app/HttpTransfer.h"
#include "edition/HCustomBtnController_base.h"

#include <QtCore/QString>

class QUrl;

// The zanfu edition's buttons: refresh, the unread mails, notes and approvals of the customer's
// groupware (badges from its count interface, pages opened with single sign-on), the service's
// notices and the customer's messenger. The counts are fetched with blocking requests on the GUI
// thread; a second call of an operation that is still running returns at once.
class HCustomBtnController_zanfu : public HCustomBtnController_base
{
public:
    HCustomBtnController_zanfu();

    void InitButtons(QList<QSkinButton*> buttons) override;
    void OnClickButton(int index) override;
    void UpdateButtons() override;
    void UpdateBadges();

    // The count a reply carries: its "data" member as a string of decimal digits, else 0.
    static int ParseCount(const QByteArray& reply);

private:
    // "https://<host>" when the profile's groupware host is one the edition allows; else empty.
    static QString GroupwareBase();
    void FetchCount(const QString& base, const QString& call, const QString& query, int* count);
    void OpenLinkPage(const QString& base, const QString& query, const char* page);

    int mailCount_ = 0;
    int noteCount_ = 0;
    int approvalCount_ = 0;
    HttpTransfer http_;
    bool initBusy_ = false;
    bool clickBusy_ = false;
    bool updateBusy_ = false;
};
