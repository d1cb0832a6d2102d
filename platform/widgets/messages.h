#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace platform {

// A plain modal box: the text, no icon, one OK button, centred on the screen, captioned with
// the program's title. Returns when the user dismisses it.
void showPlainMessage(const QString &text);

// A modal question with Yes and No in the system's language, no icon, Yes the default.
// Returns the button pressed, or QMessageBox::NoButton when the box could not be answered.
QMessageBox::StandardButton askYesNo(QWidget *parent, const QString &caption, const QString &text);

// The program's general error report: the error's own text with the critical icon, captioned
// with the program's title. The program goes on afterwards.
void showErrorReport(const QString &text);

} // namespace platform
