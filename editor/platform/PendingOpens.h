#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace pixmora {

// Files handed over by later starts, passed on one at a time and only while the editor is free:
// a file that arrives while a dialog waits for the user waits until it is answered, so that one
// open never begins inside another's question.
class PendingOpens : public QObject
{
    Q_OBJECT
public:
    // `busy` is asked before each file is passed on; while it holds, it is asked again every retryMs.
    explicit PendingOpens(std::function<bool()> busy, int retryMs = 200, QObject *parent = nullptr);

    // Passed on from the event loop, never from within this call.
    void add(const QString &file);

signals:
    void openNow(const QString &file);

private:
    void passOnNext();

    std::function<bool()> m_busy;
    int m_retryMs;
    QStringList m_files;
    QTimer m_timer;
};

} // namespace pixmora
