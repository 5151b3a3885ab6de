#pragma once
// The bulk rename preview's rows for its virtual list: the old names and the preview of the
// template over them, replaced whole when either changes.

#include <QAbstractListModel>
#include <string>
#include <vector>

#include "view/model/bulk_rename_preview.h"

namespace tovimar {

class BulkRenameModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // `Qt::DisplayRole` is the old name.
    static constexpr int kIdRole = Qt::UserRole;  // "bulk-row-{i}", as a widget row would carry
    static constexpr int kNewNameRole = Qt::UserRole + 1;
    static constexpr int kConflictRole = Qt::UserRole + 2;

    int rowCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void replace(std::vector<std::string> names, BulkRenamePreview next);

    const std::vector<std::string>& old_names() const { return old_names_; }
    const BulkRenamePreview& preview() const { return preview_; }

private:
    std::vector<std::string> old_names_;
    BulkRenamePreview preview_;
};

}  // namespace tovimar
