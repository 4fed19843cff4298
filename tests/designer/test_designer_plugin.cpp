// The Designer plugin as Designer and QUiLoader meet it: loaded from its file, it
// offers usrGlimmra in the "Glimmra" group and builds widgets with their defaults;
// a form that sets properties loads with them set.
#include <Glimmra/usrGlimmra.h>
#include "ui_form.h"

#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTest>
#include <QUiLoader>
#include <QXmlStreamReader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>

namespace {

QString pluginFile() {
    return qEnvironmentVariable("GLIMMRA_DESIGNER_PLUGIN");
}

} // namespace

class TestDesignerPlugin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(pluginFile()), qPrintable("no plugin at " + pluginFile()));
        loader_.setFileName(pluginFile());
        QVERIFY2(loader_.load(), qPrintable(loader_.errorString()));
        plugin_ = qobject_cast<QDesignerCustomWidgetInterface*>(loader_.instance());
        QVERIFY(plugin_);
    }

    void describesTheWidget() {
        QCOMPARE(plugin_->name(), QStringLiteral("usrGlimmra"));
        QCOMPARE(plugin_->group(), QStringLiteral("Glimmra"));
        QCOMPARE(plugin_->includeFile(), QStringLiteral("Glimmra/usrGlimmra.h"));
        QVERIFY(!plugin_->toolTip().isEmpty());
        QVERIFY(!plugin_->whatsThis().isEmpty());
        QVERIFY(!plugin_->isContainer());
        QVERIFY(!plugin_->icon().isNull());
        QVERIFY(!plugin_->icon().pixmap(22, 22).isNull());
    }

    // Designer places what domXml describes: one usrGlimmra, declared as a custom
    // widget with the installed header.
    void domXmlDeclaresTheWidget() {
        QXmlStreamReader xml(plugin_->domXml());
        QStringList widgetClasses;
        QString header;
        QString extends;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            if (xml.name() == u"widget") {
                widgetClasses << xml.attributes().value("class").toString();
            } else if (xml.name() == u"header") {
                header = xml.readElementText();
            } else if (xml.name() == u"extends") {
                extends = xml.readElementText();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(widgetClasses, QStringList{"usrGlimmra"});
        QCOMPARE(header, plugin_->includeFile());
        QCOMPARE(extends, QStringLiteral("QWidget"));
    }

    // The property editor shows what it reads off a new widget: the defaults.
    void createdWidgetHasTheDefaults_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("Columns") << QByteArray("Columns") << QVariant(6);
        QTest::newRow("Rows") << QByteArray("Rows") << QVariant(8);
        QTest::newRow("BackColor") << QByteArray("BackColor") << QVariant(QColor(0, 0, 0));
        QTest::newRow("LedHighBackColor")
            << QByteArray("LedHighBackColor") << QVariant(QColor(0xFF, 0, 0));
        QTest::newRow("LedHighBorderColor")
            << QByteArray("LedHighBorderColor") << QVariant(QColor(0xFF, 0xC0, 0xC0));
        QTest::newRow("LedLoBackColor")
            << QByteArray("LedLoBackColor") << QVariant(QColor(0x40, 0, 0));
        QTest::newRow("LedLoBorderColor")
            << QByteArray("LedLoBorderColor") << QVariant(QColor(0, 0, 0));
        QTest::newRow("Shape") << QByteArray("Shape") << QVariant::fromValue(usrGlimmra::Oval);
        QTest::newRow("Appearance")
            << QByteArray("Appearance") << QVariant::fromValue(usrGlimmra::Flat);
        QTest::newRow("BorderStyle")
            << QByteArray("BorderStyle") << QVariant::fromValue(usrGlimmra::SingleLine);
        QTest::newRow("DrawWidth") << QByteArray("DrawWidth") << QVariant(1);
        QTest::newRow("MousePointer")
            << QByteArray("MousePointer") << QVariant::fromValue(usrGlimmra::DefaultPointer);
        QTest::newRow("DoubleWidth") << QByteArray("DoubleWidth") << QVariant(false);
        QTest::newRow("DoubleHeight") << QByteArray("DoubleHeight") << QVariant(false);
        QTest::newRow("Inverted") << QByteArray("Inverted") << QVariant(false);
    }
    void createdWidgetHasTheDefaults() {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QWidget parent;
        QWidget* widget = plugin_->createWidget(&parent);
        QVERIFY(qobject_cast<usrGlimmra*>(widget));
        QCOMPARE(widget->parentWidget(), &parent);
        const int index = widget->metaObject()->indexOfProperty(property.constData());
        QVERIFY2(index >= 0, property.constData());
        const QMetaProperty meta = widget->metaObject()->property(index);
        QVERIFY(meta.isDesignable());
        QVERIFY(meta.isWritable());
        QCOMPARE(widget->property(property.constData()), value);
    }

    // The properties Designer offers: colours with its colour picker, the looks as
    // named choices.
    void propertyEditorTypes_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QStringList>("choices");
        for (const char* colour : {"BackColor", "LedHighBackColor", "LedHighBorderColor",
                                   "LedLoBackColor", "LedLoBorderColor"}) {
            QTest::newRow(colour) << QByteArray(colour) << QStringList();
        }
        QTest::newRow("Shape") << QByteArray("Shape")
                               << QStringList{"Rectangle", "Square", "Oval", "Circle"};
        QTest::newRow("MousePointer")
            << QByteArray("MousePointer")
            << QStringList{"DefaultPointer", "CrossPointer", "CustomPointer"};
        QTest::newRow("Appearance") << QByteArray("Appearance") << QStringList{"Flat", "Sunken"};
        QTest::newRow("BorderStyle")
            << QByteArray("BorderStyle") << QStringList{"NoFrame", "SingleLine"};
    }
    void propertyEditorTypes() {
        QFETCH(QByteArray, property);
        QFETCH(QStringList, choices);
        const QMetaObject& meta = usrGlimmra::staticMetaObject;
        const QMetaProperty p = meta.property(meta.indexOfProperty(property.constData()));
        QVERIFY(p.isValid());
        QVERIFY2(p.hasNotifySignal(), property.constData());
        if (choices.isEmpty()) {
            QCOMPARE(p.metaType(), QMetaType::fromType<QColor>());
            return;
        }
        QVERIFY(p.isEnumType());
        QStringList keys;
        for (int i = 0; i < p.enumerator().keyCount(); ++i) {
            keys << QString::fromLatin1(p.enumerator().key(i));
        }
        QCOMPARE(keys, choices);
    }

    void uiLoaderBuildsTheFormWithItsProperties() {
        QUiLoader ui;
        ui.clearPluginPaths();
        ui.addPluginPath(QFileInfo(pluginFile()).absolutePath());
        QVERIFY(ui.availableWidgets().contains("usrGlimmra"));

        QFile file(QStringLiteral(GLIMMRA_TEST_FORM));
        QVERIFY(file.open(QIODevice::ReadOnly));
        std::unique_ptr<QWidget> form(ui.load(&file));
        QVERIFY2(form, qPrintable(ui.errorString()));
        auto* led = form->findChild<usrGlimmra*>("usrGlimmra1");
        QVERIFY(led);
        checkForm(*led);
    }

    void uicBuildsTheFormWithItsProperties() {
        QWidget form;
        Ui::Form ui;
        ui.setupUi(&form);
        checkForm(*ui.usrGlimmra1);
    }

