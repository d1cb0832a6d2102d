#pragma once

#include "messages.h"

#include <QString>

#include <exception>
#include <utility>

namespace platform {

// Runs one user-event handler. An error that escapes it stops the handler at the failing
// step and is shown by the general error report; it never reaches Qt's event machinery.
template<typename Handler>
void guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        showErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorReport(QStringLiteral("Ismeretlen hiba."));
    }
}

} // namespace platform
