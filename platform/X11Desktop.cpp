/*
 * Reads the X11 root window into a QImage and draws 32-bit pictures into a window, over one xcb
 * connection of its own. LoadXcb resolves the libxcb functions once. OpenRoot connects, accepting
 * only a root window in 32-bit true colour. The connection, the root window, and the window drawn
 * into last with its drawing context live in one shared RootSession, guarded by a mutex that every
 * entry point takes. GrabRoot reads an area band by band into a reused picture; CanDraw and Draw
 * choose a window and send drawing requests. The server refuses those requests asynchronously, so
 * Sync makes a round trip to learn whether they went through.
 */
#include "platform/X11Desktop.h"

#include "platform/PagePrefault.h"

#include <QtCore/QMutex>

#include <cstdlib>
#include <cstring>

#include <dlfcn.h>

// Types only: every function is looked up at run time.
#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace {

// About this much of the picture a request: the server answers from a small buffer it reuses and
// each answer lands in heap memory this process reuses, so no fresh memory but the picture's own
// is touched.
constexpr int kBandBytes = 512 * 1024;
// A drawing request stays below the protocol's plain limit (256 KiB less its header).
constexpr int kDrawBytes = 256 * 1024 - 1024;

// Function pointers into libxcb, each null until resolved. The loaded flag says that loading was
// tried, not that it worked; Complete is what callers check before any use.
struct XcbLibrary
{
    bool loaded = false;
    xcb_connection_t* (*connect)(const char*, int*) = nullptr;
    void (*disconnect)(xcb_connection_t*) = nullptr;
    int (*hasError)(xcb_connection_t*) = nullptr;
    const xcb_setup_t* (*setup)(xcb_connection_t*) = nullptr;
    xcb_screen_iterator_t (*roots)(const xcb_setup_t*) = nullptr;
    void (*nextScreen)(xcb_screen_iterator_t*) = nullptr;
    xcb_format_t* (*formats)(const xcb_setup_t*) = nullptr;
    int (*formatCount)(const xcb_setup_t*) = nullptr;
    xcb_depth_iterator_t (*depths)(const xcb_screen_t*) = nullptr;
    void (*nextDepth)(xcb_depth_iterator_t*) = nullptr;
    xcb_visualtype_t* (*visuals)(const xcb_depth_t*) = nullptr;
    int (*visualCount)(const xcb_depth_t*) = nullptr;
    xcb_get_image_cookie_t (*getImage)(xcb_connection_t*, uint8_t, xcb_drawable_t, int16_t, int16_t, uint16_t,
                                       uint16_t, uint32_t) = nullptr;
    xcb_get_image_reply_t* (*getImageReply)(xcb_connection_t*, xcb_get_image_cookie_t,
                                            xcb_generic_error_t**) = nullptr;
    uint8_t* (*imageData)(const xcb_get_image_reply_t*) = nullptr;
    int (*imageDataLength)(const xcb_get_image_reply_t*) = nullptr;
    void (*discardReply)(xcb_connection_t*, unsigned int) = nullptr;
    uint32_t (*generateId)(xcb_connection_t*) = nullptr;
    xcb_void_cookie_t (*createGc)(xcb_connection_t*, xcb_gcontext_t, xcb_drawable_t, uint32_t, const void*) = nullptr;
    xcb_void_cookie_t (*freeGc)(xcb_connection_t*, xcb_gcontext_t) = nullptr;
    xcb_void_cookie_t (*putImage)(xcb_connection_t*, uint8_t, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
                                  int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*) = nullptr;
    xcb_get_geometry_cookie_t (*getGeometry)(xcb_connection_t*, xcb_drawable_t) = nullptr;
    xcb_get_geometry_reply_t* (*getGeometryReply)(xcb_connection_t*, xcb_get_geometry_cookie_t,
                                                  xcb_generic_error_t**) = nullptr;
    xcb_generic_event_t* (*pollForEvent)(xcb_connection_t*) = nullptr;

