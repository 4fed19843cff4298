// Every program on a Wayland desktop: started under a headless Weston with Qt's Wayland
// platform, photographed by the compositor, and its LEDs found on the picture: as many
// columns and rows as designed, spaced as the twips give them, showing what they should.
// The windows carry decorations drawn around them; what is inside keeps its twips size.
#include <Glimmra/charset.h>
#include "wlsession.h"
#include "xsession.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

namespace {

constexpr double twipsPerPixel = 15;

// A run of picture columns (or rows) that show LED insides: one LED column (or row).
struct Run {
    int first;
    int last;
    double centre() const { return (first + last) / 2.0; }
};

// What the LEDs show, one entry per LED: 1 lit, 0 unlit, -1 neither (hidden, or missed).
class Leds {
public:
    Leds(const QImage& shot, const QList<Run>& columns, const QList<Run>& rows, QRgb lit,
         QRgb unlit)
        : columns_(int(columns.size())), rows_(int(rows.size())) {
        for (const Run& r : rows) {
            for (const Run& c : columns) {
                const QRgb colour = shot.pixel(qRound(c.centre()), qRound(r.centre())) & 0xFFFFFF;
                states_ << (colour == lit ? 1 : colour == unlit ? 0 : -1);
            }
        }
    }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int at(int x, int y) const { return states_.value(y * columns_ + x, -1); }
    int count(int state) const { return int(states_.count(state)); }

    // The text printed at (x, y) in the built-in set, read from rows 0 to 6 of each cell.
    QString text(int x, int y, int length, const QString& candidates) const {
        QString out;
        for (int i = 0; i < length; ++i) {
            QChar found = u'?';
            for (QChar ch : candidates) {
                const glimmra::Glyph& g = glimmra::Charset::builtin().glyph(ch.unicode());
                bool same = true;
                for (int col = 0; col < 6 && same; ++col) {
                    for (int row = 0; row < 7 && same; ++row) {
                        const int want = (g[std::size_t(col)] >> row) & 1;
                        same = at(x + 6 * i + col, y + row) == want;
                    }
                }
                if (same) {
                    found = ch;
                    break;
                }
            }
            out += found;
        }
        return out;
    }

private:
    int columns_;
    int rows_;
    QList<int> states_;
};

// One program as designed: its client area, the LED widget to look for (in twips,
// inside the client area), its grid and colours (0xRRGGBB insides), and what it shows.
struct Program {
    const char* name;
    double clientWidth;
    double clientHeight;
    QRectF widget; // a height of 0: follows the menu bar's height, so not checked
    int frame;     // the widget's frame line in pixels
    int columns;
    int rows;
    QRgb lit;
    QRgb unlit;
    std::function<QString(const Leds&)> shows; // empty when right, else what is wrong
};

QList<Run> runs(const QList<bool>& marks, int offset) {
    QList<Run> out;
    for (int i = 0; i < marks.size(); ++i) {
        if (marks[i] && (out.isEmpty() || out.last().last != offset + i - 1)) {
            out << Run{offset + i, offset + i};
        } else if (marks[i]) {
            out.last().last = offset + i;
        }
    }
    return out;
}

// Seconds between a time shown and now, on a 24-hour dial.
int secondsFromNow(const QString& shown) {
    const QTime t = QTime::fromString(shown, QStringLiteral("HH:mm:ss"));
    if (!t.isValid()) {
        return 86400;
    }
    int d = (t.msecsSinceStartOfDay() - QTime::currentTime().msecsSinceStartOfDay()) / 1000;
    d = ((d % 86400) + 86400) % 86400;
    return std::min(d, 86400 - d);
}

QString clockText(const Leds& leds, int x, int y) {
    const QString time = leds.text(x, y, 8, QStringLiteral("0123456789: "));
    return secondsFromNow(time) <= 2 ? QString() : QStringLiteral("the time reads ") + time;
}

QList<Program> programs() {
    return {
        {"dotclock",
         4680,
         1965,
         {0, 0, 4680, 1965},
         1,
         60,
         15,
         0x00FF00,
         0x008000,
         [](const Leds& l) { return clockText(l, 6, 8); }},
        {"clockfx",
         4680,
         1965,
         {0, 0, 4680, 1965},
         0,
         48,
         7,
         0x00FF00,
         0x008000,
         [](const Leds& l) { return clockText(l, 0, 0); }},
        {"tickertape",
         9015,
         930,
         {0, 0, 9015, 915},
         2,
         120,
         7,
         0xFF0000,
         0x400000,
         [](const Leds& l) {
             return l.count(1) > 10 && l.count(-1) == 0 ? QString()
                                                        : QStringLiteral("no text runs");
         }},
        {"glyphforge",
         4125,
         3960,
         {120, 120, 1755, 2355},
         1,
         6,
         8,
         0xFF0000,
         0x400000,
         [](const Leds& l) {
             const glimmra::Glyph& a = glimmra::Charset::builtin().glyph(65);
             for (int x = 0; x < 6; ++x) {
                 for (int y = 0; y < 8; ++y) {
                     if (l.at(x, y) != ((a[std::size_t(x)] >> y) & 1)) {
                         return QStringLiteral("LED %1,%2 is not the letter A's").arg(x).arg(y);
                     }
                 }
             }
             return QString();
         }},
        // Raised at once to its minimum outer width of 4000 twips; the board follows.
        {"pegjump",
         3900,
         3810,
         {60, 60, 3600, 0},
         0,
         7,
         7,
         0xFFFFFF,
         0x404040,
         [](const Leds& l) {
             const bool start = l.count(1) == 32 && l.count(0) == 1 && l.at(3, 3) == 0 &&
                                l.at(0, 0) == -1 && l.at(6, 6) == -1;
             return start ? QString() : QStringLiteral("not the start position");
         }},
        // The marker column beside the tool buttons, in the frame "Tools" at 60, 60.
        {"dotpaint",
         8475,
         5820,
         {180, 360, 315, 2535},
         0,
         1,
         7,
         0xFF0000,
         0x400000,
         [](const Leds& l) {
             return l.at(0, 0) == 1 && l.count(0) == 6 ? QString()
                                                       : QStringLiteral("DRAW is not marked");
         }},
    };
}

int px(double twips) {
    return qRound(twips / twipsPerPixel);
}

// Finds the program's window and its LEDs on one picture; empty when all is as designed.
QString check(const QImage& shot, const Program& p) {
    // The window with its decorations: everything that is not the empty desktop.
    QRect window;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if ((shot.pixel(x, y) & 0xFFFFFF) != e2e::WestonSession::background) {
                window |= QRect(x, y, 1, 1);
            }
        }
    }
    const int clientW = px(p.clientWidth);
    const int clientH = px(p.clientHeight);
    const int sides = window.width() - clientW;
    // Decorations as wide on both sides and at the bottom; the rest, title and menu
    // bar, is above the client area.
    if (sides < 0 || sides > 40 || sides % 2 != 0 || window.height() - clientH - sides / 2 < 0) {
        return QStringLiteral("a window of %1 x %2 cannot hold a client area of %3 x %4")
            .arg(window.width())
            .arg(window.height())
            .arg(clientW)
            .arg(clientH);
    }
    const QRect client(window.left() + sides / 2, window.bottom() - sides / 2 - clientH + 1,
                       clientW, clientH);

    // Where the widget should be, with a margin; its height may be open.
    const QRectF w = p.widget;
    const double pitchX = (w.width() / twipsPerPixel - 2 * p.frame) / p.columns;
    const double pitchY = w.height() > 0 ? (w.height() / twipsPerPixel - 2 * p.frame) / p.rows : 0;
    QRect area(client.left() + px(w.left()), client.top() + px(w.top()), px(w.width()),
               w.height() > 0 ? px(w.height()) : client.bottom() - client.top() - px(w.top()));
    area = area.adjusted(-int(pitchX / 2), -int(pitchX / 2), int(pitchX / 2), int(pitchX / 2))
               .intersected(shot.rect());

    QList<bool> byColumn(area.width(), false);
    QList<bool> byRow(area.height(), false);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = shot.pixel(x, y) & 0xFFFFFF;
            if (c == p.lit || c == p.unlit) {
                byColumn[x - area.left()] = true;
                byRow[y - area.top()] = true;
            }
        }
    }
    const QList<Run> columns = runs(byColumn, area.left());
    const QList<Run> rows = runs(byRow, area.top());
    if (columns.size() != p.columns || rows.size() != p.rows) {
        return QStringLiteral("%1 x %2 LEDs found in %3,%4 %5 x %6, not %7 x %8")
            .arg(columns.size())
            .arg(rows.size())
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height())
            .arg(p.columns)
            .arg(p.rows);
    }
    const auto spacing = [](const QList<Run>& r) {
        return r.size() > 1 ? (r.last().centre() - r.first().centre()) / double(r.size() - 1) : 0;
    };
    if (p.columns > 1 && std::abs(spacing(columns) - pitchX) > 0.35) {
        return QStringLiteral("LED columns %1 px apart, not %2").arg(spacing(columns)).arg(pitchX);
    }
    if (pitchY > 0 && p.rows > 1 && std::abs(spacing(rows) - pitchY) > 0.35) {
        return QStringLiteral("LED rows %1 px apart, not %2").arg(spacing(rows)).arg(pitchY);
    }
    return p.shows(Leds(shot, columns, rows, p.lit, p.unlit));
}

} // namespace

