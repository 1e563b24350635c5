#pragma once

#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QtGlobal>

// Finding a window's controls by object name, as the window tests do.
namespace fm::test {

// The control of that name and type below `root`; a missing one stops the
// test run, since every later step would only fail less clearly.
template <typename T = QWidget>
T* findIn(const QObject* root, const QString& name)
{
    auto* found = root ? root->findChild<T*>(name) : nullptr;
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Clicks that control with the left button, as a learner would.
inline void clickIn(const QObject* root, const QString& name)
{
    QTest::mouseClick(findIn(root, name), Qt::LeftButton);
}

inline bool shownIn(const QObject* root, const QString& name)
{
    return findIn(root, name)->isVisible();
}

} // namespace fm::test
