#pragma once

#include <QLabel>
#include <QLineEdit>

// A label whose box always fits its text: its top-left corner stays put and it grows to the
// right as the text gets longer, whoever changes the text and whether or not it is showing. Its
// height is the face's full line height, with the text's baseline at the face's full ascent.
class AutoSizeLabel : public QLabel
{
    Q_OBJECT

public:
    AutoSizeLabel(const QString &text, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A text box that selects its whole text when the focus comes to it from the keyboard or
// from a page change, so that typing replaces the previous term. A click places the caret,
// and returning to the window leaves the selection as it was.
class SelectAllEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SelectAllEdit(QWidget *parent);

protected:
    void focusInEvent(QFocusEvent *event) override;
};
