#pragma once

// The state of one note being written, below its composer window: the team, the recipients, the
// mode and the reference note of a resend, reply or forward, and the reservation. It builds what
// the composer shows (recipient names, title, quoted header) and the request that posts the note.
// GUI thread; no widgets.

#include "api/NoteRecords.h"
#include "app/TagRange.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVector>

struct post_note_Arg;

// Names of the recipients the organisation store knows, joined with ", " into `text`; `toolTip`
// holds the same names ten a line. After `limit` names both end with "..." when recipients remain.
void MakeRecipientNames(quint64 team, const QVector<note_to_info>& to, int limit, QString& text, QString& toolTip);

// The text of another user's markup that the pasted-HTML cleaning could not parse, read by a
// document that loads nothing (a style sheet it links or imports is never read).
QString PlainTextOfMarkup(const QString& html);

class NoteDraft : public QObject
{
    Q_OBJECT

public:
    enum Mode { kNew = 0, kResend = 1, kReply = 2, kForward = 3 };

    explicit NoteDraft(QObject* parent = nullptr);
    ~NoteDraft() override;

    // Appends the users in order, duplicates included; `me` is left out.
    void AddRecipients(const QVector<quint64>& users, quint64 me);
    void SetRecipients(const QVector<note_to_info>& recipients);
    void ClearRecipients();
    const QVector<note_to_info>& Recipients() const { return recipients_; }
    // Fills empty names from the organisation store of `team` (the unknown user's name otherwise).
    void FillRecipientNames(quint64 team);

    // False (nothing kept) for a null note, note id 0 or mode 0.
    bool SetReference(const note_info* note, int mode);
    const note_info& Reference() const { return note_; }
    int GetMode() const { return mode_; }
    // The title a reply or forward starts with.
    static QString PrefixedTitle(int mode, const QString& title);
    // The reference content with its mention markers ("@{id,name}") rebuilt from the organisation
    // of `team`: a known id shows that person's name, an unknown one stays plain text ("@name").
    static QString ResolveMentions(const QString& content, quint64 team, bool html);
    // The header quoted above the reference content; `editionType` 3 adds the date and recipients.
    QString MakeQuotedHeader(int editionType) const;

    // The reservation: in force from SetReservation until CancelReservation.
    void SetReservation(const QString& dateTime);
    void CancelReservation();
    bool IsReserved() const { return reserved_; }
    QString ReserveDateTime() const { return reserveDateTime_; }
    // Seconds since 1970 of the reservation read as local time; 0 when none is in force.
    uint SendTime() const;

    // The request of the post (steps: tags after the reference note's, the send time, recipients
    // known in `team` with their own team, else their own record; `me` never). `fileIds` are the
    // attached server files in list order.
    post_note_Arg MakePostArg(quint64 team, const QString& title, const QString& content, bool html,
                              const QVector<TagRange>& tags, const QStringList& fileIds, quint64 me) const;

signals:
    void sig_RecipientsChanged();

private:
    QVector<note_to_info> recipients_;
    int mode_ = kNew;
    note_info note_;
    bool reserved_ = false;
    QString reserveDateTime_;
};
