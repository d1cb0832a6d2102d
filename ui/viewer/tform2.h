#pragma once

#include <QDialog>

class QFrame;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace store {
class PoemList;
}

class DBNavigator;

// The poem viewer: shows the current row of the poem list (title, date and whole text) and
// steps through the list with its navigator. Created once, hidden between showings; only the
// system close command closes it.
class TForm2 : public QDialog
{
    Q_OBJECT

public:
    static constexpr int clientWidth = 410;
    static constexpr int clientHeight = 512;

    explicit TForm2(store::PoemList &dataSource, QWidget *parent = nullptr);
    ~TForm2() override;

    // Every showing finds the two picture buttons disabled.
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createFrame();
    void createHeading();
    void createBody();
    QPushButton *createPictureButton(const char *name, const QString &caption, const QIcon &picture,
                                     const QRect &geometry);
    void centreOnScreen();

    store::PoemList &m_dataSource;
    bool m_placed = false;

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Panel2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    DBNavigator *DBNavigator1 = nullptr;
};
