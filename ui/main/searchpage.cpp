#include "tform1.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Placeholder until the search page is built.
void TForm1::createSearchPage()
{
    Label10 = new QLabel(TabSheet2);
    Label11 = new QLabel(TabSheet2);
    Label12 = new QLabel(TabSheet2);
    Label12->setObjectName(QStringLiteral("Label12"));
    Edit1 = new QLineEdit(TabSheet2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
}

void TForm1::BitBtn1Click() {}
void TForm1::BitBtn2Click() {}
