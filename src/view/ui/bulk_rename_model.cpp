/*
 * Serves the rename preview to a list view: row i joins the i-th old name with the i-th new name
 * and clash flag, so all three lists must be equally long.
 */
#include "view/ui/bulk_rename_model.h"

#include "kit/qt_text.h"

namespace tovimar {

int BulkRenameModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(old_names_.size());
}

QVariant BulkRenameModel::data(const QModelIndex& index, int role) const {
    const auto i = static_cast<size_t>(index.row());
    if (!index.isValid() || i >= old_names_.size()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return qs(old_names_[i]);
        case kIdRole:
            return QString("bulk-row-%1").arg(i);
        case kNewNameRole:
            return qs(preview_.new_names[i]);
        case kConflictRole:
            return static_cast<bool>(preview_.in_conflict[i]);
        default:
            return {};
    }
}

void BulkRenameModel::replace(std::vector<std::string> names, BulkRenamePreview next) {
    // The reset encloses both moves, so views drop their old indexes and do not read names from
    // one list and results from another.
    beginResetModel();
    old_names_ = std::move(names);
    preview_ = std::move(next);
    endResetModel();
}

}  // namespace tovimar
