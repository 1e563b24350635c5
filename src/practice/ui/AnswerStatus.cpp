/*
 * Turns written notes into shown and spoken forms and runs the status label. showHeard puts the
 * heard note up and starts a single-shot timer whose timeout clears it. announce stores words that
 * the label's accessible interface returns as its name, with the shown text as its value. A
 * factory installed at application start gives the status label that interface.
 */
#include "AnswerStatus.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QTimer>

#include "common/NoteCatalogue.h"
#include "common/ui/AccessibleEvents.h"

#include <cctype>

namespace fm {

QString noteWithSigns(std::string_view written)
{
    QString out = QString::fromUtf8(written.data(), static_cast<qsizetype>(written.size()));
    // Only the second character is checked: "Bb4" gets the flat sign, while a single letter or
    // "C5" comes back as written.
    if (out.size() > 1 && out[1] == '#')
        out.replace(1, 1, QChar(0x266F));
    else if (out.size() > 1 && out[1] == 'b')
        out.replace(1, 1, QChar(0x266D));
    return out;
}

QString spokenNote(std::string_view written)
{
    // Without its octave: "F#5" is spoken "F sharp".
    std::size_t end = written.size();
    // Digits and minus signs are stripped from the end only, so "C-1" gives "C" and "Bb4" gives
    // "Bb"; a string of only digits leaves an empty name.
    while (end > 0 && (std::isdigit(static_cast<unsigned char>(written[end - 1])) || written[end - 1] == '-'))
        --end;
    return QString::fromStdString(spokenNoteName(written.substr(0, end)));
}

AnswerStatus::AnswerStatus(QWidget* parent) : QLabel(parent), m_heardTimer(new QTimer(this))
{
    m_heardTimer->setObjectName("HeardTimer");
    m_heardTimer->setSingleShot(true);
    m_heardTimer->setInterval(kHeardMs);
    connect(m_heardTimer, &QTimer::timeout, this, &AnswerStatus::clearHeard);
}

void AnswerStatus::announce(const QString& words)
{
    m_announcement = words;
    // The name changes even when the words repeat; the notification showing
    // is what screen readers speak away from the focus.
    QAccessibleEvent name(this, QAccessible::NameChanged);
    tellScreenReaders(name);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    tellScreenReaders(shown);
}

void AnswerStatus::showHeard(std::string_view written)
{
    setText("Heard: " + noteWithSigns(written));
    // start() restarts a running timer, so a note heard within kHeardMs gets its full time again.
    m_heardTimer->start();
}

void AnswerStatus::clearHeard()
{
    // Stopping first means that a clear made directly leaves no timeout pending.
    m_heardTimer->stop();
    clear();
}

namespace {

class AccessibleAnswerStatus : public QAccessibleWidget {
public:
    explicit AccessibleAnswerStatus(AnswerStatus* status) : QAccessibleWidget(status, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* status = static_cast<const AnswerStatus*>(widget());
        if (t == QAccessible::Name)
            return status->announcement().isEmpty() ? status->text() : status->announcement();
        if (t == QAccessible::Value)
            return status->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* answerStatusInterface(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && className == QLatin1String(AnswerStatus::staticMetaObject.className()))
        return new AccessibleAnswerStatus(static_cast<AnswerStatus*>(object));
    // nullptr lets Qt try its other factories and its own interfaces.
    return nullptr;
}

} // namespace
} // namespace fm

static void installAnswerStatusInterface()
{
    QAccessible::installFactory(fm::answerStatusInterface);
}
// Runs the installer when the QCoreApplication is constructed.
Q_COREAPP_STARTUP_FUNCTION(installAnswerStatusInterface)
