#include "platform/X11ShmGrab.h"

#include <QtCore/QMutex>

#include <cstring>

#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

// Types and macros only: every function is looked up at run time.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace {

typedef Display* (*OpenDisplayFn)(const char*);
typedef int (*CloseDisplayFn)(Display*);
typedef int (*SyncFn)(Display*, int);
typedef XErrorHandler (*SetErrorHandlerFn)(XErrorHandler);
typedef Bool (*ShmQueryFn)(Display*);
typedef XImage* (*ShmCreateImageFn)(Display*, Visual*, unsigned int, int, char*, XShmSegmentInfo*, unsigned int, unsigned int);
typedef Bool (*ShmAttachFn)(Display*, XShmSegmentInfo*);
typedef Bool (*ShmDetachFn)(Display*, XShmSegmentInfo*);
typedef Bool (*ShmGetImageFn)(Display*, Drawable, XImage*, int, int, unsigned long);

struct Library
{
    bool loaded = false;
    OpenDisplayFn openDisplay = nullptr;
    CloseDisplayFn closeDisplay = nullptr;
    SyncFn sync = nullptr;
    SetErrorHandlerFn setErrorHandler = nullptr;
    ShmQueryFn query = nullptr;
    ShmCreateImageFn createImage = nullptr;
    ShmAttachFn attach = nullptr;
    ShmDetachFn detach = nullptr;
    ShmGetImageFn getImage = nullptr;

    bool Complete() const
    {
        return openDisplay && closeDisplay && sync && setErrorHandler && query && createImage && attach && detach && getImage;
    }
};

QBasicMutex g_mutex;
int g_errors = 0;

int CountError(Display*, XErrorEvent*)
{
    ++g_errors;
    return 0;
}

