// A later start's request on its way to the running editor: the bytes, the socket's place, the
// receipt, and the files waiting while the editor is busy.
#include "platform/InstanceChannel.h"
#include "platform/PendingOpens.h"
#include "platform/StartRequest.h"

#include "tests/support/TestApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <ostream>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pixmora {

void PrintTo(const StartRequest &request, std::ostream *os)
{
    *os << '"' << request.file.toStdString() << "\" token \"" << request.activationToken.toStdString() << '"';
}

namespace {

const ::testing::Environment *const application = test::registerTestApplication<QCoreApplication>();

using Status = DecodedStartRequest::Status;

QByteArray withField(const QByteArray &header, const QByteArray &field, quint32 length)
{
    QByteArray bytes = header;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((length >> shift) & 0xFF));
    return bytes + field;
}

TEST(StartRequestBytes, EveryRequestComesBackAsItWasSent)
{
    const StartRequest requests[] = {
        {QStringLiteral("/home/user/Иконки/my icon.aif"), QStringLiteral("token-1")},
        {QString(), QString()},
        {QStringLiteral("/") + QString(4000, QLatin1Char('a')), QString()},
    };
    for (const StartRequest &request : requests) {
        const QByteArray bytes = encodeStartRequest(request);
        const DecodedStartRequest decoded = decodeStartRequest(bytes + "what follows is another matter");
        ASSERT_EQ(decoded.status, Status::Complete) << ::testing::PrintToString(request);
        EXPECT_EQ(decoded.request, request);
        // Every part of it is only the start of a request, to be waited on.
        for (qsizetype size = 0; size < bytes.size(); ++size)
            ASSERT_EQ(decodeStartRequest(bytes.first(size)).status, Status::Incomplete) << size;
    }
}

TEST(StartRequestBytes, WhatNoEditorSendsIsRefused)
{
    const QByteArray header = encodeStartRequest({}).first(5);
    const QByteArray noToken = withField({}, {}, 0);
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"another program's bytes", QByteArrayLiteral("GET / HTTP/1.0\r\n\r\n")},
        {"a later version", QByteArray(header).replace(4, 1, "\x02") + noToken + noToken},
        {"a relative file name", withField(header, "icon.aif", 8) + noToken},
        {"a NUL in the file name", withField(header, QByteArray("/a\0b", 4), 4) + noToken},
        {"a file name that is not UTF-8", withField(header, "/a\xff", 3) + noToken},
        {"a field longer than any file name", withField(header, "/", quint32(maxStartRequestField) + 1)},
        {"a length near 4 GiB", withField(header, "/", 0xFFFFFFFFu)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeStartRequest(c.bytes).status, Status::Invalid) << c.what;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedVariable() { m_old ? qputenv(m_name, *m_old) : qunsetenv(m_name); }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *m_name;
    std::optional<QByteArray> m_old;
};

bool isPrivateFolder(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

constexpr qsizetype socketAddressSize = sizeof(sockaddr_un{}.sun_path);

class SocketPath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid() && temp.isValid() && programs.isValid());
        ASSERT_TRUE(isPrivateFolder(runtime.path()));
    }

    QTemporaryDir runtime, temp, programs;
    ScopedVariable runtimeVariable{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
    ScopedVariable tempVariable{"TMPDIR", QFile::encodeName(temp.path())};
};

