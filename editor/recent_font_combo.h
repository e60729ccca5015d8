#pragma once

// The font box: every installed family, the six chosen last listed first
// (most recent on top). Typing is allowed; a family is taken when it is picked
// from the list or typed and confirmed with Enter.

#include <QFontComboBox>
#include <QStringList>

class RecentFontComboBox : public QFontComboBox
{
    Q_OBJECT
public:
    static constexpr int RecentCount = 6;

    explicit RecentFontComboBox(QWidget* parent = nullptr);

    const QStringList& recentFamilies() const { return m_recent; }
    // Shows a name in the box without choosing it (it need not be installed).
    void showName(const QString& name);

signals:
    void familyChosen(const QString& family);

private:
    void choose(int index);
    void reorder();

    QStringList m_recent;
};