private:
    static void checkForm(usrGlimmra& led) {
        QCOMPARE(led.geometry(), QRect(10, 20, 300, 70));
        QCOMPARE(led.Columns(), 30);
        QCOMPARE(led.Rows(), 7);
        QCOMPARE(led.BackColor(), 0x112233u);
        QCOMPARE(led.LedHighBackColor(), 0x00FF00u);
        QCOMPARE(led.LedLoBackColor(), 0x004000u);
        QCOMPARE(led.Shape(), 3);
        QCOMPARE(led.BorderStyle(), 0);
        QVERIFY(led.DoubleWidth());
        // Left as the widget starts.
        QCOMPARE(led.LedHighBorderColor(), 0xC0C0FFu);
        QVERIFY(!led.DoubleHeight());

        // The loaded widget works: doubled text lights the LEDs of its 12-column cell.
        led.PrintText(0, 0, QStringLiteral("I"));
        bool lit = false;
        for (int x = 0; x < 12; ++x) {
            for (int y = 0; y < 7; ++y) {
                lit = lit || led.GetLed(x, y);
            }
        }
        QVERIFY(lit);
        QVERIFY(!led.GetLed(12, 0));
    }

    QPluginLoader loader_;
    QDesignerCustomWidgetInterface* plugin_ = nullptr;
};

QTEST_MAIN(TestDesignerPlugin)
#include "test_designer_plugin.moc"