TEST_F(SocketPath, OneProgramFolderHasOneSocketWhateverItsSpellingAndTwoNeverShareOne)
{
    const QString folder = programs.filePath(QStringLiteral("one"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(programs.filePath(QStringLiteral("two"))));
    ASSERT_TRUE(QFile::link(folder, programs.filePath(QStringLiteral("link"))));

    const QString path = instanceSocketPath(folder);
    EXPECT_EQ(QFileInfo(path).absolutePath(), runtime.path());
    for (const char *spelling : {"one/", "two/../one", "link"})
        EXPECT_EQ(instanceSocketPath(programs.filePath(QString::fromUtf8(spelling))), path) << spelling;
    EXPECT_NE(instanceSocketPath(programs.filePath(QStringLiteral("two"))), path);
}

TEST_F(SocketPath, ARuntimeFolderThatIsTooLongOrOpenToOthersIsPassedOver)
{
    const QString tooLong = runtime.filePath(QString(socketAddressSize, QLatin1Char('r')));
    const QString open = runtime.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(tooLong) && QDir().mkpath(open));
    ASSERT_TRUE(QFile::setPermissions(tooLong, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::setPermissions(
        open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    for (const QString &folder : {tooLong, open}) {
        const ScopedVariable variable("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        const QString path = instanceSocketPath(programs.path());
        EXPECT_LT(QFile::encodeName(path).size(), socketAddressSize) << path.toStdString();
        EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).absolutePath(), temp.path()) << path.toStdString();
        EXPECT_TRUE(isPrivateFolder(QFileInfo(path).absolutePath())) << path.toStdString();
    }
}

// A local socket bound at `path`, or -1.
int boundSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::copy(name.begin(), name.end(), address.sun_path);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// A socket file whose listener is gone, as a crashed editor leaves it.
bool leaveDeadSocket(const QString &path)
{
    const int fd = boundSocket(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return QFileInfo::exists(path);
}

// A socket that takes connections into its queue and never reads them, as an editor that hangs.
class SilentListener
{
public:
    explicit SilentListener(const QString &path)
        : m_fd(boundSocket(path))
        , m_listening(m_fd >= 0 && ::listen(m_fd, 4) == 0)
    { }
    ~SilentListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;
    bool listening() const { return m_listening; }

private:
    int m_fd;
    bool m_listening;
};

class HandOver : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The later start blocks while it waits; the running editor answers from this thread's loop.
    std::optional<QString> handOver(const StartRequest &sent, int timeoutMs)
    {
        auto later = std::async(std::launch::async, [=, this] {
            QString error;
            return handOverStart(path, sent, timeoutMs, &error) ? std::optional<QString>() : error;
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, timeoutMs + 5000));
        return later.get();
    }

    // The running editor's side, recording what it receives.
    void listen()
    {
        server = std::make_unique<InstanceServer>(path);
        QObject::connect(server.get(), &InstanceServer::received,
                         [this](const StartRequest &r) { received.push_back(r); });
        ASSERT_TRUE(server->listen()) << server->errorString().toStdString();
    }

    void expectDelivered(const StartRequest &sent)
    {
        const std::optional<QString> error = handOver(sent, 5000);
        EXPECT_FALSE(error.has_value()) << error.value_or(QString()).toStdString();
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("socket"));
    const StartRequest request{QStringLiteral("/home/user/icon.aif"), QStringLiteral("token")};
    std::unique_ptr<InstanceServer> server;
    std::vector<StartRequest> received;
};

TEST_F(HandOver, TheRunningEditorReceivesTheRequestAlsoOverASocketACrashedOneLeft)
{
    ASSERT_TRUE(leaveDeadSocket(path));
    ASSERT_NO_FATAL_FAILURE(listen());
    const StartRequest raiseOnly;
    expectDelivered(request);
    expectDelivered(raiseOnly);
    EXPECT_EQ(received, (std::vector<StartRequest>{request, raiseOnly}));

    server.reset();
    EXPECT_FALSE(QFileInfo::exists(path)) << "an editor that ends takes its socket along";
}

TEST_F(HandOver, AStrangerIsDroppedAndTheNextStartStillGetsThrough)
{
    ASSERT_NO_FATAL_FAILURE(listen());

    QLocalSocket stranger;
    stranger.connectToServer(path);
    ASSERT_TRUE(stranger.waitForConnected(5000));
    stranger.write("GET / HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return stranger.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(stranger.readAll().isEmpty()) << "no receipt for what is not a request";

    expectDelivered(request);
    EXPECT_EQ(received, std::vector<StartRequest>{request});
}

TEST_F(HandOver, ARequestWhoseSenderGaveUpIsNotOpenedLater)
{
    ASSERT_NO_FATAL_FAILURE(listen());

    // Sent whole, then given up before this thread's loop (the editor) could answer.
    QLocalSocket gaveUp;
    gaveUp.connectToServer(path);
    ASSERT_TRUE(gaveUp.waitForConnected(5000));
    gaveUp.write(encodeStartRequest(request));
    ASSERT_TRUE(gaveUp.waitForBytesWritten(5000));
    gaveUp.abort();

    const StartRequest next{QStringLiteral("/home/user/next.mbm"), {}};
    expectDelivered(next);
    EXPECT_EQ(received, std::vector<StartRequest>{next});
}

TEST_F(HandOver, WithoutAnAnswerTheLaterStartGivesUpAndSaysWhichFileWasNotOpened)
{
    const auto saysWhy = [&](const std::optional<QString> &error) {
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->contains(request.file)) << error->toStdString();
    };
    saysWhy(handOver(request, 300)); // nothing there at all
    ASSERT_TRUE(leaveDeadSocket(path));
    saysWhy(handOver(request, 300));
    QFile::remove(path);
    const SilentListener hanging(path);
    ASSERT_TRUE(hanging.listening());
    saysWhy(handOver(request, 300));
    EXPECT_FALSE(handOver({}, 300).value_or(QString()).isEmpty());
}

TEST(PendingOpensTest, FilesWaitWhileTheEditorIsBusyAndGoOnOneAtATime)
{
    bool busy = true;
    PendingOpens pending([&] { return busy; }, 10);
    QStringList opened;
    QObject::connect(&pending, &PendingOpens::openNow, [&](const QString &file) {
        opened << file;
        busy = true; // this open asks the user something
    });
    pending.add(QStringLiteral("/a.aif"));
    pending.add(QStringLiteral("/b.mbm"));
    EXPECT_TRUE(opened.isEmpty()) << "never from within add()";
    QTest::qWait(60);
    EXPECT_TRUE(opened.isEmpty());

    busy = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000));
    QTest::qWait(60);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/a.aif")})
        << "the second waits while the first one's question is open";
    busy = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 2; }, 5000));
    EXPECT_EQ(opened.last(), QStringLiteral("/b.mbm"));
}

} // namespace
} // namespace pixmora
