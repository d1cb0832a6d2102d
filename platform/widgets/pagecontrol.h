#pragma once

#include <QTabWidget>

namespace platform {

// A page control whose pages stand on the button-face colour, as the window around it does, and
// whose page change, by its tab, its keys or by code, treats the keyboard focus as a desktop
// page control does: when the focus was on the page being left, it goes to the first control of
// the new page in tab order (to the tabs where the page has none), not to the control that last
// had it there.
class PageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);

protected:
    void tabInserted(int index) override;

private:
    void focusFirstControl(int index);
};

} // namespace platform
