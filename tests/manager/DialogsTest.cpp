// The manager's dialogs as Qt shows them: the file dialogs' filters and default extensions, message
// boxes that keep each line whole, captions that are never cut off, and the keys of its own forms.
#include "Conversions.h"
#include "EXEStatsUnit.h"
#include "FilePropertiesUnit.h"
#include "ManagerFixture.h"
#include "OptionsUnit.h"
#include "registry/Registry.h"
#include "ui_EXEStatsUnit.h"
#include "ui_MainUnit.h"
#include "ui_FilePropertiesUnit.h"
#include "ui_OptionsUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

const char* const LevelFilter = "Quibbix Levels (*.dat;*.qxl)|*.dat;*.qxl|All files (*.*)|*.*";
const char* const ProgramFilter = "Programs (*.exe)|*.exe|All files (*.*)|*.*";

class FileDialogs : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        for (const char* name : {"a.dat", "b.qxl", "c.txt"}) WriteFile(Dir / name, "x");
    }
    // The names that the dialog's file list shows, once it has read the folder.
    static std::vector<std::string> Listed(QFileDialog& dialog, size_t expected)
    {
        auto* view = dialog.findChild<QListView*>("listView");
        std::vector<std::string> names;
        if (!view) {
            ADD_FAILURE() << "the dialog has no file list";
            return names;
        }
        (void)QTest::qWaitFor([&] {  // the names are compared by the caller
            names.clear();
            QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                names.push_back(FromQ(model->index(row, 0, view->rootIndex()).data().toString()));
            return names.size() == expected;
        });
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FileDialogs, EachAsksWithItsFilterAndDefaultExtension)
{
    Start();
    RunHandler([] { MainForm->OpenClick(); });
    FileAnswers = {(Root / "Quibs.exe").string(), std::nullopt};
    RunHandler([] { MainForm->MakeEXEClick(); });
    RunHandler([] { Options->bBrowseQuibsClick(); });
    const struct {
        bool Save;
        std::string Title, Filter, DefaultExt;
    } expected[] = {
        {false, "", LevelFilter, ".dat"},
        {false, "Open source Quibs.exe", ProgramFilter, "exe"},
        {true, "Create Quibs.exe", ProgramFilter, "exe"},
        {false, "Find Program", "Applications (*.exe)|*.exe", ""},
    };
    ASSERT_EQ(FileRequests.size(), std::size(expected));
    for (size_t i = 0; i < FileRequests.size(); ++i) {
        SCOPED_TRACE(expected[i].Title);
        EXPECT_EQ(FileRequests[i].Save, expected[i].Save);
        EXPECT_EQ(FileRequests[i].Title, expected[i].Title);
        EXPECT_EQ(FileRequests[i].Filter, expected[i].Filter);
        EXPECT_EQ(FileRequests[i].DefaultExt, expected[i].DefaultExt);
    }
}

TEST_F(FileDialogs, AnEmptyTitleKeepsTheDialogsOwnAndAnyOtherIsShown)
{
    QFileDialog plain;
    const QString own = plain.windowTitle();
    ASSERT_FALSE(own.isEmpty());
    for (const std::string title : {"", "Find Program"}) {
        QFileDialog dialog;
        SetUpFileDialog(dialog, {false, title, Dir.string(), "", LevelFilter, ".dat", false});
        EXPECT_EQ(dialog.windowTitle(), title.empty() ? own : ToQ(title));
    }
}

TEST_F(FileDialogs, ShowEachFilterNameAsWrittenAndListWhatItsPatternsMatch)
{
    QFileDialog dialog;
    SetUpFileDialog(dialog, {false, "", Dir.string(), "", LevelFilter, ".dat", false});
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(FromQ(types->itemText(0)), "Quibbix Levels (*.dat;*.qxl)");
    EXPECT_EQ(FromQ(types->itemText(1)), "All files (*.*)");
    EXPECT_EQ(Listed(dialog, 2), (std::vector<std::string>{"a.dat", "b.qxl"}));
    // As a user's choice in the combo box: the current entry changes and the box reports it.
    types->setCurrentIndex(1);
    emit types->activated(1);
    EXPECT_EQ(Listed(dialog, 3), (std::vector<std::string>{"a.dat", "b.qxl", "c.txt"}));
}

