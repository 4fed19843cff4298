// The windows under a dark palette, with the programs' own style and font: every
// caption, label and button face that has no colour of its own takes the palette's,
// whether the palette is there before the windows open or changes while they are open
// (a desktop switching to its dark theme). Read from pictures of the windows.
#include "about/program.h"
#include "dotpaint/frmMain.h"
#include "glyphforge/frmMain.h"
#include "scripted_dialogs.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of `area` have: the ground a text or a face is drawn on.
QRgb dominant(const QImage& shot, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[shot.pixel(x, y) & 0xFFFFFF];
        }
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            best = it.key();
            most = it.value();
        }
    }
    return best;
}

// The contrast of a text with its ground: the pixel of `area` that stands out most.
double textContrast(const QImage& shot, const QRect& area) {
    const QRgb ground = dominant(shot, area);
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            best = std::max(best, contrast(shot.pixel(x, y) & 0xFFFFFF, ground));
        }
    }
    return best;
}

// A dark desktop theme; `lightFields` keeps white text fields with black text, as some
// dark themes do, so that a caption drawn in the fields' text colour shows.
QPalette darkPalette(bool lightFields) {
    QPalette p;
    const QColor window(0x30, 0x30, 0x30);
    const QColor text(0xE8, 0xE8, 0xE8);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Button, QColor(0x40, 0x40, 0x40));
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Base,
                   lightFields ? QColor(Qt::white) : QColor(0x20, 0x20, 0x20));
        p.setColor(group, QPalette::AlternateBase, QColor(0x38, 0x38, 0x38));
        p.setColor(group, QPalette::Text, lightFields ? QColor(Qt::black) : text);
        p.setColor(group, QPalette::Light, QColor(0x60, 0x60, 0x60));
        p.setColor(group, QPalette::Midlight, QColor(0x50, 0x50, 0x50));
        p.setColor(group, QPalette::Mid, QColor(0x70, 0x70, 0x70));
        p.setColor(group, QPalette::Dark, QColor(0x18, 0x18, 0x18));
        p.setColor(group, QPalette::Shadow, QColor(0x08, 0x08, 0x08));
        p.setColor(group, QPalette::Highlight, QColor(0x30, 0x60, 0xA0));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return p;
}

// Where a text, a symbol or a face lies on the picture of its window. Texts need a
// contrast of 4.5 : 1 with their ground, symbols (the outlined arrows, whose thin strokes
// never reach the full text colour) 3 : 1; a face or ground stays dark.
enum class Kind { Text, Symbol, Face };
struct Part {
    QString name;
    QRect area;
    Kind kind;
};

QRect inWindow(const QWidget* widget, const QWidget* window, const QRect& local) {
    return QRect(widget->mapTo(window, local.topLeft()), local.size());
}

// A frame's caption: on its line, six pixels and a margin in from the left.
Part caption(const QGroupBox* frame, const QWidget* window) {
    const QFontMetrics m = frame->fontMetrics();
    return {
        frame->title(),
        inWindow(frame, window, QRect(6, 0, m.horizontalAdvance(frame->title()) + 4, m.height())),
        Kind::Text};
}

Part whole(const QString& name, const QWidget* widget, const QWidget* window) {
    return {name, inWindow(widget, window, widget->rect()), Kind::Text};
}

// A button's caption, and its face, read inside its rim.
QList<Part> button(const QString& name, const QPushButton* b, const QWidget* window,
                   Kind caption = Kind::Text) {
    const QRect inner = b->rect().adjusted(2, 2, -2, -2);
    return {{name, inWindow(b, window, inner), caption},
            {name + QStringLiteral(" face"), inWindow(b, window, inner), Kind::Face}};
}

// A window of one program with the parts to read on it.
struct Subject {
    testsupport::ScriptedDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<QWidget> window;
    std::function<QList<Part>()> parts;
};

