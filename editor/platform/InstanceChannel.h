#pragma once

#include "platform/StartRequest.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace pixmora {

// Where the editor of one program folder listens for later starts: a local socket named after a
// hash of the folder's canonical path, so two program folders never meet. It lies in the user's
// runtime folder ($XDG_RUNTIME_DIR), else in a folder of this user's own under the temporary
// folder, so other users never meet it either; a folder whose socket path would not fit the
// system's limit is passed over. Empty when no such folder can be had.
QString instanceSocketPath(const QString &programFolder);

// The running editor's side. Listen only while holding the program folder's lock: any socket
// left at the path is then one a crashed editor left, and is replaced.
class InstanceServer : public QObject
{
    Q_OBJECT
public:
    explicit InstanceServer(const QString &socketPath, QObject *parent = nullptr);

    // False when nothing listens; errorString() then says why.
    bool listen();
    QString errorString() const { return m_error; }

signals:
    // A later start's request, received whole and acknowledged, so the later start ends even
    // while a slot asks the user something. A request whose sender gave up waiting is dropped.
    void received(const pixmora::StartRequest &request);

private:
    void acceptConnections();
    void readRequest(QLocalSocket *client);

    QString m_path;
    QString m_error;
    QLocalServer m_server;
};

// A later start's side: hands `request` to the editor listening at `socketPath` and waits for its
// receipt, at most timeoutMs in all (also while the editor, having just taken the lock, is not
// yet listening). False when none came; `error` then says why.
bool handOverStart(const QString &socketPath, const StartRequest &request, int timeoutMs, QString *error);

} // namespace pixmora