    // True only when every pointer resolved. A libxcb missing any one of these is not used at all,
    // so no later call needs its own null check.
    bool Complete() const
    {
        return connect && disconnect && hasError && setup && roots && nextScreen && formats && formatCount && depths
               && nextDepth && visuals && visualCount && getImage && getImageReply && imageData && imageDataLength
               && discardReply && generateId && createGc && freeGc && putImage && getGeometry && getGeometryReply
               && pollForEvent;
    }
};

// Casts dlsym's result to the target's own type. A missing symbol leaves the target null.
template <typename Fn>
void Resolve(void* library, const char* name, Fn* target)
{
    *target = reinterpret_cast<Fn>(dlsym(library, name));
}

// Every caller holds g_rootMutex, so only one thread fills the static. A failed dlopen is not
// retried: loaded stays true with all pointers null.
const XcbLibrary& LoadXcb()
{
    static XcbLibrary x;
    if (x.loaded)
        return x;
    x.loaded = true;
    // The handle is never closed, so the resolved pointers stay valid for the life of the process.
    // RTLD_LOCAL keeps libxcb's symbols out of global lookup.
    void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return x;
    Resolve(library, "xcb_connect", &x.connect);
    Resolve(library, "xcb_disconnect", &x.disconnect);
    Resolve(library, "xcb_connection_has_error", &x.hasError);
    Resolve(library, "xcb_get_setup", &x.setup);
    Resolve(library, "xcb_setup_roots_iterator", &x.roots);
    Resolve(library, "xcb_screen_next", &x.nextScreen);
    Resolve(library, "xcb_setup_pixmap_formats", &x.formats);
    Resolve(library, "xcb_setup_pixmap_formats_length", &x.formatCount);
    Resolve(library, "xcb_screen_allowed_depths_iterator", &x.depths);
    Resolve(library, "xcb_depth_next", &x.nextDepth);
    Resolve(library, "xcb_depth_visuals", &x.visuals);
    Resolve(library, "xcb_depth_visuals_length", &x.visualCount);
    Resolve(library, "xcb_get_image", &x.getImage);
    Resolve(library, "xcb_get_image_reply", &x.getImageReply);
    Resolve(library, "xcb_get_image_data", &x.imageData);
    Resolve(library, "xcb_get_image_data_length", &x.imageDataLength);
    Resolve(library, "xcb_discard_reply", &x.discardReply);
    Resolve(library, "xcb_generate_id", &x.generateId);
    Resolve(library, "xcb_create_gc", &x.createGc);
    Resolve(library, "xcb_free_gc", &x.freeGc);
    Resolve(library, "xcb_put_image", &x.putImage);
    Resolve(library, "xcb_get_geometry", &x.getGeometry);
    Resolve(library, "xcb_get_geometry_reply", &x.getGeometryReply);
    Resolve(library, "xcb_poll_for_event", &x.pollForEvent);
    return x;
}

// One connection, kept between uses; its root window in 32-bit true colour (8 bits each of red,
// green and blue, least significant byte first), or no connection at all. The window drawn into
// last keeps its drawing context.
struct RootSession
{
    // Null while closed. OpenRoot and CloseRoot are the only places that set it.
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    uint8_t depth = 0;
    // The window EnterWindow last chose, or 0 when none has been chosen. Sync checks its argument
    // against this window.
    xcb_window_t drawn = 0;
    xcb_gcontext_t context = 0;
    // Set when that window's depth differs from the root's, or when a Sync saw a refusal. It stays
    // set until a different window is entered.
    bool drawFailed = false;
};

// Shared by every X11Desktop call and only touched with g_rootMutex held.
RootSession g_root;
QBasicMutex g_rootMutex;

