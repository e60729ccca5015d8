#include "slot_model.h"

#include "editor_document.h"

#include <QColor>

using namespace Qt::StringLiterals;

SlotListModel::SlotListModel(EditorDocument& document, QObject* parent)
    : QAbstractTableModel(parent)
    , m_document(document)
{
    connect(&document, &EditorDocument::rowsChanged, this, &SlotListModel::announceRows);
}

int SlotListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : SlotCount;
}

int SlotListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QColor SlotListModel::rowColor(int row)
{
    return row % 2 == 1 ? QColor(255, 255, 223) : QColor(Qt::white);
}

QVariant SlotListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NumberColumn:
            return QString::number(index.row() + 1);
        case TextColumn:
            return slotString(m_document.slot(index.row()).Text.str());
        case AuthorColumn:
            return slotString(m_document.slot(index.row()).Author.str());
        }
        break;
    case Qt::AccessibleTextRole: {
        // A screen reader moving along the rows hears each row whole from its first cell.
        const ArchiveEntry& slot = m_document.slot(index.row());
        const QString text = slotString(slot.Text.str());
        const QString author = slotString(slot.Author.str());
        switch (index.column()) {
        case NumberColumn:
            if (text.isEmpty() && author.isEmpty())
                return tr("%1: vuoto").arg(index.row() + 1);
            return author.isEmpty() ? u"%1: %2"_s.arg(index.row() + 1).arg(text)
                                    : u"%1: %2, %3"_s.arg(index.row() + 1).arg(text, author);
        case TextColumn:
            return text.isEmpty() ? tr("vuoto") : text;
        case AuthorColumn:
            return author.isEmpty() ? tr("nessun autore") : author;
        }
        break;
    }
    case Qt::BackgroundRole:
        return rowColor(index.row());
    default:
        break;
    }
    return {};
}

QVariant SlotListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NumberColumn:
        return tr("N.");
    case TextColumn:
        return tr("Velarium");
    case AuthorColumn:
        return tr("Autore");
    }
    return {};
}

Qt::ItemFlags SlotListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void SlotListModel::announceRows(int first, int last)
{
    emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole, Qt::AccessibleTextRole});
}

void SlotListModel::refreshAll()
{
    announceRows(0, SlotCount - 1);
}

void SlotListModel::refreshRow(int row)
{
    if (row >= 0 && row < SlotCount)
        announceRows(row, row);
}
