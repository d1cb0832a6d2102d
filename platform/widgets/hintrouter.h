#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace platform {

// Collects the long hints of every window of the program (controls, menus and menu items
// report them as status tips) and hands each change of the current hint to one sink.
class HintRouter : public QObject
{
    Q_OBJECT

public:
    using Sink = std::function<void(const QString &hint)>;

    // Installs itself on the application; the sink sees a hint only when it differs from the
    // previous one.
    explicit HintRouter(Sink sink, QObject *parent = nullptr);
    ~HintRouter() override;

    // While a Pause lives, hints are neither followed nor passed on.
    class Pause
    {
    public:
        explicit Pause(HintRouter &router) : m_router(router) { ++m_router.m_paused; }
        ~Pause() { --m_router.m_paused; }
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        HintRouter &m_router;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Sink m_sink;
    QString m_current;
    int m_paused = 0;
};

} // namespace platform