// Accepts the root only when its pixels arrive exactly as QImage::Format_RGB32 keeps them. That
// means least significant byte first, a depth of at least 24, a pixmap format of that depth with
// 32 bits per pixel and 32-bit line padding, and the root visual's masks as RootSession describes.
bool RootIsTrueColour32(const XcbLibrary& x, const xcb_setup_t* setup, const xcb_screen_t* screen)
{
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || screen->root_depth < 24)
        return false;
    bool thirtyTwoBits = false;
    const xcb_format_t* formats = x.formats(setup);
    for (int i = 0; i < x.formatCount(setup); ++i)
        thirtyTwoBits = thirtyTwoBits
                        || (formats[i].depth == screen->root_depth && formats[i].bits_per_pixel == 32
                            && formats[i].scanline_pad == 32);
    if (!thirtyTwoBits)
        return false;
    // The decision is made at the first visual that matches the root visual. If none matches, the
    // root is refused.
    for (xcb_depth_iterator_t depth = x.depths(screen); depth.rem; x.nextDepth(&depth)) {
        const xcb_visualtype_t* visuals = x.visuals(depth.data);
        for (int i = 0; i < x.visualCount(depth.data); ++i) {
            if (visuals[i].visual_id == screen->root_visual)
                return visuals[i].red_mask == 0xff0000 && visuals[i].green_mask == 0xff00
                       && visuals[i].blue_mask == 0xff;
        }
    }
    return false;
}

void CloseRoot(const XcbLibrary& x, RootSession& session)
{
    // The drawing context goes with the connection.
    if (session.connection)
        x.disconnect(session.connection);
    // Resetting the whole session also clears drawn and context, so the next EnterWindow builds
    // both again on the new connection.
    session = RootSession();
}

