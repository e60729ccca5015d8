#pragma once

// A transparent label that breaks its plain text into lines at word
// boundaries within its width. Text is never taken as markup.

#include <QLabel>

class WrapLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrapLabel(QWidget* parent = nullptr);
};
