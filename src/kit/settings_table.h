#pragma once
// The settings table: a 28 px header row on `raised` and body rows "tbl-row-{i}" of at least
// 32 px, a 1 px `border` line under every row but the last, `hover` under the pointer. Column i
// is `widths[i]` px wide when that entry exists and holds a value; the other columns share the
// free width. Header and body cells use the same rule, so columns line up.

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace tovimar {

struct SettingsTable {
    std::vector<QString> headers;        // shown as given: 11.5 px, 500, `muted`, one line
    std::vector<int> header_insets;      // extra left padding of header cell i, px
    std::vector<std::optional<int>> widths;
    std::vector<std::vector<QWidget*>> rows;  // cell elements; the table takes them
};

QWidget* settings_table(SettingsTable table, QWidget* parent = nullptr);

// The column rule for one cell: `width` px, not shrinking; none: it grows and shrinks from zero.
void size_table_cell(QWidget* cell, std::optional<int> width);

}  // namespace tovimar
