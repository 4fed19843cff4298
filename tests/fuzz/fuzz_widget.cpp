// The widget's calls with any numbers: the bytes decode into a sequence of calls.
// Afterwards every getter answers inside the grid and a repaint succeeds.
#include "fuzz_input.h"
#include <Glimmra/usrGlimmra.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>

namespace {

QApplication* application() {
    // One application for the whole run; libFuzzer calls the target many times.
    static int argc = 1;
    static char name[] = "fuzz_widget";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return app;
}

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// The widget may be far larger than any picture of it the run can hold: its top-left.
void renderCorner(usrGlimmra& w) {
    QImage image(w.size().boundedTo(QSize(512, 512)).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    w.render(&image, QPoint(), QRegion(image.rect()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    application();
    FuzzInput in(data, size);
    usrGlimmra w;
    w.resize(120, 80);
    int steps = 0;
    while (!in.done() && ++steps < 200) {
        const int x = in.i32();
        const int y = in.i32();
        switch (in.u8() % 20) {
        case 0:
            w.PrintText(x, y, in.text());
            break;
        case 1:
            w.PrintChar(x, y, in.i32());
            break;
        case 2:
            w.SetLed(x, y, in.u8() & 1);
            break;
        case 3:
            check(w.ToggleLed(x, y) == w.GetLed(x, y));
            break;
        case 4:
            w.SetLedBackColor(x, y, in.u32());
            break;
        case 5:
            w.SetLedBorderColor(x, y, in.u32());
            break;
        case 6:
            w.SetLedVisible(x, y, in.u8() & 1);
            break;
        case 7:
            switch (in.u8() % 4) {
            case 0:
                w.RotateUp();
                break;
            case 1:
                w.RotateDown();
                break;
            case 2:
                w.RotateLeft();
                break;
            default:
                w.RotateRight();
                break;
            }
            break;
        case 8:
            switch (in.u8() % 4) {
            case 0:
                w.MoveUp();
                break;
            case 1:
                w.MoveDown();
                break;
            case 2:
                w.MoveLeft();
                break;
            default:
                w.MoveRight();
                break;
            }
            break;
        case 9:
            w.SetRows(x % 300); // large grids only slow the run down
            break;
        case 10:
            w.SetColumns(y % 300);
            break;
        case 11:
            w.SetDoubleWidth(x & 1);
            w.SetDoubleHeight(x & 2);
            w.SetInverted(x & 4);
            break;
        case 12: {
            const bool inside = x >= 0 && y >= 0 && x < w.Columns() && y < w.Rows();
            if (!inside) {
                check(!w.GetLed(x, y) && !w.GetLedVisible(x, y) && w.GetLedBackColor(x, y) == 0 &&
                      w.GetLedBorderColor(x, y) == 0);
            }
            break;
        }
        case 13:
            w.DefineChar(x, in.u8(), in.u8(), in.u8(), in.u8(), in.u8(), in.u8());
            break;
        case 14:
            w.SetShape(x);
            w.SetDrawWidth(y);
            w.SetBorderStyle(in.u8());
            w.SetAppearance(in.u8());
            break;
        case 15:
            w.resize(std::abs(x % 400), std::abs(y % 400));
            break;
        case 16:
            w.Clear();
            break;
        case 17:
            w.SetAllLeds(x & 1);
            break;
        case 18:
            w.SetLeft(x);
            w.SetTop(y);
            w.SetWidth(in.i32());
            w.SetHeight(in.i32());
            break;
        default:
            renderCorner(w);
            break;
        }
    }
    check(w.Columns() >= 1 && w.Columns() <= usrGlimmra::maxDimension);
    check(w.Rows() >= 1 && w.Rows() <= usrGlimmra::maxDimension);
    for (int y = 0; y < w.Rows(); ++y) {
        for (int x = 0; x < w.Columns(); ++x) {
            w.GetLed(x, y);
            check(w.GetLedVisible(x, y) || !w.GetLedVisible(x, y));
        }
    }
    check(!w.GetLed(w.Columns(), 0) && !w.GetLed(0, w.Rows()) && !w.GetLed(-1, -1));
    renderCorner(w);
    return 0;
}
