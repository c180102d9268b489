// Readying fresh memory: every whole page inside the block is mapped before anything is written,
// the pages the block shares with its neighbours are left alone, and the contents of memory that
// was already written stay as they were.

#include "platform/PagePrefault.h"

#include <QtTest/QtTest>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// How many of the `pages` pages from `base` on are in memory.
int Resident(const char* base, int pages)
{
    const long page = sysconf(_SC_PAGESIZE);
    QVector<unsigned char> in(pages);
    if (mincore(const_cast<char*>(base), size_t(pages) * size_t(page), in.data()) != 0)
        return -1;
    int count = 0;
    for (unsigned char flag : in)
        count += flag & 1;
    return count;
}

}  // namespace

class TestPagePrefault : public QObject
{
    Q_OBJECT

private slots:
    void mapsTheWholePagesOfTheBlock_data();
    void mapsTheWholePagesOfTheBlock();
    void keepsWhatIsWritten();
};

void TestPagePrefault::mapsTheWholePagesOfTheBlock_data()
{
    QTest::addColumn<int>("pages");
    // Small blocks in one call; from 16 MiB on several threads share the work.
    QTest::newRow("small block") << 64;
    QTest::newRow("block mapped by threads") << 9000;
}

void TestPagePrefault::mapsTheWholePagesOfTheBlock()
{
    QFETCH(int, pages);
    const long page = sysconf(_SC_PAGESIZE);
    const size_t bytes = size_t(pages) * size_t(page);
    auto* base = static_cast<char*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    QVERIFY(base != MAP_FAILED);
    QCOMPARE(Resident(base, pages), 0);

    // The block starts inside the first page and ends inside the last: those two are the
    // neighbours' and stay unmapped.
    PagePrefault::Map(base + 100, bytes - 200);
    QCOMPARE(Resident(base, 1), 0);
    QCOMPARE(Resident(base + (pages - 1) * page, 1), 0);
    QCOMPARE(Resident(base + page, pages - 2), pages - 2);
    munmap(base, bytes);
}

void TestPagePrefault::keepsWhatIsWritten()
{
    QByteArray block(24 * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < block.size(); i += 4096)
        block[i] = char(i / 4096);
    PagePrefault::Map(block.constData(), size_t(block.size()));
    for (int i = 0; i < block.size(); i += 4096)
        QCOMPARE(block[i], char(i / 4096));
    PagePrefault::Map(nullptr, 100);
    PagePrefault::Map(block.constData(), 0);
}

QTEST_APPLESS_MAIN(TestPagePrefault)
#include "tst_pageprefault.moc"
