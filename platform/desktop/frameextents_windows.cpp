#include "frameextents.h"

#include <QGuiApplication>
#include <QWidget>

// Windows draws a window's frame itself, from the window's style, so the frame is known as
// soon as the native window exists, before it is first shown: Qt's frame geometry is the
// answer, with no window manager to ask. Other platforms of the toolkit (offscreen, minimal)
// draw no frame and give no answer.

namespace platform {

FrameExtents::FrameExtents(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return;
    window->winId();
    m_widget = window;
}

FrameExtents::~FrameExtents() = default;

std::optional<QMargins> FrameExtents::margins() const
{
    if (!m_widget)
        return std::nullopt;
    return currentFrame(*m_widget);
}

} // namespace platform
