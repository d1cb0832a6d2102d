#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// Watches for the next modal box and answers it with one of its buttons, as a user would,
// recording what it showed. The real box runs its own loop in between.
class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(QMessageBox::StandardButton answer) : m_answer(answer)
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, &ModalAnswer::poll);
        m_poll.start();
    }

    bool seen() const { return m_seen; }
    QString caption() const { return m_caption; }
    QString text() const { return m_text; }
    QString objectNameSeen() const { return m_name; }
    QMessageBox::Icon icon() const { return m_icon; }
    int boxes() const { return m_boxes; }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_last)
            return;
        m_last = box;
        ++m_boxes;
        m_seen = true;
        m_caption = box->windowTitle();
        m_text = box->text();
        m_name = box->objectName();
        m_icon = box->icon();
        if (QAbstractButton *button = box->button(m_answer))
            button->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_poll;
    QPointer<QMessageBox> m_last;
    bool m_seen = false;
    int m_boxes = 0;
    QString m_caption;
    QString m_text;
    QString m_name;
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
};
