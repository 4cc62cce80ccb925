// The File Properties dialog and the help component.
#include "FilePropertiesUnit.h"
#include "HTMLHelpUnit.h"
#include "ManagerFixture.h"
#include "ui_FilePropertiesUnit.h"
#include "ui_MainUnit.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTextBrowser>

namespace {

class Properties : public ManagerTest {
protected:
    // Shows the dialog as the action does and keeps what each control showed.
    void Show()
    {
        OnModal = [this](QWidget* form) {
            auto* dialog = static_cast<TFilePropertiesForm*>(form);
            dialog->show();
            Shown = dialog->ui.get();
            Rows.clear();
            BoldRows.clear();
            for (auto [tree, rows] :
                 {std::pair{dialog->ui->Scores, &Rows}, std::pair{dialog->ui->BoldScores, &BoldRows}})
                for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                    std::vector<std::string> row;
                    for (int c = 0; c < tree->columnCount(); ++c)
                        row.push_back(tree->topLevelItem(i)->text(c).toStdString());
                    rows->push_back(row);
                }
            BoldsPageVisible =
                dialog->ui->PropertyPages->isTabVisible(dialog->ui->PropertyPages->indexOf(dialog->ui->Bolds));
            BoldColumnHidden = dialog->ui->Scores->isColumnHidden(3);
            CurrentPage = dialog->ui->PropertyPages->currentWidget() == dialog->ui->General;
            dialog->hide();
            return 1;
        };
        RunHandler([] { MainForm->ui->FileProperties->trigger(); });
    }
    Ui::TFilePropertiesForm* Shown = nullptr;
    std::vector<std::vector<std::string>> Rows, BoldRows;
    bool BoldsPageVisible = false, BoldColumnHidden = false, CurrentPage = false;
};

TEST_F(Properties, BeforeAnyOpenShowsPlaceholders)
{
    Start();
    Show();
    ASSERT_NE(Shown, nullptr);
    EXPECT_EQ(Field(Shown->DATFileName), "N/A");
    EXPECT_EQ(Field(Shown->DATFilePath), "N/A");
    EXPECT_EQ(Field(Shown->InfoFileName), "");
    EXPECT_EQ(Field(Shown->TotScore), "0");
    EXPECT_EQ(Field(Shown->Author), "Unknown");
    EXPECT_EQ(Field(Shown->Version), "N/A");
    EXPECT_EQ(Field(Shown->BoldAuthor), "N/A");
    EXPECT_TRUE(Rows.empty());
    EXPECT_FALSE(BoldsPageVisible);
    EXPECT_TRUE(CurrentPage);
}

TEST_F(Properties, ShowsANameBeyondAsciiAsTheFileSystemSpellsIt)
{
    Start();
    Open(MakeSet("Caf\xC3\xA9.qxl", {TestRecord{}}));
    ASSERT_TRUE(Messages.empty());
    Show();
    ASSERT_NE(Shown, nullptr);
    EXPECT_EQ(Shown->DATFileName->text(), QString::fromUtf8("Caf\xC3\xA9.qxl"));
}

