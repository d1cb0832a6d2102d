#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QMargins>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;

namespace platform {
class WaitPointer;
class HintRouter;
} // namespace platform

namespace store {
class Anthology;
class PoemList;
} // namespace store

class DBGrid;
class LinkLabel;
class PoemTableModel;
class TForm2;

// The main window: the page control with the poem list, the search page and the About page,
// the menu, and the status bar with the hint panel and the clock. It shows the anthology it is
// given, which outlives it, and opens and closes it at the start and the end of the program.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(store::Anthology &anthology, QWidget *parent = nullptr);
    ~TForm1() override;

    // The viewer window, created after this one; the grid's double click shows it.
    void setViewer(TForm2 &viewer) { Form2 = &viewer; }

    store::PoemList &DataSource1() { return FDQuery1; }
    bool startupFailed() const { return m_startupFailed; }

    // The clock's source of the current moment; tests put a fixed one in.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void createFrame();
    void createListPage();
    void createSearchPage();
    void createAboutPage();
    void retintAboutPage();
    void createMenu();
    void createStatusBar();
    void selectPage(int index);
    void placeCentred(std::optional<QMargins> frame);
    void setHintPanel(const QString &text);
    void showPoemCount();

    bool OpenAnthology();
    void CloseAnthology();
    QMessageBox::StandardButton ConfirmExit();

    void FormShow();
    void FormClose(QCloseEvent *event);
    void Lexikon1Click();
    void Keress1Click();
    void Bemutatkozs1Click();
    void Kilps1Click();
    void Timer1Timer();
    void DBGrid1DblClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void Label5Click();
    void Label6Click();
    void Label7Click();
    void Label8Click();
    void Label9Click();

    // The window's data components: FDConnection1 is the anthology's Connection, and FDQuery1,
    // published to the grid and the viewer as DataSource1, is its one PoemList.
    store::Anthology &m_anthology;
    store::PoemList &FDQuery1;
    QString v_prdir;

    TForm2 *Form2 = nullptr;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *TabSheet3 = nullptr;

    DBGrid *DBGrid1 = nullptr;
    PoemTableModel *m_gridModel = nullptr;

    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label12 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    LinkLabel *Label5 = nullptr;
    LinkLabel *Label6 = nullptr;
    LinkLabel *Label7 = nullptr;
    LinkLabel *Label8 = nullptr;
    LinkLabel *Label9 = nullptr;
    QLabel *Label13 = nullptr;

    QMenu *Lehetsgek1 = nullptr;
    QAction *Lexikon1 = nullptr;
    QAction *Keress1 = nullptr;
    QAction *Bemutatkozs1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Kilps1 = nullptr;

    QLabel *m_hintPanel = nullptr;
    QLabel *m_clockPanel = nullptr;
    QTimer *Timer1 = nullptr;

    platform::HintRouter *m_hintRouter = nullptr;
    platform::WaitPointer *m_waitPointer = nullptr;
    std::function<QDateTime()> m_now = &QDateTime::currentDateTime;
    bool m_shown = false;
    bool m_startupFailed = false;
};
