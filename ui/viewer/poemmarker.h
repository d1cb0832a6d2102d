#pragma once

#include <QObject>

class MemoMarks;
class QLabel;
class QPlainTextEdit;

// Marks every hit of a search term in the viewer's title, date and text. Drawing only: the
// three keep their texts. A title or date label marks only if it is a MarkedLabel.
class PoemMarker : public QObject
{
    Q_OBJECT

public:
    PoemMarker(QLabel *title, QLabel *date, QPlainTextEdit *text, QObject *parent);

    // An empty term clears the marks.
    void mark(const QString &term);

private:
    QLabel *m_title;
    QLabel *m_date;
    QPlainTextEdit *m_text;
    MemoMarks *m_textMarks;
};
