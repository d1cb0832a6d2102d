#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

class QScreen;
class QWidget;

namespace platform {

// The frame the window manager will draw around a top-level window, asked for before the
// window is first shown, so that the window can be placed by its outer edge with no move
// after it appears. The question is sent on construction and the answer read later, so the
// window manager's round trip overlaps whatever the program does in between.
// For bench/: startup_bench's start-up to a visible main window vs floor.
class FrameExtents
{
public:
    // Gives the window its native window, then asks. Where the window system or its manager
    // cannot answer (no X11, no window manager, one that does not offer it), there is no answer.
    explicit FrameExtents(QWidget *window);
    ~FrameExtents();
    FrameExtents(const FrameExtents &) = delete;
    FrameExtents &operator=(const FrameExtents &) = delete;

    // Left, top, right and bottom frame widths in layout pixels (the window manager's device
    // pixels divided by the window's scale), waiting a short while for the answer; nothing when
    // there is no answer. Asked once.
    std::optional<QMargins> margins() const;

private:
    QWidget *m_widget = nullptr; // Windows answers from the window itself
    std::uint32_t m_window = 0;
    double m_scale = 1;
    std::uint32_t m_requestAtom = 0;
    std::uint32_t m_extentsAtom = 0;
    mutable unsigned int m_supported = 0; // the pending reply listing the manager's hints
};

// The top-left corner of the client area that centres the outer frame on the work area
// without putting its top-left corner above or left of it.
QPoint centredClientPosition(QSize client, QMargins frame, const QRect &workArea);

// The frame the window system has around a window now; none before it is first shown.
QMargins currentFrame(const QWidget &window);

// The one way the program centres a window: by its client size and the given frame, on the
// work area of screen, as centredClientPosition() says.
void placeCentred(QWidget &window, const QScreen &screen, QMargins frame);

} // namespace platform
