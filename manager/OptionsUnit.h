// The Options dialog: the program paths, the default player and editor and the four switches,
// kept in the main window's fields and saved to the registry by "&Save".
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TOptions;
}
class QLineEdit;

class TOptions : public QDialog {
    Q_OBJECT
public:
    explicit TOptions(QWidget* parent = nullptr);
    ~TOptions() override;

    std::unique_ptr<Ui::TOptions> ui;

    void FormCreate();
    void FormShow();
    void bCancelClick();
    void bSaveClick();
    void bBrowseQXEditClick();
    void bBrowseQuibEditClick();
    void bBrowseQuibWClick();
    void bBrowseQuibsClick();
    void bBrowsePavoClick();

    // Uses the main window only, so that its creation can call it before this dialog exists.
    static void UpdateMainFormButtons();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadControls();
    void Browse(QLineEdit* edit, const char* fileName);
};