TEST_F(Properties, ListsEveryLevelAgainstItsBoldTime)
{
    WriteFile(Dir / "p.qxi",
              "[FileInfo]\nAuthor=Ann\nVersion=1.1\nComments=Nice\n[BoldInfo]\nAuthor=Bo\nDate=2026\n"
              "[Bolds]\nLevel1=0\nLevel2=50\nLevel3=100\nLevel4=20\nLevel5=30\n");
    WriteScores("p.qxl", {{"Level1", "A,0,500"},
                          {"Level2", "B,57,1570"},
                          {"Level3", "C,90,2400"},
                          {"Level4", "D"},
                          {"Current Score", "4470"},
                          {"Highest Level", "5"},
                          {"Current Level", "4"}});
    std::vector<TestRecord> records(5);
    for (int i = 0; i < 5; ++i) records[size_t(i)].Number = uint16_t(i + 1);
    Start();
    SetOption(&TManagerSettings::FShowRenameDlg, false);
    Open(MakeSet("p.qxl", records));
    Show();
    EXPECT_EQ(Field(Shown->DATFileName), "p.qxl");
    EXPECT_EQ(Field(Shown->DATFilePath), Dir.string() + "/");
    EXPECT_EQ(Field(Shown->InfoFileName), "p.qxi");
    EXPECT_EQ(Field(Shown->Author), "Ann");
    EXPECT_EQ(Field(Shown->Comments), "Nice");
    EXPECT_EQ(Field(Shown->TotScore), "4470");
    EXPECT_EQ(Field(Shown->RecentLev), "4");
    EXPECT_EQ(Field(Shown->BoldAuthor), "Bo");
    EXPECT_EQ(Field(Shown->BoldDate), "2026");
    EXPECT_EQ(Rows, (std::vector<std::vector<std::string>>{{"1", "---", "500", "Yes"},
                                                           {"2", "57", "1570", "+7"},
                                                           {"3", "90", "2400", "No"},
                                                           {"4", "???", "Unsolved", "No"},
                                                           {"5", "???", "Not Played", "No"}}));
    EXPECT_EQ(BoldRows, (std::vector<std::vector<std::string>>{{"1", "---", "500"},
                                                               {"2", "50", "1500"},
                                                               {"3", "100", "2500"},
                                                               {"4", "20", "2200"},
                                                               {"5", "30", "2800"}}));
    uint32_t sum = 0;
    for (auto& row : BoldRows) sum += uint32_t(std::stoul(row[2]));
    EXPECT_EQ(Field(Shown->BoldScore), std::to_string(sum));
    EXPECT_TRUE(BoldsPageVisible);
    EXPECT_FALSE(BoldColumnHidden);
}

TEST_F(Properties, WithoutInfoHidesTheBoldColumnAndPageAndRowsAreFreshEachTime)
{
    WriteScores("n.qxl", {{"Level1", "A,0,0"}});
    Start();
    SetOption(&TManagerSettings::FShowRenameDlg, false);
    Open(MakeSet("n.qxl", {TestRecord{}}));
    Show();
    Show();
    EXPECT_EQ(Field(Shown->InfoFileName), "(None Found)");
    EXPECT_EQ(Rows, (std::vector<std::vector<std::string>>{{"1", "---", "0", ""}}));
    EXPECT_TRUE(BoldColumnHidden);
    EXPECT_FALSE(BoldsPageVisible);
    EXPECT_TRUE(BoldRows.empty());
}

class HelpTest : public ManagerTest {
protected:
    void TearDown() override
    {
        ManagerTest::TearDown();
        UnloadHelpLibrary();
    }
    std::string BinDir() const { return QX_TEST_BIN_DIR; }
};

TEST_F(HelpTest, TheHelpPathHasOnlyThePartsThatAreSet)
{
    THTMLHelp help(nullptr);
    EXPECT_EQ(help.GetHelpPath(), "");
    help.SetFileName("/p/QXLM.chm");
    EXPECT_EQ(help.GetHelpPath(), "/p/QXLM.chm");
    help.SetWindowType("main");
    EXPECT_EQ(help.GetHelpPath(), "/p/QXLM.chm>main");
    help.SetWindowType("");
    EXPECT_THROW(help.ShowTopic("Files\\QXLM.htm"), EHTMLHelpFileNotFound);  // the topic is kept all the same
    EXPECT_EQ(help.GetHelpPath(), "/p/QXLM.chm::/Files\\QXLM.htm");
}

TEST_F(HelpTest, TheHelpFileIsFoundBeforeTheLibraryIsMissed)
{
    UnloadHelpLibrary();
    Start();
    RunHandler([] { MainForm->HelpClick(); });
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "The help file could not be found.");
    WriteFile(ExeDir / "QXLM.chm", "not really");
    Messages.clear();
    RunHandler([] { MainForm->HelpClick(); });
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text.rfind("The HTML Help Viewer is not installed. ", 0), 0u);
}