Library& Load()
{
    static Library library;
    if (library.loaded)
        return library;
    library.loaded = true;
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    void* ext = dlopen("libXext.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!x11 || !ext)
        return library;
    library.openDisplay = reinterpret_cast<OpenDisplayFn>(dlsym(x11, "XOpenDisplay"));
    library.closeDisplay = reinterpret_cast<CloseDisplayFn>(dlsym(x11, "XCloseDisplay"));
    library.sync = reinterpret_cast<SyncFn>(dlsym(x11, "XSync"));
    library.setErrorHandler = reinterpret_cast<SetErrorHandlerFn>(dlsym(x11, "XSetErrorHandler"));
    library.query = reinterpret_cast<ShmQueryFn>(dlsym(ext, "XShmQueryExtension"));
    library.createImage = reinterpret_cast<ShmCreateImageFn>(dlsym(ext, "XShmCreateImage"));
    library.attach = reinterpret_cast<ShmAttachFn>(dlsym(ext, "XShmAttach"));
    library.detach = reinterpret_cast<ShmDetachFn>(dlsym(ext, "XShmDetach"));
    library.getImage = reinterpret_cast<ShmGetImageFn>(dlsym(ext, "XShmGetImage"));
    return library;
}

// One connection and one attached segment, kept between grabs and made again only when the area's
// size changes. Fresh memory is costly to map on both sides of the connection (tens of
// microseconds a page on some virtual machines: most of a second for a wide desktop), while a
// segment both sides have already touched is filled in a few milliseconds.
struct Session
{
    Display* display = nullptr;
    XImage* shot = nullptr;
    XShmSegmentInfo segment{};
    QSize size;
};

Session g_session;

void DropSegment(const Library& x, Session& session)
{
    if (!session.shot)
        return;
    x.detach(session.display, &session.segment);
    x.sync(session.display, False);
    shmdt(session.segment.shmaddr);
    // The pixels lived in the segment: the image must not free them.
    session.shot->data = nullptr;
    session.shot->f.destroy_image(session.shot);
    session.shot = nullptr;
    session.segment = XShmSegmentInfo{};
    session.size = QSize();
}

void DropSession(const Library& x, Session& session)
{
    DropSegment(x, session);
    if (session.display)
        x.closeDisplay(session.display);
    session.display = nullptr;
}

bool MakeSegment(const Library& x, Session& session, const QSize& size)
{
    Display* display = session.display;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (!x.query(display) || depth < 24 || visual->red_mask != 0xff0000 || visual->green_mask != 0xff00
        || visual->blue_mask != 0xff)
        return false;
    XImage* shot = x.createImage(display, visual, unsigned(depth), ZPixmap, nullptr, &session.segment,
                                 unsigned(size.width()), unsigned(size.height()));
    if (!shot)
        return false;
    if (shot->bits_per_pixel != 32 || shot->byte_order != LSBFirst) {
        shot->f.destroy_image(shot);
        return false;
    }
    session.segment.shmid = shmget(IPC_PRIVATE, size_t(shot->bytes_per_line) * size_t(shot->height), IPC_CREAT | 0600);
    if (session.segment.shmid < 0) {
        shot->f.destroy_image(shot);
        return false;
    }
    session.segment.shmaddr = static_cast<char*>(shmat(session.segment.shmid, nullptr, 0));
    // Marked for removal at once: it goes away with the last detach, also when the program ends.
    const bool mapped = session.segment.shmaddr != reinterpret_cast<char*>(-1);
    shmctl(session.segment.shmid, IPC_RMID, nullptr);
    if (!mapped) {
        shot->f.destroy_image(shot);
        return false;
    }
    shot->data = session.segment.shmaddr;
    session.segment.readOnly = False;
    const bool attached = x.attach(display, &session.segment);
    x.sync(display, False);
    if (!attached || g_errors != 0) {
        shmdt(session.segment.shmaddr);
        shot->data = nullptr;
        shot->f.destroy_image(shot);
        session.segment = XShmSegmentInfo{};
        return false;
    }
    session.shot = shot;
    session.size = size;
    return true;
}

// Copies the segment into `image`, reusing its memory when it has the size and nobody shares it.
void CopyOut(const XImage* shot, const QSize& size, QImage* image)
{
    if (image->size() != size || image->format() != QImage::Format_RGB32 || !image->isDetached())
        *image = QImage(size, QImage::Format_RGB32);
    if (image->isNull())
        return;
    const int bytes = size.width() * 4;
    for (int y = 0; y < size.height(); ++y)
        memcpy(image->scanLine(y), shot->data + size_t(y) * size_t(shot->bytes_per_line), size_t(bytes));
}

bool Grab(const Library& x, Session& session, const QRect& area, QImage* image)
{
    if (!session.display) {
        session.display = x.openDisplay(nullptr);
        if (!session.display)
            return false;
    }
    if (session.size != area.size()) {
        DropSegment(x, session);
        if (!MakeSegment(x, session, area.size()))
            return false;
    }
    Display* display = session.display;
    const bool ok = x.getImage(display, RootWindow(display, DefaultScreen(display)), session.shot, area.x(), area.y(),
                               AllPlanes)
                    && g_errors == 0;
    if (ok)
        CopyOut(session.shot, area.size(), image);
    return ok;
}

}  // namespace

namespace X11ShmGrab {

bool GrabRoot(const QRect& area, QImage* image)
{
    if (area.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    QMutexLocker lock(&g_mutex);
    const Library& x = Load();
    if (!x.Complete())
        return false;
    // Errors of this connection are counted, never fatal (the default handler would end the program).
    g_errors = 0;
    const XErrorHandler previous = x.setErrorHandler(CountError);
    const bool ok = Grab(x, g_session, area, image);
    // After an error nothing of the connection is trusted: the next grab starts afresh.
    if (!ok || g_errors != 0)
        DropSession(x, g_session);
    x.setErrorHandler(previous);
    return ok && g_errors == 0 && !image->isNull();
}

}  // namespace X11ShmGrab
