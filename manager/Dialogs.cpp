#include "Dialogs.h"

#include "Conversions.h"

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace {
std::function<int(const MessageRecord&)> MessageHook;
std::function<std::optional<std::string>(const FileDialogRequest&)> FileHook;
std::function<int(QWidget*)> ModalHook;
}  // namespace

void SetUpMessageBox(QMessageBox& box, const MessageRecord& record)
{
    box.setIcon(record.Type == TMsgDlgType::mtError ? QMessageBox::Critical : QMessageBox::Information);
    box.setWindowTitle(ToQ(record.Caption));
    // The texts break their lines with carriage returns; Qt breaks at line feeds.
    QString text = ToQ(record.Text);
    text.replace("\r\n", "\n").replace('\r', '\n');
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QMessageBox::StandardButtons buttons;
    if (record.Buttons & mbYes)
        buttons |= QMessageBox::Yes;
    if (record.Buttons & mbNo)
        buttons |= QMessageBox::No;
    if (record.Buttons & mbOK)
        buttons |= QMessageBox::Ok;
    if (record.Buttons & mbCancel)
        buttons |= QMessageBox::Cancel;
    box.setStandardButtons(buttons);
    if (record.Buttons & mbCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    // Qt wraps a text wider than its own limit; the manager's lines are laid out by hand, so the
    // label gets the width of the longest one (up to what the screen can show).
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) {
        int widest = 0;
        for (const QString& line : text.split('\n'))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        int wanted = widest + label->margin() * 2 + 4;
        if (QScreen* screen = QGuiApplication::primaryScreen())
            wanted = std::min(wanted, std::max(screen->availableGeometry().width() - 160, 200));
        label->setMinimumWidth(wanted);
    }
}

namespace {
int Show(const MessageRecord& record)
{
    if (MessageHook)
        return MessageHook(record);
    QMessageBox box;
    SetUpMessageBox(box, record);
    switch (box.exec()) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Ok: return mrOk;
    default: return mrCancel;
    }
}
}  // namespace

int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons)
{
    // The manager's dialogs carry the application's title, as its message dialogs do.
    return Show({text, ApplicationTitle, type, buttons});
}

void ShowException(const std::exception& error)
{
    Show({ErrorBoxText(error.what()), ApplicationTitle, TMsgDlgType::mtError, mbOK});
}

bool RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

void SetMessageDlgHook(std::function<int(const MessageRecord&)> hook) { MessageHook = std::move(hook); }

void SetUpFileDialog(QFileDialog& dialog, const FileDialogRequest& r)
{
    // Qt's own dialog everywhere, so the filter names read the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!r.Title.empty())
        dialog.setWindowTitle(ToQ(r.Title));  // else the dialog's own title
    if (!r.Folder.empty())
        dialog.setDirectory(PathToQ(r.Folder));
    dialog.setAcceptMode(r.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.Save || !r.ConfirmOverwrite);
    dialog.setDefaultSuffix(ToQ(r.DefaultExt));  // Qt drops a leading dot itself
    // "Name|a;b|Name|c" into Qt's "Name (a b)" entries. Qt matches the patterns in the last
    // parentheses and, with the details hidden, shows what stands before them: the name as written.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    QStringList parts = ToQ(r.Filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    dialog.setNameFilters(filters);
    if (!r.FileName.empty())
        dialog.selectFile(PathToQ(r.FileName));
}

std::optional<std::string> RunFileDialog(QWidget* owner, const FileDialogRequest& r)
{
    if (FileHook)
        return FileHook(r);
    QFileDialog dialog(owner);
    SetUpFileDialog(dialog, r);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PathFromQ(dialog.selectedFiles().first());
}

void SetFileDialogHook(std::function<std::optional<std::string>(const FileDialogRequest&)> hook)
{
    FileHook = std::move(hook);
}

void FitCaptions(QWidget* form)
{
    QList<QWidget*> captions;
    for (QLabel* label : form->findChildren<QLabel*>())
        if (!label->wordWrap() && label->pixmap().isNull())
            captions << label;
    for (QCheckBox* box : form->findChildren<QCheckBox*>()) captions << box;
    for (QRadioButton* button : form->findChildren<QRadioButton*>()) captions << button;
    for (QWidget* caption : captions) {
        if (caption->isWindow())
            continue;
        // Measured against the form: pages of a tab control get their size only when shown.
        int room = form->width() - caption->mapTo(form, QPoint(0, 0)).x();
        int needed = caption->sizeHint().width();
        if (caption->width() < needed)
            caption->resize(std::max(caption->width(), std::min(needed, room)), caption->height());
    }
}

void SetModalHook(std::function<int(QWidget*)> hook) { ModalHook = std::move(hook); }

int ShowModal(QDialog* dialog)
{
    // The manager's own dialogs stand in the middle of the screen, not over their owner.
    if (QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen())
        dialog->move(screen->geometry().center() - dialog->rect().center());
    if (ModalHook)
        return ModalHook(dialog);
    return dialog->exec();
}