TEST_F(FileDialogs, ATypedNameWithoutExtensionGetsTheDefaultOne)
{
    const struct {
        bool Save;
        std::string DefaultExt, Typed, Chosen;
    } cases[] = {
        {true, "exe", "Bound", "Bound.exe"},
        {false, ".dat", "a", "a.dat"},
        {true, "exe", "Bound.bin", "Bound.bin"},
        {false, "", "c.txt", "c.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        QFileDialog dialog;
        SetUpFileDialog(dialog, {c.Save, "", Dir.string(), c.Typed, c.Save ? ProgramFilter : LevelFilter,
                                 c.DefaultExt, true});
        ASSERT_FALSE(dialog.selectedFiles().isEmpty());
        EXPECT_EQ(FromQ(dialog.selectedFiles().first()), (Dir / c.Chosen).string());
    }
}

class Forms : public ManagerTest {};

TEST_F(Forms, TheQxlOfferKeepsEachOfItsLinesOnOneLine)
{
    Start();
    SetOption(&TManagerSettings::FShowRenameDlg, true);
    Answers = {mrCancel};
    Open(MakeSet("Offer.dat", {TestRecord{}}));
    ASSERT_EQ(Messages.size(), 1u);
    QMessageBox box;
    SetUpMessageBox(box, Messages[0]);
    box.show();
    QCoreApplication::processEvents();
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().count('\n'), 5);
    // Laid out at its own width the text is no taller than with unlimited room: nothing wrapped.
    EXPECT_EQ(label->heightForWidth(label->width()), label->heightForWidth(100000));
    EXPECT_EQ(box.windowTitle().toStdString(), "QX Level Manager");
    EXPECT_EQ(box.icon(), QMessageBox::Information);
}

TEST_F(Forms, TheThreeDialogsStandInTheMiddleOfTheScreenNotOverTheMainWindow)
{
    Start();
    MainForm->move(10, 10);
    const QPoint middle = QGuiApplication::primaryScreen()->geometry().center();
    std::vector<QPoint> centres;
    OnModal = [&centres](QWidget* form) {
        centres.push_back(form->geometry().center());
        return 0;
    };
    for (QDialog* form : {static_cast<QDialog*>(Options), static_cast<QDialog*>(EXEStats),
                          static_cast<QDialog*>(FilePropertiesForm)})
        ShowModal(form);
    ASSERT_EQ(centres.size(), 3u);
    for (const QPoint& c : centres) EXPECT_LE((c - middle).manhattanLength(), 1) << c.x() << "," << c.y();
}

TEST_F(Forms, NoCaptionOfAnyFormIsCutOff)
{
    Start();
    for (QWidget* form : {static_cast<QWidget*>(MainForm), static_cast<QWidget*>(EXEStats),
                          static_cast<QWidget*>(Options), static_cast<QWidget*>(FilePropertiesForm)}) {
        std::vector<std::pair<QWidget*, QString>> captions;
        for (QLabel* l : form->findChildren<QLabel*>())
            if (!l->wordWrap() && !l->text().isEmpty())
                captions.emplace_back(l, l->text());
        for (QCheckBox* b : form->findChildren<QCheckBox*>()) captions.emplace_back(b, b->text());
        for (QRadioButton* b : form->findChildren<QRadioButton*>()) captions.emplace_back(b, b->text());
        ASSERT_FALSE(captions.empty());
        for (auto& [caption, text] : captions)
            EXPECT_GE(caption->width(), caption->sizeHint().width())
                << form->metaObject()->className() << ": \"" << text.toStdString() << "\"";
    }
}

// None of the three forms has a cancel button: Esc, wherever the focus is, closes none of them and
// drops nothing typed. Return presses the default button of Options and File Properties; "New EXE
// Details" has none, and only its own buttons or its close box end it. Each form runs in its real
// modal loop, as the manager shows it.
class DialogKeys : public ManagerTest {
protected:
    // Runs the dialog's modal loop with `inside` run in it; the loop's result. A dialog that is still
    // open afterwards is closed by its close box.
    static int RunModal(QWidget* form, const std::function<void(QDialog&)>& inside)
    {
        auto* dialog = static_cast<QDialog*>(form);
        QTimer::singleShot(0, dialog, [dialog, inside] {
            inside(*dialog);
            if (dialog->isVisible())
                dialog->close();
        });
        return dialog->exec();
    }
    // The key typed with the focus in `control`; whether the dialog is still open.
    static bool StaysOpen(QDialog& dialog, QWidget* control, Qt::Key key)
    {
        control->setFocus();
        QTest::keyClick(control, key);
        QCoreApplication::processEvents();
        return dialog.isVisible();
    }
};

