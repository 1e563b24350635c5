/*
 * A combo box that draws its current entry shortened with an ellipsis to the edit field's width,
 * while its items keep the whole text. paintEvent has the style draw the frame, then draws the
 * label with shownText's shortened string. describeCurrent runs on each index change and sets the
 * tool tip and accessible description.
 */
#include "ElidingComboBox.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace fm {

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent)
{
    view()->setTextElideMode(Qt::ElideRight);
    connect(this, &QComboBox::currentIndexChanged, this, &ElidingComboBox::describeCurrent);
}

QString ElidingComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Two pixels of the field's width are kept free, so the elided text never touches the field's
    // edge.
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, field.width() - 2);
}

void ElidingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ElidingComboBox::describeCurrent()
{
    // Every entry's whole text, also where the box had to shorten it.
    setToolTip(currentText());
    setAccessibleDescription(currentText());
}

} // namespace fm
