#pragma once

#include "platform/colors.h"
#include <Glimmra/usrGlimmra_accessible.h>

#include <QStringList>
#include <functional>

class usrGlimmra;

namespace dotpaint {

// The palette as a screen reader offers it: a table of 6 rows of 36 colours, each a
// button named by its colour and by what it was picked for ("Innenfarbe: Rot 255, Grün
// 0, Blau 51"); offered as buttons, a reader says one colour a key, not the whole row.
class PaletteCells final : public glimmra::AccessibleCells {
public:
    // `picked` answers what a colour is chosen for, "Innenfarbe" and the like.
    PaletteCells(const usrGlimmra& palette, std::function<QStringList(platform::Color)> picked)
        : palette_(palette), picked_(std::move(picked)) {}
    int rowCount() const override;
    int columnCount() const override;
    QString cellName(int row, int column) const override;

private:
    const usrGlimmra& palette_;
    std::function<QStringList(platform::Color)> picked_;
};

} // namespace dotpaint
