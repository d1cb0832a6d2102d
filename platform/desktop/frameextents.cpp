#include "frameextents.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#if defined(TARNIVEL_WITH_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#endif

namespace platform {

QPoint centredClientPosition(QSize client, QMargins frame, const QRect &workArea)
{
    QRect outer(QPoint(), client.grownBy(frame));
    outer.moveCenter(workArea.center());
    const QPoint corner(std::max(outer.left(), workArea.left()),
                        std::max(outer.top(), workArea.top()));
    return corner + QPoint(frame.left(), frame.top());
}

QMargins currentFrame(const QWidget &window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void placeCentred(QWidget &window, const QScreen &screen, QMargins frame)
{
    const QSize size = window.size();
    window.setGeometry(QRect(centredClientPosition(size, frame, screen.availableGeometry()), size));
}

#if defined(TARNIVEL_WITH_XCB) && QT_CONFIG(xcb)

namespace {

// The window manager usually answers within a millisecond; a slow or busy one is given a
// little longer before the window is placed without its frame.
constexpr auto answerTimeout = std::chrono::milliseconds(250);

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_connection_t *x11Connection()
{
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether the running window manager lists the request among the hints it supports.
bool managerAnswers(xcb_connection_t *connection, xcb_get_property_cookie_t supported,
                    xcb_atom_t request)
{
    const auto reply = owned(xcb_get_property_reply(connection, supported, nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, request) != atoms + count;
}

// The window manager gives the frame in device pixels; the program places windows in layout
// pixels, which on a scaled screen are larger.
std::optional<QMargins> readExtents(xcb_connection_t *connection, xcb_window_t window,
                                    xcb_atom_t extents, qreal scale)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL ||
        xcb_get_property_value_length(reply.get()) != 4 * 4)
        return std::nullopt;
    // The property lists left, right, top, bottom.
    const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    const auto layout = [scale](uint32_t device) { return qRound(device / scale); };
    return QMargins(layout(value[0]), layout(value[2]), layout(value[1]), layout(value[3]));
}

} // namespace

FrameExtents::FrameExtents(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const char *names[] = {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    xcb_intern_atom_cookie_t cookies[3];
    for (int i = 0; i < 3; ++i)
        cookies[i] = xcb_intern_atom(connection, false, uint16_t(std::strlen(names[i])), names[i]);
    // The manager reads the window's type, decoration hints and size limits to answer, so
    // those must be set, as they are once the native window exists. The atoms' replies
    // arrive while it is made.
    const auto native = xcb_window_t(window->winId());
    xcb_atom_t atoms[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto reply = owned(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    if (!native)
        return;

    // Asked at once; whether the manager offers the answer at all is looked at only when the
    // answer is read (a manager that does not know the request ignores it).
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = native;
    message.type = atoms[1];
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    m_supported =
        xcb_get_property(connection, false, root, atoms[0], XCB_ATOM_ATOM, 0, 4096).sequence;
    xcb_flush(connection);
    m_window = native;
    m_scale = window->devicePixelRatio();
    m_requestAtom = atoms[1];
    m_extentsAtom = atoms[2];
}

FrameExtents::~FrameExtents()
{
    if (m_supported != 0)
        if (xcb_connection_t *connection = x11Connection())
            xcb_discard_reply(connection, m_supported);
}

std::optional<QMargins> FrameExtents::margins() const
{
    xcb_connection_t *connection = m_window ? x11Connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const bool answers =
        managerAnswers(connection, xcb_get_property_cookie_t{m_supported}, m_requestAtom);
    m_supported = 0;
    if (!answers)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    for (;;) {
        if (auto answer = readExtents(connection, m_window, m_extentsAtom, m_scale))
            return answer;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

#elif !defined(Q_OS_WIN) // Windows: frameextents_windows.cpp

FrameExtents::FrameExtents(QWidget *) {}

std::optional<QMargins> FrameExtents::margins() const
{
    return std::nullopt;
}

#endif

} // namespace platform
