#pragma once

#include "messages.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace platform {

// Runs one user-event handler. An error that escapes it stops the handler at the failing
// step and is shown by the general error report; it never reaches Qt's event machinery.
template <typename Handler> void guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        showErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorReport(QStringLiteral("Ismeretlen hiba."));
    }
}

// Connects a signal to a handler of receiver (a member function taking nothing, or anything
// callable with the receiver) that always runs through the error wrapper above. The signal's
// arguments are not passed on.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver,
                                       Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler] {
        guarded([receiver, &handler] { std::invoke(handler, receiver); });
    });
}

} // namespace platform
