// The --led-* options every program takes: read by the shared command line, listed in
// its help, and turned into settings or one German sentence on what is wrong.
#include "about/command_line.h"
#include "ledoutput/led_options.h"

#include <QtTest>

using ledoutput::Arguments;
using ledoutput::Settings;
using Protocol = glimmra::LedStream::Protocol;

class TestLedOptions : public QObject {
    Q_OBJECT

private slots:
    void goodOutputs_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("universe");
        QTest::newRow("ddp, its own port")
            << "ddp://10.0.0.7" << int(Protocol::Ddp) << "10.0.0.7" << 0 << 1;
        QTest::newRow("ddp with a port")
            << "ddp://127.0.0.1:4100" << int(Protocol::Ddp) << "127.0.0.1" << 4100 << 1;
        QTest::newRow("a host name, a slash")
            << "DDP://matrix.local/" << int(Protocol::Ddp) << "matrix.local" << 0 << 1;
        QTest::newRow("IPv6") << "ddp://[::1]:4048" << int(Protocol::Ddp) << "::1" << 4048 << 1;
        QTest::newRow("e131 with a universe")
            << "e131://10.0.0.8?universe=12" << int(Protocol::E131) << "10.0.0.8" << 0 << 12;
        QTest::newRow("e131 with port and universe")
            << "e131://10.0.0.8:6000?universe=63999" << int(Protocol::E131) << "10.0.0.8" << 6000
            << 63999;
        QTest::newRow("e131 multicast")
            << "e131://multicast?universe=5" << int(Protocol::E131) << "multicast" << 0 << 5;
        QTest::newRow("artnet, port address 0 by default")
            << "artnet://10.0.0.9" << int(Protocol::ArtNet) << "10.0.0.9" << 0 << 0;
        QTest::newRow("artnet, the last port address")
            << "artnet://10.0.0.9:6455?universe=32767" << int(Protocol::ArtNet) << "10.0.0.9"
            << 6455 << 32767;
    }
    void goodOutputs() {
        QFETCH(QString, url);
        QFETCH(int, protocol);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(int, universe);
        Arguments a;
        a.outputs = QStringList{url};
        const auto parsed = ledoutput::parseArguments(a);
        const Settings* s = std::get_if<Settings>(&parsed);
        QVERIFY2(s, s ? "" : qPrintable(std::get<QString>(parsed)));
        QCOMPARE(s->targets.size(), 1);
        const glimmra::LedStream::Target& t = s->targets[0];
        QCOMPARE(int(t.protocol), protocol);
        QCOMPARE(t.host, host);
        QCOMPARE(int(t.port), port);
        QCOMPARE(t.universe, universe);
        QCOMPARE(s->rate, 40);
        QCOMPARE(t.mapping.brightness, 100);
        QVERIFY(t.region.isNull());
    }

    void mappingOptions() {
        Arguments a;
        a.outputs = QStringList{QStringLiteral("ddp://h")};
        a.layout = QStringLiteral("serpentine");
        a.origin = QStringLiteral("bottom-right");
        a.brightness = QStringLiteral("35");
        a.rate = QStringLiteral("200");
        a.gamma = QStringLiteral("2.2");
        const Settings s = std::get<Settings>(ledoutput::parseArguments(a));
        const glimmra::LedMapping& m = s.targets.at(0).mapping;
        QCOMPARE(m.layout, glimmra::LedLayout::Serpentine);
        QCOMPARE(m.origin, glimmra::LedOrigin::BottomRight);
        QCOMPARE(m.brightness, 35);
        QCOMPARE(s.rate, 200);
        QCOMPARE(m.gamma, 2.2);
    }

    void badOptions_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no scheme") << "output"
                                   << "10.0.0.7"
                                   << "Die LED-Ausgabe „10.0.0.7“ ist keine gültige Adresse";
        QTest::newRow("other protocol") << "output"
                                        << "http://h"
                                        << "nennt das unbekannte Protokoll „http“";
        QTest::newRow("no host") << "output"
                                 << "ddp://"
                                 << "nennt keinen Rechner";
        QTest::newRow("a path") << "output"
                                << "ddp://h/x"
                                << "enthält mehr als Rechner und Port";
        QTest::newRow("port too big") << "output"
                                      << "ddp://h:70000"
                                      << "keine gültige Adresse";
        QTest::newRow("port 0") << "output"
                                << "ddp://h:0"
                                << "nennt den Port 0";
        QTest::newRow("universe on ddp") << "output"
                                         << "ddp://h?universe=2"
                                         << "enthält die unbekannte Angabe „universe“";
        QTest::newRow("universe 0") << "output"
                                    << "e131://h?universe=0"
                                    << "Das Universum „0“ liegt nicht zwischen 1 und 63999.";
        QTest::newRow("priority 201")
            << "output"
            << "e131://h?priority=201"
            << "Die LED-Ausgabe „e131://h?priority=201“: Die Priorität „201“ liegt nicht "
               "zwischen 0 und 200.";
        QTest::newRow("priority on ddp") << "output"
                                         << "ddp://h?priority=10"
                                         << "enthält die unbekannte Angabe „priority“";
        QTest::newRow("sync past the last") << "output"
                                            << "e131://h?sync=64000"
                                            << "Das Sync-Universum „64000“ liegt nicht zwischen";
        QTest::newRow("artnet sync 2") << "output"
                                       << "artnet://h?sync=2"
                                       << "Die Angabe sync „2“ liegt nicht zwischen 0 und 1.";
        QTest::newRow("ttl 0") << "output"
                               << "e131://multicast?ttl=0"
                               << "Die Reichweite ttl „0“ liegt nicht zwischen 1 und 255.";
        QTest::newRow("artnet universe past 32767")
            << "output"
            << "artnet://h?universe=32768"
            << "Das Universum „32768“ liegt nicht zwischen 0 und 32767.";
        QTest::newRow("region of three") << "output"
                                         << "ddp://h?region=0,0,60"
                                         << "Der Ausschnitt „0,0,60“ ist nicht X,Y,BREITE,HÖHE";
        QTest::newRow("region of no width") << "output"
                                            << "ddp://h?region=0,0,0,30"
                                            << "Der Ausschnitt „0,0,0,30“";
        QTest::newRow("a parameter twice") << "output"
                                           << "ddp://h?region=0,0,1,1&region=1,1,1,1"
                                           << "nennt die Angabe „region“ zweimal";
        QTest::newRow("layout in the URL") << "output"
                                           << "ddp://h?layout=snake"
                                           << "Die Verkettung „snake“ gibt es nicht";
        QTest::newRow("layout") << "layout"
                                << "snake"
                                << "Die Verkettung „snake“ gibt es nicht";
        QTest::newRow("origin") << "origin"
                                << "left"
                                << "Die Ecke „left“ gibt es nicht";
        QTest::newRow("brightness") << "brightness"
                                    << "101"
                                    << "Die Helligkeit „101“ ist keine ganze Zahl von 0 bis 100.";
        QTest::newRow("rate 0") << "rate"
                                << "0"
                                << "Die Bildrate „0“ ist keine ganze Zahl von 1 bis 200.";
        QTest::newRow("rate text") << "rate"
                                   << "fast"
                                   << "Die Bildrate „fast“";
        QTest::newRow("gamma") << "gamma"
                               << "9"
                               << "Das Gamma „9“ ist keine Zahl von 0.1 bis 5.";
    }
    void badOptions() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        Arguments a;
        a.outputs = QStringList{QStringLiteral("ddp://h")};
        for (const ledoutput::OptionSpec& o : ledoutput::optionSpecs) {
            if (QLatin1String(o.name) == QStringLiteral("led-") + field) {
                o.field ? void(a.*o.field = value) : void(a.outputs = QStringList{value});
            }
        }
        const auto parsed = ledoutput::parseArguments(a);
        QVERIFY(std::holds_alternative<QString>(parsed));
        QVERIFY2(std::get<QString>(parsed).contains(message),
                 qPrintable(std::get<QString>(parsed)));
    }

    void aWallOfControllers() {
        // Four panels of 60 x 30, each its own controller, layout and origin; the
        // --led-* options are the defaults each URL may change.
        Arguments a;
        a.outputs =
            QStringList{"e131://10.0.0.11?universe=1&region=0,0,60,30",
                        "e131://10.0.0.12?universe=1&region=60,0,60,30&origin=top-right",
                        "e131://10.0.0.13?universe=1&region=0,30,60,30&layout=rows&brightness=80",
                        "artnet://10.0.0.14?universe=16&region=60,30,60,30&gamma=2.2"};
        a.layout = QStringLiteral("serpentine");
        a.brightness = QStringLiteral("50");
        const auto parsed = ledoutput::parseArguments(a);
        const Settings* s = std::get_if<Settings>(&parsed);
        QVERIFY2(s, s ? "" : qPrintable(std::get<QString>(parsed)));
        QCOMPARE(s->targets.size(), 4);
        QCOMPARE(s->targets[0].region, QRect(0, 0, 60, 30));
        QCOMPARE(s->targets[3].region, QRect(60, 30, 60, 30));
        QCOMPARE(s->targets[0].mapping.layout, glimmra::LedLayout::Serpentine);
        QCOMPARE(s->targets[1].mapping.origin, glimmra::LedOrigin::TopRight);
        QCOMPARE(s->targets[1].mapping.brightness, 50);
        QCOMPARE(s->targets[2].mapping.layout, glimmra::LedLayout::Rows);
        QCOMPARE(s->targets[2].mapping.brightness, 80);
        QCOMPARE(s->targets[3].mapping.gamma, 2.2);
        QCOMPARE(int(s->targets[3].protocol), int(Protocol::ArtNet));
        QCOMPARE(s->targets[3].universe, 16);
        QCOMPARE(s->targets[0].priority, 100);
        QCOMPARE(s->targets[0].multicastTtl, 1);
    }

    void e131Parameters() {
        Arguments a;
        a.outputs = QStringList{"e131://239.255.0.1?universe=3&priority=0&sync=7&ttl=4"};
        const Settings s = std::get<Settings>(ledoutput::parseArguments(a));
        QCOMPARE(s.targets[0].priority, 0);
        QCOMPARE(s.targets[0].syncUniverse, 7);
        QCOMPARE(s.targets[0].multicastTtl, 4);
    }

    void theSameOutputTwiceIsRefused_data() {
        QTest::addColumn<QStringList>("outputs");
        QTest::newRow("the same text") << QStringList{"ddp://h", "ddp://h"};
        QTest::newRow("the scheme's case and a slash") << QStringList{"ddp://h", "DDP://h/"};
    }
    void theSameOutputTwiceIsRefused() {
        QFETCH(QStringList, outputs);
        Arguments a;
        a.outputs = outputs;
        const auto parsed = ledoutput::parseArguments(a);
        QVERIFY(std::holds_alternative<QString>(parsed));
        QCOMPARE(std::get<QString>(parsed),
                 QStringLiteral("Die LED-Ausgabe „%1“ ist zweimal angegeben.").arg(outputs[1]));
    }

    void mappingWithoutOutputIsSaid() {
        Arguments a;
        a.rate = QStringLiteral("10");
        const auto parsed = ledoutput::parseArguments(a);
        QVERIFY(std::get<QString>(parsed).contains(QStringLiteral("nur mit --led-output")));
    }

    void theCommandLineReadsAndListsThem() {
        const about::CommandLineSyntax syntax{QStringLiteral("tickertape"),
                                              QStringLiteral("Lässt Texte laufen."),
                                              QStringLiteral("DATEI"), QStringLiteral("Datei.")};
        const about::CommandLine line = about::parseCommandLine(
            {QStringLiteral("tickertape"), QStringLiteral("--led-output"),
             QStringLiteral("ddp://a"), QStringLiteral("text.txt"), QStringLiteral("--led-rate=25"),
             QStringLiteral("--led-output=ddp://b")},
            syntax, QStringLiteral("1.0.0"));
        QCOMPARE(int(line.action), int(about::CommandLine::Action::Run));
        QCOMPARE(line.file, QStringLiteral("text.txt"));
        // Every output counts, in its order.
        QCOMPARE(line.led.outputs,
                 (QStringList{QStringLiteral("ddp://a"), QStringLiteral("ddp://b")}));
        QCOMPARE(line.led.rate, QStringLiteral("25"));
        QVERIFY(line.led.layout.isNull());

        const about::CommandLine help =
            about::parseCommandLine({QStringLiteral("tickertape"), QStringLiteral("--help")},
                                    syntax, QStringLiteral("1.0.0"));
        for (const ledoutput::OptionSpec& o : ledoutput::optionSpecs) {
            QVERIFY2(help.text.contains(QStringLiteral("--%1 %2\n").arg(o.name, o.valueName)),
                     o.name);
        }
        const about::CommandLine missing =
            about::parseCommandLine({QStringLiteral("tickertape"), QStringLiteral("--led-output")},
                                    syntax, QStringLiteral("1.0.0"));
        QCOMPARE(int(missing.action), int(about::CommandLine::Action::Error));
        QVERIFY(missing.text.contains(QStringLiteral("Nach „--led-output“ fehlt ein Wert.")));
    }
};

QTEST_APPLESS_MAIN(TestLedOptions)
#include "test_led_options.moc"
