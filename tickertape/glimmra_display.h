#pragma once

#include <Glimmra/usrGlimmra.h>
#include "ticker_engine.h"

namespace tickertape {

// The ticker drawing straight into an LED widget.
class GlimmraDisplay final : public TickerDisplay {
public:
    explicit GlimmraDisplay(usrGlimmra& widget) : widget_(widget) {}
    int Columns() const override { return widget_.Columns(); }
    bool DoubleWidth() const override { return widget_.DoubleWidth(); }
    void PrintText(int x, int y, const QString& text) override { widget_.PrintText(x, y, text); }
    void Clear() override { widget_.Clear(); }

private:
    usrGlimmra& widget_;
};

} // namespace tickertape
