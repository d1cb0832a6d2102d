#include "tform2.h"

#include <QPushButton>

// Placeholder until the viewer is built.
TForm2::TForm2(store::PoemList *dataSource, QWidget *parent)
    : QDialog(parent), m_dataSource(dataSource)
{
    setObjectName(QStringLiteral("Form2"));
    BitBtn1 = new QPushButton(this);
    BitBtn2 = new QPushButton(this);
}

TForm2::~TForm2() = default;
