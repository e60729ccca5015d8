#pragma once

// The list's model: always SlotCount rows, row i showing slot i; the columns
// are the row number, the text and the author. Rows never move; sorting and
// editing change what a row shows and are announced as data changes.

#include <QAbstractTableModel>

class EditorDocument;

class SlotListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NumberColumn = 0, TextColumn = 1, AuthorColumn = 2 };

    explicit SlotListModel(EditorDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Every row may show something else now.
    void refreshAll();
    void refreshRow(int row);

    // Odd row indexes (rows 2, 4, ...) are light yellow, the others white.
    static QColor rowColor(int row);

private:
    EditorDocument& m_document;
};
