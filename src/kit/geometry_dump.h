#pragma once
// For end-to-end scripts: when TOVIMAR_GEOMETRY_DUMP names a file, the program writes there,
// shortly after each paint, show, hide, move or resize, where each visible named element sits on the screen, one "id<TAB>x<TAB>y<TAB>w<TAB>h"
// line each: widgets by objectName, entries of open menus by their action's objectName (a checked
// entry once more as "{id}#checked", a disabled one as "{id}#disabled"), and the rows of painted
// lists by their ids.

#include <QRect>
#include <QString>
#include <utility>
#include <vector>

class QObject;

namespace tovimar {

// A widget that paints rows itself names them here, in its own coordinates.
class PaintedIds {
public:
    virtual ~PaintedIds() = default;
    virtual std::vector<std::pair<QString, QRect>> painted_ids() const = 0;
};

// Starts the writer (while `owner` lives) when the variable is set.
void start_geometry_dump(QObject* owner);

}  // namespace tovimar
