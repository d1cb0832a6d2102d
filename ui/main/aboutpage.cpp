#include "tform1.h"

#include "linklabel.h"
#include "makerdetails.h"

#include "platform/look/designfont.h"
#include "platform/look/readablecolour.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/hints.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QUrl>

namespace {

const QColor teal(0, 128, 128);
const QColor purple(128, 0, 128);

// Every label of the page has the same box: the full width, its text on one line centred at
// the top. The boxes of neighbours overlap; the label created later lies on top.
template <typename Label>
Label *makeLabel(QWidget *page, const char *name, int top, const QString &text, int pixelSize,
                 int style)
{
    auto *label = new Label(page);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(platform::designFont(pixelSize, style));
    label->setGeometry(12, top, 646, 39);
    return label;
}

// The fixed colour a label was given, kept so that it can be fitted to a new palette.
const char *const fixedColour = "fixedColour";

void applyTint(QLabel *label)
{
    const QColor colour = label->property(fixedColour).value<QColor>();
    // Fitted against the desktop's palette, which is already the new one when this runs.
    const QColor ground = QGuiApplication::palette().color(label->backgroundRole());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::readableOn(colour, ground));
    label->setPalette(palette);
}

template <typename Label> Label *tinted(Label *label, const QColor &colour)
{
    // Named explicitly: on the button-face page the role would otherwise be the button text.
    label->setForegroundRole(QPalette::WindowText);
    label->setProperty(fixedColour, colour);
    applyTint(label);
    return label;
}

// The labels in system colours follow the desktop's palette, not a fixed value.
QLabel *tinted(QLabel *label, QPalette::ColorRole role)
{
    label->setForegroundRole(role);
    return label;
}

LinkLabel *makeLink(QWidget *page, const char *name, int top, const QString &text,
                    const QString &hint)
{
    LinkLabel *label =
        tinted(makeLabel<LinkLabel>(page, name, top, text, 21, platform::Underline), teal);
    platform::applyHint(label, hint, platform::ToolTip::On);
    return label;
}

QString joined(QStringView before, QStringView value, QStringView after = {})
{
    return before.toString().append(value).append(after);
}

void openAddress(const QString &address)
{
    // As with the desktop shell, whether a program took the address is not looked at.
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace

void TForm1::retintAboutPage()
{
    if (!Label13)
        return; // the page is still being built
    for (QLabel *label : {Label3, Label4, static_cast<QLabel *>(Label5),
                          static_cast<QLabel *>(Label6), static_cast<QLabel *>(Label7),
                          static_cast<QLabel *>(Label8), static_cast<QLabel *>(Label9), Label13})
        applyTint(label);
}

void TForm1::createAboutPage()
{
    using namespace platform;
    QWidget *page = TabSheet3;
    Label1 = tinted(makeLabel<QLabel>(page, "Label1", 32,
                                      QStringLiteral("Tarnivel összes költeménye"), 32, Bold),
                    QPalette::Link); // hot-tracked items
    Label2 =
        tinted(makeLabel<QLabel>(page, "Label2", 96, joined(u"Készítette: ", maker::name, u"."), 24,
                                 Bold | Italic),
               QPalette::Highlight); // highlighted menu items
    Label3 = tinted(
        makeLabel<QLabel>(page, "Label3", 160, maker::postalAddress.toString(), 21, Regular), teal);
    Label4 = tinted(
        makeLabel<QLabel>(page, "Label4", 192, joined(u"Tel.: ", maker::phone, u"."), 21, Regular),
        teal);

    const QString webHint = QStringLiteral("Cím behívása Internet programba !");
    Label5 = makeLink(page, "Label5", 218, joined(u"E-mail: ", maker::email),
                      QStringLiteral("E-mail küldése a készítőnek !"));
    Label6 = makeLink(page, "Label6", 274, maker::mainWebAddress.toString(), webHint);
    Label7 = makeLink(page, "Label7", 308, maker::secondWebAddress.toString(), webHint);
    Label8 = makeLink(page, "Label8", 342, maker::thirdWebAddress.toString(), webHint);
    Label9 = makeLink(page, "Label9", 376, QStringLiteral("Android alkalmazások - Google Play "),
                      webHint);
    Label13 = tinted(makeLabel<QLabel>(page, "Label13", 424, maker::slogan.toString(), 21, Italic),
                     purple);

    const std::pair<LinkLabel *, void (TForm1::*)()> links[] = {{Label5, &TForm1::Label5Click},
                                                                {Label6, &TForm1::Label6Click},
                                                                {Label7, &TForm1::Label7Click},
                                                                {Label8, &TForm1::Label8Click},
                                                                {Label9, &TForm1::Label9Click}};
    for (const auto &[label, handler] : links)
        platform::connectGuarded(label, &LinkLabel::clicked, this, handler);
}

void TForm1::Label5Click()
{
    openAddress(joined(u"mailto:", maker::email));
}

void TForm1::Label6Click()
{
    openAddress(maker::mainWebAddress.toString());
}

void TForm1::Label7Click()
{
    openAddress(maker::secondWebAddress.toString());
}

void TForm1::Label8Click()
{
    openAddress(maker::thirdWebAddress.toString());
}

void TForm1::Label9Click()
{
    openAddress(maker::storePage.toString());
}
