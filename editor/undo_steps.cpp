#include "undo_steps.h"

namespace {

// Only row steps merge; the number tells them from other steps.
constexpr int kRowStepId = 1;

} // namespace

RowStep::RowStep(EditorDocument& document, int row, const RowContent& before, int visit)
    : m_document(document)
    , m_row(row)
    , m_visit(visit)
    , m_before(before)
    , m_after(document.rowContent(row))
{ }

void RowStep::undo()
{
    m_document.setRow(m_row, m_before);
}

void RowStep::redo()
{
    // The first redo comes from the push, after the edit was made.
    if (m_done) {
        m_done = false;
        return;
    }
    m_document.setRow(m_row, m_after);
}

int RowStep::id() const
{
    return kRowStepId;
}

bool RowStep::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const RowStep*>(other);
    if (next->m_row != m_row || next->m_visit != m_visit)
        return false;
    m_after = next->m_after;
    // Typed and typed away again: no change left to take back.
    setObsolete(m_after == m_before);
    return true;
}

SortStep::SortStep(EditorDocument& document, const SortState& before, std::vector<int> order)
    : m_document(document)
    , m_before(before)
    , m_after(document.sortState())
    , m_order(std::move(order))
{ }

void SortStep::undo()
{
    // The inverse order is made when needed: the step keeps one order only.
    std::vector<int> back(m_order.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        back[std::size_t(m_order[i])] = int(i);
    m_document.reorder(back);
    m_document.setSortState(m_before);
}

void SortStep::redo()
{
    if (m_done) {
        m_done = false;
        return;
    }
    m_document.reorder(m_order);
    m_document.setSortState(m_after);
}

int rowOfStep(const QUndoCommand* step)
{
    const auto* row = dynamic_cast<const RowStep*>(step);
    return row ? row->row() : -1;
}
