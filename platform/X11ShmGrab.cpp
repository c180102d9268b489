#include "platform/X11ShmGrab.h"

#include <QtCore/QMutex>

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

bool Grab(const Library& x, Display* display, const QRect& area, QImage* image)
{
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (!x.query(display) || depth < 24 || visual->red_mask != 0xff0000 || visual->green_mask != 0xff00
        || visual->blue_mask != 0xff)
        return false;
    XShmSegmentInfo segment{};
    XImage* shot = x.createImage(display, visual, unsigned(depth), ZPixmap, nullptr, &segment, unsigned(area.width()),
                                 unsigned(area.height()));
    if (!shot)
        return false;
    bool ok = false;
    segment.shmid = shmget(IPC_PRIVATE, size_t(shot->bytes_per_line) * size_t(shot->height), IPC_CREAT | 0600);
    if (segment.shmid >= 0) {
        segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        if (segment.shmaddr != reinterpret_cast<char*>(-1)) {
            shot->data = segment.shmaddr;
            segment.readOnly = False;
            const bool attached = x.attach(display, &segment);
            x.sync(display, False);
            if (attached && g_errors == 0) {
                ok = x.getImage(display, RootWindow(display, screen), shot, area.x(), area.y(), AllPlanes)
                     && g_errors == 0 && shot->bits_per_pixel == 32 && shot->byte_order == LSBFirst;
                if (ok) {
                    *image = QImage(reinterpret_cast<const uchar*>(shot->data), area.width(), area.height(),
                                    shot->bytes_per_line, QImage::Format_RGB32)
                                 .copy();
                }
                x.detach(display, &segment);
                x.sync(display, False);
            }
            shmdt(segment.shmaddr);
        }
        shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    // The pixels lived in the segment: the image must not free them.
    shot->data = nullptr;
    shot->f.destroy_image(shot);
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
    Display* display = x.openDisplay(nullptr);
    if (!display)
        return false;
    // Errors of this connection are counted, never fatal (the default handler would end the program).
    g_errors = 0;
    const XErrorHandler previous = x.setErrorHandler(CountError);
    const bool ok = Grab(x, display, area, image);
    x.setErrorHandler(previous);
    x.closeDisplay(display);
    return ok && !image->isNull();
}

}  // namespace X11ShmGrab
