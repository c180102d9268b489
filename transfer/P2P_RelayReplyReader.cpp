/*
 * Parses the relay's answer line from bytes fed in as they arrive, and keeps what follows a
 * pairing answer for the transfer.
 */
#include "transfer/P2P_RelayReplyReader.h"

namespace {

// "0\r\n" and its kin: anything longer without a line ending is not an answer.
constexpr int kAnswerLength = 3;

}  // namespace

P2P_RelayReplyReader::Result P2P_RelayReplyReader::Feed(const QByteArray& bytes)
{
    if (result_ != Pending) {
        if (result_ == Paired)
            rest_ += bytes;
        return result_;
    }
    line_ += bytes;
    const int end = line_.indexOf("\r\n");
    // Without a line ending, three bytes already rule out a valid answer: "12" stays pending,
    // while "123" is Invalid.
    if (end < 0) {
        if (line_.size() >= kAnswerLength)
            result_ = Invalid;
        return result_;
    }
    const QByteArray line = line_.left(end);
    rest_ = line_.mid(end + 2);
    line_.clear();
    if (line == "0")
        result_ = Ended;
    else if (line == "1" || line == "2")
        result_ = Paired;
    else
        result_ = Invalid;
    if (result_ == Paired)
        reply_ = line.at(0);
    else if (result_ == Ended)
        reply_ = '0';
    // Bytes after an Ended or Invalid answer are dropped.
    if (result_ != Paired)
        rest_.clear();
    return result_;
}

QByteArray P2P_RelayReplyReader::TakeRest()
{
    QByteArray taken;
    taken.swap(rest_);
    return taken;
}
