// Renders one LED pattern at several cell sizes, zoomed with nearest-neighbour
// scaling, into one PNG: cell sizes from 0.8 px (fewer pixels than LEDs) to 30 px.
#include <Glimmra/usrGlimmra.h>

#include <QApplication>
#include <QPainter>

namespace {

QImage patternAt(double cell, int shape, int frame) {
    usrGlimmra w;
    w.SetColumns(18);
    w.SetRows(10);
    w.SetShape(shape);
    w.SetBorderStyle(frame ? 1 : 0);
    w.SetAppearance(frame == 2 ? 1 : 0);
    w.SetBackColor(0x808080);
    w.SetLedHighBackColor(0x00FF00);
    w.SetLedHighBorderColor(0x00FFFF);
    w.SetLedLoBackColor(0x008000);
    w.SetLedLoBorderColor(0x004000);
    w.PrintText(0, 0, QStringLiteral("8\u00FCO"));
    for (int x = 0; x < 18; ++x) {
        w.SetLed(x, 8, true);
    }
    // The widget's size divided by the grid, frame included, as a window's layout gives it.
    w.resize(int(std::lround(18 * cell)), int(std::lround(10 * cell)));
    return w.grab().toImage();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("cells.png");
    const QList<double> sizes = {0.8, 2, 2.5, 3, 3.5, 4, 5, 7, 10.5, 12, 30};
    struct Row {
        QString label;
        QImage image;
    };
    QList<Row> rows;
    int width = 0;
    int height = 0;
    for (const double s : sizes) {
        const int zoom = s <= 5 ? 8 : s <= 12 ? 4 : 2;
        QImage line;
        QList<QImage> parts;
        for (const auto& [shape, frame] : QList<QPair<int, int>>{{0, 1}, {2, 1}, {1, 1}, {3, 2}}) {
            const QImage p = patternAt(s, shape, frame);
            parts.append(p.scaled(p.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
        int lw = 0;
        int lh = 0;
        for (const QImage& p : parts) {
            lw += p.width() + 16;
            lh = std::max(lh, p.height());
        }
        line = QImage(lw, lh, QImage::Format_RGB32);
        line.fill(Qt::white);
        QPainter painter(&line);
        int x = 0;
        for (const QImage& p : parts) {
            painter.drawImage(x, 0, p);
            x += p.width() + 16;
        }
        painter.end();
        rows.append({QStringLiteral("cell %1 px, zoom %2x: rectangle, oval, square (line frame), "
                                    "circle (sunken frame)")
                         .arg(s)
                         .arg(zoom),
                     line});
        width = std::max(width, line.width());
        height += line.height() + 24;
    }
    QImage sheet(width + 20, height + 10, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int y = 0;
    for (const Row& r : rows) {
        painter.setPen(Qt::black);
        painter.drawText(10, y + 16, r.label);
        painter.drawImage(10, y + 22, r.image);
        y += r.image.height() + 24;
    }
    painter.end();
    return sheet.save(out) ? 0 : 1;
}
