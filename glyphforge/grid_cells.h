#pragma once

#include <Glimmra/usrGlimmra_accessible.h>

#include <QString>

class usrGlimmra;

namespace glyphforge {

// A glyph grid as a screen reader offers it: 8 rows of 6 cells, each checked where its
// LED is lit, named with its place and state ("Spalte 3, Zeile 5, an"). The editing grid
// lets a reader toggle a cell; the scratch grid only shows.
class GridCells final : public glimmra::AccessibleCells {
public:
    GridCells(usrGlimmra& grid, bool editable) : grid_(grid), editable_(editable) {}
    int rowCount() const override;
    int columnCount() const override;
    QString cellName(int row, int column) const override;
    bool checkable() const override { return true; }
    bool checked(int row, int column) const override;
    bool toggle(int row, int column) override;

private:
    usrGlimmra& grid_;
    const bool editable_;
};

// What the editing grid holds, for its accessible description: "Code 65: A".
QString EditedCodeText(int code);

} // namespace glyphforge
