/*
 * Runs the form that collects two file names and two level limits. Edits to either limit go
 * through HoldInRange at once, and the buttons record the outcome in FAccepted before closing the
 * dialog. The text getters read the controls directly, so they return whatever the fields hold at
 * that moment.
 */
#include "EXEStatsUnit.h"

#include "Conversions.h"
#include "DialogKeys.h"
#include "Dialogs.h"
#include "ui_EXEStatsUnit.h"

TEXEStats::TEXEStats(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TEXEStats>())
{
    ui->setupUi(this);
    FitCaptions(this);  // the captions get the width that the platform's font needs
    SetDialogFrame(this);
    KeepOpenOnEscape(this);  // no cancel button
    PressFocusedButtonOnReturn(this, nullptr);  // neither button is the default one
    connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // RunHandler catches the conversion error of a text that is no number, so it ends in the error
    // box and does not escape through Qt's signal call.
    connect(ui->MaxLvl, &QLineEdit::textChanged, this, [this] { RunHandler([this] { MaxLvlChange(); }); });
    connect(ui->TranLvl, &QLineEdit::textChanged, this, [this] { RunHandler([this] { TranLvlChange(); }); });
}

// Defined here, where the generated Ui class is complete, as unique_ptr needs to delete it.
TEXEStats::~TEXEStats() = default;

std::string TEXEStats::SettingsFileName() const { return FromQ(ui->INIFile->text()); }
std::string TEXEStats::DataFileName() const { return FromQ(ui->DATFile->text()); }
std::string TEXEStats::MaxLevelText() const { return FromQ(ui->MaxLvl->text()); }
std::string TEXEStats::TransitionLevelText() const { return FromQ(ui->TranLvl->text()); }

void TEXEStats::Button1Click()
{
    FAccepted = true;
    accept();
}

void TEXEStats::Button2Click()
{
    FAccepted = false;
    reject();
}

void TEXEStats::HoldInRange(QLineEdit* edit)
{
    // An emptied field raises here too, and its text is left as it is.
    int32_t v = StrToInt(FromQ(edit->text()));
    if (v >= 1 && v <= 65535)
        return;
    MessageDlg("Values must be between 1 and 65535", TMsgDlgType::mtError, mbOK);
    // So "70000" becomes "65535", and "0" becomes "1".
    edit->setText(v > 65535 ? "65535" : "1");  // runs the handler again, which finds it in range
}

void TEXEStats::MaxLvlChange() { HoldInRange(ui->MaxLvl); }
void TEXEStats::TranLvlChange() { HoldInRange(ui->TranLvl); }
