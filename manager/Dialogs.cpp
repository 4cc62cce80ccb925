#include "Dialogs.h"

#include "Conversions.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
std::function<int(const MessageRecord&)> MessageHook;
std::function<std::optional<std::string>(const FileDialogRequest&)> FileHook;
std::function<int(QWidget*)> ModalHook;

int Show(const MessageRecord& record) {
    if (MessageHook) return MessageHook(record);
    QMessageBox box(record.Type == TMsgDlgType::mtError ? QMessageBox::Critical : QMessageBox::Information,
                    ToQ(record.Caption), ToQ(record.Text));
    QMessageBox::StandardButtons buttons;
    if (record.Buttons & mbYes) buttons |= QMessageBox::Yes;
    if (record.Buttons & mbNo) buttons |= QMessageBox::No;
    if (record.Buttons & mbOK) buttons |= QMessageBox::Ok;
    if (record.Buttons & mbCancel) buttons |= QMessageBox::Cancel;
    box.setStandardButtons(buttons);
    if (record.Buttons & mbCancel) box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Ok: return mrOk;
    default: return mrCancel;
    }
}
}  // namespace

int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons) {
    // The manager's dialogs carry the application's title, as its message dialogs do.
    return Show({text, ApplicationTitle, type, buttons});
}

void ShowException(const std::exception& error) {
    Show({ErrorBoxText(error.what()), ApplicationTitle, TMsgDlgType::mtError, mbOK});
}

bool RunHandler(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

void SetMessageDlgHook(std::function<int(const MessageRecord&)> hook) { MessageHook = std::move(hook); }

std::optional<std::string> RunFileDialog(QWidget* owner, const FileDialogRequest& r) {
    if (FileHook) return FileHook(r);
    QFileDialog dialog(owner, ToQ(r.Title), ToQ(r.Folder));
    dialog.setAcceptMode(r.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!r.Save || !r.ConfirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.Save || !r.ConfirmOverwrite);
    // "Name|patterns|Name|patterns" into Qt's "Name (patterns)" entries.
    QStringList parts = ToQ(r.Filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    dialog.setNameFilters(filters);
    if (!r.FileName.empty()) dialog.selectFile(ToQ(r.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return FromQ(dialog.selectedFiles().first());
}

void SetFileDialogHook(std::function<std::optional<std::string>(const FileDialogRequest&)> hook) {
    FileHook = std::move(hook);
}

void SetModalHook(std::function<int(QWidget*)> hook) { ModalHook = std::move(hook); }

int ShowModal(QDialog* dialog) {
    if (ModalHook) return ModalHook(dialog);
    return dialog->exec();
}
