// Choosing a very large picture as the own profile photo: the editor, loaded from the local
// service, is given a JPEG of W x (W * 3 / 4) pixels through its change button. Measured: the time
// from the click until the picture reaches the crop step, and the longest the GUI thread went
// without turning (a 1 ms timer's longest gap) meanwhile. The picture is grey (one byte a pixel),
// so that a 12,000 x 9,000 one stays within the memory of a shared machine while it is made.
//
// Usage: bench_profileeditor [width]      (default 12000)
// Target: no GUI-thread stall > 50 ms.

#include "bench/support/StallWatch.h"
#include "tests/support/ServiceHosts.h"

#include "app/EditionConfig.h"
#include "org/OrgSession.h"
#include "org/OrgSessionProvider.h"
#include "profile/ProfileEditWidget.h"
#include "resources/HolvikResources.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <functional>

namespace {

// The top bar as the editor sees it: the signed-in user and the picture chooser.
class Session : public OrgSessionProvider
{
public:
    quint64 GetMyUserIndex() const override { return 101; }
    QVector<quint64> GetMyTeamIndexes() const override { return {1}; }
    void ShowUserProfile(QWidget*, quint64, quint64, quint64) override {}
    void ShowNewNote(quint64, const QVector<quint64>&) override {}
    void ShowPersonalFeed(quint64, quint64) override {}
    void ShowTeamFeed(quint64) override {}
    bool SelectImageFile(QWidget*, QString* path) override
    {
        *path = picture;
        return true;
    }
    QString picture;
};

bool SpinUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

void Click(QWidget* widget, const QPoint& at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HolvikInitResources();
    const int width = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 12000;
    const int height = width * 3 / 4;
    EditionConfig::CreateInstance();

    QTemporaryDir folder;
    Session session;
    session.picture = folder.filePath(QStringLiteral("large.jpg"));
    {
        QImage picture(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            uchar* line = picture.scanLine(y);
            for (int x = 0; x < width; ++x)
                line[x] = uchar((x / 64 + y / 64) % 2 ? 60 + (x * 100 / width) : 200 - (y * 100 / height));
        }
        if (!picture.save(session.picture, "JPG", 85)) {
            std::fprintf(stderr, "could not write the picture\n");
            return 1;
        }
    }
    OrgSession::GetInstance()->SetProvider(&session);

    LocalService service;
    if (!StartService(service)) {
        std::fprintf(stderr, "service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    SignIn(service, 101);

    QSize cropped;
    ProfileEditWidget::SetCropStepForTest([&cropped](QWidget*, const QPixmap& given, QPixmap* result) {
        cropped = given.size();
        *result = given;
        return true;
    });
    auto* editor = new ProfileEditWidget;
    editor->show();
    if (!SpinUntil([editor] { return !editor->GetProfiles().isEmpty(); }, 20000)) {
        std::fprintf(stderr, "the editor did not load\n");
        return 1;
    }
    QWidget* photoArea = editor->findChild<QWidget*>(QStringLiteral("imageWidget_"));

    QElapsedTimer clock;
    StallWatch watch;
    clock.start();
    Click(photoArea, editor->ChangePhotoRect().center());
    const bool done = SpinUntil([&] { return cropped.isValid(); }, 60000);
    const double reachedMs = clock.nsecsElapsed() / 1e6;
    const double stallMs = watch.LongestMs();
    std::printf("picture %d x %d: at the crop step after %.1f ms as %d x %d; longest GUI-thread stall %.1f ms "
                "(target <= 50)\n",
                width, height, reachedMs, cropped.width(), cropped.height(), stallMs);
    delete editor;
    OrgSession::GetInstance()->SetProvider(nullptr);
    return done ? 0 : 1;
}
