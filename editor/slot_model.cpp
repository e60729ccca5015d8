/*
 * Presents the document's slots as a read-only table of three columns, one row per slot, holding
 * no copy of the texts: data() reads the document at each request. Changes travel the other way
 * through the document's rowsChanged signal, which announceRows turns into dataChanged so that
 * views ask again. The refresh methods use the same route for changes made without that signal.
 */
#include "slot_model.h"

#include "editor_document.h"

#include <QColor>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

SlotListModel::SlotListModel(EditorDocument& document, QObject* parent)
    : QAbstractTableModel(parent)
    , m_document(document)
{
    // The model goes on using the document it was given, so the document must outlive it.
    connect(&document, &EditorDocument::rowsChanged, this, &SlotListModel::announceRows);
}

int SlotListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent, meaning a cell, gets 0.
    return parent.isValid() ? 0 : SlotCount;
}

int SlotListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QColor SlotListModel::rowColor(int row, const QPalette& palette)
{
    const bool odd = row % 2 == 1;
    // A light palette gets the fixed white and yellow; a base colour with lightness below 128
    // takes both colours from the palette, so light text stays readable. Row index 1, shown as
    // number 2, is the first tinted one.
    if (palette.color(QPalette::Base).lightness() >= 128)
        return odd ? QColor(255, 255, 223) : QColor(Qt::white);
    return palette.color(odd ? QPalette::AlternateBase : QPalette::Base);
}

QVariant SlotListModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes that are invalid, out of range or from another model, so slot() below is
    // asked only for rows within SlotCount.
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
        // A screen reader reads a row's cells one after the other (Orca does as the
        // focus moves along the rows): each cell says its own part, so the row is
        // heard once, and an empty part is named rather than left silent.
        const ArchiveEntry& slot = m_document.slot(index.row());
        switch (index.column()) {
        case NumberColumn:
            return QString::number(index.row() + 1);
        case TextColumn: {
            const QString text = slotString(slot.Text.str());
            return text.isEmpty() ? tr("vuoto") : text;
        }
        case AuthorColumn: {
            const QString author = slotString(slot.Author.str());
            return author.isEmpty() ? tr("nessun autore") : author;
        }
        }
        break;
    }
    case Qt::BackgroundRole:
        return rowColor(index.row(), QGuiApplication::palette());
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
    // BackgroundRole is left out because a row's colour depends on its position and the palette,
    // not on the slot's content.
    emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole, Qt::AccessibleTextRole});
}

void SlotListModel::refreshAll()
{
    announceRows(0, SlotCount - 1);
}

void SlotListModel::refreshRow(int row)
{
    // Row numbers outside the table, such as -1, are ignored; index() would turn them into invalid
    // indexes for dataChanged.
    if (row >= 0 && row < SlotCount)
        announceRows(row, row);
}
