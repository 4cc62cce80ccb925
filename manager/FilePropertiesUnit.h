// The File Properties dialog: what the last open read about the level set, its info file and
// its scores. It reads nothing from disk and changes nothing.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFilePropertiesForm;
}

class TFilePropertiesForm : public QDialog {
    Q_OBJECT
public:
    explicit TFilePropertiesForm(QWidget* parent = nullptr);
    ~TFilePropertiesForm() override;

    std::unique_ptr<Ui::TFilePropertiesForm> ui;

    // The filling that the main window's FileProperties action does before showing the dialog.
    void Fill();
    void FormShow();
    void bOKClick();
    void bCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
};
