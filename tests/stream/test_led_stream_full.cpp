// A socket buffer that is full: the stream's sends fail with EAGAIN, as a busy network
// card's queue makes them. The stream drops the frame at once (the GUI thread never
// waits), says nothing, and sends the picture as it is by then once the buffer takes
// data again, without another change of the LEDs.
#include <Glimmra/LedStream.h>

#include <Glimmra/usrGlimmra.h>

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/socket.h>

namespace {
std::atomic<bool> bufferFull{false};
} // namespace

// The library's send() lands here (a program's own definition comes first in the
// dynamic lookup); all other sends go on to the system's.
extern "C" ssize_t send(int fd, const void* buffer, size_t length, int flags) {
    using Send = ssize_t (*)(int, const void*, size_t, int);
    static const auto real = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "send"));
    if (bufferFull) {
        errno = EAGAIN;
        return -1;
    }
    return real(fd, buffer, length, flags);
}

class TestLedStreamFull : public QObject {
    Q_OBJECT

private slots:
    void aFullBufferDropsTheFrameAndTheNextTickSendsTheLatest() {
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        QList<QByteArray> frames;
        connect(&receiver, &QUdpSocket::readyRead, this, [&] {
            while (receiver.hasPendingDatagrams()) {
                frames << receiver.receiveDatagram().data().mid(10);
            }
        });
        usrGlimmra widget;
        widget.SetColumns(4);
        widget.SetRows(2);
        glimmra::LedStream stream(&widget);
        QSignalSpy errors(&stream, &glimmra::LedStream::errorOccurred);
        stream.setTarget(glimmra::LedStream::Protocol::Ddp, QStringLiteral("127.0.0.1"),
                         receiver.localPort());
        QTRY_COMPARE_WITH_TIMEOUT(frames.size(), 1, 2000);

        bufferFull = true;
        widget.SetLed(1, 1, true);
        QTRY_VERIFY_WITH_TIMEOUT(stream.framesDropped() >= 1, 2000);
        widget.SetLed(2, 0, true);
        QTest::qWait(200);
        QCOMPARE(frames.size(), 1);
        QVERIFY(errors.isEmpty());

        // No change of the LEDs from here on; the picture still arrives, as it is now.
        bufferFull = false;
        QTRY_COMPARE_WITH_TIMEOUT(frames.size(), 2, 2000);
        QCOMPARE(frames[1],
                 glimmra::mapFrame(glimmra::captureFrame(widget), 4, 2, glimmra::LedMapping{}));
        QTest::qWait(200);
        QCOMPARE(frames.size(), 2);
        QVERIFY(errors.isEmpty());
    }
};

QTEST_MAIN(TestLedStreamFull)
#include "test_led_stream_full.moc"
