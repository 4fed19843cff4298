#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QPointer>

class usrGlimmra;

namespace glimmradbus {

// What the bus sees of a program's main LED display on /Display; the adaptor
// generated from org.example.glimmra.Display.xml forwards to it.
class DisplayObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_PROPERTY(int Columns READ Columns)
    Q_PROPERTY(int Rows READ Rows)
    Q_PROPERTY(QString Text READ Text)
public:
    explicit DisplayObject(usrGlimmra& display, QObject* parent = nullptr);

    int Columns() const;
    int Rows() const;
    QString Text() const;

public Q_SLOTS:
    QList<uint> Picture();
    void SaveImage(const QString& path);

private:
    QPointer<usrGlimmra> display_;
};

} // namespace glimmradbus
