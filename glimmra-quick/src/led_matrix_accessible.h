#pragma once

#include <QString>

namespace glimmra::quick {

class LedMatrixItem;

// Tells assistive technology what the item shows, as the widget does: a static text
// named by its printed lines unless the program gave it a name of its own. given holds
// the name this gave last.
void announceText(LedMatrixItem& item, QString& given);

// Makes the items' interface for assistive technology the one below, which offers the
// printed text as text too; once for the process.
void installAccessibleFactory();

} // namespace glimmra::quick
