// The registry options: reading at start-up, the Options dialog, "&Save" and the Play and Edit
// buttons that follow the defaults.
#include "ManagerFixture.h"
#include "OptionsUnit.h"
#include "registry/Registry.h"
#include "ui_MainUnit.h"
#include "ui_OptionsUnit.h"

#include <QMenu>

namespace {

// The tests append "\\Paths" or "\\Options" to this. Program paths are kept as strings under the
// first, the defaults and switches as integers under the second.
const char* const Key = "SOFTWARE\\QXTools\\QXLM";

// Compares pixels, not icon identities. Both sides are converted to ARGB32 because QImage equality
// also looks at the format, and a null icon counts as different so that two empty images cannot
// match.
bool SameImage(const QIcon& icon, const QPixmap& pixmap)
{
    return !icon.isNull() && icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32) ==
                                 pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Returns the index of the one action with a bold font, or -1 when there is none, -2 for several
// and -3 when the font and the menu's default action disagree. With the second of three actions
// bold and default the result is 1; with the second bold but the first default it is -3.
int BoldItem(QMenu* menu)
{
    int bold = -1;
    for (int i = 0; i < menu->actions().size(); ++i)
        if (menu->actions()[i]->font().bold()) {
            if (bold >= 0)
                return -2;  // more than one
            bold = i;
        }
    // With no bold action the expected default is null, so a menu that has a default without the
    // bold font gives -3 and not -1.
    return menu->defaultAction() == (bold >= 0 ? menu->actions()[bold] : nullptr) ? bold : -3;
}

TEST(Registry, KeepsStringsAndIntegersWithTheirTypes)
{
    const ScratchFolder scratch("qxlm-reg-");
    const fs::path& root = scratch.path();
    // This test has no fixture behind it, so it points the registry at its own file before the
    // first TRegistry is built.
    setenv("QX_REGISTRY_FILE", (root / "reg.ini").c_str(), 1);
    {
        // The writer goes out of scope before the reader below is made, so the values read back
        // cannot come from the object that wrote them.
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey("A\\B", false));
        ASSERT_TRUE(reg.OpenKey("A\\B", true));
        // Outer spaces, quotes, backslashes and a semicolon are characters that a text file of
        // settings may trim, unescape or take for a comment. The value must come back unchanged.
        reg.WriteString("Path", "  C:\\Games\\Quibs.exe \"x\" ;tail  ");
        reg.WriteString("Empty", "");
        reg.WriteInteger("Number", -5);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("A\\B", false));
    EXPECT_EQ(reg.ReadString("Path"), "  C:\\Games\\Quibs.exe \"x\" ;tail  ");
    EXPECT_TRUE(reg.ValueExists("Empty"));
    EXPECT_EQ(reg.ReadString("Empty"), "");
    EXPECT_EQ(reg.ReadInteger("Number"), -5);
    EXPECT_FALSE(reg.ValueExists("Missing"));
    // A missing integer reads as 0, just like a stored 0; ValueExists is what tells the two apart.
    EXPECT_EQ(reg.ReadInteger("Missing"), 0);
    EXPECT_THROW(reg.ReadInteger("Path"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Number"), ERegistryException);
    EXPECT_FALSE(reg.OpenKey("A\\C", false));  // keys are not made by reading
}

class OptionsTest : public ManagerTest {
protected:
    // Opens the dialog through the main form's handler, applies the edits to the shown form and
    // calls its save handler. The edits come after show(), when the fields hold the current
    // settings.
    void SaveWith(const std::function<void(Ui::TOptions&)>& edit)
    {
        OnModal = [&](QWidget* form) {
            auto* options = static_cast<TOptions*>(form);
            options->show();
            edit(*options->ui);
            options->bSaveClick();
            options->hide();
            return 1;
        };
        RunHandler([] { MainForm->OptionsButtonClick(); });
        // The hook captures the edit parameter by reference, so it must not outlive this call.
        OnModal = nullptr;
    }
};

TEST_F(OptionsTest, FirstStartHasTheDefaultsAndCreatesBothKeys)
{
    Start();
    const TManagerSettings& m = MainForm->Settings();
    // Players and editors share one numbering: 0 and 1 are the players, 2 to 4 the editors. Editor
    // 2 is therefore item 0 of the Edit menu, as the bold item below shows.
    EXPECT_EQ(m.FDefEditor, 2);
    EXPECT_EQ(m.FDefPlayer, 0);
    EXPECT_FALSE(m.FStartSel);
    EXPECT_TRUE(m.FEditSel && m.FDblClickSel && m.FShowRenameDlg);
    for (auto& p : m.FProgPaths) EXPECT_EQ(p, "");
    TRegistry reg;
    // OpenKey with false does not create a key, so this passes only if start-up made it.
    EXPECT_TRUE(reg.OpenKey(std::string(Key) + "\\Paths", false));
    EXPECT_TRUE(reg.OpenKey(std::string(Key) + "\\Options", false));
    EXPECT_TRUE(SameImage(MainForm->ui->Play->icon(), MainForm->ProgImages[0]));
    EXPECT_TRUE(SameImage(MainForm->ui->Edit->icon(), MainForm->ProgImages[2]));
    EXPECT_EQ(BoldItem(MainForm->ui->PlayModes), 0);
    EXPECT_EQ(BoldItem(MainForm->ui->EditModes), 0);
}

TEST_F(OptionsTest, APathTypedWithLettersBeyondAsciiNamesThatFile)
{
    const std::string folder = (Dir / "jeu\xC3\xA9").string();  // "jeué"
    fs::create_directories(folder);
    WriteFile(folder + "/Quibs.exe", "game");
    Start();
    SaveWith([&folder](Ui::TOptions& ui) { ui.Quibs->setText(QString::fromUtf8(folder + "/Quibs.exe")); });
    EXPECT_TRUE(Messages.empty());
    // The text went from UTF-8 bytes into a QString and back. Equal bytes show that no step used a
    // narrower encoding, which would have changed the last letter.
    EXPECT_EQ(MainForm->Settings().FProgPaths[0], folder + "/Quibs.exe");
    EXPECT_TRUE(fs::exists(MainForm->Settings().FProgPaths[0])) << "the path names the file that was typed";
}

TEST_F(OptionsTest, SaveWritesEveryValueAndTheNextStartReadsThemBack)
{
    Start();
    SaveWith([](Ui::TOptions& ui) {
        ui.Quibs->setText("/games/Quibs.exe");
        ui.Pavo->setText("/pavo/Pavo.exe");
        ui.QXEdit->setText("/ed/QXEdit.exe");
        ui.QuibEdit->setText("");
        ui.QuibW->setText("/w s/QuibW.exe");
        // The chosen values differ from the defaults of a first start, so a value that was not
        // saved shows up after the restart.
        ui.QuibWDef->setChecked(true);
        ui.PVDef->setChecked(true);
        ui.StartSel->setChecked(true);
        ui.OpenSelected->setChecked(false);
        ui.DblClickPlay->setChecked(false);
        ui.ShowRenameDlg->setChecked(false);
    });
    EXPECT_TRUE(Messages.empty());
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(std::string(Key) + "\\Options", false));
        // The editor is stored counted from the first editor: number 4 in memory is 4 - 2 = 2
        // here. The player is stored as it is.
        EXPECT_EQ(reg.ReadInteger("DefEditor"), 2);
        EXPECT_EQ(reg.ReadInteger("DefPlayer"), 1);
        EXPECT_EQ(reg.ReadInteger("StartSel"), 1);
        EXPECT_EQ(reg.ReadInteger("EditSel"), 0);
        ASSERT_TRUE(reg.OpenKey(std::string(Key) + "\\Paths", false));
        EXPECT_EQ(reg.ReadString("QuibsWorkshop"), "/w s/QuibW.exe");
        // An empty path is written too, so its presence is checked and not just its text.
        EXPECT_TRUE(reg.ValueExists("QuibEdit"));
    }
    EXPECT_TRUE(SameImage(MainForm->ui->Edit->icon(), MainForm->ProgImages[4]));
    EXPECT_TRUE(SameImage(MainForm->ui->Play->icon(), MainForm->ProgImages[1]));
    EXPECT_EQ(BoldItem(MainForm->ui->EditModes), 2);
    EXPECT_EQ(BoldItem(MainForm->ui->PlayModes), 1);

