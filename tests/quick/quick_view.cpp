// Shows a QML file with this build's module Glimmra, for the tests that meet the item
// from outside (the accessibility bus). Usage: quick_view FILE.qml
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        return 2;
    }
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(GLIMMRA_QML_BUILD_DIR));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
