#include "tform1.h"

#include "dbgrid.h"

#include "searchcontrols.h"
#include "searchpagepictures.h"

#include "platform/look/designfont.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/hints.h"
#include "platform/widgets/screencursor.h"
#include "store/poemlist.h"
#include "store/poemqueries.h"
#include "ui/viewer/bevelpanel.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

constexpr int pageLeft = 48;
constexpr int controlWidth = 569;

AutoSizeLabel *makeLabel(QWidget *page, const char *name, QPoint topLeft, const QString &text)
{
    auto *label = new AutoSizeLabel(text, page);
    label->setObjectName(QLatin1String(name));
    label->setFont(platform::designFont(11, platform::Bold));
    label->move(topLeft);
    return label;
}

QPushButton *makeButton(QWidget *page, const char *name, int top, const QString &text,
                        const QIcon &picture)
{
    auto *button = new QPushButton(picture, text, page);
    button->setObjectName(QLatin1String(name));
    button->setFont(platform::designFont(11));
    button->setGeometry(pageLeft, top, controlWidth, 25);
    button->setIconSize(QSize(16, 16));
    // Outside a dialog this only lets Enter press the focused button; neither button is the
    // window's default, so Enter in the text box starts nothing.
    button->setAutoDefault(true);
    platform::applyHint(button, QStringLiteral("Keresés indítása !"), platform::ToolTip::Off);
    return button;
}

// Orca reads a table's name and size as the focus comes into it, but not its description, so
// the name holds the count as well.
void describeCount(QWidget *grid, qint64 count)
{
    const QString poems = QStringLiteral("%1 vers").arg(count);
    grid->setAccessibleDescription(poems);
    grid->setAccessibleName(QStringLiteral("Versek listája, ") + poems);
}

QFrame *makeDivider(QWidget *page, const char *name, int top)
{
    auto *panel = new BevelPanel(page);
    panel->setObjectName(QLatin1String(name));
    panel->setFocusPolicy(Qt::NoFocus);
    panel->setGeometry(pageLeft, top, controlWidth, 3);
    return panel;
}

} // namespace

void TForm1::createSearchPage()
{
    Label10 =
        makeLabel(TabSheet2, "Label10", {pageLeft, 80}, QStringLiteral("Keresendő kifejezés:"));
    Label11 = makeLabel(TabSheet2, "Label11", {pageLeft, 256},
                        QStringLiteral("Keresés eredménye /találat/:"));
    Label12 = makeLabel(TabSheet2, "Label12", {240, 256}, QStringLiteral("0"));
    Label12->setCursor(Qt::ArrowCursor);

    Edit1 = new SelectAllEdit(TabSheet2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(platform::designFont(11, platform::Bold));
    Edit1->setGeometry(pageLeft, 99, controlWidth, 21);
    // The term has no limit of its own; only the engine's pattern limit applies.
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Edit1->setText(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Keresendő kifejezés"));

    BitBtn1 = makeButton(TabSheet2, "BitBtn1", 144, QStringLiteral("Keresés indítása"),
                         searchButtonPicture());
    Panel1 = makeDivider(TabSheet2, "Panel1", 192);
    Panel2 = makeDivider(TabSheet2, "Panel2", 336);
    BitBtn2 =
        makeButton(TabSheet2, "BitBtn2", 400,
                   QStringLiteral("Korábbi keresés törlése /alaphelyzet/"), resetButtonPicture());
    QWidget::setTabOrder(Edit1, BitBtn1);
    QWidget::setTabOrder(BitBtn1, BitBtn2);

    platform::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    platform::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    // A statement that failed leaves the list closed, and the grid holds no poem then, while
    // this page keeps the count from before.
    connect(&FDQuery1, &store::PoemList::stateChanged, DBGrid1, [this] {
        if (!FDQuery1.isOpen())
            describeCount(DBGrid1, 0);
    });
}

// The count shows on this page; the grid carries it too, so that a screen reader says it when
// the focus comes into the grid after a search.
void TForm1::showPoemCount()
{
    const qint64 count = FDQuery1.poemCount();
    Label12->setText(QString::number(count));
    describeCount(DBGrid1, count);
}

void TForm1::BitBtn1Click()
{
    const platform::WaitPointer::Scope wait(*m_waitPointer);
    store::searchPoems(FDQuery1, Edit1->text());
    showPoemCount();
    selectPage(0);
}

void TForm1::BitBtn2Click()
{
    const platform::WaitPointer::Scope wait(*m_waitPointer);
    store::showAllPoems(FDQuery1);
    Edit1->clear();
    showPoemCount();
    selectPage(0);
}