    // Destroying the forms drops the settings held in memory, so what the second start shows was
    // read from the registry. The settings are fetched again afterwards because they belong to the
    // new form.
    DestroyApplicationForms();
    Start();
    const TManagerSettings& m = MainForm->Settings();
    EXPECT_EQ(m.FProgPaths, (std::array<std::string, 5>{"/games/Quibs.exe", "/pavo/Pavo.exe", "/ed/QXEdit.exe", "",
                                                        "/w s/QuibW.exe"}));
    EXPECT_EQ(m.FDefEditor, 4);
    EXPECT_EQ(m.FDefPlayer, 1);
    EXPECT_TRUE(m.FStartSel);
    EXPECT_FALSE(m.FEditSel || m.FDblClickSel || m.FShowRenameDlg);
}

TEST_F(OptionsTest, EveryShowingStartsOnGeneralWithTheFieldsAndCancelDiscardsEdits)
{
    Start();
    SetProgramPath(1, "/found/Pavo.exe");  // as the program path step fills it in
    // The same hook serves two showings. Its first run leaves another page, a typed path and a
    // changed choice behind, so its second run passes only if those were discarded.
    OnModal = [](QWidget* form) {
        auto* options = static_cast<TOptions*>(form);
        options->show();
        EXPECT_EQ(options->ui->Options->currentWidget(), options->ui->General);
        EXPECT_EQ(options->ui->Pavo->text().toStdString(), "/found/Pavo.exe");
        EXPECT_TRUE(options->ui->StartNorm->isChecked());
        options->ui->Options->setCurrentWidget(options->ui->Programs);
        options->ui->Pavo->setText("/typed");
        options->ui->StartSel->setChecked(true);
        options->bCancelClick();
        options->hide();
        return 0;
    };
    RunHandler([] { MainForm->OptionsButtonClick(); });
    RunHandler([] { MainForm->OptionsButtonClick(); });
    EXPECT_EQ(ModalForms, (std::vector<std::string>{"TOptions", "TOptions"}));
    EXPECT_EQ(MainForm->Settings().FProgPaths[1], "/found/Pavo.exe");
    EXPECT_FALSE(MainForm->Settings().FStartSel);
}

