#include "find_bar.h"

#include "spoken_notice.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

using namespace Qt::StringLiterals;

QString foldForFind(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return out.toCaseFolded();
}

FindBar::FindBar(QWidget* window, Rows rows, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::move(rows))
{
    setObjectName(u"FindBar"_s);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 2, 5, 2);
    auto* caption = new QLabel(tr("Trova:"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(u"FindEdit"_s);
    m_edit->setClearButtonEnabled(true);
    caption->setBuddy(m_edit);
    m_edit->setAccessibleName(tr("Trova"));
    // The clear button the box draws has no text of its own.
    for (QToolButton* clear : m_edit->findChildren<QToolButton*>())
        clear->setAccessibleName(tr("Cancella"));
    m_status = new QLabel(this);
    m_status->setObjectName(u"FindStatus"_s);
    m_notice = new SpokenNotice(this);
    layout->addWidget(caption);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_status);
    hide();

    // Typing keeps the selected row while it still matches.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { find(std::max(m_rows.current(), 0), 1); });
    connect(m_edit, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(new QShortcut(QKeySequence::Find, window), &QShortcut::activated, this, &FindBar::openBar);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), window), &QShortcut::activated, this, &FindBar::findNext);
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), window), &QShortcut::activated, this,
        &FindBar::findPrevious);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        closeBar();
        emit closedByUser();
    });
}

void FindBar::openBar()
{
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
    // A screen reader takes the box's caret for the focus and would not say
    // where the focus went: the bar says it opened.
    m_notice->say(tr("Cerca nell'elenco"));
}

void FindBar::closeBar()
{
    m_status->clear();
    hide();
}

void FindBar::findNext()
{
    find(m_rows.current() + 1, 1);
}

void FindBar::findPrevious()
{
    find(m_rows.current() < 0 ? m_rows.count - 1 : m_rows.current() - 1, -1);
}

void FindBar::find(int start, int step)
{
    const QString folded = foldForFind(m_edit->text());
    m_status->clear();
    if (folded.isEmpty() || m_rows.count <= 0)
        return;
    // Round the list once, from `start`, wrapping at either end.
    for (int i = 0; i < m_rows.count; ++i) {
        const int row = ((start + step * i) % m_rows.count + m_rows.count) % m_rows.count;
        if (m_rows.matches(row, folded)) {
            m_rows.select(row);
            return;
        }
    }
    m_status->setText(tr("Non trovato"));
    // The eye sees it beside the box; a screen reader, whose focus stays in the box, hears it.
    m_notice->say(m_status->text());
}
