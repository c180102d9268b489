#pragma once

// The tests of a folder are linked into one program (tests_<folder>, see holvik_test in
// cmake/Holvik.cmake) that runs one test class a process: `tests_api tst_usercalls [QtTest
// options]`. Every test source gets this header before its own code (through the precompiled
// header or the compiler's -include), so that QTEST_MAIN and its siblings register the class under
// the source's base name instead of defining main(). A test that needs its own start writes
// HOLVIK_TEST_MAIN(argc, argv) { ... } where it wrote int main(int argc, char** argv) { ... }.

#include <QtTest/qtest.h>

#include <memory>

namespace HolvikTest {

// The application object a test runs in (names clear of X11's macros). ByModules is what QTEST_MAIN chooses from the Qt modules
// the test links; the build records it for each test (TestMain.cpp).
enum class AppKind { NoApp, CoreApp, ByModules };

using Entry = int (*)(int& argc, char** argv);

// Registers the test of the source file `file` (its base name without extension is the name the
// program is asked for). Returns true, for a static initializer.
bool Register(const char* file, Entry entry);

// The application object of a registered test, or none.
std::unique_ptr<QCoreApplication> MakeApplication(AppKind kind, int& argc, char** argv);

template <typename TestObject, AppKind kind>
int RunClass(int& argc, char** argv, const char* file)
{
    if (kind != AppKind::NoApp)
        QTest::Internal::callInitMain<TestObject>();
    const std::unique_ptr<QCoreApplication> app = MakeApplication(kind, argc, argv);
    if (app)
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestObject tc;
#ifdef QT_TESTCASE_BUILDDIR
    QTest::setMainSourcePath(file, QT_TESTCASE_BUILDDIR);
#else
    QTest::setMainSourcePath(file);
#endif
    return QTest::qExec(&tc, argc, argv);
}

// One registration a test class: a static member of a class template, defined once for each class.
template <typename TestObject>
struct Registration {
    static const bool registered;
};

}  // namespace HolvikTest

#define HOLVIK_TEST_REGISTER_CLASS(TestObject, kind)                                                  \
    template <>                                                                                       \
    const bool HolvikTest::Registration<TestObject>::registered = HolvikTest::Register(              \
        __FILE__, [](int& argc, char** argv) {                                                        \
            return HolvikTest::RunClass<TestObject, kind>(argc, argv, __FILE__);                      \
        });

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(TestObject) HOLVIK_TEST_REGISTER_CLASS(TestObject, HolvikTest::AppKind::ByModules)
#define QTEST_GUILESS_MAIN(TestObject) HOLVIK_TEST_REGISTER_CLASS(TestObject, HolvikTest::AppKind::CoreApp)
#define QTEST_APPLESS_MAIN(TestObject) HOLVIK_TEST_REGISTER_CLASS(TestObject, HolvikTest::AppKind::NoApp)

// A test's own start: registers the function body that follows under the source's base name.
#define HOLVIK_TEST_MAIN_NAMED_(entry, argc, argv)                                                    \
    static int entry(int& argc, char** argv);                                                         \
    static const bool entry##Registered = HolvikTest::Register(__FILE__, &entry);                     \
    static int entry(int& argc, char** argv)
#define HOLVIK_TEST_MAIN_LINE_(line, argc, argv) HOLVIK_TEST_MAIN_NAMED_(holvikTestMain##line, argc, argv)
#define HOLVIK_TEST_MAIN_AT_(line, argc, argv) HOLVIK_TEST_MAIN_LINE_(line, argc, argv)
#define HOLVIK_TEST_MAIN(argc, argv) HOLVIK_TEST_MAIN_AT_(__LINE__, argc, argv)
