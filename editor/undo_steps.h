#pragma once

// The steps of the editor's history (a QUndoStack): each keeps just enough to
// take its change back and make it again, and changes the rows only through
// the document's verbs, so the list, the header and the status bar follow an
// undo as they follow an edit.

#include "editor_document.h"

#include <QUndoCommand>
#include <vector>

// One row's two fields before and after a change: an edit in the memo or the
// author box, or Delete. The change is already in the document when the step is
// made, so its first redo does nothing. Every keystroke of one visit to a box is
// one step: steps of the same row and the same `visit` merge.
class RowStep : public QUndoCommand
{
public:
    RowStep(EditorDocument& document, int row, const RowContent& before, int visit);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    int row() const { return m_row; }

private:
    EditorDocument& m_document;
    int m_row;
    int m_visit;
    RowContent m_before;
    RowContent m_after;
    bool m_done = true;
};

// A sort: the order it made (a row number for each row, never copies of rows)
// and the sort state before and after, so the header's arrow goes back too.
class SortStep : public QUndoCommand
{
public:
    SortStep(EditorDocument& document, const SortState& before, std::vector<int> order);

    void undo() override;
    void redo() override;

private:
    EditorDocument& m_document;
    SortState m_before;
    SortState m_after;
    std::vector<int> m_order;
    bool m_done = true;
};

// The row a step changed, so the window can show it after an undo; -1 for a
// step that changed every row.
int rowOfStep(const QUndoCommand* step);
