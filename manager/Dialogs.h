// The manager's message dialogs, the application's error box and the file dialogs. Tests answer
// them through hooks instead of showing windows.
#pragma once

#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <string>

enum class TMsgDlgType { mtError, mtInformation };
enum TMsgDlgButton : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

inline constexpr const char* ApplicationTitle = "QX Level Manager";

struct MessageRecord {
    std::string Text;
    std::string Caption;
    TMsgDlgType Type;
    unsigned Buttons;
};

// A modal message dialog; the result is the button pressed (mrCancel when closed otherwise).
int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons);
// The application's error box: the error's message (ErrorBoxText), the title as caption.
void ShowException(const std::exception& error);
// Runs one event handler; an error escaping it is shown in the application's error box.
bool RunHandler(const std::function<void()>& handler);

// Gives a Qt message box the record's icon, caption, text and buttons; each line of the text
// stays one line.
void SetUpMessageBox(class QMessageBox& box, const MessageRecord& record);

// Tests: answer every message dialog and error box (null: show them again).
void SetMessageDlgHook(std::function<int(const MessageRecord&)> hook);

struct FileDialogRequest {
    bool Save;
    std::string Title;  // empty: the platform's default title
    std::string Folder;  // the starting folder
    std::string FileName;  // the proposed name
    std::string Filter;  // "Name|*.a;*.b|Name|*.*"
    std::string DefaultExt;  // added to a typed name without extension ("exe" or ".dat"); empty: none
    bool ConfirmOverwrite;
};
// Gives a Qt file dialog the request's settings; the filter combo shows each name exactly as
// written, whatever patterns it names itself.
void SetUpFileDialog(class QFileDialog& dialog, const FileDialogRequest& request);
// A modal open or save dialog; the chosen path, or nothing when cancelled.
std::optional<std::string> RunFileDialog(QWidget* owner, const FileDialogRequest& request);
void SetFileDialogHook(std::function<std::optional<std::string>(const FileDialogRequest&)> hook);

// Widens the form's one-line captions (labels, check boxes, radio buttons) that are narrower
// than their text, as far as their parent allows, so that no caption is cut off.
void FitCaptions(QWidget* form);

// Tests: called instead of QDialog::exec for the manager's own modal forms (null: exec them).
// The hook gets the dialog and answers its result after doing whatever a user would.
void SetModalHook(std::function<int(QWidget*)> hook);
int ShowModal(class QDialog* dialog);