TEST_F(OptionsTest, AFailedFirstWriteChangesNoFieldAndKeepsTheDialogOpen)
{
    Start();
    // The registry's file name now names a folder: nothing can be written there.
    fs::path blocked = Root / "blocked";
    fs::create_directories(blocked);
    // The switch comes after Start, because start-up itself creates keys in the registry.
    setenv("QX_REGISTRY_FILE", blocked.c_str(), 1);
    bool stillOpen = false;
    OnModal = [&](QWidget* form) {
        auto* options = static_cast<TOptions*>(form);
        options->show();
        options->ui->Quibs->setText("/new/Quibs.exe");
        options->ui->StartSel->setChecked(true);
        QObject::connect(options, &QDialog::finished, [&] { stillOpen = false; });
        // Set just before the click, and cleared if the dialog finishes. As it starts out false, a
        // hook that was not run fails the test as well.
        stillOpen = true;
        // Clicks the real button where SaveWith calls the handler, so a button that also closed
        // the dialog would be noticed.
        options->ui->bSave->click();
        options->hide();
        return 0;
    };
    RunHandler([] { MainForm->OptionsButtonClick(); });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Failed to set data for 'Quibs'");
    // Both edits are checked: neither the path whose write failed nor the choice on the other page
    // may reach the settings.
    EXPECT_EQ(MainForm->Settings().FProgPaths[0], "");
    EXPECT_FALSE(MainForm->Settings().FStartSel);
}

TEST_F(OptionsTest, StoredValuesOfTheWrongTypeEndTheReadingAtThatValue)
{
    {
        TRegistry reg;
        reg.OpenKey(std::string(Key) + "\\Options", true);
        reg.WriteInteger("DefPlayer", 1);
        reg.WriteString("StartSel", "yes");
        reg.WriteInteger("EditSel", 0);
    }
    Start();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Invalid data type for 'StartSel'");  // "'" sorts before "."
    // Values are read in the order DefPlayer, StartSel, EditSel. The player read before the bad
    // value is kept, while the stored 0 for EditSel is not reached.
    EXPECT_EQ(MainForm->Settings().FDefPlayer, 1);
    EXPECT_TRUE(MainForm->Settings().FEditSel);  // not read yet: keeps its default
    ASSERT_NE(Options, nullptr);
}

TEST_F(OptionsTest, UnknownDefaultsCountAsTheFirstPlayerAndEditor)
{
    {
        TRegistry reg;
        reg.OpenKey(std::string(Key) + "\\Options", true);
        // Stored editors run from 0 to 2 and players from 0 to 1, so 7 lies above its range and -1
        // below.
        reg.WriteInteger("DefEditor", 7);
        reg.WriteInteger("DefPlayer", -1);
    }
    Start();
    EXPECT_EQ(MainForm->Settings().FDefEditor, 2);
    EXPECT_EQ(MainForm->Settings().FDefPlayer, 0);
}

TEST_F(OptionsTest, AnUnknownEditorCountsAsTheFirstEvenWhenTheNextValueEndsTheReading)
{
    {
        TRegistry reg;
        reg.OpenKey(std::string(Key) + "\\Options", true);
        // DefEditor is read before DefPlayer. Its range must be corrected even though the bad
        // player value stops the reading, so the correction cannot wait until the whole key has
        // been read.
        reg.WriteInteger("DefEditor", 7);
        reg.WriteString("DefPlayer", "one");
    }
    Start();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Invalid data type for 'DefPlayer'");
    EXPECT_EQ(MainForm->Settings().FDefEditor, 2);
    EXPECT_EQ(MainForm->Settings().FDefPlayer, 0);
}

}  // namespace