std::unique_ptr<Subject> dotpaintWindow() {
    auto s = std::make_unique<Subject>();
    auto* w = new dotpaint::frmMain(s->dialogs);
    s->window.reset(w);
    s->parts = [w] {
        // The colour label above the palette, which covers its lower edge.
        const QLabel* value = w->lblColorValue;
        const QRect label =
            inWindow(value, w, QRect(0, 0, value->width(), w->usrGlimmra4->y() - value->y()));
        QList<Part> parts = {caption(w->fraTools, w),
                             caption(w->fraHint, w),
                             caption(w->fraColor, w),
                             caption(w->fraColorSelection, w),
                             {QStringLiteral("000000"), label, Kind::Text},
                             {QStringLiteral("000000 ground"), label, Kind::Face}};
        for (std::size_t i = 0; i < w->cmdTools.size(); ++i) {
            parts << button(w->cmdTools[i]->text(), w->cmdTools[i], w,
                            i < 3 ? Kind::Text : Kind::Symbol);
        }
        return parts;
    };
    return s;
}

std::unique_ptr<Subject> glyphforgeWindow() {
    auto s = std::make_unique<Subject>();
    auto* w = new glyphforge::frmMain(s->dialogs, s->folder.filePath(QStringLiteral("set.txt")));
    s->window.reset(w);
    s->parts = [w] {
        // The trough: the scroll bar between its arrow buttons, right of the handle.
        const QScrollBar* bar = w->HScroll1;
        const QRect trough(bar->width() * 3 / 4, 3, bar->width() / 8, bar->height() - 6);
        QList<Part> parts = {caption(w->Frame1, w),
                             whole(QStringLiteral("character"), w->lblChar, w),
                             whole(QStringLiteral("code"), w->lblCharInfo, w),
                             {QStringLiteral("trough"), inWindow(bar, w, trough), Kind::Face}};
        parts << button(QStringLiteral("->"), w->cmdCopy, w);
        parts << button(QStringLiteral("<-"), w->cmdPaste, w);
        return parts;
    };
    return s;
}

} // namespace

class TestThemePalette : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setPalette(QPalette()); }

    void followsTheDarkPalette_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("lightFields");
        QTest::addColumn<bool>("whileOpen");
        for (const QString& program : {QStringLiteral("dotpaint"), QStringLiteral("glyphforge")}) {
            for (const bool lightFields : {false, true}) {
                for (const bool whileOpen : {false, true}) {
                    QTest::addRow("%s, %s, %s", qPrintable(program),
                                  lightFields ? "light fields" : "dark fields",
                                  whileOpen ? "changed while open" : "before the window")
                        << program << lightFields << whileOpen;
                }
            }
        }
    }

    void followsTheDarkPalette() {
        QFETCH(QString, program);
        QFETCH(bool, lightFields);
        QFETCH(bool, whileOpen);
        const QPalette dark = darkPalette(lightFields);
        if (!whileOpen) {
            QApplication::setPalette(dark);
        }
        const std::unique_ptr<Subject> s =
            program == QLatin1String("dotpaint") ? dotpaintWindow() : glyphforgeWindow();
        s->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s->window.get()));
        if (whileOpen) {
            QApplication::setPalette(dark);
        }
        QCoreApplication::processEvents();
        const QImage shot = s->window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString keep = qEnvironmentVariable("GLIMMRA_SHOT_DIR");
        if (!keep.isEmpty()) {
            shot.save(
                QDir(keep).filePath(QStringLiteral("%1-%2.png")
                                        .arg(program, QString::fromLatin1(QTest::currentDataTag()))
                                        .replace(u' ', u'_')
                                        .replace(u',', u'_')));
        }

        const QRgb window = dark.color(QPalette::Window).rgb() & 0xFFFFFF;
        QStringList wrong;
        for (const Part& part : s->parts()) {
            if (part.kind != Kind::Face) {
                const double ratio = textContrast(shot, part.area);
                if (ratio < (part.kind == Kind::Text ? 4.5 : 3.0)) {
                    wrong << QStringLiteral("\"%1\" %2:1").arg(part.name).arg(ratio, 0, 'f', 2);
                }
            } else {
                // A face or ground of the dark theme stays near the window's colour (the
                // style shades it a little); a light one stands out at 10 : 1 and more.
                const QRgb face = dominant(shot, part.area);
                if (contrast(face, window) > 3) {
                    wrong << QStringLiteral("%1 is #%2")
                                 .arg(part.name)
                                 .arg(face, 6, 16, QLatin1Char('0'));
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    }
};

// The programs' own start: their style and font, as every main() sets them.
int main(int argc, char** argv) {
    about::Application app(argc, argv);
    about::AboutInfo info;
    info.title = QStringLiteral("test_theme_palette");
    about::initApplication(app, info);
    TestThemePalette test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_theme_palette.moc"
