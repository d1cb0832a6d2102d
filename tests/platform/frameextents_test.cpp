#include "platform/desktop/frameextents.h"

#include <QTest>
#include <QWidget>

class FrameExtentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centredClientPosition_data();
    void centredClientPosition();
    void noWindowSystemAnswer();
};

void FrameExtentsTest::centredClientPosition_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QPoint>("expected");

    // The title bar makes the frame taller at the top only: the client area sits lower than
    // half the title bar below plain centring.
    QTest::newRow("title bar") << QSize(702, 568) << QMargins(1, 20, 1, 1)
                               << QRect(0, 0, 1280, 1024) << QPoint(289, 237);
    QTest::newRow("no frame") << QSize(702, 568) << QMargins() << QRect(0, 0, 1280, 1024)
                              << QPoint(289, 228);
    QTest::newRow("panel above the work area")
        << QSize(702, 568) << QMargins(1, 20, 1, 1) << QRect(0, 30, 1280, 994) << QPoint(289, 252);
    QTest::newRow("second monitor") << QSize(702, 568) << QMargins(4, 24, 4, 4)
                                    << QRect(1280, 0, 1920, 1080) << QPoint(1889, 266);
    // Larger than the work area: the frame's top-left corner stays on it.
    QTest::newRow("too large") << QSize(1400, 1100) << QMargins(1, 20, 1, 1)
                               << QRect(0, 30, 1280, 994) << QPoint(1, 50);
    QTest::newRow("too wide only")
        << QSize(1400, 500) << QMargins(1, 20, 1, 1) << QRect(0, 0, 1280, 1024) << QPoint(1, 271);
}

void FrameExtentsTest::centredClientPosition()
{
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);
    QFETCH(QRect, workArea);
    QFETCH(QPoint, expected);
    QCOMPARE(platform::centredClientPosition(client, frame, workArea), expected);
}

// Off X11 nothing is asked, and the window is not made native ahead of its showing.
void FrameExtentsTest::noWindowSystemAnswer()
{
    QWidget window;
    const platform::FrameExtents frame(&window);
    QCOMPARE(frame.margins(), std::nullopt);
    QVERIFY(!window.testAttribute(Qt::WA_WState_Created));
}

QTEST_MAIN(FrameExtentsTest)
#include "frameextents_test.moc"
