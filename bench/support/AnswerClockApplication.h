#pragma once

// The upload benchmarks' application: it notes on its clock the moment the GUI thread takes each
// network answer (the event that finishes a reply), so that a bench can time the upload alone
// beside the whole road of the window that makes it. The upload is issued from the storage
// query's answer (chat window, reply input): its time runs from that answer to the upload's.
// BENCH_TRACE=1 prints every answer's path and moment.

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtNetwork/QNetworkReply>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstring>

class AnswerClockApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        // Events of other threads come here too (in their threads): only the GUI thread's count.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        auto* reply = event->type() == QEvent::MetaCall ? qobject_cast<QNetworkReply*>(receiver) : nullptr;
        if (!reply || reply->isFinished() || !clock.isValid())
            return Deliver(receiver, event);
        const bool upload = std::strcmp(receiver->metaObject()->className(), "ApiUploadReply") == 0;
        const qint64 entered = clock.nsecsElapsed();
        const QString path = reply->url().path();
        QPointer<QNetworkReply> guard(reply);
        const bool result = Deliver(receiver, event);
        if (!guard || guard->isFinished()) {
            if (upload)
                uploadAnsweredNs = entered;
            else if (path.contains(QLatin1String("/storage/")))
                storageAnsweredNs = entered;
            if (traceAnswers)
                std::printf("  answer %s at %.1f ms\n", qPrintable(path), entered / 1e6);
        }
        return result;
    }

    // Clears the moments before the next round.
    void ResetAnswers()
    {
        storageAnsweredNs = -1;
        uploadAnsweredNs = -1;
    }

    // The upload alone in ns (from the storage query's answer, which issues it, to its own); -1
    // when either was not seen.
    qint64 UploadNs() const
    {
        return storageAnsweredNs >= 0 && uploadAnsweredNs > storageAnsweredNs ? uploadAnsweredNs - storageAnsweredNs : -1;
    }

    QElapsedTimer clock;             // started by the bench
    qint64 storageAnsweredNs = -1;   // on `clock`: the last storage query answered
    qint64 uploadAnsweredNs = -1;    // on `clock`: the last upload answered
    const bool traceAnswers = qEnvironmentVariableIsSet("BENCH_TRACE");

protected:
    // Delivers one event of the GUI thread (a bench may time it).
    virtual bool Deliver(QObject* receiver, QEvent* event) { return QApplication::notify(receiver, event); }
};
