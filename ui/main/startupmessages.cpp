#include "startupmessages.h"

QString startupMessage(store::OpenFailure failure)
{
    switch (failure) {
    case store::OpenFailure::None:
        break;
    case store::OpenFailure::NoEmbeddedDatabase:
        return QStringLiteral("Hiba történt - 1 !");
    case store::OpenFailure::WorkingCopyNotWritten:
        return QStringLiteral("Hiba történt - 2 !");
    case store::OpenFailure::WorkingCopyMissing:
        return QStringLiteral("Nem található az adatállomány !");
    case store::OpenFailure::NoConnection:
        return QStringLiteral("Adatállomány nem nyitható meg !");
    case store::OpenFailure::BrowseFailed:
        return QStringLiteral("Lekérdezés nem hajtható végre !");
    }
    return {};
}
