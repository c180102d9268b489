#pragma once

// The relay's one-line answer to a pairing line: "0\r\n" (the session ends), "1\r\n" or "2\r\n"
// (paired; frames of the transfer follow on the same connection). The answer may arrive in
// pieces and may share a read with the peer's first bytes: those are kept for the transfer.
//
//     P2P_RelayReplyReader reader;
//     switch (reader.Feed(socket->readAll())) {
//     case P2P_RelayReplyReader::Paired:  hand over, with reader.TakeRest() still to be read
//     case P2P_RelayReplyReader::Ended:   finish silently
//     case P2P_RelayReplyReader::Pending: wait for more
//     case P2P_RelayReplyReader::Invalid: ignore the connection from now on
//     }

#include <QtCore/QByteArray>

class P2P_RelayReplyReader
{
public:
    enum Result { Pending, Ended, Paired, Invalid };

    // Once the answer is known, later calls return it again; after a pairing they keep what they
    // bring behind the rest, otherwise they drop it.
    Result Feed(const QByteArray& bytes);
    Result GetResult() const { return result_; }
    // '0', '1' or '2' once answered, else 0.
    char Reply() const { return reply_; }
    // The bytes after the answer's line ending.
    QByteArray TakeRest();

private:
    Result result_ = Pending;
    char reply_ = 0;
    QByteArray line_;
    QByteArray rest_;
};