TEST_F(HelpTest, PrefersQXToolsChm)
{
    WriteFile(ExeDir / "QXTools.chm", "x");
    WriteFile(ExeDir / "QXLM.chm", "x");
    Start();
    EXPECT_EQ(MainForm->HTMLHelp->FileName(), (ExeDir / "QXTools.chm").string());
    DestroyApplicationForms();
    fs::remove(ExeDir / "QXTools.chm");
    fs::remove(ExeDir / "QXLM.chm");
    Start();
    EXPECT_EQ(MainForm->HTMLHelp->FileName(), (ExeDir / "QXLM.chm").string());
}

TEST_F(HelpTest, ShowsTheTopicOfTheBuiltHelpFileInAViewer)
{
#ifndef QX_HELP_BUILT
    GTEST_SKIP() << "this build makes no help library (chmlib or chmcmd missing)";
#endif
    ASSERT_TRUE(LoadHelpLibrary(BinDir() + "/hhctrl.ocx"));
    fs::copy_file(BinDir() + "/QXLM.chm", ExeDir / "QXLM.chm");
    Start();
    THTMLHelp& help = *MainForm->HTMLHelp;
    ASSERT_TRUE(help.ShowTopic("Files\\QXLM.htm"));
    HelpWindow window = help.DoHtmlHelp(help.GetHelpPath().c_str(), HH_DISPLAY_TOPIC, 0);
    auto* viewer = qobject_cast<QTextBrowser*>(reinterpret_cast<QWidget*>(window));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->isMaximized());
    EXPECT_EQ(viewer->windowTitle().toStdString(), "QX Level Manager");
    EXPECT_NE(viewer->toPlainText().indexOf("Open a set"), -1);
    // The pages' links lead to the other pages of the same file.
    viewer->setSource(viewer->source().resolved(QUrl("Options.htm")));
    EXPECT_EQ(viewer->windowTitle().toStdString(), "Options");
    EXPECT_NE(viewer->toPlainText().indexOf("Editor Locations"), -1);
    EXPECT_FALSE(help.ShowTopic("Files\\NoSuchPage.htm"));
    EXPECT_TRUE(Messages.empty());
    // Closing all help windows may delete the viewer: look at it through a guard.
    QPointer<QTextBrowser> guard(viewer);
    help.CloseAll();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST_F(HelpTest, ClosingTheMainWindowEndsTheProgramWhileAHelpWindowIsOpen)
{
#ifndef QX_HELP_BUILT
    GTEST_SKIP() << "this build makes no help library (chmlib or chmcmd missing)";
#endif
    ASSERT_TRUE(LoadHelpLibrary(BinDir() + "/hhctrl.ocx"));
    fs::copy_file(BinDir() + "/QXLM.chm", ExeDir / "QXLM.chm");
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"E&xit", [] { MainForm->ui->ExitButton->click(); }},
        {"the close box", [] { MainForm->close(); }},
    };
    for (const auto& [name, closeMain] : ways) {
        SCOPED_TRACE(name);
        Start();
        MainForm->show();
        RunHandler([] { MainForm->HelpClick(); });
        THTMLHelp& help = *MainForm->HTMLHelp;
        QPointer<QWidget> viewer =
            reinterpret_cast<QWidget*>(help.DoHtmlHelp(help.GetHelpPath().c_str(), HH_DISPLAY_TOPIC, 0));
        ASSERT_FALSE(viewer.isNull());
        ASSERT_TRUE(viewer->isVisible());
        // The program's loop, as its main block runs it: it must end when the main window closes.
        QTimer::singleShot(0, closeMain);
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        stuck.start(10000);
        EXPECT_EQ(QApplication::exec(), 0) << "the help window kept the program running";
        stuck.stop();
        // Then the forms go, and with the help component every help window.
        DestroyApplicationForms();
        EXPECT_TRUE(viewer.isNull());
        EXPECT_TRUE(Messages.empty());
    }
}

}  // namespace
