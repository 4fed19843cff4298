#pragma once

#include <Glimmra/usrGlimmra_accessible.h>

class usrGlimmra;

namespace dotpaint {

// The palette as a screen reader offers it: a table of 6 rows of 36 named colours.
class PaletteCells final : public glimmra::AccessibleCells {
public:
    explicit PaletteCells(const usrGlimmra& palette) : palette_(palette) {}
    int rowCount() const override;
    int columnCount() const override;
    QString cellName(int row, int column) const override;

private:
    const usrGlimmra& palette_;
};

} // namespace dotpaint
