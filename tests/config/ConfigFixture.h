/*
 * Gives the preference pages' tests a main-window host and an application object whose language
 * switch can be seen in the page texts. RecordingConfigHost registers itself as the ConfigHost
 * while it lives. It appends a short tag to calls for each request a page makes, answers
 * feed-group queries from its groups vector, and uses saveAnswerMs to decide whether
 * sig_favoritesSaved fires and when. MarkingTranslator prefixes the texts of the page and dialog
 * contexts with its code. LanguageApp::InitializeLanguage reinstalls that catalogue with the
 * language read from GlobalConfig and counts each load, so a test can check both that the switch
 * happened and how often.
 */
#pragma once

// What the preference pages' tests stand on: a host that records what the pages ask of the main
// window, and an application object with the program's language switch whose "catalogue" marks
// every page text with the language code.

#include "api/FeedGroupRecords.h"
#include "app/GlobalConfig.h"
#include "config/ConfigHost.h"

#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtWidgets/QApplication>

// Each request a page sends to the main window is kept as a tag in calls, in the order the page
// sent it, so a test can compare the whole list at once.
class RecordingConfigHost : public ConfigHost
{
    Q_OBJECT

public:
    // Construction registers this object through ConfigHost::Set and destruction passes nullptr,
    // so the registration lasts exactly as long as the object; the tests create one in init and
    // destroy it in cleanup.
    RecordingConfigHost() { ConfigHost::Set(this); }
    ~RecordingConfigHost() override { ConfigHost::Set(nullptr); }

    // The flag is written as a number, so a left-hand list records "side:1" and a right-hand one
    // "side:0".
    void SetGroupListSide(bool left) override { calls << QStringLiteral("side:%1").arg(int(left)); }
    void RetranslateTray() override { calls << QStringLiteral("tray"); }
    void RefreshRoomList() override { calls << QStringLiteral("rooms"); }
    void RepaintColleagueTree() override { calls << QStringLiteral("repaint"); }
    void ReloadColleagueTree() override { calls << QStringLiteral("reload"); }
    // A negative saveAnswerMs returns false and never emits the signal. Otherwise true is returned
    // first, and sig_favoritesSaved follows from the event loop after that many milliseconds, so
    // the page always sees the answer after the call has returned. Because the timer's context is
    // this object, destroying the host drops a pending answer.
    bool SaveFavorites() override
    {
        calls << QStringLiteral("save");
        if (saveAnswerMs < 0)
            return false;
        QTimer::singleShot(saveAnswerMs, this, &ConfigHost::sig_favoritesSaved);
        return true;
    }
    void RefreshUserAlert() override { calls << QStringLiteral("alert"); }
    bool CanUseDocumentStore() override { return documentStore; }
    QVector<feedgroups_info> FeedGroupList() override { return groups; }
    // The first record with a matching id wins, and id 0 never matches, so the team header records
    // that Group builds with id 0 never resolve. On false, *info is left as it was.
    bool GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) override
    {
        for (const feedgroups_info& group : groups) {
            if (group.feedgroup == feedGroup && feedGroup != 0) {
                *info = group;
                return true;
            }
        }
        return false;
    }
    // The id is recorded even when no record carries it; every record with that id is replaced,
    // and none is added.
    void UpdateFeedGroupInfo(const feedgroups_info& info) override
    {
        calls << QStringLiteral("update:%1").arg(info.feedgroup);
        for (feedgroups_info& group : groups) {
            if (group.feedgroup == info.feedgroup)
                group = info;
        }
    }
    void ReloadNewsFeed() override { calls << QStringLiteral("news"); }
    void ApplyIdleThreshold() override { calls << QStringLiteral("idle"); }

    // Cleared only by destroying the host, so a test sees every request made since init.
    QStringList calls;
    // Returned as is by CanUseDocumentStore; the file page tests set it before building the page.
    bool documentStore = false;
    // Returned by value from FeedGroupList, so a page holds its own copy, and a later change here
    // reaches it only through GetFeedGroupInfo.
    QVector<feedgroups_info> groups;
    // When the favourites' save answers; negative: there is nothing to save.
    int saveAnswerMs = -1;
};

// The test catalogue: page, dialog and list texts become "<code>:<source>".
class MarkingTranslator : public QTranslator
{
public:
    // An empty result counts as "not translated" for QCoreApplication::translate, which then asks
    // the next installed translator, here the English catalogue. Plural count and disambiguation
    // are ignored, so every form gets the same marked text.
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        const QByteArray name(context);
        // An empty code means no language was picked yet, and texts from any other context pass
        // through unmarked.
        if (code.isEmpty() || !(name.startsWith("MCPage") || name == "MainConfigDlg"))
            return QString();
        // Every catalogue names the languages in their own languages.
        static const QByteArrayList names = {"korean", "english", "japanese", "simplified chinese",
                                             "traditional chinese"};
        // For example, with code "ja" the source "english" still comes back empty, so the English
        // catalogue's own name for the language is shown, with no prefix.
        if (names.contains(QByteArray(source)))
            return QString();
        return code + QLatin1Char(':') + QString::fromUtf8(source);
    }
    // No file is ever loaded into this translator, and installTranslator reports failure for an
    // empty translator. Reporting non-empty lets InitializeLanguage return true.
    bool isEmpty() const override { return false; }

    // The prefix put before each marked text, e.g. "ja" turns "Settings" into "ja:Settings".
    QString code;
};

// main creates the application as this type, so TestConfig::App can cast qApp to it.
class LanguageApp : public QApplication
{
    Q_OBJECT

public:
    LanguageApp(int& argc, char** argv)
        : QApplication(argc, argv)
    {
    }

    // Removing first keeps a single copy of the catalogue in the translator list. Installing then
    // sends a language-change event to the widgets, which is what makes the pages retranslate.
    // Being invocable lets code that only has the QApplication call it by name.
    Q_INVOKABLE bool InitializeLanguage()
    {
        ++loads;
        removeTranslator(&catalogue);
        catalogue.code = GlobalConfig::GetInstance()->Language();
        return installTranslator(&catalogue);
    }

    // Reset to 0 in init, so generalLanguage can require exactly one load per switch.
    int loads = 0;
    MarkingTranslator catalogue;

signals:
    // Nothing in this class emits it; tests spy on it to count language switches.
    void sig_languageChanged();
};
