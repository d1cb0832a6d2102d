#include "accessibledescription.h"

#include <QAccessible>
#include <QString>
#include <QWidget>

#ifdef TARNIVEL_WITH_ATSPI
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLibraryInfo>
#include <QVariantMap>
#include <QVersionNumber>
#endif

namespace platform {

namespace {

#ifdef TARNIVEL_WITH_ATSPI
// Qt's AT-SPI bridge announces a changed description with a reference to the object instead
// of the new text, which Orca cannot speak: 6.4 does so, 6.8 sends the text. The releases in
// between are treated as the older ones; should one already send the text, Orca hears it
// twice rather than not at all.
const QVersionNumber firstBridgeSendingText(6, 8);

// The same AT-SPI event with the text, sent on the bridge's own connection, so that it comes
// from the bus name that owns the object. Orca speaks it when the object has the focus.
void sendDescriptionChanged(QWidget &widget, const QString &description)
{
    if (!QAccessible::isActive() || QLibraryInfo::version() >= firstBridgeSendingText)
        return;
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&widget);
    const QDBusConnection bridge(QStringLiteral("a11y"));
    if (!accessible || !bridge.isConnected())
        return;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                         QString::number(QAccessible::uniqueId(accessible));
    QDBusMessage event = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    event << QStringLiteral("accessible-description") << 0 << 0
          << QVariant::fromValue(QDBusVariant(description)) << QVariantMap();
    bridge.send(event);
}
#else
void sendDescriptionChanged(QWidget &, const QString &) {}
#endif

} // namespace

void setAccessibleDescription(QWidget &widget, const QString &description)
{
    if (widget.accessibleDescription() == description)
        return;
    widget.setAccessibleDescription(description);
    sendDescriptionChanged(widget, description);
}

} // namespace platform