TEST_F(DialogKeys, NewExeDetailsTakesNeitherEscNorReturn)
{
    Start();
    Ui::TEXEStats& ui = *EXEStats->ui;
    EXEStats->FAccepted = false;
    const int result = RunModal(EXEStats, [&](QDialog& dialog) {
        ui.INIFile->setText("typed.ini");
        for (QWidget* control : {static_cast<QWidget*>(ui.INIFile), static_cast<QWidget*>(ui.MaxLvl),
                                 static_cast<QWidget*>(ui.Button1), static_cast<QWidget*>(ui.Button2)})
            EXPECT_TRUE(StaysOpen(dialog, control, Qt::Key_Escape)) << control->objectName().toStdString();
        for (QWidget* control : {static_cast<QWidget*>(ui.INIFile), static_cast<QWidget*>(ui.TranLvl)})
            EXPECT_TRUE(StaysOpen(dialog, control, Qt::Key_Return)) << control->objectName().toStdString();
        EXPECT_FALSE(EXEStats->FAccepted);
        EXPECT_EQ(FromQ(ui.INIFile->text()), "typed.ini");
    });
    EXPECT_EQ(result, QDialog::Rejected) << "the close box ended it";
    EXPECT_FALSE(EXEStats->FAccepted);
    EXPECT_FALSE(ui.Button1->isDefault() || ui.Button2->isDefault());
}

TEST_F(DialogKeys, OptionsKeepsItsEditsOnEscAndSavesThemOnReturn)
{
    Start();
    OnModal = [](QWidget* form) {
        return RunModal(form, [](QDialog& dialog) {
            Ui::TOptions& ui = *static_cast<TOptions&>(dialog).ui;
            ui.Pavo->setText("/typed/Pavo.exe");
            ui.StartSel->setChecked(true);
            for (QWidget* control : {static_cast<QWidget*>(ui.Pavo), static_cast<QWidget*>(ui.DblClickPlay),
                                     static_cast<QWidget*>(ui.Options), static_cast<QWidget*>(ui.bCancel)})
                EXPECT_TRUE(StaysOpen(dialog, control, Qt::Key_Escape)) << control->objectName().toStdString();
            EXPECT_EQ(FromQ(ui.Pavo->text()), "/typed/Pavo.exe") << "the edits are kept";
            EXPECT_TRUE(ui.StartSel->isChecked());
            EXPECT_EQ(MainForm->Settings().FProgPaths[1], "") << "and not saved";
            EXPECT_FALSE(StaysOpen(dialog, ui.Pavo, Qt::Key_Return)) << "Return presses \"&Save\"";
        });
    };
    RunHandler([] { MainForm->OptionsButtonClick(); });
    EXPECT_EQ(ModalForms, std::vector<std::string>{"TOptions"});
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(MainForm->Settings().FProgPaths[1], "/typed/Pavo.exe");
    EXPECT_TRUE(MainForm->Settings().FStartSel);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\QXTools\\QXLM\\Paths", false));
    EXPECT_EQ(reg.ReadString("Pavo"), "/typed/Pavo.exe");
}

TEST_F(DialogKeys, FilePropertiesStaysOnEscAndReturnPressesOk)
{
    Start();
    int result = -1;
    OnModal = [&result](QWidget* form) {
        result = RunModal(form, [](QDialog& dialog) {
            Ui::TFilePropertiesForm& ui = *static_cast<TFilePropertiesForm&>(dialog).ui;
            for (QWidget* control : {static_cast<QWidget*>(ui.PropertyPages), static_cast<QWidget*>(ui.Scores),
                                     static_cast<QWidget*>(ui.bOK)})
                EXPECT_TRUE(StaysOpen(dialog, control, Qt::Key_Escape)) << control->objectName().toStdString();
            EXPECT_FALSE(StaysOpen(dialog, ui.PropertyPages, Qt::Key_Return)) << "Return presses \"&OK\"";
        });
        return result;
    };
    RunHandler([] { MainForm->ui->FileProperties->trigger(); });
    EXPECT_EQ(ModalForms, std::vector<std::string>{"TFilePropertiesForm"});
    EXPECT_EQ(result, QDialog::Accepted);
}

