#pragma once

#include <QStringList>

namespace platform {

// Gives the captions of one menu level their access keys, in menu order: the first
// character of a caption that is a digit or a letter A to Z (compared in upper case, so
// accented letters never serve) and not yet taken by an earlier caption gets the '&'
// marker. Empty captions stand for separators and take none; a literal '&' is doubled.
QStringList withAccessKeys(const QStringList &captions);

} // namespace platform
