/*
 * Implements the draft of one note. It keeps a recipient list that signals each change, a
 * reference note and mode stored by SetReference, and a reservation made of a flag and a text.
 * Helpers turn this state into the texts the composer shows and into the post request.
 * MakeQuotedHeader and MakePostArg read the stored reference, and MakePostArg reads the
 * reservation through SendTime, so both give their full result only after those are set. Every
 * user name is looked up in TeamPool at call time, not stored earlier.
 */
#include "note/NoteDraft.h"

#include "api/NoteRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtilFormat.h"
#include "app/ResourceTextDocument.h"
#include "note/NoteHost.h"
#include "note/NoteStyle.h"
#include "org/TeamPool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>

namespace {
// Translates in the "NewNoteWidget" context, so these strings share the composer's translations.
QString Tr(const char* text)
{
    return QCoreApplication::translate("NewNoteWidget", text);
}

// Uses the installed host's display name, and the raw user name when no host is installed. `user`
// must be non-null, because the fallback reads it.
QString DisplayName(const user_info* user)
{
    NoteHost* host = NoteHost::Get();
    return host ? host->MakeUserDisplayName(user) : user->name;
}
}  // namespace

// Loads the markup into a document that is read once and dropped, so undo history is turned off,
// and returns only its text.
QString PlainTextOfMarkup(const QString& html)
{
    ResourceTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setHtml(html);
    return document.toPlainText();
}

// Recipients unknown to the store or without a name are skipped and not counted. A `limit` of zero
// or less is never reached, so every name is written. With limit 2 and recipients A, B, C the
// result is "A, B..." in both outputs.
void MakeRecipientNames(quint64 team, const QVector<note_to_info>& to, int limit, QString& text, QString& toolTip)
{
    text.clear();
    toolTip.clear();
    int count = 0;
    for (int i = 0; i < to.size(); ++i) {
        const user_info* user = TeamPool::GetUser(team, to.at(i).user);
        if (!user || user->name.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += user->name;
        // `count` is the number of names already written, so ",\n" comes before the 11th, 21st and
        // later names, which gives ten names a line in the tooltip.
        if (!toolTip.isEmpty())
            toolTip += (count % 10 == 0) ? QStringLiteral(",\n") : QStringLiteral(", ");
        toolTip += user->name;
        ++count;
        if (count == limit) {
            // "..." depends only on later entries existing; they are not checked against the
            // store.
            if (i + 1 < to.size()) {
                text += QStringLiteral("...");
                toolTip += QStringLiteral("...");
            }
            return;
        }
    }
}

NoteDraft::NoteDraft(QObject* parent)
    : QObject(parent)
{
}

NoteDraft::~NoteDraft() = default;

void NoteDraft::AddRecipients(const QVector<quint64>& users, quint64 me)
{
    for (const quint64 user : users) {
        if (user == me)
            continue;
        note_to_info recipient;
        recipient.user = user;
        recipients_.append(recipient);
    }
    // Emits even when nothing was appended, for example when `users` is empty or holds only `me`.
    emit sig_RecipientsChanged();
}

void NoteDraft::SetRecipients(const QVector<note_to_info>& recipients)
{
    recipients_ = recipients;
    emit sig_RecipientsChanged();
}

void NoteDraft::ClearRecipients()
{
    // Emits only on a real change, unlike SetRecipients, which always emits.
    if (recipients_.isEmpty())
        return;
    recipients_.clear();
    emit sig_RecipientsChanged();
}

// Names already set are kept. The unknown user's name is used when the store has no usable entry,
// and the name stays empty if that is null too. No signal is emitted.
void NoteDraft::FillRecipientNames(quint64 team)
{
    for (note_to_info& recipient : recipients_) {
        if (!recipient.name.isEmpty())
            continue;
        const user_info* user = TeamPool::GetUser(team, recipient.user);
        if (!user || user->name.isEmpty())
            user = TeamPool::GetUnknownUser();
        if (user)
            recipient.name = user->name;
    }
}

bool NoteDraft::SetReference(const note_info* note, int mode)
{
    // On false, neither `note_` nor `mode_` changes, so an earlier reference stays in force. Any
    // mode other than kNew is accepted.
    if (!note || note->note == 0 || mode == kNew)
        return false;
    note_ = *note;
    mode_ = mode;
    return true;
}

QString NoteDraft::PrefixedTitle(int mode, const QString& title)
{
    // Reply "Hello" gives "Re: Hello", and "Re: Hello" is left as it is. The test is
    // case-sensitive, so "re: Hello" becomes "Re: re: Hello". Other modes return the title
    // unchanged.
    const QString prefix = mode == kReply ? QStringLiteral("Re: ") : mode == kForward ? QStringLiteral("Fwd: ") : QString();
    if (prefix.isEmpty() || title.startsWith(prefix, Qt::CaseSensitive))
        return title;
    return prefix + title;
}

QString NoteDraft::ResolveMentions(const QString& content, quint64 team, bool html)
{
    // Captures the digit id and the stored name of each "@{id,name}" marker. Text outside the
    // markers is copied unchanged.
    static const QRegularExpression marker(QStringLiteral("@\\{([0-9]+),([^}]*)\\}"));
    QString resolved;
    int last = 0;
    QRegularExpressionMatchIterator it = marker.globalMatch(content);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        resolved += content.mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const user_info* user = TeamPool::GetUser(team, match.captured(1).toULongLong());
        if (user && !user->name.isEmpty()) {
            QString name = user->name;
            // A '}' in the name would end the marker early under this same pattern, so it is
            // removed. "Ann}" is written as "@{42,Ann}".
            name.remove(QLatin1Char('}'));
            resolved += QStringLiteral("@{%1,%2}").arg(match.captured(1), html ? name.toHtmlEscaped() : name);
        } else {
            // For an unknown id, "Hi @{42,Old}" becomes "Hi @Old", which keeps the stored name but
            // drops the marker.
            resolved += QLatin1Char('@') + match.captured(2);
        }
    }
    resolved += content.mid(last);
    return resolved;
}

