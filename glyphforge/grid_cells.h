#pragma once

#include <Glimmra/usrGlimmra_accessible.h>

#include <QString>

class usrGlimmra;

namespace glyphforge {

// A glyph grid as a screen reader offers it: 8 rows of 6 cells, each checked where its
// LED is lit, named with its place and state ("Spalte 3, Zeile 5, an").
class GridCells final : public glimmra::AccessibleCells {
public:
    explicit GridCells(const usrGlimmra& grid) : grid_(grid) {}
    int rowCount() const override;
    int columnCount() const override;
    QString cellName(int row, int column) const override;
    bool checkable() const override { return true; }
    bool checked(int row, int column) const override;

private:
    const usrGlimmra& grid_;
};

// What the editing grid holds, for its accessible description: "Code 65: A".
QString EditedCodeText(int code);

} // namespace glyphforge
