#pragma once

// The list's model: always SlotCount rows, row i showing slot i; the columns
// (SlotColumn) are the row number, the text and the author. Rows never move;
// the document's rowsChanged becomes the data changes of those rows.

#include "editor_document.h"

#include <QAbstractTableModel>
#include <QPalette>

class SlotListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SlotListModel(EditorDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Every row may show something else now.
    void refreshAll();
    void refreshRow(int row);

    // In a light theme odd row indexes (rows 2, 4, ...) are light yellow, the
    // others white; a dark theme's rows take its own base colours, so its light
    // text stays readable.
    static QColor rowColor(int row, const QPalette& palette);

private:
    void announceRows(int first, int last);

    EditorDocument& m_document;
};
