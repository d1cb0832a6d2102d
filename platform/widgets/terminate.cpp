#include "terminate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platform {

void requestTerminate(int exitCode)
{
    // Posted rather than called: QCoreApplication::exit() outside a running loop would make
    // every later modal loop return at once.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); },
        Qt::QueuedConnection);
}

} // namespace platform
