#include "password_box.h"

#include <memory>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QStyle>

namespace {

constexpr const char* kPasswordBoxProperty = "velariaPasswordBox";

// The boxes whose text is kept from assistive technology: every line edit that
// does not show its text.
const QLineEdit* hidingBox(const QObject* object)
{
    const auto* box = qobject_cast<const QLineEdit*>(object);
    if (box && (box->echoMode() != QLineEdit::Normal || box->property(kPasswordBoxProperty).toBool()))
        return box;
    return nullptr;
}

// What the box shows for `length` characters: its mask character each, nothing without echo.
QString masked(const QLineEdit* box, qsizetype length)
{
    if (box->echoMode() == QLineEdit::NoEcho)
        return {};
    const int mask = box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box);
    return QString(length, QChar(char16_t(mask)));
}

// The box as a reader meets it: an editable password text whose text is its mask characters.
class PasswordBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit PasswordBoxAccessible(QLineEdit* box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.passwordEdit = true;
        state.editable = !box()->isReadOnly();
        state.readOnly = box()->isReadOnly();
        return state;
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return shown();
        QString text = QAccessibleWidget::text(type);
        if (type == QAccessible::Description && text.isEmpty())
            text = box()->placeholderText();
        return text;
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && box()->hasSelectedText()) {
            *start = box()->selectionStart();
            *end = *start + box()->selectionLength();
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int start, int end) override { box()->setSelection(start, end - start); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    QString text(int start, int end) const override
    {
        const QString text = shown();
        start = qBound(0, start, int(text.size()));
        end = end < 0 ? int(text.size()) : qBound(start, end, int(text.size()));
        return text.mid(start, end - start);
    }
    // A password is one word of mask characters: a reader steps through it a character at a time or takes it whole.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        if (boundary == QAccessible::CharBoundary)
            return piece(offset, offset + 1, start, end);
        return piece(0, characterCount(), start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        if (boundary == QAccessible::CharBoundary)
            return piece(offset - 1, offset, start, end);
        return piece(0, 0, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        if (boundary == QAccessible::CharBoundary)
            return piece(offset + 1, offset + 2, start, end);
        return piece(characterCount(), characterCount(), start, end);
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint& point) const override
    {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
    QString shown() const { return masked(box(), box()->text().size()); }
    QString piece(int from, int to, int* start, int* end) const
    {
        const int count = characterCount();
        *start = qBound(0, from, count);
        *end = qBound(*start, to, count);
        return shown().mid(*start, *end - *start);
    }
};

QAccessibleInterface* passwordBoxInterface(const QString&, QObject* object)
{
    if (hidingBox(object))
        return new PasswordBoxAccessible(static_cast<QLineEdit*>(object));
    return nullptr;
}

// The same announcement with mask characters in place of the box's text;
// null when `event` tells nothing of a hidden text.
std::unique_ptr<QAccessibleEvent> maskedEvent(QAccessibleEvent* event)
{
    const QLineEdit* box = hidingBox(event->object());
    if (!box)
        return nullptr;
    QObject* object = event->object();
    std::unique_ptr<QAccessibleTextCursorEvent> copy;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        copy = std::make_unique<QAccessibleTextInsertEvent>(
            object, inserted->changePosition(), masked(box, inserted->textInserted().size()));
        copy->setCursorPosition(inserted->cursorPosition());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        copy = std::make_unique<QAccessibleTextRemoveEvent>(
            object, removed->changePosition(), masked(box, removed->textRemoved().size()));
        copy->setCursorPosition(removed->cursorPosition());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        copy = std::make_unique<QAccessibleTextUpdateEvent>(object, updated->changePosition(),
            masked(box, updated->textRemoved().size()), masked(box, updated->textInserted().size()));
        copy->setCursorPosition(updated->cursorPosition());
        break;
    }
    case QAccessible::ValueChanged:
        return std::make_unique<QAccessibleValueChangeEvent>(object, masked(box, box->text().size()));
    default:
        return nullptr;
    }
    return copy;
}

QAccessible::UpdateHandler g_previousHandler = nullptr;
bool g_maskingInstalled = false;
int g_liveBoxes = 0;

void maskHiddenText(QAccessibleEvent* event)
{
    const std::unique_ptr<QAccessibleEvent> masked = maskedEvent(event);
    QAccessibleEvent* passed = masked ? masked.get() : event;
    if (g_previousHandler) {
        g_previousHandler(passed);
        return;
    }
    // No handler came before: the platform's bridge takes the event once this one steps aside.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(passed);
    QAccessible::installUpdateHandler(maskHiddenText);
}

// Announcements pass through the mask only while a password box lives (its
// dialog is modal, so nothing else changes meanwhile): a handler that hands
// events back to Qt would otherwise see every list's changes applied twice.
class PasswordBoxLife final : public QObject
{
public:
    explicit PasswordBoxLife(QLineEdit* box)
        : QObject(box)
    {
        if (g_liveBoxes++ == 0 && !g_maskingInstalled) {
            g_previousHandler = QAccessible::installUpdateHandler(maskHiddenText);
            g_maskingInstalled = true;
        }
    }

    ~PasswordBoxLife() override
    {
        if (--g_liveBoxes > 0 || !g_maskingInstalled)
            return;
        const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(g_previousHandler);
        if (current == maskHiddenText) {
            g_maskingInstalled = false;
            g_previousHandler = nullptr;
        } else {
            // Another handler came after this one and passes events on to it: it stays.
            QAccessible::installUpdateHandler(current);
        }
    }
};

} // namespace

void makePasswordBox(QLineEdit* box)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(passwordBoxInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    if (box->echoMode() == QLineEdit::Normal)
        box->setEchoMode(QLineEdit::Password);
    box->setProperty(kPasswordBoxProperty, true);
    // A reader may have met the box before: its next look finds the masked one.
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(box);
        known && !dynamic_cast<PasswordBoxAccessible*>(known))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    new PasswordBoxLife(box);
}
