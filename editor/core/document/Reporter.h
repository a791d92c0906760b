#pragma once

#include <QObject>
#include <QString>

namespace pixmora {

// Where a message reaches the user, decided here once for every command and job:
// - what the user must act on now (the request just made could not be done, or a save failed
//   and the work is not on disk) opens a box;
// - what a job reports (its progress, why it refused a file, why it stopped) is a panel line,
//   so that a job never stops on a box and the log keeps every reason.
class Reporter : public QObject
{
    Q_OBJECT
public:
    enum class Urgency { JobReport, ActNow };

    using QObject::QObject;

    // A line of a job's log; a text that starts with '\n' shows an empty line first.
    void note(const QString &text) { emit panelLine(text); }
    void problem(const QString &text, Urgency urgency)
    {
        if (urgency == Urgency::ActNow)
            emit mustAct(text);
        else
            emit panelLine(text);
    }

signals:
    void panelLine(const QString &text);
    void mustAct(const QString &text);
};

} // namespace pixmora
