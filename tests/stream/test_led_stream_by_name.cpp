// The stream's setters reached by name, as a script or a string-based connect reaches
// them; each takes effect as the direct call does.
#include <Glimmra/LedStream.h>
#include <Glimmra/usrGlimmra.h>

#include <QtTest>

using glimmra::LedStream;

namespace {
// A sender for string-based connects.
class Trigger : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void rate(int framesPerSecond);
};
} // namespace

class TestLedStreamByName : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void settersAreInvokedByName() {
        usrGlimmra widget;
        LedStream stream(&widget);
        QVERIFY(QMetaObject::invokeMethod(
            &stream, "setTarget", Q_ARG(glimmra::LedStream::Protocol, LedStream::Protocol::E131),
            Q_ARG(QString, QStringLiteral("127.0.0.1")), Q_ARG(std::uint16_t, 6000)));
        QCOMPARE(stream.protocol(), LedStream::Protocol::E131);
        QCOMPARE(stream.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(stream.port(), std::uint16_t(6000));
        // The port may be left out, as in C++.
        QVERIFY(QMetaObject::invokeMethod(
            &stream, "setTarget", Q_ARG(glimmra::LedStream::Protocol, LedStream::Protocol::Ddp),
            Q_ARG(QString, QStringLiteral("127.0.0.2"))));
        QCOMPARE(stream.port(), std::uint16_t(4048));

        QVERIFY(QMetaObject::invokeMethod(&stream, "setUniverse", Q_ARG(int, 7)));
        QCOMPARE(stream.universe(), 7);
        glimmra::LedMapping mapping;
        mapping.brightness = 40;
        QVERIFY(
            QMetaObject::invokeMethod(&stream, "setMapping", Q_ARG(glimmra::LedMapping, mapping)));
        QCOMPARE(stream.mapping().brightness, 40);
    }
    void rateTakesAStringConnect() {
        usrGlimmra widget;
        LedStream stream(&widget);
        Trigger trigger;
        QVERIFY(QObject::connect(&trigger, SIGNAL(rate(int)), &stream, SLOT(setRate(int))));
        Q_EMIT trigger.rate(12);
        QCOMPARE(stream.rate(), 12);
    }
};

QTEST_MAIN(TestLedStreamByName)
#include "test_led_stream_by_name.moc"
