#include "program.h"

#include "app/icon/windowicon.h"

#include "platform/desktop/displaystart.h"
#include "platform/desktop/fontsetupahead.h"
#include "platform/files/standardstreams.h"
#include "platform/look/designfont.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>

namespace {

// Yes and No and the other standard buttons in the system's language, where Qt's own
// translations are installed.
void loadToolkitTranslations(QApplication &app, QTranslator &translator)
{
    if (translator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

} // namespace

int main(int argc, char *argv[])
{
    platform::openClosedStandardStreams();
#ifdef SIGXFSZ
    // A write over the file-size limit then fails (EFBIG) and the start reports it, instead of
    // the signal ending the program in the middle of writing the working copy.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    platform::DisplayStart displayStart;
    platform::FontSetupAhead fontSetup;
    platform::prepareDesignFontsAhead();
    QApplication app(argc, argv);
    displayStart.finished();
    fontSetup.finish();
    QTranslator translator;
    loadToolkitTranslations(app, translator);
    platform::loadDesignFonts();
    // Lets the desktop match the window with the installed launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Tarnivel"));

    Program program;
    installWindowIcon(&program.form1());

    program.form1().show();
    return app.exec();
}
