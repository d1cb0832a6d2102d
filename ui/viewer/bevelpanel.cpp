#include "bevelpanel.h"

#include "platform/look/devicepixels.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

// To a screen reader the panel is a plain container. Qt presents a frame widget as a frame,
// which Orca takes for the window around the control in it that has the focus; a mouse press
// elsewhere in the window then looks to Orca like a change of window, and it stops following
// that control.
QAccessibleInterface *accessiblePanel(const QString &className, QObject *object)
{
    if (className == QLatin1String("BevelPanel") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Pane);
    return nullptr;
}

} // namespace

BevelPanel::BevelPanel(int borderWidth, QWidget *parent)
    : QFrame(parent), m_borderWidth(borderWidth)
{
    static const bool presentedAsPanel = (QAccessible::installFactory(accessiblePanel), true);
    Q_UNUSED(presentedAsPanel);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    platform::drawShadePanel(painter, rect(), palette(), false);
    if (m_borderWidth <= 0)
        return;
    const int edge = 1 + m_borderWidth;
    platform::drawShadePanel(painter, rect().adjusted(edge, edge, -edge, -edge), palette(), true);
}
