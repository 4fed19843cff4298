#pragma once

#include <Glimmra/glimmra_export.h>

#include <QAccessible>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class usrGlimmra;

/// @file usrGlimmra_accessible.h
/// How assistive technology sees an LED widget beyond its printed text.
///
/// Every usrGlimmra answers assistive technology by itself: its role, its name (the
/// accessible name, else its buddy label's text), its description, and a text
/// interface that holds usrGlimmra::TextLines(). Changes of that text raise a
/// text-changed event at most four times a second. The functions here let a program
/// say more where the picture is not text.

namespace glimmra {

/// The cells of a widget that shows a grid of things rather than text (a game board,
/// an editing grid, a palette), offered as a table of rows and columns.
class GLIMMRA_EXPORT AccessibleCells {
public:
    virtual ~AccessibleCells();
    /// The number of rows of the table.
    virtual int rowCount() const = 0;
    /// The number of columns of the table.
    virtual int columnCount() const = 0;
    /// Whether there is a cell at all (a board with cut corners has none there).
    /// Default: every cell is there.
    virtual bool hasCell(int row, int column) const;
    /// What a cell holds, in words.
    virtual QString cellName(int row, int column) const = 0;
    /// Whether the cells are check boxes. Default false.
    virtual bool checkable() const;
    /// Whether a cell is checked. Default false.
    virtual bool checked(int row, int column) const;
    /// Whether a cell is selected. Default false.
    virtual bool selected(int row, int column) const;
    /// The LED whose rectangle a cell covers on the screen. Default (column, row).
    virtual QPoint led(int row, int column) const;
};

/// Sets the role the widget's cells report. Without one a cell is a check box where the
/// cells are checkable, and a table cell otherwise (which a reader may read out with its
/// whole row).
GLIMMRA_EXPORT void SetAccessibleCellRole(usrGlimmra& widget, QAccessible::Role role);
/// What a reader's toggle action on a checkable cell does, as the keyboard would; without
/// it the cells offer no action.
GLIMMRA_EXPORT void SetAccessibleCellToggle(usrGlimmra& widget,
                                            std::function<void(int row, int column)> toggle);
/// Sets the role the widget reports. Without one it is a table when it has cells, and
/// static text otherwise.
GLIMMRA_EXPORT void SetAccessibleRole(usrGlimmra& widget, QAccessible::Role role);
/// Offers the widget's cells as a table; a null pointer takes them away. The cells a
/// reader has met are looked at four times a second, and those whose name, check or
/// selection changed are announced.
GLIMMRA_EXPORT void SetAccessibleCells(usrGlimmra& widget, std::shared_ptr<AccessibleCells> cells);
/// Whether changes of the printed text raise text-changed events by themselves
/// (default on). A display whose text changes too often to be followed, a scrolling
/// ticker or a clock's seconds, switches them off and tells its news through its name
/// or description; the text can still be read at any time.
GLIMMRA_EXPORT void SetAccessibleTextEvents(usrGlimmra& widget, bool on);
/// The text the widget offers instead of what it printed: a ticker's whole text, a
/// clock's settled time rather than a frame of its animation. A null string gives the
/// printed text back. Where a printed line stands in it, its characters have their
/// cells' rectangles.
GLIMMRA_EXPORT void SetAccessibleText(usrGlimmra& widget, const QString& text);
/// The keyboard cursor now stands on this cell: it gets the accessible focus. Told
/// again for the cell it stands on, after that cell changed, a reader hears it anew.
/// (AnnounceAccessible() does the same for the display.)
GLIMMRA_EXPORT void NotifyAccessibleCellFocus(usrGlimmra& widget, int row, int column);

/// The display's news, a new minute or a new text, is spoken once: while the widget
/// has the focus, a reader hears it as newly focused, with its name and text.
GLIMMRA_EXPORT void AnnounceAccessible(usrGlimmra& widget);

/// Installs the factory that makes the interfaces (once; the widget calls it).
GLIMMRA_EXPORT void InstallAccessibleFactory();

} // namespace glimmra