class TestE2eWayland : public QObject {
    Q_OBJECT

private slots:
    void eachProgramShowsItsLeds_data() {
        QTest::addColumn<int>("index");
        const QList<Program> all = programs();
        for (int i = 0; i < all.size(); ++i) {
            if (!qEnvironmentVariableIsEmpty(qPrintable(QStringLiteral("BIN_") + all[i].name))) {
                QTest::newRow(all[i].name) << i;
            }
        }
    }
    void eachProgramShowsItsLeds() {
        QFETCH(int, index);
        const Program p = programs().at(index);
        e2e::WestonSession weston;
        // The machine is set up for this: no compositor is a failure, not a skip.
        QVERIFY2(weston.isRunning(), qPrintable(weston.error()));
        QTemporaryDir dir;
        QProcess* program = weston.launch(
            qEnvironmentVariable(qPrintable(QStringLiteral("BIN_") + p.name)), {}, dir.path());

        QString problem = QStringLiteral("no picture");
        QImage shot;
        // Start-up under the sanitizers and a clock's rolling digits take a while.
        e2e::waitUntil(
            [&] {
                shot = weston.screenshot();
                problem = shot.isNull() ? QStringLiteral("no picture") : check(shot, p);
                return problem.isEmpty() || program->state() == QProcess::NotRunning;
            },
            60000);
        const QString keep = qEnvironmentVariable("GLIMMRA_SHOT_DIR");
        if (!keep.isEmpty() && !shot.isNull()) {
            shot.save(QDir(keep).filePath(QStringLiteral("wayland-%1.png").arg(p.name)));
        }
        QVERIFY2(
            program->state() == QProcess::Running,
            qPrintable(
                QStringLiteral("%1 ended, exit code %2").arg(p.name).arg(program->exitCode())));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_MAIN(TestE2eWayland)
#include "test_e2e_wayland.moc"
