#pragma once

#include <QObject>

class PoemMarker;
class QLabel;
class QPlainTextEdit;

namespace store {
class PoemList;
}

// Shows the poem list's current row in the viewer's title, date and text, whether the viewer
// is on screen or not: CIM, DATUM and the whole VERS while the list is open on a row, all
// three empty otherwise, with the hits of the list's search term marked in them. It only
// reads the list.
class PoemBinding : public QObject
{
    Q_OBJECT

public:
    PoemBinding(store::PoemList &dataSource, QLabel *title, QLabel *date, QPlainTextEdit *text,
                QObject *parent);

private:
    void refresh();
    void followCurrent();
    void show(int row);

    store::PoemList &m_dataSource;
    QLabel *m_title;
    QLabel *m_date;
    QPlainTextEdit *m_text;
    PoemMarker *m_marker;
    int m_shownRow = -1;
};
