#pragma once

// The progress window: a small silver box without a title bar that stays on
// top and shows one centred line while a file is read or written. It takes no
// input and never takes the focus from the editor.

#include <memory>
#include <QString>
#include <QWidget>

class QLabel;

class ProgressWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 272;
    static constexpr int ClientHeight = 84;

    ProgressWindow();

    QString message() const;
    // Shows `text` at once: the window is up while the program is busy and
    // the event loop does not run.
    void setMessage(const QString& text);

    // Places the window centred on `outer` (halves truncated towards zero).
    void centreOn(const QRect& outer);

private:
    // The design's size, or larger when the text needs more.
    void fitToText();

    QLabel* m_message = nullptr;
};

// The progress of one long command: the window appears with the first message,
// stays centred on `owner`, and closes when the scope ends, the only way it closes.
class ProgressScope
{
public:
    explicit ProgressScope(const QWidget* owner);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void report(const QString& message);
    // Null until the first message.
    ProgressWindow* window() const { return m_window.get(); }

private:
    const QWidget* m_owner;
    std::unique_ptr<ProgressWindow> m_window;
};