// Return presses the push button that has the focus; with the focus on another control the form's
// default button, where it has one. The button drawn as the default is the one Return presses.
struct ReturnCase {
    std::string Focus;  // the control that has the focus
    std::vector<std::string> Clicked;  // the push buttons that Return clicks
};

// What one Return does with the focus in the named control of form: the push buttons drawn as the
// default before it, and those it clicks.
struct ReturnResult {
    std::vector<std::string> Defaults, Clicked;
};

ReturnResult PressReturnIn(QWidget* form, const std::string& name)
{
    auto* control = form->findChild<QWidget*>(ToQ(name));
    if (!control) {
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    // A control on a page of a tab control is reached with its page in sight.
    for (QWidget* w = control; w && w != form; w = w->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
            pages->setCurrentWidget(w);
    std::vector<std::pair<QPushButton*, std::unique_ptr<QSignalSpy>>> spies;
    for (QPushButton* button : form->findChildren<QPushButton*>())
        if (button->window() == form)
            spies.emplace_back(button, std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    // The keys go to the active window, as a user's do.
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    control->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ReturnResult result;
    for (auto& [button, spy] : spies)
        if (button->isDefault())
            result.Defaults.push_back(FromQ(button->objectName()));
    // A pop-up menu that a button opens is closed again, as Esc would.
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QTest::keyClick(control, Qt::Key_Return);
    QCoreApplication::processEvents();
    for (auto& [button, spy] : spies)
        if (!spy->isEmpty())
            result.Clicked.push_back(FromQ(button->objectName()));
    return result;
}

// The default mark is where Return would press: on the focused push button, else on the default.
std::vector<std::string> ExpectedDefaults(const ReturnCase& c, const std::string& defaultButton)
{
    if (c.Clicked.size() == 1 && c.Clicked[0] == c.Focus)
        return c.Clicked;
    return defaultButton.empty() ? std::vector<std::string>{} : std::vector<std::string>{defaultButton};
}

class ReturnKey : public ManagerTest {
protected:
    // Each case in its own modal run of the dialog, as the manager shows it.
    void CheckDialog(QDialog* dialog, const std::string& defaultButton, const std::vector<ReturnCase>& cases)
    {
        for (const ReturnCase& c : cases) {
            SCOPED_TRACE(dialog->metaObject()->className() + (": Return in " + c.Focus));
            ReturnResult result;
            QTimer::singleShot(0, dialog, [&] {
                result = PressReturnIn(dialog, c.Focus);
                if (dialog->isVisible())
                    dialog->close();
            });
            dialog->exec();
            EXPECT_EQ(result.Defaults, ExpectedDefaults(c, defaultButton)) << "the default mark";
            EXPECT_EQ(result.Clicked, c.Clicked);
        }
    }
};

TEST_F(ReturnKey, PressesTheFocusedButtonOfTheMainWindowAndNothingElsewhere)
{
    Start();
    Open(MakeSet("Keys.qxl", {TestRecord{}}));
    MainForm->show();
    MainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    const std::vector<ReturnCase> cases = {
        {"Open", {"Open"}},
        {"Refresh", {"Refresh"}},
        {"Edit", {"Edit"}},
        {"EditEtc", {"EditEtc"}},
        {"Play", {"Play"}},
        {"PlayEtc", {"PlayEtc"}},
        {"MakeEXE", {"MakeEXE"}},
        {"Help", {"Help"}},
        {"OptionsButton", {"OptionsButton"}},
        {"PropertiesButton", {"PropertiesButton"}},
        {"lsLevels", {}},
        {"InfoTabs", {}},
        {"ExitButton", {"ExitButton"}},  // last: it closes the window
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE("Return in " + c.Focus);
        const ReturnResult result = PressReturnIn(MainForm, c.Focus);
        EXPECT_EQ(result.Defaults, ExpectedDefaults(c, "")) << "the default mark";
        EXPECT_EQ(result.Clicked, c.Clicked);
    }
    // What the buttons did, each once: "&Options", then the Options that the program path messages of
    // "&Edit" and "&Play" offered, and "&Properties...".
    EXPECT_EQ(ModalForms, (std::vector<std::string>{"TOptions", "TOptions", "TOptions", "TFilePropertiesForm"}));
    EXPECT_FALSE(MainForm->isVisible()) << "E&xit closed the window";
}

TEST_F(ReturnKey, PressesTheFocusedButtonOfOptionsElseSave)
{
    Start();
    CheckDialog(Options, "bSave",
                {
                    {"bBrowseQXEdit", {"bBrowseQXEdit"}},
                    {"bBrowseQuibEdit", {"bBrowseQuibEdit"}},
                    {"bBrowseQuibW", {"bBrowseQuibW"}},
                    {"bBrowseQuibs", {"bBrowseQuibs"}},
                    {"bBrowsePavo", {"bBrowsePavo"}},
                    {"Options", {"bSave"}},  // the page control
                    {"StartSel", {"bSave"}},
                    {"ShowRenameDlg", {"bSave"}},
                    {"QuibWDef", {"bSave"}},
                    {"Pavo", {"bSave"}},
                    {"bCancel", {"bCancel"}},
                    {"bSave", {"bSave"}},
                });
    EXPECT_EQ(FileRequests.size(), 5u) << "each Browse... asked once";
}

TEST_F(ReturnKey, CancelInOptionsDropsTheEdits)
{
    Start();
    QTimer::singleShot(0, Options, [] {
        Options->ui->Pavo->setText("/typed/Pavo.exe");
        EXPECT_EQ(PressReturnIn(Options, "bCancel").Clicked, std::vector<std::string>{"bCancel"});
        if (Options->isVisible())
            Options->close();
    });
    EXPECT_EQ(Options->exec(), QDialog::Rejected);
    EXPECT_EQ(MainForm->Settings().FProgPaths[1], "");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\QXTools\\QXLM\\Paths", false));
    EXPECT_FALSE(reg.ValueExists("Pavo")) << "nothing was saved";
}

TEST_F(ReturnKey, PressesTheFocusedButtonOfFilePropertiesElseOk)
{
    Start();
    FilePropertiesForm->Fill();
    CheckDialog(FilePropertiesForm, "bOK",
                {
                    {"PropertyPages", {"bOK"}},
                    {"Scores", {"bOK"}},
                    {"Comments", {"bOK"}},
                    {"bOK", {"bOK"}},
                });
}

TEST_F(ReturnKey, PressesOnlyTheFocusedButtonOfNewExeDetails)
{
    Start();
    CheckDialog(EXEStats, "",
                {
                    {"INIFile", {}},
                    {"DATFile", {}},
                    {"MaxLvl", {}},
                    {"TranLvl", {}},
                    {"Button2", {"Button2"}},
                    {"Button1", {"Button1"}},
                });
    EXPECT_TRUE(EXEStats->FAccepted) << "the last Return pressed \"&OK\"";
    // Having had the focus makes neither button the default one.
    CheckDialog(EXEStats, "", {{"INIFile", {}}});
}

// Options, File Properties and New EXE Details have a caption with a close box only, at a fixed
// size; the main window has a minimize box too, and no maximize box.
TEST_F(Forms, TheFramesAskForTheirBoxesOnlyAtAFixedSize)
{
    Start();
    const struct {
        QWidget* Form;
        bool Minimize;
    } forms[] = {{MainForm, true}, {Options, false}, {FilePropertiesForm, false}, {EXEStats, false}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.Form->metaObject()->className());
        const Qt::WindowFlags flags = f.Form->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), f.Minimize);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
        EXPECT_EQ(f.Form->minimumSize(), f.Form->maximumSize());
        EXPECT_EQ(f.Form->minimumSize(), f.Form->size());
        // Shown, the window keeps the frame it asked for.
        f.Form->show();
        EXPECT_EQ(f.Form->windowHandle()->flags() & ~Qt::WindowType_Mask, flags & ~Qt::WindowType_Mask);
        EXPECT_EQ(f.Form->windowHandle()->minimumSize(), f.Form->windowHandle()->maximumSize());
        f.Form->hide();
    }
}

}  // namespace