QString NoteDraft::MakeQuotedHeader(int editionType) const
{
    QString header = QStringLiteral("\n\n--------------------\n\n");
    const user_info* sender = TeamPool::GetUser(note_.team, note_.user);
    // Without a known sender, only the separator is returned: no title or contents lines.
    if (!sender)
        return header;
    header += QStringLiteral("%1 %2").arg(Tr("Sender:"), DisplayName(sender));
    if (editionType == 3) {
        // `created` is read as seconds since the epoch and shown in local time.
        const QDateTime created = QDateTime::fromSecsSinceEpoch(qint64(note_.created));
        header += QStringLiteral("\n%1 %2").arg(Tr("Sent date:"), CommonUtil::FormatDashedDateTime(created.date(), created));
        header += QStringLiteral("\n%1 ").arg(Tr("Recipients:"));
        QStringList names;
        // At most the header limit of names is written. Each one past the limit is only counted.
        const int written = qMin(note_.to.size(), NoteStyle::kHeaderRecipientLimit);
        for (int i = 0; i < written; ++i) {
            const user_info* user = TeamPool::GetUser(note_.team, note_.to.at(i).user);
            if (!user)
                user = TeamPool::GetUnknownUser();
            // An empty name still takes its slot in the joined list.
            names << (user ? DisplayName(user) : QString());
        }
        header += names.join(QStringLiteral(", "));
        if (note_.to.size() > written)
            header += QLatin1Char(' ') + Tr("%0 others").replace(QStringLiteral("%0"), QString::number(note_.to.size() - written));
    }
    header += QStringLiteral("\n%1 %2").arg(Tr("Title:"), note_.title);
    header += QStringLiteral("\n%1\n").arg(Tr("Contents:"));
    return header;
}

void NoteDraft::SetReservation(const QString& dateTime)
{
    // The text is stored unparsed. It is read only later by SendTime, so unreadable text still
    // marks the draft reserved.
    reserveDateTime_ = dateTime;
    reserved_ = true;
}

void NoteDraft::CancelReservation()
{
    // The text stays until the next choice replaces it; only the flag decides.
    reserved_ = false;
}

uint NoteDraft::SendTime() const
{
    // Returns 0 when no reservation is in force, when the text is empty, or when it does not match
    // "yyyy-MM-dd hh:mm"; that local time is converted to epoch seconds.
    if (!reserved_ || reserveDateTime_.isEmpty())
        return 0;
    const QDateTime local = QDateTime::fromString(reserveDateTime_, QStringLiteral("yyyy-MM-dd hh:mm"));
    return local.isValid() ? uint(local.toSecsSinceEpoch()) : 0;
}

post_note_Arg NoteDraft::MakePostArg(quint64 team, const QString& title, const QString& content, bool html,
                                     const QVector<TagRange>& tags, const QStringList& fileIds, quint64 me) const
{
    post_note_Arg arg;
    // Type 2 marks HTML content and type 1 plain text. `parent` links the post to the reference
    // note.
    arg.type = html ? 2 : 1;
    arg.parent = note_.note;
    note_info& note = arg.note;
    note.title = title;
    note.content = content;
    note.tagusers = note_.tagusers;
    note.tagfeeds = note_.tagfeeds;
    // Kinds 1 and 2 are user tags and kind 3 a feed tag; other kinds are dropped. Only the
    // reference's lists are checked, so a repeated tag is appended twice: reference users [5] with
    // tags 7, 7 give [5, 7, 7].
    for (const TagRange& tag : tags) {
        const qint64 id = qint64(tag.id);
        if ((tag.kind == 1 || tag.kind == 2) && !note_.tagusers.contains(id))
            note.tagusers.append(id);
        else if (tag.kind == 3 && !note_.tagfeeds.contains(id))
            note.tagfeeds.append(id);
    }
    note.sendtime = SendTime();
    // `arg.team` ends up as the team of the last recipient kept. If no recipient is kept, it keeps
    // its default value.
    for (const note_to_info& recipient : recipients_) {
        if (recipient.user == me)
            continue;
        note_to_info to;
        const user_info* user = TeamPool::GetUser(team, recipient.user);
        if (user) {
            // A known user is sent with the store's index and current name, not the values chosen
            // in the draft.
            to.user = user->index;
            to.name = user->name;
            arg.team = user->team;
        } else {
            // Gone from the organisation since it was chosen: sent as chosen, in the note's team.
            to.user = recipient.user;
            to.name = recipient.name;
            arg.team = team;
        }
        note.to.append(to);
    }
    // Only the id of each file is filled in, in list order.
    for (const QString& id : fileIds) {
        file_info file;
        file.id = id;
        note.files.append(file);
    }
    return arg;
}
