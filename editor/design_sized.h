#pragma once

// A control that never takes less room than the design gives it, nor less than
// its text needs in the desktop's font. The design's sizes were drawn for an
// 11-pixel font; a larger desktop font or a longer translation makes the
// control (and the strip or dialog around it) grow instead of cutting its text,
// and the layouts follow each change of font, language or text by themselves.
//
//     auto* button = new DesignSized<QToolButton>(QSize(85, 25), parent);

#include <QSize>
#include <utility>

template <class Control> class DesignSized : public Control
{
public:
    template <class... Arguments>
    explicit DesignSized(QSize least, Arguments&&... arguments)
        : Control(std::forward<Arguments>(arguments)...)
        , m_least(least)
    { }

    QSize sizeHint() const override { return Control::sizeHint().expandedTo(m_least); }
    // Below its text's own size a control would cut it: the layout may not shrink it further.
    QSize minimumSizeHint() const override { return Control::sizeHint().expandedTo(m_least); }

private:
    QSize m_least;
};
