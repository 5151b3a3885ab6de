/*
 * Builds a table as a column of separate row widgets, each with its own horizontal layout. No grid
 * ties the rows together: columns line up because header and body cells go through the same width
 * lookup, the same cell wrapper and the same stretch. A change to any of these has to reach both
 * kinds of row. The cell widgets passed in are reparented into their wrappers and belong to the
 * table from then on.
 */
#include "kit/settings_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "kit/settings_blocks.h"

namespace tovimar {
namespace {

// A cell: padded 8 px left and right (plus `inset` on the left), its content centred on the
// cross axis, fixed or flexible by the column rule.
QWidget* table_cell(QWidget* content, std::optional<int> width, int inset, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* line = new QHBoxLayout(cell);
    // An inset of 6 moves the content to 14 px from the cell's left edge; the cell's width stays
    // as the column rule sets it.
    line->setContentsMargins(8 + inset, 0, 8, 0);
    line->setSpacing(0);
    content->setParent(cell);
    line->addWidget(content, 1, Qt::AlignVCenter);
    size_table_cell(cell, width);
    return cell;
}

// A column past the end of widths counts as flexible, like an entry without a value. With widths
// of {120, none}, column 0 is fixed and columns 1 and 2 are flexible.
std::optional<int> width_of(const SettingsTable& table, size_t column) {
    return column < table.widths.size() ? table.widths[column] : std::nullopt;
}

QHBoxLayout* row_layout(QWidget* row) {
    auto* line = new QHBoxLayout(row);
    // These 8 px add to the cell's own 8, so content without an inset starts 16 px from the
    // table's edge.
    line->setContentsMargins(8, 0, 8, 0);
    line->setSpacing(0);
    return line;
}

// Flexible cells share the rest equally. In a 600 px table the margins leave 584; one fixed column
// of 120 leaves 464, so two flexible ones get 232 each.
void add_cell(QHBoxLayout* line, QWidget* cell, bool fixed) { line->addWidget(cell, fixed ? 0 : 1); }

}  // namespace

void size_table_cell(QWidget* cell, std::optional<int> width) {
    if (width) {
        cell->setFixedWidth(*width);
    } else {
        cell->setMinimumWidth(0);
        // Ignoring the content's natural width is what keeps columns aligned: otherwise a long
        // text in one row would widen its cell in that row alone.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
}

QWidget* settings_table(SettingsTable table, QWidget* parent) {
    auto* root = new QWidget(parent);
    root->setProperty("kitRole", "settings-table");
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(root);
    header->setProperty("kitRole", "settings-table-head");
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(28);
    QHBoxLayout* head_line = row_layout(header);
    for (size_t i = 0; i < table.headers.size(); ++i) {
        QLabel* label = settings_text(table.headers[i], 11.5, QFont::Medium,
                                      "settings-table-head-cell", header);
        label->setMinimumWidth(0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Missing insets count as 0, so the list may be shorter than the headers.
        const int inset = i < table.header_insets.size() ? table.header_insets[i] : 0;
        add_cell(head_line, table_cell(label, width_of(table, i), inset, header),
                 width_of(table, i).has_value());
    }
    column->addWidget(header);

    for (size_t r = 0; r < table.rows.size(); ++r) {
        auto* row = new QWidget(root);
        row->setObjectName(QStringLiteral("tbl-row-%1").arg(r));
        row->setProperty("kitRole", "settings-table-row");
        // Lets the style sheet tell the final row apart: of three rows, only index 2 gets true.
        row->setProperty("last", r + 1 == table.rows.size());
        row->setAttribute(Qt::WA_StyledBackground);
        row->setAttribute(Qt::WA_Hover);
        // A minimum, so a taller cell widget can still grow its row.
        row->setMinimumHeight(32);
        // Cells that set no font of their own inherit this one once they are placed in the row.
        row->setFont(font_at_px(row->font(), 12.5));
        QHBoxLayout* line = row_layout(row);
        const std::vector<QWidget*>& cells = table.rows[r];
        for (size_t i = 0; i < cells.size(); ++i) {
            add_cell(line, table_cell(cells[i], width_of(table, i), 0, row),
                     width_of(table, i).has_value());
        }
        column->addWidget(row);
    }
    return root;
}

}  // namespace tovimar
