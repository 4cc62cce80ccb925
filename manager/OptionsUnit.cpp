/*
 * Shows the main window's settings for editing and writes them back to that window and to the
 * registry. LoadControls fills the controls at creation, at each show and on cancel, so edits that
 * were not saved are dropped; bSaveClick is the way back. The main window must therefore exist
 * before this dialog is created. UpdateMainFormButtons carries the default programs over to that
 * window's menus and button pictures.
 */
#include "OptionsUnit.h"

#include "Conversions.h"
#include "DialogKeys.h"
#include "Dialogs.h"
#include "MainUnit.h"
#include "registry/Registry.h"
#include "ui_MainUnit.h"
#include "ui_OptionsUnit.h"

#include <QMenu>

TOptions::TOptions(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TOptions>())
{
    ui->setupUi(this);
    FitCaptions(this);  // the captions get the width that the platform's font needs
    SetDialogFrame(this);
    KeepOpenOnEscape(this);  // "&Cancel" is no cancel button: Esc drops no edit
    PressFocusedButtonOnReturn(this, ui->bSave);
    auto on = [this](QPushButton* button, void (TOptions::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    on(ui->bSave, &TOptions::bSaveClick);
    on(ui->bCancel, &TOptions::bCancelClick);
    on(ui->bBrowseQXEdit, &TOptions::bBrowseQXEditClick);
    on(ui->bBrowseQuibEdit, &TOptions::bBrowseQuibEditClick);
    on(ui->bBrowseQuibW, &TOptions::bBrowseQuibWClick);
    on(ui->bBrowseQuibs, &TOptions::bBrowseQuibsClick);
    on(ui->bBrowsePavo, &TOptions::bBrowsePavoClick);
    FormCreate();
}

TOptions::~TOptions() = default;

void TOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TOptions::LoadControls()
{
    // The array goes by program number, so these indices must agree with the table in bSaveClick:
    // 2 is QXEdit, 0 is Quibs. An editor number other than 3 or 4 shows as QXEdit, and a player
    // number other than 1 checks QXDef.
    const TManagerSettings& m = MainForm->Settings();
    ui->QXEdit->setText(PathToQ(m.FProgPaths[2]));
    ui->QuibEdit->setText(PathToQ(m.FProgPaths[3]));
    ui->QuibW->setText(PathToQ(m.FProgPaths[4]));
    ui->Quibs->setText(PathToQ(m.FProgPaths[0]));
    ui->Pavo->setText(PathToQ(m.FProgPaths[1]));
    (m.FDefEditor == 4 ? ui->QuibWDef : m.FDefEditor == 3 ? ui->QuibEditDef : ui->QXEditDef)->setChecked(true);
    (m.FDefPlayer == 1 ? ui->PVDef : ui->QXDef)->setChecked(true);
    (m.FStartSel ? ui->StartSel : ui->StartNorm)->setChecked(true);
    ui->OpenSelected->setChecked(m.FEditSel);
    ui->DblClickPlay->setChecked(m.FDblClickSel);
    ui->ShowRenameDlg->setChecked(m.FShowRenameDlg);
}

void TOptions::FormCreate() { LoadControls(); }

void TOptions::FormShow()
{
    LoadControls();
    ui->Options->setCurrentWidget(ui->General);
}

void TOptions::bCancelClick()
{
    LoadControls();
    reject();
}

void TOptions::bSaveClick()
{
    TMainForm& main = *MainForm;
    // Each field changes as its step comes: a failed write leaves the steps before it done.
    TManagerSettings m = main.Settings();
    TRegistry reg;
    reg.OpenKey(main.RegKey() + "\\Paths", true);  // a key that could not be made fails at the first write
    // Listed in program number order, since the loop's index also picks the entry of FProgPaths.
    const std::pair<QLineEdit*, const char*> paths[ProgramCount] = {{ui->Quibs, "Quibs"},
                                                                    {ui->Pavo, "Pavo"},
                                                                    {ui->QXEdit, "QXEdit"},
                                                                    {ui->QuibEdit, "QuibEdit"},
                                                                    {ui->QuibW, "QuibsWorkshop"}};
    for (int i = 0; i < ProgramCount; ++i) {
        std::string text = PathFromQ(paths[i].first->text());
        reg.WriteString(paths[i].second, text);
        m.FProgPaths[size_t(i)] = text;
        // Handed over after each write, so that when a later path fails, the window and the
        // registry still agree on the earlier ones.
        main.SetSettings(m);
    }
    reg.CloseKey();
    reg.OpenKey(main.RegKey() + "\\Options", true);
    m.FDefEditor = ui->QuibWDef->isChecked() ? 4 : ui->QuibEditDef->isChecked() ? 3 : 2;
    m.FDefPlayer = ui->PVDef->isChecked() ? 1 : 0;
    main.SetSettings(m);
    // The registry counts editors from 0, so program 3 is stored as 1.
    reg.WriteInteger("DefEditor", m.FDefEditor - 2);
    reg.WriteInteger("DefPlayer", m.FDefPlayer);
    // Reads the defaults back from the main window, so it has to follow the SetSettings above.
    UpdateMainFormButtons();
    m.FStartSel = !ui->StartNorm->isChecked();
    m.FEditSel = ui->OpenSelected->isChecked();
    m.FDblClickSel = ui->DblClickPlay->isChecked();
    m.FShowRenameDlg = ui->ShowRenameDlg->isChecked();
    main.SetSettings(m);
    reg.WriteBool("StartSel", m.FStartSel);
    reg.WriteBool("EditSel", m.FEditSel);
    reg.WriteBool("DblClickSel", m.FDblClickSel);
    reg.WriteBool("ShowRenameDlg", m.FShowRenameDlg);
    reg.CloseKey();
    accept();
}

// Puts the chosen path in the edit box only; the settings change at the save. When no file is
// chosen, the box keeps its text.
void TOptions::Browse(QLineEdit* edit, const char* fileName)
{
    auto chosen =
        RunFileDialog(this, {false, "Find Program", "", fileName, "Applications (*.exe)|*.exe", "", false});
    if (chosen)
        edit->setText(PathToQ(*chosen));
}

void TOptions::bBrowseQXEditClick() { Browse(ui->QXEdit, "QXEdit.exe"); }
void TOptions::bBrowseQuibEditClick() { Browse(ui->QuibEdit, "QuibEdit.exe"); }
void TOptions::bBrowseQuibWClick() { Browse(ui->QuibW, "QuibW.exe"); }
void TOptions::bBrowseQuibsClick() { Browse(ui->Quibs, "Quibs.exe"); }
void TOptions::bBrowsePavoClick() { Browse(ui->Pavo, "Pavo.exe"); }

void TOptions::UpdateMainFormButtons()
{
    TMainForm& m = *MainForm;
    const TManagerSettings& settings = m.Settings();
    // Sets the font of each action, not just of the new default, so that the earlier default loses
    // its bold. An index outside the menu leaves no action bold and clears the default.
    auto markDefault = [](QMenu* menu, int index) {
        const auto actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i) {
            QFont font = actions[i]->font();
            font.setBold(i == index);
            actions[i]->setFont(font);
        }
        menu->setDefaultAction(index >= 0 && index < actions.size() ? actions[index] : nullptr);
    };
    markDefault(m.ui->PlayModes, settings.FDefPlayer);
    // The edit menu starts at program 2, so editor 4 marks its third entry; the menu's order must
    // follow the program numbers.
    markDefault(m.ui->EditModes, settings.FDefEditor - 2);
    // Cleared first, so that a number out of range leaves a button without a picture instead of
    // with the old one.
    m.ui->Play->setIcon(QIcon());
    m.ui->Edit->setIcon(QIcon());
    if (settings.FDefPlayer <= 1)
        m.ui->Play->setIcon(QIcon(m.ProgImages[settings.FDefPlayer]));
    if (settings.FDefEditor >= 2 && settings.FDefEditor <= 4)
        m.ui->Edit->setIcon(QIcon(m.ProgImages[settings.FDefEditor]));
}
