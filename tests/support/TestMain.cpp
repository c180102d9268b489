// The start of a folder's test program (tests_<folder>): runs the one test class named by its first
// argument, with the rest of the arguments given to QtTest. A helper process that a test starts
// from its own program (QCoreApplication::applicationFilePath()) runs the same class again: the
// class is named in HOLVIK_TEST_CLASS as well.

#include "support/LateObjects.h"
#include "support/TestRegistry.h"

#include <QtCore/QCoreApplication>
#if defined(QT_WIDGETS_LIB)
#include <QtWidgets/QApplication>
#elif defined(QT_GUI_LIB)
#include <QtGui/QGuiApplication>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace HolvikTest {

// What QTEST_MAIN makes of each test, from the Qt modules it links (written by the build beside
// this program: 0 QCoreApplication, 1 QGuiApplication, 2 QApplication).
struct DefaultApp {
    const char* name;
    int kind;
};
extern const DefaultApp kDefaultApps[];

namespace {

std::map<std::string, Entry>& Entries()
{
    static std::map<std::string, Entry> entries;
    return entries;
}

int g_defaultKind = 0;

std::string BaseName(const char* file)
{
    std::string name(file);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

}  // namespace

bool Register(const char* file, Entry entry)
{
    const std::string name = BaseName(file);
    if (!Entries().emplace(name, entry).second) {
        std::fprintf(stderr, "two test classes registered as %s\n", name.c_str());
        std::abort();
    }
    return true;
}

std::unique_ptr<QCoreApplication> MakeApplication(AppKind kind, int& argc, char** argv)
{
    if (kind == AppKind::NoApp)
        return nullptr;
    if (kind == AppKind::ByModules && g_defaultKind == 2) {
#if defined(QT_WIDGETS_LIB)
        auto app = std::make_unique<QApplication>(argc, argv);
#ifdef QT_KEYPAD_NAVIGATION
        QApplication::setNavigationMode(Qt::NavigationModeNone);
#endif
        return app;
#else
        std::fprintf(stderr, "this test program is not linked with Qt Widgets\n");
        std::abort();
#endif
    }
    if (kind == AppKind::ByModules && g_defaultKind == 1) {
#if defined(QT_GUI_LIB)
        return std::make_unique<QGuiApplication>(argc, argv);
#else
        std::fprintf(stderr, "this test program is not linked with Qt Gui\n");
        std::abort();
#endif
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace HolvikTest

int main(int argc, char** argv)
{
    using namespace HolvikTest;
    LateObjects::InstallIfAsked();
    const auto& entries = Entries();
    std::string name;
    int skip = 0;
    if (argc >= 2 && entries.count(argv[1])) {
        name = argv[1];
        skip = 1;
    } else if (const char* chosen = std::getenv("HOLVIK_TEST_CLASS"); chosen && entries.count(chosen)) {
        name = chosen;
    } else {
        std::fprintf(stderr, "usage: %s <test> [QtTest options]\ntests:\n", argv[0]);
        for (const auto& entry : entries)
            std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    qputenv("HOLVIK_TEST_CLASS", QByteArray(name.c_str()));
    for (const DefaultApp* app = kDefaultApps; app->name; ++app) {
        if (name == app->name)
            g_defaultKind = app->kind;
    }
    std::vector<char*> args;
    args.push_back(argv[0]);
    for (int i = 1 + skip; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    // QCoreApplication keeps a reference to the count: it lives until the test returns.
    int count = argc - skip;
    return entries.at(name)(count, args.data());
}
