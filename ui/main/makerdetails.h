#pragma once

#include <QStringView>

// The maker's contact details shown on the About page; fixed for the build.
namespace maker {

inline constexpr QStringView name = u"Kerekes Bence";
inline constexpr QStringView postalAddress = u"9999 Példafalva, Minta utca 7.";
inline constexpr QStringView phone = u"06-00-123-4567";
inline constexpr QStringView email = u"kerekes.bence@example.com";
inline constexpr QStringView mainWebAddress = u"https://www.example.com/";
inline constexpr QStringView secondWebAddress = u"http://example.org/";
inline constexpr QStringView thirdWebAddress = u"https://www.example.net/";
inline constexpr QStringView storePage =
    u"https://play.google.com/store/apps/developer?id=Kerekes+Bence";
inline constexpr QStringView slogan =
    u"Egy vers naponta: a szív gyógyszere, a lélek mindennapi kenyere !";

} // namespace maker
