#pragma once

#include <QDialog>

class QLabel;
class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace store {
class PoemList;
}

class DBNavigator;

// The poem viewer: shows the current row of the poem list (title, date and whole text) and
// steps through the list with its navigator. Created once, hidden between showings.
class TForm2 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm2(store::PoemList *dataSource, QWidget *parent = nullptr);
    ~TForm2() override;

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Panel2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    DBNavigator *DBNavigator1 = nullptr;

private:
    store::PoemList *m_dataSource;
};
