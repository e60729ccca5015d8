#pragma once

// The find bar under the list: typing selects the next row whose text or
// author holds the typed text, case and accents set aside; F3 and Shift+F3 go
// on to the next and previous match; Esc closes the bar.

#include <functional>
#include <QString>
#include <QWidget>

class QLabel;
class SpokenNotice;
class QLineEdit;

// The text as finding compares it: case folded, accents dropped.
QString foldForFind(const QString& text);

class FindBar : public QWidget
{
    Q_OBJECT
public:
    struct Rows
    {
        int count = 0;
        // Whether the row's text or author holds `folded` (already folded).
        std::function<bool(int row, const QString& folded)> matches;
        std::function<int()> current; // -1 without a selection
        std::function<void(int row)> select;
    };

    // Ctrl+F, F3 and Shift+F3 work anywhere in `window`.
    FindBar(QWidget* window, Rows rows, QWidget* parent = nullptr);

    void openBar();
    void closeBar();
    void findNext();
    void findPrevious();

signals:
    // After Esc, so that the window can give the focus back to the list.
    void closedByUser();

private:
    void find(int start, int step);

    Rows m_rows;
    QLineEdit* m_edit = nullptr;
    SpokenNotice* m_notice = nullptr;
    QLabel* m_status = nullptr;
};
