#include "frameextents.h"

#include <QWidget>

// Windows draws a window's frame itself, from the window's style, so the frame is known as
// soon as the native window exists, before it is first shown: Qt's frame geometry is the
// answer, with no window manager to ask.

namespace platform {

FrameExtents::FrameExtents(QWidget *window) : m_widget(window)
{
    window->winId();
}

FrameExtents::~FrameExtents() = default;

std::optional<QMargins> FrameExtents::margins() const
{
    return currentFrame(*m_widget);
}

} // namespace platform