bool OpenRoot(const XcbLibrary& x, RootSession& session)
{
    // An open connection is reused as it is.
    if (session.connection)
        return true;
    int screenNumber = 0;
    // A null display name makes xcb_connect use DISPLAY, and it reports the default screen number
    // through screenNumber.
    session.connection = x.connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even on failure. hasError tells whether it failed,
    // and CloseRoot still disconnects it.
    if (!session.connection || x.hasError(session.connection)) {
        CloseRoot(x, session);
        return false;
    }
    const xcb_setup_t* setup = x.setup(session.connection);
    xcb_screen_iterator_t screens = x.roots(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        x.nextScreen(&screens);
    // Any failure leaves the session empty, so the next call tries to connect again.
    if (!screens.rem || !RootIsTrueColour32(x, setup, screens.data)) {
        CloseRoot(x, session);
        return false;
    }
    session.root = screens.data->root;
    session.depth = screens.data->root_depth;
    return true;
}

// Only sends the request and returns its cookie. It asks for all planes (~0u) in Z format, so the
// reply holds the pixels row after row.
xcb_get_image_cookie_t AskBand(const XcbLibrary& x, const RootSession& session, const QRect& area, int top, int rows)
{
    return x.getImage(session.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, session.root, int16_t(area.x()),
                      int16_t(area.y() + top), uint16_t(area.width()), uint16_t(rows), ~0u);
}

// Band after band, the next one asked for before the last one is read so that the server never
// waits for this side.
bool ReadBands(const XcbLibrary& x, const RootSession& session, const QRect& area, QImage* image)
{
    // Four bytes per pixel. Example: a 3840-wide area has 15360-byte lines, so bandRows = 524288 /
    // 15360 = 34, and a 2160-high area takes 64 requests, the last one for 18 rows.
    const int lineBytes = area.width() * 4;
    const int bandRows = qMax(1, kBandBytes / lineBytes);
    int top = 0;
    // The area is non-empty, as GrabRoot checks, so this first request always asks for at least
    // one row.
    xcb_get_image_cookie_t pending = AskBand(x, session, area, top, qMin(bandRows, area.height()));
    while (top < area.height()) {
        const int rows = qMin(bandRows, area.height() - top);
        const int next = top + rows;
        xcb_get_image_cookie_t following{};
        // On the last band nothing more is asked for, and following stays zeroed.
        if (next < area.height())
            following = AskBand(x, session, area, next, qMin(bandRows, area.height() - next));
        xcb_generic_error_t* error = nullptr;
        xcb_get_image_reply_t* reply = x.getImageReply(session.connection, pending, &error);
        // A reply of any other length does not lay out as rows of lineBytes each, so nothing of it
        // is copied.
        const bool whole = reply && !error && x.imageDataLength(reply) == rows * lineBytes;
        if (whole) {
            const uint8_t* data = x.imageData(reply);
            for (int y = 0; y < rows; ++y)
                memcpy(image->scanLine(top + y), data + size_t(y) * size_t(lineBytes), size_t(lineBytes));
        }
        // free accepts null, so the reply and the error are both released whatever failed.
        free(reply);
        free(error);
        if (!whole) {
            if (next < area.height())
                x.discardReply(session.connection, following.sequence);
            return false;
        }
        pending = following;
        top = next;
    }
    return true;
}

// Forgets the window drawn into last (its drawing context goes with it).
void LeaveWindow(const XcbLibrary& x, RootSession& session)
{
    // The drawing context is freed on the same connection that created it.
    if (session.context)
        x.freeGc(session.connection, session.context);
    session.drawn = 0;
    session.context = 0;
    session.drawFailed = false;
}

// Ready to draw into `window`: it has the root window's depth, and a drawing context of its own.
bool EnterWindow(const XcbLibrary& x, RootSession& session, xcb_window_t window)
{
    // For the same window, the earlier answer stands, including a refusal recorded here or by
    // Sync.
    if (session.drawn == window)
        return !session.drawFailed;
    LeaveWindow(x, session);
    xcb_generic_error_t* error = nullptr;
    // A blocking round trip to read the window's depth. An error counts the same as a different
    // depth.
    xcb_get_geometry_reply_t* geometry = x.getGeometryReply(session.connection, x.getGeometry(session.connection, window), &error);
    const bool sameDepth = geometry && !error && geometry->depth == session.depth;
    free(geometry);
    free(error);
    // drawn is set even on failure, so further calls for a window of the wrong depth answer false
    // without asking the server again.
    session.drawn = window;
    session.drawFailed = !sameDepth;
    if (sameDepth) {
        session.context = x.generateId(session.connection);
        // Created with no values, so the context has default settings. A creation error arrives
        // later as an event, which Sync reads.
        x.createGc(session.connection, session.context, window, 0, nullptr);
    }
    return sameDepth;
}

}  // namespace

