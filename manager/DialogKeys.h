// The keys and frames of the manager's forms, as their users know them from the old platform.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPushButton>

#include "X11.h"

// Esc in a dialog presses its cancel button; these dialogs have none, so the key closes nothing
// and drops no edit.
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

// Return presses the push button that has the focus; with the focus on any other control the
// dialog presses its default button, where it has one. The button that Return would press is the
// one drawn as the default: the form's default button while another control has the focus, a push
// button while it has the focus. Qt's own rule for this (auto-default buttons) would make the first
// such button of a dialog without a default button its default, so the forms' buttons are not
// auto-default and this object keeps the marks, following the focus within the form (a pop-up menu,
// a message box or another window taking the focus leaves them as they are).
class FocusedButtonTakesReturn : public QObject {
public:
    FocusedButtonTakesReturn(QWidget* form, QPushButton* defaultButton)
        : QObject(form), FForm(form), FDefault(defaultButton)
    {
        for (QPushButton* button : form->findChildren<QPushButton*>())
            if (button->window() == form) {
                button->setAutoDefault(false);
                FButtons << button;
            }
        Mark(nullptr);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && now->window() == FForm)
                Mark(qobject_cast<QPushButton*>(now));
        });
        // Every showing starts from the form's own default button.
        form->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FForm && event->type() == QEvent::Hide)
            Mark(nullptr);
        return QObject::eventFilter(watched, event);
    }

private:
    // A push button that is the default one presses itself on Return.
    void Mark(QPushButton* focused)
    {
        QPushButton* marked = FButtons.contains(focused) ? focused : FDefault;
        for (QPushButton* button : FButtons)
            if (button != marked)
                button->setDefault(false);
        if (marked)
            marked->setDefault(true);
    }

    QWidget* FForm;
    QPushButton* FDefault;
    QList<QPushButton*> FButtons;
};

// Gives every push button of the form the Return key while it has the focus; defaultButton (or
// none) is the form's own default button.
inline void PressFocusedButtonOnReturn(QWidget* form, QPushButton* defaultButton)
{
    new FocusedButtonTakesReturn(form, defaultButton);
}

// The frame of the manager's dialogs: a caption with a system menu and a close box only, at the
// form's fixed size. The window manager is told so (no minimize or maximize function, minimum size
// equal to maximum); which buttons it then draws is its own rule.
inline void SetDialogFrame(QDialog* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(dialog->size());
    TellDialogFrameWhenShown(dialog, true);
}
