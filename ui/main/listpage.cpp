#include "tform1.h"

#include "dbgrid.h"
#include "poemtablemodel.h"
#include "ui/viewer/tform2.h"

#include "platform/widgets/guarded.h"
#include "platform/widgets/hints.h"

#include <QPushButton>

void TForm1::createListPage()
{
    m_gridModel = new PoemTableModel(FDQuery1, this);
    DBGrid1 = new DBGrid(FDQuery1, m_gridModel, TabSheet1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(3, 3, 667, 479);
    DBGrid1->setAccessibleName(QStringLiteral("Versek listája"));
    platform::applyHint(
        DBGrid1,
        QStringLiteral("Dupla klikk: megtekintés.|Dupla klikk: aktuális tétel megtekintése."),
        platform::ToolTip::Off);
    platform::connectGuarded(DBGrid1, &DBGrid::dblClick, this, &TForm1::DBGrid1DblClick);
}

void TForm1::DBGrid1DblClick()
{
    if (Form2)
        Form2->exec();
}
