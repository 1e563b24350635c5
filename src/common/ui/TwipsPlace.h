#pragma once

#include <QRect>
#include <QWidget>

#include "common/Twips.h"

// The window designs give every control's place in twips.
namespace fm {

inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

inline void placeInTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsRect(left, top, width, height));
}

} // namespace fm
