// Whether an X server answers, asked of a server the test stands up itself: a
// listening socket in the abstract namespace, where X servers also listen.

#include "x_probe.h"

#include <cstddef>
#include <cstring>
#include <QTest>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Listens on the abstract socket of display `number` while it lives.
class FakeXServer
{
public:
    explicit FakeXServer(int number)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        m_listening
            = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_fd, 4) == 0;
    }
    ~FakeXServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool listening() const { return m_listening; }

private:
    int m_fd = -1;
    bool m_listening = false;
};

// A display number no real server on this machine is likely to have.
int unusedDisplay()
{
    return 40000 + int(::getpid() % 20000);
}

} // namespace

class TestXProbe : public QObject
{
    Q_OBJECT

private slots:
    void aListeningServerAnswersUnderEveryLocalName()
    {
        const int number = unusedDisplay();
        const std::string n = std::to_string(number);
        FakeXServer server(number);
        QVERIFY(server.listening());
        for (const std::string& display : {":" + n, ":" + n + ".0", "unix:" + n, "unix:" + n + ".1"})
            QVERIFY2(xServerReachable(display), display.c_str());
    }

    void noServerOrAMalformedNameDoesNotAnswer_data()
    {
        const std::string n = std::to_string(unusedDisplay() + 1);
        QTest::addColumn<QString>("display");
        QTest::newRow("nobody listens") << QString::fromStdString(":" + n);
        QTest::newRow("empty") << QString();
        QTest::newRow("no colon") << QStringLiteral("localhost");
        QTest::newRow("no number") << QStringLiteral(":abc");
        QTest::newRow("number too long") << QStringLiteral(":123456");
    }

    void noServerOrAMalformedNameDoesNotAnswer()
    {
        QFETCH(QString, display);
        QVERIFY(!xServerReachable(display.toStdString()));
    }
};

QTEST_MAIN(TestXProbe)
#include "tst_x_probe.moc"
