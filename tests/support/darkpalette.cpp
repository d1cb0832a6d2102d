#include "darkpalette.h"

namespace testsupport {

QPalette darkPalette()
{
    QPalette dark;
    const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Link, QColor(110, 170, 255));
        dark.setColor(group, QPalette::Highlight, QColor(60, 120, 200));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return dark;
}

} // namespace testsupport
