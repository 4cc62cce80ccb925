// The keys and frames of the manager's forms, as their users know them from the old platform.
#pragma once

#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QPushButton>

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
// auto-default and this filter keeps the marks.
class FocusedButtonTakesReturn : public QObject {
public:
    FocusedButtonTakesReturn(QWidget* form, QPushButton* defaultButton) : QObject(form), FDefault(defaultButton) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = static_cast<QPushButton*>(watched);
        // A pop-up menu that the button opens leaves the mark where it is.
        const auto moved = [event] { return static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason; };
        if (event->type() == QEvent::FocusIn && moved()) {
            // A push button that is the default one presses itself on Return.
            button->setDefault(true);
            if (FDefault && FDefault != button)
                FDefault->setDefault(false);
        } else if (event->type() == QEvent::FocusOut && moved()) {
            if (button != FDefault)
                button->setDefault(false);
            if (FDefault)
                FDefault->setDefault(true);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QPushButton> FDefault;
};

// Gives every push button of the form the Return key while it has the focus; defaultButton (or
// none) is the form's own default button.
inline void PressFocusedButtonOnReturn(QWidget* form, QPushButton* defaultButton)
{
    auto* filter = new FocusedButtonTakesReturn(form, defaultButton);
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->installEventFilter(filter);
    }
    if (defaultButton)
        defaultButton->setDefault(true);
}

// The frame of the manager's dialogs: a caption with a system menu and a close box only, at the
// form's fixed size, so that no window manager offers to minimize, maximize or resize them.
inline void SetDialogFrame(QDialog* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(dialog->size());
}
