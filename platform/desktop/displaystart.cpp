#include "displaystart.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;

void watchStart(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fputs("Tarnivel: nem található használható grafikus képernyő (no usable display).\n",
                   stderr);
        ::_exit(2);
    }
    heldMessages.append({type, QByteArray(context.category), text});
}

bool isSet(const char *name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

} // namespace

DisplayStart::DisplayStart()
{
    if (!isSet("QT_QPA_PLATFORM") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        std::fputs("Tarnivel: nincs grafikus képernyő (a DISPLAY nincs beállítva).\n"
                   "Tarnivel: no graphical display (DISPLAY is not set).\n",
                   stderr);
        std::exit(2);
    }
    // A choice of the user's own stays as it is.
    if (!isSet("QT_QPA_PLATFORM") && isSet("WAYLAND_DISPLAY") && isSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
        m_choseBackend = true;
    }
    previousHandler = qInstallMessageHandler(watchStart);
}

DisplayStart::~DisplayStart()
{
    finished();
}

void DisplayStart::finished()
{
    if (!m_watching)
        return;
    m_watching = false;
    qInstallMessageHandler(previousHandler);
    // Programs started from here later (a browser, a mail program) choose for themselves.
    if (m_choseBackend)
        qunsetenv("QT_QPA_PLATFORM");
    const QList<HeldMessage> messages = std::exchange(heldMessages, {});
    for (const HeldMessage &message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace platform
