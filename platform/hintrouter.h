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

    QString currentHint() const { return m_current; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Sink m_sink;
    QString m_current;
};

} // namespace platform
