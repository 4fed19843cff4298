// Qt's own style options reach the programs: started in a real X server with
// -style Windows, -style=Windows or QT_STYLE_OVERRIDE=Windows, a window looks other than
// with the default style, while two starts with the default look the same to the pixel.
#include "xsession.h"

#include <QtTest>

namespace {

struct Program {
    const char* name;
    const char* caption;
};

// The programs whose windows hold controls the style draws (menus, buttons, frames).
constexpr Program programs[] = {
    {"dotpaint", "QX-Glimmra-Draw"},
    {"glyphforge", "QX-Glimmra-ZeichenEditor"},
    {"pegjump", "QX-Glimmra-Nimm"},
};

// The window of one start, once its picture has settled; null when it never showed.
QImage windowPicture(const QString& binary, const QString& caption, const QStringList& args,
                     const QString& styleOverride) {
    e2e::XSession x;
    if (!x.isRunning()) {
        qWarning("%s", qPrintable(x.error()));
        return {};
    }
    QTemporaryDir folder;
    if (styleOverride.isEmpty()) {
        x.launch(binary, args, folder.path());
    } else {
        x.launch(QStringLiteral("env"),
                 QStringList{QStringLiteral("QT_STYLE_OVERRIDE=") + styleOverride, binary} + args,
                 folder.path());
    }
    const QString id = x.waitForWindow(caption, 60000);
    if (id.isEmpty()) {
        return {};
    }
    const QRect place = x.geometry(id);
    QImage last;
    QImage now = x.screenshot().copy(place);
    for (int i = 0; i < 50 && now != last; ++i) {
        e2e::pause(200);
        last = now;
        now = x.screenshot().copy(place);
    }
    return now;
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    }
    return n;
}

} // namespace

class TestE2eStyle : public QObject {
    Q_OBJECT

private slots:
    void namedStyleChangesTheWindow_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("caption");
        for (const Program& p : programs) {
            if (!qEnvironmentVariableIsEmpty(qPrintable(QStringLiteral("BIN_") + p.name))) {
                QTest::newRow(p.name)
                    << QString::fromLatin1(p.name) << QString::fromUtf8(p.caption);
            }
        }
    }
    void namedStyleChangesTheWindow() {
        QFETCH(QString, program);
        QFETCH(QString, caption);
        const QString binary = qEnvironmentVariable(qPrintable(QStringLiteral("BIN_") + program));
        const QImage plain = windowPicture(binary, caption, {}, {});
        QVERIFY2(!plain.isNull(), "no window with the default style");
        QCOMPARE(differingPixels(plain, windowPicture(binary, caption, {}, {})), 0);

        const QString keep = qEnvironmentVariable("GLIMMRA_SHOT_DIR");
        if (!keep.isEmpty()) {
            plain.save(QDir(keep).filePath(program + QStringLiteral("-default.png")));
        }
        struct Named {
            const char* how;
            QStringList args;
            QString override;
        };
        const Named named[] = {
            {"-style Windows", {QStringLiteral("-style"), QStringLiteral("Windows")}, {}},
            {"-style=Windows", {QStringLiteral("-style=Windows")}, {}},
            {"QT_STYLE_OVERRIDE=Windows", {}, QStringLiteral("Windows")},
        };
        for (const Named& n : named) {
            const QImage styled = windowPicture(binary, caption, n.args, n.override);
            QVERIFY2(!styled.isNull(), n.how);
            if (!keep.isEmpty()) {
                styled.save(QDir(keep).filePath(
                    QStringLiteral("%1-%2.png").arg(program, QString::fromLatin1(n.how))));
            }
            // Buttons, frames and menus in another style: far more than a few pixels.
            const int changed = differingPixels(plain, styled);
            QVERIFY2(changed > plain.width() * plain.height() / 100,
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels differ")
                                    .arg(QString::fromLatin1(n.how))
                                    .arg(changed)
                                    .arg(plain.width() * plain.height())));
        }
    }
};

QTEST_MAIN(TestE2eStyle)
#include "test_e2e_style.moc"
