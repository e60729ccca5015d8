/*
 * Lists the font families chosen most recently above the others. An entry picked in the box
 * reaches choose, which updates the recent names, has reorder rebuild the list, and emits
 * familyChosen last. showName blocks signals and leaves the recent names as they are.
 */
#include "recent_font_combo.h"

#include <QSignalBlocker>
#include <QStringListModel>

RecentFontComboBox::RecentFontComboBox(QWidget* parent)
    : QFontComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(12);
    connect(this, &QComboBox::activated, this, &RecentFontComboBox::choose);
}

void RecentFontComboBox::showName(const QString& name)
{
    const QSignalBlocker blocker(this);
    const int index = findText(name, Qt::MatchFixedString);
    setCurrentIndex(index);
    setEditText(name);
}

void RecentFontComboBox::choose(int index)
{
    if (index < 0)
        return;
    // Copied before reorder, after which the index may point at another family.
    const QString family = itemText(index);
    m_recent.removeAll(family);
    m_recent.prepend(family);
    while (m_recent.size() > RecentCount)
        m_recent.removeLast();
    reorder();
    emit familyChosen(family);
}

void RecentFontComboBox::reorder()
{
    auto* list = qobject_cast<QStringListModel*>(model());
    if (!list)
        return;
    // Kept as text, since resetting the model loses the current entry.
    const QString shown = currentText();
    QStringList families = list->stringList();
    for (const QString& family : m_recent)
        families.removeAll(family);
    list->setStringList(m_recent + families);
    const QSignalBlocker blocker(this);
    setCurrentIndex(findText(shown));
}
