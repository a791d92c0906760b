#include "platform/InstanceChannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pixmora {

namespace {

// A client that has not sent its whole request by then is dropped.
constexpr int clientTimeoutMs = 5000;
// Between two tries to reach an editor that holds the lock but does not listen yet.
constexpr qint64 connectRetryMs = 50;

// Only this user may enter it: the socket in it needs no access rules of its own.
bool isPrivateFolder(const QString &path, bool followLink)
{
    struct stat info = {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString runtimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QDir::isAbsolutePath(folder) && isPrivateFolder(folder, true) ? folder : QString();
}

// This user's folder under `parent`, made when missing. A link or someone else's folder in its
// place is not used.
QString ownFolderUnder(const QString &parent)
{
    const QString folder = parent + QStringLiteral("/pixmora-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    return isPrivateFolder(folder, false) ? folder : QString();
}

bool fitsSocketAddress(const QString &path)
{
    return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un{}.sun_path));
}

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

// The running editor may have taken the lock a moment ago and not listen yet: try again until
// the time is up.
bool connectBefore(QLocalSocket &socket, const QString &path, const QDeadlineTimer &deadline)
{
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(remainingMs(deadline)))
            return true;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(static_cast<unsigned long>(qMin(connectRetryMs, deadline.remainingTime())));
    }
}

bool sendAndAwaitReceipt(QLocalSocket &socket, const StartRequest &request, const QDeadlineTimer &deadline)
{
    socket.write(encodeStartRequest(request));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(remainingMs(deadline)))
            return false;
    const QByteArray receipt = startRequestReceipt();
    QByteArray reply;
    while (reply.size() < receipt.size()) {
        const bool more = socket.waitForReadyRead(remainingMs(deadline));
        reply += socket.readAll();
        if (!more)
            break;
    }
    return reply.startsWith(receipt);
}

} // namespace

QString instanceSocketPath(const QString &programFolder)
{
    const QFileInfo info(programFolder);
    const QString canonical = info.canonicalFilePath();
    const QString key = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    const QString name = QStringLiteral("pixmora-")
        + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
    const auto socketIn = [&name](const QString &folder) {
        const QString path = folder + QLatin1Char('/') + name;
        return !folder.isEmpty() && fitsSocketAddress(path) ? path : QString();
    };
    QString path = socketIn(runtimeFolder());
    if (path.isEmpty())
        path = socketIn(ownFolderUnder(QDir::tempPath()));
    if (path.isEmpty())
        path = socketIn(ownFolderUnder(QString::fromLocal8Bit(P_tmpdir))); // when TMPDIR names a long path
    return path;
}

InstanceServer::InstanceServer(const QString &socketPath, QObject *parent)
    : QObject(parent)
    , m_path(socketPath)
{
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
}

bool InstanceServer::listen()
{
    if (m_path.isEmpty()) {
        m_error = tr("следующие запуски не смогут передать этому редактору свой файл: нет личной папки для сокета");
        return false;
    }
    QLocalServer::removeServer(m_path);
    if (m_server.listen(m_path))
        return true;
    m_error = tr("следующие запуски не смогут передать этому редактору свой файл: %1").arg(m_server.errorString());
    return false;
}

void InstanceServer::acceptConnections()
{
    while (QLocalSocket *client = m_server.nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] { readRequest(client); });
        QTimer::singleShot(clientTimeoutMs, client, [client] {
            client->abort();
            client->deleteLater();
        });
        readRequest(client); // what came before the connection was taken
    }
}

void InstanceServer::readRequest(QLocalSocket *client)
{
    QByteArray pending = client->property("pending").toByteArray() + client->readAll();
    const DecodedStartRequest decoded = decodeStartRequest(pending);
    switch (decoded.status) {
    case DecodedStartRequest::Status::Incomplete:
        client->setProperty("pending", pending); // at most two fields of bounded size
        return;
    case DecodedStartRequest::Status::Invalid:
        disconnect(client, nullptr, this, nullptr);
        client->abort();
        client->deleteLater();
        return;
    case DecodedStartRequest::Status::Complete:
        disconnect(client, nullptr, this, nullptr);
        client->write(startRequestReceipt());
        client->flush();
        // A later start that gave up before its receipt has told its user that the file was not
        // opened: an editor that was stuck does not open it after all.
        if (client->state() != QLocalSocket::ConnectedState)
            return;
        client->disconnectFromServer();
        emit received(decoded.request);
        return;
    }
}

bool handOverStart(const QString &socketPath, const StartRequest &request, int timeoutMs, QString *error)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    if (!socketPath.isEmpty() && connectBefore(socket, socketPath, deadline)
        && sendAndAwaitReceipt(socket, request, deadline))
        return true;
    const QString seconds = QString::number(qMax(1, (timeoutMs + 999) / 1000));
    *error = request.file.isEmpty()
        ? InstanceServer::tr("уже запущенный редактор не ответил за %1 с").arg(seconds)
        : InstanceServer::tr("файл %1 не открыт: уже запущенный редактор не ответил за %2 с")
              .arg(request.file, seconds);
    return false;
}

} // namespace pixmora