namespace X11Desktop {

bool GrabRoot(const QRect& area, QImage* image)
{
    // The protocol's coordinates and sizes are 16 bits wide.
    if (area.isEmpty() || area.width() > 32767 || area.height() > 32767 || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // Held across the whole read, so no other call can use or close the connection in the middle
    // of it.
    QMutexLocker lock(&g_rootMutex);
    const XcbLibrary& x = LoadXcb();
    if (!x.Complete() || !OpenRoot(x, g_root))
        return false;
    // The old picture is reused only when it has the right size and format and no other QImage or
    // pixmap shares its pixels. Otherwise, writing into it would change a picture already handed
    // out.
    if (image->size() != area.size() || image->format() != QImage::Format_RGB32 || !image->isDetached()) {
        *image = QImage(area.size(), QImage::Format_RGB32);
        if (image->isNull())
            return false;
        // Only freshly allocated pictures are prefaulted; a reused one is already mapped.
        PagePrefault::Map(image->constBits(), size_t(image->sizeInBytes()));
    }
    // On failure, the bands read before the failure are already in the picture.
    const bool ok = ReadBands(x, g_root, area, image);
    // A broken connection is made again at the next use.
    if (x.hasError(g_root.connection))
        CloseRoot(x, g_root);
    return ok;
}

// Leaves the connection open for later calls. True means a 32-bit true-colour root was found.
bool Available()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    QMutexLocker lock(&g_rootMutex);
    const XcbLibrary& x = LoadXcb();
    return x.Complete() && OpenRoot(x, g_root);
}

// Makes the window the current drawing target as a side effect, so a following Draw to the same
// window skips the depth query.
bool CanDraw(quintptr window)
{
    if (!window || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    QMutexLocker lock(&g_rootMutex);
    const XcbLibrary& x = LoadXcb();
    return x.Complete() && OpenRoot(x, g_root) && EnterWindow(x, g_root, xcb_window_t(window));
}

bool Draw(quintptr window, const QImage& band, const QPoint& at)
{
    if (band.isNull() || band.format() != QImage::Format_RGB32 || band.width() > 32767 || band.height() > 32767)
        return false;
    QMutexLocker lock(&g_rootMutex);
    const XcbLibrary& x = LoadXcb();
    if (!x.Complete() || !OpenRoot(x, g_root) || !EnterWindow(x, g_root, xcb_window_t(window)))
        return false;
    // Rows of 32-bit pixels, each row's bytes as the picture keeps them: the picture's lines may be
    // longer than its width (a part of a larger picture), so they go as whole requests of rows.
    const int lineBytes = band.width() * 4;
    // Example: kDrawBytes is 261120, and a 3840-wide band has 15360-byte lines, so each request
    // carries 17 rows.
    const int rowsAtOnce = qMax(1, kDrawBytes / lineBytes);
    QByteArray rows;
    for (int top = 0; top < band.height(); top += rowsAtOnce) {
        const int count = qMin(rowsAtOnce, band.height() - top);
        const uint8_t* data = band.constScanLine(top);
        // Rows are copied into the buffer only when the picture's lines are longer than its width
        // needs. Otherwise the scan lines are sent in place.
        if (band.bytesPerLine() != lineBytes) {
            rows.resize(count * lineBytes);
            for (int y = 0; y < count; ++y)
                memcpy(rows.data() + y * lineBytes, band.constScanLine(top + y), size_t(lineBytes));
            data = reinterpret_cast<const uint8_t*>(rows.constData());
        }
        // The left pad is 0 and the depth is the root's, which EnterWindow checked against the
        // window.
        x.putImage(g_root.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, g_root.drawn, g_root.context, uint16_t(band.width()),
                   uint16_t(count), int16_t(at.x()), int16_t(at.y() + top), 0, g_root.depth,
                   uint32_t(count * lineBytes), data);
    }
    // Only a broken connection shows up here. The server reports a refused drawing later, as an
    // event that Sync reads.
    return !x.hasError(g_root.connection);
}

bool Sync(quintptr window)
{
    QMutexLocker lock(&g_rootMutex);
    const XcbLibrary& x = LoadXcb();
    // Only answers for the window entered last. Any other window, or no connection, gives false.
    if (!x.Complete() || !g_root.connection || g_root.drawn != xcb_window_t(window))
        return false;
    // One round trip: every drawing asked for before has been done (or refused) when it returns.
    xcb_generic_error_t* error = nullptr;
    // Only the error matters here, so the reply itself is freed unread.
    free(x.getGeometryReply(g_root.connection, x.getGeometry(g_root.connection, g_root.drawn), &error));
    bool ok = !error;
    free(error);
    // This connection asks for no events: whatever waits is a refusal of a drawing.
    while (xcb_generic_event_t* event = x.pollForEvent(g_root.connection)) {
        // A response type of 0 marks an X error.
        ok = ok && event->response_type != 0;
        free(event);
    }
    if (!ok)
        g_root.drawFailed = true;
    if (x.hasError(g_root.connection)) {
        // A broken connection is closed here and opened again at the next use.
        CloseRoot(x, g_root);
        return false;
    }
    return ok;
}

}  // namespace X11Desktop
