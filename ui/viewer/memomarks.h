#pragma once

#include "store/poemsql.h"

#include <QList>
#include <QObject>

class QPlainTextEdit;

// Marks runs of a text box's document as extra selections, which are drawn under the text
// but are no part of it: the text, the selection and copying stay as they are. Only the
// marks near the screen are handed to the box, so a long poem full of hits costs no more
// than a short one; they follow the box as it scrolls. New marks open the box on the first
// of them when it lies below the first screen, at once or when the box next comes up.
class MemoMarks : public QObject
{
    Q_OBJECT

public:
    explicit MemoMarks(QPlainTextEdit *textBox);

    QList<store::TextRange> marks() const { return m_marks; }
    void setMarks(const QList<store::TextRange> &marks);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showNearMarks(bool force);
    void openOnFirstMark();

    QPlainTextEdit *m_textBox;
    QList<store::TextRange> m_marks;
    int m_shownFrom = -1;
    int m_shownTo = -1;
    bool m_openPending = false;
};
