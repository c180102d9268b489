// The relay's answer to a pairing line, read in pieces (the first byte of the input gives the
// piece size): at most one answer is taken, it is one of "0", "1" and "2" followed by CRLF at the
// very start, and after a pairing every later byte is passed on unchanged and in order.

#include "FuzzSupport.h"

#include "transfer/P2P_RelayReplyReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartQt(false);
    if (size == 0)
        return 0;
    const int piece = 1 + data[0] % 8;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size) - 1);
    const QString shown = QString::fromLatin1(input.left(60).toHex());
    P2P_RelayReplyReader reader;
    QByteArray passed;
    int answers = 0;
    for (int at = 0; at < input.size(); at += piece) {
        const P2P_RelayReplyReader::Result before = reader.GetResult();
        const P2P_RelayReplyReader::Result result = reader.Feed(input.mid(at, piece));
        if (before == P2P_RelayReplyReader::Pending && result != P2P_RelayReplyReader::Pending)
            ++answers;
        FUZZ_CHECK(before == P2P_RelayReplyReader::Pending || result == before, shown);
        passed += reader.TakeRest();
    }
    FUZZ_CHECK(answers <= 1, shown);
    const bool answered = input.size() >= 3 && input.at(1) == '\r' && input.at(2) == '\n';
    const char first = input.isEmpty() ? 0 : input.at(0);
    switch (reader.GetResult()) {
    case P2P_RelayReplyReader::Paired:
        FUZZ_CHECK(answered && (first == '1' || first == '2') && reader.Reply() == first, shown);
        FUZZ_CHECK(passed == input.mid(3), shown);
        break;
    case P2P_RelayReplyReader::Ended:
        FUZZ_CHECK(answered && first == '0' && passed.isEmpty(), shown);
        break;
    case P2P_RelayReplyReader::Pending:
        FUZZ_CHECK(input.size() < 3 && !input.contains("\r\n"), shown);
        break;
    case P2P_RelayReplyReader::Invalid:
        FUZZ_CHECK(!answered || (first != '0' && first != '1' && first != '2'), shown);
        FUZZ_CHECK(passed.isEmpty() && reader.Reply() == 0, shown);
        break;
    }
    return 0;
}
