// Esc in a dialog presses its cancel button; these dialogs have none, so the key closes nothing
// and drops no edit. Return is left to the dialog: it presses the default button where there is one.
#pragma once

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

class EscapeKept : public QObject {
public:
    explicit EscapeKept(QDialog* dialog) : QObject(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key that no control took comes up to the dialog, which would close on Esc.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

inline void KeepOpenOnEscape(QDialog* dialog) { dialog->installEventFilter(new EscapeKept(dialog)); }
