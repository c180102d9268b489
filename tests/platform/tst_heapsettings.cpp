// The program's allocator thresholds: once set, a transfer's cycle of blocks taken and given back
// (a frame's copies, the relay's buffers) no longer hands the heap's top back to the system each
// time, so it faults in almost no fresh pages. With the C library's defaults both rows fault in
// every page of every block again in each round (24,000 and 240,000 faults in 500 rounds).

#include "platform/HeapSettings.h"

#include <QtTest/QtTest>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define HOLVIK_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOLVIK_OWN_ALLOCATOR 1
#endif
#endif

namespace {

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

}  // namespace

class TestHeapSettings : public QObject
{
    Q_OBJECT

private slots:
    void blockCyclesFaultNoFreshPages_data()
    {
        QTest::addColumn<int>("blockBytes");
        QTest::addColumn<int>("held");
        QTest::newRow("a 64 KiB frame's five copies") << 65557 << 5;
        QTest::newRow("three 1 MiB buffers") << 1024 * 1024 << 3;
    }

    void blockCyclesFaultNoFreshPages()
    {
        QFETCH(int, blockBytes);
        QFETCH(int, held);
#ifdef HOLVIK_OWN_ALLOCATOR
        QSKIP("the address sanitizer brings an allocator of its own");
#endif
        QVERIFY(HeapSettings::Apply());
        const int rounds = 500;
        long before = 0;
        // The first round grows the heap once to hold the blocks.
        for (int round = 0; round <= rounds; ++round) {
            if (round == 1)
                before = MinorFaults();
            QVector<char*> blocks;
            for (int i = 0; i < held; ++i) {
                blocks.append(static_cast<char*>(std::malloc(size_t(blockBytes))));
                QVERIFY(blocks.last());
                std::memset(blocks.last(), round, size_t(blockBytes));
            }
            while (!blocks.isEmpty())
                std::free(blocks.takeLast());
        }
        const long faults = MinorFaults() - before;
        QVERIFY2(faults < rounds, qPrintable(QStringLiteral("%1 faults in %2 rounds").arg(faults).arg(rounds)));
    }
};

QTEST_APPLESS_MAIN(TestHeapSettings)
#include "tst_heapsettings.moc"
